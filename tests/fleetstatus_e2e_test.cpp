// The fleet's state end to end: logs made by running mrqpfleet, mrqpwt, mrqprd and mrqpdiff
// against mrqpsim, then questioned with mrqplog fleet; mrqpdiff --radio --ani against a radio
// holding the master for a unit, for another unit and with a changed channel.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdlib.h>

#include <sstream>

#include "csvfile.h"
#include "fleetstate.h"
#include "files.h"
#include "personality.h"
#include "radiotestutil.h"
#include "runlog.h"

namespace mrqp::test {
namespace {

const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";

// The lines of text with every run of spaces made one space.
std::vector<std::string> squeezedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string out;
    for (char c : line)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    lines.push_back(out);
  }
  return lines;
}

class FleetStateTest : public RadioProgramTest {
 protected:
  TempDir logs;

  void TearDown() override { ::unsetenv("MRQP_COM1"); }

  ConsoleRun console(const std::string& program, const std::vector<std::string>& args) {
    return runConsoleProgram(dir->path(), program, program, args, logs.path());
  }
  // An 8-channel MRQ Plus master with channel 1 on 151.805 MHz and A.N.I. code 1234.
  static Personality plusMaster() {
    Personality p = recordWithOneChannel(1, 1);
    p.ani_code = 1234;
    return p;
  }

  // The memory of a Plus8 radio that mrqpwt programmed with the record (not logged), in
  // the test folder as name.
  void programmedMemory(const Personality& p, const std::string& name) {
    ASSERT_TRUE(savePersonality(path("UNIT.MQP"), p));
    startRadio({"--model", "Plus8"});
    auto t = runProgram("mrqpwt", {"UNIT.MQP", "TXTGSW_FIX", FIX_ALL}, 1, "export MRQP_LOG=off");
    ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
    sim->finish();
    ASSERT_EQ(sim->memory().size(), 512u);
    ASSERT_TRUE(writeBytes(path(name), sim->memory()));
  }

  // mrqpfleet in a terminal over MASTER.MQP; its output in out.txt, its status in
  // fleet-status.
  std::unique_ptr<Terminal> startFleet(const std::string& args) {
    std::remove(path("out.txt").c_str());
    std::remove(path("fleet-status").c_str());
    std::remove(path("fleet-pid").c_str());
    return fleetTerminal("(sh -c 'echo $$ > fleet-pid; exec \"$0\" \"$@\"' \"$0\" MASTER.MQP " +
                         args + "; echo $? > fleet-status) | tee out.txt");
  }
  bool outputHas(const std::string& text, int times = 1, int timeout_ms = 60000) {
    return eventually([&] { return occurrences(path("out.txt"), text) >= times; }, timeout_ms);
  }
  // mrqpfleet's process, once it has started.
  pid_t fleetPid() {
    EXPECT_TRUE(eventually([&] { return fileText(path("fleet-pid")).size() > 1; }, 30000));
    return static_cast<pid_t>(std::atoi(fileText(path("fleet-pid")).c_str()));
  }
  // The report's rows after its heading, read with a CSV reader.
  std::vector<std::vector<std::string>> reportRows(const std::string& name) {
    CsvReadResult read = readCsv(fileText(path(name)));
    EXPECT_FALSE(read.error) << read.error->message;
    std::vector<std::vector<std::string>> out;
    for (const auto& record : read.table.records) out.push_back(record.cells);
    EXPECT_FALSE(out.empty());
    if (out.empty()) return out;
    EXPECT_EQ(out[0], (std::vector<std::string>{"unit", "outcome", "program_run", "retries",
                                                "backup_run"}));
    out.erase(out.begin());
    return out;
  }
  // The id of the newest row of the unit with the outcome.
  std::string rowId(int unit, RunOutcome outcome) {
    std::vector<RunRecord> all = rows();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->unit == unit && it->outcome == outcome) return std::to_string(it->id);
    return "none";
  }
  std::string fleetStatus() {
    EXPECT_TRUE(eventually([&] { return fileExists(path("fleet-status")); }, 30000))
        << fileText(path("out.txt"));
    return fileText(path("fleet-status"));
  }
};

