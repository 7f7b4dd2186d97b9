// Every program answers --help and --version and refuses an unknown option before it
// touches anything: the folder it runs in is the same afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {



std::string text(const std::string& path) {
  std::vector<std::uint8_t> b = readBytes(path);
  return std::string(b.begin(), b.end());
}

ConsoleRun runIn(const std::string& folder, const std::string& program, const std::string& argv0,
          const std::vector<std::string>& args, const std::string& logs) {
  return runConsoleProgram(folder, program, argv0, args, logs);
}

// Every file of the folder with its contents.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = text(e.path().string());
  return files;
}

struct ProgramCase {
  const char* program;
  const char* argv0;  // as the program is started: "" for the radio programs from the menu
};

const ProgramCase PROGRAMS[] = {
    {"mrqpmenu", "mrqpmenu"}, {"mrqpwt", ""}, {"mrqprd", ""}, {"mrqppt", "mrqppt"},
    {"mrqpconv", "mrqpconv"}, {"mrqpcheck", "mrqpcheck"}, {"mrqpdiff", "mrqpdiff"},
    {"mrqplog", "mrqplog"}, {"mrqpfleet", "mrqpfleet"},
};

struct OptionCase {
  std::vector<std::string> args;
  int status;
  bool on_stdout;           // the text goes to standard output (else standard error)
  std::vector<std::string> shown;  // parts of the text; "NAME" stands for the program
};

const OptionCase OPTIONS[] = {
    {{"--help"}, 0, true, {"usage: NAME", "--version"}},
    {{"--version"}, 0, true, {"NAME (MRQ suite) " MRQP_VERSION "\n"}},
    {{"--frequency=151.805"}, 2, false, {"NAME: unknown option --frequency=151.805", "usage: NAME"}},
    // The radio programs' own arguments after an option do not make it a command line.
    {{"--help", "FLEET.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"}, 0, true, {"usage: NAME"}},
};

std::string named(std::string s, const std::string& program) {
  for (std::size_t at; (at = s.find("NAME")) != std::string::npos;) s.replace(at, 4, program);
  return s;
}

TEST(ProgramOptions, HelpVersionAndUnknownOptionTouchNothing) {
  TempDir folder, logs;
  ASSERT_TRUE(savePersonality(folder.file("FLEET.MQP"), newPersonality(2, 1, 1)));
  ASSERT_TRUE(writeBytes(folder.file("OLD.MQS"), std::vector<std::uint8_t>(1424, 0)));
  ASSERT_TRUE(writeBytes(folder.file("NEW.MRQ"), std::vector<std::uint8_t>(796, 0)));
  const auto before = snapshot(folder.path());
  for (const ProgramCase& p : PROGRAMS) {
    for (const OptionCase& o : OPTIONS) {
      SCOPED_TRACE(std::string(p.program) + " " + o.args[0]);
      ConsoleRun r = runIn(folder.path(), p.program, p.argv0, o.args, logs.path());
      EXPECT_EQ(r.status, o.status) << r.out << r.err;
      const std::string& shown = o.on_stdout ? r.out : r.err;
      for (const std::string& part : o.shown)
        EXPECT_NE(shown.find(named(part, p.program)), std::string::npos)
            << "\"" << named(part, p.program) << "\" not in\n" << shown;
      EXPECT_EQ(snapshot(folder.path()), before);
    }
  }
}

// The simulator and the image tool parse their own options, and tell the same version.
TEST(ProgramOptions, ToolsTellTheVersion) {
  TempDir folder, logs;
  for (const char* program : {"mrqpsim", "mrqpimage"}) {
    SCOPED_TRACE(program);
    ConsoleRun r = runIn(folder.path(), program, program, {"--version"}, logs.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(program) + " (MRQ suite) " MRQP_VERSION "\n");
    ConsoleRun h = runIn(folder.path(), program, program, {"--help"}, logs.path());
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_NE(h.out.find("sage: "), std::string::npos) << h.out;  // "usage: " or "Usage: "
    ConsoleRun u = runIn(folder.path(), program, program, {"--frobnicate"}, logs.path());
    EXPECT_EQ(u.status, 2);
    EXPECT_NE(u.err.find("--frobnicate"), std::string::npos) << u.err;
  }
  EXPECT_TRUE(snapshot(folder.path()).empty());
}

// The converter takes no arguments at all: a word that is no option is refused as well,
// and nothing is converted.
TEST(ProgramOptions, ConverterRefusesAnyArgument) {
  TempDir folder, logs;
  ASSERT_TRUE(writeBytes(folder.file("OLD.MQS"), std::vector<std::uint8_t>(1424, 0)));
  ConsoleRun r = runIn(folder.path(), "mrqpconv", "mrqpconv", {"OLD.MQS"}, logs.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: mrqpconv"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("OLD.MQP")));
}

// The programs' own command lines still run: a report to standard output, and the report
// of a personality whose name only looks like an option when it is named as a path.
TEST(ProgramOptions, CommandLinesKeepWorking) {
  TempDir folder, logs;
  ASSERT_TRUE(savePersonality(folder.file("--help"), newPersonality(2, 1, 1)));
  ConsoleRun r = runIn(folder.path(), "mrqppt", "mrqppt", {"./--help"}, logs.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nPersonality: ./--help"), std::string::npos) << r.out;
  // With no arguments the radio programs say how they are used and do nothing (status 0).
  for (const char* program : {"mrqpwt", "mrqprd"}) {
    SCOPED_TRACE(program);
    ConsoleRun u = runIn(folder.path(), program, "", {}, logs.path());
    EXPECT_EQ(u.status, 0);
    EXPECT_NE(u.err.find(std::string("usage: ") + program), std::string::npos) << u.err;
  }
}

}  // namespace
}  // namespace mrqp::test
