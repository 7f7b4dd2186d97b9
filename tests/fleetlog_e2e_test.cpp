// The fleet log end to end: mrqpwt and mrqprd against mrqpsim, each run one row with the
// right outcome and image; programs logging at the same time; a log that cannot be written;
// mrqplog's restore and export; mrqpfleet over five radios.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "decoder.h"
#include "files.h"
#include "personality.h"
#include "radiotestutil.h"
#include "runlog.h"
#include "sha256.h"

namespace mrqp::test {
namespace {

const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";

std::string shaOf(const std::vector<std::uint8_t>& bytes) { return sha256Hex(bytes); }

class FleetLogTest : public RadioProgramTest {
 protected:
  // mrqpfleet in a terminal over MASTER.MQP with the arguments after it, on COM1; its output
  // is kept in out.txt as well and, with keepStatus, its status in fleet-status.
  std::unique_ptr<Terminal> startFleet(const std::string& args, bool keepStatus = true) {
    const std::string run = "\"$0\" MASTER.MQP " + args;
    return fleetTerminal((keepStatus ? "(" + run + "; echo $? > fleet-status)" : run) +
                         " | tee out.txt");
  }
  Personality plusRecord(std::uint16_t ani) {
    Personality p = recordWithOneChannel(1, 1);
    p.ani_code = ani;
    return p;
  }
};

TEST_F(FleetLogTest, ProgramRunIsOneVerifiedRowWithTheImageAndBothHashes) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), plusRecord(1007)));
  const std::vector<std::uint8_t> before = readBytes(path("FLEET.MQP"));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  RunRecord r = onlyRow();
  EXPECT_EQ(r.program, "mrqpwt");
  EXPECT_EQ(r.operation, RunOperation::PROGRAM);
  EXPECT_EQ(r.outcome, RunOutcome::VERIFIED);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(std::regex_match(r.started, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << r.started;
  EXPECT_GT(r.duration_ms, 0);
  EXPECT_FALSE(r.user.empty());
  EXPECT_FALSE(r.host.empty());
  EXPECT_EQ(r.device, sim->device());
  EXPECT_EQ(r.model, "Plus8");
  EXPECT_EQ(r.link_variant, 6);
  EXPECT_EQ(r.model_code, 0x2C);
  EXPECT_EQ(r.file, "FLEET.MQP");
  EXPECT_EQ(r.ani, 1007);
  EXPECT_EQ(r.image, sim->memory());
  EXPECT_EQ(r.sha_before, shaOf(before));
  EXPECT_EQ(r.sha_after, shaOf(readBytes(path("FLEET.MQP"))));
  EXPECT_NE(r.sha_after, r.sha_before);  // the programming date went into the file
  EXPECT_TRUE(r.questions.empty());
}

TEST_F(FleetLogTest, ReadRunIsOneRowWithTheMemoryRead) {
  writeBytes(path("radio.in"), fullMemory());
  startRadio({"--model", "Scan16", "--memory", path("radio.in")});
  auto t = runProgram("mrqprd", {"BACK.MQP"});
  ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
  RunRecord r = onlyRow();
  EXPECT_EQ(r.program, "mrqprd");
  EXPECT_EQ(r.operation, RunOperation::READ);
  EXPECT_EQ(r.outcome, RunOutcome::READ);
  EXPECT_EQ(r.model, "Scan16");
  EXPECT_EQ(r.link_variant, 15);
  EXPECT_EQ(r.image, fullMemory());
  EXPECT_EQ(r.file, "BACK.MQP");
  EXPECT_EQ(r.sha_before, "");  // there was no such file
  EXPECT_EQ(r.sha_after, shaOf(readBytes(path("BACK.MQP"))));
}

TEST_F(FleetLogTest, DeclinedOverwriteIsACancelledRead) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("BACK.MQP"), plusRecord(5)));
  const std::string sha = shaOf(readBytes(path("BACK.MQP")));
  auto t = runProgram("mrqprd", {"BACK.MQP"});
  expectScreen(*t, "File exists. Press 'Y' to overwrite, 'N' to quit.");
  t->type("n");
  ASSERT_EQ(exitStatus(*t), 0);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::CANCELLED);
  EXPECT_TRUE(r.image.empty());
  EXPECT_EQ(r.sha_before, sha);
  EXPECT_EQ(r.sha_after, sha);
  ASSERT_EQ(r.questions.size(), 1u);
  EXPECT_FALSE(r.questions[0].answer);
}

