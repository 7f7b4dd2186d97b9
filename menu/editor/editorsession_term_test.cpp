// A whole editing session in mrqpmenu, typed as a user would: a New 3-16 channel PLUS
// personality with channels on both pages, the radio options, scan, A.N.I. with emergency and
// home, the dialing table, both Type-Q4 tables and the text window, saved. The saved file is
// compared byte for byte with a record laid out here by hand; reopened, every screen shows
// the same values; the report prints them. Random keys over every editor screen follow.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::TempDir;
using test::Terminal;
using test::TerminalOptions;

const std::string MENU = std::string(MRQP_BIN_DIR) + "/mrqpmenu";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// --- The record, laid out by hand from the file format ----------------------------------------

struct Record {
  std::array<std::uint8_t, 1278> b{};

  void u8(int off, unsigned v) { b[static_cast<std::size_t>(off)] = static_cast<std::uint8_t>(v); }
  void u16(int off, unsigned v) {
    u8(off, v & 0xFF);
    u8(off + 1, (v >> 8) & 0xFF);
  }
  void f32(int off, float v) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    for (int i = 0; i < 4; ++i) u8(off + i, (w >> (8 * i)) & 0xFF);
  }
  void f64(int off, double v) {
    std::uint64_t w;
    std::memcpy(&w, &v, 8);
    for (int i = 0; i < 8; ++i) u8(off + i, static_cast<unsigned>((w >> (8 * i)) & 0xFF));
  }
  void text(int off, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) u8(off + static_cast<int>(i), static_cast<unsigned char>(s[i]));
  }
  // Channel n (1-based) on the 5 kHz raster with the same transmit and receive frequency.
  void channel(int n, double mhz, unsigned powerBits) {
    int c = 50 + 52 * (n - 1);
    f64(c + 0, mhz);
    f64(c + 8, mhz);
    u16(c + 32, 1);  // rx_5k_raster
    u16(c + 34, 1);  // tx_5k_raster
    u8(c + 46, powerBits);
  }
  void dial(int k, std::string_view digits, unsigned start, unsigned length, unsigned gap) {
    int d = 946 + 20 * (k - 1);
    text(d, digits);
    u16(d + 14, start);
    u16(d + 16, length);
    u16(d + 18, gap);
  }
};

// What the session below types, as the file must hold it.
Record expectedRecord() {
  Record r;
  r.u16(0, 0);       // option_bits: audio alert beep switched off
  r.u16(2, 0);       // alt_ref_osc: standard
  r.u16(4, 8);       // cct_steps: 120 s
  r.u16(6, 1);       // backlight
  r.u16(8, 1);       // alt_control: "Normal Control Function" No
  r.u16(10, 0);      // scan_ptt_hang: No
  r.u16(12, 1);      // scan_tonegate
  r.u16(14, 1);      // scan_tx_receive: Rec CH
  r.f32(16, 35.0f);  // scan_hang_tenths: 3.5 s
  r.u8(20, 1);       // scan_prog_mode: fixed
  r.u8(21, 1);       // priority1_channel: channel 2
  r.u8(22, 16);      // spare_channel_ref
  r.u8(23, 8);       // home_channel: channel 9
  r.u16(24, 1);      // home_enabled
  r.u16(26, 1);      // emergency_enabled
  r.u16(28, 1);      // emergency_beep
  r.u16(30, 1);      // monitor_squelch
  r.u16(32, 1);      // tonegate_auto
  r.u16(34, 1);      // ani_at_end
  r.u16(36, 0);      // ani_end_beep
  r.u16(38, 0);      // priority1_beep
  r.u16(40, 0);      // tq4_alert_beep
  r.u16(42, 0);      // tq4_beep_volume: Max.
  r.u16(44, 1);      // tq4_powerup_monitor
  r.u8(46, 1);       // tq4_table1_not_kt
  r.u8(47, 0);
  r.u16(48, 1);      // band: VHF 150-174
  r.channel(1, 151.805, 1);  // low power
  r.channel(2, 152.315, 0);
  r.channel(9, 155.52, 0);
  const double t1[4] = {1000.0, 1200.0, 1400.0, 0.0};
  const double t2[4] = {1100.0, 1300.0, 1500.0, 1600.0};
  for (int i = 0; i < 4; ++i) {
    r.f64(882 + 8 * i, t1[i]);
    r.f64(914 + 8 * i, t2[i]);
  }
  r.dial(1, "*123", 500, 100, 200);
  r.dial(2, "5551234", 1000, 300, 400);
  r.dial(3, "", 50, 0, 0);
  r.u16(1006, 5);     // ani_delay_steps: 500 ms
  r.u16(1008, 4321);  // ani_code
  r.u16(1010, 4);     // emergency_repeats
  r.u16(1012, 6);     // emergency_gap
  r.text(1028, "Unit 12 north depot");
  r.text(1028 + 35, "Installed by shop");
  r.u16(1274, 2);  // radio_type: 3-16 channels
  r.u8(1276, 1);   // plus_installed
  r.u8(1277, 1);   // current_format
  return r;
}

