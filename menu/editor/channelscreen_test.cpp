// The personality editor in a real terminal: the channel data screen (rows and pages, Swap,
// the option columns and their refusals, frequency and Tonegate entry as typed) and the save
// dialog (new names, overwriting, failed saves), a whole editing session whose file is
// compared with a record written by hand from the record layout, and random keys.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tempdir.h"
#include "terminal.h"
#include "testfiles.h"

namespace mrqp {
namespace {

using test::Screen;
using test::Terminal;
using test::TerminalOptions;

const std::string MENU = std::string(MRQP_BIN_DIR) + "/mrqpmenu";
const std::string REPORT = std::string(MRQP_BIN_DIR) + "/mrqppt";

// --- Records written by hand, at the offsets of the record layout ------------------------------

struct Record {
  std::vector<std::uint8_t> b = std::vector<std::uint8_t>(1278, 0);

  void u8(std::size_t o, unsigned v) { b.at(o) = static_cast<std::uint8_t>(v); }
  void u16(std::size_t o, unsigned v) {
    u8(o, v & 0xFF);
    u8(o + 1, (v >> 8) & 0xFF);
  }
  void f32(std::size_t o, float v) {
    std::uint32_t x;
    std::memcpy(&x, &v, 4);
    for (int i = 0; i < 4; ++i) u8(o + static_cast<std::size_t>(i), (x >> (8 * i)) & 0xFF);
  }
  void f64(std::size_t o, double v) {
    std::uint64_t x;
    std::memcpy(&x, &v, 8);
    for (int i = 0; i < 8; ++i) u8(o + static_cast<std::size_t>(i), static_cast<unsigned>((x >> (8 * i)) & 0xFF));
  }
  void text(std::size_t o, const char* s) {
    for (std::size_t i = 0; s[i]; ++i) u8(o + i, static_cast<unsigned char>(s[i]));
  }
};

std::size_t channelAt(int n) { return 50 + 52 * static_cast<std::size_t>(n - 1); }

// Channel entry offsets.
constexpr std::size_t TX_MHZ = 0, RX_MHZ = 8, TX_TEXT = 16, RX_TEXT = 22, TX_VALUE = 28,
                      RX_VALUE = 30, RX_5K = 32, TX_5K = 34, TX_KIND = 36, RX_KIND = 38, STE = 42,
                      DTMF = 43, ANI = 44, BUSY = 45, POWER = 46, TQ4_TABLE = 47, TQ4_IND = 48;

// The New record: zeros, the listed New values, and the radio from the set-up choices.
Record newRecord(unsigned type, unsigned plus, unsigned band) {
  Record r;
  r.u16(0, 1);      // option_bits: alert beep
  r.u16(4, 4);      // cct_steps
  r.u16(6, 1);      // backlight
  r.u16(10, 1);     // scan_ptt_hang
  r.u16(12, 1);     // scan_tonegate
  r.f32(16, 20.0f); // scan_hang_tenths
  r.u8(21, 16);     // priority1_channel
  r.u8(22, 16);     // spare_channel_ref
  r.u8(23, 16);     // home_channel
  r.u16(28, 1);     // emergency_beep
  r.u16(36, 1);     // ani_end_beep
  r.u16(38, 1);     // priority1_beep
  r.u16(40, 1);     // tq4_alert_beep
  r.u16(42, 1);     // tq4_beep_volume
  r.u16(48, band);
  r.u16(1006, 3);      // ani_delay_steps
  r.u16(1008, 12345);  // ani_code
  r.u16(1010, 1);      // emergency_repeats
  r.u16(1012, 1);      // emergency_gap
  r.u16(1274, type);
  r.u8(1276, plus);
  r.u8(1277, 1);  // current_format
  return r;
}

struct Side {
  const char* text;
  unsigned kind;
  unsigned value;
};

void channel(Record& r, int n, double tx, double rx, unsigned tx5k, unsigned rx5k, Side txTg,
             Side rxTg) {
  std::size_t o = channelAt(n);
  r.f64(o + TX_MHZ, tx);
  r.f64(o + RX_MHZ, rx);
  r.text(o + TX_TEXT, txTg.text);
  r.text(o + RX_TEXT, rxTg.text);
  r.u16(o + TX_VALUE, txTg.value);
  r.u16(o + RX_VALUE, rxTg.value);
  r.u16(o + RX_5K, rx5k);
  r.u16(o + TX_5K, tx5k);
  r.u16(o + TX_KIND, txTg.kind);
  r.u16(o + RX_KIND, rxTg.kind);
}

std::vector<std::uint8_t> settingsFile(unsigned type, unsigned plus, unsigned band) {
  return {'M', 'Q', 'P', 0, static_cast<std::uint8_t>(type), 0, static_cast<std::uint8_t>(plus), 0,
          1, 0, static_cast<std::uint8_t>(band), 0};
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Screen positions: the channel form's window starts at screen row 5, so channel row k is on
// screen row 11 + k; columns are the fields' own.
constexpr int ROW0 = 11;
constexpr int COL_TX = 5, COL_RX = 15, COL_TXTG = 25, COL_RXTG = 32, COL_PW = 40, COL_STE = 43,
              COL_ANI = 52, COL_BSY = 56, COL_TB = 60, COL_IND = 63, COL_GRP = 67, COL_SPR = 71,
              COL_QCK = 75;

class Editor : public ::testing::Test {
 protected:
  std::unique_ptr<Terminal> start(std::vector<std::string> argv = {}) {
    TerminalOptions o;
    o.argv = argv.empty() ? std::vector<std::string>{MENU} : argv;
    o.cwd = dir.path();
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    return t;
  }
  void radio(unsigned type, unsigned plus, unsigned band) {
    ASSERT_TRUE(test::writeBytes(dir.file("mrqp.ovr"), settingsFile(type, plus, band)));
  }
  // F4 New and the channel screen.
  std::unique_ptr<Terminal> startNew() {
    auto t = start();
    t->key("F4");
    EXPECT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
    EXPECT_TRUE(t->waitForRow(2, "New"));
    return t;
  }
  // Opens name with F2 Change (the name is typed into the dialog).
  std::unique_ptr<Terminal> startChange(const std::string& name) {
    auto t = start();
    openWithChange(*t, name);
    return t;
  }
  void openWithChange(Terminal& t, const std::string& name) {
    t.key("F2");
    ASSERT_TRUE(t.waitFor("Change/Edit a File")) << t.last().dump();
    t.key("C-x");
    t.type(name);
    t.key("F1");
    ASSERT_TRUE(t.waitFor("Channel Data Screen")) << t.last().dump();
  }
  static bool cursorAt(Terminal& t, int row, int col) {
    return t.waitUntil([&](const Screen&) { return t.cursor() == std::make_pair(row, col); });
  }
  // F10 and the save dialog, saving under name.
  void saveAs(Terminal& t, const std::string& name) {
    t.key("F10");
    ASSERT_TRUE(t.waitFor("Save Personality")) << t.last().dump();
    t.key("C-x");
    t.type(name);
    t.key("F1");
  }
  void writeRecord(const std::string& name, const Record& r) {
    ASSERT_TRUE(test::writeBytes(dir.file(name), r.b));
  }
  std::vector<std::uint8_t> bytes(const std::string& name) { return test::readBytes(dir.file(name)); }
  // F10 in the directory ends the program.
  static void quit(Terminal& t) {
    t.key("F10");
    int status = t.waitExit();
    for (int i = 0; i < 20 && status == -1 && !t.running(); ++i) status = t.waitExit(100);
    if (status == -1 && !t.running()) return;
    EXPECT_EQ(status, 0) << t.last().dump();
  }
  // The cell at a field's place shows its text in black on black.
  static bool hidden(const Screen& s, int row, int col) { return s.cell(row, col).pcAttr() == 0; }

  test::TempDir dir;
};

// A byte-by-byte comparison that names the first offset that differs.
::testing::AssertionResult sameBytes(const std::vector<std::uint8_t>& got,
                                     const std::vector<std::uint8_t>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "size " << got.size() << " instead of " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return ::testing::AssertionFailure() << "offset " << i << ": " << int(got[i]) << " instead of "
                                           << int(want[i]);
  return ::testing::AssertionSuccess();
}

// --- Rows and pages ----------------------------------------------------------------------------

TEST_F(Editor, TwoChannelRadioShowsTwoRowsAndHasNoOtherPage) {
  radio(0, 1, 1);
  auto t = startNew();
  Screen s = t->capture();
  EXPECT_TRUE(s.row(7).find("2 channel") != std::string::npos);
  EXPECT_TRUE(s.row(7).find("VHF  150 - 174") != std::string::npos);
  EXPECT_FALSE(hidden(s, ROW0 + 1, COL_PW));
  for (int k = 2; k < 8; ++k) EXPECT_TRUE(hidden(s, ROW0 + k, COL_PW)) << "row " << k;
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("NPage");
  ASSERT_TRUE(t->waitFor("No additional pages available.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("No additional pages available."));
  EXPECT_EQ(trimmed(t->capture().text(ROW0, 2, 2)), "1");
  // Down from the second row wraps to the first: the hidden rows take no cursor
  t->keys({"Down", "Down"});
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Editor, EightChannelRecordIsEditedOnTwoPages) {
  Record r = newRecord(1, 1, 1);
  channel(r, 9, 151.805, 151.805, 1, 1, {"", 0, 0}, {"", 0, 0});
  writeRecord("EIGHT.MQP", r);
  auto t = startChange("EIGHT");
  EXPECT_TRUE(t->capture().row(7).find("3 - 16 chan") != std::string::npos);
  t->key("NPage");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return trimmed(s.text(ROW0, 2, 2)) == "9"; }))
      << t->last().dump();
  EXPECT_EQ(t->capture().text(ROW0, COL_TX, 9), "151.80500");
  EXPECT_EQ(trimmed(t->capture().text(ROW0 + 7, 2, 2)), "16");
  // channel 10 gets a frequency on the second page
  t->key("Down");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX));
  t->type("152.0");
  t->key("Enter");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(ROW0 + 1, COL_RX, 9) == "152.00000"; }));
  t->key("PPage");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return trimmed(s.text(ROW0, 2, 2)) == "1"; }));
  saveAs(*t, "EIGHT");
  ASSERT_TRUE(t->waitFor("File exists. Press 'Y' to overwrite, 'N' to quit.")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  channel(r, 10, 152.0, 152.0, 1, 1, {"", 0, 0}, {"", 0, 0});
  EXPECT_TRUE(sameBytes(bytes("EIGHT.MQP"), r.b));  // radio_type 1 stays 1
  quit(*t);
}