TEST_F(FleetLogTest, IdentifyRunNamesTheRadioAndHoldsNoImage) {
  startRadio({"--model", "Plus2"});
  auto t = runProgram("mrqpwt", {"NONE", "RADIO_VER_ID", FIX_ALL});
  respond(*t, "2 Channel MRQ Plus - SW Version");
  ASSERT_EQ(exitStatus(*t), 0);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.operation, RunOperation::IDENTIFY);
  EXPECT_EQ(r.outcome, RunOutcome::IDENTIFIED);
  EXPECT_EQ(r.model, "Plus2");
  EXPECT_EQ(r.sw_version.rfind("2 Channel MRQ Plus - SW Version", 0), 0u) << r.sw_version;
  EXPECT_TRUE(r.image.empty());
  EXPECT_EQ(r.file, "");
}

// The scan radio keeps its own bytes at 0x120-0x12F; the image holds zeros there, so the
// read-back first differs at 0x120.
TEST_F(FleetLogTest, VerifyFailureKeepsTheFirstDifferingAddress) {
  startRadio({"--model", "Scan16", "--own-bytes", "0102030405060708090A0B0C0D0E0F10"});
  Personality p = recordWithOneChannel(2, 1);
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), p));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  respond(*t, "Error in verify.");
  ASSERT_EQ(exitStatus(*t), 3);
  sim->finish();
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::VERIFY_FAILED);
  EXPECT_EQ(r.verify_address, 0x120);
  EXPECT_EQ(r.status, 3);
  ASSERT_EQ(r.image.size(), 512u);
  EXPECT_EQ(r.image[0x120], 0x00);
  EXPECT_EQ(r.image, readBytes(path("mrqpper.dat")));
}

TEST_F(FleetLogTest, MissingRadioIsANoRadioRow) {
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), plusRecord(1)));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  // The writer tries the port again before the identification.
  respond(*t, "Failed to initialize Comm Port.");
  respond(*t, "Failed to initialize Comm Port.");
  respond(*t, "Error - Check Connections. Recycle power on radio.");
  ASSERT_EQ(exitStatus(*t), 0);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::NO_RADIO);
  EXPECT_EQ(r.model, "");
  EXPECT_TRUE(r.image.empty());
  EXPECT_EQ(r.status, 0);
}

TEST_F(FleetLogTest, MissingFileIsAFileMissingRow) {
  startRadio({"--model", "Plus8"});
  auto t = runProgram("mrqpwt", {"NOFILE.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_EQ(exitStatus(*t), 2);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::FILE_MISSING);
  EXPECT_EQ(r.file, "NOFILE.MQP");
}

// Ended by a signal during the transfer (the verification's read-back): the row made at the
// start, with the image built before the transfer, says interrupted and has no status.
TEST_F(FleetLogTest, SignalDuringTheTransferLeavesAnInterruptedRowWithTheImage) {
  startRadio({"--model", "Plus2", "--pace"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(0, 1)));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
      << t->last().dump();
  pid_t pid = programPid(*t, "mrqpwt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  EXPECT_EQ(exitStatus(*t), 128 + SIGINT);
  RunRecord r = onlyRow();
  EXPECT_EQ(r.outcome, RunOutcome::INTERRUPTED);
  EXPECT_FALSE(r.status);
  EXPECT_EQ(r.model, "Plus2");
  EXPECT_EQ(r.image, readBytes(path("mrqpper.dat")));
  EXPECT_EQ(r.image.size(), 512u);
}

// SIGKILL in the middle of a run: nothing of the program runs any more, and the log opens
// with every earlier row.
TEST_F(FleetLogTest, KilledWriterLeavesALogThatOpensWithEveryEarlierRow) {
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), plusRecord(1)));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    startRadio({"--model", "Plus8"});
    auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
    ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
    sim->finish();
  }
  startRadio({"--model", "Plus8", "--pace"});
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  ASSERT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
      << t->last().dump();
  pid_t pid = programPid(*t, "mrqpwt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  EXPECT_EQ(exitStatus(*t), 128 + SIGKILL);
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].outcome, RunOutcome::VERIFIED);
  EXPECT_EQ(all[1].outcome, RunOutcome::VERIFIED);
  EXPECT_EQ(all[2].outcome, RunOutcome::INTERRUPTED);
}

