#include "handlers.h"

#include <gtest/gtest.h>

#include <vector>

#include "codetables.h"
#include "decoder.h"

namespace mrqp {
namespace {

using Q = CompatQuestion;

// Channel index i gets 151.805 + 0.025 * i MHz in both directions, so channel 3 (index 2) stands
// at 151.855, which the talkaround test relies on. The default band 1 is the VHF of the code
// comments below.
Personality record(std::uint16_t radio_type, std::uint8_t plus, std::uint16_t band = 1) {
  Personality p = newPersonality(radio_type, plus, band);
  setLastProgrammed(p, "12/23/26");
  for (int i = 0; i < 16; ++i) {
    p.channels[i].rx_mhz = 151.805 + 0.025 * i;
    p.channels[i].tx_mhz = 151.805 + 0.025 * i;
    p.channels[i].rx_5k_raster = 1;
    p.channels[i].tx_5k_raster = 1;
  }
  return p;
}

// questions holds the expected ones in asking order, without NONE; handler 0 expects a row that
// programs nothing.
struct CaseExpectation {
  const char* what;
  RadioModel model;
  int capacity;
  std::uint16_t radio_type;
  std::uint8_t plus;
  std::vector<Q> questions;
  int handler;
};

// Capacity is 0 except for Consolidated radios, as the rows of the other models accept any.
const CaseExpectation CASES[] = {
    {"scan record into the scan radio", RadioModel::Scan16, 0, 2, 1, {}, 1},
    {"2-channel record without PLUS into the scan radio", RadioModel::Scan16, 0, 0, 0,
     {Q::SCAN_WARNING}, 2},
    {"8-channel PLUS record into the scan radio", RadioModel::Scan16, 0, 1, 1, {Q::SCAN_WARNING}, 5},
    {"3-16 record into a 2 Channel MRQ Standard", RadioModel::Standard2, 0, 2, 1,
     {Q::TWO_ACTIVE_NO_SCAN, Q::PLUS_DISABLED}, 10},
    {"exact match, 2 Channel MRQ Standard", RadioModel::Standard2, 0, 0, 0, {}, 6},
    {"exact match, 8 Channel MRQ Standard", RadioModel::Standard8, 0, 1, 0, {}, 13},
    {"2-channel PLUS record into an 8 Channel MRQ Standard", RadioModel::Standard8, 0, 0, 1,
     {Q::TWO_AVAILABLE, Q::PLUS_DISABLED}, 12},
    {"2-channel record without PLUS into a 2 Channel MRQ Plus", RadioModel::Plus2, 0, 0, 0, {}, 16},
    {"8-channel record into a 2 Channel MRQ Plus", RadioModel::Plus2, 0, 1, 1, {Q::TWO_ACTIVE}, 19},
    {"8-channel record without PLUS into an 8 Channel MRQ Plus", RadioModel::Plus8, 0, 1, 0, {}, 23},
    {"3-16 record into an 8 Channel MRQ Plus", RadioModel::Plus8, 0, 2, 1, {Q::EIGHT_ACTIVE}, 25},
    {"Consolidated, 2-channel record without PLUS", RadioModel::Consolidated, 2, 0, 0,
     {Q::PLUS_DISABLED}, 1},
    {"Consolidated 2 or 4, 8-channel record without PLUS", RadioModel::Consolidated, 2, 1, 0,
     {Q::PLUS_DISABLED, Q::TWO_ACTIVE}, 1},
    {"Consolidated 8, 3-16 record", RadioModel::Consolidated, 8, 2, 1, {Q::EIGHT_ACTIVE}, 1},
    {"Consolidated 16, 3-16 record", RadioModel::Consolidated, 16, 2, 1, {}, 1},
    {"radio type 3 into a 2 Channel MRQ Standard", RadioModel::Standard2, 0, 3, 1,
     {Q::TWO_ACTIVE, Q::PLUS_DISABLED}, 0},
    {"radio type 2 without PLUS into the scan radio", RadioModel::Scan16, 0, 2, 0,
     {Q::SCAN_WARNING}, 0},
};

TEST(DispatchCases, QuestionsAndHandlers) {
  for (const CaseExpectation& c : CASES) {
    Personality p = record(c.radio_type, c.plus);
    const DispatchCase* d = findDispatchCase(c.model, c.capacity, p);
    // Ends the test at a missing row, since the lines below read through the pointer.
    ASSERT_NE(d, nullptr) << c.what;
    std::vector<Q> asked;
    // NONE only fills unused places of the pair; without it the list compares directly with the
    // expected one, order included.
    for (Q q : d->questions) {
      if (q != Q::NONE) asked.push_back(q);
    }
    EXPECT_EQ(asked, c.questions) << c.what;
    EXPECT_EQ(d->handler, c.handler) << c.what;
  }
}

// Tries 6 models, 3 capacities, 6 types and 3 flag values, 324 combinations. Types 3 to 5 have to
// reach the TYPE_OTHER rows, and a flag of 7 has to count as 1.
TEST(DispatchCases, EveryModelAndRecordHasACase) {
  for (int m = 1; m <= 6; ++m) {
    for (int cap : {2, 8, 16}) {
      for (std::uint16_t type = 0; type < 6; ++type) {
        for (int plus : {0, 1, 7}) {
          Personality p = record(type, static_cast<std::uint8_t>(plus));
          EXPECT_NE(findDispatchCase(static_cast<RadioModel>(m), cap, p), nullptr);
        }
      }
    }
  }
  // 0 and 7 lie just outside the model numbers 1 to 6 that have rows.
  EXPECT_EQ(findDispatchCase(RadioModel::NoRadio, 0, record(0, 0)), nullptr);
  EXPECT_EQ(findDispatchCase(static_cast<RadioModel>(7), 0, record(0, 0)), nullptr);
}

TEST(DispatchCases, QuestionTexts) {
  EXPECT_STREQ(questionText(Q::TWO_ACTIVE_NO_SCAN).line1,
               "Radio/personality mismatch. Only 2 chans active");
  EXPECT_STREQ(questionText(Q::TWO_ACTIVE_NO_SCAN).line2, "No scan functions available");
  EXPECT_STREQ(questionText(Q::PLUS_DISABLED).line1,
               "Radio/personality mismatch. PLUS options disabled.");
  // questionText indexes by the enum value, so a row out of place would show another question's
  // text.
  for (std::size_t i = 0; i < CompatQuestions.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(CompatQuestions[i].id), i);
  }
}

// Home channel 5 is above the limit 1 of TWO_ACTIVE_NO_SCAN but within the 7 of EIGHT_ACTIVE, and
// TWO_AVAILABLE has no limits.
TEST(AfterYes, HomeAndPriorityChecks) {
  Personality p = record(2, 1);
  p.home_enabled = 1;
  p.home_channel = 5;
  EXPECT_STREQ(checkAfterYes(Q::TWO_ACTIVE_NO_SCAN, p), HOME_INVALID_TEXT);
  EXPECT_EQ(checkAfterYes(Q::EIGHT_ACTIVE, p), nullptr);
  EXPECT_EQ(checkAfterYes(Q::TWO_AVAILABLE, p), nullptr);
  // home_channel stays at 5, but with home switched off only the priority check can fail: 9 is
  // above 7 while the mode is 1, and mode 2 lets the same channel pass.
  p.home_enabled = 0;
  p.scan_prog_mode = 1;
  p.priority1_channel = 9;
  EXPECT_STREQ(checkAfterYes(Q::EIGHT_ACTIVE, p), PRIORITY_INVALID_TEXT);
  p.scan_prog_mode = 2;
  EXPECT_EQ(checkAfterYes(Q::EIGHT_ACTIVE, p), nullptr);
}

// radioHandler takes row number - 1, so a row inserted or moved without renumbering fails here.
TEST(RadioHandlers, NumberedInOrder) {
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(radioHandler(k).number, k);
}

// Skips the questions, as if each had been answered Y and its check had passed. The row is used
// without a null test, so the model must be one that has rows.
HandlerRun runFor(Personality& p, RadioModel model, int capacity = 0,
                  const TxFixMask& mask = TX_FIX_ALL) {
  const DispatchCase* d = findDispatchCase(model, capacity, p);
  RadioTarget t;
  t.model = model;
  t.capacity = capacity;
  t.tx_fix_mask = mask;
  return runHandler(p, *d, t);
}

TEST(RunHandler, H16TwoChannelWithoutPlusIntoPlus2) {
  Personality p = record(0, 0);
  p.channels[0].tx_tg_kind = TG_CODE;
  setFieldText(p.channels[0].tx_tg_text, "023");
  p.channels[0].tx_tg_value = 19;  // without PLUS: plain
  HandlerRun run = runFor(p, RadioModel::Plus2);
  ASSERT_EQ(run.handler->number, 16);
  EXPECT_EQ(run.n, 2);
  EXPECT_TRUE(run.restore_plus_to_0);
  EXPECT_EQ(p.plus_installed, 1);
  EXPECT_EQ(p.channels[0].tx_tg_value, 39);  // with PLUS: the value of 047
  const RadioImage& img = run.toSend();
  EXPECT_EQ(&img, &run.images.full);
  EXPECT_EQ(img[FH_CHANNEL_COUNT], 2);
  EXPECT_EQ(img[0x020 + 11], 39);
  EXPECT_EQ(img[0x030 + 11], 0x64);  // fix on channel 2 (no transmit Tonegate)
  EXPECT_EQ(img[0x040 + 11], 0x64);  // and on the channels not encoded
  EXPECT_EQ(img[FH_KIND] & KIND_PLUS, KIND_PLUS);
  prepareRecordForSave(p, run);
  EXPECT_EQ(p.plus_installed, 0);
  EXPECT_EQ(p.channels[0].tx_tg_value, 19);  // 023 again, as the record without PLUS holds it
}

TEST(RunHandler, StandardRadioSendsTheStandardLayout) {
  Personality p = record(2, 1);
  HandlerRun run = runFor(p, RadioModel::Standard2);
  ASSERT_EQ(run.handler->number, 10);
  EXPECT_EQ(&run.toSend(), &run.images.standard);
  EXPECT_EQ(run.images.standard[SH_LAYOUT], STANDARD_LAYOUT_MARK);
  EXPECT_EQ(run.images.standard[SH_COUNT], 2);
  EXPECT_EQ(run.images.full[FH_LAYOUT], FULL_LAYOUT_MARK);
  // Handler 10 leaves PLUS at 0 for the Standard radio, and only prepareRecordForSave brings the
  // record's 1 back.
  EXPECT_EQ(p.plus_installed, 0);
  EXPECT_TRUE(run.restore_plus_to_1);
  prepareRecordForSave(p, run);
  EXPECT_EQ(p.plus_installed, 1);
}

TEST(RunHandler, ConsolidatedTwoOrFourGetsTheTalkaroundChannels) {
  Personality p = record(0, 1);
  HandlerRun run = runFor(p, RadioModel::Consolidated, 2);
  EXPECT_EQ(run.n, 2);
  EXPECT_EQ(run.images.full[FH_CHANNEL_COUNT], 2);
  // Four records: channel 3 transmits on channel 1's receive frequency.
  EXPECT_EQ(run.images.full[0x040], 0x28);
  // Channels 3 and 4 are filled although n and the count byte say 2; the place of a fifth channel
  // at 0x060 stays zero.
  EXPECT_EQ(run.images.full[0x050], 0x28);
  EXPECT_EQ(run.images.full[0x060], 0);
  EXPECT_NEAR(p.channels[2].rx_mhz, 151.855, 1e-9);  // channel 3 given back
}

TEST(RunHandler, ConsolidatedSavesARecordWithoutPlusWithPlus) {
  Personality p = record(1, 0);
  p.channels[0].rx_tg_kind = TG_CODE;
  // The text is left empty, so the new value can come only from this word and the rule it was
  // stored under.
  p.channels[0].rx_tg_value = 19;  // receive 023 on VHF without PLUS: plain
  HandlerRun run = runFor(p, RadioModel::Consolidated, 16);
  EXPECT_EQ(run.n, 16);
  // Handler 1 restores nothing, so the PLUS flag set on the way to the radio is what gets saved.
  prepareRecordForSave(p, run);
  EXPECT_EQ(p.plus_installed, 1);
  EXPECT_EQ(p.channels[0].rx_tg_value, 39);  // with PLUS: inverse, kept from its value word
  EXPECT_EQ(run.images.full[0x020 + 4], 39);
}

// A PLUS radio read into a file, that file programmed into a Standard radio: the Standard
// radio decodes the same codes.
TEST(RunHandler, CodesSurviveFromAPlusRadioToAStandardRadio) {
  // Type 1 with PLUS is the exact match for Plus8, handler 24, which re-derives nothing: the words
  // must already follow the PLUS rule, hence the true passed to storedCodeValue.
  Personality original = record(1, 1);
  ChannelEntry& e = original.channels[0];
  e.tx_tg_kind = TG_CODE;
  setFieldText(e.tx_tg_text, "023");
  e.tx_tg_value = storedCodeValue(TgSide::TRANSMIT, TG_CODE, 23, 1, true);
  e.rx_tg_kind = TG_INVERTED_CODE;
  setFieldText(e.rx_tg_text, "I152");
  e.rx_tg_value = storedCodeValue(TgSide::RECEIVE, TG_INVERTED_CODE, 152, 1, true);
  HandlerRun plus = runFor(original, RadioModel::Plus8);
  ASSERT_EQ(plus.handler->number, 24);

  Personality read;
  personalityFromRead(plus.toSend(), MODEL_CODE_V6, 0x32, false, read);
  cleanTxTonesAtSaving(read);
  // With no text to go by, handler 14 has to re-derive the codes from the value words and the PLUS
  // flag of the record read.
  ASSERT_EQ(read.channels[0].tx_tg_text, (std::array<char, 6>{}));

  HandlerRun standard = runFor(read, RadioModel::Standard8);
  ASSERT_EQ(standard.handler->number, 14);
  // Points into the image held by standard, which has to outlive it.
  const std::uint8_t* r = standard.images.standard.data() + stdChannelOffset(0);
  // Without PLUS on VHF: transmit 023 plain (19), receive I152 inverse (the value of 115, 77).
  EXPECT_EQ(r[11], 19);
  // Of the two bits masked, 0x40 is set for both codes and 0x10 only for the inverted one.
  EXPECT_EQ(r[12] & 0x50, 0x40);
  // 77 is octal 115: 64 + 8 + 5.
  EXPECT_EQ(r[4], 77);
  EXPECT_EQ(r[5] & 0x50, 0x50);

  Personality back;
  personalityFromRead(standard.images.standard, MODEL_CODE_V6, 0x13, false, back);
  // Decoded by the rule without PLUS, the one the Standard image was made under; a transmit word
  // left at 39 would not read as 023.
  EXPECT_EQ(codeText(TgSide::TRANSMIT, back.channels[0].tx_tg_kind, back.channels[0].tx_tg_value,
                     back.band, false), "023");
  EXPECT_EQ(codeText(TgSide::RECEIVE, back.channels[0].rx_tg_kind, back.channels[0].rx_tg_value,
                     back.band, false), "I152");
}

// ---- The record as it is saved after programming

// A Tonegate entry as the editor stores it: the text it shows and the value word for the
// record's band and PLUS flag. An entry with no text is one read from a radio.
struct TgEntry {
  int kind;
  std::uint16_t number;  // the code, or the tone in tenths of a hertz
  bool text = true;
};

void putEntry(Personality& p, ChannelEntry& c, TgSide side, const TgEntry& t) {
  std::array<char, 6>& text = side == TgSide::TRANSMIT ? c.tx_tg_text : c.rx_tg_text;
  std::uint16_t& value = side == TgSide::TRANSMIT ? c.tx_tg_value : c.rx_tg_value;
  std::int16_t& kind = side == TgSide::TRANSMIT ? c.tx_tg_kind : c.rx_tg_kind;
  kind = static_cast<std::int16_t>(t.kind);
  if (t.kind == TG_TONE) {
    value = t.number;
    if (t.text) setFieldText(text, toneText(value));
  } else if (t.kind != TG_NONE) {
    value = storedCodeValue(side, t.kind, t.number, p.band, p.plus_installed != 0);
    if (t.text) setFieldText(text, codeText(side, t.kind, value, p.band, p.plus_installed != 0));
  }
}

// Every kind on both sides: codes that read back as typed, inverted codes, tones, none, and
// codes with no text (a record read from a radio).
Personality everyKindRecord(std::uint16_t radio_type, std::uint8_t plus, std::uint16_t band) {
  Personality p = record(radio_type, plus, band);
  if (band >= 2) {
    for (ChannelEntry& c : p.channels) c.rx_mhz = c.tx_mhz = 460.0125;
  }
  const std::array<std::pair<TgEntry, TgEntry>, 8> entries = {{
      {{TG_CODE, 25}, {TG_CODE, 25}},
      {{TG_INVERTED_CODE, 25}, {TG_INVERTED_CODE, 25}},
      {{TG_TONE, 1318}, {TG_TONE, 1318}},
      {{TG_NONE, 0}, {TG_CODE, 76}},
      {{TG_CODE, 23, false}, {TG_INVERTED_CODE, 152, false}},
      {{TG_INVERTED_CODE, 155}, {TG_TONE, 670}},
      {{TG_TONE, 1000}, {TG_NONE, 0}},
      {{TG_CODE, 754}, {TG_INVERTED_CODE, 731}},  // aliases: read back as 076 and I447
  }};
  for (std::size_t k = 0; k < entries.size(); ++k) {
    for (std::size_t c : {k, k + 8}) {  // the channels past n too
      putEntry(p, p.channels[c], TgSide::TRANSMIT, entries[k].first);
      putEntry(p, p.channels[c], TgSide::RECEIVE, entries[k].second);
    }
  }
  return p;
}

// What every reader of a file shows for a Tonegate: the code for the record's band and PLUS
// flag, the tone, or nothing.
std::string shownTonegate(const Personality& p, const ChannelEntry& c, TgSide side) {
  const bool tx = side == TgSide::TRANSMIT;
  const int kind = tx ? c.tx_tg_kind : c.rx_tg_kind;
  const std::uint16_t value = tx ? c.tx_tg_value : c.rx_tg_value;
  if (kind == TG_TONE) return toneText(value);
  if (kind == TG_CODE || kind == TG_INVERTED_CODE)
    return codeText(side, kind, value, p.band, p.plus_installed != 0);
  return "";
}

struct SavedCase {
  RadioModel model;
  int capacity;
  std::uint16_t radio_type;
  std::uint8_t plus;
  int handler;
  std::uint8_t saved_plus;  // plus_installed of the saved record
};

// Every handler row, and the Consolidated radio of each capacity with and without PLUS.
const SavedCase SAVED_CASES[] = {
    {RadioModel::Scan16, 0, 2, 1, 1, 1},      {RadioModel::Scan16, 0, 0, 0, 2, 0},
    {RadioModel::Scan16, 0, 0, 1, 3, 1},      {RadioModel::Scan16, 0, 1, 0, 4, 0},
    {RadioModel::Scan16, 0, 1, 1, 5, 1},      {RadioModel::Standard2, 0, 0, 0, 6, 0},
    {RadioModel::Standard2, 0, 0, 1, 7, 1},   {RadioModel::Standard2, 0, 1, 0, 8, 0},
    {RadioModel::Standard2, 0, 1, 1, 9, 1},   {RadioModel::Standard2, 0, 2, 1, 10, 1},
    {RadioModel::Standard8, 0, 0, 0, 11, 0},  {RadioModel::Standard8, 0, 0, 1, 12, 1},
    {RadioModel::Standard8, 0, 1, 0, 13, 0},  {RadioModel::Standard8, 0, 1, 1, 14, 1},
    {RadioModel::Standard8, 0, 2, 1, 15, 1},  {RadioModel::Plus2, 0, 0, 0, 16, 0},
    {RadioModel::Plus2, 0, 0, 1, 17, 1},      {RadioModel::Plus2, 0, 1, 0, 18, 0},
    {RadioModel::Plus2, 0, 1, 1, 19, 1},      {RadioModel::Plus2, 0, 2, 1, 20, 1},
    {RadioModel::Plus8, 0, 0, 0, 21, 0},      {RadioModel::Plus8, 0, 0, 1, 22, 1},
    {RadioModel::Plus8, 0, 1, 0, 23, 0},      {RadioModel::Plus8, 0, 1, 1, 24, 1},
    {RadioModel::Plus8, 0, 2, 1, 25, 1},      {RadioModel::Consolidated, 2, 0, 0, 1, 1},
    {RadioModel::Consolidated, 2, 0, 1, 1, 1}, {RadioModel::Consolidated, 8, 1, 0, 1, 1},
    {RadioModel::Consolidated, 16, 1, 1, 1, 1}, {RadioModel::Consolidated, 16, 2, 1, 1, 1},
};

void PrintTo(const SavedCase& c, std::ostream* os) {
  *os << "H" << c.handler << " radio_type " << c.radio_type << " PLUS " << int{c.plus};
}

class SavedRecord : public ::testing::TestWithParam<std::tuple<SavedCase, std::uint16_t>> {};

// The saved record's value words name, for the PLUS value it is saved with, the codes its
// texts name and the original record showed; tones and empty entries are as they were.
TEST_P(SavedRecord, ShowsTheCodesTheOriginalShowed) {
  const auto& [c, band] = GetParam();
  const Personality original = everyKindRecord(c.radio_type, c.plus, band);
  Personality p = original;
  const DispatchCase* d = findDispatchCase(c.model, c.capacity, p);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->handler, c.handler);
  RadioTarget t;
  t.model = c.model;
  t.capacity = c.capacity;
  HandlerRun run = runHandler(p, *d, t);
  prepareRecordForSave(p, run);
  EXPECT_EQ(p.plus_installed, c.saved_plus);
  for (int k = 0; k < CHANNEL_COUNT; ++k) {
    SCOPED_TRACE(testing::Message() << "channel " << k + 1);
    const ChannelEntry& before = original.channels[k];
    const ChannelEntry& after = p.channels[k];
    for (TgSide side : {TgSide::TRANSMIT, TgSide::RECEIVE}) {
      EXPECT_EQ(shownTonegate(p, after, side), shownTonegate(original, before, side))
          << (side == TgSide::TRANSMIT ? "Tx" : "Rx");
    }
    EXPECT_EQ(after.tx_tg_kind, before.tx_tg_kind);
    EXPECT_EQ(after.rx_tg_kind, before.rx_tg_kind);
    EXPECT_EQ(after.tx_tg_text, before.tx_tg_text);
    EXPECT_EQ(after.rx_tg_text, before.rx_tg_text);
    if (c.saved_plus == c.plus) {
      // The same PLUS value: the very words of the original.
      EXPECT_EQ(after.tx_tg_value, before.tx_tg_value);
      EXPECT_EQ(after.rx_tg_value, before.rx_tg_value);
    }
  }
}

