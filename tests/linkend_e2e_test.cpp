// How a run of the radio programs ends when it does not end normally: a cable pulled in the
// middle of a write, a read or the read-back (a lost link, told as such, status 3, logged
// with the block where it stopped); a kill while the read-back runs (the log holds the hash
// of the file on disk); a stop by the user before the personality goes (nothing written,
// status 0, logged as cancelled); and a missing personality without a terminal.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "personality.h"
#include "radiotestutil.h"
#include "runlog.h"
#include "sha256.h"

namespace mrqp::test {
namespace {

const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";
const std::string LOST = "The link to the radio was lost.";
const std::string PARTIAL = "The radio may hold a partial personality.";
const std::string READ_AGAIN = "Check the cable, then read the radio again.";
const std::string HANDSHAKE = "Beginning radio handshake sequence";

class LinkEndTest : public RadioProgramTest {
 protected:
  // "G1" blocks the radio took whole.
  int blocksTaken() const {
    int n = 0;
    for (const std::string& c : sim->commands()) n += c.rfind("G1", 0) == 0 ? 1 : 0;
    return n;
  }
  // The count of the last progress box shown ("N of 512"), -1 when none is on the screen.
  static int shownCount(const Screen& s) {
    for (int r = 0; r < s.rows(); ++r) {
      const std::string row = s.row(r);
      const std::size_t at = row.find(" of 512");
      if (at == std::string::npos || at == 0) continue;
      const std::size_t start = row.rfind(' ', at - 1);
      if (start != std::string::npos) return std::atoi(row.substr(start + 1, at - start - 1).c_str());
    }
    return -1;
  }
  // Waits for the lost-link notice and its second line, checks that the bar under it
  // stopped short of the end, and answers it.
  void expectLostNotice(Terminal& t, const std::string& second) {
    expectScreen(t, second, 60000);
    const Screen s = t.capture();
    EXPECT_TRUE(s.contains(LOST)) << s.dump();
    const int count = shownCount(s);
    if (count >= 0) {
      EXPECT_LT(count, 512) << s.dump();
    }
    respond(t, second);
  }
};

// The writer into a Scan16: the identification and the link's opening take 12 characters
// (wake-up, "U", two "G2", "G9", wake-up, "U", "G2"), then each "G1" block 72 (the tenth 40).
// The device goes half way through a block: that block was the last one sent, and the radio
// took the blocks before it.
struct PulledWrite {
  int received;   // --vanish-after-received
  int taken;      // blocks the radio took whole; -1: the link went before the first block
};

TEST_F(LinkEndTest, CablePulledInTheWriteIsALostLinkAtItsBlock) {
  const PulledWrite cases[] = {
      {10, -1},  // at the "U" of the write's own handshake
      {12 + 36, 0},
      {12 + 2 * 72 + 36, 2},
      {12 + 6 * 72 + 36, 6},
  };
  for (const PulledWrite& c : cases) {
    SCOPED_TRACE(c.received);
    freshFolder();
    startRadio({"--model", "Scan16", "--vanish-after-received", std::to_string(c.received)});
    ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(2, 1)));
    auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
    expectLostNotice(*t, c.taken < 0 ? "Nothing was written to the radio." : PARTIAL);
    EXPECT_EQ(exitStatus(*t), 3) << t->capture().dump();
    const std::string out = t->output();
    EXPECT_EQ(out.find("Error in verify."), std::string::npos);
    EXPECT_EQ(out.find("Read failed."), std::string::npos);
    sim->finish();
    EXPECT_EQ(blocksTaken(), std::max(c.taken, 0));
    RunRecord r = onlyRow();
    EXPECT_EQ(r.outcome, RunOutcome::LINK_LOST);
    EXPECT_EQ(r.status, 3);
    if (c.taken < 0) {
      EXPECT_FALSE(r.link_address);
      continue;
    }
    ASSERT_TRUE(r.link_address);
    // The block the radio was taking when the device went (a busy computer may have put the
    // next one on the line as well).
    EXPECT_GE(*r.link_address, 32 * c.taken);
    EXPECT_LE(*r.link_address, 32 * c.taken + 32);
    EXPECT_EQ(*r.link_address % 32, 0);
  }
}