TEST_F(Editor, SwapKeepsTheFieldIndex) {
  radio(2, 1, 1);
  auto t = startNew();
  EXPECT_TRUE(t->capture().contains("Type-Q4 Decodes"));
  t->keys({"Down", "Down"});
  for (int i = 0; i < 9; ++i) t->key("Enter");  // tx, rx, tx tg, rx tg, Pw, STE, DTMF, ANI, Bsy
  ASSERT_TRUE(cursorAt(*t, ROW0 + 2, COL_TB)) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Xtal")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Type-Q4 Decodes"));
  EXPECT_TRUE(cursorAt(*t, ROW0 + 2, COL_TB));
  t->key("Tab");  // Xtal by hand
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(ROW0 + 2, COL_TB, 3) == "Yes"; }));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Type-Q4 Decodes"));
  EXPECT_TRUE(cursorAt(*t, ROW0 + 2, COL_TB));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

// --- Option columns ----------------------------------------------------------------------------

TEST_F(Editor, IndividualDecodeNeedsTonesAAndBAndAFailingChannelElsewhereGetsTheCursor) {
  radio(2, 1, 1);
  auto t = startNew();
  for (int i = 0; i < 10; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_IND));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(t->waitFor("Tone A and B should be programmed in Table 1 (F6 - Tone).")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Tone A and B should"));
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_IND));  // the cursor stays on Ind
  t->keys({"Tab", "Enter"});                 // No is taken
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_GRP));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));

  // Channel 12 decodes individual calls from table 2 without its tones. Setting Ind on
  // channel 1, whose table 1 has every tone, is refused with channel 12's message, and the
  // cursor goes to channel 12's Ind on page 2, where turning it off mends the record.
  Record r = newRecord(2, 1, 1);
  r.f64(882, 1000.0), r.f64(890, 1100.0), r.f64(898, 1200.0), r.f64(906, 1300.0);
  r.u8(channelAt(12) + TQ4_TABLE, 1);
  r.u8(channelAt(12) + TQ4_IND, 1);
  writeRecord("TQ4.MQP", r);
  auto onChannel12 = [](const Screen& x) { return x.text(ROW0 + 3, 2, 2) == "12"; };
  auto saveOver = [&] {
    t->key("F10");
    ASSERT_TRUE(t->waitFor("Save Personality"));
    t->key("F1");
    ASSERT_TRUE(t->waitFor("File exists. Press 'Y' to overwrite")) << t->last().dump();
    t->type("Y");
    ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  };
  openWithChange(*t, "TQ4");
  for (int i = 0; i < 10; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_IND));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(t->waitFor("Tone A and B should be programmed in Table 2 (F6 - Tone).")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Tone A and B should"));
  ASSERT_TRUE(t->waitUntil(onChannel12)) << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, ROW0 + 3, COL_IND));
  t->keys({"Tab", "Enter"});  // Ind off on channel 12: the check passes, the cursor moves on
  ASSERT_TRUE(cursorAt(*t, ROW0 + 3, COL_GRP)) << t->capture().dump();
  saveOver();
  if (HasFatalFailure()) return;
  Record mended = r;
  mended.u8(channelAt(1) + TQ4_IND, 1);
  mended.u8(channelAt(12) + TQ4_IND, 0);
  EXPECT_TRUE(sameBytes(bytes("TQ4.MQP"), mended.b));

  // The save check refuses the same record with the same message and the same cursor move.
  writeRecord("TQ4.MQP", r);
  openWithChange(*t, "TQ4");
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Tone A and B should be programmed in Table 2 (F6 - Tone).")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Save Personality"));
  EXPECT_TRUE(sameBytes(bytes("TQ4.MQP"), r.b));
  ASSERT_TRUE(t->waitUntil(onChannel12)) << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, ROW0 + 3, COL_IND));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(cursorAt(*t, ROW0 + 3, COL_GRP)) << t->capture().dump();
  saveOver();
  if (HasFatalFailure()) return;
  r.u8(channelAt(12) + TQ4_IND, 0);
  EXPECT_TRUE(sameBytes(bytes("TQ4.MQP"), r.b));
}

