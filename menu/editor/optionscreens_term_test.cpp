// The radio options, Type-Q4 tone table, text window, A.N.I., automatic dialing and scan
// screens in a real terminal, opened straight away by the screensdemo program as the channel
// screen's function keys open them. The record each run leaves is read back from its file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "personality.h"
#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::TempDir;
using test::Terminal;
using test::TerminalOptions;

// Screen positions: a form's window starts at (top, left); window row r, column c is screen
// row top + r, column left + c. The status line is the window's last row but one.
constexpr int OPT_TOP = 5, OPT_LEFT = 17;
// These repeat the positions in optionFields: the timer field at window row 3, column 36 is screen
// row 8, column 53. A row moved in the form has to be moved here too.
constexpr int CCT_ROW = OPT_TOP + 3, OPT_FIELD_COL = OPT_LEFT + 36, OPT_LABEL_COL = OPT_LEFT + 7;
constexpr int OPT_STATUS = OPT_TOP + 15;
constexpr int SCAN_TOP = 7, SCAN_LEFT = 17;
constexpr int HANG_ROW = SCAN_TOP + 3, MODE_ROW = SCAN_TOP + 8, PRIORITY_ROW = SCAN_TOP + 9;
constexpr int SCAN_FIELD_COL = SCAN_LEFT + 36, PRIORITY_LABEL_COL = SCAN_LEFT + 10;
constexpr int ANI_TOP = 5, ANI_LEFT = 14;
constexpr int ANI_CODE_ROW = ANI_TOP + 3, ANI_DELAY_ROW = ANI_TOP + 4, ANI_FIELD_COL = ANI_LEFT + 38;
constexpr int EMERGENCY_ROW = ANI_TOP + 8, REPEATS_ROW = ANI_TOP + 9, HOME_ROW = ANI_TOP + 13;
constexpr int HOME_CHANNEL_ROW = ANI_TOP + 14;
constexpr int ANI_LABEL_COL = ANI_LEFT + 8, ANI_INDENT_COL = ANI_LEFT + 10;
constexpr int DIAL_TOP = 5, DIAL_LEFT = 15;
constexpr int DIAL_ROW1 = DIAL_TOP + 7, DIAL_ROW2 = DIAL_TOP + 9;
constexpr int DIGITS_COL = DIAL_LEFT + 13, START_GAP_COL = DIAL_LEFT + 28;
constexpr int TONE_TOP = 5, TONE_LEFT = 20;
constexpr int KT_ROW = TONE_TOP + 8, TONE_A_ROW = TONE_TOP + 10, TONE_D_ROW = TONE_TOP + 13;
constexpr int TABLE1_COL = TONE_LEFT + 19, KT1_COL = TONE_LEFT + 20;
constexpr int POWER_UP_ROW = TONE_TOP + 3, POWER_UP_LABEL_COL = TONE_LEFT + 9;
constexpr int TEXT_TOP = 5, TEXT_LEFT = 20;

// Strips spaces at both ends and leaves those inside alone; a field of blanks comes back as an
// empty string.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Runs screensdemo on a temporary directory of the test's own. The order is give (if wanted), then
// start or options, then keys, then finish: the program takes its record from in.MQP, and what it
// leaves in out.MQP is read once it has ended.
class OptionScreens : public ::testing::Test {
 protected:
  // A record for the run to start from (otherwise a New record of the given radio).
  void give(const Personality& p) { ASSERT_TRUE(savePersonality(dir_.file("in.MQP"), p)); }

  // The arguments are the directory, the screen to open, the radio type and the PLUS flag. The
  // check is an EXPECT because gtest's fatal ASSERT macros need a function that returns void.
  std::unique_ptr<Terminal> start(const std::string& screen, int type = RT_SCAN, int plus = 1) {
    TerminalOptions o;
    o.argv = {std::string(MRQP_BIN_DIR) + "/screensdemo", dir_.path(), screen,
              std::to_string(type), std::to_string(plus)};
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    return t;
  }

  // The radio options screen, its first field being edited.
  std::unique_ptr<Terminal> options(int type = RT_SCAN, int plus = 1) {
    // The hint belongs to the carrier timer field, so once it is on the status line the form is
    // running and keys sent next reach that field.
    auto t = start("option", type, plus);
    EXPECT_TRUE(t->waitForRow(OPT_STATUS, "Enter in 15 second increments")) << t->last().dump();
    return t;
  }

  // F10 until the program has ended; the record it wrote.
  Personality finish(Terminal& t) {
    // F10 leaves one screen at a time, so a run that ends in the A.N.I. screen needs it again for
    // the radio options below. Four presses are the limit, and the check after the loop reports a
    // program that is still running.
    for (int i = 0; i < 4 && t.running(); ++i) {
      t.key("F10");
      if (t.waitExit(800) == 0) break;
    }
    EXPECT_FALSE(t.running()) << t.last().dump();
    Personality p;
    EXPECT_EQ(loadPersonality(dir_.file("out.MQP"), p), LoadResult::LOADED);
    return p;
  }

  // Waits for the notice, then answers it with Enter and waits for it to go.
  static void notice(Terminal& t, std::string_view text) {
    // A failed ASSERT in here returns from this helper alone; the calling test carries on with its
    // next line.
    ASSERT_TRUE(t.waitFor(text)) << t.last().dump();
    t.key("Enter");
    ASSERT_TRUE(t.waitForGone(text)) << t.last().dump();
  }