// The device goes during the read-back of a written radio: the write went whole, but what
// the radio holds is not verified.
TEST_F(LinkEndTest, CablePulledInTheReadBackIsALostLinkNotAVerifyFailure) {
  startRadio({"--model", "Plus8", "--pace", "--vanish-after-sent", "600"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
      << t->last().dump();
  expectLostNotice(*t, PARTIAL);
  EXPECT_EQ(exitStatus(*t), 3) << t->capture().dump();
  EXPECT_EQ(t->output().find("Error in verify."), std::string::npos);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::LINK_LOST);
  ASSERT_TRUE(r.link_address);
  EXPECT_EQ(*r.link_address % 32, 0);
  EXPECT_LT(*r.link_address, 0x1E0);
}

// The reader of a Scan16: the identification takes 14 characters from the radio (">", two
// four-digit identities, ">" and the identity again), then the memory comes as two digits a
// byte. The radio paces its reply, so the reader has taken every character it sent.
struct PulledRead {
  int sent;                         // --vanish-after-sent
  std::optional<int> last_address;  // of the last 32-byte block received whole
};

TEST_F(LinkEndTest, CablePulledInTheReadIsALostLinkAtItsBlock) {
  const PulledRead cases[] = {
      {14 + 2 * 16, std::nullopt},          // half the first block
      {14 + 2 * (4 * 32 + 16), 0x060},      // half way through the fifth
      {14 + 2 * (12 * 32 + 16), 0x160},     // half way through the thirteenth
  };
  for (const PulledRead& c : cases) {
    SCOPED_TRACE(c.sent);
    freshFolder();
    std::vector<std::uint8_t> old(PERSONALITY_SIZE, 0x22);
    writeBytes(path("TRUCK.MQP"), old);
    writeBytes(path("radio.in"), fullMemory());
    startRadio({"--model", "Scan16", "--pace", "--memory", path("radio.in"),
                "--vanish-after-sent", std::to_string(c.sent)});
    auto t = runProgram("mrqprd", {"TRUCK.MQP"});
    respond(*t, "File exists. Press 'Y' to overwrite, 'N' to quit.", "y");
    expectLostNotice(*t, READ_AGAIN);
    EXPECT_EQ(exitStatus(*t), 3) << t->capture().dump();
    EXPECT_EQ(t->output().find("Read failed."), std::string::npos);
    EXPECT_EQ(readBytes(path("TRUCK.MQP")), old);
    RunRecord r = onlyRow();
    EXPECT_EQ(r.outcome, RunOutcome::LINK_LOST);
    EXPECT_EQ(r.link_address, c.last_address);
  }
}

// mrqpdiff --radio reads the radio as mrqprd does: a cable pulled in the read is told as a
// lost link, with its own status, and compares nothing.
TEST_F(LinkEndTest, CablePulledInTheCompareReadIsALostLink) {
  writeBytes(path("radio.in"), fullMemory());
  startRadio({"--model", "Scan16", "--pace", "--memory", path("radio.in"), "--vanish-after-sent",
              std::to_string(14 + 2 * (4 * 32 + 16))});
  ASSERT_TRUE(savePersonality(path("A.MQP"), recordWithOneChannel(2, 0)));
  ::setenv("MRQP_COM1", sim->device().c_str(), 1);
  TempDir logs;
  ConsoleRun r = runConsoleProgram(dir->path(), "mrqpdiff", "mrqpdiff", {"--radio", "A.MQP"},
                                   logs.path());
  ::unsetenv("MRQP_COM1");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(LOST + " " + READ_AGAIN), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Read failed."), std::string::npos) << r.err;
  // The compare is a run of its own in the log, told as the lost link it was.
  const std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].role, RunRole::COMPARE);
  EXPECT_EQ(all[0].outcome, RunOutcome::LINK_LOST);
  EXPECT_TRUE(all[0].link_address.has_value());
}