// Two writers on two radios, 50 runs each, all at once: every run has its row, finished
// with the run's own exit status and the outcome that status allows. A run may fail on a
// machine busy enough to starve the simulated radio; its row must still say so.
TEST_F(FleetLogTest, TwoWritersLoggingAtOnceLoseNoRow) {
  constexpr int RUNS = 50;
  TempDir a, b;
  std::vector<std::unique_ptr<SimRadio>> radios;
  std::vector<std::unique_ptr<Terminal>> terminals;
  for (const TempDir* d : {&a, &b}) {
    ASSERT_TRUE(savePersonality(d->file("FLEET.MQP"), plusRecord(1)));
    radios.push_back(std::make_unique<SimRadio>(std::vector<std::string>{"--model", "Plus8"}));
    ASSERT_TRUE(radios.back()->started());
    TerminalOptions o;
    o.argv = {"/bin/sh", "-c",
              "i=0; while [ $i -lt " + std::to_string(RUNS) +
                  " ]; do \"$0\" FLEET.MQP TXTGSW_FIX " + FIX_ALL +
                  " 2>>errors; echo $? >> statuses; i=$((i+1)); done; echo done > finished",
              binPath("mrqpwt")};
    o.env = {{"MRQP_COM1", radios.back()->device()}, {"MRQP_LOG", path("shared.db")}};
    o.cwd = d->path();
    terminals.push_back(std::make_unique<Terminal>(o));
    ASSERT_TRUE(terminals.back()->started());
  }
  std::vector<RunRecord> all;
  for (std::size_t k = 0; k < 2; ++k) {
    const TempDir& d = k == 0 ? a : b;
    // A run that failed waits at its message box for a key, which it is given.
    ASSERT_TRUE(eventually(
        [&] {
          for (auto& t : terminals)
            if (t->capture().dump().find("Press enter to continue.") != std::string::npos)
              t->key("Enter");
          return fileExists(d.file("finished"));
        },
        580000))
        << "the writers did not finish\n"
        << terminals[k]->capture().dump();
  }
  all = rows({}, "shared.db");
  ASSERT_EQ(all.size(), 2u * RUNS);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TempDir& d = k == 0 ? a : b;
    std::vector<int> statuses;
    std::istringstream in(fileText(d.file("statuses")));
    for (int st = 0; in >> st;) statuses.push_back(st);
    ASSERT_EQ(statuses.size(), static_cast<std::size_t>(RUNS)) << fileText(d.file("errors"));
    // This radio's rows in the order of its runs.
    std::vector<const RunRecord*> mine;
    for (const RunRecord& r : all)
      if (r.device == radios[k]->device()) mine.push_back(&r);
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(RUNS));
    for (int i = 0; i < RUNS; ++i) {
      const RunRecord& r = *mine[static_cast<std::size_t>(i)];
      SCOPED_TRACE("run " + std::to_string(i) + ", row " + std::to_string(r.id));
      EXPECT_EQ(r.status, statuses[static_cast<std::size_t>(i)]) << fileText(d.file("errors"));
      EXPECT_NE(r.outcome, RunOutcome::INTERRUPTED);
      EXPECT_EQ(r.outcome == RunOutcome::VERIFIED, statuses[static_cast<std::size_t>(i)] == 1)
          << outcomeText(r.outcome);
    }
    EXPECT_EQ(fileText(d.file("errors")).find("Run not logged"), std::string::npos)
        << fileText(d.file("errors"));
  }
}