TEST_F(Editor, ADecodeRefusedForTheBusyLockOutOfItsOwnChannelKeepsTheCursorOnTheDecode) {
  radio(2, 1, 1);
  auto t = startNew();
  for (int i = 0; i < 8; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_BSY));
  t->keys({"Tab", "Enter"});  // Bsy Yes on channel 1
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TB)) << t->capture().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_IND));
  t->keys({"Tab", "Enter"});  // Ind Yes beside it
  ASSERT_TRUE(t->waitFor("Tx Busy lock-out already enabled on this channel.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Tx Busy lock-out already enabled"));
  // The cursor stays on Ind, where taking the change back is one Tab.
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_IND)) << t->capture().dump();
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_GRP)) << t->capture().dump();
  saveAs(*t, "BSY");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  Record want = newRecord(2, 1, 1);
  want.u8(channelAt(1) + BUSY, 1);  // the busy lock-out meant to stay, no decode
  EXPECT_TRUE(sameBytes(bytes("BSY.MQP"), want.b));
  quit(*t);
}

// --- A terminal made too small -------------------------------------------------------------------

constexpr const char* TOO_SMALL = "Terminal too small.";
constexpr const char* ASK_QUIT = "Changes not saved. Y quits, N waits.";

TEST_F(Editor, WithChangesTheTooSmallNoticeAsksAndEnlargingBringsTheEditorBack) {
  radio(2, 1, 1);
  const Record r = newRecord(2, 1, 1);
  writeRecord("KEEP.MQP", r);
  auto t = startChange("KEEP");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("151.805");
  t->key("Enter");  // the receive frequency follows
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX)) << t->capture().dump();
  t->resize(60, 20);
  ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
  EXPECT_TRUE(t->last().contains("to 80 x 24 or more."));
  t->key("Escape");
  ASSERT_TRUE(t->waitFor(ASK_QUIT)) << t->last().dump();
  EXPECT_TRUE(t->running());
  t->key("n");  // waits for the resize again
  ASSERT_TRUE(t->waitFor("F10 or Esc quits.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains(ASK_QUIT));
  t->key("F10");  // asks again; the resize drops the question
  ASSERT_TRUE(t->waitFor(ASK_QUIT)) << t->last().dump();
  t->resize(80, 25);
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  // As it was: both frequencies, the cursor on the receive frequency.
  EXPECT_EQ(t->last().text(ROW0, COL_TX, 9), "151.80500");
  EXPECT_EQ(t->last().text(ROW0, COL_RX, 9), "151.80500");
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_RX)) << t->capture().dump();
  t->resize(60, 20);
  ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
  t->key("q");
  ASSERT_TRUE(t->waitFor(ASK_QUIT)) << t->last().dump();
  t->key("Y");
  EXPECT_EQ(t->waitExit(5000), 0) << t->last().dump();
  EXPECT_TRUE(sameBytes(bytes("KEEP.MQP"), r.b));  // nothing saved
}

TEST_F(Editor, WithoutChangesTheTooSmallNoticeQuitsAtOnceButTextBeingTypedIsAChange) {
  radio(2, 1, 1);
  const Record r = newRecord(2, 1, 1);
  writeRecord("KEEP.MQP", r);
  for (const char* key : {"Escape", "F10", "q", "C-c"}) {
    auto t = startChange("KEEP");
    ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
    t->keys({"Enter", "Enter"});  // fields passed through unchanged change nothing
    ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG)) << t->capture().dump();
    t->resize(60, 20);
    ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
    t->key(key);
    EXPECT_EQ(t->waitExit(5000), 0) << key << "\n" << t->last().dump();
    EXPECT_FALSE(t->last().contains(ASK_QUIT)) << key;
    EXPECT_TRUE(sameBytes(bytes("KEEP.MQP"), r.b)) << key;
  }
  // Text typed into the field under the cursor and not yet left is a change.
  auto t = startChange("KEEP");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("4");
  ASSERT_TRUE(t->waitUntil([](const Screen& x) { return x.text(ROW0, COL_TX, 2) == "4 "; }));
  t->resize(60, 20);
  ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
  t->key("Escape");
  ASSERT_TRUE(t->waitFor(ASK_QUIT)) << t->last().dump();
  t->key("y");
  EXPECT_EQ(t->waitExit(5000), 0) << t->last().dump();
  EXPECT_TRUE(sameBytes(bytes("KEEP.MQP"), r.b));
}