  // Polls up to 400 times, 25 ms apart, so a wrong position costs about ten seconds before false
  // comes back. Polling is needed because the program moves the cursor some time after the key was
  // sent.
  static bool cursorAt(Terminal& t, int row, int col) {
    for (int i = 0; i < 400; ++i) {
      if (t.cursor() == std::make_pair(row, col)) return true;
      usleep(25000);
    }
    return false;
  }

  // The field text at (row, col), trimmed.
  static std::string fieldAt(Terminal& t, int row, int col, int width) {
    // Reads the screen as it is now, without waiting. Callers first wait for the cursor, a notice
    // or some text that shows the program has caught up.
    return trimmed(t.capture().text(row, col, width));
  }

  // True once the cell shows black on black (a hidden row).
  static bool waitHidden(Terminal& t, int row, int col, bool hidden) {
    // The last argument is the state to wait for: with false it waits for the cell to be visible.
    // The result tells whether that state came within the five seconds, not whether the cell is
    // hidden.
    return t.waitUntil([&](const Screen& s) { return (s.cell(row, col).pcAttr() == 0) == hidden; },
                       5000);
  }

  TempDir dir_;
};

// --- Radio options ----------------------------------------------------------------------------

TEST_F(OptionScreens, CarrierControlTimerEntries) {
  auto t = options();
  EXPECT_EQ(fieldAt(*t, CCT_ROW, OPT_FIELD_COL, 3), "60");  // New: cct_steps 4
  // 65 is 4 steps of 15 and 5 over, so it fails the divisibility rule. The 240 that follows is
  // exactly 16 steps and passes that rule, which leaves the range as the reason for its refusal.
  t->type("65");
  t->key("Enter");
  notice(*t, "CCT value is not divisable by 15");
  t->type("240");
  t->key("Enter");
  notice(*t, "CCT range is 0 to 225 seconds");
  // The integer field takes "." but no letter: "6.0" reaches the rule that "6O" would.
  t->key("C-x");
  t->type("6.0");
  t->key("Enter");
  notice(*t, "Invalid data. Please enter numeric data.");
  t->key("C-x");
  // The count is taken before typing, since bells may have sounded already; one more than this is
  // the bell for the letter O.
  int bells = t->bells();
  t->type("6O");
  EXPECT_TRUE(t->waitForBells(bells + 1)) << "the letter O is refused with the beep";
  // The 6 was taken and the O was not, so the 0 typed next completes 60, which is stored as 4
  // steps.
  EXPECT_EQ(fieldAt(*t, CCT_ROW, OPT_FIELD_COL, 3), "6");
  t->type("0");
  t->key("Enter");
  EXPECT_TRUE(cursorAt(*t, CCT_ROW + 1, OPT_FIELD_COL)) << t->capture().dump();
  Personality p = finish(*t);
  EXPECT_EQ(p.cct_steps, 4);
}

// 15 steps of 15 seconds make 225, the top of the accepted range. No field is edited, so the test
// also shows that opening and leaving the screen keeps the stored steps.
TEST_F(OptionScreens, TimerOf15StepsShows225) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.cct_steps = 15;
  give(p);
  auto t = start("option");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(CCT_ROW, OPT_FIELD_COL, 3) == "225"; }))
      << t->last().dump();
  EXPECT_EQ(finish(*t).cct_steps, 15);
}

TEST_F(OptionScreens, RowsByRadioSizeAndPlus) {
  struct Case {
    int type, plus;
    bool plusRows, switchRows;
  } cases[] = {{RT_TWO_CHANNEL, 0, false, false},
               {RT_TWO_CHANNEL, 1, true, true},
               {RT_SCAN, 1, true, false}};
  // Window rows as in the form's table: Monitor, Tonegate and the two T-Q4 rows depend on PLUS,
  // the Talkaround and Hi/Low Power rows need a two-channel radio with PLUS as well. Row 10 is
  // blank.
  const int plusRows[] = {8, 9, 11, 12}, switchRows[] = {13, 14};
  const int alwaysRows[] = {3, 4, 5, 6, 7};
  for (const Case& c : cases) {
    auto t = options(c.type, c.plus);
    Screen s = t->capture();
    std::string which = std::to_string(c.type) + "/" + std::to_string(c.plus);
    // Attribute 2 is the green of a shown label; a hidden one reads 0, which is what the next two
    // loops test for.
    for (int r : alwaysRows) EXPECT_EQ(s.cell(OPT_TOP + r, OPT_LABEL_COL).pcAttr(), 2) << which << r;
    for (int r : plusRows)
      EXPECT_EQ(s.cell(OPT_TOP + r, OPT_LABEL_COL).pcAttr() != 0, c.plusRows) << which << r;
    for (int r : switchRows)
      EXPECT_EQ(s.cell(OPT_TOP + r, OPT_LABEL_COL).pcAttr() != 0, c.switchRows) << which << r;
    // The cursor visits the shown rows only: End goes to the last one shown.
    t->key("End");
    // The last shown row is 14, 12 or 7. The volume field on row 12 starts at column 35 instead of
    // 36, as its texts are four characters wide, hence the one column taken off.
    int lastRow = c.switchRows ? 14 : c.plusRows ? 12 : 7;
    EXPECT_TRUE(cursorAt(*t, OPT_TOP + lastRow, OPT_FIELD_COL - (lastRow == 12 ? 1 : 0)))
        << which << "\n" << t->capture().dump();
    finish(*t);
  }
}

