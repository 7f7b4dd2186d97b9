// The screen programs on terminals they cannot use: each says so on standard error and ends
// with its failure status (mrqpmenu 1; mrqpwt and mrqprd their "nothing done" status 0),
// touching no file.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tempdir.h"
#include "terminal.h"

namespace mrqp::test {
namespace {

struct Program {
  const char* name;
  std::vector<std::string> args;
  int status;  // the status that says nothing was done
};

const Program PROGRAMS[] = {
    {"mrqpmenu", {}, 1},
    {"mrqpwt", {"NONE", "RADIO_VER_ID", "FFFFFFFFFFFFFFFF"}, 0},
    {"mrqprd", {"TRUCK.MQP"}, 0},
};

// How the terminal is unusable, and the reason the message gives.
struct Setting {
  const char* what;
  const char* term;  // nullptr: TERM unset
  const char* reason;
};

const Setting SETTINGS[] = {
    {"TERM unset", nullptr, "TERM is not set"},
    {"TERM unknown", "nosuchterm", "the terminal type \"nosuchterm\" is unknown"},
    {"TERM dumb", "dumb", "the terminal type \"dumb\" cannot place the cursor"},
};

class ScreenStart : public ::testing::Test {
 protected:
  std::vector<std::string> folderContents() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::vector<std::pair<std::string, std::string>> ports() {
    return {{"MRQP_COM1", dir.file("no-port")}, {"MRQP_COM2", dir.file("no-port")}};
  }

  TempDir dir;
};

TEST_F(ScreenStart, UnusableTerminalsAreReportedWithTheFailureStatus) {
  for (const Program& p : PROGRAMS) {
    for (const Setting& s : SETTINGS) {
      SCOPED_TRACE(std::string(p.name) + ", " + s.what);
      TerminalOptions o;
      o.cwd = dir.path();
      o.env = ports();
      std::string program = std::string(MRQP_BIN_DIR) + "/" + p.name;
      if (s.term) {
        o.term = s.term;
        o.argv = {program};
      } else {
        o.argv = {"/usr/bin/env", "-u", "TERM", program};
      }
      o.argv.insert(o.argv.end(), p.args.begin(), p.args.end());
      Terminal t(o);
      ASSERT_TRUE(t.started());
      EXPECT_EQ(t.waitExit(), p.status) << t.last().dump();
      // What the program wrote to the terminal: the message and nothing of a screen.
      std::string out = t.output();
      for (int i = 0; i < 250 && out.find("cursor addressing") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the pane's log lags
        out = t.output();
      }
      EXPECT_NE(out.find(std::string(p.name) + ": cannot start the screen: " + s.reason + "."),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("cursor addressing"), std::string::npos) << out;
      EXPECT_EQ(out.find('\033'), std::string::npos) << "no terminal sequences: " << out;
      EXPECT_TRUE(folderContents().empty());
    }
  }
}

TEST_F(ScreenStart, WithoutATerminalTheProgramsSaySo) {
  for (const Program& p : PROGRAMS) {
    SCOPED_TRACE(p.name);
    std::string cmd = "cd '" + dir.path() + "' && MRQP_COM1='" + dir.file("no-port") +
                      "' MRQP_COM2='" + dir.file("no-port") + "' TERM=xterm '" +
                      std::string(MRQP_BIN_DIR) + "/" + p.name + "'";
    for (const std::string& a : p.args) cmd += " '" + a + "'";
    cmd += " </dev/null 2>&1";
    std::FILE* f = ::popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    int st = ::pclose(f);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), p.status) << out;
    EXPECT_NE(out.find(std::string(p.name) + ": cannot start the screen: standard input is not a terminal."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\033'), std::string::npos) << "no terminal sequences: " << out;
    EXPECT_TRUE(folderContents().empty());
  }
}

}  // namespace
}  // namespace mrqp::test
