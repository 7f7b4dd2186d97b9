// The save dialog's rules without a terminal: the titles, the path saved to, the name rules
// for new names in existing and missing folders, and the atomic save's two failures.

#include "savedialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "tempdir.h"

namespace mrqp {
namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing file and an empty one look alike here.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The leading blanks are part of each title and are compared exactly. SAVE_PERSONALITY has no case
// of its own and reaches the default branch.
TEST(SaveDialogTitle, ByKind) {
  EXPECT_EQ(saveDialogTitle(SAVE_PERSONALITY), "  Save Personality");
  EXPECT_EQ(saveDialogTitle(SAVE_FREQUENCY_SET), " Save Frequency Set");
  EXPECT_EQ(saveDialogTitle(SAVE_GROUP_SET), "  Save Group Set");
}

// The last case has an empty extension, which must not leave a dot at the end of the name.
TEST(SavePath, SeparatorOnlyWhenNeeded) {
  EXPECT_EQ(savePath("/shop/radios", "FLEET1", "MQP"), "/shop/radios/FLEET1.MQP");
  EXPECT_EQ(savePath("/shop/radios/", "FLEET1", "MQP"), "/shop/radios/FLEET1.MQP");
  EXPECT_EQ(savePath("", "FLEET1", "MQP"), "FLEET1.MQP");
  EXPECT_EQ(savePath("/shop", "FLEET1", ""), "/shop/FLEET1");
}

struct NameCase {
  const char* folder;
  const char* name;
  bool folderExists;
  // The expected refusal; an empty view means that the name is accepted.
  std::string_view message;
};

// The dotted and spaced folders appear both ways: "/home/shop/my.radios" exists and passes, while
// "/home/new.dir" is missing, so its dot is checked as part of the whole path and refused.
TEST(SaveNameError, NewNamesFollowTheRulesAndExistingFoldersAreTakenAsTheyAre) {
  const NameCase cases[] = {
      {"/home/shop/my.radios", "FLEET1", true, {}},
      {"/home/shop/radio files", "FLEET1", true, {}},
      {"/home/shop", "", true, "Must specify a file name"},
      {"/home/shop", "TOOLONGNAME", true, "File name invalid, too many chars."},
      {"/home/shop", "MY.FILE", true, "Multiple periods not allowed"},
      {"/home/shop", "A B", true, "Invalid characters in file name."},
      {"/home/shop", "CON", true, "Invalid file name."},
      {"/home/shop", "C:X", true, "Invalid drive specified."},
      {"/home/new.dir", "FLEET1", false, "Must specify a file name"},
      {"/home/new dir", "FLEET1", false, "Invalid characters in file name."},
      {"/home/newdir", "FLEET1", false, {}},
  };
  for (const NameCase& k : cases)
    EXPECT_EQ(saveNameError(k.folder, k.name, "MQP", k.folderExists), k.message)
        << k.folder << " " << k.name;
}

TEST(SaveBlock, SavesAndTellsAMissingFolderApart) {
  test::TempDir dir;
  const std::uint8_t data[4] = {1, 2, 3, 4};
  std::string path = dir.file("A.MQP");
  EXPECT_EQ(saveBlock(path, data, sizeof data), SaveOutcome::SAVED);
  EXPECT_EQ(contents(path), std::string("\x01\x02\x03\x04", 4));
  // The folder "missing" is never created, so the save fails before any data could be written.
  EXPECT_EQ(saveBlock(dir.file("missing/A.MQP"), data, sizeof data), SaveOutcome::CANNOT_OPEN);
}

// The 0 row stands for a save that failed without setting errno, the state saveBlock prepares by
// clearing it.
TEST(SaveFailure, OnlyAWriteThatRanOutOfRoomIsAFullDisk) {
  const std::pair<int, SaveOutcome> cases[] = {
      {ENOSPC, SaveOutcome::DISK_FULL},   {EDQUOT, SaveOutcome::DISK_FULL},
      {EIO, SaveOutcome::DISK_FULL},      {EFBIG, SaveOutcome::DISK_FULL},
      {EACCES, SaveOutcome::CANNOT_OPEN}, {ENOENT, SaveOutcome::CANNOT_OPEN},
      {EISDIR, SaveOutcome::CANNOT_OPEN}, {EROFS, SaveOutcome::CANNOT_OPEN},
      {ENAMETOOLONG, SaveOutcome::CANNOT_OPEN}, {0, SaveOutcome::CANNOT_OPEN},
  };
  for (const auto& [err, outcome] : cases) EXPECT_EQ(saveFailure(err), outcome) << err;
}

// Mode 0555 stops new entries in the folder but leaves the old file's own mode alone. A save that
// wrote over the file in place could still succeed, so the refusal also shows that the data goes
// through a new file.
TEST(SaveBlock, ReadOnlyFolderCannotBeOpenedAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  test::TempDir dir;
  std::string path = dir.file("A.MQP");
  // The temporary stream closes at the end of this statement, so "old" is on disk before the mode
  // changes.
  std::ofstream(path, std::ios::binary) << "old";
  ::chmod(dir.path().c_str(), 0555);
  const std::uint8_t data[2] = {9, 9};
  // EXPECT rather than ASSERT, so that a failure here still lets the test restore the folder's
  // mode.
  EXPECT_EQ(saveBlock(path, data, sizeof data), SaveOutcome::CANNOT_OPEN);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(contents(path), "old");
}

}  // namespace
}  // namespace mrqp
