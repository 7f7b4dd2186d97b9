#include "launch.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