TEST_F(Editor, SuperAndQuickSwapWithTheFormatOfTheTable) {
  Record r = newRecord(2, 1, 1);
  r.u8(47, 1);  // table 2 is not in KT format
  writeRecord("FMT.MQP", r);
  auto t = startChange("FMT");
  Screen s = t->capture();
  EXPECT_FALSE(hidden(s, ROW0, COL_SPR));
  EXPECT_TRUE(hidden(s, ROW0, COL_QCK));
  for (int i = 0; i < 9; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TB));
  t->keys({"Tab", "Enter"});  // table 2
  ASSERT_TRUE(t->waitUntil([](const Screen& x) {
    return hidden(x, ROW0, COL_SPR) && !hidden(x, ROW0, COL_QCK) && x.text(ROW0, COL_TB, 1) == "2";
  })) << t->last().dump();
  EXPECT_FALSE(hidden(t->capture(), ROW0 + 1, COL_SPR));  // the next row keeps table 1
  // Qck now takes the cursor after Grp
  t->keys({"Enter", "Enter"});
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_QCK));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Editor, BusyAndAniNeedPlusAndAniNeedsACode) {
  radio(0, 0, 1);
  auto t = startNew();
  // the decode view hides ANI and Bsy without PLUS; the options view shows them
  EXPECT_TRUE(hidden(t->capture(), ROW0, COL_ANI));
  EXPECT_TRUE(hidden(t->capture(), ROW0, COL_BSY));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Xtal"));
  EXPECT_FALSE(hidden(t->capture(), ROW0, COL_BSY));
  for (int i = 0; i < 8; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_BSY));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(t->waitFor("PLUS Options not installed in this radio,")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("busy lockout not allowed."));
  EXPECT_FALSE(t->capture().contains("MTB"));  // no bulletin number to point at
  t->key("Enter");
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_BSY));
  t->keys({"Tab", "Left"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_ANI));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(t->waitFor("Can not make selection. PLUS options not installed")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("in this radio."));
  EXPECT_FALSE(t->capture().contains("MTB"));
  t->key("Enter");
  t->key("Tab");
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));

  Record r = newRecord(0, 1, 1);
  r.u16(1008, 0);  // no A.N.I. code
  writeRecord("NOANI.MQP", r);
  openWithChange(*t, "NOANI");
  for (int i = 0; i < 7; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_ANI));
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(t->waitFor("Can not make selection. ANI is not programmed.")) << t->last().dump();
  t->key("Enter");
  t->keys({"Tab", "Enter"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_BSY));
  t->keys({"Tab", "Enter"});  // busy lock-out is allowed with PLUS
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TB));
  saveAs(*t, "NOANI");
  ASSERT_TRUE(t->waitFor("File exists."));
  t->key("y");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  r.u8(channelAt(1) + BUSY, 1);
  EXPECT_TRUE(sameBytes(bytes("NOANI.MQP"), r.b));
  quit(*t);
}

// --- Frequency and Tonegate as typed ------------------------------------------------------------

TEST_F(Editor, TypedFrequenciesAndTonegates) {
  radio(2, 1, 1);
  auto t = startNew();
  t->type("151.8051");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Incorrect channel spacing.")) << t->last().dump();
  t->key("Enter");
  t->key("C-x");
  t->type("149.0");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Frequency is out of range.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Frequency is out of range."));
  t->key("C-e");  // within 10 MHz of the band
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(ROW0, COL_RX, 9) == "149.00000"; }))
      << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_RX));
  t->key("C-e");  // the receive side is outside the band as well
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG));
  t->type("250.3");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz")) << t->last().dump();
  t->key("Enter");
  t->key("C-e");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(ROW0, COL_RXTG, 5) == "250.3"; }));
  t->keys({"C-x"});
  t->type("x23");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Invalid tonegate entered")) << t->last().dump();
  t->key("Enter");
  t->key("C-x");
  t->type("I999");
  t->key("Enter");  // refused without a message
  t->key("Left");
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_RXTG));
  t->key("C-x");
  t->type("i023");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_PW));
  // a transmit frequency with no receive one cannot be saved (row 0 holds a frequency
  // taken with Ctrl-E only, so the cursor goes round it to reach row 1)
  t->keys({"Down", "Left", "Left", "Left", "Left"});
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX));
  t->type("151.805");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_RX));
  t->key("C-x");
  t->key("Enter");
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Invalid TX/RX frequency pair. Please enter RX frequency.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Save Personality"));
  EXPECT_TRUE(t->capture().contains("Channel Data Screen"));
  EXPECT_TRUE(bytes("New.MQP").empty());
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Editor, TransmitTonegateDefaultWindowOnATwoChannelPlusRadio) {
  radio(0, 1, 1);
  auto t = startNew();
  t->type("151.805");
  t->keys({"Enter", "Enter"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG));
  t->key("Enter");  // no transmit Tonegate
  ASSERT_TRUE(t->waitFor("TX TG DEFAULT SETTING")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Override Default?"));
  EXPECT_TRUE(t->capture().contains(" No "));
  t->key("F10");  // No, the preselected answer
  ASSERT_TRUE(t->waitForGone("TX TG DEFAULT SETTING"));
  t->key("Left");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG));
  t->key("Enter");  // answered: the window stays closed
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RXTG));
  EXPECT_FALSE(t->capture().contains("TX TG DEFAULT SETTING"));

  t->keys({"Home", "Down"});
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX));
  t->type("151.81");
  t->keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(t->waitFor("TX TG DEFAULT SETTING")) << t->last().dump();
  t->keys({"Tab", "F10"});  // Yes: the window comes again next time
  ASSERT_TRUE(t->waitForGone("TX TG DEFAULT SETTING"));
  t->keys({"Left", "Enter"});
  ASSERT_TRUE(t->waitFor("TX TG DEFAULT SETTING")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("TX TG DEFAULT SETTING"));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