// Every state from logs the real programs made: units 1002 and 1003 programmed with the
// first master, which is then revised under the same name; 1001 programmed with the revised
// one, 1002 left (stale), 1003's attempt with it failing its verify (failed), 1004 skipped
// (never); 1005 only read back with mrqprd and 1006 only checked with mrqpdiff, both radios
// holding the revised master for their unit (current).
TEST_F(FleetStateTest, EachStateFromRealRunsAndTheCsvReadBack) {
  Personality first = plusMaster();
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), first));
  {
    auto t = startFleet("--ani 1002-1003");
    for (int k = 1; k <= 2; ++k) {
      ASSERT_TRUE(outputHas("Connect radio " + std::to_string(k) + " of 2"))
          << fileText(path("out.txt"));
      startRadio({"--model", "Plus8"});
      t->key("Enter");
      ASSERT_TRUE(outputHas("(A.N.I. " + std::to_string(1001 + k) + "): verified"))
          << fileText(path("out.txt"));
      sim->finish();
    }
    EXPECT_EQ(fleetStatus(), "0\n");
  }
  Personality revised = first;
  revised.cct_steps = 8;
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), revised));
  {
    auto t = startFleet("--ani 1001-1004");
    ASSERT_TRUE(outputHas("Connect radio 1 of 4")) << fileText(path("out.txt"));
    startRadio({"--model", "Plus8"});
    t->key("Enter");
    ASSERT_TRUE(outputHas("(A.N.I. 1001): verified")) << fileText(path("out.txt"));
    sim->finish();
    sim.reset();
    // 1002: no radio on the port, skipped.
    ASSERT_TRUE(outputHas("Connect radio 2 of 4")) << fileText(path("out.txt"));
    t->key("Enter");
    ASSERT_TRUE(outputHas("R Retry, S Skip or Q Quit", 1)) << fileText(path("out.txt"));
    t->type("s");
    // 1003: the read-back is cut short, the verify fails; skipped.
    ASSERT_TRUE(outputHas("Connect radio 3 of 4")) << fileText(path("out.txt"));
    startRadio({"--model", "Plus8", "--cut-g7", "100"});
    t->key("Enter");
    ASSERT_TRUE(outputHas("R Retry, S Skip or Q Quit", 2)) << fileText(path("out.txt"));
    sim->finish();
    sim.reset();
    t->type("s");
    // 1004: no radio, skipped.
    ASSERT_TRUE(outputHas("Connect radio 4 of 4")) << fileText(path("out.txt"));
    t->key("Enter");
    ASSERT_TRUE(outputHas("R Retry, S Skip or Q Quit", 3)) << fileText(path("out.txt"));
    t->type("s");
    EXPECT_EQ(fleetStatus(), "1\n");
  }
  // 1005: a radio holding the revised master for it, read back with mrqprd.
  Personality unit = revised;
  unit.ani_code = 1005;
  programmedMemory(unit, "radio1005.bin");
  startRadio({"--model", "Plus8", "--memory", path("radio1005.bin")});
  {
    auto t = runProgram("mrqprd", {"BACK1005.MQP"});
    ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
  }
  sim->finish();
  // 1006: checked with mrqpdiff.
  unit.ani_code = 1006;
  programmedMemory(unit, "radio1006.bin");
  startRadio({"--model", "Plus8", "--memory", path("radio1006.bin")});
  ::setenv("MRQP_COM1", sim->device().c_str(), 1);
  ConsoleRun diff = console("mrqpdiff", {"--radio", "--ani", "1006", "MASTER.MQP"});
  EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
  sim->finish();

  // The runs, oldest first: 1002 and 1003 by the first fleet; 1001, 1002's Skip, 1003's
  // failed verify and its Skip, 1004's Skip by the second; the read of 1005 and the compare
  // of 1006.
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 9u);
  const std::vector<int> units = {1002, 1003, 1001, 1002, 1003, 1003, 1004, 1005, 1006};
  // A read or compare outside a fleet is the unit of the A.N.I. code it found or was given.
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i].unit ? all[i].unit : all[i].ani, units[i]) << i;
  const auto run = [&](std::size_t i) { return all[i].started + " " + std::to_string(all[i].id); };
  ConsoleRun fleet = console("mrqplog", {"fleet", "MASTER.MQP", "--ani", "1001-1006"});
  EXPECT_EQ(fleet.status, 1) << fleet.err;
  // Each unit's line with its columns' padding taken out: unit, state, time, run, reason.
  const std::string expected_lines[] = {
      "1001 current " + run(2) + " programmed MASTER.MQP",
      "1002 stale " + run(0) + " programmed MASTER.MQP",
      "1003 failed " + run(4) + " verify failed at 0x",
      "1004 never " + run(6) + " skipped",
      "1005 current " + run(7) + " read",
      "1006 current " + run(8) + " compared",
  };
  std::vector<std::string> lines = squeezedLines(fleet.out);
  ASSERT_EQ(lines.size(), 8u) << fleet.out;
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(lines[i + 1].rfind(expected_lines[i], 0), 0u) << lines[i + 1];
  EXPECT_NE(fleet.out.find("6 units: 3 current, 1 stale, 1 failed, 1 never\n"), std::string::npos)
      << fleet.out;

  ConsoleRun held = console("mrqplog", {"fleet", "MASTER.MQP", "--ani", "1006,1001,1005"});
  EXPECT_EQ(held.status, 0) << held.out << held.err;
  EXPECT_LT(held.out.find("1006  current"), held.out.find("1001  current")) << held.out;

  // The first master again: 1002 holds it (current), 1001 the revised one (stale).
  ASSERT_TRUE(savePersonality(path("FIRST.MQP"), first));
  ConsoleRun csv = console("mrqplog", {"fleet", "FIRST.MQP", "--ani", "1001-1002,1004", "--csv"});
  EXPECT_EQ(csv.status, 1) << csv.err;
  CsvReadResult table = readCsv(csv.out);
  ASSERT_FALSE(table.error) << table.error->message;
  ASSERT_EQ(table.table.records.size(), 4u) << csv.out;
  EXPECT_EQ(table.table.records[0].cells,
            (std::vector<std::string>{"unit", "state", "time", "run", "reason"}));
  const std::vector<std::string>& r1001 = table.table.records[1].cells;
  ASSERT_EQ(r1001.size(), 5u);
  EXPECT_EQ(r1001[0], "1001");
  EXPECT_EQ(r1001[1], "stale");
  EXPECT_EQ(r1001[2], all[2].started);
  EXPECT_EQ(r1001[3], std::to_string(all[2].id));
  EXPECT_EQ(r1001[4], "programmed MASTER.MQP");
  EXPECT_EQ(table.table.records[2].cells,
            (std::vector<std::string>{"1002", "current", all[0].started, std::to_string(all[0].id),
                                      "programmed MASTER.MQP"}));
  EXPECT_EQ(table.table.records[3].cells[1], "never");
}

