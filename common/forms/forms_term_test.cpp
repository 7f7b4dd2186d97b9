// The forms engine and the help viewer in a real terminal, through the formsdemo program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::TempDir;
using test::Terminal;
using test::TerminalOptions;

// Screen positions of the fields form (window at screen row 5, column 0).
constexpr int FREQ_ROW = 8, ZERO_ROW = 9, COUNT_ROW = 10, NAME_ROW = 11, OPTION_ROW = 12;
constexpr int FLOAT_ROW = 14, STATUS_ROW = 20, FIELD_COL = 12;

// Runs formsdemo in a Terminal with a temporary directory per test. The directory carries the help
// files in and result.txt out. Because the program answers keys in its own time, a test sends
// keys, waits for a visible effect (a prompt, the cursor, a bell) and then reads the screen; the
// stored values are checked from the closing line after the exit.
class FormsTerminal : public ::testing::Test {
 protected:
  // Written before any program starts. The window text also serves as the fallback for fields
  // without help of their own.
  void SetUp() override {
    write("field.hlp", "Field help line one.\nSecond line.\n");
    write("window.hlp", "Window help text.\n");
  }

  void write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given, which the code page test relies on. The unnamed stream
    // closes at the end of the statement, so the file is complete before a program can open it.
    std::ofstream(dir_.file(name), std::ios::binary) << text;
  }

  std::unique_ptr<Terminal> start(const std::string& mode, std::vector<std::string> extra = {},
                                  int cols = 80, int rows = 25,
                                  const std::string& term = "tmux-256color",
                                  std::vector<std::pair<std::string, std::string>> env = {}) {
    TerminalOptions o;
    o.env = std::move(env);
    // The program gets the mode, then the directory, then the extra arguments; the extras must
    // stay behind these two.
    o.argv = {std::string(MRQP_BIN_DIR) + "/formsdemo", mode, dir_.path()};
    o.argv.insert(o.argv.end(), extra.begin(), extra.end());
    o.cols = cols;
    o.rows = rows;
    o.term = term;
    auto t = std::make_unique<Terminal>(o);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return the terminal.
    EXPECT_TRUE(t->started());
    return t;
  }

  // Starts the fields form and waits until its first field is being edited.
  std::unique_ptr<Terminal> startFields(const std::string& term = "tmux-256color") {
    auto t = start("fields", {}, 80, 25, term);
    // The prompt shows that the form is reading its first field; keys sent after this point go to
    // the frequency.
    EXPECT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency")) << t->last().dump();
    return t;
  }

  // Waits for the cursor to stand at (row, col).
  static bool cursorAt(Terminal& t, int row, int col) {
    // Polls every 25 ms for up to 400 rounds, about 10 seconds, since the cursor follows a key
    // with some delay. A wrong position therefore costs the full wait before it fails.
    for (int i = 0; i < 400; ++i) {
      if (t.cursor() == std::make_pair(row, col)) return true;
      usleep(25000);
    }
    return false;
  }

  // Ends the program with F10 (or the keys given) and returns its closing line.
  std::string result(Terminal& t, std::initializer_list<std::string_view> keys = {"F10"}) {
    t.keys(keys);
    // The exit comes before the reading, so that result.txt is read when the program can no longer
    // be writing it.
    EXPECT_EQ(t.waitExit(), 0) << t.last().dump();
    return finalLine();
  }

  std::string finalLine() {
    std::ifstream in(dir_.file("result.txt"));
    std::string line;
    // One line is enough; if the file is absent the line stays empty, and the searches in the
    // tests then fail.
    std::getline(in, line);
    return line;
  }

  // For programs whose field values do not matter: a clean exit code and a closing line that
  // begins with RESULT.
  bool ended(Terminal& t) { return t.waitExit() == 0 && finalLine().find("RESULT") == 0; }

  TempDir dir_;
};