bool cursorAt(Terminal& t, int row, int col) {
  for (int i = 0; i < 400; ++i) {
    if (t.cursor() == std::make_pair(row, col)) return true;
    usleep(25000);
  }
  return false;
}

// Types text into the field under the cursor (cleared first) and ends it with Enter.
void enter(Terminal& t, std::string_view text) {
  t.key("C-x");
  if (!text.empty()) t.type(text);
  t.key("Enter");
}

// The screen shows `text` at (row, col), blanks after it up to `width`.
void expectAt(Terminal& t, int row, int col, int width, std::string text) {
  text.resize(static_cast<std::size_t>(width), ' ');
  EXPECT_TRUE(t.waitUntil([&](const Screen& s) { return s.text(row, col, width) == text; }, 5000))
      << "(" << row << "," << col << ") [" << text << "]\n" << t.last().dump();
}

void screen(Terminal& t, const char* key, std::string_view title, std::string_view level) {
  t.key(key);
  ASSERT_TRUE(t.waitFor(title)) << t.last().dump();
  ASSERT_TRUE(t.waitForRow(2, level)) << t.last().dump();
}

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings: extension MQP, a 3-16 channel radio, PLUS, COM1, band 1 (VHF 150-174).
    const unsigned char settings[12] = {'M', 'Q', 'P', 0, 2, 0, 1, 0, 1, 0, 1, 0};
    std::ofstream(dir_.file("mrqp.ovr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(settings), sizeof settings);
  }

  std::unique_ptr<Terminal> start() {
    TerminalOptions o;
    o.argv = {MENU};
    o.cwd = dir_.path();
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    return t;
  }

  TempDir dir_;
};

// Screen positions: channel rows at screen row 11 + k; the other screens' fields at their
// window's top and left plus the field's row and column.
constexpr int CH_ROW = 11, CH_TX = 5, CH_RX = 15, CH_PW = 40;

