// The screen layer and the message box in a real terminal, through the screendemo program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "messagebox.h"
#include "screen.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::Terminal;
using test::TerminalOptions;

// Runs screendemo with args on a terminal of the given type and hands the Terminal to the test,
// which then owns it. A failed start is only recorded here: googletest's ASSERT macros return
// without a value, so they cannot stand in a function that returns one, and the test goes on to
// its own first ASSERT.
std::unique_ptr<Terminal> startDemo(std::vector<std::string> args, const std::string& term = "tmux-256color") {
  TerminalOptions o;
  o.argv = {std::string(MRQP_BIN_DIR) + "/screendemo"};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.term = term;
  auto t = std::make_unique<Terminal>(o);
  EXPECT_TRUE(t->started());
  return t;
}

// The box's corner is at screen (10, 10), so a screen column is the box column plus 10: the text
// at box column 20 begins at 30, and the prompt at box column 17 begins at 27.
TEST(MessageBox, GeometryColoursAndPrompt) {
  const std::string text = "Twenty characters!!!";  // 20 characters: box column 20
  auto t = startDemo({"box", "0", text});
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(12, 30, 20), text);
  EXPECT_EQ(s.cell(12, 30).pcAttr(), 0x0E);
  EXPECT_EQ(s.text(14, 27, 24), "Press enter to continue.");
  EXPECT_EQ(s.cell(14, 27).pcAttr(), 0x0E);
  EXPECT_EQ(s.text(10, 10, 1), "\u250C");  // single frame, rows 10-16, columns 10-70
  EXPECT_EQ(s.text(10, 70, 1), "\u2510");
  EXPECT_EQ(s.text(16, 10, 1), "\u2514");
  EXPECT_EQ(s.text(16, 70, 1), "\u2518");
  EXPECT_EQ(s.text(13, 10, 1), "\u2502");
  // 0x4F is background 4, red, with foreground 7 plus the bright bit; the text's 0x0E is yellow on
  // black.
  EXPECT_EQ(s.cell(10, 10).pcAttr(), 0x4F);
  EXPECT_EQ(s.cell(16, 40).pcAttr(), 0x4F);
  EXPECT_EQ(s.text(11, 11, 59), std::string(59, ' '));  // the inside is blank
  EXPECT_EQ(s.cell(11, 11).pcAttr(), 0x07);
  // The demo's background is dots, so 61 of them in columns 10 to 70 show that the box left this
  // row alone.
  EXPECT_EQ(s.text(17, 10, 61), std::string(61, '.'));  // nothing below the box
  EXPECT_EQ(s.text(9, 10, 61), std::string(61, '.'));
  // A bell changes no cell, so waiting for the text does not cover it.
  EXPECT_TRUE(t->waitForBells(1));
}

// The second line is not centred by its own length: 35 characters would give box column (61 - 35)
// / 2 = 13, yet it belongs under the first line at screen column 30. It also moves the prompt from
// row 14 to 15 and the bottom edge from 16 to 17.
TEST(MessageBox, SecondLineStartsInTheFirstLinesColumn) {
  auto t = startDemo({"box", "0", "Twenty characters!!!", "A second line that is rather longer"});
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(13, 30, 35), "A second line that is rather longer");
  EXPECT_EQ(s.text(15, 27, 24), "Press enter to continue.");
  EXPECT_EQ(s.text(17, 10, 1), "\u2514");  // 8 lines high
  EXPECT_EQ(s.text(18, 10, 61), std::string(61, '.'));
}

// Columns here are screen columns: 32 is box column 22 plus 10, and 22 is 12 plus 10.
TEST(MessageBox, KindsPromptsAndBeeps) {
  struct Case {
    const char* kind;
    const char* prompt;
    int column;
    int bells;
  } cases[] = {
      {"1", "Please Stand By.", 32, 0},
      {"2", "Please enter choice.", 32, 1},
      {"3", "Press 'Y' to continue, 'N' to return.", 22, 1},
      {"7", "Please Stand By.", 32, 0},  // any other kind stands by
  };
  for (const Case& c : cases) {
    auto t = startDemo({"box", c.kind, "Reading radio personality."});
    ASSERT_TRUE(t->waitFor(c.prompt)) << c.kind << "\n" << t->last().dump();
    std::string prompt = c.prompt;
    EXPECT_EQ(t->last().text(14, c.column, static_cast<int>(prompt.size())), prompt) << c.kind;
    // "Reading radio personality." has 26 characters: box column 17, screen column 27.
    EXPECT_EQ(t->last().text(12, 27, 26), "Reading radio personality.");
    // The box did not wait: the demo already reads the next key with the box still shown.
    t->key("y");
    ASSERT_TRUE(t->waitForRow(0, "after: 121 shown: 1")) << t->last().dump();
    EXPECT_FALSE(t->last().contains(c.prompt)) << "the next update removes the box";
    EXPECT_EQ(t->last().text(12, 10, 61), std::string(61, '.'));
    // Read after the box has come and gone, so a bell at any point up to here counts against the
    // silent kinds.
    EXPECT_EQ(t->bells(), c.bells) << c.kind;
    t->key("Enter");
    EXPECT_EQ(t->waitExit(), 0);
  }
}