TEST_F(FormsTerminal, TypingAtTheStartOverwrites) {
  auto t = startFields();
  t->keys({"4", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter another frequency")) << t->last().dump();
  // The 4 replaces the first 1 of 151.805000 and nothing shifts. The text already fills its ten
  // columns, so an insertion would have had no room.
  EXPECT_EQ(t->last().text(FREQ_ROW, FIELD_COL, 10), "451.805000");
  EXPECT_NE(result(*t).find("freq=451.805000"), std::string::npos);
}

TEST_F(FormsTerminal, DoubleFieldsShowSixDecimalsAndZeroAsEmpty) {
  auto t = startFields();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(FREQ_ROW, FIELD_COL, 10), "151.805000");
  // A zero has an empty text, so the field's ten columns are blank.
  EXPECT_EQ(s.text(ZERO_ROW, FIELD_COL, 10), "          ");
  // 12.500000 has nine characters, which leaves the tenth column blank.
  EXPECT_EQ(s.text(FLOAT_ROW, FIELD_COL, 10), "12.500000 ");
}

TEST_F(FormsTerminal, MinusIsRefusedInNumericFieldsWithTheBeep) {
  auto t = startFields();
  // Bells are counted from here, so earlier ones do not matter.
  int before = t->bells();
  t->type("-");
  ASSERT_TRUE(t->waitForBells(before + 1));
  t->type("+a");
  // Two more refused keys bring two more bells, three in all since the count was taken.
  ASSERT_TRUE(t->waitForBells(before + 3));
  EXPECT_EQ(t->capture().text(FREQ_ROW, FIELD_COL, 10), "151.805000");
  EXPECT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL));
  // "." is taken by an integer field, which stores the part before it.
  t->keys({"Enter", "Enter"});
  // The two Enters pass the frequency and the zero field, and the count field comes third.
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a count"));
  t->type("7.9");
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name"));
  std::string line = result(*t);
  EXPECT_NE(line.find("freq=151.805000"), std::string::npos) << line;
  // The blank after the 7 ends the number, so that a stored 79 would not match.
  EXPECT_NE(line.find("count=7 "), std::string::npos) << line;
}

TEST_F(FormsTerminal, LeftAtTheStartGoesToThePreviousFieldAndWrapsOnTheFirst) {
  auto t = startFields();
  t->key("Enter");
  ASSERT_TRUE(cursorAt(*t, ZERO_ROW, FIELD_COL));
  // The cursor is on the first column of the second field, so Left has no character to go back to
  // and leaves the field.
  t->key("Left");
  ASSERT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL));
  EXPECT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency"));
  t->key("Left");  // the first field: to the last one
  EXPECT_TRUE(cursorAt(*t, FLOAT_ROW, FIELD_COL));
  t->key("Right");  // inside a text, Right moves the cursor
  EXPECT_TRUE(cursorAt(*t, FLOAT_ROW, FIELD_COL + 1));
}

TEST_F(FormsTerminal, ActiveFieldAndFrameColours) {
  auto t = startFields();
  const Screen& s = t->last();
  EXPECT_EQ(s.cell(FREQ_ROW, FIELD_COL).pcAttr(), 0x60);  // (6 & 7) << 4 while edited
  // The row works out as 9 - 1 + 2 = 10, the count field's. Not being edited, it has the bright
  // foreground 6 | 8 = 0x0E and no background.
  EXPECT_EQ(s.cell(ZERO_ROW - 1 + 2, FIELD_COL).pcAttr(), 0x0E);  // count: 6 | 8
  EXPECT_EQ(s.cell(6, 2).pcAttr(), 0x04);  // red label
  EXPECT_EQ(s.text(5, 0, 1), "\u2554");    // active: double frame in 0x0B
  EXPECT_EQ(s.cell(5, 0).pcAttr(), 0x0B);
  EXPECT_EQ(s.cell(STATUS_ROW, 3).pcAttr(), 0x04);  // the prompt
  // The key bar gives each key eight columns: F1 starts at column 1, F2 at 9 and F10 at 1 + 9 * 8
  // = 73. Row 22 has the key names and row 23 their labels.
  EXPECT_EQ(s.text(22, 1, 6), "  F1  ");
  EXPECT_EQ(s.cell(22, 1).pcAttr(), 0x30);
  EXPECT_EQ(s.text(23, 1, 6), " Msg  ");
  EXPECT_EQ(s.cell(23, 1).pcAttr(), 0x30);
  EXPECT_EQ(s.text(23, 9, 6), "      ");  // F2 has no label: blanks in attribute 0
  EXPECT_EQ(s.text(22, 73, 6), "  F10 ");
  EXPECT_EQ(s.text(24, 15, 49), "Press F9 for field help, Shift F9 for window help");
  EXPECT_EQ(s.text(24, 64, 16), " (Esc 9, Esc !) ");  // the fallback keys
  EXPECT_EQ(s.cell(24, 15).pcAttr(), 0x07);
}

