// mrqplog's commands over a small log: what each command selects, refuses and writes, the
// status it ends with, and files it must leave alone.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "csvfile.h"
#include "logcommands.h"
#include "logfiles.h"
#include "personality.h"
#include "runlog.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

RunRecord row(const std::string& file, std::optional<int> ani, RunOutcome outcome,
              RunOperation operation = RunOperation::PROGRAM) {
  RunRecord r;
  r.started = "2026-12-26T10:00:00Z";
  r.program = operation == RunOperation::PROGRAM ? "mrqpwt" : "mrqprd";
  r.operation = operation;
  r.role = defaultRole(operation);
  r.file = file;
  r.ani = ani;
  r.outcome = outcome;
  r.model = "Plus8";
  r.status = outcomeSucceeded(outcome) ? 1 : 0;
  return r;
}

// mrqpfleet's backup of a unit's radio in a session: filed under the unit, with the code the
// radio held before it was programmed.
RunRecord fleetBackup(int unit, int held_code, std::int64_t session) {
  RunRecord r = row("", held_code, RunOutcome::READ, RunOperation::READ);
  r.program = "mrqpfleet";
  r.role = RunRole::BACKUP;
  r.session = session;
  r.unit = unit;
  r.ani = unit;
  r.ani_before = held_code;
  return r;
}

// The run ids a list printed, in its order.
std::vector<std::int64_t> listedIds(const std::string& table) {
  std::vector<std::int64_t> ids;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) ids.push_back(std::stoll(line.substr(0, line.find(' '))));
  return ids;
}

class LogCommandsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("mrqplog.db");

  // Rows into the log, ids from 1 in the order given.
  void logRows(std::vector<RunRecord> rows) {
    RunLog log;
    ASSERT_TRUE(log.open(path, true)) << log.error();
    for (RunRecord& r : rows) ASSERT_TRUE(log.insert(r)) << log.error();
  }
  LogCommandResult run(const std::vector<std::string>& args) { return runLogCommand(args, path); }
};

struct SelectCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::int64_t> ids;  // newest first; none: nothing matched (status 1)
};

// Which runs list selects: the file's LIKE pattern taken literally, identified and compared
// runs not failed, the runs of a unit by the unit and outside a fleet by their A.N.I., a
// session, a role.
TEST_F(LogCommandsTest, ListSelectsTheRunsItIsAskedFor) {
  RunRecord fleet_backup = fleetBackup(3, 12345, 7);
  RunRecord fleet_program = row("MASTER.MQP", 3, RunOutcome::VERIFIED);
  fleet_program.program = "mrqpfleet";
  fleet_program.session = 7;
  fleet_program.unit = 3;
  RunRecord other_unit = fleet_program;
  other_unit.unit = 4;
  other_unit.ani = 4;
  other_unit.outcome = RunOutcome::SKIPPED;
  logRows({
      row("cars/AXB.MQP", 1, RunOutcome::VERIFIED),                      // 1
      row("cars/A_B.MQP", 2, RunOutcome::VERIFIED),                      // 2
      row("cars/100%.MQP", 3, RunOutcome::NO_RADIO),                     // 3
      row("", 3, RunOutcome::IDENTIFIED, RunOperation::IDENTIFY),        // 4
      row("", 3, RunOutcome::READ, RunOperation::READ),                  // 5
      fleet_backup,                                                      // 6
      fleet_program,                                                     // 7
      other_unit,                                                        // 8
  });
  const SelectCase cases[] = {
      {"a _ in --file is no wildcard", {"--file", "A_B.MQP"}, {2}},
      {"a % in --file is no wildcard", {"--file", "1%.MQP"}, {}},
      {"--file by its last name", {"--file", "100%.mqp"}, {3}},
      {"--file as named", {"--file", "cars/axb.MQP"}, {1}},
      {"identified, read and compared are not failed", {"--failed"}, {8, 3}},
      {"a unit: its fleet runs and the runs outside a fleet with its code", {"--ani", "3"},
       {7, 6, 5, 4, 3}},
      {"a backup is not filed under the code the radio held", {"--ani", "12345"}, {}},
      {"one session", {"--session", "7"}, {8, 7, 6}},
      {"a role", {"--role", "backup"}, {6}},
      {"identify runs", {"--role", "identify"}, {4}},
      {"limit", {"--limit", "2"}, {8, 7}},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    LogCommandResult r = run(args);
    if (c.ids.empty()) {
      EXPECT_EQ(r.status, LOG_NOTHING_MATCHED) << r.out;
      EXPECT_EQ(r.err, "no run matches\n");
      continue;
    }
    EXPECT_EQ(r.status, LOG_FOUND) << r.err;
    EXPECT_EQ(listedIds(r.out), c.ids) << r.out;
  }
}