TEST_F(OptionScreens, AlternateReferenceOscillatorWarns) {
  auto t = options();
  // Four steps down lead from the timer on row 3 to the oscillator on row 7.
  t->keys({"Down", "Down", "Down", "Down"});
  ASSERT_TRUE(cursorAt(*t, OPT_TOP + 7, OPT_FIELD_COL));
  t->key("Tab");
  // Tab flips the toggle and leaves the cursor on it. The text is compared untrimmed here, so the
  // blank that fills \"No \" to three characters counts.
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(OPT_TOP + 7, OPT_FIELD_COL, 3) == "No "; }));
  t->key("Enter");
  notice(*t, "Alt REF.OSC is selected. Be sure Alt REF.OSC is installed.");
  EXPECT_EQ(fieldAt(*t, OPT_TOP + 7, OPT_FIELD_COL, 3), "No");
  Personality p = finish(*t);
  // The row asks for the standard oscillator while the field stores the alternate one, so \"No\"
  // is saved as 1. The notice is advice: the choice stands after it has been answered.
  EXPECT_EQ(p.alt_ref_osc, 1);
}

// The three keys are refused with a notice each, and the title still reading L2-D shows that none
// of them left the radio options screen. With PLUS the same radio does open the A.N.I. screen, as
// a later test checks.
TEST_F(OptionScreens, TwoChannelRadioHasNoScanNoDialerAndWithoutPlusNoAni) {
  auto t = options(RT_TWO_CHANNEL, 0);
  t->key("F6");
  notice(*t, "Scan not available for this radio model");
  t->key("F7");
  notice(*t, "A.N.I. not available for this radio model");
  t->key("F8");
  notice(*t, "Auto-dialer not available for this radio model");
  EXPECT_TRUE(t->capture().row(2).find("L2-D") != std::string::npos);
  finish(*t);
}

// --- Type-Q4 tone table -----------------------------------------------------------------------

TEST_F(OptionScreens, KtFormatNoHidesToneDAndKeepsIt) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // The four values are tones A to D, so index 3 is the Tone D that the test hides and then
  // expects to find unchanged in the saved record.
  p.tq4_table1_tones = {500.0, 600.0, 700.0, 1500.0};
  give(p);
  auto t = start("tone");
  ASSERT_TRUE(t->waitFor("Type-Q4 Tone Table")) << t->last().dump();
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(TONE_D_ROW, TABLE1_COL, 6) == "1500.0"; }))
      << t->last().dump();
  EXPECT_EQ(t->capture().cell(POWER_UP_ROW, POWER_UP_LABEL_COL).pcAttr(), 2);  // PLUS
  t->key("Enter");  // Power Up Mode to table 1's KT Format?
  ASSERT_TRUE(cursorAt(*t, KT_ROW, KT1_COL));
  // Tab turns KT Format to No, and after Enter the Tone D row of table 1 goes black. The field
  // stores the negative, so No is saved as tq4_table1_not_kt = 1.
  t->key("Tab");
  t->key("Enter");
  EXPECT_TRUE(waitHidden(*t, TONE_D_ROW, TABLE1_COL, true)) << t->last().dump();
  EXPECT_TRUE(waitHidden(*t, TONE_D_ROW, TABLE1_COL + 10, false));  // table 2 keeps its D
  // The cursor now passes table 1's Tone D: End lands on table 2's.
  t->key("End");
  EXPECT_TRUE(cursorAt(*t, TONE_D_ROW, TABLE1_COL + 10));
  p = finish(*t);
  EXPECT_EQ(p.tq4_table1_not_kt, 1);
  // Hiding the field changes how it is drawn and whether the cursor visits it; the value it is
  // bound to stays in the record.
  EXPECT_EQ(p.tq4_table1_tones[3], 1500.0);
}

TEST_F(OptionScreens, ToneRange) {
  auto t = start("tone", RT_SCAN, 1);
  ASSERT_TRUE(t->waitFor("Type-Q4 Tone Table")) << t->last().dump();
  t->keys({"Enter", "Enter", "Enter"});  // mode, KT 1, KT 2, then tone A of table 1
  ASSERT_TRUE(cursorAt(*t, TONE_A_ROW, TABLE1_COL));
  // One tenth below the lower limit. Further on 288.5 itself is taken, and so is 0, although it
  // lies outside the range named in the notice.
  t->type("288.4");
  t->key("Enter");
  notice(*t, "Valid range is 288.5 Hz to 2400.0 Hz");
  t->key("C-x");
  t->type("0");
  t->key("Enter");
  // Enter goes across before it goes down: tone A of table 1, tone A of table 2 ten columns to the
  // right, then tone B of table 1.
  ASSERT_TRUE(cursorAt(*t, TONE_A_ROW, TABLE1_COL + 10));
  t->type("288.5");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, TONE_A_ROW + 1, TABLE1_COL));
  Personality p = finish(*t);
  EXPECT_EQ(p.tq4_table1_tones[0], 0.0);
  EXPECT_EQ(p.tq4_table2_tones[0], 288.5);
}