// --- A whole session ---------------------------------------------------------------------------

// Types a row from its transmit frequency field: each entry is typed and ended with Enter
// (an empty entry leaves the field's text as it is; "^X..." clears the field first, "...^E"
// ends it with Ctrl-E).
void typeRow(Terminal& t, const std::vector<std::string>& entries) {
  for (const std::string& e0 : entries) {
    std::string e = e0;
    if (e.rfind("^X", 0) == 0) {
      t.key("C-x");
      e = e.substr(2);
    }
    bool ctrlE = e.size() >= 2 && e.substr(e.size() - 2) == "^E";
    if (ctrlE) e = e.substr(0, e.size() - 2);
    if (e == "TAB") t.key("Tab");
    else if (!e.empty()) t.type(e);
    t.key(ctrlE ? "C-e" : "Enter");
  }
}

TEST_F(Editor, ATypedSessionSavesTheRecordWrittenByHandAndReopensAsTyped) {
  radio(2, 1, 1);  // 3-16 channel PLUS radio on 150-174 MHz
  auto t = startNew();
  struct Row {
    int row;
    std::vector<std::string> entries;  // from the transmit frequency on
  };
  // Fields in order: tx, rx, tx TG, rx TG, Pw, STE, DTMF, ANI, Bsy, Tb (each "TAB" toggles
  // and leaves with Enter).
  const Row page1[] = {
      {0, {"151.805", "", "67.0", "", "TAB"}},
      {1, {"151.80625", "", "023", "", "", "TAB"}},
      {2, {"152.0", "", "I023", "", "", "", "TAB"}},
      {3, {"152.5", "", "103.5", "^XI047", "", "", "", "TAB"}},
      {4, {"153.0", "", "", "754", "", "", "", "", "TAB"}},
      {5, {"155.0", "^X156.0", "", "", "", "", "", "", "", "TAB"}},
      {6, {"160.00625", "", "250.3^E", "^E"}},
  };
  for (const Row& r : page1) {
    if (r.row > 0) t->key("Home");
    for (int k = 0; k < r.row; ++k) t->key("Down");
    ASSERT_TRUE(cursorAt(*t, ROW0 + r.row, COL_TX)) << r.row << "\n" << t->last().dump();
    typeRow(*t, r.entries);
  }
  t->key("NPage");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return trimmed(s.text(ROW0, 2, 2)) == "9"; }))
      << t->last().dump();
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  typeRow(*t, {"170.0", "", "I065"});
  t->keys({"Home", "Down"});
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX));
  typeRow(*t, {"173.995", "", "N"});
  saveAs(*t, "FLEET");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();

  // The record by hand: codes on a VHF PLUS radio are stored as the radio value of the
  // inverse code for plain entries and of the code itself for inverted ones, on both sides
  // (023 -> value of 047 = 39; I023 -> 19; receive 754 is an alias of 076 -> value of 060 =
  // 48; I047 -> 39; I065 -> 53); tones in tenths of a hertz.
  Record want = newRecord(2, 1, 1);
  channel(want, 1, 151.805, 151.805, 1, 1, {"67.0", 2, 670}, {"67.0", 2, 670});
  want.u8(channelAt(1) + POWER, 1);
  channel(want, 2, 151.80625, 151.80625, 0, 0, {"023", 1, 39}, {"023", 1, 39});
  want.u8(channelAt(2) + STE, 1);
  channel(want, 3, 152.0, 152.0, 1, 1, {"I023", 3, 19}, {"I023", 3, 19});
  want.u8(channelAt(3) + DTMF, 1);
  channel(want, 4, 152.5, 152.5, 1, 1, {"103.5", 2, 1035}, {"I047", 3, 39});
  want.u8(channelAt(4) + ANI, 1);
  channel(want, 5, 153.0, 153.0, 1, 1, {"", 0, 0}, {"754", 1, 48});
  want.u8(channelAt(5) + BUSY, 1);
  channel(want, 6, 155.0, 156.0, 1, 1, {"", 0, 0}, {"", 0, 0});
  want.u8(channelAt(6) + TQ4_TABLE, 1);
  channel(want, 7, 160.00625, 160.00625, 0, 0, {"250.3", 2, 2503}, {"250.3", 2, 2503});
  channel(want, 9, 170.0, 170.0, 1, 1, {"I065", 3, 53}, {"I065", 3, 53});
  channel(want, 10, 173.995, 173.995, 1, 1, {"N", 0, 0}, {"", 0, 0});
  EXPECT_TRUE(sameBytes(bytes("FLEET.MQP"), want.b));

  // Reopened, the screen shows what was typed (an alias reads back as its row's code).
  openWithChange(*t, "FLEET");
  Screen s = t->capture();
  auto shown = [&](int row, int len) { return trimmed(s.text(ROW0 + row, COL_TX, len)); };
  EXPECT_EQ(shown(0, 54), "151.80500 151.80500 67.0   67.0    Lo No  No   No  No");
  EXPECT_EQ(shown(1, 54), "151.80625 151.80625 023    023     Hi Yes No   No  No");
  EXPECT_EQ(shown(2, 54), "152.00000 152.00000 I023   I023    Hi No  Yes  No  No");
  EXPECT_EQ(shown(3, 54), "152.50000 152.50000 103.5  I047    Hi No  No   Yes No");
  EXPECT_EQ(shown(4, 54), "153.00000 153.00000        076     Hi No  No   No  Yes");
  EXPECT_EQ(shown(5, 56), "155.00000 156.00000                Hi No  No   No  No  2");
  EXPECT_EQ(shown(6, 32), "160.00625 160.00625 250.3  250.3");
  EXPECT_EQ(shown(7, 32), "");
  t->key("NPage");
  ASSERT_TRUE(t->waitUntil([](const Screen& x) {
    return trimmed(x.text(ROW0, COL_TX, 32)) == "170.00000 170.00000 I065   I065" &&
           trimmed(x.text(ROW0 + 1, COL_TX, 32)) == "173.99500 173.99500 N";
  })) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);

  // The report program prints it.
  std::string out = dir.file("FLEET.LST");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(REPORT.c_str(), REPORT.c_str(), dir.file("FLEET.MQP").c_str(), out.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("151.80625"), std::string::npos) << report;
  EXPECT_NE(report.find("173.99500"), std::string::npos) << report;
  EXPECT_EQ(report.find("Invalid Personality"), std::string::npos);
}