// A log that cannot be written: the run goes on as it would, programs and verifies the
// radio with status 1, and says why it was not logged on its screen and standard error.
TEST_F(FleetLogTest, UnwritableLogChangesNeitherOutcomeNorStatus) {
  struct LogCase {
    const char* name;
    std::string setup;  // shell command before the program
    bool read_only;
  };
  const LogCase cases[] = {
      // 1.5 KiB (3 blocks of 512 bytes; 3 KiB where a block is 1024): the personality and
      // mrqpper.dat fit, the log's first page of 4096 bytes does not.
      {"full file system", "exec 2>stderr.txt; ulimit -f 3", false},
      {"read-only log file", "exec 2>stderr.txt", true},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshFolder();
    std::string log = path("mrqplog.db");
    if (c.read_only) {
      {
        RunLog made;
        ASSERT_TRUE(made.open(log, true));
      }
      ASSERT_EQ(::chmod(log.c_str(), 0444), 0);
      if (::geteuid() == 0) {
        // The superuser writes any file whatever its mode: the file is made immutable.
        int fd = ::open(log.c_str(), O_RDONLY);
        int flags = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
          if (fd >= 0) ::close(fd);
          GTEST_SKIP() << "running as root on a file system without immutable files";
        }
        ::close(fd);
      }
    }
    startRadio({"--model", "Plus8"});
    ASSERT_TRUE(savePersonality(path("FLEET.MQP"), plusRecord(2)));
    auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL}, 1, c.setup);
    respond(*t, "Run not logged:");
    int status = exitStatus(*t);
    if (c.read_only && ::geteuid() == 0) {
      int fd = ::open(log.c_str(), O_RDONLY);
      int flags = 0;
      ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      ::close(fd);
    }
    EXPECT_EQ(status, 1);
    sim->finish();
    EXPECT_EQ(slice(sim->memory(), 0x20, 4), RX_151805);
    std::string err = fileText(path("stderr.txt"));
    EXPECT_NE(err.find("mrqpwt: Run not logged: "), std::string::npos) << err;
  }
}

// The run's image decoded into a personality programs a radio into the same memory.
TEST_F(FleetLogTest, RestoreGivesAFileThatProgramsTheSameMemory) {
  for (const char* model : {"Plus8", "Standard8", "Scan16"}) {
    SCOPED_TRACE(model);
    freshFolder();
    startRadio({"--model", model});
    Personality p = std::string(model) == "Standard8" ? recordWithOneChannel(1, 0)
                    : std::string(model) == "Scan16"  ? recordWithOneChannel(2, 1)
                                                      : plusRecord(1234);
    p.channels[1].rx_mhz = 155.34;
    p.channels[1].tx_mhz = 155.34;
    p.channels[1].rx_5k_raster = 1;
    p.channels[1].tx_5k_raster = 1;
    ASSERT_TRUE(savePersonality(path("FLEET.MQP"), p));
    auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
    ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
    sim->finish();
    const std::vector<std::uint8_t> first = sim->memory();
    ConsoleRun restored =
        runConsoleProgram(dir->path(), "mrqplog", "mrqplog", {"restore", "1", "-o", "BACK.MQP"},
                          dir->path());
    ASSERT_EQ(restored.status, 0) << restored.err;
    // An existing file is not replaced.
    ConsoleRun again =
        runConsoleProgram(dir->path(), "mrqplog", "mrqplog", {"restore", "1", "-o", "BACK.MQP"},
                          dir->path());
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
    startRadio({"--model", model});
    auto t2 = runProgram("mrqpwt", {"BACK.MQP", "TXTGSW_FIX", FIX_ALL});
    ASSERT_EQ(exitStatus(*t2), 1) << t2->capture().dump();
    sim->finish();
    EXPECT_EQ(sim->memory(), first);
  }
}

// Names of quotes, semicolons and bytes that are not UTF-8 are logged and exported as they
// are; a name a spreadsheet would take for a formula is exported as text.
TEST_F(FleetLogTest, FileNamesLoggedUnchangedAndExportedAsUtf8) {
  const std::string odd = "O'Neil \"car\"; rm x;caf\xC3\xA9\xFF.MQP";
  const std::string formula = "=1+2.MQP";
  for (const std::string& name : {odd, formula}) {
    startRadio({"--model", "Plus8"});
    ASSERT_TRUE(savePersonality(path(name), plusRecord(3)));
    auto t = runProgram("mrqpwt", {name, "TXTGSW_FIX", FIX_ALL});
    ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
    sim->finish();
  }
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].file, odd);
  EXPECT_EQ(all[1].file, formula);
  ConsoleRun csv =
      runConsoleProgram(dir->path(), "mrqplog", "mrqplog", {"export", "--csv", "-o", "runs.csv"},
                        dir->path());
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::string text = fileText(path("runs.csv"));
  // The byte that is not UTF-8 is written as \xFF, everything else as logged.
  EXPECT_NE(text.find(",\"O'Neil \"\"car\"\"; rm x;caf\xC3\xA9\\xFF.MQP\","), std::string::npos);
  EXPECT_NE(text.find(",'=1+2.MQP,"), std::string::npos);
  ConsoleRun list = runConsoleProgram(dir->path(), "mrqplog", "mrqplog",
                                      {"list", "--file", odd}, dir->path());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("O'Neil \"car\"; rm x;caf\xC3\xA9\\xFF.MQP"), std::string::npos)
      << list.out;
}

