#include "launch.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "tempdir.h"

namespace mrqp {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(RunChild, PassesTheArgumentsInOrderWithAnEmptyProgramName) {
  test::TempDir dir;
  std::string prog = dir.file("child");
  std::string out = dir.file("out");
  std::ofstream(prog) << "#!/bin/sh\nprintf '[%s][%s][%s][%s]' \"$#\" \"$1\" \"$2\" \"$3\" > '"
                      << out << "'\nexit 3\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  EXPECT_EQ(runChild(prog, {"NONE", "RADIO_VER_ID", std::string(16, 'F')}, true), 3);
  EXPECT_EQ(readAll(out), "[3][NONE][RADIO_VER_ID][FFFFFFFFFFFFFFFF]");
}

TEST(RunChild, AMissingOrUnrunnableProgramIsNotStarted) {
  test::TempDir dir;
  EXPECT_EQ(runChild(dir.file("mrqpwt"), {"NONE"}, true), -1);
  std::ofstream(dir.file("plain")) << "data";
  EXPECT_EQ(runChild(dir.file("plain"), {}, true), -1);
  EXPECT_EQ(runChild("", {}, true), -1);
}

TEST(RunProgram, GivesTheWholeArgumentListAndTheInputFile) {
  test::TempDir dir;
  std::string prog = dir.file("spool");
  std::string out = dir.file("out");
  std::ofstream(prog) << "#!/bin/sh\necho \"[$1][$2]\" > '" << out << "'\ncat >> '" << out
                      << "'\necho noise\necho more noise >&2\nexit 0\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  std::ofstream(dir.file("report")) << "REPORT TEXT\n";
  ChildIo io;
  io.input = dir.file("report");
  io.quiet = true;
  EXPECT_EQ(runProgram(prog, {prog, "-d", "shop"}, io), 0);
  EXPECT_EQ(readAll(out), "[-d][shop]\nREPORT TEXT\n");
}

TEST(RunProgram, AnInterruptedChildLeavesTheWaitingProgramRunning) {
  test::TempDir dir;
  std::string prog = dir.file("child");
  // The child interrupts its parent and itself, as a Ctrl-C at the terminal would.
  std::ofstream(prog) << "#!/bin/sh\nkill -INT $PPID\nkill -INT $$\nsleep 1\nexit 0\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  EXPECT_EQ(runProgram(prog, {prog}), 128 + SIGINT);
  // Still here, and SIGINT is handled as before.
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// True when a process of that id is still there (a zombie counts as gone).
bool processAlive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool waitForFile(const std::string& path, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (!readAll(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A child that notes its process id, then waits for a long time in a grandchild of its own;
// on SIGTERM it notes that it was asked to end.
std::string longChild(test::TempDir& dir) {
  std::string prog = dir.file("long");
  std::ofstream(prog) << "#!/bin/sh\ntrap 'echo ended > \"" << dir.file("ended")
                      << "\"; kill $! 2>/dev/null; exit 7' TERM HUP\nsleep 1000 &\necho $$ $! > \""
                      << dir.file("pids") << "\"\nwait\n";
  ::chmod(prog.c_str(), 0700);
  return prog;
}

// The two processes of longChild once they are running.
std::pair<pid_t, pid_t> longChildPids(test::TempDir& dir) {
  EXPECT_TRUE(waitForFile(dir.file("pids"), 5000));
  std::istringstream in(readAll(dir.file("pids")));
  pid_t shell = 0, sleeper = 0;
  in >> shell >> sleeper;
  return {shell, sleeper};
}

// SIGTERM and SIGHUP to a waiting program go on to its child, which ends as it does when
// signalled itself; the waiting program then dies of the same signal (so that its own
// handlers give the terminal back and remove its files), nothing left running.
TEST(RunProgram, AKillingSignalGoesOnToTheChildAndThenEndsTheProgram) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    test::TempDir dir;
    std::string prog = longChild(dir);
    pid_t waiter = ::fork();
    ASSERT_GE(waiter, 0);
    if (waiter == 0) {
      runProgram(prog, {prog});
      ::_exit(0);  // only when the signal did not end this process
    }
    auto [shell, sleeper] = longChildPids(dir);
    ASSERT_GT(shell, 0);
    ASSERT_EQ(::kill(waiter, sig), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(readAll(dir.file("ended")), "ended\n");
    EXPECT_FALSE(processAlive(shell));
    for (int waited = 0; waited < 2000 && processAlive(sleeper); waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(processAlive(sleeper));
  }
}

// A child the menu may end (a print command) that ignores SIGTERM does not keep the killed
// program alive: it is killed after the grace time.
TEST(RunProgram, AnEndableChildThatIgnoresTheSignalIsKilledAfterTheGraceTime) {
  test::TempDir dir;
  std::string prog = dir.file("stubborn");
  std::ofstream(prog) << "#!/bin/sh\ntrap '' TERM HUP\necho $$ > \"" << dir.file("pids")
                      << "\"\nwhile :; do sleep 1; done\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    ChildIo io;
    io.timeout_seconds = 600;
    runProgram(prog, {prog}, io);
    ::_exit(0);
  }
  auto [shell, unused] = longChildPids(dir);
  ASSERT_GT(shell, 0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(waiter, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(processAlive(shell));
}

// A child under a time-out, or one whose wait is stopped, is ended with its whole process
// group; the wait says which happened.
TEST(RunProgram, ATimeOutOrAStopEndsTheChildWithItsGroup) {
  struct Case {
    const char* name;
    int timeout_seconds;
    int steps_before_stop;  // -1: never stopped
    int result;
  } cases[] = {{"time-out", 1, -1, CHILD_TIMED_OUT}, {"stopped", 0, 3, CHILD_STOPPED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string prog = longChild(dir);
    ChildIo io;
    io.timeout_seconds = c.timeout_seconds;
    int steps = 0;
    if (c.steps_before_stop >= 0) {
      io.step = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !readAll(dir.file("pids")).empty() ? ++steps < c.steps_before_stop : true;
      };
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runProgram(prog, {prog}, io), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    auto [shell, sleeper] = longChildPids(dir);
    EXPECT_FALSE(processAlive(shell));
    EXPECT_FALSE(processAlive(sleeper));
  }
}

// A child that ends by itself within its time is waited for as any other.
TEST(RunProgram, AChildThatEndsInTimeGivesItsStatus) {
  test::TempDir dir;
  std::string prog = dir.file("quick");
  std::ofstream(prog) << "#!/bin/sh\nexit 4\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  ChildIo io;
  io.timeout_seconds = 30;
  int steps = 0;
  io.step = [&] {
    ++steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
  };
  EXPECT_EQ(runProgram(prog, {prog}, io), 4);
}

TEST(FindCommand, LooksInThePathUnlessTheWordHasASlash) {
  test::TempDir dir;
  std::string prog = dir.file("lpr-stand-in");
  std::ofstream(prog) << "#!/bin/sh\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  EXPECT_EQ(findCommand(prog), prog);
  EXPECT_EQ(findCommand(dir.file("missing")), "");
  EXPECT_EQ(findCommand("sh").empty(), false);
  EXPECT_EQ(findCommand("no-such-command-in-any-folder"), "");
  EXPECT_EQ(findCommand(""), "");
}

TEST(SuiteProgram, LiesBesideTheMenu) {
  EXPECT_EQ(suiteProgram("/opt/mrqp/bin", "mrqpwt"), "/opt/mrqp/bin/mrqpwt");
}

}  // namespace
}  // namespace mrqp