TEST_F(FormsTerminal, TogglesSwitchOnlyOnTabAndShiftTab) {
  auto t = startFields();
  // Four Enters pass frequency, zero, count and name, and the toggle is the fifth field.
  t->keys({"Enter", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Press TAB to toggle, F9 for help")) << t->last().dump();
  EXPECT_EQ(t->last().text(OPTION_ROW, FIELD_COL, 3), "Yes");
  // Letters and the blank must not switch the toggle. If one of them did, the Tab that follows
  // would bring back Yes instead of No.
  t->type("n x");
  t->key("Tab");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(OPTION_ROW, FIELD_COL, 3) == "No "; }));
  t->key("BTab");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(OPTION_ROW, FIELD_COL, 3) == "Yes"; }));
  t->key("Tab");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(OPTION_ROW, FIELD_COL, 3) == "No "; }));
  t->key("Enter");  // leaving clears the hint
  // The hint is 32 characters long, so this many blanks prove that it is gone to its last letter.
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(STATUS_ROW, 3, 32) == std::string(32, ' '); }));
  // Three switches in all, Yes to No to Yes to No, leave the bit clear.
  EXPECT_NE(result(*t).find("flags=0 "), std::string::npos);
}

TEST_F(FormsTerminal, HelpFallsBackToWindowHelpAndF10ReturnsToTheField) {
  auto t = startFields();
  t->key("F9");  // the frequency field has its own help: narrow frame from column 20
  ASSERT_TRUE(t->waitForRow(6, "Field help line one.")) << t->last().dump();
  // The narrow frame stands at column 20 and its text two columns further in, at 22. The wide
  // frame of Shift F9 starts at column 0, so its text is at column 2; the column tells the two
  // apart.
  EXPECT_EQ(t->last().text(6, 22, 20), "Field help line one.");
  EXPECT_EQ(t->last().text(5, 20, 1), "\u2554");
  EXPECT_EQ(t->last().text(23, 73, 6), " Back ");
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Field help line one."));
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter another frequency"));
  t->key("F9");  // no field help: the window help, still in the narrow frame
  ASSERT_TRUE(t->waitForRow(6, "Window help text.")) << t->last().dump();
  EXPECT_EQ(t->last().text(6, 22, 17), "Window help text.");
  t->key("Escape");  // Esc leaves the help too, never the form
  ASSERT_TRUE(t->waitForGone("Window help text."));
  // The prompt is back, so Esc closed just the help and the form is still running.
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter another frequency"));
  EXPECT_TRUE(cursorAt(*t, ZERO_ROW, FIELD_COL));
  t->key("S-F9");  // window help: the full width
  ASSERT_TRUE(t->waitForRow(6, "Window help text."));
  EXPECT_EQ(t->last().text(6, 2, 17), "Window help text.");
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Window help text."));
  t->type("5");
  std::string line = result(*t);
  // The 5 typed after the help closed reached the second field, which shows that help does not
  // change the field being edited.
  EXPECT_NE(line.find("zero=5.000000"), std::string::npos) << line;
}

TEST_F(FormsTerminal, FunctionKeys) {
  auto t = startFields();
  Screen before = t->capture();
  t->key("F2");  // no handler: nothing happens
  t->key("F5");
  t->key("Right");  // something visible to wait for: the cursor moves on
  ASSERT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL + 1));
  // F2 and F5 left no trace: the screen compares equal to the one from before, though the cursor
  // has moved one column.
  EXPECT_EQ(t->capture().dump(), before.dump());
  t->key("F1");
  ASSERT_TRUE(t->waitFor("F1 handler ran."));
  t->key("x");  // any key closes the box
  ASSERT_TRUE(t->waitForGone("F1 handler ran."));
  // After a handler the field is entered anew, so the cursor loses the column that Right had given
  // it.
  ASSERT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL));  // back at the start of the field
  t->keys({"Escape", "1"});  // Esc + digit is a function key
  ASSERT_TRUE(t->waitFor("F1 handler ran."));
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("F1 handler ran."));
  std::string line = result(*t, {"F3"});  // F3's handler returns KC_BACK
  EXPECT_NE(line.find("key=-40 "), std::string::npos) << line;
  // The handler ran twice, once for F1 and once for Esc 1. The other keys did not count.
  EXPECT_NE(line.find("f1=2"), std::string::npos) << line;
}