TEST_F(FleetStateTest, RefusedCommandLinesAndAMissingMasterAreTrouble) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusMaster()));
  const std::vector<std::vector<std::string>> refused = {
      {"fleet", "MASTER.MQP"},
      {"fleet", "MASTER.MQP", "--ani", "1-3,2"},
      {"fleet", "MASTER.MQP", "--ani", "9-1"},
      {"fleet", "--ani", "1"},
      {"fleet", "NONE.MQP", "--ani", "1"},
      {"report", "MASTER.MQP", "--ani", "1"},
      {"fleet", "MASTER.MQP", "--ani", "1", "--color"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args.back());
    ConsoleRun r = console("mrqplog", args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("mrqplog: "), std::string::npos) << r.err;
  }
  ConsoleRun r = console("mrqplog", {"fleet", "MASTER.MQP", "--ani", "1-3,2"});
  EXPECT_NE(r.err.find("unit 2 at character 5 is already in the list at character 1"),
            std::string::npos)
      << r.err;
}

// The radio holds the master as unit 1007 must hold it: equal for 1007, the A.N.I. code for
// 1008; a radio with a changed channel differs in that field. Each compare is a logged run.
TEST_F(FleetStateTest, DiffWithAniComparesWithTheMasterAsTheUnitHoldsIt) {
  Personality master = plusMaster();
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master));
  Personality unit = master;
  unit.ani_code = 1007;
  programmedMemory(unit, "radio1007.bin");
  Personality changed = unit;
  changed.channels[0].rx_mhz = 151.81;
  programmedMemory(changed, "changed.bin");

  struct Case {
    const char* memory;
    const char* ani;
    int status;
    const char* out;
  };
  const Case cases[] = {
      {"radio1007.bin", "1007", 0, ""},
      {"radio1007.bin", "1008", 1, "radio options  A.N.I Code  1008 -> 1007\n"},
      {"changed.bin", "1007", 1, "channel 1  Rx Frequency  151.80500 -> 151.81000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.memory) + " " + c.ani);
    startRadio({"--model", "Plus8", "--memory", path(c.memory)});
    ::setenv("MRQP_COM1", sim->device().c_str(), 1);
    ConsoleRun r = console("mrqpdiff", {"--radio", "--ani", c.ani, "MASTER.MQP"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    sim->finish();
    EXPECT_EQ(sim->memory(), readBytes(path(c.memory)));
  }
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 3u);
  const RunOutcome outcomes[] = {RunOutcome::SAME, RunOutcome::DIFFERENT, RunOutcome::DIFFERENT};
  const int units[] = {1007, 1008, 1007};
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    const RunRecord& r = all[i];
    EXPECT_EQ(r.program, "mrqpdiff");
    EXPECT_EQ(r.operation, RunOperation::READ);
    EXPECT_EQ(r.role, RunRole::COMPARE);
    EXPECT_EQ(r.outcome, outcomes[i]);
    EXPECT_EQ(r.status, outcomes[i] == RunOutcome::SAME ? 0 : 1);
    EXPECT_EQ(r.unit, units[i]);
    EXPECT_EQ(r.ani, 1007);
    EXPECT_EQ(r.file, "MASTER.MQP");
    EXPECT_EQ(r.model, "Plus8");
    EXPECT_EQ(r.image, readBytes(path(i < 2 ? "radio1007.bin" : "changed.bin")));
  }
  // Without --ani the radio's code is compared with the master's own, as before.
  startRadio({"--model", "Plus8", "--memory", path("radio1007.bin")});
  ::setenv("MRQP_COM1", sim->device().c_str(), 1);
  ConsoleRun plain = console("mrqpdiff", {"--radio", "MASTER.MQP"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "radio options  A.N.I Code  1234 -> 1007\n");
  // A unit the master's radio cannot hold is refused before the radio is read.
  ConsoleRun refused = console("mrqpdiff", {"--radio", "--ani", "16384", "MASTER.MQP"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "mrqpdiff: A.N.I. 16384 refused: Maximum value is 16383\n");
}

// A list in its own order, a Quit, a --resume that asks only for the units left and is ended
// by SIGTERM at a prompt, a --resume that finishes after a Retry, Ctrl-C and a hang-up at a
// prompt: the report after each end holds the closing table, read with a CSV reader.
TEST_F(FleetStateTest, FleetListResumeAndTheReportHoweverTheFleetEnds) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusMaster()));
  {
    auto t = startFleet("--ani 1003,1001-1002 --report DAY.csv");
    ASSERT_TRUE(outputHas("Connect radio 1 of 3 (A.N.I. 1003)")) << fileText(path("out.txt"));
    startRadio({"--model", "Plus8"});
    t->key("Enter");
    ASSERT_TRUE(outputHas("(A.N.I. 1003): verified")) << fileText(path("out.txt"));
    sim->finish();
    sim.reset();
    ASSERT_TRUE(outputHas("Connect radio 2 of 3 (A.N.I. 1001)")) << fileText(path("out.txt"));
    t->key("Enter");
    ASSERT_TRUE(outputHas("R Retry, S Skip or Q Quit")) << fileText(path("out.txt"));
    t->type("q");
    EXPECT_EQ(fleetStatus(), "1\n");
  }
  EXPECT_EQ(reportRows("DAY.csv"),
            (std::vector<std::vector<std::string>>{
                {"1003", "verified", rowId(1003, RunOutcome::VERIFIED), "0", ""},
                {"1001", "no radio", rowId(1001, RunOutcome::NOT_REACHED), "0", ""},
                {"1002", "not programmed", rowId(1002, RunOutcome::NOT_REACHED), "0", ""},
            }));
  {
    auto t = startFleet("--ani 1003,1001-1002 --resume --report DAY.csv");
    ASSERT_TRUE(outputHas("1 of 3 units hold this master already; programming the other 2.\n"))
        << fileText(path("out.txt"));
    ASSERT_TRUE(outputHas("Connect radio 1 of 2 (A.N.I. 1001)")) << fileText(path("out.txt"));
    startRadio({"--model", "Plus8"});
    t->key("Enter");
    ASSERT_TRUE(outputHas("(A.N.I. 1001): verified")) << fileText(path("out.txt"));
    sim->finish();
    sim.reset();
    ASSERT_TRUE(outputHas("Connect radio 2 of 2 (A.N.I. 1002)")) << fileText(path("out.txt"));
    ASSERT_EQ(::kill(fleetPid(), SIGTERM), 0);
    EXPECT_EQ(fleetStatus(), std::to_string(128 + SIGTERM) + "\n");
  }
  EXPECT_EQ(occurrences(path("out.txt"), "A.N.I. 1003"), 0) << fileText(path("out.txt"));
  EXPECT_EQ(reportRows("DAY.csv"),
            (std::vector<std::vector<std::string>>{
                {"1001", "verified", rowId(1001, RunOutcome::VERIFIED), "0", ""},
                {"1002", "not programmed", "", "0", ""},
            }));
  {
    auto t = startFleet("--ani 1003,1001-1002 --resume --report DAY.csv");
    ASSERT_TRUE(outputHas("2 of 3 units hold this master already; programming the other 1.\n"))
        << fileText(path("out.txt"));
    ASSERT_TRUE(outputHas("Connect radio 1 of 1 (A.N.I. 1002)")) << fileText(path("out.txt"));
    t->key("Enter");
    ASSERT_TRUE(outputHas("R Retry, S Skip or Q Quit")) << fileText(path("out.txt"));
    t->type("r");
    ASSERT_TRUE(outputHas("Connect radio 1 of 1 (A.N.I. 1002)", 2)) << fileText(path("out.txt"));
    startRadio({"--model", "Plus8"});
    t->key("Enter");
    EXPECT_EQ(fleetStatus(), "0\n");
    sim->finish();
  }
  EXPECT_TRUE(outputHas("1 of 1  1002    1        verified")) << fileText(path("out.txt"));
  EXPECT_EQ(reportRows("DAY.csv"),
            (std::vector<std::vector<std::string>>{
                {"1002", "verified", rowId(1002, RunOutcome::VERIFIED), "1", ""},
            }));
  // Every unit holds the master now: nothing to program, status 0, no radio asked for.
  {
    auto t = startFleet("--ani 1003,1001-1002 --resume");
    EXPECT_EQ(fleetStatus(), "0\n");
    EXPECT_EQ(fileText(path("out.txt")),
              "3 of 3 units hold this master already; nothing to program.\n");
  }
  // Ctrl-C at the first prompt ends the fleet as a Quit does, the report written.
  {
    auto t = startFleet("--ani 1006 --report CTRLC.csv");
    ASSERT_TRUE(outputHas("Connect radio 1 of 1 (A.N.I. 1006)")) << fileText(path("out.txt"));
    t->key("C-c");
    EXPECT_EQ(fleetStatus(), "1\n");
  }
  EXPECT_EQ(reportRows("CTRLC.csv"),
            (std::vector<std::vector<std::string>>{
                {"1006", "not programmed", rowId(1006, RunOutcome::NOT_REACHED), "0", ""},
            }));
  // A hang-up at the first prompt leaves the report of a fleet that reached no radio.
  auto t = startFleet("--ani 1004-1005 --report HUP.csv");
  ASSERT_TRUE(outputHas("Connect radio 1 of 2 (A.N.I. 1004)")) << fileText(path("out.txt"));
  ASSERT_EQ(::kill(fleetPid(), SIGHUP), 0);
  EXPECT_EQ(fleetStatus(), std::to_string(128 + SIGHUP) + "\n");
  EXPECT_EQ(reportRows("HUP.csv"), (std::vector<std::vector<std::string>>{
                                       {"1004", "not programmed", "", "0", ""},
                                       {"1005", "not programmed", "", "0", ""},
                                   }));
}