void typeSession(Terminal& t) {
  // Channels 1 and 2 on page 1: the receive frequency follows the transmit frequency.
  ASSERT_TRUE(cursorAt(t, CH_ROW, CH_TX));
  t.type("151.805");
  t.key("Enter");
  ASSERT_TRUE(cursorAt(t, CH_ROW, CH_RX));
  t.keys({"Enter", "Enter", "Enter"});  // receive, both Tonegates empty
  ASSERT_TRUE(cursorAt(t, CH_ROW, CH_PW));
  t.keys({"Tab", "Down"});  // Lo
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return s.text(CH_ROW, CH_PW, 2) == "Lo"; }));
  t.keys({"Left", "Left", "Left", "Left"});  // back over Tonegates and receive to transmit
  ASSERT_TRUE(cursorAt(t, CH_ROW + 1, CH_TX)) << t.capture().dump();
  t.type("152.315");
  t.key("Enter");
  ASSERT_TRUE(cursorAt(t, CH_ROW + 1, CH_RX));
  // Channel 9 on page 2.
  t.key("NPage");
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return s.text(CH_ROW, 1, 2) == " 9"; }))
      << t.last().dump();
  ASSERT_TRUE(cursorAt(t, CH_ROW, CH_TX));
  t.type("155.52");
  t.key("Enter");
  ASSERT_TRUE(cursorAt(t, CH_ROW, CH_RX));
  t.key("Enter");

  // Radio options.
  screen(t, "F7", "Radio Options", "L2-D");
  ASSERT_TRUE(cursorAt(t, 8, 53));
  enter(t, "120");
  t.keys({"Tab", "Enter"});           // audio alert beep: No
  t.key("Enter");                     // backlight: Yes
  t.keys({"Tab", "Enter"});           // normal control function: No
  t.key("Enter");                     // standard REF. OSC: Yes
  t.keys({"Tab", "Enter"});           // monitor: Squelch
  t.keys({"Tab", "Enter"});           // Tonegate enable: Auto
  t.keys({"Tab", "Enter"});           // T-Q4 alert beep: No
  t.keys({"Tab", "Enter"});           // T-Q4 alert beep volume: Max.
  ASSERT_TRUE(cursorAt(t, 8, 53)) << t.capture().dump();

  // Scan options: hang time, switches, fixed mode on channel 2.
  screen(t, "F6", "Scan Options", "L3-B");
  ASSERT_TRUE(cursorAt(t, 10, 53));
  enter(t, "3.5");
  t.keys({"Tab", "Enter"});  // hang after PTT release: No
  t.key("Enter");            // scan for Tonegate: Yes
  t.keys({"Tab", "Enter"});  // transmit channel: Rec CH
  t.keys({"Tab", "Enter"});  // priority 1 beep: No
  ASSERT_TRUE(cursorAt(t, 15, 53));
  t.keys({"Tab", "Enter"});  // FIXED, on to the priority channel
  ASSERT_TRUE(cursorAt(t, 16, 53)) << t.capture().dump();
  enter(t, "2");
  ASSERT_TRUE(cursorAt(t, 10, 53));
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Scan Options"));

  // A.N.I., emergency and home.
  screen(t, "F7", "A.N.I. Options Programming", "L3-C");
  ASSERT_TRUE(cursorAt(t, 8, 52));
  enter(t, "4321");
  enter(t, "500");
  t.keys({"Tab", "Enter"});  // transmission: End
  t.keys({"Tab", "Enter"});  // end beep: No
  ASSERT_TRUE(cursorAt(t, 13, 52));
  t.keys({"Tab", "Enter"});  // emergency: Yes
  ASSERT_TRUE(cursorAt(t, 14, 52)) << t.capture().dump();
  enter(t, "4");
  enter(t, "6");
  t.keys({"Tab", "Enter"});  // beep on transmit: Yes
  ASSERT_TRUE(cursorAt(t, 18, 52));
  t.keys({"Tab", "Enter"});  // home function: Yes
  ASSERT_TRUE(cursorAt(t, 19, 52)) << t.capture().dump();
  enter(t, "9");
  ASSERT_TRUE(cursorAt(t, 8, 52));
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("A.N.I. Options Programming"));

  // Automatic dialing: two numbers and a start gap on the empty third location.
  screen(t, "F8", "Automatic Dialing Table", "L3-D");
  ASSERT_TRUE(cursorAt(t, 12, 28));
  for (const char* v : {"*123", "500", "100", "200", "5551234", "1000", "300", "400", "", "50"})
    enter(t, v);
  ASSERT_TRUE(cursorAt(t, 16, 51)) << t.capture().dump();
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Automatic Dialing Table"));
  ASSERT_TRUE(t.waitForRow(2, "Change Radio"));
  t.key("F10");  // back to the channel screen
  ASSERT_TRUE(t.waitForRow(2, "L1-B")) << t.last().dump();

  // Type-Q4 tone tables: table 1 not in KT format, so its tone D is passed by.
  screen(t, "F6", "Type-Q4 Tone Table", "L2-C");
  ASSERT_TRUE(cursorAt(t, 8, 44));
  t.keys({"Tab", "Enter"});  // power up mode: Monitor
  t.keys({"Tab", "Enter"});  // table 1 KT format: No
  t.key("Enter");            // table 2 KT format: Yes
  ASSERT_TRUE(cursorAt(t, 15, 39));
  for (const char* v : {"1000", "1100", "1200", "1300", "1400", "1500", "1600"})
    enter(t, v);
  ASSERT_TRUE(cursorAt(t, 8, 44)) << t.capture().dump();
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Type-Q4 Tone Table"));

  // The text window.
  screen(t, "F4", "User Defined Text:", "L2-B");
  ASSERT_TRUE(cursorAt(t, 12, 22));
  enter(t, "Unit 12 north depot");
  enter(t, "Installed by shop");
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("User Defined Text:"));
  ASSERT_TRUE(t.waitForRow(2, "L1-B"));
}

