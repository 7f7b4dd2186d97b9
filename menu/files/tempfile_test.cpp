/*
 * Checks that temporary files get their own names in the folder TMPDIR names, hold what is
 * written, and vanish both at the end of their scope and when a signal kills the program. Each
 * file test points TMPDIR at a fresh folder, so counting that folder's entries shows what was made
 * or left behind. The signal test needs a child process, since the signal ends whoever receives
 * it.
 */
#include "tempfile.h"

#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

// Points TMPDIR at a folder for the life of the object.
class TmpDirVariable {
 public:
  // TMPDIR is read when a TempFile is made, so this object must be declared before it.
  explicit TmpDirVariable(const std::string& dir) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer getenv gave.
    if (had_) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  // An unset variable is removed again rather than set to "", so later tests find it as it was.
  ~TmpDirVariable() {
    if (had_) ::setenv("TMPDIR", old_.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

 private:
  bool had_ = false;
  std::string old_;
};

std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(TempFile, IsAPrivateUniqueFileInTmpdirRemovedAtTheEnd) {
  test::TempDir dir;
  TmpDirVariable var(dir.path());
  std::string first;
  {
    TempFile a;
    TempFile b;
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    first = a.path();
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(std::filesystem::path(a.path()).parent_path(), dir.path());
    struct stat st {};
    ASSERT_EQ(::stat(a.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_TRUE(a.write(bytes, 3));
    EXPECT_EQ(test::readBytes(a.path()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(entries(dir.path()), 2u);
  }
  EXPECT_EQ(entries(dir.path()), 0u);
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(TempFile, ANameTakenByAUsersFileIsNeverUsed) {
  test::TempDir dir;
  TmpDirVariable var(dir.path());
  // A personality called TEMP in that folder stays as it is.
  ASSERT_TRUE(test::writeBytes(dir.file("temp.MQP"), {9, 9}));
  {
    TempFile t;
    ASSERT_TRUE(t.ok());
    EXPECT_NE(t.path(), dir.file("temp.MQP"));
  }
  EXPECT_EQ(test::readBytes(dir.file("temp.MQP")), (std::vector<std::uint8_t>{9, 9}));
}

TEST(TempFile, AFolderThatCannotTakeItGivesNoFile) {
  test::TempDir dir;
  // The folder is never made, so creating the file fails, the path stays empty and write refuses.
  TmpDirVariable var(dir.file("missing"));
  TempFile t;
  EXPECT_FALSE(t.ok());
  const std::uint8_t b = 0;
  EXPECT_FALSE(t.write(&b, 1));
}

TEST(TempFile, IsRemovedWhenTheProgramIsKilled) {
  test::TempDir dir;
  TmpDirVariable var(dir.path());
  for (int sig : {SIGTERM, SIGHUP}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TempFile t;
      char c = t.ok() ? 'y' : 'n';
      // Sent after the constructor has returned, so the file exists and the handler is in place
      // before the parent sends the signal.
      if (::write(ready[1], &c, 1) != 1) ::_exit(3);
      // The child never leaves this loop, so the destructor cannot be what removes the file.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // The parent has closed its own write end; otherwise this read would wait forever if the child
    // died without writing.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(entries(dir.path()), 1u);
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The handler removes the files, restores the default action and raises the signal again, so
    // the child still counts as killed by it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(entries(dir.path()), 0u) << "signal " << sig;
  }
}

TEST(TempFolder, IsTmpdirOrTmp) {
  {
    TmpDirVariable var("/var/spool/shop");
    EXPECT_EQ(tempFolder(), "/var/spool/shop");
  }
  {
    // Set but empty counts the same as unset.
    TmpDirVariable var("");
    EXPECT_EQ(tempFolder(), "/tmp");
  }
}

}  // namespace
}  // namespace mrqp
