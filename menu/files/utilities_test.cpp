/*
 * Exercises the port check, the folder helpers and the personality calls against real files, a
 * pseudo-terminal and a pipe in temporary folders. Two of the tests move the working folder of the
 * process and put it back at their end, because relative paths used later depend on it. The
 * personality tests share a fixture that holds their folder.
 */
#include "utilities.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files.h"
#include "tempdir.h"

namespace mrqp {
namespace {

void writeBytes(const std::string& path, std::size_t n, char fill = 'x') {
  // The stream is a temporary, so the file is flushed and closed when the statement ends and its
  // full size is visible to the code under test.
  std::ofstream(path, std::ios::binary) << std::string(n, fill);
}

// Sets an environment variable for one scope and puts the former state back at its end. A variable
// that was unset is removed again rather than left empty, which is why had_ is kept beside old_.
// The name is held as a pointer, so it must outlive the object; the tests pass literals.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, since setenv may invalidate the pointer from
    // getenv.
    const char* old = std::getenv(name);
    if (old) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(PortPresence, OnlyADigitWhoseDeviceIsATerminalCounts) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  // The slave side cannot be opened until it is unlocked, so this comes before its name is handed
  // to the port check. The master stays open until both blocks have run.
  ASSERT_EQ(::unlockpt(master), 0);
  std::string slave = ::ptsname(master);
  test::TempDir dir;
  writeBytes(dir.file("plain"), 3);
  {
    ScopedEnv a("MRQP_COM1", slave);
    // A regular file exists but is no terminal, so digit 2 fails although its path is valid.
    ScopedEnv b("MRQP_COM2", dir.file("plain"));
    EXPECT_TRUE(portDigitPresent('1'));
    EXPECT_FALSE(portDigitPresent('2'));
    EXPECT_FALSE(portDigitPresent('3'));
    EXPECT_FALSE(portDigitPresent('0'));
    EXPECT_FALSE(portDigitPresent(' '));
  }
  {
    ScopedEnv a("MRQP_COM1", dir.file("missing"));
    // With the terminal moved to the second variable the answers swap, which shows that each digit
    // follows its own variable.
    ScopedEnv b("MRQP_COM2", slave);
    EXPECT_FALSE(portDigitPresent('1'));
    EXPECT_TRUE(portDigitPresent('2'));
  }
  ::close(master);
}

TEST(MakeDirectories, CreatesEveryMissingLevel) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("A").c_str(), 0700), 0);
  makeDirectories(dir.file("A/B/C"));
  EXPECT_TRUE(dirExists(dir.file("A/B/C")));
  // With the trailing slash the loop already makes "X/Y"; the last mkdir then meets an existing
  // folder, which does no harm.
  makeDirectories(dir.file("X/Y/"));
  EXPECT_TRUE(dirExists(dir.file("X/Y")));
}