TEST_F(Editor, ANewTwoChannelRecordSavedAtOnceHoldsTheNewValues) {
  radio(0, 0, 3);
  auto t = startNew();
  saveAs(*t, "blank");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  EXPECT_TRUE(t->waitFor("BLANK"));  // listed at once, under the name as the field holds it
  EXPECT_TRUE(sameBytes(bytes("BLANK.MQP"), newRecord(0, 0, 3).b));
  quit(*t);
}

TEST_F(Editor, LeavingRemovesTheTenHertzPlaceholderButNotACodeOfTheSameValue) {
  // A 2-channel PLUS record: channel 1 carries a transmit code whose radio value is 100 (the
  // value of code 144, which a PLUS radio stores for the entry 363), channel 2 the 10.0 Hz
  // placeholder tone (also 100).
  Record r = newRecord(0, 1, 1);
  channel(r, 1, 151.805, 151.805, 1, 1, {"", 1, 100}, {"", 0, 0});
  channel(r, 2, 151.81, 151.81, 1, 1, {"10.0", 2, 100}, {"", 0, 0});
  writeRecord("MARK.MQP", r);
  auto t = startChange("MARK");
  // the texts are rebuilt from the value words under the record's own PLUS flag: value 100
  // is code 144, whose inverse 363 is what a PLUS radio's plain entry reads back as
  EXPECT_EQ(t->capture().text(ROW0, COL_TXTG, 5), "363  ");
  EXPECT_EQ(t->capture().text(ROW0 + 1, COL_TXTG, 5), "10.0 ");
  saveAs(*t, "MARK");
  ASSERT_TRUE(t->waitFor("File exists."));
  t->key("y");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  r.text(channelAt(1) + TX_TEXT, "363");
  std::size_t two = channelAt(2);
  for (std::size_t i = 0; i < 6; ++i) r.u8(two + TX_TEXT + i, 0);
  r.u16(two + TX_VALUE, 0);
  r.u16(two + TX_KIND, 0);
  EXPECT_TRUE(sameBytes(bytes("MARK.MQP"), r.b));
  quit(*t);
}

// --- Saving --------------------------------------------------------------------------------------

TEST_F(Editor, OverwritingAsksFirstAndNoKeepsTheFile) {
  radio(2, 1, 1);
  std::vector<std::uint8_t> old(1278, 0x11);
  ASSERT_TRUE(test::writeBytes(dir.file("KEEP.MQP"), old));
  auto t = startNew();
  t->type("151.805");
  t->key("Enter");
  saveAs(*t, "keep");
  ASSERT_TRUE(t->waitFor("File exists. Press 'Y' to overwrite, 'N' to quit.")) << t->last().dump();
  t->key("n");
  ASSERT_TRUE(t->waitForGone("File exists."));
  EXPECT_TRUE(t->capture().contains("Save Personality"));
  EXPECT_EQ(bytes("KEEP.MQP"), old);
  // F10 in the dialog: back to the editor, nothing written
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Save Personality"));
  EXPECT_TRUE(t->capture().contains("Channel Data Screen"));
  EXPECT_EQ(bytes("KEEP.MQP"), old);
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  EXPECT_EQ(bytes("KEEP.MQP"), old);
  quit(*t);
}