// Every screen of the reopened personality shows what was typed.
void expectScreens(Terminal& t) {
  expectAt(t, CH_ROW, CH_TX, 9, "151.80500");
  expectAt(t, CH_ROW, CH_PW, 2, "Lo");
  expectAt(t, CH_ROW + 1, CH_RX, 9, "152.31500");
  t.key("NPage");
  expectAt(t, CH_ROW, CH_RX, 9, "155.52000");

  screen(t, "F7", "Radio Options", "L2-D");
  expectAt(t, 8, 53, 3, "120");
  expectAt(t, 9, 53, 3, "No");
  expectAt(t, 10, 53, 3, "Yes");
  expectAt(t, 11, 53, 3, "No");
  expectAt(t, 12, 53, 3, "Yes");
  expectAt(t, 13, 48, 8, " Squelch");
  expectAt(t, 14, 50, 6, "  Auto");
  expectAt(t, 16, 53, 3, "No");
  expectAt(t, 17, 52, 4, "Max.");

  screen(t, "F6", "Scan Options", "L3-B");
  expectAt(t, 10, 53, 3, "3.5");
  expectAt(t, 11, 53, 3, "No");
  expectAt(t, 12, 53, 3, "Yes");
  expectAt(t, 13, 53, 6, "Rec CH");
  expectAt(t, 14, 53, 3, "No");
  expectAt(t, 15, 53, 5, "FIXED");
  expectAt(t, 16, 53, 2, "2");
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Scan Options"));

  screen(t, "F7", "A.N.I. Options Programming", "L3-C");
  expectAt(t, 8, 52, 5, "4321");
  expectAt(t, 9, 52, 4, "500");
  expectAt(t, 10, 52, 5, "End");
  expectAt(t, 11, 52, 3, "No");
  expectAt(t, 13, 52, 3, "Yes");
  expectAt(t, 14, 52, 2, "4");
  expectAt(t, 15, 52, 2, "6");
  expectAt(t, 16, 52, 3, "Yes");
  expectAt(t, 18, 52, 3, "Yes");
  expectAt(t, 19, 52, 2, "9");
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("A.N.I. Options Programming"));

  screen(t, "F8", "Automatic Dialing Table", "L3-D");
  expectAt(t, 12, 28, 12, "*123");
  expectAt(t, 12, 43, 4, "500");
  expectAt(t, 12, 51, 4, "100");
  expectAt(t, 12, 59, 4, "200");
  expectAt(t, 14, 28, 12, "5551234");
  expectAt(t, 14, 43, 4, "1000");
  expectAt(t, 14, 51, 4, "300");
  expectAt(t, 14, 59, 4, "400");
  expectAt(t, 16, 28, 12, "");
  expectAt(t, 16, 43, 4, "50");
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Automatic Dialing Table"));
  t.key("F10");
  ASSERT_TRUE(t.waitForRow(2, "L1-B"));

  screen(t, "F6", "Type-Q4 Tone Table", "L2-C");
  expectAt(t, 8, 44, 9, "Monitor");
  expectAt(t, 13, 40, 3, "No");
  expectAt(t, 13, 50, 3, "Yes");
  expectAt(t, 15, 39, 6, "1000.0");
  expectAt(t, 15, 49, 6, "1100.0");
  expectAt(t, 17, 39, 6, "1400.0");
  expectAt(t, 18, 49, 6, "1600.0");
  expectAt(t, 18, 39, 6, "");  // table 1's tone D is not offered
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("Type-Q4 Tone Table"));

  screen(t, "F4", "User Defined Text:", "L2-B");
  expectAt(t, 12, 22, 34, "Unit 12 north depot");
  expectAt(t, 13, 22, 34, "Installed by shop");
  t.key("F10");
  ASSERT_TRUE(t.waitForGone("User Defined Text:"));
}