TEST_F(FormsTerminal, ARefusingCheckKeepsTheCursorInTheField) {
  auto t = startFields();
  t->keys({"Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a count"));
  t->type("5000");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Count must be 1000 or less.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Count must be 1000 or less."));
  // Enter had ended the field, so the refusal enters it again at its start, with the rejected text
  // still shown.
  EXPECT_TRUE(cursorAt(*t, COUNT_ROW, FIELD_COL));
  EXPECT_EQ(t->capture().text(COUNT_ROW, FIELD_COL, 5), "5000 ");
  // Clears the field first. Typed over 5000 from the start, 12 would give 1200, which the check
  // refuses again.
  t->key("C-x");
  t->type("12");
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name"));
  EXPECT_NE(result(*t).find("count=12 "), std::string::npos);
}

TEST_F(FormsTerminal, TheCheckFlagChecksBeforeAFunctionKey) {
  auto t = startFields();
  t->keys({"Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a count"));
  t->type("5000");
  // The field still has 5000 when F1 arrives. Its check runs before the handler, and the refusal
  // keeps the handler from running.
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Count must be 1000 or less.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Count must be 1000 or less."));
  // Unlike the refusal after Enter, the cursor keeps its place behind the four digits.
  EXPECT_TRUE(cursorAt(*t, COUNT_ROW, FIELD_COL + 4));  // after the text
  EXPECT_FALSE(t->capture().contains("F1 handler ran."));
  t->keys({"C-x", "9", "F1"});
  ASSERT_TRUE(t->waitFor("F1 handler ran."));
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("F1 handler ran."));
  std::string line = result(*t);
  EXPECT_NE(line.find("count=9 "), std::string::npos) << line;
  // The F1 that was refused is not counted; only the one pressed with 9 in the field reached the
  // handler.
  EXPECT_NE(line.find("f1=1"), std::string::npos) << line;
}

TEST_F(FormsTerminal, TabLeavesWithoutTrimming) {
  auto t = startFields();
  t->keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name"));
  t->key("C-x");
  t->type("ab  ");
  t->key("Tab");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Press TAB to toggle"));
  // The brackets make the two trailing blanks visible. The small letters were typed into an
  // upper-case field.
  EXPECT_NE(result(*t).find("name=[AB  ]"), std::string::npos);
}

TEST_F(FormsTerminal, InsertModeBackspaceAndUpperCase) {
  auto t = startFields();
  t->keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name"));
  t->key("IC");
  t->type("x");
  // The x went in before the old first character. C-Right moves behind the text, where BSpace
  // takes the last character and leaves XAB.
  t->keys({"C-Right", "BSpace", "Home"});  // Home ends the field
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency"));
  EXPECT_EQ(t->capture().text(NAME_ROW, FIELD_COL, 8), "XAB     ");
  EXPECT_NE(result(*t).find("name=[XAB]"), std::string::npos);
}

TEST_F(FormsTerminal, InsertModeHasTheBlockCursor) {
  // tmux-256color: cvvis (block) is ESC [34l, cnorm (underline) ESC [34h ESC [?25h.
  auto t = startFields();
  // Remembers how much was sent so far, so that the search below covers the output caused by the
  // insert key and not the start of the program.
  std::size_t before = t->output().size();
  t->key("IC");
  t->type("1");  // a full field takes nothing in insert mode
  t->key("Right");
  ASSERT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL + 1));
  std::string out = t->output().substr(before);
  EXPECT_NE(out.find("\033[34l"), std::string::npos);
  EXPECT_EQ(t->capture().text(FREQ_ROW, FIELD_COL, 10), "151.805000");
  before = t->output().size();
  t->key("Enter");  // leaving the field: the underline again
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter another frequency"));
  // Insert mode must not outlast the field: the cursor shape is put back on leaving, and the
  // output is again searched from a new mark.
  EXPECT_NE(t->output().substr(before).find("\033[34h"), std::string::npos);
}