// With PLUS the tone screen starts on Power Up Mode, and the tests above need one Enter to get
// past it. Without PLUS that row is hidden and the cursor starts on KT Format.
TEST_F(OptionScreens, PowerUpModeOnlyWithPlus) {
  auto t = start("tone", RT_TWO_CHANNEL, 0);
  ASSERT_TRUE(t->waitFor("Type-Q4 Tone Table")) << t->last().dump();
  EXPECT_TRUE(waitHidden(*t, POWER_UP_ROW, POWER_UP_LABEL_COL, true));
  EXPECT_TRUE(cursorAt(*t, KT_ROW, KT1_COL));  // the first field the cursor may visit
  finish(*t);
}

// --- Text window ------------------------------------------------------------------------------

TEST_F(OptionScreens, TextWindowShowsDateAndRevisionAndTakesSevenLines) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // Both values come from the record given to the run, so the test knows what the two lines above
  // the text must show.
  setFieldText(p.last_programmed, "12/24/26");
  setFieldText(p.software_rev, "07");
  give(p);
  auto t = start("text");
  ASSERT_TRUE(t->waitFor("User Defined Text:")) << t->last().dump();
  EXPECT_EQ(fieldAt(*t, TEXT_TOP + 3, TEXT_LEFT + 25, 10), "12/24/26");
  EXPECT_EQ(fieldAt(*t, TEXT_TOP + 4, TEXT_LEFT + 25, 2), "07");
  ASSERT_TRUE(cursorAt(*t, TEXT_TOP + 7, TEXT_LEFT + 2));
  t->type("Fleet 7, north depot");
  t->key("Enter");
  for (int i = 0; i < 5; ++i) t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, TEXT_TOP + 13, TEXT_LEFT + 2));
  // 37 characters are typed and the field holds 34, so X, Y and Z are dropped and the digits
  // before them stay as they were.
  t->type("1234567890123456789012345678901234XYZ");  // 34 characters fit
  t->key("Enter");
  p = finish(*t);
  EXPECT_EQ(fieldText(p.user_text[0]), "Fleet 7, north depot");
  EXPECT_EQ(fieldText(p.user_text[6]), "1234567890123456789012345678901234");
  EXPECT_EQ(fieldText(p.last_programmed), "12/24/26");
}

// --- A.N.I., emergency and home -----------------------------------------------------------------

// The radio options screen, then F7 into the A.N.I. screen.
std::unique_ptr<Terminal> openAni(OptionScreens&, std::unique_ptr<Terminal> t) {
  // The terminal is handed in by value and handed back, so the caller goes on using the returned
  // pointer. Waiting for both the heading and L3-C makes sure that the new screen is up before
  // more keys are sent.
  t->key("F7");
  EXPECT_TRUE(t->waitFor("A.N.I. Options Programming")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L3-C"));
  return t;
}

// With the emergency and home rows hidden, End stops at the end beep on window row 6, the last row
// left to visit.
TEST_F(OptionScreens, AniOnTwoChannelPlusRadioHasNeitherEmergencyNorHome) {
  auto t = openAni(*this, options(RT_TWO_CHANNEL, 1));
  EXPECT_TRUE(waitHidden(*t, EMERGENCY_ROW, ANI_LABEL_COL, true));
  EXPECT_TRUE(waitHidden(*t, HOME_ROW, ANI_LABEL_COL, true));
  t->key("End");
  EXPECT_TRUE(cursorAt(*t, ANI_TOP + 6, ANI_FIELD_COL)) << t->capture().dump();
  finish(*t);
}

TEST_F(OptionScreens, EmergencyRowsFollowTheCodeAndTheSwitch) {
  auto t = openAni(*this, options());
  // New record: code 12345, emergency off.
  EXPECT_TRUE(waitHidden(*t, EMERGENCY_ROW, ANI_LABEL_COL, false)) << t->last().dump();
  // The home and emergency switches are visible but off, so the rows that depend on them, such as
  // repeats and home channel, start hidden.
  EXPECT_TRUE(waitHidden(*t, REPEATS_ROW, ANI_INDENT_COL, true));
  EXPECT_TRUE(waitHidden(*t, HOME_ROW, ANI_LABEL_COL, false));
  EXPECT_TRUE(waitHidden(*t, HOME_CHANNEL_ROW, ANI_INDENT_COL, true));
  // Clearing the code hides "Enable Emergency" at once.
  t->key("C-x");
  // Enter accepts the empty code and moves to the delay, which is why Up is needed to get back to
  // the code.
  t->key("Enter");
  EXPECT_TRUE(waitHidden(*t, EMERGENCY_ROW, ANI_LABEL_COL, true)) << t->last().dump();
  t->key("Up");
  ASSERT_TRUE(cursorAt(*t, ANI_CODE_ROW, ANI_FIELD_COL));
  t->type("77");
  t->key("Enter");
  EXPECT_TRUE(waitHidden(*t, EMERGENCY_ROW, ANI_LABEL_COL, false)) << t->last().dump();
  // Entering 77 already moved the cursor to the delay, so three presses go by way of transmission
  // and end beep to the emergency switch.
  t->keys({"Enter", "Enter", "Enter"});  // delay, transmission, end beep
  ASSERT_TRUE(cursorAt(*t, EMERGENCY_ROW, ANI_FIELD_COL));
  EXPECT_EQ(fieldAt(*t, EMERGENCY_ROW, ANI_FIELD_COL, 3), "No");
  t->key("Tab");
  // The dependent rows appear on Tab itself, before Enter has accepted the switch.
  EXPECT_TRUE(waitHidden(*t, REPEATS_ROW, ANI_INDENT_COL, false)) << t->last().dump();
  EXPECT_EQ(fieldAt(*t, EMERGENCY_ROW, ANI_FIELD_COL, 3), "Yes");
  EXPECT_TRUE(cursorAt(*t, EMERGENCY_ROW, ANI_FIELD_COL));  // Tab keeps the cursor here
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, REPEATS_ROW, ANI_FIELD_COL));
  t->key("C-x");
  // 16 is the first value above the range. The refusal keeps the cursor in the field, so C-x can
  // clear it for the next try.
  t->type("16");
  t->key("Enter");
  notice(*t, "Value is not between 1 and 15");
  t->key("C-x");
  t->type("3");
  // Enter accepts the 3 and moves on to the gap, and C-x empties that field before 9 is typed.
  t->keys({"Enter", "C-x"});
  t->type("9");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ANI_TOP + 11, ANI_FIELD_COL));
  t->key("Tab");  // beep on transmit: Yes
  t->key("Enter");
  Personality p = finish(*t);
  EXPECT_EQ(p.ani_code, 77);
  EXPECT_EQ(p.emergency_enabled, 1);
  EXPECT_EQ(p.emergency_repeats, 3);
  EXPECT_EQ(p.emergency_gap, 9);
  EXPECT_EQ(p.emergency_beep, 1);
}