TEST_F(EditorSession, TypedSavedReopenedAndReported) {
  auto t = start();
  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  ASSERT_TRUE(t->waitForRow(7, "3 - 16 chan"));
  typeSession(*t);
  if (HasFatalFailure()) return;

  // Save as FLEET1.
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Exit with save:  Press F1")) << t->last().dump();
  t->key("C-x");
  t->type("FLEET1");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("FLEET1")) << t->last().dump();
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();

  std::string saved = readAll(dir_.file("FLEET1.MQP"));
  ASSERT_EQ(saved.size(), 1278u);
  Record expected = expectedRecord();
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(static_cast<unsigned>(static_cast<unsigned char>(saved[i])),
              static_cast<unsigned>(expected.b[i]))
        << "byte " << i;

  // Reopened with F2 Change, every screen shows the same values.
  t->key("F2");
  ASSERT_TRUE(t->waitFor("Change/Edit a File")) << t->last().dump();
  t->key("C-x");
  t->type("FLEET1");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  expectScreens(*t);
  if (HasFatalFailure()) return;
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Exit without save:  Press F2")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  t->key("F10");
  t->waitExit();
  EXPECT_EQ(readAll(dir_.file("FLEET1.MQP")), saved);

  // The report prints every value.
  std::string cmd = "cd '" + dir_.path() + "' && '" MRQP_BIN_DIR "/mrqppt' FLEET1.MQP OUT.LST";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string report = readAll(dir_.file("OUT.LST"));
  const char* lines[] = {
      "   Unit 12 north depot",
      "   Installed by shop",
      " Carrier Control Timer (sec): 120",
      "     Scan Hang Time (sec)         : 3.5",
      " Audio Alert Beep           : No ",
      "     Hang After PTT Release       : No ",
      " Backlight                  : Yes",
      "     Scan For Tonegate       : Yes",
      " Normal Control Function    : No ",
      "     Scan Transmit Channel        : Rec CH",
      " Standard Reference OSC     : Yes",
      "     Beep on receiving Priority 1 : No ",
      " Monitor Function           : Squelch",
      " Scan Programming Mode        : Fixed",
      " Tonegate Enable          : Automatic",
      "      Priority 1 is Channel   2",
      " A.N.I Code                 : 4321 ",
      "   A.N.I Transmission           : End",
      " A.N.I Delay (msec)         :  500",
      "    A.N.I End Beep               : No",
      " Number of emergency transmission repeats:  4 ",
      " Gap btween emergency transmission repeats:  6 ",
      " Beep after emergency transmission repeats:  Yes",
      " Home channel is:  9 ",
      " T-Q4 Alert Beep            : No ",
      " T-Q4 Beep Volume level     : Max.",
      " Power Up Mode : Monitor  ",
      " KT Format     No          Yes  ",
      " Tones B    1200.0       1300.0",
      " Tones C    1400.0       1500.0",
  };
  // Lines whose runs of blanks are easier counted than typed.
  // A channel without Tonegates prints " --" in both Tonegate columns.
  const std::string blanks12(12, ' '), noTonegates = "   --    --   ";
  std::vector<std::string> all(std::begin(lines), std::end(lines));
  all.push_back("       1   *123" + std::string(9, ' ') + " 500    100    200  ");
  all.push_back("       2   5551234" + std::string(6, ' ') + "1000    300    400");
  all.push_back(" Tones A    1000.0       1100.0        3   " + blanks12 + "  50      0      0");
  all.push_back(" Tones D" + std::string(18, ' ') + " 1600.0");
  all.push_back(" 1 151.80500 151.80500" + noTonegates + "Lo No  No ");
  all.push_back(" 2 152.31500 152.31500" + noTonegates + "Hi");
  all.push_back(" 9 155.52000 155.52000" + noTonegates + "Hi");
  for (const std::string& line : all)
    EXPECT_NE(report.find(line), std::string::npos) << "[" << line << "]\n" << report;
}