std::string savedCaseName(const testing::TestParamInfo<SavedRecord::ParamType>& info) {
  const auto& [c, band] = info.param;
  const char* const models[] = {"", "Scan16", "Standard2", "Standard8", "Plus2", "Plus8", "Cons"};
  return std::string(models[static_cast<int>(c.model)]) +
         (c.capacity != 0 ? std::to_string(c.capacity) : "") + "_H" + std::to_string(c.handler) +
         "_type" + std::to_string(c.radio_type) + "_plus" + std::to_string(c.plus) + "_band" +
         std::to_string(band);
}

INSTANTIATE_TEST_SUITE_P(EveryHandler, SavedRecord,
                         ::testing::Combine(::testing::ValuesIn(SAVED_CASES),
                                            ::testing::Values<std::uint16_t>(1, 3)),
                         savedCaseName);

// The sample PATROL (8 channels without PLUS, UHF) into the scan radio (H4): channel 3's
// code 025 goes to the radio for PLUS and comes back for the file without PLUS. On UHF the
// receive side of a code without PLUS stores the inverse: 025 stores the radio value of 176.
TEST(SavedRecord, PatrolIntoTheScanRadioKeepsCode025) {
  Personality p = record(RT_EIGHT_CHANNEL, 0, 3);
  ChannelEntry& c = p.channels[2];
  c.tx_tg_kind = c.rx_tg_kind = TG_CODE;
  setFieldText(c.tx_tg_text, "025");
  setFieldText(c.rx_tg_text, "025");
  c.tx_tg_value = 025;  // 21
  c.rx_tg_value = 0176;  // 126
  HandlerRun run = runFor(p, RadioModel::Scan16);
  ASSERT_EQ(run.handler->number, 4);
  EXPECT_EQ(run.images.full[0x040 + 11], 0176);  // sent with PLUS: transmit the inverse
  EXPECT_EQ(run.images.full[0x040 + 4], 025);    // receive plain
  prepareRecordForSave(p, run);
  EXPECT_EQ(p.plus_installed, 0);
  EXPECT_EQ(p.channels[2].tx_tg_value, 025);
  EXPECT_EQ(p.channels[2].rx_tg_value, 0176);
}

