// The channel screen's checks without a terminal: frequency entry (band limits, Ctrl-E, the
// rasters, the receive fill-in, the alternate reference advice, the Xtal windows), Tonegate
// entry (none, tones, codes, inverted codes, the receive fill-in, the default window's
// answers), the option columns, the Type-Q4 check, the save check and the text rebuild.

#include "channelchecks.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

constexpr BandLimits BAND_150_174{150.0f, 174.0f};
constexpr BandLimits BAND_136_153{136.0f, 153.0f};
constexpr BandLimits BAND_440_470{440.0f, 470.0f};

// Holds the state a check may read or change, so each test starts from a fresh record, editor and
// set of flags. ChannelEdit keeps references into it, so an edit must not outlive its Bench.
struct Bench {
  Personality p;
  EditorState e;
  // All false: no channel counts as loaded, which leaves the receive fill-in of the Tonegate check
  // open until a test sets a flag.
  std::array<bool, CHANNEL_COUNT> inUse{};
  std::array<bool, CHANNEL_COUNT> answered{};
  // One letter per channel, starting at "F"; applyTxDefaultAnswer changes the letter at the
  // channel's index.
  std::string overrides = std::string(CHANNEL_COUNT, 'F');

  Bench(std::uint16_t type, std::uint8_t plus, std::uint16_t band)
      : p(newPersonality(type, plus, band)) {}
  // Takes a screen row, not a channel: with currentPage 1, row 0 stands for channel 0 + 8 * 1 = 8.
  ChannelEdit at(int row) { return ChannelEdit{p, e, inUse, row}; }
  // Takes the 0-based channel of the record whatever page is shown, so a test can compare the
  // record with the rows.
  ChannelEntry& ch(int c) { return p.channels[static_cast<std::size_t>(c)]; }
};

// The expected list for a single one-line notice. Notice compares both lines, so an unexpected
// second line also fails the comparison.
std::vector<Notice> one(std::string_view text) { return {Notice{text, {}}}; }

// --- Frequencies ---------------------------------------------------------------------------

struct FrequencyCase {
  const char* name;
  std::uint16_t band;
  BandLimits limits;
  // Doubles as the expected value: for an accepted case the stored frequency must equal what
  // strtod reads from this text.
  const char* text;
  bool ctrlE;
  bool accepted;
  std::string_view message;  // empty: none
  // 1 when the frequency is a whole number of 5 kHz steps: 151.805 / 0.005 = 30361 gives 1, while
  // 151.80625 / 0.005 = 30361.25 gives 0.
  std::int16_t raster;       // tx_5k_raster when accepted
};

class TxFrequency : public ::testing::TestWithParam<FrequencyCase> {};

// Runs each case on channel 0 of a fresh PLUS scan radio. The stored raster and frequency are
// looked at only after an acceptance, so the raster given for a refused case has no effect.
TEST_P(TxFrequency, AcceptsOrRefusesWithItsMessage) {
  const FrequencyCase& k = GetParam();
  Bench b(RT_SCAN, 1, k.band);
  CheckResult r = txFrequencyCheck(b.at(0), k.text, k.ctrlE, k.limits);
  EXPECT_EQ(r.accepted, k.accepted);
  if (k.message.empty()) EXPECT_TRUE(r.notices.empty());
  else EXPECT_EQ(r.notices, one(k.message));
  if (k.accepted) {
    EXPECT_EQ(b.ch(0).tx_5k_raster, k.raster);
    // For the empty text strtod returns 0.0, which is how the record says that the channel has no
    // frequency.
    EXPECT_DOUBLE_EQ(b.ch(0).tx_mhz, std::strtod(k.text, nullptr));
  }
}