// last gives the unit's newest programming, with --any its newest run of any role.
TEST_F(LogCommandsTest, LastGivesTheNewestProgramRunUnlessAny) {
  RunRecord backup = fleetBackup(3, 1001, 2);
  logRows({row("OLD.MQP", 3, RunOutcome::VERIFIED), backup});
  LogCommandResult last = run({"last", "--ani", "3"});
  ASSERT_EQ(last.status, LOG_FOUND) << last.err;
  EXPECT_NE(last.out.find("id: 1\n"), std::string::npos) << last.out;
  LogCommandResult any = run({"last", "--ani", "3", "--any"});
  ASSERT_EQ(any.status, LOG_FOUND) << any.err;
  for (const char* line : {"id: 2\n", "role: backup\n", "session: 2\n", "unit: 3\n",
                           "ani_before: 1001\n"})
    EXPECT_NE(any.out.find(line), std::string::npos) << line << any.out;
  LogCommandResult none = run({"last", "--ani", "1001"});
  EXPECT_EQ(none.status, LOG_NOTHING_MATCHED);
  EXPECT_EQ(none.err, "no program run of A.N.I. 1001\n");
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;  // the first line of standard error
};

// Command lines that are refused or match nothing, with their status and first line.
TEST_F(LogCommandsTest, RefusedOrUnmatchedCommandLinesSaySoWithTheirStatus) {
  logRows({row("FLEET.MQP", 1001, RunOutcome::VERIFIED)});
  const RefusalCase cases[] = {
      {"an unknown word after list", {"list", "extra"}, LOG_TROUBLE, "list does not take extra"},
      {"an unknown word after last", {"last", "--ani", "1", "now"}, LOG_TROUBLE,
       "last does not take now"},
      {"--any twice", {"last", "--ani", "1", "--any", "--any"}, LOG_TROUBLE,
       "last does not take --any"},
      {"--any after list", {"list", "--any"}, LOG_TROUBLE, "list does not take --any"},
      {"last without --ani", {"last"}, LOG_TROUBLE, "last needs --ani N"},
      {"an unknown role", {"list", "--role", "burn"}, LOG_TROUBLE,
       "not a role: burn (backup, program, read, identify or compare)"},
      {"a session that is no number", {"list", "--session", "x"}, LOG_TROUBLE,
       "not a fleet session: x"},
      {"export without --csv", {"export"}, LOG_TROUBLE, "export needs --csv"},
      {"export with no match", {"export", "--csv", "--ani", "9"}, LOG_NOTHING_MATCHED,
       "no run matches"},
      {"show of no run", {"show", "5"}, LOG_NOTHING_MATCHED, "no run 5"},
      {"an unknown command", {"burn"}, LOG_TROUBLE, "unknown command burn"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCommandResult r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
  }
}

// A row whose image is not the radio's 512 bytes is never decoded: nothing is written.
TEST_F(LogCommandsTest, RestoreRefusesAnImageThatIsNotTheRadiosMemory) {
  for (std::size_t size : {0, 100, 511, 513, 1024}) {
    SCOPED_TRACE(size);
    test::TempDir folder;
    path = folder.file("mrqplog.db");
    RunRecord r = row("", 1001, RunOutcome::READ, RunOperation::READ);
    r.image.assign(size, 0x55);
    r.model_code = 0x2C;
    r.version_byte = 0x32;
    r.link_variant = 15;
    logRows({r});
    const std::string out = folder.file("BACK.MQP");
    LogCommandResult restored = run({"restore", "1", "-o", out});
    EXPECT_EQ(restored.status, LOG_NOTHING_MATCHED);
    EXPECT_EQ(restored.err, "run 1 holds no radio image to restore\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The export read back with a CSV reader gives every name as text a spreadsheet will not
// run, in valid UTF-8; -o - is standard output and -o /dev/null is written as it is.
TEST_F(LogCommandsTest, ExportReadsBackWithEveryNameSafe) {
  struct NameCase {
    std::string logged;
    std::string cell;
  };
  const NameCase names[] = {
      {"\t=1+1.MQP", "'\t=1+1.MQP"},
      {"|cmd.MQP", "'|cmd.MQP"},
      {"two\nlines.MQP", "two\nlines.MQP"},
      {"caf\xE9.MQP", "caf\\xE9.MQP"},  // Latin-1
      {"=1+2.MQP", "'=1+2.MQP"},
  };
  std::vector<RunRecord> rows;
  for (const NameCase& n : names) rows.push_back(row(n.logged, 1001, RunOutcome::VERIFIED));
  logRows(rows);
  LogCommandResult r = run({"export", "--csv", "-o", "-"});
  ASSERT_EQ(r.status, LOG_FOUND) << r.err;
  CsvReadResult back = readCsv(r.out);
  ASSERT_FALSE(back.error) << back.error->message;
  ASSERT_EQ(back.table.records.size(), std::size(names) + 1);
  const std::vector<std::string>& heading = back.table.records[0].cells;
  const auto file_column = std::find(heading.begin(), heading.end(), "file") - heading.begin();
  ASSERT_LT(static_cast<std::size_t>(file_column), heading.size());
  // Newest first.
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(i);
    const CsvRecord& rec = back.table.records[std::size(names) - i];
    ASSERT_EQ(rec.cells.size(), heading.size());
    EXPECT_EQ(rec.cells[static_cast<std::size_t>(file_column)], names[i].cell);
  }
  LogCommandResult discarded = run({"export", "--csv", "-o", "/dev/null"});
  EXPECT_EQ(discarded.status, LOG_FOUND) << discarded.err;
  EXPECT_TRUE(discarded.out.empty());
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The read commands over a file that is not the suite's log, or a log of before the mark:
// the file stays byte for byte and its folder gets no new file; the foreign ones are named
// as not a fleet log (status 2), the early log is read.
TEST_F(LogCommandsTest, ReadCommandsChangeNoFile) {
  struct FileCase {
    const char* name;
    std::string sql;
    bool readable;
  };
  const FileCase files[] = {
      {"a table of another program",
       "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
       "INSERT INTO customers (name) VALUES ('Hale');",
       false},
      {"a runs table of another shape",
       "CREATE TABLE runs (id INTEGER PRIMARY KEY, lap REAL); INSERT INTO runs (lap) VALUES (61.2);",
       false},
      {"a log of before the mark",
       std::string("PRAGMA journal_mode=WAL;") + test::FIRST_SCHEMA_RUNS +
           "INSERT INTO runs (started, program, operation, file, ani, outcome, status) VALUES"
           " ('2026-12-01T09:00:00Z', 'mrqpwt', 'program', 'FLEET.MQP', 1001, 'verified', 1);"
           "PRAGMA user_version = 1;",
       true},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"list"},
      {"show", "1"},
      {"export", "--csv"},
      {"last", "--ani", "1001"},
      {"restore", "1", "-o", "BACK.MQP"},
  };
  for (const FileCase& f : files) {
    SCOPED_TRACE(f.name);
    test::TempDir folder;
    path = folder.file("cust.db");
    test::execSql(path, f.sql);
    const std::vector<std::uint8_t> bytes = test::readBytes(path);
    const std::vector<std::string> names = test::folderNames(folder.path());
    for (std::vector<std::string> args : commands) {
      SCOPED_TRACE(args[0]);
      if (args[0] == "restore") args[3] = folder.file("BACK.MQP");
      LogCommandResult r = run(args);
      if (f.readable) {
        EXPECT_NE(r.status, LOG_TROUBLE) << r.err;
      } else {
        EXPECT_EQ(r.status, LOG_TROUBLE);
        EXPECT_EQ(r.err, "cannot open the log " + path + ": " + path + " is not a fleet log.\n");
      }
      EXPECT_EQ(test::readBytes(path), bytes);
      EXPECT_EQ(test::folderNames(folder.path()), names);
    }
  }
}

// Where there is no log, the message names what is missing: the file, or its folder.
TEST_F(LogCommandsTest, MissingLogOrFolderIsNamed) {
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {dir.file("mrqplog.db"), "There is no such file (no run is logged yet)."},
      {dir.file("nofolder/mrqplog.db"), "The folder does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCommandResult r = runLogCommand({"list"}, c.path);
    EXPECT_EQ(r.status, LOG_TROUBLE);
    EXPECT_EQ(r.err, "cannot open the log " + c.path + ": " + c.err + "\n");
  }
  LogCommandResult off = runLogCommand({"list"}, std::nullopt);
  EXPECT_EQ(off.status, LOG_TROUBLE);
  EXPECT_EQ(off.err, "the log is off (MRQP_LOG=off)\n");
  EXPECT_EQ(test::folderNames(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace mrqp
