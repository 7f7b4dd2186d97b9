// The radio programs ended by a signal in the middle of a transfer: they die of the signal
// (so no caller takes the run for a success), give the terminal back and leave every file
// whole.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

struct SignalCase {
  const char* name;
  int signal;
};

const SignalCase SIGNALS[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

class InterruptTest : public RadioProgramTest {
 protected:
  // The terminal's modes are saved in the program's shell once it has ended.
  void saveModesAfterRun() { after_run = "stty -a > " + path("stty-after"); }

  // The modes the shell had before the program: line editing, echo and the signal keys.
  void expectTerminalGivenBack() {
    std::vector<std::uint8_t> bytes = readBytes(path("stty-after"));
    std::string stty(bytes.begin(), bytes.end());
    ASSERT_FALSE(stty.empty()) << "stty did not run";
    for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-opost"})
      EXPECT_EQ(stty.find(off), std::string::npos) << off << " in\n" << stty;
  }

  // Nothing but the files the test put there, the simulator's, the shell's and the fleet
  // log.
  void expectNoStrayFiles(const std::vector<std::string>& expected) {
    for (const auto& e : std::filesystem::directory_iterator(dir->path())) {
      std::string name = e.path().filename().string();
      if (name.rfind("exit-status-", 0) == 0 || name == "stty-after" || name == "COM1" ||
          name == "sim.log" || name == "sim.stdout" || name == "radio.in" || name == "radio.out" ||
          name.rfind("mrqplog.db", 0) == 0)
        continue;
      EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end())
          << "unexpected file " << name;
    }
  }

  void sendToProgram(Terminal& t, const std::string& program, int sig) {
    pid_t pid = programPid(t, program);
    ASSERT_GT(pid, 0) << "the program is not running";
    ASSERT_EQ(::kill(pid, sig), 0);
  }
};

// The writer has saved the record (full layout: before the verification) and is reading the
// radio back when the signal comes: the record on disk is the saved one, whole.
TEST_F(InterruptTest, WriterDuringTheVerificationRead) {
  for (const SignalCase& c : SIGNALS) {
    SCOPED_TRACE(c.name);
    freshFolder();
    startRadio({"--model", "Plus2", "--pace"});
    ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(0, 1)));
    saveModesAfterRun();
    auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"});
    ASSERT_TRUE(t->waitUntil(
        [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
        << t->last().dump();
    sendToProgram(*t, "mrqpwt", c.signal);
    EXPECT_EQ(exitStatus(*t), 128 + c.signal) << t->capture().dump();
    expectTerminalGivenBack();
    Personality p;
    ASSERT_EQ(loadPersonality(path("FLEET.MQP"), p), LoadResult::LOADED);
    EXPECT_EQ(std::string(fieldText(p.last_programmed)), todayMmDdYy());
    EXPECT_DOUBLE_EQ(p.channels[0].rx_mhz, 151.805);
    sim->finish();  // the simulator's own save of its memory is over
    expectNoStrayFiles({"FLEET.MQP", "mrqpper.dat"});
  }
}

// The reader is part way through the memory: the file it was to replace is as it was and
// nothing else is written.
TEST_F(InterruptTest, ReaderDuringTheRead) {
  for (const SignalCase& c : SIGNALS) {
    SCOPED_TRACE(c.name);
    freshFolder();
    writeBytes(path("radio.in"), fullMemory());
    startRadio({"--model", "Scan16", "--pace", "--memory", path("radio.in")});
    Personality old = recordWithOneChannel(1, 0);
    ASSERT_TRUE(savePersonality(path("TRUCK.MQP"), old));
    const std::vector<std::uint8_t> before = readBytes(path("TRUCK.MQP"));
    saveModesAfterRun();
    auto t = runProgram("mrqprd", {"TRUCK.MQP"});
    expectScreen(*t, "File exists. Press 'Y' to overwrite, 'N' to quit.");
    t->type("y");
    ASSERT_TRUE(t->waitUntil(
        [](const Screen& s) { return progressPartWay(s, "Reading radio personality."); },
        60000))
        << t->last().dump();
    sendToProgram(*t, "mrqprd", c.signal);
    EXPECT_EQ(exitStatus(*t), 128 + c.signal) << t->capture().dump();
    expectTerminalGivenBack();
    EXPECT_EQ(readBytes(path("TRUCK.MQP")), before);
    sim->finish();
    expectNoStrayFiles({"TRUCK.MQP"});
  }
}

}  // namespace
}  // namespace mrqp::test