TEST_F(FormsTerminal, PageKeysRestartTheFormAtItsFirstField) {
  auto t = startFields();
  t->keys({"Enter", "Enter"});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a count"));
  t->key("NPage");
  ASSERT_TRUE(t->waitForRow(6, "Page 1"));
  EXPECT_TRUE(cursorAt(*t, FREQ_ROW, FIELD_COL));
  // The page key was counted once, and the form was started again without ending the program.
  EXPECT_NE(result(*t).find("pages=1"), std::string::npos);
}

TEST_F(FormsTerminal, DownInAGridKeepsTheColumnAndWrapsFromTheLastRow) {
  auto t = start("grid");
  // Cell k stands at screen row 9 + k / 7, columns 3, 14, 25, ...; 66 cells hold names.
  ASSERT_TRUE(t->waitFor("CELL65"));
  ASSERT_TRUE(cursorAt(*t, 9, 3));
  // The current cell has its colour 2 as background, 2 << 4 = 0x20; its neighbour below has it as
  // foreground.
  EXPECT_EQ(t->last().cell(9, 3).pcAttr(), 0x20);
  EXPECT_EQ(t->last().cell(10, 3).pcAttr(), 0x02);
  t->keys({"Right", "Right", "Down"});
  ASSERT_TRUE(cursorAt(*t, 10, 25));  // cell 9, below cell 2
  // Each Down adds seven cells, so eight of them lead from cell 9 to 9 + 56 = 65.
  for (int i = 0; i < 8; ++i) t->key("Down");
  ASSERT_TRUE(cursorAt(*t, 18, 25));  // cell 65, in the last row
  t->key("Down");
  ASSERT_TRUE(cursorAt(*t, 9, 3));  // wrapped to the first cell
  t->keys({"Up"});  // the goal column is still that of cell 2: cell 65
  ASSERT_TRUE(cursorAt(*t, 18, 25));
  t->key("Left");
  ASSERT_TRUE(cursorAt(*t, 18, 14));  // the previous cell, cell 64
  t->key("End");
  ASSERT_TRUE(cursorAt(*t, 18, 25));
  t->key("Home");
  ASSERT_TRUE(cursorAt(*t, 9, 3));
  t->type("abc");  // select cells take no typing
  t->key("Right");
  ASSERT_TRUE(cursorAt(*t, 9, 14));
  // The typed letters changed nothing in the cell; the move to the next cell was awaited so that
  // they had been handled by then.
  EXPECT_EQ(t->capture().text(9, 3, 8), "CELL00  ");
}