// Ctrl-E widens the band: 174 + 10 = 184.0 passes and 184.005 does not. On UHF it also admits the
// 5 kHz raster: 460.005 / 0.0125 = 36800.4 is no whole step, but 460.005 / 0.005 = 92001 is. A
// widened UHF entry off both rasters, such as 460.001, is reported as out of range and not as
// wrong spacing. Both band edges belong to the band.
INSTANTIATE_TEST_SUITE_P(
    Cases, TxFrequency,
    ::testing::Values(
        FrequencyCase{"FiveKilohertz", 1, BAND_150_174, "151.805", false, true, {}, 1},
        FrequencyCase{"SixPointTwoFive", 1, BAND_150_174, "151.80625", false, true, {}, 0},
        FrequencyCase{"OffRaster", 1, BAND_150_174, "151.8051", false, false, MSG_SPACING, 0},
        FrequencyCase{"BelowBand", 1, BAND_150_174, "149.0", false, false, MSG_OUT_OF_RANGE, 0},
        FrequencyCase{"BelowBandWidened", 1, BAND_150_174, "149.0", true, true, {}, 1},
        FrequencyCase{"FarBelowBandWidened", 1, BAND_150_174, "139.995", true, false,
                      MSG_OUT_OF_RANGE, 0},
        FrequencyCase{"UhfTwelvePointFive", 3, BAND_440_470, "460.0125", false, true, {}, 0},
        FrequencyCase{"UhfFiveKilohertz", 3, BAND_440_470, "460.005", false, false, MSG_SPACING, 0},
        FrequencyCase{"UhfFiveKilohertzWidened", 3, BAND_440_470, "460.005", true, true, {}, 1},
        FrequencyCase{"UhfOffRasterWidened", 3, BAND_440_470, "460.001", true, false,
                      MSG_OUT_OF_RANGE, 0},
        FrequencyCase{"UpperBandEdge", 1, BAND_150_174, "174.0", false, true, {}, 1},
        FrequencyCase{"LowerBandEdge", 1, BAND_150_174, "150.0", false, true, {}, 1},
        FrequencyCase{"JustAboveBand", 1, BAND_150_174, "174.005", false, false, MSG_OUT_OF_RANGE, 0},
        FrequencyCase{"FiveBelowBandWidened", 1, BAND_150_174, "145.0", true, true, {}, 1},
        FrequencyCase{"UpperWidenedEdge", 1, BAND_150_174, "184.0", true, true, {}, 1},
        FrequencyCase{"BeyondUpperWidenedEdge", 1, BAND_150_174, "184.005", true, false,
                      MSG_OUT_OF_RANGE, 0},
        FrequencyCase{"Letters", 1, BAND_150_174, "15a.805", false, false, MSG_NOT_NUMERIC, 0},
        FrequencyCase{"EmptyIsNoFrequency", 1, BAND_150_174, "", false, true, {}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The first transmit frequency fills the receive side because that side is still 0; once it holds
// a value, later transmit entries must not overwrite it.
TEST(TxFrequencyFill, CopiesIntoAnEmptyReceiveSideOnlyWithItsRaster) {
  Bench b(RT_SCAN, 1, 3);
  ASSERT_TRUE(txFrequencyCheck(b.at(2), "460.005", true, BAND_440_470).accepted);
  EXPECT_DOUBLE_EQ(b.ch(2).rx_mhz, 460.005);
  // The row must receive the copy as well as the record: savePage writes the rows' frequencies
  // back, so a stale 0 in the row would wipe out the filled value.
  EXPECT_DOUBLE_EQ(b.e.rows[2].rx_mhz, 460.005);
  // The raster flag travels with the frequency it describes; 460.005 is on the 5 kHz raster, so
  // the receive side must say 1 too.
  EXPECT_EQ(b.ch(2).rx_5k_raster, 1);
  // a second transmit frequency leaves the receive side alone
  ASSERT_TRUE(txFrequencyCheck(b.at(2), "460.0125", false, BAND_440_470).accepted);
  // 460.0125 / 0.005 = 92002.5, so the transmit flag drops to 0 while the receive side keeps both
  // 460.005 and its own flag of 1.
  EXPECT_DOUBLE_EQ(b.ch(2).rx_mhz, 460.005);
  EXPECT_EQ(b.ch(2).rx_5k_raster, 1);
  EXPECT_EQ(b.ch(2).tx_5k_raster, 0);
}

// A copied receive frequency has to go through the same crystal evaluation as a typed one,
// otherwise the filled channel would lack its Xtal bit.
TEST(TxFrequencyFill, FilledReceiveSideGetsItsXtalBit) {
  // 136.560 MHz lies in the Xtal window of a 2-channel VHF 136-153 radio (136.540 + 40 kHz)
  Bench b(RT_TWO_CHANNEL, 0, 0);
  ASSERT_TRUE(txFrequencyCheck(b.at(1), "136.560", false, BAND_136_153).accepted);
  EXPECT_DOUBLE_EQ(b.ch(1).rx_mhz, 136.560);
  EXPECT_EQ(b.ch(1).power_bits & PWR_XTAL, PWR_XTAL);
  // The bit is needed in the row too, since storeRowOptions copies the rows' option bytes over
  // those of the record.
  EXPECT_EQ(b.e.rows[1].power & PWR_XTAL, PWR_XTAL);
  // The neighbouring channel has no frequency and must not pick up the bit.
  EXPECT_EQ(b.ch(0).power_bits & PWR_XTAL, 0);
}

// Guards the step from row to channel: the entry is made on row 0 of the second page and has to
// land in channel 8.
TEST(TxFrequencyFill, ReachesTheChannelOfTheSecondPage) {
  Bench b(RT_SCAN, 1, 1);
  b.e.currentPage = 1;
  ASSERT_TRUE(txFrequencyCheck(b.at(0), "151.805", false, BAND_150_174).accepted);
  EXPECT_DOUBLE_EQ(b.ch(8).tx_mhz, 151.805);
  EXPECT_DOUBLE_EQ(b.ch(8).rx_mhz, 151.805);
  // Channel 0 uses the same screen row on the first page, so it would hold the value if the row
  // were taken as the channel.
  EXPECT_EQ(b.ch(0).tx_mhz, 0.0);
}

// A notice does not imply a refusal. The frequency is stored along with the advice, and the advice
// disappears once alt_ref_osc is set.
TEST(RxFrequency, AlternateReferenceAdviceIsShownAndTheEntryStillAccepted) {
  Bench b(RT_TWO_CHANNEL, 1, 0);
  CheckResult r = rxFrequencyCheck(b.at(0), "140.80", false, BAND_136_153);
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(r.notices, one(MSG_ALT_REF));
  EXPECT_DOUBLE_EQ(b.ch(0).rx_mhz, 140.80);

  // A second bench, so that nothing but the oscillator choice differs from the entry above.
  Bench alt(RT_TWO_CHANNEL, 1, 0);
  alt.p.alt_ref_osc = 1;
  r = rxFrequencyCheck(alt.at(0), "140.80", false, BAND_136_153);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.notices.empty());
}

// The advice is raised before the raster is tested, so a refused entry can carry both notices.
// 140.8001 is on neither VHF raster: / 0.005 gives 28160.02 and / 0.00625 gives 22528.016.
TEST(RxFrequency, AdviceThenASpacingRefusal) {
  Bench b(RT_TWO_CHANNEL, 1, 0);
  CheckResult r = rxFrequencyCheck(b.at(0), "140.8001", false, BAND_136_153);
  EXPECT_FALSE(r.accepted);
  // Comparing the vectors also fixes the order in which the notices are shown.
  EXPECT_EQ(r.notices, (std::vector<Notice>{{MSG_ALT_REF, {}}, {MSG_SPACING, {}}}));
}

// The second entry on the same row shows that the bit is worked out anew for each frequency and
// does not linger from the one before.
TEST(RxFrequency, XtalWindowOfTableAOnATwoChannelRadioWithoutPlus) {
  Bench b(RT_TWO_CHANNEL, 0, 0);
  ASSERT_TRUE(rxFrequencyCheck(b.at(0), "136.560", false, BAND_136_153).accepted);
  EXPECT_EQ(b.ch(0).power_bits & PWR_XTAL, PWR_XTAL);
  EXPECT_EQ(b.e.rows[0].power & PWR_XTAL, PWR_XTAL);
  // 136.585 lies beyond 136.540 + 40 kHz: the row's bit is cleared and stays clear
  ASSERT_TRUE(rxFrequencyCheck(b.at(0), "136.585", false, BAND_136_153).accepted);
  EXPECT_EQ(b.e.rows[0].power & PWR_XTAL, 0);
  // Copies the row's byte over the channel's, so the assertion below covers the cleared bit
  // replacing the one that the first entry set in the record.
  storeRowOptions(b.e, b.p);
  EXPECT_EQ(b.ch(0).power_bits & PWR_XTAL, 0);
}

// Without a receive frequency there is nothing that needs the alternate crystal, so the bit must
// go.
TEST(RxFrequency, EmptyTextClearsTheXtalColumn) {
  Bench b(RT_TWO_CHANNEL, 0, 0);
  // The power byte carries several options. Low power is set beside the Xtal bit to show that only
  // the latter is cleared.
  b.e.rows[1].power = PWR_XTAL | PWR_LOW;
  CheckResult r = rxFrequencyCheck(b.at(1), "", false, BAND_136_153);
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(b.e.rows[1].power, PWR_LOW);
  // The test put low power in the row only; finding it here shows that the check itself brings the
  // row's options into the record.
  EXPECT_EQ(b.ch(1).power_bits, PWR_LOW);
}

// The same frequency can be on one raster and off another: 151.80625 is 24289 steps of 0.00625 but
// 30361.25 steps of 0.005.
TEST(Raster, ToleranceOfTwoHundredthsOfANanohertzStep) {
  EXPECT_TRUE(onRaster(151.805, 0.005));
  EXPECT_TRUE(onRaster(151.80625, 0.00625));
  EXPECT_FALSE(onRaster(151.80625, 0.005));
  EXPECT_FALSE(onRaster(151.8051, 0.00625));
  // Binary floating point cannot hold 0.0125 exactly, so the quotient may miss 36801 by a rounding
  // error. The tolerance has to absorb that, and an exact comparison could refuse a valid channel.
  EXPECT_TRUE(onRaster(0.0125 * 36801.0, 0.0125));
}

// --- Tonegate ------------------------------------------------------------------------------

struct ToneCase {
  const char* name;
  const char* text;
  bool ctrlE;
  bool accepted;
  std::string_view message;
  // Kind and value are compared only for accepted cases; the zeros in refused ones are fillers.
  std::int16_t kind;
  // Tones are kept in tenths of a hertz, 67.0 as 670. Codes are kept as the number their octal
  // digits spell, 023 as 2 * 8 + 3 = 19.
  std::uint16_t value;  // bits 0-11 of the transmit value word
};

class TxTonegate : public ::testing::TestWithParam<ToneCase> {};

// A VHF 3-16 channel radio without PLUS would not exist; the table rules are checked on a
// VHF 2-channel radio without PLUS, where codes are stored plainly.
TEST_P(TxTonegate, AcceptsOrRefusesWithItsMessage) {
  const ToneCase& k = GetParam();
  Bench b(RT_TWO_CHANNEL, 0, 1);
  b.ch(0).tx_tg_value = 0xA000;  // bits 12-15 are kept
  CheckResult r = tonegateCheck(b.at(0), true, k.text, k.ctrlE, b.answered);
  EXPECT_EQ(r.accepted, k.accepted);
  if (k.message.empty()) EXPECT_TRUE(r.notices.empty());
  else EXPECT_EQ(r.notices, one(k.message));
  if (k.accepted) {
    EXPECT_EQ(b.ch(0).tx_tg_kind, k.kind);
    // Only the low 12 bits may change. For 67.0 the word becomes 0xA000 | 0x29E = 0xA29E.
    EXPECT_EQ(b.ch(0).tx_tg_value, 0xA000 | k.value);
    // The text is kept as typed, including blanks and a small letter, although the code is looked
    // up without them.
    EXPECT_EQ(std::string(fieldText(b.ch(0).tx_tg_text)), k.text);
  }
}

// Ctrl-E raises the upper tone limit to 250.3 but does not let 10.0 in. The alias 340 is stored as
// 19, the value of 023, and I023 as 39, which is octal 047, the code that equals 023 inverted. An
// unknown plain code brings a notice, an unknown inverted one is refused without any.
INSTANTIATE_TEST_SUITE_P(
    Cases, TxTonegate,
    ::testing::Values(
        ToneCase{"LowestTone", "67.0", false, true, {}, TG_TONE, 670},
        ToneCase{"HighestStandardTone", "210.7", false, true, {}, TG_TONE, 2107},
        ToneCase{"WideToneRefused", "250.3", false, false, MSG_TONE_RANGE, 0, 0},
        ToneCase{"WideToneWidened", "250.3", true, true, {}, TG_TONE, 2503},
        ToneCase{"BeyondWidened", "250.4", true, false, MSG_TONE_RANGE, 0, 0},
        ToneCase{"TenHertz", "10.0", true, false, MSG_TONE_RANGE, 0, 0},
        ToneCase{"Code", "023", false, true, {}, TG_CODE, 19},
        ToneCase{"Alias", "340", false, true, {}, TG_CODE, 19},
        ToneCase{"InvertedCode", "I023", false, true, {}, TG_INVERTED_CODE, 39},
        ToneCase{"InvertedCodeSmallLetter", "i023", false, true, {}, TG_INVERTED_CODE, 39},
        ToneCase{"LetterN", "N", false, true, {}, TG_NONE, 0},
        ToneCase{"SmallN", "n", false, true, {}, TG_NONE, 0},
        ToneCase{"WordNone", "NONE", false, true, {}, TG_NONE, 0},
        ToneCase{"Empty", "", false, true, {}, TG_NONE, 0},
        ToneCase{"OtherLetter", "x23", false, false, MSG_BAD_TONEGATE, 0, 0},
        ToneCase{"NoSuchCode", "999", false, false, MSG_BAD_TONEGATE, 0, 0},
        ToneCase{"NoSuchInvertedCode", "I999", false, false, {}, 0, 0},
        ToneCase{"BlanksIgnored", " 023 ", false, true, {}, TG_CODE, 19}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// On a PLUS radio the transmit word holds the opposite sense of the typed code: 023 becomes 39 and
// I023 becomes 19, the reverse of the table above.
TEST(TonegateCodes, PlusSwapsTheTransmitInversion) {
  Bench b(RT_TWO_CHANNEL, 1, 1);
  ASSERT_TRUE(tonegateCheck(b.at(0), true, "023", false, b.answered).accepted);
  EXPECT_EQ(b.ch(0).tx_tg_value, 39);
  ASSERT_TRUE(tonegateCheck(b.at(1), true, "I023", false, b.answered).accepted);
  EXPECT_EQ(b.ch(1).tx_tg_value, 19);
}

// The receive side has its own inversion rule, which depends on the band as well as on PLUS. Here
// it applies to a UHF radio without PLUS.
TEST(TonegateCodes, ReceiveCodeOnUhfWithoutPlusIsInverted) {
  Bench b(RT_TWO_CHANNEL, 0, 3);
  ASSERT_TRUE(tonegateCheck(b.at(0), false, "023", false, b.answered).accepted);
  // The kind records what was typed, a plain code; only the value word is inverted. A reader of
  // the record needs both to recover the text.
  EXPECT_EQ(b.ch(0).rx_tg_kind, TG_CODE);
  EXPECT_EQ(b.ch(0).rx_tg_value, 39);
  ASSERT_TRUE(tonegateCheck(b.at(1), false, "I023", false, b.answered).accepted);
  EXPECT_EQ(b.ch(1).rx_tg_value, 19);
}

// The fill copies the text and then encodes it under the receive side's rule. Copying the transmit
// word 19 would be wrong here, since the receive word for the same text is 39.
TEST(TonegateFill, NewChannelTakesTheTransmitEntryOnItsReceiveSide) {
  Bench b(RT_TWO_CHANNEL, 0, 3);  // UHF: the receive side stores the inverse of 023
  ASSERT_TRUE(tonegateCheck(b.at(0), true, "023", false, b.answered).accepted);
  EXPECT_EQ(b.ch(0).tx_tg_value, 19);
  EXPECT_EQ(std::string(fieldText(b.ch(0).rx_tg_text)), "023");
  EXPECT_EQ(std::string(b.e.rows[0].rx_tg), "023");
  EXPECT_EQ(b.ch(0).rx_tg_kind, TG_CODE);
  EXPECT_EQ(b.ch(0).rx_tg_value, 39);
  // The entry marks the channel as in use, and a channel so marked is no longer open to the fill.
  EXPECT_TRUE(b.inUse[0]);
}

// Inversion concerns codes only, so a tone has the same word on both sides: 103.5 gives 1035.
TEST(TonegateFill, ToneIsCopiedWithTheSameValue) {
  Bench b(RT_SCAN, 1, 1);
  ASSERT_TRUE(tonegateCheck(b.at(3), true, "103.5", false, b.answered).accepted);
  EXPECT_EQ(b.ch(3).rx_tg_kind, TG_TONE);
  EXPECT_EQ(b.ch(3).rx_tg_value, 1035);
}

// Two separate situations keep the receive side as it is: a channel that was in use when the file
// was opened, even with an empty receive Tonegate, and a channel whose receive Tonegate was typed
// first.
TEST(TonegateFill, LoadedChannelOrFilledReceiveSideIsLeftAlone) {
  Bench loaded(RT_SCAN, 1, 1);
  loaded.inUse[0] = true;
  ASSERT_TRUE(tonegateCheck(loaded.at(0), true, "023", false, loaded.answered).accepted);
  // An opened channel without a receive Tonegate is taken as intended, so the empty text and the
  // kind TG_NONE must survive the transmit entry.
  EXPECT_TRUE(fieldText(loaded.ch(0).rx_tg_text).empty());
  EXPECT_EQ(loaded.ch(0).rx_tg_kind, TG_NONE);

  Bench filled(RT_SCAN, 1, 1);
  ASSERT_TRUE(tonegateCheck(filled.at(0), false, "67.0", false, filled.answered).accepted);
  ASSERT_TRUE(tonegateCheck(filled.at(0), true, "023", false, filled.answered).accepted);
  EXPECT_EQ(std::string(fieldText(filled.ch(0).rx_tg_text)), "67.0");
  EXPECT_EQ(filled.ch(0).rx_tg_value, 670);
}

// Walks through the conditions for the window one at a time: transmit column, transmit frequency
// present, question not yet answered with No, right radio type and PLUS installed.
TEST(TonegateDefault, AskedOnATwoChannelPlusRadioWithATransmitFrequency) {
  Bench b(RT_TWO_CHANNEL, 1, 1);
  EXPECT_FALSE(tonegateCheck(b.at(0), true, "", false, b.answered).askTxDefault);  // no tx
  // Written straight into the record, because the Tonegate check looks for the transmit frequency
  // there.
  b.ch(0).tx_mhz = 151.805;
  CheckResult r = tonegateCheck(b.at(0), true, "N", false, b.answered);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.askTxDefault);
  EXPECT_FALSE(tonegateCheck(b.at(0), false, "", false, b.answered).askTxDefault);  // rx side

  // Yes: "O", and the window comes again
  applyTxDefaultAnswer(0, true, b.overrides, b.answered);
  EXPECT_EQ(b.overrides, "OFFFFFFFFFFFFFFF");
  // A Yes changes the letter but does not close the question, so clearing the Tonegate once more
  // asks again.
  EXPECT_TRUE(tonegateCheck(b.at(0), true, "", false, b.answered).askTxDefault);
  // No: "F", and the window stays closed for the channel
  applyTxDefaultAnswer(0, false, b.overrides, b.answered);
  EXPECT_EQ(b.overrides, std::string(16, 'F'));
  // A No is remembered in the answered flags, not in the letter: "F" is also the starting letter,
  // when the window still opens.
  EXPECT_FALSE(tonegateCheck(b.at(0), true, "", false, b.answered).askTxDefault);

  // The last two benches each change one condition, first the radio type and then PLUS, and keep
  // the transmit frequency so that its absence cannot be the cause.
  Bench scan(RT_SCAN, 1, 1);
  scan.ch(0).tx_mhz = 151.805;
  EXPECT_FALSE(tonegateCheck(scan.at(0), true, "", false, scan.answered).askTxDefault);
  Bench noPlus(RT_TWO_CHANNEL, 0, 1);
  noPlus.ch(0).tx_mhz = 151.805;
  EXPECT_FALSE(tonegateCheck(noPlus.at(0), true, "", false, noPlus.answered).askTxDefault);
}

// --- Option columns ------------------------------------------------------------------------

TEST(OptionChecks, SteWithoutBothTonegatesIsAdviceOnly) {
  Bench b(RT_SCAN, 1, 1);
  b.e.rows[0].ste = 1;
  CheckResult r = steCheck(b.p, b.e, 0);
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(r.notices, one(MSG_STE));
  // A tone on one side and a code on the other are enough; the check wants a Tonegate on both
  // sides, not matching kinds.
  b.ch(0).tx_tg_kind = TG_TONE;
  b.ch(0).rx_tg_kind = TG_CODE;
  EXPECT_TRUE(steCheck(b.p, b.e, 0).notices.empty());
}

// PLUS and a programmed code are both required, each with its own message, but only while the row
// asks for ANI.
TEST(OptionChecks, AniNeedsPlusAndACode) {
  Bench noPlus(RT_TWO_CHANNEL, 0, 1);
  noPlus.e.rows[1].ani = 1;
  CheckResult r = aniCheck(noPlus.p, noPlus.e, 1);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.notices, (std::vector<Notice>{{MSG_ANI_NO_PLUS, MSG_ANI_NO_PLUS_2}}));

  Bench plus(RT_TWO_CHANNEL, 1, 1);
  plus.e.rows[1].ani = 1;
  EXPECT_TRUE(aniCheck(plus.p, plus.e, 1).accepted);
  // Code 0 counts as not programmed; a new record comes with another value, which is why the check
  // just above passes.
  plus.p.ani_code = 0;
  r = aniCheck(plus.p, plus.e, 1);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.notices, one(MSG_ANI_NO_CODE));
  plus.e.rows[1].ani = 0;  // No is always taken
  EXPECT_TRUE(aniCheck(plus.p, plus.e, 1).accepted);
}

// Lock-out and a Type-Q4 decode exclude each other on one channel. This side of the rule is
// checked when busy is switched on, the other side in typeQ4Check.
TEST(OptionChecks, BusyNeedsPlusAndNoTypeQ4Decode) {
  Bench noPlus(RT_TWO_CHANNEL, 0, 1);
  noPlus.e.rows[0].busy = 1;
  CheckResult r = busyCheck(noPlus.p, noPlus.e, 0);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.notices, (std::vector<Notice>{{MSG_BUSY_NO_PLUS, MSG_BUSY_NO_PLUS_2}}));

  Bench scan(RT_SCAN, 1, 1);
  scan.e.currentPage = 1;
  scan.e.rows[2].busy = 1;
  EXPECT_TRUE(busyCheck(scan.p, scan.e, 2).accepted);
  // row 2 of page 1 is channel 11: each of the four decodes there refuses the lock-out
  for (std::uint8_t ChannelEntry::*decode : {&ChannelEntry::tq4_individual, &ChannelEntry::tq4_group,
                                             &ChannelEntry::tq4_super, &ChannelEntry::tq4_quick}) {
    // A fresh bench for each decode, so that a refusal can only come from the one set in this
    // round.
    Bench one4(RT_SCAN, 1, 1);
    one4.e.currentPage = 1;
    one4.e.rows[2].busy = 1;
    one4.ch(10).*decode = 1;
    r = busyCheck(one4.p, one4.e, 2);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.notices, one(MSG_BUSY_TQ4));
    // Moves the decode from channel index 10 to index 2, which has the same row on the first page.
    // A check that forgot the page offset would still refuse.
    one4.ch(2).*decode = 1;  // the same decode on row 2 of the first page is another channel
    one4.ch(10).*decode = 0;
    EXPECT_TRUE(busyCheck(one4.p, one4.e, 2).accepted);
  }
}

