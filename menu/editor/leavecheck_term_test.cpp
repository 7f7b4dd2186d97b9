// Leaving an editor screen and saving, in mrqpmenu in a real terminal: a refused value is
// held back by every way out of its screen, and a save never writes a file that mrqpcheck
// refuses. The save's table runs over every field that can refuse: a record holding one
// refused value is opened, F10 and F1 name its screen and field, and that screen opens with
// the cursor on it, nothing saved.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "personality.h"
#include "tempdir.h"
#include "terminal.h"
#include "testfiles.h"

namespace mrqp {
namespace {

using test::Screen;
using test::TempDir;
using test::Terminal;
using test::TerminalOptions;

const std::string BIN = MRQP_BIN_DIR;

// Screen positions of the fields below: the channel rows start at row 11; the other screens'
// fields sit at their window's top and left plus the field's row and column.
constexpr int ROW0 = 11;
constexpr int COL_TX = 5, COL_RX = 15, COL_TXTG = 25, COL_RXTG = 32, COL_ANI = 52, COL_BSY = 56,
              COL_IND = 63, COL_GRP = 67, COL_SPR = 71, COL_QCK = 75;

// The shipped FIRE1: a 3-16 channel VHF 150-174 PLUS radio with channels 1 to 6, both
// Type-Q4 tables (table 1 in KT format), A.N.I. code, emergency and home channel 1, fixed
// scan with priority channel 1, and two dialing locations. It passes mrqpcheck.
Personality fire1() {
  Personality p;
  EXPECT_EQ(loadPersonality(std::string(MRQP_SOURCE_DIR) + "/samples/FIRE1.MQP", p),
            LoadResult::LOADED);
  return p;
}

ChannelEntry& ch(Personality& p, int n) { return p.channels[static_cast<std::size_t>(n - 1)]; }

void setDigits(DialEntry& d, const char* digits) {
  d.digits.fill('\0');
  std::memcpy(d.digits.data(), digits, std::strlen(digits));
}

// What mrqpcheck says of a file, and its exit status.
struct CheckRun {
  std::string out;
  int status = -1;
};

CheckRun runCheck(const std::string& path) {
  CheckRun r;
  std::string cmd = BIN + "/mrqpcheck '" + path + "' 2>&1";
  FILE* f = ::popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) r.out += buf;
  int st = ::pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class LeaveCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings: extension MQP, a 3-16 channel radio, PLUS, COM1, band 1 (VHF 150-174).
    const unsigned char settings[12] = {'M', 'Q', 'P', 0, 2, 0, 1, 0, 1, 0, 1, 0};
    std::ofstream(dir_.file("mrqp.ovr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(settings), sizeof settings);
  }

  // mrqpmenu with the record as FIRE1.MQP, opened with Change.
  std::unique_ptr<Terminal> open(const Personality& p) {
    EXPECT_TRUE(savePersonality(dir_.file("FIRE1.MQP"), p));
    given_ = test::readBytes(dir_.file("FIRE1.MQP"));
    TerminalOptions o;
    o.argv = {BIN + "/mrqpmenu"};
    o.cwd = dir_.path();
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("FIRE1")) << t->last().dump();
    t->key("F2");
    EXPECT_TRUE(t->waitFor("Change/Edit a File")) << t->last().dump();
    t->key("F1");
    EXPECT_TRUE(t->waitForRow(2, "L1-B")) << t->last().dump();
    EXPECT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
    return t;
  }

  static bool cursorAt(Terminal& t, int row, int col) {
    return t.waitUntil([&](const Screen&) { return t.cursor() == std::make_pair(row, col); }, 8000);
  }