// The first key closes the box and must not reach the demo, which reports the code of the key it
// reads next: 122 for z. A box that passed its key on would give 120.
TEST(MessageBox, WaitIsClosedByAnyKeyAndSwallowsIt) {
  auto t = startDemo({"box", "0", "File does not exist."});
  ASSERT_TRUE(t->waitFor("Press enter to continue."));
  t->key("x");
  t->key("z");
  ASSERT_TRUE(t->waitForRow(0, "after: 122 ")) << t->last().dump();  // "z", not "x"
  t->key("Enter");
  EXPECT_EQ(t->waitExit(), 0);
}

// 62 characters are one more than the box's 61 columns. The prompt still appears, so waiting for
// it shows that the box was drawn and only the text left out.
TEST(MessageBox, ATextTooLongForTheBoxIsNotShown) {
  std::string text(62, 'L');
  auto t = startDemo({"box", "1", text, "second"});
  ASSERT_TRUE(t->waitFor("Please Stand By.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("LLLL"));
  EXPECT_FALSE(t->last().contains("second"));  // it would start left of the box as well
}

TEST(MessageBox, ProgressShowsTheBarAndTheCount) {
  auto t = startDemo({"progress", "256", "512"});
  ASSERT_TRUE(t->waitFor("Please Stand By.")) << t->last().dump();
  EXPECT_TRUE(t->last().contains("Reading radio personality."));
  // The bar is 32 cells wide and 256 of 512 is half, hence 16 full blocks and 16 shaded ones.
  std::string bar;
  for (int i = 0; i < 16; ++i) bar += "\u2588";
  for (int i = 0; i < 16; ++i) bar += "\u2591";
  EXPECT_TRUE(t->last().contains(bar + " 256 of 512")) << t->last().dump();
  EXPECT_EQ(t->bells(), 0);
}

TEST(MessageBox, WithoutColoursTheFrameIsReverseVideo) {
  auto t = startDemo({"box", "0", "File is not correct type."}, "xterm-mono");
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  EXPECT_TRUE(t->last().cell(10, 10).reverse);
  // The text has 25 characters and starts at column 28, so column 30 lies inside it. Its attribute
  // has no background bits and therefore is not reversed.
  EXPECT_FALSE(t->last().cell(12, 30).reverse);
  EXPECT_TRUE(t->last().cell(12, 30).bold);  // 14: the bright bit as bold
}

TEST(Screen, AChildProgramGetsTheTerminalAndTheScreenComesBack) {
  auto t = startDemo({"child", "-"});
  ASSERT_TRUE(t->waitFor("CHILD RAN")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("....."));
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(12, std::string(80, '.'))) << t->last().dump();
  EXPECT_FALSE(t->last().contains("CHILD RAN"));
  t->key("a");
  // 97 is the code of a: the demo reads single keys again after the child has had the terminal.
  ASSERT_TRUE(t->waitForRow(0, "after: 97 shown: 1")) << t->last().dump();
  t->key("Enter");
  EXPECT_EQ(t->waitExit(), 0);
}

// Text columns follow (61 - length) / 2 rounded down, with -1 for a text that does not fit. Prompt
// columns go by kind instead: the 20-character choice prompt shares column 22 with the
// 16-character standby prompt.
TEST(MessageBoxLayout, Columns) {
  EXPECT_EQ(messageTextColumn(std::string(20, 'x')), 20);
  EXPECT_EQ(messageTextColumn(std::string(59, 'x')), 1);
  EXPECT_EQ(messageTextColumn(std::string(61, 'x')), 0);
  EXPECT_EQ(messageTextColumn(std::string(62, 'x')), -1);
  EXPECT_EQ(messagePromptColumn(MB_WAIT), 17);
  EXPECT_EQ(messagePromptColumn(MB_STANDBY), 22);
  EXPECT_EQ(messagePromptColumn(MB_CHOICE), 22);
  EXPECT_EQ(messagePromptColumn(MB_YES_NO), 12);
  EXPECT_EQ(messagePrompt(9), "Please Stand By.");
}

// Without colours 0x4F and 0x30 have background bits and turn into 0x70, while 0x0E and 0x00 have
// none and stay as they are.
TEST(Attributes, MonochromeRule) {
  EXPECT_EQ(effectiveAttr(0x4F, false), 0x70);
  EXPECT_EQ(effectiveAttr(0x30, false), 0x70);
  EXPECT_EQ(effectiveAttr(0x0E, false), 0x0E);
  EXPECT_EQ(effectiveAttr(0x4F, true), 0x4F);
  EXPECT_EQ(effectiveAttr(0x00, false), 0x00);
}

}  // namespace
}  // namespace mrqp