// One channel's decodes together with the tone table it uses. The message, the column to mend and
// the decode concerned are all part of the expected result.
struct Tq4Case {
  const char* name;
  std::uint8_t table;  // 0 table 1, 1 table 2
  // Decides which tones a group decode needs and whether the super or the quick decode is looked
  // at.
  bool notKt;
  // Tones A to D in this order; 0.0 stands for a tone that is not programmed.
  std::array<double, 4> tones;
  std::uint8_t ind, grp, spr, qck, busy;
  std::string_view message;  // empty: passes
  ChannelColumn column = ChannelColumn::NONE;  // the value to mend
  ChannelColumn decode = ChannelColumn::NONE;  // the decode the refusal is about
};

class TypeQ4 : public ::testing::TestWithParam<Tq4Case> {};

TEST_P(TypeQ4, FirstFailureNamesTheTable) {
  const Tq4Case& k = GetParam();
  // The tones and the format flag below go only into the table under test, so a case passes only
  // if the check follows the channel's tq4_table.
  Personality p = newPersonality(RT_SCAN, 1, 1);
  (k.table ? p.tq4_table2_tones : p.tq4_table1_tones) = k.tones;
  (k.table ? p.tq4_table2_not_kt : p.tq4_table1_not_kt) = k.notKt;
  // A channel other than the first, so that a result naming channel 0 by default would be noticed.
  ChannelEntry& ch = p.channels[5];
  ch.tq4_table = k.table;
  ch.tq4_individual = k.ind, ch.tq4_group = k.grp, ch.tq4_super = k.spr, ch.tq4_quick = k.qck;
  ch.busy_lockout = k.busy;
  CheckResult r = typeQ4Check(p);
  EXPECT_EQ(r.accepted, k.message.empty());
  if (k.message.empty()) EXPECT_TRUE(r.notices.empty());
  else EXPECT_EQ(r.notices, one(k.message));
  // the refusal names channel 6 and the column to mend there
  EXPECT_EQ(r.channel, k.message.empty() ? -1 : 5);
  // With a missing tone both columns name the decode. With a lock-out conflict the value to mend
  // is in BUSY, and decode tells which decode it collides with.
  EXPECT_EQ(r.column, k.column);
  EXPECT_EQ(r.decode, k.decode);
}

