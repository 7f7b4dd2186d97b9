/*
 * Checks wrapping, paging and text clean-up without opening a window. The page tests call
 * fillHelpPage directly and compare both the drawn rows and the bytes consumed; the pager tests
 * press keys in sequence on one HelpPager, so each expectation depends on the calls before it.
 */
#include "help.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

// These are the sizes showHelp works out from its two frames, so the wrapping tested here is what
// appears on screen.
constexpr int PAGE = 13;
constexpr int NARROW = 37;
constexpr int WIDE = 76;

std::string lines(int count, const std::string& prefix = "line ") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

// For an all-blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the result is
// empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST(HelpPage, ALongLineContinuesOnTheNextScreenLines) {
  std::string text(100, 'x');
  text += "\nnext\n";
  HelpPage page = fillHelpPage(text, 0, PAGE, NARROW);
  ASSERT_EQ(page.lines.size(), 13u);
  EXPECT_EQ(page.lines[0], std::string(37, 'x'));
  EXPECT_EQ(page.lines[1], std::string(37, 'x'));
  EXPECT_EQ(page.lines[2], std::string(26, 'x') + std::string(11, ' '));
  EXPECT_EQ(trimmed(page.lines[3]), "next");
  EXPECT_EQ(page.consumed[0], 37);
  EXPECT_EQ(page.consumed[1], 37);
  EXPECT_EQ(page.consumed[2], 27);  // with its LF
  EXPECT_EQ(page.next, text.size());
}

// The report ends in a form feed; tabs, lone CRs and other control bytes are not drawn as
// the code page 437 pictures (♀, ♪, ○) but take no room either.
TEST(HelpPage, ControlBytesAreNotShown) {
  struct Case {
    const char* text;
    const char* shown;
    int consumed;
  };
  // The consumed count covers hidden bytes but not padding: "a\rb\n" draws two characters and
  // consumes four. Of an escape sequence only the ESC byte disappears; "[0m" is ordinary text.
  const Case CASES[] = {
      {"  * * * End of Data * * *\f", "  * * * End of Data * * *", 26},
      {"a\rb\n", "ab", 4},
      {"\tTab\x01\x1b[0m\n", "Tab[0m", 10},
      {"\x7f\xb3 kept\n", "\x7f\xb3 kept", 8},  // DEL and the line-drawing bytes are glyphs
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    HelpPage page = fillHelpPage(c.text, 0, PAGE, NARROW);
    EXPECT_EQ(trimmed(page.lines[0]), c.shown);
    EXPECT_EQ(page.consumed[0], c.consumed);
  }
}

TEST(HelpPager, AShortTextHasOnePage) {
  HelpPager pager(lines(5), PAGE, WIDE);
  EXPECT_EQ(trimmed(pager.page().lines[0]), "line 1");
  EXPECT_EQ(trimmed(pager.page().lines[4]), "line 5");
  EXPECT_EQ(trimmed(pager.page().lines[5]), "");
  // Both absent keys leave seven blanks each, so the line keeps its length of 32.
  EXPECT_EQ(pager.statusLine(), "Active: [F10-Back]              ");
  EXPECT_EQ(pager.pageDown(), "Cannot page down");
  EXPECT_EQ(pager.pageUp(), "Cannot page up");
  EXPECT_EQ(pager.home(), "Start of help reached.");
  EXPECT_EQ(pager.end(), "End of help reached.");
}

TEST(HelpPager, PagingDownAndBackWithWrappedLines) {
  // Every third line is long enough to take two screen lines of the narrow frame.
  std::string text;
  for (int i = 1; i <= 60; ++i) {
    text += "line " + std::to_string(i);
    if (i % 3 == 0) text += std::string(40, '-');
    text += "\n";
  }
  HelpPager pager(text, PAGE, NARROW);
  EXPECT_EQ(pager.statusLine(), "Active: [F10-Back]        [PgDn]");
  EXPECT_EQ(pager.pageDown(), "");
  std::string second = pager.page().lines[0];
  std::size_t secondPos = pager.textPos();
  EXPECT_EQ(pager.statusLine(), "Active: [F10-Back] [PgUp] [PgDn]");
  EXPECT_EQ(pager.pageDown(), "");
  EXPECT_EQ(pager.lineIndex(), 26);
  EXPECT_EQ(pager.pageUp(), "");
  EXPECT_EQ(pager.lineIndex(), 13);
  EXPECT_EQ(pager.textPos(), secondPos);
  EXPECT_EQ(pager.page().lines[0], second);
  EXPECT_EQ(pager.home(), "");
  EXPECT_EQ(pager.textPos(), 0u);
  EXPECT_EQ(trimmed(pager.page().lines[0]), "line 1");
}

TEST(HelpPager, EndShowsTheLastPage) {
  HelpPager pager(lines(40), PAGE, WIDE);  // pages: 1-13, 14-26, 27-39, 40
  EXPECT_EQ(pager.end(), "");
  EXPECT_EQ(trimmed(pager.page().lines[0]), "line 40");
  EXPECT_EQ(pager.lineIndex(), 39);
  EXPECT_FALSE(pager.canPageDown());
  EXPECT_EQ(pager.end(), "End of help reached.");
  // Goes back a full 13 rows, from 39 to 26, even though the last page holds a single line.
  EXPECT_EQ(pager.pageUp(), "");
  EXPECT_EQ(trimmed(pager.page().lines[0]), "line 27");
}

TEST(HelpText, LineEndsAndEndOfFileMark) {
  EXPECT_EQ(helpTextFromFile("one\r\ntwo\r\n"), "one\ntwo\n");
  // A lone CR survives here and is hidden only when the page is filled.
  EXPECT_EQ(helpTextFromFile("a\rb"), "a\rb");
  EXPECT_EQ(helpTextFromFile("text\n\x1A"), "text\n");
  EXPECT_EQ(helpTextFromFile(""), "");
}

}  // namespace
}  // namespace mrqp