// A radio of a fleet whose cable is pulled in the write: its line and the table say the link
// was lost and where, the technician is asked Retry, Skip or Quit, and the row says so too.
TEST_F(LinkEndTest, CablePulledInAFleetRadioIsALostLinkForThatUnit) {
  Personality master = recordWithOneChannel(2, 1);
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master));
  startRadio({"--model", "Scan16", "--vanish-after-received", std::to_string(12 + 2 * 72 + 36)});
  std::unique_ptr<Terminal> fleet =
      fleetTerminal("(\"$0\" MASTER.MQP --ani 1001-1001; echo $? > fleet-status) | tee out.txt");
  Terminal& t = *fleet;
  ASSERT_TRUE(t.started());
  expectScreen(t, "Connect radio 1 of 1 (A.N.I. 1001) and press Enter");
  t.key("Enter");
  expectScreen(t, "R Retry, S Skip or Q Quit", 60000);
  t.type("q");
  ASSERT_TRUE(t.waitUntil([&](const Screen&) { return fileExists(path("fleet-status")); }, 30000));
  const std::vector<std::uint8_t> status = readBytes(path("fleet-status"));
  EXPECT_EQ(std::string(status.begin(), status.end()), "1\n");
  const std::vector<std::uint8_t> bytes = readBytes(path("out.txt"));
  const std::string out(bytes.begin(), bytes.end());
  EXPECT_NE(out.find(LOST + " " + PARTIAL), std::string::npos) << out;
  EXPECT_NE(out.find("Radio 1 of 1 (A.N.I. 1001): link lost at 0x00"), std::string::npos) << out;
  EXPECT_NE(out.find("1 of 1  1001    0        link lost at 0x00"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error in verify."), std::string::npos) << out;
  // The attempt's row, then the Quit's own row for the unit.
  const std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 2u);
  const RunRecord& r = all[0];
  EXPECT_EQ(r.outcome, RunOutcome::LINK_LOST);
  EXPECT_EQ(r.ani, 1001);
  ASSERT_TRUE(r.link_address);
  EXPECT_GE(*r.link_address, 0x040);
  EXPECT_LE(*r.link_address, 0x060);
  EXPECT_EQ(all[1].outcome, RunOutcome::NOT_REACHED);
  EXPECT_EQ(all[1].unit, 1001);
}

// The lost link's notice left through the too-small notice: still the lost link's status and
// row, not the "nothing done" of a quit there.
TEST_F(LinkEndTest, QuitAtTheTooSmallNoticeAfterALostLinkKeepsItsStatus) {
  for (const char* program : {"mrqpwt", "mrqprd"}) {
    SCOPED_TRACE(program);
    freshFolder();
    const bool writer = std::string(program) == "mrqpwt";
    if (writer) {
      startRadio({"--model", "Scan16", "--vanish-after-received", std::to_string(12 + 72 + 36)});
      ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(2, 1)));
    } else {
      startRadio({"--model", "Scan16", "--pace", "--vanish-after-sent",
                  std::to_string(14 + 2 * (2 * 32 + 16))});
    }
    auto t = writer ? runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL})
                    : runProgram("mrqprd", {"TRUCK.MQP"});
    expectScreen(*t, writer ? PARTIAL : READ_AGAIN, 60000);
    t->resize(60, 20);
    expectScreen(*t, "Terminal too small.");
    t->type("q");
    EXPECT_EQ(exitStatus(*t), 3) << t->capture().dump();
    RunRecord r = onlyRow();
    EXPECT_EQ(r.outcome, RunOutcome::LINK_LOST);
    EXPECT_EQ(r.status, 3);
    // The writer sent its second block (or, on a busy computer, the third as well); the
    // reader had received two blocks whole.
    ASSERT_TRUE(r.link_address);
    if (writer) {
      EXPECT_GE(*r.link_address, 0x020);
      EXPECT_LE(*r.link_address, 0x040);
    } else {
      EXPECT_EQ(*r.link_address, 0x020);
    }
  }
}

