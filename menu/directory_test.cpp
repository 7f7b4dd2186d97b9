/*
 * Checks the directory's listing and paging against real files in temporary folders. The paging
 * tests drive turnPage and listPersonalities through one DirectoryPage, as the form does, and pin
 * down pages of 70 names that overlap by one. The listing tests cover matching, sorting, cutting
 * and leaving out of names.
 */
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

// Zero padding makes the sorted order equal the numeric order, so expected pages can be written as
// number ranges.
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
    // The count goes back into the page because turnPage sees nothing but the page; without it the
    // next key could not tell a full page from a short one.
    page.found = listPersonalities(cells, page.first_index, DIR_PAGE_SIZE, dir.path(), "MQP",
                                   false);
    return cells;
  }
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
  page.first_index = 0;
  EXPECT_TRUE(key(false).empty());
  EXPECT_EQ(page.found, 0);
  // Zero names give the same answer as one name: hiding starts at the second cell, so the cursor
  // still has a place to stand.
  EXPECT_EQ(firstHiddenCell(page.found), 4);
  EXPECT_TRUE(key(true).empty());
  EXPECT_EQ(page.first_index, 1);
}

TEST_F(DirectoryPaging, SeventyFilesPageDownToTheSeventiethAlone) {
  makeFiles(70);
  EXPECT_EQ(list(), names(1, 70));
  EXPECT_EQ(firstHiddenCell(page.found), 73);
  // A page step is 69, so 1 + 69 = 70 and the last name of one page opens the next.
  EXPECT_EQ(key(true), names(70, 70));
  EXPECT_EQ(firstHiddenCell(page.found), 4);
}

TEST_F(DirectoryPaging, OneHundredThirtyEightFilesStopOnTheSecondPage) {
  makeFiles(138);
  EXPECT_EQ(list(), names(1, 70));
  EXPECT_EQ(key(true), names(70, 138));
  EXPECT_EQ(page.found, 69);
  // The second page holds 138 - 70 + 1 = 69 names, one short of full, so a further page down stays
  // there.
  EXPECT_EQ(key(true), names(70, 138));
  EXPECT_EQ(key(false), names(1, 70));
  EXPECT_EQ(key(false), names(1, 70));
}

TEST_F(DirectoryPaging, OneHundredThirtyNineFilesReachTheLastNameAlone) {
  makeFiles(139);
  // Fills page.found before the first key; turnPage depends on it.
  list();
  EXPECT_EQ(key(true), names(70, 139));
  // Names 70 to 139 fill the page, so the step is taken once more: 70 + 69 = 139.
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
  // Starts at the second name with room for one; the extension is kept as the file spells it.
  EXPECT_EQ(listPersonalities(cells, 2, 1, dir.path(), "mqp", true), 1);
  EXPECT_EQ(cells, (std::vector<std::string>{"beta.mqp"}));
  // A start below 1 lists from the first name.
  EXPECT_EQ(listPersonalities(cells, -5, 70, dir.path(), "MQS", false), 1);
}

TEST(DirectoryListing, OddNamesAreCutOrLeftOut) {
  test::TempDir dir;
  touch(dir.file(".hidden.MQP"));
  touch(dir.file(".MQP"));
  touch(dir.file("AVERYLONGPERSONALITYNAME.MQP"));
  touch(dir.file("MY.FILE.MQP"));
  touch(dir.file("Funk\xc3\xa4r.MQP"));
  ASSERT_EQ(::mkdir(dir.file("FOLDER.MQP").c_str(), 0700), 0);
  std::vector<std::string> cells;
  listPersonalities(cells, 1, 70, dir.path(), "MQP", false);
  // Names are cut at the first dot and then at eight characters. Those starting with a dot and the
  // folder are left out, although their endings match.
  EXPECT_EQ(cells, (std::vector<std::string>{"AVERYLON", "Funk\xc3\xa4r", "MY"}));
}

TEST(DirectoryListing, MissingFolderListsNothing) {
  // The old entry shows that the list is emptied even when the folder cannot be read.
  std::vector<std::string> cells{"old"};
  EXPECT_EQ(listPersonalities(cells, 1, 70, "/nonexistent/folder/here", "MQP", false), 0);
  EXPECT_TRUE(cells.empty());
}

TEST(DirectoryListing, PatternNamesFolderAndExtension) {
  EXPECT_EQ(directoryPattern("/shop", "MQP"), "/shop/*.MQP");
}

}  // namespace
}  // namespace mrqp