// No field is edited between opening and leaving, so the cleared beep is the screen's own doing.
// The end beep is checked beside it to show that the other beep setting is left on.
TEST_F(OptionScreens, OpeningAniClearsTheEmergencyBeepOfANewRecord) {
  auto t = openAni(*this, options());
  Personality p = finish(*t);
  EXPECT_EQ(p.emergency_beep, 0);
  EXPECT_EQ(p.ani_end_beep, 1);
}

TEST_F(OptionScreens, AniCodeAndDelayLimits) {
  auto t = openAni(*this, options());
  t->key("C-x");
  // 16383 is the largest 14-bit number; the test tries one above it first and then the limit
  // itself.
  t->type("16384");
  t->key("Enter");
  notice(*t, "Maximum value is 16383");
  t->key("C-x");
  t->type("16383");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ANI_DELAY_ROW, ANI_FIELD_COL));
  EXPECT_EQ(fieldAt(*t, ANI_DELAY_ROW, ANI_FIELD_COL, 4), "300");  // New: 3 steps
  t->key("C-x");
  // 2100 is a whole number of 100 msec steps and fails on range alone, while 250 is in range and
  // fails on the step. 2000 is the upper limit and is stored as 20 steps.
  t->type("2100");
  t->key("Enter");
  notice(*t, "Enter value between 0 and 2000");
  t->key("C-x");
  t->type("250");
  t->key("Enter");
  notice(*t, "Enter value in 100 msec steps");
  t->key("C-x");
  t->type("2000");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ANI_TOP + 5, ANI_FIELD_COL));
  Personality p = finish(*t);
  EXPECT_EQ(p.ani_code, 16383);
  EXPECT_EQ(p.ani_delay_steps, 20);
}

TEST_F(OptionScreens, HomeChannelMustHaveAReceiveFrequency) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // Channels count from 0 in the record and from 1 on the screen: these are channels 1 and 5, and
  // home_channel 0 is displayed as 1.
  p.channels[0].rx_mhz = 151.805;
  p.channels[4].rx_mhz = 152.5;
  p.home_channel = 0;
  give(p);
  auto t = openAni(*this, options());
  t->key("End");  // the home switch is the last row shown
  ASSERT_TRUE(cursorAt(*t, HOME_ROW, ANI_FIELD_COL)) << t->capture().dump();
  t->key("Tab");
  EXPECT_TRUE(waitHidden(*t, HOME_CHANNEL_ROW, ANI_INDENT_COL, false)) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, HOME_CHANNEL_ROW, ANI_FIELD_COL));
  EXPECT_EQ(fieldAt(*t, HOME_CHANNEL_ROW, ANI_FIELD_COL, 2), "1");
  // 3 is a channel for which this test sets no receive frequency; 17 gets the same notice.
  for (const char* bad : {"3", "17"}) {
    t->key("C-x");
    t->type(bad);
    t->key("Enter");
    notice(*t, "Invalid Home Channel. Try a different channel.");
  }
  t->key("C-x");
  t->type("0");
  t->key("Enter");  // accepted: the cursor goes round to the code
  ASSERT_TRUE(cursorAt(*t, ANI_CODE_ROW, ANI_FIELD_COL));
  // The home channel row is now shown, so End lands there and no longer on the switch above it.
  t->key("End");
  ASSERT_TRUE(cursorAt(*t, HOME_CHANNEL_ROW, ANI_FIELD_COL));
  t->key("C-x");
  t->type("5");
  t->key("Enter");
  p = finish(*t);
  EXPECT_EQ(p.home_enabled, 1);
  // The 5 typed is stored as index 4. The 0 accepted before it has been replaced.
  EXPECT_EQ(p.home_channel, 4);
}