constexpr ChannelColumn IND = ChannelColumn::INDIVIDUAL, GRP = ChannelColumn::GROUP,
                        SPR = ChannelColumn::SUPER, QCK = ChannelColumn::QUICK,
                        BSY = ChannelColumn::BUSY;

constexpr std::array<double, 4> ALL = {1000.0, 1100.0, 1200.0, 1300.0};
// A tone table with nothing programmed, not to be mixed up with ChannelColumn::NONE.
constexpr std::array<double, 4> NONE = {0.0, 0.0, 0.0, 0.0};
// Enough for a quick decode, but too little for an individual one (A and B) or for a group outside
// KT format (C and B).
constexpr std::array<double, 4> ONLY_B = {0.0, 1100.0, 0.0, 0.0};
// Lacks just the tone that the super decode (C and D) and the group decode in KT format (A and D)
// depend on.
constexpr std::array<double, 4> NO_D = {1000.0, 1100.0, 1200.0, 0.0};

// The busy cases use a full tone table, so the lock-out is the only thing that can fail. A super
// decode outside KT format and a quick decode inside it pass even with an empty table, because
// they are not looked at. The text for C and D in Table 2 is worded differently from its Table 1
// partner, so the messages cannot all be built from one pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeQ4,
    ::testing::Values(
        Tq4Case{"IndividualTable1", 0, false, NONE, 1, 0, 0, 0, 0,
                "Tone A and B should be programmed in Table 1 (F6 - Tone).", IND, IND},
        Tq4Case{"IndividualTable2", 1, false, ONLY_B, 1, 0, 0, 0, 0,
                "Tone A and B should be programmed in Table 2 (F6 - Tone).", IND, IND},
        Tq4Case{"IndividualBusy", 0, false, ALL, 1, 0, 0, 0, 1, MSG_TQ4_BUSY, BSY, IND},
        Tq4Case{"SuperBusy", 0, false, ALL, 0, 0, 1, 0, 1, MSG_TQ4_BUSY, BSY, SPR},
        Tq4Case{"QuickBusy", 0, true, ALL, 0, 0, 0, 1, 1, MSG_TQ4_BUSY, BSY, QCK},
        Tq4Case{"SuperTable1", 0, false, NO_D, 0, 0, 1, 0, 0,
                "Tone C and D should be programmed in Table 1 (F6 - Tone).", SPR, SPR},
        Tq4Case{"SuperTable2", 1, false, NO_D, 0, 0, 1, 0, 0,
                "Tone C and D are not programmed in Table 2 (F6 - Tone).", SPR, SPR},
        Tq4Case{"SuperIgnoredWithoutKt", 0, true, NONE, 0, 0, 1, 0, 0, {}},
        Tq4Case{"QuickTable1", 0, true, NONE, 0, 0, 0, 1, 0,
                "Tone B should be programmed in Table 1 (F6 - Tone).", QCK, QCK},
        Tq4Case{"QuickTable2", 1, true, NONE, 0, 0, 0, 1, 0,
                "Tone B should be programmed in Table 2 (F6 - Tone).", QCK, QCK},
        Tq4Case{"QuickWithToneB", 1, true, ONLY_B, 0, 0, 0, 1, 0, {}},
        Tq4Case{"QuickIgnoredInKt", 0, false, NONE, 0, 0, 0, 1, 0, {}},
        Tq4Case{"GroupKtTable1", 0, false, NO_D, 0, 1, 0, 0, 0,
                "Tone A and D should be programmed in Table 1 (F6 - Tone).", GRP, GRP},
        Tq4Case{"GroupNotKtTable2", 1, true, ONLY_B, 0, 1, 0, 0, 0,
                "Tone C and B should be programmed in Table 2 (F6 - Tone).", GRP, GRP},
        Tq4Case{"GroupBusy", 1, true, ALL, 0, 1, 0, 0, 1, MSG_TQ4_BUSY, BSY, GRP},
        Tq4Case{"AllProgrammed", 1, false, ALL, 1, 1, 1, 0, 0, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The two halves of the check cover different ranges: the frequency pairs only the channels the
// radio has, the Type-Q4 rules all 16.
TEST(SaveCheck, TransmitWithoutReceiveOnAChannelOfTheRadioIsRefused) {
  Personality p = newPersonality(RT_TWO_CHANNEL, 1, 1);
  EXPECT_TRUE(saveCheck(p).accepted);
  p.channels[5].tx_mhz = 151.805;  // beyond the 2 channels of the radio: ignored
  EXPECT_TRUE(saveCheck(p).accepted);
  p.channels[1].tx_mhz = 151.805;
  CheckResult r = saveCheck(p);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.notices, one(MSG_PAIR));
  // 0-based: this names the second channel, the last one that a 2-channel radio has.
  EXPECT_EQ(r.channel, 1);
  EXPECT_EQ(r.column, ChannelColumn::RX_FREQ);
  p.channels[1].rx_mhz = 151.805;
  EXPECT_TRUE(saveCheck(p).accepted);
  // The frequency pairs are in order by now, so this refusal can only come from the Type-Q4 half,
  // for a channel far beyond the radio's two.
  p.channels[15].tq4_individual = 1;  // a 2-channel record still runs the Type-Q4 check
  EXPECT_FALSE(saveCheck(p).accepted);
}

// --- Page and text rebuild -----------------------------------------------------------------

TEST(Pages, LoadAndSaveMoveTheRowsOfTheCurrentPage) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.channels[9].tx_mhz = 151.805;
  setFieldText(p.channels[9].tx_tg_text, "67.0");
  p.channels[9].tq4_table = 1;
  EditorState e;
  e.currentPage = 1;
  loadPage(e, p);
  EXPECT_EQ(e.rows[1].number, 10);
  EXPECT_DOUBLE_EQ(e.rows[1].tx_mhz, 151.805);
  EXPECT_EQ(std::string(e.rows[1].tx_tg), "67.0");
  EXPECT_EQ(e.rows[1].table, 1);
  // From here on the changes are made in the row only; the record sees them when savePage runs.
  e.rows[1].rx_mhz = 151.805;
  e.rows[1].power = PWR_LOW;
  savePage(e, p);
  EXPECT_DOUBLE_EQ(p.channels[9].rx_mhz, 151.805);
  EXPECT_EQ(p.channels[9].power_bits, PWR_LOW);
  // Channel index 1 has the same row on page 0, so low power would turn up here if the page were
  // ignored on the way back.
  EXPECT_EQ(p.channels[1].power_bits, 0);
}