  // The notice with all of its lines, each inside the box's frame (screen columns 10 to 70),
  // answered with Enter.
  static void notice(Terminal& t, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ASSERT_TRUE(t.waitFor(line)) << line << "\n" << t.last().dump();
      const Screen& s = t.last();
      for (int r = 0; r < s.rows(); ++r) {
        if (s.row(r).find(line) == std::string::npos) continue;
        EXPECT_EQ(s.cell(r, 70).ch, U'\u2502') << line << "\n" << s.dump();
        EXPECT_EQ(s.cell(r, 10).ch, U'\u2502') << line << "\n" << s.dump();
      }
    }
    t.key("Enter");
    ASSERT_TRUE(t.waitForGone("Press enter to continue.")) << t.last().dump();
  }

  // Nothing was saved: FIRE1.MQP as it was given, no other personality in the folder, and
  // no file there that mrqpcheck refuses besides the one given.
  void expectNothingSaved() {
    EXPECT_EQ(test::readBytes(dir_.file("FIRE1.MQP")), given_);
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "FIRE1.MQP" || name == "mrqp.ovr") << "saved: " << name;
    }
  }

  // The record saved as FIRE2.MQP with F10, and mrqpcheck accepting that file.
  void saveAsFire2ThatPassesTheCheck(Terminal& t) {
    t.key("F10");
    ASSERT_TRUE(t.waitFor("Save Personality")) << t.last().dump();
    t.key("C-x");
    t.type("FIRE2");
    t.key("F1");
    ASSERT_TRUE(t.waitFor("FIRE2.MQP saved.")) << t.last().dump();
    CheckRun r = runCheck(dir_.file("FIRE2.MQP"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 refusals"), std::string::npos) << r.out;
  }

  TempDir dir_;
  std::vector<std::uint8_t> given_;
};

// --- A refused value left by each way out ------------------------------------------------------

struct WayOutCase {
  const char* name;
  std::vector<std::string> toScreen;  // keys from the channel screen to the field
  const char* level;                  // the screen's code in the title
  const char* typed;
  std::vector<std::string> notice;    // what the refusal says
  int row, col;                       // where the cursor is held
};

std::ostream& operator<<(std::ostream& os, const WayOutCase& c) { return os << c.name; }

class WayOut : public LeaveCheck,
               public ::testing::WithParamInterface<std::tuple<WayOutCase, const char*>> {};

const WayOutCase WAY_OUT_CASES[] = {
    {"ChannelTxFrequency", {}, "L1-B", "200", {"Frequency is out of range."}, ROW0, COL_TX},
    {"RadioOptionsTimer", {"F7"}, "L2-D", "65", {"CCT value is not divisable by 15"}, 8, 53},
    {"ToneTableTone", {"F6", "Enter", "Enter", "Enter"}, "L2-C", "100",
     {"Valid range is 288.5 Hz to 2400.0 Hz"}, 15, 39},
    {"AniCode", {"F7", "F7"}, "L3-C", "20000", {"Maximum value is 16383"}, 8, 52},
    {"AniHomeChannel", {"F7", "F7", "Up"}, "L3-C", "7",
     {"Invalid Home Channel. Try a different channel."}, 19, 52},
    // Digits given to the empty location 3: its times of 0 ms are refused, though none of
    // them was visited; the cursor goes to the first.
    {"DialingDigitsOfAnEmptyLocation", {"F7", "F8", "Down", "Down"}, "L3-D", "77",
     {"Automatic Dialing Table, location 3 Start Gap", "Valid range is 100 msec to 5000 msec"},
     16, 43},
    {"ScanHangTime", {"F7", "F6"}, "L3-B", "6",
     {"Incorrect Hang Time value. Enter between 0.3 and 5.0 sec"}, 10, 53},
    {"ScanPriorityChannel", {"F7", "F6", "Up"}, "L3-B", "8",
     {"Invalid Priority 1 Channel. Try a different channel."}, 16, 53},
};

TEST_P(WayOut, HoldsTheRefusedValueOnItsScreen) {
  const auto& [c, way] = GetParam();
  auto t = open(fire1());
  for (const std::string& k : c.toScreen) {
    t->key(k);
    t->waitUntil([](const Screen&) { return true; }, 3000);  // the screen settled
  }
  ASSERT_TRUE(t->waitForRow(2, c.level)) << t->last().dump();
  t->type(c.typed);
  t->key(way);
  notice(*t, c.notice);
  // Still on the screen, the cursor on the field; the same way out again is refused again.
  EXPECT_TRUE(t->waitForRow(2, c.level)) << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, c.row, c.col)) << t->capture().dump();
  // (The field under the cursor now refuses by its own check: its message alone.)
  t->key(way);
  notice(*t, {c.notice.back()});
  EXPECT_TRUE(t->waitForRow(2, c.level)) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Save Personality"));
  t.reset();
  expectNothingSaved();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WayOut,
                         ::testing::Combine(::testing::ValuesIn(WAY_OUT_CASES),
                                            ::testing::Values("Escape", "F10")),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  std::get<1>(p.param);
                         });