TEST_F(FormsTerminal, ACheckRefusingYesKeepsTheDialogOpen) {
  auto t = start("dialog");
  ASSERT_TRUE(t->waitFor("File to be edited:"));
  t->key("F1");
  // The name is still blank, so the check stops F1 and the dialog stays, to be answered again.
  ASSERT_TRUE(t->waitFor("A name is needed.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("A name is needed."));
  EXPECT_TRUE(t->capture().contains("File to be edited:"));
  // With a name the same F1 passes the check and ends the dialog. The two blanks show that the
  // text is trimmed on this way out, unlike on Tab.
  t->type("abc  ");
  std::string line = result(*t, {"F1"});
  EXPECT_NE(line.find("key=-36 "), std::string::npos) << line;
  EXPECT_NE(line.find("name=[abc]"), std::string::npos) << line;  // trimmed
}

TEST_F(FormsTerminal, TheEnginesOwnErrors) {
  auto t = start("nullform");
  // The errors come one after another in this order, and each box must be closed before the next
  // can show. Waiting for the old text to go keeps the loop in step with the program.
  for (const char* text : {"Get: NULL Pointer ERROR", "OPEN: NULL Pointer ERROR", "Close: NULL Pointer ERROR"}) {
    ASSERT_TRUE(t->waitFor(text)) << t->last().dump();
    EXPECT_TRUE(t->last().contains("Press enter to continue."));
    t->key("Enter");
    ASSERT_TRUE(t->waitForGone(text));
  }
  EXPECT_TRUE(ended(*t));
}

TEST_F(FormsTerminal, WithoutColoursBackgroundsBecomeReverseVideo) {
  auto t = startFields("xterm-mono");
  const Screen& s = t->last();
  EXPECT_TRUE(s.cell(FREQ_ROW, FIELD_COL).reverse);
  // The edited field has a background and is reversed; this one has just a foreground colour and
  // stays plain.
  EXPECT_FALSE(s.cell(COUNT_ROW, FIELD_COL).reverse);
  EXPECT_TRUE(s.cell(22, 1).reverse);  // key bar 0x30
  EXPECT_EQ(s.text(FREQ_ROW, FIELD_COL, 10), "151.805000");
  t->keys({"4", "Enter"});
  EXPECT_NE(result(*t).find("freq=451.805000"), std::string::npos);
}

TEST_F(FormsTerminal, ASmallTerminalWaitsForAResize) {
  // Both sizes are below 80 x 25, so the form has to wait before it is drawn.
  auto t = start("fields", {}, 60, 20);
  ASSERT_TRUE(t->waitFor("Terminal too small.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("Engine test form"));
  t->type("9");  // keys typed meanwhile are not taken
  t->resize(80, 25);
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency")) << t->last().dump();
  // The 9 typed during the wait was dropped; taken, it would have made this 951.805000.
  EXPECT_EQ(t->last().text(FREQ_ROW, FIELD_COL, 10), "151.805000");
  // Shrinking while a form runs, then growing larger than 80 x 25: the same screen again.
  t->resize(79, 25);
  ASSERT_TRUE(t->waitFor("Terminal too small."));
  t->resize(100, 30);
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("Terminal too small."));
  EXPECT_EQ(t->last().text(5, 0, 1), "\u2554");
  // The form keeps its 80 columns in the wider terminal, so the 20 columns from 80 to 99 stay
  // blank.
  EXPECT_EQ(t->last().text(5, 80, 20), std::string(20, ' '));
  t->keys({"4", "Enter"});
  EXPECT_NE(result(*t).find("freq=451.805000"), std::string::npos);
}

TEST_F(FormsTerminal, WithoutUtf8FramesUseTheTerminalsLineCharacters) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    // LC_ALL=C takes UTF-8 away, so the double frame seen in the other tests cannot be sent and a
    // single one stands in its place.
    auto t = start("fields", {}, 80, 25, term, {{"LC_ALL", "C"}});
    ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency")) << t->last().dump();
    EXPECT_EQ(t->last().text(5, 0, 2), "\u250C\u2500") << term;  // single lines only
    EXPECT_EQ(t->last().text(FREQ_ROW, FIELD_COL, 10), "151.805000") << term;
    t->keys({"4", "Enter"});
    EXPECT_NE(result(*t).find("freq=451.805000"), std::string::npos) << term;
  }
}

TEST_F(FormsTerminal, ShiftF9AsTheLinuxConsoleSendsItAndAsEscExclamationMark) {
  // The Linux console's keymap sends Shift-F9 as F19 (ESC [ 3 3 ~ under TERM=linux).
  auto t = startFields("linux");
  // The bytes themselves are typed, to be exactly what the console would send.
  t->type("\033[33~");
  ASSERT_TRUE(t->waitForRow(6, "Window help text.")) << t->last().dump();
  EXPECT_EQ(t->last().text(6, 2, 17), "Window help text.");  // the wide frame
  t->key("Escape");
  ASSERT_TRUE(t->waitForGone("Window help text."));
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter the frequency"));
  // Esc and "!" on any terminal.
  auto u = startFields();
  u->keys({"Escape", "!"});
  ASSERT_TRUE(u->waitForRow(6, "Window help text.")) << u->last().dump();
  EXPECT_EQ(u->last().text(6, 2, 17), "Window help text.");
  u->key("F10");
  ASSERT_TRUE(u->waitForGone("Window help text."));
  u->keys({"Escape", "9"});  // and Esc 9 is F9, the field help
  ASSERT_TRUE(u->waitForRow(6, "Field help line one.")) << u->last().dump();
  u->key("F10");
  ASSERT_TRUE(u->waitForGone("Field help line one."));
  // After the help and the wait, the first program still edits the frequency from its start.
  t->keys({"4", "Enter"});
  EXPECT_NE(result(*t).find("freq=451.805000"), std::string::npos);
}

// --- Path fields ---------------------------------------------------------------------------------

constexpr int PATH_ROW = 8, PATH_NAME_ROW = 9;

TEST_F(FormsTerminal, APathFieldScrollsAndStoresTheWholePath) {
  const std::string path = "/start/" + std::string(20, 'm') + "/the-end";  // 35 characters
  auto t = start("path", {path});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name")) << t->last().dump();
  // Not edited: the end of the path, marked as cut at the left.
  EXPECT_EQ(t->last().text(PATH_ROW, FIELD_COL, 12), "<mmm/the-end");
  t->key("Up");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a path"));
  // Edited: the start, with the cursor on the first character, marked as cut at the right.
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(PATH_ROW, FIELD_COL, 12) == "/start/mmmm>"; }))
      << t->last().dump();
  EXPECT_TRUE(cursorAt(*t, PATH_ROW, FIELD_COL));
  t->key("C-Right");  // to the end: the view follows the cursor
  ASSERT_TRUE(cursorAt(*t, PATH_ROW, FIELD_COL + 11));
  // While edited, the cursor needs the column behind the text, so one m fewer fits: mark, ten
  // characters, blank.
  EXPECT_EQ(t->capture().text(PATH_ROW, FIELD_COL, 12), "<mm/the-end ");
  t->type("/x");
  // Two more characters scroll the view by two, which pushes both m out.
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.text(PATH_ROW, FIELD_COL, 12) == "</the-end/x "; }))
      << t->last().dump();
  t->key("C-Left");
  t->type("S");  // overwrite at the start of the whole path
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name"));
  EXPECT_EQ(t->capture().text(PATH_ROW, FIELD_COL, 12), "<m/the-end/x");  // left: its end again
  std::string line = result(*t, {"F1"});
  // The typed S took the place of the leading slash, and /x was added at the end: 35 + 2 = 37
  // characters, though twelve were shown at a time.
  std::string whole = "S" + path.substr(1) + "/x";
  EXPECT_NE(line.find("path=[" + whole + "]"), std::string::npos) << line;
  EXPECT_NE(line.find("checked=[" + whole + "]"), std::string::npos) << line;
}