// The typed 0 must not be stored as index 0, which would be channel 1. Since the record starts
// with exactly that index, a 0 that was merely ignored would fail the check too.
TEST_F(OptionScreens, HomeChannelZeroMeansNone) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.home_enabled = 1;
  p.home_channel = 0;
  p.channels[0].rx_mhz = 151.805;
  give(p);
  auto t = openAni(*this, options());
  t->key("End");
  ASSERT_TRUE(cursorAt(*t, HOME_CHANNEL_ROW, ANI_FIELD_COL)) << t->capture().dump();
  t->key("C-x");
  t->type("0");
  t->key("Enter");
  p = finish(*t);
  EXPECT_EQ(p.home_channel, NO_CHANNEL);
}

// --- Automatic dialing table --------------------------------------------------------------------

TEST_F(OptionScreens, DialingDigitsAndStartGap) {
  auto t = options();
  t->key("F8");
  ASSERT_TRUE(t->waitFor("Automatic Dialing Table")) << t->last().dump();
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW1, DIGITS_COL));
  // A star between digits is refused, while the one in front of 123 is accepted below, as is the #
  // before 9.
  t->type("1*2");
  t->key("Enter");
  notice(*t, "Invalid data. Please enter numeric data");
  t->key("C-x");
  t->type("*123");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW1, START_GAP_COL));
  // 50 is refused because location 1 has digits by now. The same 50 is accepted further down,
  // where the location is empty, and is saved with it.
  t->type("50");
  t->key("Enter");
  notice(*t, "Valid range is 100 msec to 5000 msec");
  t->key("C-x");
  t->type("500");
  t->key("Enter");
  t->type("100");  // a location with digits needs its times too
  t->key("Enter");
  t->type("100");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2, DIGITS_COL));
  // The locations lie two screen rows apart, so Down goes from row 9 of the window to row 11.
  // Leaving location 2 without digits is allowed.
  t->key("Down");  // location 3 is empty: a start gap of 50 is taken there
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2 + 2, DIGITS_COL));
  t->key("Right");
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2 + 2, START_GAP_COL));
  t->type("50");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2 + 2, START_GAP_COL + 8));
  t->keys({"Up", "Left", "Left"});  // location 2's digit length, start gap, digits
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2, DIGITS_COL)) << t->capture().dump();
  t->type("#9");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2, START_GAP_COL));
  // Start gap, digit length and gap in turn, 200 each. The last Enter goes on to the digits of
  // location 3.
  for (int i = 0; i < 3; ++i) {
    t->type("200");
    t->key("Enter");
  }
  ASSERT_TRUE(cursorAt(*t, DIAL_ROW2 + 2, DIGITS_COL));
  Personality p = finish(*t);
  EXPECT_EQ(fieldText(p.dial_table[0].digits), "*123");
  EXPECT_EQ(p.dial_table[0].start_gap_ms, 500);
  EXPECT_EQ(p.dial_table[0].digit_len_ms, 100);
  EXPECT_EQ(p.dial_table[0].gap_ms, 100);
  EXPECT_EQ(fieldText(p.dial_table[1].digits), "#9");
  EXPECT_EQ(p.dial_table[1].gap_ms, 200);
  EXPECT_EQ(p.dial_table[2].start_gap_ms, 50);
}

// --- Scan options -------------------------------------------------------------------------------

std::unique_ptr<Terminal> openScan(std::unique_ptr<Terminal> t) {
  // As with openAni, the terminal passes through this function and the caller keeps the pointer it
  // returns.
  t->key("F6");
  EXPECT_TRUE(t->waitFor("Scan Options")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L3-B"));
  return t;
}

TEST_F(OptionScreens, ScanModeCycleAndLeavingFixedMode) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.channels[0].rx_mhz = 151.805;
  give(p);
  auto t = openScan(options());
  t->key("End");
  ASSERT_TRUE(cursorAt(*t, MODE_ROW, SCAN_FIELD_COL)) << t->capture().dump();
  EXPECT_EQ(fieldAt(*t, MODE_ROW, SCAN_FIELD_COL, 5), "FRONT");
  // Tab goes round FRONT, FIXED, SELEC and back to FRONT; the fourth press stops on FIXED again,
  // which the next steps rely on. The priority row is visible in that mode alone.
  for (const char* next : {"FIXED", "SELEC", "FRONT", "FIXED"}) {
    t->key("Tab");
    EXPECT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(MODE_ROW, SCAN_FIELD_COL, 5) == next; }))
        << next << "\n" << t->last().dump();
    bool fixed = std::string(next) == "FIXED";
    EXPECT_TRUE(waitHidden(*t, PRIORITY_ROW, PRIORITY_LABEL_COL, !fixed)) << next;
  }
  // In fixed mode the channel field cannot be left empty.
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, PRIORITY_ROW, SCAN_FIELD_COL));
  // The empty channel is refused, so the cursor stays and the 1 goes into the same field. Channel
  // 1 passes because the test gave it a receive frequency.
  t->key("Enter");
  notice(*t, "Invalid Priority 1 Channel. Try a different channel.");
  t->type("1");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, HANG_ROW, SCAN_FIELD_COL));
  // Leaving fixed mode drops the channel and hides its row.
  t->key("End");
  // In fixed mode End lands on the priority row, one below the mode, so Up is needed before Tab
  // can change the mode.
  t->key("Up");
  ASSERT_TRUE(cursorAt(*t, MODE_ROW, SCAN_FIELD_COL)) << t->capture().dump();
  t->key("Tab");
  EXPECT_TRUE(waitHidden(*t, PRIORITY_ROW, PRIORITY_LABEL_COL, true));
  // Typing over the mode text does not change the mode.
  t->type("FIXED");
  t->key("Enter");
  p = finish(*t);
  // Tab led from FIXED to SELEC, which is 2; had the typed word counted, the mode would be 1. The
  // priority channel 1 entered before is gone from the record.
  EXPECT_EQ(p.scan_prog_mode, 2);
  EXPECT_EQ(p.priority1_channel, NO_CHANNEL);
}