TEST(ExistingFolderPrefix, EndsAfterTheLongestExistingFolder) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("old.stuff").c_str(), 0700), 0);
  writeBytes(dir.file("plain"), 3);
  const std::size_t base = dir.path().size() + 1;  // the folder and its "/"
  // "old.stuff" has 9 characters. Given whole, it counts without a slash, hence 9; with more path
  // behind it the slash is counted too, hence 10.
  EXPECT_EQ(existingFolderPrefix(dir.file("old.stuff")), base + 9);  // the whole path
  EXPECT_EQ(existingFolderPrefix(dir.file("old.stuff/NEW/X")), base + 10);
  EXPECT_EQ(existingFolderPrefix(dir.file("NEW")), base);
  EXPECT_EQ(existingFolderPrefix(dir.file("plain/X")), base);  // a file is no folder
  EXPECT_EQ(existingFolderPrefix("/"), 1u);
  EXPECT_EQ(existingFolderPrefix("/no-such-folder-here/X"), 1u);
  EXPECT_EQ(existingFolderPrefix(""), 0u);
  std::string before = workingDirectory();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  EXPECT_EQ(existingFolderPrefix("NEW/X"), 0u);  // relative: from the working folder
  EXPECT_EQ(existingFolderPrefix("old.stuff/NEW"), 10u);
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(EnterDirectory, GivesTheFullNameOrFails) {
  test::TempDir dir;
  std::string before = workingDirectory();
  ASSERT_EQ(::mkdir(dir.file("SUB").c_str(), 0700), 0);
  std::string full;
  ASSERT_TRUE(enterDirectory(dir.path(), full));
  ASSERT_TRUE(enterDirectory("SUB", full));  // relative to the folder just entered
  // getcwd gives a path with symbolic links resolved, which may differ from dir.path(), so only
  // the end of the name is compared with fixed text.
  EXPECT_EQ(full, workingDirectory());
  EXPECT_EQ(full.substr(full.size() - 4), "/SUB");
  EXPECT_FALSE(enterDirectory(dir.file("NONE"), full));
  EXPECT_FALSE(enterDirectory("", full));
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

// Googletest builds a new fixture object for each test, so no files carry over from one to the
// next.
class PersonalityFiles : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(PersonalityFiles, DeleteRemovesOnlyAPersonality) {
  // Stored in lower case and deleted below as "GOOD" with "MQP", so the match without regard to
  // case is covered too.
  writeBytes(dir.file("good.mqp"), PERSONALITY_SIZE);
  writeBytes(dir.file("SHORT.MQP"), PERSONALITY_SIZE - 1);
  ASSERT_EQ(::mkdir(dir.file("FOLDER.MQP").c_str(), 0700), 0);

  EXPECT_EQ(deletePersonalityFile(dir.path(), "NONE", "MQP"), DeleteResult::NOT_FOUND);
  EXPECT_EQ(deletePersonalityFile(dir.path(), "SHORT", "MQP"), DeleteResult::WRONG_TYPE);
  EXPECT_TRUE(fileExists(dir.file("SHORT.MQP")));
  EXPECT_EQ(deletePersonalityFile(dir.path(), "FOLDER", "MQP"), DeleteResult::WRONG_TYPE);
  EXPECT_EQ(deletePersonalityFile(dir.path(), "GOOD", "MQP"), DeleteResult::DELETED);
  EXPECT_FALSE(fileExists(dir.file("good.mqp")));
}

TEST_F(PersonalityFiles, DeleteReportsAFolderThatRefuses) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may delete anywhere";
  ASSERT_EQ(::mkdir(dir.file("RO").c_str(), 0700), 0);
  writeBytes(dir.file("RO/P.MQP"), PERSONALITY_SIZE);
  // Removing a file needs write permission on its folder, not on the file. Mode 0500 still allows
  // lookup, so the size and type checks pass and unlink is the step that fails. The mode is put
  // back afterwards so that the contents can be removed.
  ASSERT_EQ(::chmod(dir.file("RO").c_str(), 0500), 0);
  EXPECT_EQ(deletePersonalityFile(dir.file("RO"), "P", "MQP"), DeleteResult::FAILED);
  ::chmod(dir.file("RO").c_str(), 0700);
}

TEST_F(PersonalityFiles, LoadAcceptsExactlyTheRecordLength) {
  writeBytes(dir.file("A.MQP"), PERSONALITY_SIZE - 1);
  writeBytes(dir.file("B.MQP"), PERSONALITY_SIZE + 1);
  // With every byte 0x5a, a two-byte field reads 0x5a5a in either byte order.
  writeBytes(dir.file("c.Mqp"), PERSONALITY_SIZE, '\x5a');
  ASSERT_EQ(::mkdir(dir.file("D.MQP").c_str(), 0700), 0);
  // Nothing writes to this pipe, so an ordinary open for reading would block; the test can finish
  // only if the type is checked first.
  ASSERT_EQ(::mkfifo(dir.file("E.MQP").c_str(), 0600), 0);
  Personality p;
  EXPECT_EQ(loadPersonalityFile(dir.path(), "NONE", "MQP", p), LoadResult::CANNOT_OPEN);
  EXPECT_EQ(loadPersonalityFile(dir.path(), "A", "MQP", p), LoadResult::WRONG_LENGTH);
  EXPECT_EQ(loadPersonalityFile(dir.path(), "B", "MQP", p), LoadResult::WRONG_LENGTH);
  EXPECT_EQ(loadPersonalityFile(dir.path(), "D", "MQP", p), LoadResult::WRONG_LENGTH);
  EXPECT_EQ(loadPersonalityFile(dir.path(), "E", "MQP", p), LoadResult::WRONG_LENGTH);
  EXPECT_EQ(loadPersonalityFile(dir.path(), "C", "MQP", p), LoadResult::LOADED);
  EXPECT_EQ(p.option_bits, 0x5a5a);
}

}  // namespace
}  // namespace mrqp