TEST_F(FormsTerminal, ARefusedPathKeepsItsWholeText) {
  const std::string path = "/srv/bad/" + std::string(30, 'k');
  auto t = start("path", {path});
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name")) << t->last().dump();
  t->key("Up");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a path"));
  t->key("Enter");
  ASSERT_TRUE(t->waitFor("Path refused.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Path refused."));
  EXPECT_TRUE(cursorAt(*t, PATH_ROW, FIELD_COL));
  // The path has 9 + 30 characters and the field twelve columns, so eleven are shown before the
  // mark. The refusal cut nothing off, as the final result proves.
  EXPECT_EQ(t->capture().text(PATH_ROW, FIELD_COL, 12), "/srv/bad/kk>");
  // The cursor is on the first character, and each DC pulls the rest one to the left. Eight of
  // them leave a slash and 30 k, which the check accepts.
  t->keys({"DC", "DC", "DC", "DC", "DC", "DC", "DC", "DC"});  // "/srv/bad" goes
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(STATUS_ROW, "Enter a name")) << t->last().dump();
  std::string line = result(*t, {"F1"});
  EXPECT_NE(line.find("path=[/" + std::string(30, 'k') + "]"), std::string::npos) << line;
}

// --- The help viewer -----------------------------------------------------------------------------

class HelpTerminal : public FormsTerminal {};

TEST_F(HelpTerminal, ShortTextAndItsMessages) {
  write("short.hlp", "one\ntwo\nthree\nfour\nfive\n");
  auto t = start("help", {"short.hlp", "wide"});
  ASSERT_TRUE(t->waitForRow(6, "one")) << t->last().dump();
  EXPECT_EQ(t->last().text(10, 2, 4), "five");
  EXPECT_EQ(t->last().cell(6, 2).pcAttr(), 0x0E);
  // The places of [PgUp] and [PgDn] stay blank, because five lines fit on one page and there is
  // nowhere to go.
  EXPECT_EQ(t->last().text(20, 2, 32), "Active: [F10-Back]              ");
  EXPECT_EQ(t->last().cell(20, 2).pcAttr(), 0x03);
  struct Case {
    const char* key;
    const char* message;
  } cases[] = {{"NPage", "Cannot page down"},      {"PPage", "Cannot page up"},
               {"Home", "Start of help reached."}, {"End", "End of help reached."},
               {"Up", "Cannot cursor up"},         {"Down", "Cannot cursor down"}};
  // On a single page none of these keys can move, so each must open its own box. The bells are
  // counted anew per key, and the box must be gone before the next key.
  for (const Case& c : cases) {
    int bells = t->bells();
    t->key(c.key);
    ASSERT_TRUE(t->waitFor(c.message)) << c.key << "\n" << t->last().dump();
    EXPECT_TRUE(t->waitForBells(bells + 2));  // the viewer's beep and the box's
    t->key("Enter");
    ASSERT_TRUE(t->waitForGone(c.message));
  }
  int bells = t->bells();
  t->type("q");  // any other key beeps
  EXPECT_TRUE(t->waitForBells(bells + 1));
  t->key("F10");
  EXPECT_TRUE(ended(*t));
}

