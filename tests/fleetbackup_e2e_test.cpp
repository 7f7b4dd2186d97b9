// mrqpfleet --backup end to end against mrqpsim: no radio is written unless its backup is in
// the log, each backup is filed under the unit it protects, and the log alone tells what
// happened to every unit of a session (its backups, programming, Skip and Quit).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "encoder.h"
#include "files.h"
#include "logfiles.h"
#include "personality.h"
#include "radiotestutil.h"
#include "runlog.h"

namespace mrqp::test {
namespace {

// A Plus8 radio's memory (channel 1 on 151.805 MHz) holding the A.N.I. code ani.
std::vector<std::uint8_t> memoryWithAni(std::uint16_t ani) {
  std::vector<std::uint8_t> m = fullMemory();
  AniWord word = makeAniWord(ani);
  std::copy(word.begin(), word.end(), m.begin() + FH_ANI);
  return m;
}

// Sets or clears the immutable flag; false when the file system has none.
bool setImmutable(const std::string& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

std::string listRows(const std::vector<RunRecord>& runs) {
  std::string text;
  for (const RunRecord& r : runs)
    text += std::to_string(r.unit.value_or(0)) + " " + std::string(roleText(r.role)) + " " +
            std::string(outcomeText(r.outcome)) + "\n";
  return text;
}

class FleetBackupTest : public RadioProgramTest {
 protected:
  // mrqpfleet in a terminal over MASTER.MQP, COM1 the folder's simulated radio; setup is
  // shell text run first ("ulimit -f 3; "). Standard output also goes to out.txt, standard
  // error to err.txt, the status to fleet-status.
  std::unique_ptr<Terminal> startFleet(const std::string& args, const std::string& setup = "") {
    return fleetTerminal("(" + setup + "\"$0\" MASTER.MQP " + args +
                         " 2>err.txt; echo $? > fleet-status) | tee out.txt");
  }
  void waitFor(const std::string& text, int count = 1, int timeout_ms = 60000) {
    const std::string out = path("out.txt");
    ASSERT_TRUE(eventually([&] { return occurrences(out, text) >= count; }, timeout_ms))
        << "waiting for " << text << "\n" << fileText(out) << fileText(path("err.txt"));
  }
  int fleetStatus() {
    EXPECT_TRUE(eventually([&] { return fileExists(path("fleet-status")); }, 60000))
        << fileText(path("out.txt"));
    return std::atoi(fileText(path("fleet-status")).c_str());
  }
  ConsoleRun mrqplog(const std::vector<std::string>& args) {
    return runConsoleProgram(dir->path(), "mrqplog", "mrqplog", args, dir->path());
  }
  Personality master() {
    Personality p = recordWithOneChannel(1, 1);
    p.channels[1].rx_mhz = 155.34;
    p.channels[1].tx_mhz = 155.34;
    p.channels[1].rx_5k_raster = 1;
    p.channels[1].tx_5k_raster = 1;
    return p;
  }
};

// A log the backup cannot be stored in refuses the fleet before the first radio: the radio
// is never spoken to and the status is 2, with the reason.
TEST_F(FleetBackupTest, LogThatCannotBeWrittenRefusesTheFleetBeforeTheFirstRadio) {
  struct LogCase {
    const char* name;
    std::string setup;
    std::string reason;  // what the refusal says after "--backup needs ..."
  };
  const LogCase cases[] = {
      // The log's shared-memory file alone is 32 KiB, far above the limit.
      {"full file system", "ulimit -f 3; ", "File too large."},
      {"full file system, no log yet", "ulimit -f 3; ",
       "The log file cannot be written (the disk is full or the file too large)."},
      {"not a log", "export MRQP_LOG=cust.db; ", "cust.db is not a fleet log."},
      {"missing folder", "export MRQP_LOG=nofolder/mrqplog.db; ", "The folder does not exist."},
      {"log off", "export MRQP_LOG=off; ", "the log is off (MRQP_LOG=off)."},
      // Last: where it cannot be made, the case is skipped.
      {"read-only log", "", "The log file is read-only."},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshFolder();
    ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master()));
    const std::vector<std::uint8_t> before = memoryWithAni(201);
    writeBytes(path("radio.in"), before);
    const std::string log = path("mrqplog.db");
    const std::string foreign = "customer,phone\r\nA_B,555\r\n";
    writeBytes(path("cust.db"), std::vector<std::uint8_t>(foreign.begin(), foreign.end()));
    bool immutable = false;
    if (std::string(c.name) == "read-only log" || std::string(c.name) == "full file system") {
      RunLog made;
      ASSERT_TRUE(made.open(log, true)) << made.error();
    }
    if (std::string(c.name) == "read-only log") {
      ASSERT_EQ(::chmod(log.c_str(), 0444), 0);
      // The superuser writes any file whatever its mode: the file is made immutable.
      if (::geteuid() == 0) {
        if (!setImmutable(log, true)) GTEST_SKIP() << "running as root without immutable files";
        immutable = true;
      }
    }
    const std::string log_before = fileText(log);
    startRadio({"--model", "Plus8", "--memory", path("radio.in")});
    auto t = startFleet("--ani 1001-1002 --backup", c.setup);
    ASSERT_TRUE(t->started());
    const int status = fleetStatus();
    if (immutable) setImmutable(log, false);
    EXPECT_EQ(status, 2);
    const std::string err = fileText(path("err.txt"));
    EXPECT_NE(err.find("mrqpfleet: --backup needs a fleet log that can be written: " + c.reason),
              std::string::npos)
        << err;
    EXPECT_EQ(fileText(path("out.txt")).find("Connect radio"), std::string::npos);
    sim->finish(200);
    EXPECT_TRUE(sim->commands().empty());
    const std::vector<std::uint8_t> after = sim->memory();
    EXPECT_TRUE(after.empty() || after == before);
    EXPECT_EQ(fileText(log), log_before);
    EXPECT_EQ(fileText(path("cust.db")), foreign);
    EXPECT_FALSE(dirExists(path("nofolder")));
  }
}

// A backup that the log does not take (another program holds its write lock past the busy
// time-out) leaves the radio unwritten: "backup not stored", Retry, Skip or Quit, and a Skip
// ends the fleet with status 1 and the radio's memory as it was.
TEST_F(FleetBackupTest, BackupNotStoredLeavesTheRadioUnwrittenAndAsksRetrySkipOrQuit) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master()));
  const std::vector<std::uint8_t> before = memoryWithAni(201);
  writeBytes(path("radio.in"), before);
  auto t = startFleet("--ani 1001 --backup");
  ASSERT_TRUE(t->started());
  waitFor("Connect radio 1 of 1");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path("mrqplog.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  startRadio({"--model", "Plus8", "--memory", path("radio.in")});
  t->key("Enter");
  waitFor("R Retry, S Skip or Q Quit", 1, 120000);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_NE(fileText(path("out.txt"))
                .find("Radio 1 of 1 (A.N.I. 1001): backup not stored: The log is in use by "
                      "another program."),
            std::string::npos)
      << fileText(path("out.txt"));
  t->type("s");
  EXPECT_EQ(fleetStatus(), 1);
  sim->finish();
  EXPECT_EQ(sim->memory(), before);
  for (const std::string& c : sim->commands()) EXPECT_NE(c.substr(0, 2), "G1") << c;
  const std::string out = fileText(path("out.txt"));
  EXPECT_NE(out.find("1 of 1  1001    0        backup not stored:"), std::string::npos) << out;
  EXPECT_NE(out.find("ended: 0 of 1 radios verified."), std::string::npos) << out;
  // The Skip is in the log; the backup that was not stored is not.
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].outcome, RunOutcome::SKIPPED);
  EXPECT_EQ(all[0].unit, 1001);
}