// A report that cannot be written, --resume without a log, and a list the master's radio
// cannot hold are refused before the first radio.
TEST_F(FleetStateTest, FleetRefusesBeforeTheFirstRadio) {
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), plusMaster()));
  struct Case {
    std::vector<std::string> args;
    const char* env_log;
    const char* err;
  };
  const Case cases[] = {
      {{"--ani", "1-2", "--report", "nofolder/DAY.csv"}, nullptr,
       "mrqpfleet: the report nofolder/DAY.csv cannot be written: "},
      {{"--ani", "1-2", "--resume"}, "off", "mrqpfleet: --resume needs the fleet log"},
      {{"--ani", "7,16383-16385"}, nullptr,
       "mrqpfleet: A.N.I. 7,16383-16385 refused: unit 16384: Maximum value is 16383\n"},
      {{"--ani", "4,1-5"}, nullptr, "unit 4 at character 3 is already in the list at character 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"MASTER.MQP"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.env_log) ::setenv("MRQP_LOG", c.env_log, 1);
    ConsoleRun r = console("mrqpfleet", args);
    ::unsetenv("MRQP_LOG");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Connect radio"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fileExists(path("mrqplog.db")));
}

// The file's size in bytes; 0 when it is not there.
long fileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The page as a real browser renders it: headless Chromium (which the test script installs)
// dumps the DOM, read for the states and counts, with the file named
// <script>alert(1)</script>.MQP as text and no script element; its screenshot is not the
// blank one of an empty page; an HTML validator (tidy) finds nothing to say.
TEST_F(FleetStateTest, ThePageAsABrowserRendersIt) {
  const std::string chromium = "/usr/bin/chromium";
  if (!fileExists(chromium))
    GTEST_SKIP() << "headless Chromium (Debian's chromium) is not installed; scripts/test.sh "
                    "installs it where it can install packages";

  const Personality master = plusMaster();
  ASSERT_TRUE(savePersonality(path("MASTER.MQP"), master));
  MasterImages images(master);
  RunLog log;
  ASSERT_TRUE(log.open(path("mrqplog.db"), true)) << log.error();
  const auto logRun = [&](int unit, const std::string& file, RunOutcome outcome, bool altered) {
    RunRecord r;
    r.started = utcNowText();
    r.user = "tech";
    r.host = "bench1";
    r.program = "mrqpfleet";
    r.unit = unit;
    r.ani = unit;
    r.model = "Plus8";
    r.file = file;
    std::optional<RadioImage> image = images.imageFor(RadioModel::Plus8, 0, unit);
    ASSERT_TRUE(image);
    r.image.assign(image->begin(), image->end());
    if (altered) r.image[0x40] ^= 0xFF;
    r.outcome = outcome;
    r.status = outcome == RunOutcome::VERIFIED ? 1 : 3;
    ASSERT_TRUE(log.insert(r)) << log.error();
  };
  logRun(1001, "MASTER.MQP", RunOutcome::VERIFIED, false);
  logRun(1002, "<script>alert(1)</script>.MQP", RunOutcome::VERIFIED, true);
  logRun(1004, "MASTER.MQP", RunOutcome::VERIFIED, false);
  logRun(1004, "MASTER.MQP", RunOutcome::VERIFY_FAILED, false);
  log.close();

  ConsoleRun report = console("mrqplog", {"report", "MASTER.MQP", "--ani", "1001-1004", "-o",
                                          "FLEET.html"});
  ASSERT_EQ(report.status, 1) << report.err;
  ASSERT_TRUE(writeBytes(path("blank.html"), std::vector<std::uint8_t>{'<', 'p', '>'}));

  const std::string browser = "cd '" + dir->path() + "' && HOME='" + dir->path() +
                              "' timeout 120 " + chromium +
                              " --headless --no-sandbox --disable-gpu --user-data-dir=profile"
                              " --window-size=1000,1400 ";
  ASSERT_EQ(std::system((browser + "--dump-dom file://" + path("FLEET.html") +
                         " > dom.html 2> chromium.err")
                            .c_str()),
            0)
      << fileText(path("chromium.err"));
  ASSERT_EQ(std::system((browser + "--screenshot=page.png file://" + path("FLEET.html") +
                         " 2>> chromium.err")
                            .c_str()),
            0)
      << fileText(path("chromium.err"));
  ASSERT_EQ(std::system((browser + "--screenshot=blank.png file://" + path("blank.html") +
                         " 2>> chromium.err")
                            .c_str()),
            0)
      << fileText(path("chromium.err"));

  const std::string dom = fileText(path("dom.html"));
  for (const char* state :
       {"<tr data-unit=\"1001\"><td>1001</td><td class=\"state current\">current",
        "<tr data-unit=\"1002\"><td>1002</td><td class=\"state stale\">stale",
        "<tr data-unit=\"1003\"><td>1003</td><td class=\"state never\">never",
        "<tr data-unit=\"1004\"><td>1004</td><td class=\"state failed\">failed",
        "id=\"count-current\">1 current<", "id=\"count-stale\">1 stale<",
        "id=\"count-failed\">1 failed<", "id=\"count-never\">1 never<",
        "&lt;script&gt;alert(1)&lt;/script&gt;.MQP"})
    EXPECT_NE(dom.find(state), std::string::npos) << state << "\n" << dom;
  std::string lower = dom;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(lower.find("<script"), std::string::npos) << dom;
  EXPECT_NE(lower.find("<svg"), std::string::npos);
  // A blank page's screenshot is one colour and packs into little; the page's holds tables,
  // text and the chart.
  EXPECT_GT(fileSize(path("blank.png")), 0);
  EXPECT_GT(fileSize(path("page.png")), 4 * fileSize(path("blank.png")));

  if (!fileExists("/usr/bin/tidy")) {
    std::printf("no HTML validator (Debian's tidy) here: the page is not validated\n");
    return;
  }
  const int tidy = std::system(("tidy -q -e '" + path("FLEET.html") + "' > '" + path("tidy.txt") +
                                "' 2>&1")
                                   .c_str());
  EXPECT_EQ(tidy, 0) << fileText(path("tidy.txt"));
}

}  // namespace
}  // namespace mrqp::test