TEST_F(HelpTerminal, LongLinesWrapAndPagesGoBackAndForth) {
  // The text is 37 columns wide, so 100 characters wrap into rows of 37, 37 and 26. With the 40
  // lines that makes 43 rows, shown 13 to a page.
  std::string text = std::string(100, 'x') + "\n";
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  write("long.hlp", text);
  auto t = start("help", {"long.hlp", "narrow"});
  ASSERT_TRUE(t->waitForRow(6, "xxx")) << t->last().dump();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(6, 22, 39), std::string(37, 'x') + " \u2551");
  EXPECT_EQ(s.text(7, 22, 37), std::string(37, 'x'));
  EXPECT_EQ(s.text(8, 22, 27), std::string(26, 'x') + " ");
  EXPECT_EQ(s.text(9, 22, 7), "line 1 ");
  EXPECT_EQ(s.text(18, 22, 8), "line 10 ");
  EXPECT_EQ(s.text(20, 22, 32), "Active: [F10-Back]        [PgDn]");
  t->key("NPage");
  ASSERT_TRUE(t->waitForRow(6, "line 11")) << t->last().dump();
  EXPECT_EQ(t->last().text(20, 22, 32), "Active: [F10-Back] [PgUp] [PgDn]");
  t->key("NPage");
  ASSERT_TRUE(t->waitForRow(6, "line 24"));
  t->key("PPage");
  ASSERT_TRUE(t->waitForRow(6, "line 11"));
  t->key("End");
  ASSERT_TRUE(t->waitForRow(6, "line 37")) << t->last().dump();
  EXPECT_EQ(t->last().text(9, 22, 7), "line 40");
  EXPECT_EQ(t->last().text(20, 22, 32), "Active: [F10-Back] [PgUp]       ");
  // Already on the last page, a second End has nothing to show and gives the message.
  t->key("End");
  ASSERT_TRUE(t->waitFor("End of help reached."));
  t->key("Enter");
  t->key("Home");
  ASSERT_TRUE(t->waitForRow(6, "xxx"));
  t->key("Escape");
  EXPECT_TRUE(ended(*t));
}

TEST_F(HelpTerminal, MissingFiles) {
  {
    auto t = start("help", {"missing.hlp", "wide"});
    ASSERT_TRUE(t->waitFor("Sorry, Help not available.")) << t->last().dump();
    t->key("Enter");
    EXPECT_TRUE(ended(*t));
  }
  {
    // Neither file was written, yet this name gets another message than the .hlp name above.
    auto t = start("help", {"report.lst", "wide"});
    ASSERT_TRUE(t->waitFor("Could not display file.")) << t->last().dump();
    t->key("Enter");
    EXPECT_TRUE(ended(*t));
  }
}

TEST_F(HelpTerminal, Cp437Text) {
  // The string is split before the C, because C is a hex digit and would otherwise be read as part
  // of the escape. The bytes are e acute, a corner, a bar, a corner and the degree sign in code
  // page 437.
  write("cp.hlp", "Caf\x82 \xC9\xCD\xBB 25\xF8" "C\n");
  auto t = start("help", {"cp.hlp", "wide"});
  ASSERT_TRUE(t->waitForRow(6, "Caf\u00E9 \u2554\u2550\u2557 25\u00B0C")) << t->last().dump();
  t->key("F10");
  EXPECT_TRUE(ended(*t));
}

}  // namespace
}  // namespace mrqp