TEST_F(OptionScreens, FixedModePriorityChannel) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.scan_prog_mode = 1;
  // Index 3 is channel 4 on the screen, hence the \"4 \" awaited below, and the 6 typed at the end
  // is saved as 5.
  p.priority1_channel = 3;
  p.channels[3].rx_mhz = 152.0;
  p.channels[5].rx_mhz = 153.0;
  give(p);
  auto t = openScan(options());
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(PRIORITY_ROW, SCAN_FIELD_COL, 2) == "4 "; }))
      << t->last().dump();
  EXPECT_EQ(fieldAt(*t, MODE_ROW, SCAN_FIELD_COL, 5), "FIXED");
  t->key("End");
  ASSERT_TRUE(cursorAt(*t, PRIORITY_ROW, SCAN_FIELD_COL));
  for (const char* bad : {"17", "2"}) {  // channel 2 has no receive frequency
    t->key("C-x");
    t->type(bad);
    t->key("Enter");
    notice(*t, "Invalid Priority 1 Channel. Try a different channel.");
  }
  t->key("C-x");
  t->type("6");
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, HANG_ROW, SCAN_FIELD_COL));
  p = finish(*t);
  EXPECT_EQ(p.priority1_channel, 5);
  EXPECT_EQ(p.scan_prog_mode, 1);
}

TEST_F(OptionScreens, ScanHangTimeLimits) {
  auto t = openScan(options());
  ASSERT_TRUE(cursorAt(*t, HANG_ROW, SCAN_FIELD_COL));
  EXPECT_EQ(fieldAt(*t, HANG_ROW, SCAN_FIELD_COL, 3), "2.0");
  struct Step {
    // Just outside and exactly on both limits, tried one after another in the same field.
    const char* text;
    bool accepted;
  } steps[] = {{"0.2", false}, {"5.1", false}, {"0.3", true}, {"5.0", true},
               // The field holds three characters, so 1.25 cannot be typed; .35 lies between
               // the tenths as well and is kept as typed.
               {".35", true}};
  for (const Step& s : steps) {
    t->key("C-x");
    t->type(s.text);
    t->key("Enter");
    if (!s.accepted) {
      notice(*t, "Incorrect Hang Time value. Enter between 0.3 and 5.0 sec");
      // A refused value leaves the cursor in place, so the next round can clear the field at once.
      // After an accepted one the cursor is a row lower and has to be brought back with Up.
      continue;
    }
    ASSERT_TRUE(cursorAt(*t, HANG_ROW + 1, SCAN_FIELD_COL)) << s.text;
    t->key("Up");
    ASSERT_TRUE(cursorAt(*t, HANG_ROW, SCAN_FIELD_COL));
  }
  Personality p = finish(*t);
  // The record holds the last value accepted, .35 seconds, as 3.5 tenths: it is not rounded to a
  // whole tenth.
  EXPECT_FLOAT_EQ(p.scan_hang_tenths, 3.5f);
}

// Reading the record ends the program, and a run saves just the last value entered, so each limit
// gets a terminal of its own. 0.3 seconds is stored as 3 tenths and 5.0 as 50.
TEST_F(OptionScreens, ScanHangTimeAcceptedValuesAreStored) {
  for (auto [text, tenths] : {std::pair{"0.3", 3.0f}, std::pair{"5.0", 50.0f}}) {
    auto t = openScan(options());
    ASSERT_TRUE(cursorAt(*t, HANG_ROW, SCAN_FIELD_COL));
    t->key("C-x");
    t->type(text);
    t->key("Enter");
    ASSERT_TRUE(cursorAt(*t, HANG_ROW + 1, SCAN_FIELD_COL)) << text;
    EXPECT_FLOAT_EQ(finish(*t).scan_hang_tenths, tenths) << text;
  }
}

// --- Help ---------------------------------------------------------------------------------------