// The page keys leave the channel page: the channel screen's ways out besides Esc and F10.
class PageWayOut : public LeaveCheck, public ::testing::WithParamInterface<const char*> {};

TEST_P(PageWayOut, TypedValueAndAFieldOfThePageThatNoLongerHolds) {
  auto t = open(fire1());
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("200");
  t->key(GetParam());
  notice(*t, {"Frequency is out of range."});
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_TX)) << t->capture().dump();
  EXPECT_EQ(t->capture().text(ROW0, 2, 2), "1 ");  // still page 1
  t->type("154.43");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX)) << t->capture().dump();
  // Channel 1's Ind needs tones A and B of table 1: with tone A cleared on the tone table,
  // turning the page is refused at channel 1's Ind.
  t->key("F6");
  ASSERT_TRUE(t->waitForRow(2, "L2-C")) << t->last().dump();
  t->keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(cursorAt(*t, 15, 39)) << t->capture().dump();
  t->type("0");
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "L1-B")) << t->last().dump();
  t->key(GetParam());
  notice(*t, {"Channel Data Screen, channel 1, Ind",
              "Tone A and B should be programmed in Table 1 (F6 - Tone)."});
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_IND)) << t->capture().dump();
  EXPECT_EQ(t->capture().text(ROW0, 2, 2), "1 ");
  // Ind's own check now holds the cursor there: F10 does not reach the save dialog.
  t->key("F10");
  notice(*t, {"Tone A and B should be programmed in Table 1 (F6 - Tone)."});
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_IND)) << t->capture().dump();
  EXPECT_FALSE(t->capture().contains("Save Personality"));
  t.reset();
  expectNothingSaved();
}

INSTANTIATE_TEST_SUITE_P(ChannelScreen, PageWayOut, ::testing::Values("NPage", "PPage"));

// --- The save, for every field that can refuse -------------------------------------------------

struct SaveCase {
  const char* name;
  std::function<void(Personality&)> make;  // the refused value, put into FIRE1
  std::vector<std::string> notice;         // the refusal: where, and the field's message
  const char* level;                       // the screen opened
  int row, col;                            // the cursor on the field
};

std::ostream& operator<<(std::ostream& os, const SaveCase& c) { return os << c.name; }

class SaveRefused : public LeaveCheck, public ::testing::WithParamInterface<SaveCase> {};

const char* const CH3 = "Channel Data Screen, channel 3, ";