// A value word alone is ambiguous: whether 39 reads as 023 or 047 depends on the side, the band
// and PLUS, so texts must be rebuilt under the flags of the record they belong to.
TEST(TextRebuild, CodesFollowTheRecordsOwnPlusFlag) {
  Personality p = newPersonality(RT_TWO_CHANNEL, 1, 1);
  p.channels[0].tx_tg_kind = TG_CODE;
  p.channels[0].tx_tg_value = 39;  // 023 typed on a PLUS radio
  p.channels[0].rx_tg_kind = TG_INVERTED_CODE;
  p.channels[0].rx_tg_value = 19;  // I023 on the receive side of a VHF PLUS radio
  p.channels[1].tx_tg_kind = TG_TONE;
  // The upper four bits are no part of the tone: 0x3000 | 1035 has to read as 103.5.
  p.channels[1].tx_tg_value = 0x3000 | 1035;
  // A marker on a side whose kind is still 0. It shows that the rebuild skips such a side and does
  // not blank it.
  setFieldText(p.channels[1].rx_tg_text, "kept");
  rebuildTonegateTexts(p);
  EXPECT_EQ(std::string(fieldText(p.channels[0].tx_tg_text)), "023");
  EXPECT_EQ(std::string(fieldText(p.channels[0].rx_tg_text)), "I023");
  EXPECT_EQ(std::string(fieldText(p.channels[1].tx_tg_text)), "103.5");
  EXPECT_EQ(std::string(fieldText(p.channels[1].rx_tg_text)), "kept");

  p.plus_installed = 0;  // the same words under no PLUS read as the other code
  rebuildTonegateTexts(p);
  EXPECT_EQ(std::string(fieldText(p.channels[0].tx_tg_text)), "047");
}

// The choice goes through the channel's own table: table 2 being out of KT format means nothing to
// a channel until its tq4_table points there.
TEST(DecodeColumns, QuickForATableNotInKtFormat) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.tq4_table2_not_kt = 1;
  EXPECT_FALSE(showsQuick(p, 0));
  p.channels[0].tq4_table = 1;
  EXPECT_TRUE(showsQuick(p, 0));
}

}  // namespace
}  // namespace mrqp
