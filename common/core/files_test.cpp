/*
 * Checks the path building, case-blind look-up and folder listing of files.h, for the most part on
 * real files. The tests that need files make them with touch in a test::TempDir and compare the
 * names found with their spelling on disk, so the file system has to keep names apart that differ
 * only in case. FolderNames is held against the free functions on the same folder, then against
 * names added after it was read.
 */
#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tempdir.h"

namespace mrqp {
namespace {

// The stream is a temporary, so the file is written and closed before the function returns. A
// failure to create it is not reported here and shows only as a wrong look-up later.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(FilePaths, SeparatorOnlyWhenMissing) {
  EXPECT_EQ(joinPath("", "A.MQP"), "A.MQP");
  EXPECT_EQ(joinPath("shop", "A.MQP"), "shop/A.MQP");
  EXPECT_EQ(joinPath("shop/", "A.MQP"), "shop/A.MQP");
  EXPECT_EQ(joinPath("/", "A.MQP"), "/A.MQP");
  EXPECT_EQ(buildFilePath("shop", "FIRE1", "MQP"), "shop/FIRE1.MQP");
  EXPECT_EQ(buildFilePath("", "temp", "dat"), "temp.dat");
}

TEST(FilePaths, ExtensionText) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {{"MQP", true}, {"m", true},   {"LST", true}, {"", false},
                        {"MQPX", false}, {"A/B", false}, {"..", false}, {"A B", false},
                        {"*", false},  {"?", false},  {"A:", false}, {"\t", false}};
  for (const auto& c : cases) EXPECT_EQ(isExtensionText(c.text), c.ok) << c.text;
}

TEST(FileNames, CaseInsensitiveComparison) {
  EXPECT_TRUE(equalsNoCase("Fire1.Mqp", "FIRE1.MQP"));
  EXPECT_FALSE(equalsNoCase("FIRE1.MQP", "FIRE2.MQP"));
  EXPECT_FALSE(equalsNoCase("FIRE", "FIRE1"));
  EXPECT_TRUE(lessNoCase("alpha", "BETA"));
  EXPECT_FALSE(lessNoCase("BETA", "alpha"));
  EXPECT_TRUE(lessNoCase("AB", "abc"));
  // Names differing only in case keep one fixed order.
  EXPECT_NE(lessNoCase("abc", "ABC"), lessNoCase("ABC", "abc"));
}

TEST(FileNames, FindsAFileWhateverTheCaseOfItsName) {
  test::TempDir dir;
  touch(dir.file("patrol.mqp"));
  touch(dir.file("Fire1.MQP"));
  touch(dir.file("FIRE1.MQP"));
  EXPECT_EQ(findNameNoCase(dir.path(), "PATROL.MQP"), "patrol.mqp");
  EXPECT_EQ(findNameNoCase(dir.path(), "Fire1.MQP"), "Fire1.MQP");  // the exact name first
  // Both spellings match, and 'I' (0x49) sorts before 'i' (0x69), so FIRE1.MQP is the first.
  EXPECT_EQ(findNameNoCase(dir.path(), "fire1.mqp"), "FIRE1.MQP");  // else the first by name
  EXPECT_EQ(findNameNoCase(dir.path(), "TWOCH.MQP"), std::nullopt);
  EXPECT_EQ(resolvePathNoCase(dir.path(), "PATROL.MQP"), dir.file("patrol.mqp"));
  EXPECT_EQ(resolvePathNoCase(dir.path(), "NEW.MQP"), dir.file("NEW.MQP"));
}

TEST(FileNames, ListsFilesOfAnExtensionSortedWithoutCase) {
  test::TempDir dir;
  touch(dir.file("b.mqp"));
  touch(dir.file("A.MQP"));
  touch(dir.file("C.Mqp"));
  touch(dir.file("D.LST"));
  // A name without a dot has no extension, so this one must stay out of the list for "mqp".
  touch(dir.file("MQP"));
  // A folder with a matching extension has to be left out, as only regular files count.
  std::filesystem::create_directory(dir.file("E.MQP"));
  EXPECT_EQ(listFilesWithExtension(dir.path(), "mqp"),
            (std::vector<std::string>{"A.MQP", "b.mqp", "C.Mqp"}));
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(listFilesWithExtension(dir.file("nothing"), "MQP").empty());
  // The empty extension lists the files that have none, and builds names without a dot.
  EXPECT_EQ(listFilesWithExtension(dir.path(), ""), std::vector<std::string>{"MQP"});
  EXPECT_EQ(buildFilePath(dir.path(), "FLEET", ""), dir.file("FLEET"));
  EXPECT_EQ(buildFilePath(dir.path(), "FLEET", "MQP"), dir.file("FLEET.MQP"));
}

// The folder read once answers as the folder read for each look-up, also for the names
// added since.
TEST(FileNames, FolderReadOnceAnswersAsTheFolder) {
  test::TempDir dir;
  touch(dir.file("patrol.mqp"));
  touch(dir.file("Fire1.MQP"));
  touch(dir.file("FIRE1.MQP"));
  touch(dir.file("OLD.MQS"));
  touch(dir.file("new.mqs"));
  std::filesystem::create_directory(dir.file("DIR.MQS"));
  FolderNames names(dir.path());
  // Covers a match in another case, an exact name, two candidates and no match at all.
  for (const char* name : {"PATROL.MQP", "Fire1.MQP", "fire1.mqp", "TWOCH.MQP", "old.mqs"})
    EXPECT_EQ(names.findNoCase(name), findNameNoCase(dir.path(), name)) << name;
  EXPECT_EQ(names.filesWithExtension("MQS"), (std::vector<std::string>{"new.mqs", "OLD.MQS"}));
  EXPECT_EQ(names.filesWithExtension("mqs"), listFilesWithExtension(dir.path(), "MQS"));
  // Only the object learns the name and no file is made, so the answers from here on cannot be
  // compared with the folder.
  names.add("TWOCH.mqp");
  EXPECT_EQ(names.findNoCase("twoch.MQP"), "TWOCH.mqp");
  names.add("AFIRE1.MQP");  // not the same name in another case
  EXPECT_EQ(names.findNoCase("fire1.mqp"), "FIRE1.MQP");
  names.add("FIRE1.mqp");  // sorts after "FIRE1.MQP": the first by name stays
  EXPECT_EQ(names.findNoCase("fire1.Mqp"), "FIRE1.MQP");
}

TEST(ProgramFolder, HomeDirIsTheFolderOfTheRunningProgram) {
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  EXPECT_EQ(std::filesystem::path(homeDir()), self.parent_path());
  EXPECT_TRUE(dirExists(homeDir()));
  EXPECT_FALSE(fileExists(homeDir()));
}

}  // namespace
}  // namespace mrqp