const SaveCase SAVE_CASES[] = {
    {"TxFrequency", [](Personality& p) { ch(p, 3).tx_mhz = 200.0; },
     {std::string(CH3) + "Tx Frequency", "Frequency is out of range."}, "L1-B", ROW0 + 2, COL_TX},
    {"RxFrequency", [](Personality& p) { ch(p, 3).rx_mhz = 100.0; },
     {std::string(CH3) + "Rx Frequency", "Frequency is out of range."}, "L1-B", ROW0 + 2, COL_RX},
    {"TxTonegate",
     [](Personality& p) {
       ch(p, 3).tx_tg_kind = TG_TONE;
       ch(p, 3).tx_tg_value = 2600;  // 260.0 Hz: above even what Ctrl-E takes
     },
     {std::string(CH3) + "Tx Tonegate", "WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz"},
     "L1-B", ROW0 + 2, COL_TXTG},
    {"RxTonegate",
     [](Personality& p) {
       ch(p, 3).rx_tg_kind = TG_TONE;
       ch(p, 3).rx_tg_value = 50;  // 5.0 Hz
     },
     {std::string(CH3) + "Rx Tonegate", "WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz"},
     "L1-B", ROW0 + 2, COL_RXTG},
    {"RxMissing", [](Personality& p) { ch(p, 3).rx_mhz = 0.0; },
     {std::string(CH3) + "Rx Frequency", "Invalid TX/RX frequency pair. Please enter RX frequency."},
     "L1-B", ROW0 + 2, COL_RX},
    {"AniWithoutCode",
     [](Personality& p) {
       p.ani_code = 0;
       for (ChannelEntry& c : p.channels) c.ani = 0;
       ch(p, 3).ani = 1;
     },
     {std::string(CH3) + "ANI", "Can not make selection. ANI is not programmed."}, "L1-B",
     ROW0 + 2, COL_ANI},
    {"BusyBesideADecode",
     [](Personality& p) {
       ch(p, 3).busy_lockout = 1;
       ch(p, 3).tq4_individual = 1;
     },
     {std::string(CH3) + "Bsy", "T-Q4 enabled on this channel, busy not allowed"}, "L1-B",
     ROW0 + 2, COL_BSY},
    // Channel 2 has Ind and Qck on table 2.
    {"IndividualWithoutToneA", [](Personality& p) { p.tq4_table2_tones[0] = 0.0; },
     {"Channel Data Screen, channel 2, Ind",
      "Tone A and B should be programmed in Table 2 (F6 - Tone)."},
     "L1-B", ROW0 + 1, COL_IND},
    {"GroupWithoutToneC",
     [](Personality& p) {
       p.tq4_table2_tones[2] = 0.0;
       ch(p, 3).tq4_table = 1;
       ch(p, 3).tq4_group = 1;
     },
     {std::string(CH3) + "Grp", "Tone C and B should be programmed in Table 2 (F6 - Tone)."},
     "L1-B", ROW0 + 2, COL_GRP},
    // Channel 1 has Spr on table 1 (KT format).
    {"SuperWithoutToneC", [](Personality& p) { p.tq4_table1_tones[2] = 0.0; },
     {"Channel Data Screen, channel 1, Spr",
      "Tone C and D should be programmed in Table 1 (F6 - Tone)."},
     "L1-B", ROW0, COL_SPR},
    {"QuickWithoutToneB",
     [](Personality& p) {
       p.tq4_table2_tones[1] = 0.0;
       ch(p, 2).tq4_individual = 0;
     },
     {"Channel Data Screen, channel 2, Qck", "Tone B should be programmed in Table 2 (F6 - Tone)."},
     "L1-B", ROW0 + 1, COL_QCK},
    {"HomeChannelWithoutReceive", [](Personality& p) { p.home_channel = 6; },
     {"A.N.I. Options, Home Channel", "Invalid Home Channel. Try a different channel."}, "L3-C",
     19, 52},
    {"DialNumber", [](Personality& p) { setDigits(p.dial_table[0], "9*1"); },
     {"Automatic Dialing Table, location 1 Number", "Invalid data. Please enter numeric data"},
     "L3-D", 12, 28},
    {"DialStartGap", [](Personality& p) { p.dial_table[1].start_gap_ms = 150; },
     {"Automatic Dialing Table, location 2 Start Gap", "Value is not divisable by 100"}, "L3-D",
     14, 43},
    {"DialDigitLength", [](Personality& p) { p.dial_table[0].digit_len_ms = 50; },
     {"Automatic Dialing Table, location 1 Digit Length", "Valid range is 100 msec to 5000 msec"},
     "L3-D", 12, 51},
    {"DialGapOfAnEmptyLocation", [](Personality& p) { p.dial_table[2].gap_ms = 6000; },
     {"Automatic Dialing Table, location 3 Gap Length", "Refused without a message."}, "L3-D", 16,
     59},
    {"PriorityChannelWithoutReceive", [](Personality& p) { p.priority1_channel = 7; },
     {"Scan Options, Priority 1 is Channel", "Invalid Priority 1 Channel. Try a different channel."},
     "L3-B", 16, 53},
};

