/*
 * Runs a small shell script as the child to see the arguments and exit status come through, then
 * checks programs that must be refused.
 */
#include "launch.h"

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
  // The script records its argument count and first three arguments. The temporary stream closes
  // here, before the start; a file still open for writing can be refused for execution.
  std::ofstream(prog) << "#!/bin/sh\nprintf '[%s][%s][%s][%s]' \"$#\" \"$1\" \"$2\" \"$3\" > '"
                      << out << "'\nexit 3\n";
  ASSERT_EQ(::chmod(prog.c_str(), 0700), 0);
  EXPECT_EQ(runChild(prog, {"NONE", "RADIO_VER_ID", std::string(16, 'F')}, true), 3);
  EXPECT_EQ(readAll(out), "[3][NONE][RADIO_VER_ID][FFFFFFFFFFFFFFFF]");
}

TEST(RunChild, AMissingOrUnrunnableProgramIsNotStarted) {
  test::TempDir dir;
  EXPECT_EQ(runChild(dir.file("mrqpwt"), {"NONE"}, true), -1);
  // Created without execute permission, so it exists but cannot run.
  std::ofstream(dir.file("plain")) << "data";
  EXPECT_EQ(runChild(dir.file("plain"), {}, true), -1);
  EXPECT_EQ(runChild("", {}, true), -1);
}

TEST(SuiteProgram, LiesBesideTheMenu) {
  EXPECT_EQ(suiteProgram("/opt/mrqp/bin", "mrqpwt"), "/opt/mrqp/bin/mrqpwt");
}

}  // namespace
}  // namespace mrqp