// F9 on each screen's first field shows that field's help, Shift-F9 the screen's window help.
TEST_F(OptionScreens, FieldAndWindowHelpOfEachScreen) {
  struct Case {
    const char* screen;
    const char* key;  // from the radio options screen, or nothing
    const char* fieldHelp;
    const char* windowHelp;
  } cases[] = {
      {"option", nullptr, "CARRIER CONTROL TIMER", "RADIO OPTIONS"},
      {"option", "F6", "SCAN HANG TIME", "SCAN OPTIONS"},
      {"option", "F7", "A.N.I. CODE", "A.N.I. OPTIONS"},
      {"option", "F8", "NUMBER TO DIAL", "AUTOMATIC DIALING TABLE"},
      {"tone", nullptr, "POWER UP MODE", "TYPE-Q4 TONE TABLE"},
      {"text", nullptr, "USER DEFINED TEXT", "TEXT WINDOW"},
  };
  for (const Case& c : cases) {
    auto t = start(c.screen);
    ASSERT_TRUE(t->waitForRow(2, "Change Radio")) << t->last().dump();
    if (c.key) {
      // The function key is held back until the first field is being edited, since the title is
      // drawn before the form starts to take keys.
      ASSERT_TRUE(t->waitForRow(OPT_STATUS, "Enter in 15 second increments"));
      t->key(c.key);
      ASSERT_TRUE(t->waitForRow(2, "L3-")) << t->last().dump();
    }
    // The title can be on the screen before the form runs: radioOptionsKey, for one, shows it
    // ahead of loading and drawing the fields. The pause of a tenth of a second gives the first
    // field time to be active when F9 comes.
    usleep(100000);
    for (auto [key, title] : {std::pair{"F9", c.fieldHelp}, std::pair{"S-F9", c.windowHelp}}) {
      t->key(key);
      EXPECT_TRUE(t->waitFor(title)) << c.screen << " " << key << "\n" << t->last().dump();
      // Here F10 closes the help text and leaves the screen under it open, so the second key finds
      // the same field.
      t->key("F10");
      EXPECT_TRUE(t->waitForGone(title)) << c.screen << " " << key;
    }
    finish(*t);
  }
}

// --- Random keys ------------------------------------------------------------------------------

// Keys thrown at the screens: everything but F10 and Esc, so the run stays inside them.
const char* const RANDOM_KEYS[] = {"Tab", "BTab", "Enter", "Up", "Down", "Left", "Right",
                                   "BSpace", "DC", "IC", "C-x", "Home", "End", "F6", "F7", "F8",
                                   "F1", "F2", "F9", "S-F9", "PPage", "NPage", "0", "1", "5",
                                   "9", ".", "*", "#", "a", "Z", "-", " "};

TEST_F(OptionScreens, RandomKeysLeaveTheScreensWhole) {
  for (const char* screen : {"option", "tone", "text"}) {
    for (unsigned seed : {1u, 2u}) {
      Personality p = newPersonality(RT_SCAN, 1, 1);
      // Gives channel 1 a receive frequency, so that the value 1 typed on the way out can satisfy
      // a home or priority channel field.
      p.channels[0].rx_mhz = 151.805;
      give(p);
      // The six runs share one directory. Without this a file left by the run before could satisfy
      // the size check at the end.
      std::remove(dir_.file("out.MQP").c_str());
      auto t = start(screen);
      ASSERT_TRUE(t->waitForRow(2, "Change Radio")) << t->last().dump();
      // Fixed seeds make the key sequence repeatable, so a failure can be run again from the
      // screen and seed in its message.
      std::mt19937 rng(seed);
      // Both bounds of the distribution are included, hence the size less one.
      std::uniform_int_distribution<std::size_t> pick(0, std::size(RANDOM_KEYS) - 1);
      for (int burst = 0; burst < 20; ++burst) {
        // Twenty bursts of ten keys make 200 a run, with a 20 ms pause after each burst.
        for (int i = 0; i < 10; ++i) t->key(RANDOM_KEYS[pick(rng)]);
        usleep(20000);
      }
      ASSERT_TRUE(t->running()) << screen << seed << "\n" << t->capture().dump();
      // The title and the key bar are still in their places.
      t->key("Enter");
      EXPECT_TRUE(t->waitUntil([](const Screen& s) {
        return s.row(2).find("Change Radio") != std::string::npos &&
               s.row(22).find("F10") != std::string::npos;
      })) << screen << seed << "\n" << t->last().dump();
      // Out again: clear the field, give a value most fields take, and F10.
      const char* values[] = {"", "1", "100"};
      // A field with a bad value can hold the screen open, so the three values take turns for up
      // to 60 rounds: empty for fields that may be blank, 1 for channels and counts, 100 for the
      // dialing times. Enter comes first to answer a notice that may be waiting.
      for (int i = 0; i < 60 && t->running(); ++i) {
        t->keys({"Enter", "C-x"});
        t->type(values[i % 3]);
        t->key("F10");
        t->waitExit(500);
      }
      ASSERT_FALSE(t->running()) << screen << seed << "\n" << t->capture().dump();
      std::ifstream out(dir_.file("out.MQP"), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
      // Random keys can leave many different values, so just the length is checked: the record was
      // written out whole.
      EXPECT_EQ(bytes.size(), PERSONALITY_SIZE) << screen << seed;
    }
  }
}

}  // namespace
}  // namespace mrqp