TEST_F(Editor, AFailedSaveKeepsTheOldFileAndTheUserInTheDialog) {
  radio(2, 1, 1);
  std::vector<std::uint8_t> old(1278, 0x22);
  ASSERT_TRUE(test::writeBytes(dir.file("OLD.MQP"), old));
  // A file size limit of 1024 bytes: the 1278 bytes cannot be written.
  auto t = start({"/bin/sh", "-c", "ulimit -f 1 && exec '" + MENU + "'"});
  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  saveAs(*t, "OLD");
  ASSERT_TRUE(t->waitFor("File exists.")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(t->waitFor("Cannot save file - disk full")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Cannot save file - disk full"));
  EXPECT_TRUE(t->capture().contains("Save Personality"));
  EXPECT_EQ(bytes("OLD.MQP"), old);
  // A folder that does not exist cannot take the file.
  t->key("Up");
  t->key("C-x");
  t->type(dir.file("missing"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Could not open file.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Could not open file."));
  EXPECT_TRUE(t->capture().contains("Save Personality"));
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Save Personality"));
  EXPECT_TRUE(t->capture().contains("Channel Data Screen"));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  EXPECT_EQ(bytes("OLD.MQP"), old);
  quit(*t);
}

TEST_F(Editor, ALongFolderIsSavedToWhole) {
  radio(0, 1, 1);
  std::string deep = dir.path() + "/a-folder-with-a-long-name/and-another-long-one";
  ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
  auto t = startNew();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("Up");
  t->key("C-x");
  t->type(deep);
  t->key("Enter");
  t->key("C-x");
  t->type("DEEP");
  t->key("F1");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  EXPECT_EQ(test::readBytes(deep + "/DEEP.MQP").size(), 1278u);
  quit(*t);
}

// --- Random keys -------------------------------------------------------------------------------

TEST_F(Editor, RandomKeysNeitherCrashNorCorruptTheRecord) {
  const std::vector<std::string> keys = {
      "Enter", "Tab", "BTab", "Left", "Right", "Up", "Down", "Home", "End", "PPage", "NPage",
      "BSpace", "DC", "IC", "C-x", "C-e", "F1", "F1", "F1", "F9", "F10", "Escape", "F2", "S-F9",
      "0", "1", "4", "5", "6", "7", ".", "I", "i", "N", "x", "-", " ", "y", "n", "Y"};
  for (unsigned seed : {1u, 2u, 3u}) {
    radio(seed == 2 ? 0 : 2, seed == 3 ? 0 : 1, seed == 3 ? 3 : 1);
    auto t = start();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    for (int burst = 0; burst < 40; ++burst) {
      t->key("F4");  // into the editor (in the editor F4 leads to the text window)
      for (int i = 0; i < 50; ++i) {
        const std::string& k = keys[pick(rng)];
        if (k.size() == 1) t->type(k);
        else t->key(k);
      }
      auto settled = [](const Screen& x) {
        return x.row(2).find("MRQ-PLUS RADIO PROGRAMMING (6.0)") != std::string::npos ||
               x.contains("Pane is dead");
      };
      bool drawn = t->waitUntil(settled);
      // F10 or Esc in the directory ends the program, and that is all it may do.
      if (!t->running()) {
        int status = t->waitExit();
        ASSERT_TRUE(status == 0 || status == -1) << "seed " << seed << " status " << status;
        t = start();
        continue;
      }
      ASSERT_TRUE(drawn && !t->last().contains("Pane is dead")) << "seed " << seed << "\n"
                                                                << t->last().dump();
    }
    EXPECT_TRUE(t->running()) << "seed " << seed;
  }
  // Every personality file saved on the way has 1278 bytes and opens in the editor.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.size() < 5 || (name.substr(name.size() - 4) != ".MQP")) continue;
    EXPECT_EQ(bytes(name).size(), 1278u) << name;
    auto t = startChange(name.substr(0, name.size() - 4));
    EXPECT_TRUE(t->capture().contains("Channel Data Screen")) << name;
  }
}

// --- Number entry, Ctrl-E values, refusals elsewhere, loaded values, text characters ----------

TEST_F(Editor, NumberTypedOverAFieldReplacesItAndCursorKeysEditInPlace) {
  radio(2, 1, 1);
  auto t = startNew();
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("158.985");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX));
  t->key("Left");  // back to the transmit frequency
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  // typed over: 154.1, not 154.185 with the old digits left behind
  t->type("154.1");
  EXPECT_TRUE(t->waitUntil([](const Screen& x) { return x.text(ROW0, COL_TX, 9) == "154.1    "; }))
      << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX));
  EXPECT_TRUE(t->waitUntil([](const Screen& x) { return x.text(ROW0, COL_TX, 9) == "154.10000"; }));
  // Right first: the digit replaces only the one under the cursor
  t->key("Left");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("Right");
  t->type("6");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX));
  EXPECT_TRUE(t->waitUntil([](const Screen& x) { return x.text(ROW0, COL_TX, 9) == "164.10000"; }))
      << t->last().dump();
  // Backspace first edits in place too (at the start of the field it removes nothing)
  t->keys({"BSpace"});
  t->type("1");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG));
  EXPECT_TRUE(t->waitUntil([](const Screen& x) { return x.text(ROW0, COL_RX, 9) == "158.98500"; }))
      << t->last().dump();  // "1" over the "1" of 158.98500
  saveAs(*t, "TYPED");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  Record r = newRecord(2, 1, 1);
  channel(r, 1, 164.1, 158.985, 1, 1, {"", 0, 0}, {"", 0, 0});  // both on the 5 kHz raster
  EXPECT_TRUE(sameBytes(bytes("TYPED.MQP"), r.b));
  quit(*t);
}

TEST_F(Editor, ValueAcceptedWithCtrlEStaysAcceptedUntilEdited) {
  radio(2, 1, 3);  // UHF 440-470: 12.5 kHz raster, 5 kHz and 10 MHz beyond the band with Ctrl-E
  auto t = startNew();
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("460.005");
  t->key("C-e");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX));  // the receive side follows
  t->key("Down");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_RX));
  t->key("Left");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX));
  t->type("475.0");  // above the band
  t->key("C-e");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_RX));
  // Passed through unchanged with Up, Down and Enter: no notice, the cursor moves on
  t->keys({"Up", "Left"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("Down");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX)) << t->capture().dump();
  t->key("Up");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX)) << t->capture().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX)) << t->capture().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TXTG)) << t->capture().dump();
  EXPECT_EQ(t->bells(), 0);
  // Edited, it is judged as typed: 460.015 is off the 12.5 kHz raster
  t->keys({"Left", "Left"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->type("460.015");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Incorrect channel spacing.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Incorrect channel spacing."));
  EXPECT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("C-e");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_RX));
  saveAs(*t, "CTRLE");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  Record r = newRecord(2, 1, 3);
  channel(r, 1, 460.015, 460.005, 1, 1, {"", 0, 0}, {"", 0, 0});  // 5 kHz raster
  channel(r, 2, 475.0, 475.0, 0, 0, {"", 0, 0}, {"", 0, 0});      // 12.5 kHz raster
  EXPECT_TRUE(sameBytes(bytes("CTRLE.MQP"), r.b));

  // Reopened: both values pass with Down, Enter and F10, and nothing asks for Ctrl-E.
  openWithChange(*t, "CTRLE");
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX));
  t->key("Down");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_TX)) << t->capture().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_RX)) << t->capture().dump();
  t->keys({"Left", "Up"});
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TX)) << t->capture().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Frequency is out of range."));
  EXPECT_EQ(t->bells(), 1);  // the spacing notice above, and nothing since
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  EXPECT_TRUE(sameBytes(bytes("CTRLE.MQP"), r.b));
  quit(*t);
}