// --- Random keys over every editor screen --------------------------------------------------------

// Everything but F10 and Esc (which would leave through the save dialog) and F5 (the radio).
const char* const RANDOM_KEYS[] = {
    "Tab", "BTab", "Enter", "Enter", "Up",  "Down", "Left", "Right", "BSpace", "DC",   "IC",
    "C-x", "Home", "End",   "F1",    "F2",  "F3",   "F4",   "F6",    "F7",     "F8",   "F9",
    "S-F9", "PPage", "NPage", "0",   "1",   "5",    "9",    ".",     "*",      "#",    "a",
    "I",   "-",    " "};

TEST_F(EditorSession, RandomKeysOverEveryScreen) {
  for (unsigned seed : {11u, 12u, 13u}) {
    auto t = start();
    t->key("F4");
    ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(RANDOM_KEYS) - 1);
    for (int burst = 0; burst < 30; ++burst) {
      for (int i = 0; i < 10; ++i) t->key(RANDOM_KEYS[pick(rng)]);
      usleep(20000);
    }
    ASSERT_TRUE(t->running()) << seed << "\n" << t->capture().dump();
    t->key("Enter");
    EXPECT_TRUE(t->waitUntil([](const Screen& s) {
      return s.row(1).find("MRQ-PLUS RADIO PROGRAMMING") != std::string::npos ||
             s.row(2).find("MRQ-PLUS RADIO PROGRAMMING") != std::string::npos;
    })) << seed << "\n" << t->last().dump();
    EXPECT_TRUE(t->capture().row(22).find("F10") != std::string::npos) << seed;

    // Out through the save dialog: clear the field, give a value most fields take, F10. In
    // the save dialog F1 saves as RND; when the save check keeps refusing (a Type-Q4 decode
    // without its tones, say), F2 leaves without saving.
    const char* values[] = {"", "1", "100"};
    bool out = false;
    int saveTries = 0;
    for (int i = 0; i < 80 && !out; ++i) {
      Screen s = t->capture();
      if (s.row(2).find("Directory") != std::string::npos) {
        out = true;
      } else if (s.contains("File exists")) {
        t->type("Y");
      } else if (s.contains("Exit with save:  Press F1")) {
        if (saveTries++ < 3) {
          t->key("C-x");
          t->type("RND");
          t->key("F1");
        } else {
          t->key("F2");
        }
      } else {
        t->keys({"Enter", "C-x"});
        t->type(values[i % 3]);
        t->key("F10");
      }
      usleep(200000);
    }
    ASSERT_TRUE(out) << seed << "\n" << t->capture().dump();
    std::string saved = readAll(dir_.file("RND.MQP"));
    if (saved.empty()) continue;  // left without saving
    EXPECT_EQ(saved.size(), 1278u) << seed;
    // The file opens again.
    t->key("F2");
    ASSERT_TRUE(t->waitFor("Change/Edit a File"));
    t->key("C-x");
    t->type("RND");
    t->key("F1");
    EXPECT_TRUE(t->waitFor("Channel Data Screen")) << seed << "\n" << t->last().dump();
    std::remove(dir_.file("RND.MQP").c_str());
  }
}

}  // namespace
}  // namespace mrqp