// Killed while the radio is read back: the file already carries the programming date, and
// the row its new hash.
TEST_F(LinkEndTest, KillDuringTheReadBackLeavesTheHashOfTheFileOnDisk) {
  startRadio({"--model", "Plus2", "--pace"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(0, 1)));
  const std::string before = sha256Hex(readBytes(path("FLEET.MQP")));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
      << t->last().dump();
  const pid_t pid = programPid(*t, "mrqpwt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  EXPECT_EQ(exitStatus(*t), 128 + SIGKILL);
  Personality p;
  ASSERT_EQ(loadPersonality(path("FLEET.MQP"), p), LoadResult::LOADED);
  EXPECT_EQ(std::string(fieldText(p.last_programmed)), todayMmDdYy());
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::INTERRUPTED);
  EXPECT_EQ(r.sha_before, before);
  EXPECT_EQ(r.sha_after, sha256Hex(readBytes(path("FLEET.MQP"))));
}

// Without a terminal (a script), a missing personality is told as such with status 2; the
// screen is never tried.
TEST_F(LinkEndTest, MissingPersonalityWithoutATerminalIsStatusTwo) {
  TempDir logs;
  ConsoleRun r = runConsoleProgram(dir->path(), "mrqpwt", "mrqpwt",
                                   {"NOFILE.MQP", "TXTGSW_FIX", FIX_ALL}, logs.path());
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.out.find("File does not exist - Cannot Continue."), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("cannot start the screen"), std::string::npos) << r.err;
  EXPECT_EQ(onlyRow().outcome, RunOutcome::FILE_MISSING);
}

// The user stops a run while the radio does not answer: at the too-small notice with each of
// its keys, and with Esc during the handshake. The run ends before the silent radio's
// handshake would have given up, nothing is written, and the row says cancelled.
struct StopCase {
  const char* program;
  const char* key;   // tmux key name
  bool too_small;    // the key is typed at the too-small notice
};

TEST_F(LinkEndTest, AStopBeforeThePersonalityGoesEndsTheRunAtOnce) {
  const StopCase cases[] = {
      {"mrqpwt", "F10", true},     {"mrqpwt", "Escape", true}, {"mrqpwt", "q", true},
      {"mrqpwt", "C-c", true},     {"mrqpwt", "Escape", false}, {"mrqpwt", "F10", false},
      {"mrqpwt", "C-c", false},    {"mrqprd", "F10", true},     {"mrqprd", "Escape", true},
      {"mrqprd", "q", true},       {"mrqprd", "C-c", true},     {"mrqprd", "Escape", false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.key + (c.too_small ? " at the notice" : ""));
    freshFolder();
    startRadio({"--model", "Plus8", "--silent"});
    const bool writer = std::string(c.program) == "mrqpwt";
    ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
    const std::vector<std::uint8_t> before = readBytes(path("FLEET.MQP"));
    auto t = writer ? runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL})
                    : runProgram("mrqprd", {"TRUCK.MQP"});
    expectScreen(*t, HANDSHAKE);
    if (c.too_small) {
      t->resize(60, 20);
      expectScreen(*t, "Terminal too small.");
    }
    const auto typed = std::chrono::steady_clock::now();
    t->key(c.key);
    EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
    // Ended before the silent radio's handshake gave up.
    EXPECT_EQ(t->output().find("Check Connections"), std::string::npos);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - typed)
                        .count();
    std::printf("%s, %s%s: ended %lld ms after the key (exit status seen by polling)\n",
                c.program, c.key, c.too_small ? " at the notice" : "", static_cast<long long>(ms));
    EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
    EXPECT_FALSE(fileExists(path("TRUCK.MQP")));
    RunRecord r = onlyRow();
    EXPECT_EQ(r.outcome, RunOutcome::CANCELLED);
    sim->finish();
    for (const std::string& command : sim->commands())
      EXPECT_NE(command.rfind("G1", 0), 0u) << command;
  }
}

}  // namespace
}  // namespace mrqp::test