// The other changes the save carries: the programming date, tone D of a table not in KT
// format (hidden on every screen and in the report) taken from tone B, and on a 2- or
// 8-channel PLUS record the 10.0 Hz placeholder of a transmit side cleared with its text.
TEST(SavedRecord, DateToneDAndPlaceholderTone) {
  Personality p = record(RT_TWO_CHANNEL, 1);
  setLastProgrammed(p, "01/04/27");
  p.tq4_table2_not_kt = 1;
  p.tq4_table2_tones = {1000.0, 1500.0, 800.0, 0.0};
  p.tq4_table1_tones = {1000.0, 1500.0, 800.0, 2000.0};
  ChannelEntry& c = p.channels[1];
  c.tx_tg_kind = TG_TONE;
  c.tx_tg_value = 100;
  setFieldText(c.tx_tg_text, "10.0");
  HandlerRun run = runFor(p, RadioModel::Plus2);
  ASSERT_EQ(run.handler->number, 17);
  prepareRecordForSave(p, run);
  EXPECT_EQ(fieldText(p.last_programmed), "01/04/27");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(run.images.full.data() + FH_DATE), 8),
            "01/04/27");
  EXPECT_EQ(p.tq4_table2_tones[3], 1500.0);
  EXPECT_EQ(p.tq4_table1_tones[3], 2000.0);  // KT format: its own tone D
  EXPECT_EQ(p.channels[1].tx_tg_kind, TG_NONE);
  EXPECT_EQ(p.channels[1].tx_tg_value & TG_VALUE_MASK, 0);
  EXPECT_EQ(fieldText(p.channels[1].tx_tg_text), "");
}

}  // namespace
}  // namespace mrqp