TEST_P(SaveRefused, NamesTheFieldOpensItsScreenAndSavesNothing) {
  const SaveCase& c = GetParam();
  Personality p = fire1();
  c.make(p);
  ASSERT_TRUE(savePersonality(dir_.file("given.MQP"), p));
  ASSERT_NE(runCheck(dir_.file("given.MQP")).status, 0) << "the case holds no refusal";
  std::filesystem::remove(dir_.file("given.MQP"));
  auto t = open(p);
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("C-x");
  t->type("FIRE2");
  t->key("F1");
  notice(*t, c.notice);
  ASSERT_TRUE(t->waitForRow(2, c.level)) << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, c.row, c.col)) << t->capture().dump();
  EXPECT_FALSE(t->capture().contains("Save Personality"));
  t.reset();
  expectNothingSaved();
}

INSTANTIATE_TEST_SUITE_P(EveryField, SaveRefused, ::testing::ValuesIn(SAVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The radio-wide values outside their screen's range are mended as the record is opened (the
// user is told); what is saved then passes mrqpcheck.
TEST_F(LeaveCheck, ValuesMendedOnOpeningSaveAFileMrqpcheckAccepts) {
  Personality p = fire1();
  p.cct_steps = 16;
  p.scan_hang_tenths = 60.0f;
  p.ani_code = 20000;
  p.ani_delay_steps = 25;
  p.emergency_repeats = 0;
  p.emergency_gap = 20;
  p.tq4_table2_tones[2] = 100.0;  // no decode asks for table 2's tone C
  auto t = open(p);
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  t->key("Enter");
  ASSERT_NO_FATAL_FAILURE(saveAsFire2ThatPassesTheCheck(*t));
}

// The journey that once saved a file mrqpcheck refused: digits typed into the empty location
// 3 of FIRE1 and the dialing table left with Esc. Now Esc is refused at the location's first
// time; with its times given the screen closes, and the file saved passes mrqpcheck.
TEST_F(LeaveCheck, DialingDigitsLeftWithEscNeedTheirTimesBeforeTheSave) {
  auto t = open(fire1());
  t->key("F7");
  ASSERT_TRUE(t->waitForRow(2, "L2-D")) << t->last().dump();
  t->key("F8");
  ASSERT_TRUE(t->waitForRow(2, "L3-D")) << t->last().dump();
  t->keys({"Down", "Down"});
  ASSERT_TRUE(cursorAt(*t, 16, 28)) << t->capture().dump();
  t->type("77");
  t->key("Escape");
  notice(*t, {"Automatic Dialing Table, location 3 Start Gap",
              "Valid range is 100 msec to 5000 msec"});
  ASSERT_TRUE(cursorAt(*t, 16, 43)) << t->capture().dump();
  for (const char* ms : {"300", "100", "100"}) {
    t->type(ms);
    t->key("Enter");
  }
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "L2-B")) << t->last().dump();
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "L1-B")) << t->last().dump();
  ASSERT_NO_FATAL_FAILURE(saveAsFire2ThatPassesTheCheck(*t));
  Personality saved;
  ASSERT_EQ(loadPersonality(dir_.file("FIRE2.MQP"), saved), LoadResult::LOADED);
  EXPECT_STREQ(saved.dial_table[2].digits.data(), "77");
  EXPECT_EQ(saved.dial_table[2].start_gap_ms, 300);
  EXPECT_EQ(saved.dial_table[2].digit_len_ms, 100);
  EXPECT_EQ(saved.dial_table[2].gap_ms, 100);
}

}  // namespace
}  // namespace mrqp