TEST_F(Editor, ShippedFire1OfBeforeGetsItsRefusedFieldsMendedAndSaved) {
  // The FIRE1 shipped before: channels 1 and 2 have Tx busy lock-out beside a Type-Q4 decode.
  std::vector<std::uint8_t> old =
      test::readBytes(std::string(MRQP_SOURCE_DIR) + "/tests/fixtures/OLDFIRE1.MQP");
  ASSERT_EQ(old.size(), 1278u);
  ASSERT_TRUE(test::writeBytes(dir.file("FIRE1.MQP"), old));
  radio(2, 1, 1);
  auto t = startChange("FIRE1");
  t->key("End");  // the last field: a Type-Q4 decode, whose check judges every channel
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Tx Busy lock-out already enabled on this channel.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Tx Busy lock-out already enabled"));
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_BSY)) << t->capture().dump();  // channel 1's Bsy
  t->keys({"Tab", "Enter"});  // No
  ASSERT_TRUE(cursorAt(*t, ROW0, COL_TB)) << t->capture().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F1");  // the save check finds channel 2, and says where
  ASSERT_TRUE(t->waitFor("Channel Data Screen, channel 2, Bsy")) << t->last().dump();
  ASSERT_TRUE(t->waitFor("T-Q4 enabled on this channel, busy not allowed")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Save Personality"));
  ASSERT_TRUE(cursorAt(*t, ROW0 + 1, COL_BSY)) << t->capture().dump();
  t->keys({"Tab", "F10"});
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  // Its dialing table has digit times below 100 ms: the save opens that screen, the cursor on
  // the first of them, over the radio options as F7 and F8 open it.
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Automatic Dialing Table, location 1 Digit Length")) << t->last().dump();
  ASSERT_TRUE(t->waitFor("Valid range is 100 msec to 5000 msec")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(2, "L3-D")) << t->last().dump();
  ASSERT_TRUE(cursorAt(*t, 12, 51)) << t->capture().dump();
  for (const char* ms : {"100", "100"}) {
    t->type(ms);
    t->key("Enter");
  }
  ASSERT_TRUE(cursorAt(*t, 14, 28)) << t->capture().dump();  // location 2's number
  t->key("Enter");
  for (const char* ms : {"200", "100", "100"}) {
    t->type(ms);
    t->key("Enter");
  }
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "L2-B")) << t->last().dump();  // the radio options
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "L1-B")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("File exists. Press 'Y' to overwrite")) << t->last().dump();
  t->type("Y");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  std::vector<std::uint8_t> mended = old;
  mended[channelAt(1) + BUSY] = 0;
  mended[channelAt(2) + BUSY] = 0;
  // Location 1's digit length and gap, location 2's start gap, digit length and gap.
  for (int at : {946 + 16, 946 + 18, 966 + 16, 966 + 18}) mended[static_cast<std::size_t>(at)] = 100;
  mended[966 + 14] = 200;
  EXPECT_TRUE(sameBytes(bytes("FIRE1.MQP"), mended));
  quit(*t);
}

TEST_F(Editor, RefusalWithoutANoticeSoundsTheBell) {
  radio(2, 1, 1);
  auto t = startNew();
  t->key("F7");
  ASSERT_TRUE(t->waitFor("Radio Options")) << t->last().dump();
  t->key("F8");
  ASSERT_TRUE(t->waitFor("Automatic Dialing Table")) << t->last().dump();
  ASSERT_TRUE(cursorAt(*t, 12, 28));
  t->key("Enter");  // no digits: an empty location
  ASSERT_TRUE(cursorAt(*t, 12, 43));
  int before = t->bells();
  t->type("6000");  // above 5000 ms
  t->key("Enter");
  EXPECT_TRUE(t->waitForBells(before + 1)) << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, 12, 43));
  EXPECT_FALSE(t->capture().contains("Press enter to continue"));
  t->type("600");
  t->key("Enter");
  EXPECT_TRUE(cursorAt(*t, 12, 51));
}

TEST_F(Editor, LoadedValuesTheEditorCannotHoldAreToldOnceAndNotSaved) {
  Record r = newRecord(2, 1, 1);
  for (int n : {1, 3})
    for (std::size_t i = 0; i < 16; ++i) r.u8(channelAt(n) + i, 0xFF);  // erased memory
  r.f32(16, 0.0f);  // scan hang time 0.0 s
  writeRecord("DAMAGED.MQP", r);
  radio(2, 1, 1);
  auto t = startChange("DAMAGED");
  ASSERT_TRUE(t->waitFor("Not a number, cleared: channels 1, 3")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Set as in New: scan hang time"));
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Not a number"));
  EXPECT_EQ(t->capture().text(ROW0, COL_TX, 9), "         ");
  EXPECT_FALSE(t->capture().contains("nan"));
  // the scan screen shows the New record's 2.0 s and can be left
  t->key("F7");
  ASSERT_TRUE(t->waitFor("Radio Options"));
  t->key("F6");
  ASSERT_TRUE(t->waitFor("Scan Options")) << t->last().dump();
  EXPECT_TRUE(t->waitUntil([](const Screen& x) { return x.text(10, 53, 3) == "2.0"; })) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Scan Options")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "L1-B")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality"));
  t->key("F2");  // leave without saving: the file is as it was
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  EXPECT_TRUE(sameBytes(bytes("DAMAGED.MQP"), r.b));
  quit(*t);
}

TEST_F(Editor, TextWindowStoresCodePage437Characters) {
  radio(2, 1, 1);
  auto t = startNew();
  t->key("F4");
  ASSERT_TRUE(t->waitFor("User Defined Text:")) << t->last().dump();
  int before = t->bells();
  t->type("Caf\u00e9 50\u00b0 \u00bd\u2500\u20ac!");  // the euro sign is not in code page 437
  EXPECT_TRUE(t->waitForBells(before + 1));
  EXPECT_TRUE(t->waitUntil([](const Screen& x) {
    return x.text(12, 22, 12) == "Caf\u00e9 50\u00b0 \u00bd\u2500!";
  })) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, 13, 22));
  // a text field is no number field: typed over in place, the rest of the line stays
  t->key("Up");
  ASSERT_TRUE(cursorAt(*t, 12, 22));
  t->type("K");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, 13, 22));
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("User Defined Text:"));
  saveAs(*t, "TEXT");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  Record r = newRecord(2, 1, 1);
  // é 0x82, ° 0xF8, ½ 0xAB, ─ 0xC4 in code page 437
  const unsigned char text[] = {'K', 'a', 'f', 0x82, ' ', '5', '0', 0xF8, ' ', 0xAB, 0xC4, '!'};
  for (std::size_t i = 0; i < sizeof text; ++i) r.u8(1028 + i, text[i]);
  EXPECT_TRUE(sameBytes(bytes("TEXT.MQP"), r.b));
  quit(*t);
}

}  // namespace
}  // namespace mrqp