// Three radios, each with its own earlier A.N.I. code: each backup is unit N's own, restore
// gives that radio's earlier memory; a second session of two failing radios is a Skip and a
// Quit, each a row, and list --session gives one session's rows.
TEST_F(FleetBackupTest, EachBackupIsFiledUnderItsUnitAndSkipAndQuitAreRows) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master()));
  auto t = startFleet("--ani 1-3 --backup");
  ASSERT_TRUE(t->started());
  waitFor("Fleet session ");
  std::vector<std::vector<std::uint8_t>> earlier;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // Radio k held 12345 + k, none of the units' codes.
    earlier.push_back(memoryWithAni(static_cast<std::uint16_t>(12344 + k)));
    writeBytes(path("radio.in"), earlier.back());
    waitFor("Connect radio " + std::to_string(k) + " of 3");
    startRadio({"--model", "Plus8", "--memory", path("radio.in")});
    t->key("Enter");
    waitFor("Radio " + std::to_string(k) + " of 3 (A.N.I. " + std::to_string(k) + "): verified");
    sim->finish();
  }
  EXPECT_EQ(fleetStatus(), 0);
  const std::string first_out = fileText(path("out.txt"));
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 6u);
  ASSERT_TRUE(all[0].session.has_value());
  const std::string session = std::to_string(*all[0].session);
  EXPECT_NE(first_out.find("Fleet session " + session + ": MASTER.MQP"), std::string::npos)
      << first_out;
  EXPECT_NE(first_out.find("Fleet session " + session + " ended: 3 of 3 radios verified."),
            std::string::npos)
      << first_out;
  // No backup is filed under the code its radio held.
  for (const char* code : {"12345", "12346", "12347"})
    EXPECT_EQ(mrqplog({"list", "--ani", code}).status, 1) << code;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const RunRecord& backup = all[static_cast<std::size_t>(2 * (k - 1))];
    const RunRecord& program = all[static_cast<std::size_t>(2 * (k - 1) + 1)];
    EXPECT_EQ(backup.role, RunRole::BACKUP);
    EXPECT_EQ(backup.unit, k);
    EXPECT_EQ(backup.ani_before, 12344 + k);
    EXPECT_EQ(backup.image, earlier[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(program.role, RunRole::PROGRAM);
    EXPECT_EQ(program.unit, k);
    EXPECT_EQ(program.ani_before, 12344 + k);
    EXPECT_EQ(program.session, all[0].session);
    const std::string id = std::to_string(backup.id);
    // list --ani k gives unit k's two runs, its backup among them.
    ConsoleRun list = mrqplog({"list", "--ani", std::to_string(k)});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << list.out;
    EXPECT_NE(list.out.find("\n" + id + " "), std::string::npos) << list.out;
    // last --any gives the newest run, last alone the programming.
    ConsoleRun last = mrqplog({"last", "--ani", std::to_string(k)});
    EXPECT_NE(last.out.find("id: " + std::to_string(program.id) + "\n"), std::string::npos);
    EXPECT_NE(last.out.find("ani_before: " + std::to_string(12344 + k)), std::string::npos)
        << last.out;
    ConsoleRun backup_last = mrqplog({"last", "--ani", std::to_string(k), "--any", "--role", "backup"});
    EXPECT_NE(backup_last.out.find("id: " + id + "\n"), std::string::npos) << backup_last.out;
    ConsoleRun shown = mrqplog({"show", id});
    EXPECT_NE(shown.out.find("role: backup\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("unit: " + std::to_string(k) + "\n"), std::string::npos);
    EXPECT_NE(shown.out.find("ani_before: " + std::to_string(12344 + k) + "\n"),
              std::string::npos);
    // The backup restored programs the radio back to its earlier memory.
    const std::string file = "OLD" + std::to_string(k) + ".MQP";
    ConsoleRun restored = mrqplog({"restore", id, "-o", file});
    ASSERT_EQ(restored.status, 0) << restored.err;
    startRadio({"--model", "Plus8"});
    auto w = runProgram("mrqpwt", {file, "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"});
    ASSERT_EQ(exitStatus(*w), 1) << w->capture().dump();
    sim->finish();
    // The same memory but for the programming date mrqpwt stamps.
    const std::vector<std::uint8_t> m = sim->memory();
    ASSERT_EQ(m.size(), 512u);
    EXPECT_EQ(slice(m, FH_ANI, 4), slice(earlier[static_cast<std::size_t>(k - 1)], FH_ANI, 4));
    EXPECT_EQ(slice(m, 0x20, 4), RX_151805);
    EXPECT_EQ(slice(m, 0x27, 4), TX_151805);
  }

  // A second session: unit 2's radio fails and is skipped, unit 3's fails and the fleet quits.
  ::unlink(path("fleet-status").c_str());
  t = startFleet("--ani 2-4 --backup");
  ASSERT_TRUE(t->started());
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    waitFor("Connect radio " + std::to_string(k) + " of 3");
    startRadio({"--model", "Plus8", "--cut-g7", "100"});
    t->key("Enter");
    waitFor("R Retry, S Skip or Q Quit", k);
    sim->finish();
    t->type(k == 1 ? "s" : "q");
  }
  EXPECT_EQ(fleetStatus(), 1);
  std::vector<RunRecord> second = rows();
  ASSERT_GT(second.size(), all.size());
  const std::int64_t id2 = *second.back().session;
  ASSERT_NE(id2, *all[0].session);
  RunFilter of_session;
  of_session.session = id2;
  std::vector<RunRecord> in_session = rows(of_session);
  // Unit 2: a backup read that failed, then the Skip; unit 3: the same, then the Quit; unit 4
  // was not reached.
  ASSERT_EQ(in_session.size(), 5u) << listRows(in_session);
  const struct {
    int unit;
    RunRole role;
    RunOutcome outcome;
  } expected[] = {
      {2, RunRole::BACKUP, RunOutcome::TRANSFER_FAILED},
      {2, RunRole::PROGRAM, RunOutcome::SKIPPED},
      {3, RunRole::BACKUP, RunOutcome::TRANSFER_FAILED},
      {3, RunRole::PROGRAM, RunOutcome::NOT_REACHED},
      {4, RunRole::PROGRAM, RunOutcome::NOT_REACHED},
  };
  for (std::size_t i = 0; i < in_session.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in_session[i].unit, expected[i].unit);
    EXPECT_EQ(in_session[i].role, expected[i].role);
    EXPECT_EQ(in_session[i].outcome, expected[i].outcome);
  }
  ConsoleRun listed = mrqplog({"list", "--session", std::to_string(id2)});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 6) << listed.out;
  for (const char* outcome : {"skipped", "not reached"})
    EXPECT_NE(listed.out.find(outcome), std::string::npos) << listed.out;
}

