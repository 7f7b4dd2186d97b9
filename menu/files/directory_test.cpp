#include "directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tempdir.h"

namespace mrqp {
namespace {

void touch(const std::string& path) { std::ofstream(path) << "x"; }

// Padding to three digits makes sorted order equal number order (P002 before P010), which the
// expected pages rely on. It holds up to 999, and the four characters fit a cell uncut.
std::string numbered(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "P%03d", n);
  return b;
}

class DirectoryPaging : public ::testing::Test {
 protected:
  void makeFiles(int count) {
    for (int i = 1; i <= count; ++i) touch(dir.file(numbered(i) + ".MQP"));
  }
  // Lists the page as the directory form does after a key.
  std::vector<std::string> list() {
    std::vector<std::string> cells;
    page.found = listPersonalities(cells, page.first_index, DIR_PAGE_SIZE, dir.path(), "MQP",
                                   false);
    return cells;
  }
  // turnPage works on the count of the previous listing, so a test must call list() before its
  // first forward key, or found is still 0 and the page stays where it is.
  std::vector<std::string> key(bool forward) {
    turnPage(page, forward);
    return list();
  }
  static std::vector<std::string> names(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(numbered(i));
    return v;
  }

  test::TempDir dir;
  DirectoryPage page;
};

TEST_F(DirectoryPaging, EmptyFolderShowsNoNamesAndKeepsTheFirstCellReachable) {
  // Paging back from 0 gives -69, which is raised to 1.
  page.first_index = 0;
  EXPECT_TRUE(key(false).empty());
  EXPECT_EQ(page.found, 0);
  EXPECT_EQ(firstHiddenCell(page.found), 4);
  // No names is less than a full page, so the forward key leaves the start at 1.
  EXPECT_TRUE(key(true).empty());
  EXPECT_EQ(page.first_index, 1);
}

TEST_F(DirectoryPaging, SeventyFilesPageDownToTheSeventiethAlone) {
  makeFiles(70);
  EXPECT_EQ(list(), names(1, 70));
  EXPECT_EQ(firstHiddenCell(page.found), 73);
  // The full page moves the start from 1 to 1 + 69 = 70, and P070 is the one name from there on.
  EXPECT_EQ(key(true), names(70, 70));
  EXPECT_EQ(firstHiddenCell(page.found), 4);
}

TEST_F(DirectoryPaging, OneHundredThirtyEightFilesStopOnTheSecondPage) {
  makeFiles(138);
  EXPECT_EQ(list(), names(1, 70));
  EXPECT_EQ(key(true), names(70, 138));
  // Names 70 to 138 are 69, one short of a page, so the next forward key does not move.
  EXPECT_EQ(page.found, 69);
  EXPECT_EQ(key(true), names(70, 138));
  EXPECT_EQ(key(false), names(1, 70));
  EXPECT_EQ(key(false), names(1, 70));
}

TEST_F(DirectoryPaging, OneHundredThirtyNineFilesReachTheLastNameAlone) {
  makeFiles(139);
  // Sets found to 70; the cells themselves are not needed here.
  list();
  EXPECT_EQ(key(true), names(70, 139));
  // Names 70 to 139 fill all 70 cells, so the start moves once more, to 139.
  EXPECT_EQ(key(true), names(139, 139));
  EXPECT_EQ(key(false), names(70, 139));
}

TEST(DirectoryListing, MatchesTheExtensionInAnyCaseAndSortsWithoutCase) {
  test::TempDir dir;
  for (const char* n : {"beta.mqp", "Alpha.MQP", "GAMMA.Mqp", "delta.MQS", "noext", "MQP"})
    touch(dir.file(n));
  std::vector<std::string> cells;
  EXPECT_EQ(listPersonalities(cells, 1, 70, dir.path(), "MQP", false), 3);
  EXPECT_EQ(cells, (std::vector<std::string>{"Alpha", "beta", "GAMMA"}));
  // Start 2 with room for one name gives the second in sorted order, here with its extension kept.
  EXPECT_EQ(listPersonalities(cells, 2, 1, dir.path(), "mqp", true), 1);
  EXPECT_EQ(cells, (std::vector<std::string>{"beta.mqp"}));
  EXPECT_EQ(listPersonalities(cells, -5, 70, dir.path(), "MQS", false), 1);
}

TEST(DirectoryListing, OnlyNamesThatOpenAsShownAreListedAndTheOthersCounted) {
  test::TempDir dir;
  for (const char* n : {".hidden.MQP", ".MQP", "AVERYLONGPERSONALITYNAME.MQP", "MY.FILE.MQP",
                        "Funk\xc3\xa4r.MQP", "LONGERNAME1.MQP", "A.B.MQP", "MY FILE.MQP", "CON.MQP",
                        "RADIO1.MQP", "lower.mqp", "12345678.MQP", "OTHER.LST"})
    touch(dir.file(n));
  ASSERT_EQ(::mkdir(dir.file("FOLDER.MQP").c_str(), 0700), 0);
  std::vector<std::string> cells;
  // A value the listing does not produce, so a count that was never stored would show up.
  int leftOut = -1;
  EXPECT_EQ(listPersonalities(cells, 1, 70, dir.path(), "MQP", false, &leftOut), 3);
  EXPECT_EQ(cells, (std::vector<std::string>{"12345678", "lower", "RADIO1"}));
  // Hidden names, folders and other extensions are not counted; the seven others are.
  EXPECT_EQ(leftOut, 7);
  // The count is the whole folder's, whatever the page.
  EXPECT_EQ(listPersonalities(cells, 3, 70, dir.path(), "MQP", false, &leftOut), 1);
  // Start 3 reaches just the last of the three listed names, yet the count is unchanged because it
  // is taken before the window is cut.
  EXPECT_EQ(leftOut, 7);
}

TEST(DirectoryListing, ListableNames) {
  struct Case {
    const char* name;
    bool listed;
  } cases[] = {
      {"RADIO1.MQP", true},   {"r-1_a.mqp", true},      {"12345678.MQP", true},
      {"123456789.MQP", false}, {"LONGERNAME1.MQP", false}, {"A.B.MQP", false},
      {".MQP", false},        {"MY FILE.MQP", false},   {"CON.MQP", false},
      {"aux.mqp", false},     {"Funk\xc3\xa4r.MQP", false}, {"TAB\tX.MQP", false},
      {"NOEXT", true},        {"A:B.MQP", true},  // a name the dialogs take as it is
  };
  for (const Case& c : cases) EXPECT_EQ(isListableName(c.name), c.listed) << c.name;
}

TEST(DirectoryListing, TheNoticeOfNamesLeftOut) {
  EXPECT_EQ(leftOutNotice(0), "");
  EXPECT_EQ(leftOutNotice(1), "1 file not listed: name longer than 8 characters or not allowed");
  EXPECT_EQ(leftOutNotice(12), "12 files not listed: names longer than 8 characters or not allowed");
  // With five digits the line is 69 characters long.
  EXPECT_LE(leftOutNotice(99999).size(), 76u);  // fits its line of the directory
}

TEST(DirectoryListing, MissingFolderListsNothing) {
  // The old entry must go even though nothing is found, because the slots are cleared before the
  // folder is read.
  std::vector<std::string> cells{"old"};
  EXPECT_EQ(listPersonalities(cells, 1, 70, "/nonexistent/folder/here", "MQP", false), 0);
  EXPECT_TRUE(cells.empty());
}

TEST(DirectoryListing, PatternNamesFolderAndExtension) {
  EXPECT_EQ(directoryPattern("/shop", "MQP"), "/shop/*.MQP");
}

// The selection after a listing: the name itself, the one after a name that has gone, the last
// when nothing follows, the first for no name; on the page that turnPage reaches it on.
TEST(DirectorySelection, SelectsByNameOnItsPage) {
  const std::vector<std::string> three{"BACK1", "fire1", "FLEET1"};
  struct Case {
    const char* want;
    int first_index;
    int cell;
  } cases[] = {
      {"FLEET1", 1, 2}, {"BACK1", 1, 0},
      {"FIRE1", 1, 1},    // another case of the same name
      {"CAR", 1, 1},      // gone: the next name, fire1
      {"FIRE0", 1, 1},
      {"ZULU", 1, 2},     // nothing after it: the last name
      {"", 1, 0},         // no name: the first
  };
  for (const Case& c : cases) {
    DirectorySelection d = selectCell(three, c.want);
    EXPECT_EQ(d.first_index, c.first_index) << c.want;
    EXPECT_EQ(d.cell, c.cell) << c.want;
  }
  // 140 names: pages start at 1, 70 and 139, each repeating the last name of the one before.
  std::vector<std::string> many;
  for (int i = 1; i <= 140; ++i) many.push_back(numbered(i));
  const Case paged[] = {{"P001", 1, 0},  {"P070", 1, 69},  {"P071", 70, 1},
                        {"P139", 70, 69}, {"P140", 139, 1}};
  for (const Case& c : paged) {
    DirectorySelection d = selectCell(many, c.want);
    EXPECT_EQ(d.first_index, c.first_index) << c.want;
    EXPECT_EQ(d.cell, c.cell) << c.want;
  }
  DirectorySelection none = selectCell({}, "FIRE1");
  EXPECT_EQ(none.first_index, 1);
  EXPECT_EQ(none.cell, 0);
}

}  // namespace
}  // namespace mrqp