// Five radios, one simulator for each, the third failing its verify the first time and
// programmed on Retry: each radio holds its own A.N.I. code, and every unit is verified.
TEST_F(FleetLogTest, FleetOfFiveWithARetry) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusRecord(0)));
  auto t = startFleet("--ani 1001-1005");
  ASSERT_TRUE(t->started());
  const std::string out = path("out.txt");
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const std::string ani = std::to_string(1000 + k);
    const std::string prompt =
        "Connect radio " + std::to_string(k) + " of 5 (A.N.I. " + ani + ") and press Enter";
    ASSERT_TRUE(eventually([&] { return occurrences(out, prompt) == 1; }, 60000)) << fileText(out);
    if (k == 3) {
      // The read-back is cut short: the verify fails.
      startRadio({"--model", "Plus8", "--cut-g7", "100"});
      t->key("Enter");
      ASSERT_TRUE(eventually([&] { return occurrences(out, "R Retry, S Skip or Q Quit") == 1; },
                             60000))
          << fileText(out);
      EXPECT_NE(fileText(out).find("Radio 3 of 5 (A.N.I. 1003): verify failed"),
                std::string::npos);
      sim->finish();
      t->type("r");
      ASSERT_TRUE(eventually([&] { return occurrences(out, prompt) == 2; }, 60000))
          << fileText(out);
    }
    startRadio({"--model", "Plus8"});
    t->key("Enter");
    const std::string done = "Radio " + std::to_string(k) + " of 5 (A.N.I. " + ani + "): verified";
    ASSERT_TRUE(eventually([&] { return occurrences(out, done) == 1; }, 60000)) << fileText(out);
    sim->finish();
    std::vector<std::uint8_t> m = sim->memory();
    ASSERT_EQ(m.size(), 512u);
    RadioImage image{};
    std::copy(m.begin(), m.end(), image.begin());
    Personality back;
    personalityFromRead(image, 0x2C, 0x32, false, back);
    EXPECT_EQ(back.ani_code, 1000 + k);
  }
  ASSERT_TRUE(eventually([&] { return fileExists(path("fleet-status")); }, 30000))
      << fileText(out);
  EXPECT_EQ(fileText(path("fleet-status")), "0\n");
  const std::string text = fileText(out);
  for (const char* line : {"UNIT    A.N.I.  RETRIES  OUTCOME", "1 of 5  1001    0        verified",
                           "3 of 5  1003    1        verified", "5 of 5  1005    0        verified"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[2].outcome, RunOutcome::VERIFY_FAILED);
  EXPECT_EQ(all[2].ani, 1003);
  EXPECT_EQ(all[3].outcome, RunOutcome::VERIFIED);
  EXPECT_EQ(all[5].ani, 1005);
  for (const RunRecord& r : all) EXPECT_EQ(r.program, "mrqpfleet");
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// The menu's Program runs mrqpwt, which logs the run; the Utility menu's F8 shows it.
TEST_F(FleetLogTest, MenuProgramIsLoggedAndTheLogKeyShowsIt) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), plusRecord(1007)));
  auto t = runProgram("mrqpmenu", {});
  expectScreen(*t, "Current Personalities -");
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Selected Filename:", 60000)) << t->last().dump();
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
  // F8's label, six characters like the others, under "F8".
  EXPECT_TRUE(t->waitUntil([](const Screen& s) {
    return s.text(22, 59, 2) == "F8" && s.text(23, 57, 6) == " Log  ";
  })) << t->last().dump();
  t->key("F8");
  expectScreen(*t, "FLEET LOG");
  EXPECT_TRUE(t->waitUntil([](const Screen& s) {
    for (int r = 0; r < s.rows(); ++r) {
      std::string row = s.row(r);
      // The menu runs the writer with the file's whole path; the view gives its last name.
      if (std::regex_search(row, std::regex("program +FLEET\\.MQP +Plus8 +1007 +verified")))
        return true;
    }
    return false;
  })) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].outcome, RunOutcome::VERIFIED);
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// Unit numbers the master's radio cannot hold are refused before any radio is asked for.
TEST_F(FleetLogTest, FleetRefusesUnitNumbersTheRadioCannotHold) {
  struct RangeCase {
    const char* name;
    Personality master;
    std::string range;
    const char* why;
  };
  const RangeCase cases[] = {
      {"a radio without A.N.I.", recordWithOneChannel(1, 0), "1001-1005",
       "A.N.I. not available for this radio model"},
      {"above the largest code", plusRecord(0), "16380-16384",
       "A.N.I. 16380-16384 refused: unit 16384: Maximum value is 16383"},
      {"code 0", plusRecord(0), "0-3", "not a unit number or range (1 to 65535) at character 1"},
      {"backwards", plusRecord(0), "1,5-3", "the range 5-3 at character 3 runs backwards"},
      {"not a number", plusRecord(0), "10a-12", "not a unit number or range"},
      {"twice", plusRecord(0), "1-4,3", "unit 3 at character 5 is already in the list at character 1"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(savePersonality(path("MASTER.MQP"), c.master));
    ConsoleRun r = runConsoleProgram(dir->path(), "mrqpfleet", "mrqpfleet",
                                     {"MASTER.MQP", "--ani", c.range}, dir->path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Connect radio"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fileExists(path("mrqplog.db")));
}

// Ctrl-C at the prompt for the next radio ends the fleet there: the summary tells what was
// done and the status says that not every radio was programmed.
TEST_F(FleetLogTest, CtrlCBetweenRadiosEndsTheFleetCleanly) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusRecord(0)));
  auto t = startFleet("--ani 1001-1003");
  ASSERT_TRUE(t->started());
  const std::string out = path("out.txt");
  ASSERT_TRUE(eventually([&] { return occurrences(out, "Connect radio 1 of 3") == 1; }, 30000));
  startRadio({"--model", "Plus8"});
  t->key("Enter");
  ASSERT_TRUE(eventually([&] { return occurrences(out, "Connect radio 2 of 3") == 1; }, 60000))
      << fileText(out);
  sim->finish();
  t->key("C-c");
  ASSERT_TRUE(eventually([&] { return fileExists(path("fleet-status")); }, 30000))
      << fileText(out);
  EXPECT_EQ(fileText(path("fleet-status")), "1\n");
  const std::string text = fileText(out);
  for (const char* line : {"1 of 3  1001    0        verified",
                           "2 of 3  1002    0        not programmed",
                           "3 of 3  1003    0        not programmed"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The units the fleet never came to have rows of their own, in the same session.
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].outcome, RunOutcome::VERIFIED);
  ASSERT_TRUE(all[0].session.has_value());
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(all[k].outcome, RunOutcome::NOT_REACHED);
    EXPECT_EQ(all[k].role, RunRole::PROGRAM);
    EXPECT_EQ(all[k].unit, 1001 + k);
    EXPECT_EQ(all[k].session, all[0].session);
    EXPECT_TRUE(all[k].image.empty());
  }
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// Ctrl-C during a transfer ends mrqpfleet by the signal, as it ends mrqpwt: the radio's run
// stays in the log as interrupted, with the image that was being sent.
TEST_F(FleetLogTest, CtrlCDuringATransferEndsTheFleetAndLogsTheRunAsInterrupted) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusRecord(0)));
  auto t = startFleet("--ani 1001-1003", false);
  ASSERT_TRUE(t->started());
  const std::string out = path("out.txt");
  ASSERT_TRUE(eventually([&] { return occurrences(out, "Connect radio 1 of 3") == 1; }, 30000));
  startRadio({"--model", "Plus8", "--pace"});
  t->key("Enter");
  ASSERT_TRUE(eventually([&] { return occurrences(out, "Writing radio personality.") == 1; },
                         60000))
      << fileText(out);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // part way through the 512 bytes
  t->key("C-c");
  EXPECT_TRUE(eventually([&] { return programPid(*t, "mrqpfleet") < 0; }, 30000));
  EXPECT_EQ(fileText(out).find("UNIT"), std::string::npos) << fileText(out);
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].outcome, RunOutcome::INTERRUPTED);
  EXPECT_EQ(all[0].ani, 1001);
  EXPECT_EQ(all[0].image.size(), 512u);
  EXPECT_EQ(all[0].image, readBytes(path("mrqpper.dat")));
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// --backup reads the radio's memory into the log before writing it: restore of that read
// gives back the radio's earlier programming.
TEST_F(FleetLogTest, FleetBackupKeepsEachRadiosEarlierMemory) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusRecord(0)));
  writeBytes(path("radio.in"), fullMemory());
  auto t = startFleet("--ani 1001 --backup");
  ASSERT_TRUE(t->started());
  const std::string out = path("out.txt");
  ASSERT_TRUE(eventually([&] { return occurrences(out, "Connect radio 1 of 1") == 1; }, 30000));
  startRadio({"--model", "Plus8", "--memory", path("radio.in")});
  t->key("Enter");
  ASSERT_TRUE(eventually([&] { return fileExists(path("fleet-status")); }, 60000))
      << fileText(out);
  EXPECT_EQ(fileText(path("fleet-status")), "0\n");
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].operation, RunOperation::READ);
  EXPECT_EQ(all[0].outcome, RunOutcome::READ);
  EXPECT_EQ(all[0].image, fullMemory());
  EXPECT_EQ(all[1].operation, RunOperation::PROGRAM);
  EXPECT_EQ(all[1].outcome, RunOutcome::VERIFIED);
  ConsoleRun restored = runConsoleProgram(
      dir->path(), "mrqplog", "mrqplog",
      {"restore", std::to_string(all[0].id), "-o", "OLD.MQP"}, dir->path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  Personality old;
  ASSERT_EQ(loadPersonality(path("OLD.MQP"), old), LoadResult::LOADED);
  EXPECT_DOUBLE_EQ(old.channels[0].rx_mhz, 151.805);
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// A run started from the menu logs the questions it asked with their answers, as the same
// run from the command line does; Program from the editor logs the personality's own name,
// never the temporary file the record went to the writer in.
TEST_F(FleetLogTest, MenuRunsLogTheirQuestionsAndTheEditedPersonalitysName) {
  const std::string question = "Radio/personality mismatch. Only 2 chans available";
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FIRE1.MQP"), recordWithOneChannel(0, 1)));
  auto t = runProgram("mrqpmenu", {});
  expectScreen(*t, "Current Personalities -");
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  expectScreen(*t, question, 60000);
  t->type("y");
  expectScreen(*t, "FIRE1 programmed and verified.", 60000);
  sim->finish();

  // The same file from the editor: F2 Change, F5 Progrm, F1.
  startRadio({"--model", "Plus8"});
  t->key("F2");
  expectScreen(*t, "Change/Edit a File");
  t->key("F1");
  expectScreen(*t, "Channel Data Screen");
  t->key("F5");
  expectScreen(*t, "Are you sure: Yes - Press F1");
  t->key("F1");
  expectScreen(*t, question, 60000);
  t->type("y");
  ASSERT_TRUE(t->waitUntil([](const Screen& s) {
    return s.contains("Channel Data Screen") && !s.contains("Are you sure");
  }, 60000)) << t->last().dump();
  sim->finish();

  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 2u);
  for (const RunRecord& r : all) {
    EXPECT_EQ(r.outcome, RunOutcome::VERIFIED);
    ASSERT_EQ(r.questions.size(), 1u) << r.file;
    EXPECT_EQ(r.questions[0].text.substr(0, question.size()), question);
    EXPECT_TRUE(r.questions[0].answer);
  }
  EXPECT_EQ(all[0].file, path("FIRE1.MQP"));
  EXPECT_EQ(all[1].file, path("FIRE1.MQP"));
  t->key("F10");
}

}  // namespace
}  // namespace mrqp::test