// Each message names the real cause: a file that does not exist in a folder that does, a
// folder that does not exist, a runs table of another program.
TEST_F(FleetBackupTest, MessagesNameTheRealCause) {
  execSql(path("other.db"),
          "CREATE TABLE runs (id INTEGER PRIMARY KEY, lap REAL);"
          "INSERT INTO runs (lap) VALUES (61.2);");
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master()));
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* log;  // MRQP_LOG
    int status;
    std::string err;
  } cases[] = {
      {"mrqpcsv", {"import", "nofile.csv", "--new", "NEW.MQP"}, "off", 1,
       "mrqpcsv: nofile.csv: cannot be read: The file does not exist.\n"},
      {"mrqpcsv", {"export", "NOFILE.MQP"}, "off", 1,
       "mrqpcsv: NOFILE.MQP: cannot be read: The file does not exist.\n"},
      {"mrqplog", {"list"}, "/nonexistent/dir/log.db", 2,
       "mrqplog: cannot open the log /nonexistent/dir/log.db: The folder does not exist.\n"},
      {"mrqplog", {"list"}, "other.db", 2,
       "mrqplog: cannot open the log other.db: other.db is not a fleet log.\n"},
      {"mrqpfleet", {"NOFILE.MQP", "--ani", "1"}, "off", 2,
       "mrqpfleet: NOFILE.MQP does not exist\n"},
      {"mrqpfleet", {"MASTER.MQP", "--ani", "1", "--backup"}, "other.db", 2,
       "mrqpfleet: --backup needs a fleet log that can be written: other.db is not a fleet "
       "log.\n"},
  };
  TempDir logs;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args[0]);
    ::setenv("MRQP_LOG", c.log, 1);
    ConsoleRun r = runConsoleProgram(dir->path(), c.program, c.program, c.args, logs.path());
    ::unsetenv("MRQP_LOG");
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(fileExists(path("NEW.MQP")));
}

// mrqpfleet's "Run not logged:" lines go to standard error, the radio's lines to standard
// output.
TEST_F(FleetBackupTest, RunNotLoggedGoesToStandardError) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master()));
  const std::string foreign = "name\r\nHale\r\n";
  writeBytes(path("cust.db"), std::vector<std::uint8_t>(foreign.begin(), foreign.end()));
  auto t = startFleet("--ani 5", "export MRQP_LOG=cust.db; ");
  ASSERT_TRUE(t->started());
  waitFor("Connect radio 1 of 1");
  startRadio({"--model", "Plus8"});
  t->key("Enter");
  EXPECT_EQ(fleetStatus(), 0);
  const std::string out = fileText(path("out.txt"));
  const std::string err = fileText(path("err.txt"));
  EXPECT_NE(err.find("mrqpfleet: Run not logged: cust.db is not a fleet log.\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(out.find("Run not logged"), std::string::npos) << out;
  EXPECT_NE(out.find("Fleet (not logged): MASTER.MQP, A.N.I. 5"), std::string::npos) << out;
  EXPECT_EQ(fileText(path("cust.db")), foreign);
}

}  // namespace
}  // namespace mrqp::test
