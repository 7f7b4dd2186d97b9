// The fleet log's database: created on first use with its schema version, rows kept whole
// (file names of any bytes, the image), the filters of list, and databases it must not
// write (a later schema, a file that is not a log).

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "logfiles.h"
#include "runlog.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

// Builds a programming run's record with the fields most tests share; what a test checks beyond
// these it sets itself. Rows made without a start time all carry the same one, so give each its
// own where the order by time matters. The operation is PROGRAM whatever the outcome is, so a test
// of a read must change operation as well.
RunRecord run(const std::string& file, std::optional<int> ani, RunOutcome outcome,
              const std::string& started = "2026-12-26T10:00:00Z") {
  RunRecord r;
  r.started = started;
  r.program = "mrqpwt";
  r.operation = RunOperation::PROGRAM;
  r.file = file;
  r.ani = ani;
  r.outcome = outcome;
  r.model = "Plus8";
  return r;
}

// Reads one integer through a connection of its own, so the value is what another program would
// find in the file and not what the RunLog under test believes. It gives -1 when no row comes
// back, which keeps a failed query apart from a real 0 such as an unset application_id.
int pragma(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  // The statement must go before the connection: sqlite3_close refuses while a statement is still
  // open and would leave the file in use for the rest of the test.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

// GoogleTest makes a new fixture object for each test, so each one starts in its own folder with
// no database at path.
class RunLogTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Declared after dir because its initializer calls dir.file; members are initialized in the
  // order of their declaration.
  std::string path = dir.file("mrqplog.db");
};

TEST_F(RunLogTest, CreatedOnFirstUseWithItsSchemaVersionInWalMode) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true)) << log.error();
  // Closed before the checks, so both values below come from the file as it was left. WAL mode is
  // kept in the database file itself and still holds for the next connection.
  log.close();
  EXPECT_EQ(pragma(path, "PRAGMA user_version"), LOG_SCHEMA_VERSION);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Without create a missing file is an error with its own message, and the attempt leaves no bytes
// at path.
TEST_F(RunLogTest, NotCreatedWhenOnlyReading) {
  RunLog log;
  EXPECT_FALSE(log.open(path, false));
  EXPECT_EQ(log.error(), MSG_NO_LOG);
  EXPECT_TRUE(test::readBytes(path).empty());
}

// Every field comes back as it went in, also a name of quotes, semicolons, SQL and bytes
// that are not UTF-8, and the 512-byte image whole.
TEST_F(RunLogTest, RowComesBackWhole) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true));
  // Each name would spoil a different careless way of storing it. The first closes a quoted SQL
  // string and goes on with a statement of its own, the second has the bytes FF and FE, which
  // occur nowhere in UTF-8, and the third has a comma and a line end.
  const std::string names[] = {
      "O'Brien \"car\"; DROP TABLE runs;--.MQP",
      "caf\xC3\xA9 \xFF\xFE raw.MQP",
      "a,b\r\nc.MQP",
  };
  for (const std::string& name : names) {
    RunRecord r = run(name, 1007, RunOutcome::VERIFY_FAILED);
    r.duration_ms = 4321;
    r.user = "tech";
    r.host = "bench";
    r.device = "/dev/ttyUSB0";
    r.link_variant = 6;
    r.model_code = 0x2C;
    r.version_byte = 0x32;
    r.sw_version = "8 Channel MRQ Plus - SW Version 3";
    r.sha_before = std::string(64, 'a');
    r.sha_after = std::string(64, 'b');
    // The product is cut to a byte, so i = 37 gives 259 - 256 = 3. As 7 is odd, each byte value
    // occurs exactly twice in the 512, zero at i = 0 and i = 256, so an image handled as text and
    // cut at a zero byte would not compare equal.
    for (int i = 0; i < 512; ++i) r.image.push_back(static_cast<std::uint8_t>(i * 7));
    // One answer of each kind, so a stored form that lost the answers or gave both the same one
    // fails one of the two answer checks below.
    r.questions = {{"Radio/personality mismatch. Only 8 chans active", true},
                   {"Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort", false}};
    r.verify_address = 0x120;
    r.status = 3;
    ASSERT_TRUE(log.insert(r)) << log.error();
    // insert has set r.id, and find reads the row back by it. The assertion after it has to end
    // the test when nothing came back, since the checks that follow dereference the optional.
    std::optional<RunRecord> back = log.find(r.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, name);
    EXPECT_EQ(back->started, r.started);
    EXPECT_EQ(back->duration_ms, 4321);
    EXPECT_EQ(back->user, "tech");
    EXPECT_EQ(back->host, "bench");
    EXPECT_EQ(back->device, "/dev/ttyUSB0");
    EXPECT_EQ(back->link_variant, 6);
    EXPECT_EQ(back->model_code, 0x2C);
    EXPECT_EQ(back->version_byte, 0x32);
    EXPECT_EQ(back->sw_version, r.sw_version);
    EXPECT_EQ(back->sha_before, r.sha_before);
    EXPECT_EQ(back->sha_after, r.sha_after);
    EXPECT_EQ(back->image, r.image);
    EXPECT_EQ(back->ani, 1007);
    ASSERT_EQ(back->questions.size(), 2u);
    EXPECT_EQ(back->questions[0].text, r.questions[0].text);
    EXPECT_TRUE(back->questions[0].answer);
    EXPECT_FALSE(back->questions[1].answer);
    EXPECT_EQ(back->outcome, RunOutcome::VERIFY_FAILED);
    EXPECT_EQ(back->verify_address, 0x120);
    EXPECT_EQ(back->status, 3);
  }
  std::vector<RunRecord> all;
  ASSERT_TRUE(log.list({}, all));
  EXPECT_EQ(all.size(), 3u);  // the table is still there
}

// The fleet's columns: the session, the unit, the role, the A.N.I. code held before and the
// address where a lost link stopped, each kept, and none where nothing was set.
TEST_F(RunLogTest, FleetColumnsComeBackWhole) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true));
  std::optional<std::int64_t> session = log.newSession("mrqpfleet", "MASTER.MQP");
  ASSERT_TRUE(session) << log.error();
  // The same program and master a second time must still make a new session; otherwise the runs of
  // two fleet runs would be listed as one.
  std::optional<std::int64_t> second = log.newSession("mrqpfleet", "MASTER.MQP");
  ASSERT_TRUE(second);
  EXPECT_NE(*session, *second);

  RunRecord backup = run("MASTER.MQP", 1204, RunOutcome::READ);
  backup.operation = RunOperation::READ;
  backup.role = RunRole::BACKUP;
  backup.session = session;
  backup.unit = 3;
  backup.ani_before = 1204;
  ASSERT_TRUE(log.insert(backup));
  RunRecord lost = run("MASTER.MQP", 3, RunOutcome::LINK_LOST);
  lost.session = session;
  lost.unit = 3;
  lost.link_address = 0x40;
  ASSERT_TRUE(log.insert(lost));
  // A run outside a fleet: no session, unit or A.N.I. code is set. These must come back as empty
  // optionals. SQLite's integer read gives 0 for a NULL column, so the reading has to ask for NULL
  // first to keep "none" apart from 0.
  RunRecord plain = run("OTHER.MQP", std::nullopt, RunOutcome::SAME);
  plain.operation = RunOperation::READ;
  plain.role = RunRole::COMPARE;
  ASSERT_TRUE(log.insert(plain));

  std::optional<RunRecord> b = log.find(backup.id);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->role, RunRole::BACKUP);
  EXPECT_EQ(b->session, session);
  EXPECT_EQ(b->unit, 3);
  EXPECT_EQ(b->ani_before, 1204);
  EXPECT_FALSE(b->link_address);
  std::optional<RunRecord> l = log.find(lost.id);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->outcome, RunOutcome::LINK_LOST);
  EXPECT_EQ(l->link_address, 0x40);
  EXPECT_FALSE(l->ani_before);
  std::optional<RunRecord> p = log.find(plain.id);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->role, RunRole::COMPARE);
  EXPECT_EQ(p->outcome, RunOutcome::SAME);
  EXPECT_FALSE(p->session);
  EXPECT_FALSE(p->unit);
}

// A log of the first schema gets the fleet columns at its next open for writing; its rows
// keep every value and read their role from their operation.
TEST_F(RunLogTest, FirstSchemaLogIsMigratedAndItsRowsKeepTheirValues) {
  // A fatal assertion inside a helper ends only the helper. The wrapper ends this test too, so
  // that the checks below don't run on a half-made database.
  ASSERT_NO_FATAL_FAILURE(test::execSql(
      path, std::string(test::FIRST_SCHEMA_RUNS) +
                "INSERT INTO runs (started, program, operation, file, ani, outcome, status) VALUES"
                " ('2026-12-01T08:00:00Z', 'mrqprd', 'read', 'BACK.MQP', 1001, 'read', 1),"
                " ('2026-12-01T09:00:00Z', 'mrqpwt', 'program', 'FLEET.MQP', 1002, 'verified', 1);"
                "PRAGMA user_version = 1;"));

  RunLog log;
  ASSERT_TRUE(log.open(path, true)) << log.error();
  // Read through a second connection while log is still open, so the migration must already be
  // committed when open returns.
  EXPECT_EQ(pragma(path, "PRAGMA user_version"), LOG_SCHEMA_VERSION);
  std::optional<RunRecord> read = log.find(1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->file, "BACK.MQP");
  EXPECT_EQ(read->ani, 1001);
  EXPECT_EQ(read->role, RunRole::READ);
  EXPECT_FALSE(read->unit);
  EXPECT_FALSE(read->session);
  std::optional<RunRecord> program = log.find(2);
  ASSERT_TRUE(program);
  EXPECT_EQ(program->role, RunRole::PROGRAM);
  EXPECT_EQ(program->outcome, RunOutcome::VERIFIED);
  // A new row with a unit goes in after the migration, which shows that the added columns take
  // values and that the insert statement fits the migrated table.
  RunRecord r = run("NEW.MQP", 1003, RunOutcome::VERIFIED);
  r.unit = 1003;
  EXPECT_TRUE(log.insert(r)) << log.error();
}

// A unit's runs, newest first: those a fleet logged for it and those outside a fleet with its
// A.N.I. code, not another unit's; stop_after ends the reading at the first run it accepts.
// From a log of the first schema, opened only to read, the runs of its A.N.I. code.
TEST_F(RunLogTest, AUnitsRunsByUnitAndOutsideAFleetByCode) {
  {
    RunLog log;
    ASSERT_TRUE(log.open(path, true)) << log.error();
    // Rows get their ids from the order of these calls, 1 to 5, and they all have the same start
    // time, so the expected order can't come from the time alone. The ASSERT in the lambda needs
    // its void return type, and a failure there leaves only the lambda.
    const auto add = [&](std::optional<int> unit, int ani, RunOutcome outcome) {
      RunRecord r;
      r.started = "2027-01-04T08:00:00Z";
      r.program = unit ? "mrqpfleet" : "mrqprd";
      r.unit = unit;
      r.ani = ani;
      r.outcome = outcome;
      ASSERT_TRUE(log.insert(r)) << log.error();
    };
    add(7, 7, RunOutcome::VERIFIED);          // 1
    add(std::nullopt, 7, RunOutcome::READ);   // 2: outside a fleet
    add(8, 7, RunOutcome::VERIFIED);          // 3: unit 8's backup of a radio that held 7
    add(7, 12345, RunOutcome::VERIFY_FAILED); // 4: a fleet run for 7
    add(std::nullopt, 8, RunOutcome::READ);   // 5: another code
  }
  RunLog log;
  ASSERT_TRUE(log.open(path, false)) << log.error();
  std::vector<RunRecord> runs;
  // For unit 7, rows 1 and 4 match by unit, row 4 although its code is 12345. Row 2 has no unit
  // and matches by its code. Row 3 has the code 7 but belongs to unit 8, so the unit decides and
  // it stays out. Newest first that gives 4, 2, 1.
  ASSERT_TRUE(log.unitRuns(7, runs)) << log.error();
  std::vector<std::int64_t> ids;
  for (const RunRecord& r : runs) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 2, 1}));
  // Row 4 is VERIFY_FAILED and the reading goes on; row 2 is READ, is kept and ends it, so row 1
  // isn't delivered. The vector still holds the three runs of the call before, so the result also
  // shows that unitRuns replaces its contents and doesn't append to them.
  ASSERT_TRUE(log.unitRuns(7, runs, [](const RunRecord& r) {
    return r.outcome == RunOutcome::READ;
  })) << log.error();
  ids.clear();
  for (const RunRecord& r : runs) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 2}));
  log.close();

  // A second folder, because path already holds a log of the current schema.
  test::TempDir early;
  const std::string early_path = early.file("old.db");
  ASSERT_NO_FATAL_FAILURE(test::execSql(
      early_path, std::string(test::FIRST_SCHEMA_RUNS) +
                      "INSERT INTO runs (started, program, operation, ani, outcome) VALUES"
                      " ('2026-12-01T08:00:00Z', 'mrqpwt', 'program', 7, 'verified'),"
                      " ('2026-12-01T09:00:00Z', 'mrqpwt', 'program', 8, 'verified'),"
                      " ('2026-12-01T10:00:00Z', 'mrqprd', 'read', 7, 'read');"
                      "PRAGMA user_version = 1;"));
  RunLog old;
  ASSERT_TRUE(old.open(early_path, false)) << old.error();
  // The first schema has no unit column, so the query can go by the A.N.I. code alone: rows 1 and
  // 3 have 7, row 2 has 8.
  ASSERT_TRUE(old.unitRuns(7, runs)) << old.error();
  ids.clear();
  for (const RunRecord& r : runs) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 1}));
  // Still 1: opening to read must not migrate, or an older program could lose its log to a mere
  // listing.
  EXPECT_EQ(pragma(early_path, "PRAGMA user_version"), 1);
}

TEST_F(RunLogTest, UpdateRewritesTheRunsRow) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true));
  // The row goes in as INTERRUPTED and gets its real outcome by update, so a run that never
  // reached its update would stay in the log as interrupted.
  RunRecord r = run("FLEET.MQP", std::nullopt, RunOutcome::INTERRUPTED);
  ASSERT_TRUE(log.insert(r));
  r.outcome = RunOutcome::VERIFIED;
  r.status = 1;
  r.image.assign(512, 0x5A);
  ASSERT_TRUE(log.update(r)) << log.error();
  std::optional<RunRecord> back = log.find(r.id);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->outcome, RunOutcome::VERIFIED);
  EXPECT_EQ(back->status, 1);
  EXPECT_EQ(back->image, r.image);
  EXPECT_FALSE(back->ani);
  // No such row is not a failure. The next check belongs to this call: error() speaks of the last
  // one, and an empty text is how a caller tells a missing row from a failed read.
  EXPECT_FALSE(log.find(r.id + 1));
  EXPECT_TRUE(log.error().empty());
}

// An update of a row that is no longer there (deleted by hand meanwhile) is a failure, so
// that the run says it was not logged.
TEST_F(RunLogTest, UpdateOfADeletedRowFails) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true));
  RunRecord r = run("FLEET.MQP", 1001, RunOutcome::INTERRUPTED);
  ASSERT_TRUE(log.insert(r));
  // Deleted through another connection while log stays open. To SQLite an UPDATE that matches no
  // row is a success, so update has to notice for itself that no row was changed.
  test::execSql(path, "DELETE FROM runs");
  r.outcome = RunOutcome::VERIFIED;
  EXPECT_FALSE(log.update(r));
  EXPECT_EQ(log.error(), "The run's row is no longer in the log.");
}

// One call of list with the row ids it must give. The ids are those of a fresh database, counted
// from 1 in the order of insertion.
struct FilterCase {
  const char* name;
  RunFilter filter;
  std::vector<std::int64_t> ids;  // newest first
};

TEST_F(RunLogTest, ListFiltersNewestFirst) {
  RunLog log;
  ASSERT_TRUE(log.open(path, true));
  // rows[i] becomes row i + 1, so a row put in the middle shifts the expected ids of the cases
  // below. Row 1 starts one second before 2026-12-01 and row 2 exactly at its midnight, the two
  // sides of the bound that the since case tests.
  std::vector<RunRecord> rows = {
      run("FLEET.MQP", 1001, RunOutcome::VERIFIED, "2026-11-30T23:59:59Z"),     // 1
      run("sub/FLEET.MQP", 1002, RunOutcome::VERIFY_FAILED, "2026-12-01T00:00:00Z"),  // 2
      run("fleet.mqp", 1001, RunOutcome::NO_RADIO, "2026-12-02T08:30:00Z"),     // 3
      run("OTHER.MQP", std::nullopt, RunOutcome::READ, "2026-12-03T12:00:00Z"),  // 4
      run("100%_x.MQP", 1003, RunOutcome::VERIFIED, "2026-12-04T12:00:00Z"),    // 5
  };
  rows[3].model = "Scan16";
  // A fleet session: the backup of unit 1001 read from a radio that held 77, then its
  // program run.
  RunRecord backup = run("MASTER.MQP", 77, RunOutcome::READ, "2026-12-05T12:00:00Z");  // 6
  // Its A.N.I. code is the 77 the radio held, while its unit is 1001: the filter by ani must find
  // it under 1001 and not under 77.
  backup.operation = RunOperation::READ;
  backup.role = RunRole::BACKUP;
  backup.unit = 1001;
  backup.session = 9;
  backup.ani_before = 77;
  RunRecord programmed = run("MASTER.MQP", 1001, RunOutcome::VERIFIED, "2026-12-05T12:01:00Z");
  programmed.unit = 1001;  // 7
  programmed.session = 9;
  // The vector takes copies, so insert below sets the ids in rows and not in backup and
  // programmed.
  rows.push_back(backup);
  rows.push_back(programmed);
  rows[3].operation = RunOperation::READ;
  rows[3].role = RunRole::READ;
  for (RunRecord& r : rows) ASSERT_TRUE(log.insert(r));
  RunFilter ani1001;
  ani1001.ani = 1001;
  RunFilter since;
  since.since = "2026-12-01";
  // A shorter text sorts before a longer one that begins with it, so 2026-12-02T08:30 is below the
  // stored 2026-12-02T08:30:00Z and row 3 is included. In the same way the bare date above takes
  // in row 2 at midnight.
  RunFilter since_time;
  since_time.since = "2026-12-02T08:30";
  RunFilter file;
  file.file = "FLEET.MQP";
  // This is the tail of row 5's name, 100%_x.MQP, but neither the whole name nor the part after a
  // folder. A match on any ending would find row 5; the right answer is none.
  RunFilter wildcard;
  wildcard.file = "0%_x.MQP";  // wildcards of LIKE are plain characters here
  RunFilter model;
  model.model = "scan16";
  // Rows 2 and 3 failed to verify or found no radio. The reads, rows 4 and 6, count as successes
  // although nothing was verified.
  RunFilter failed;
  failed.failed_only = true;
  RunFilter limit;
  limit.limit = 2;
  // The parts of a filter narrow each other: 1001 alone gives 7, 6, 3, 1 and the failures alone 3,
  // 2, so together only row 3 is left.
  RunFilter both;
  both.ani = 1001;
  both.failed_only = true;
  RunFilter ani77;
  ani77.ani = 77;  // the code the radio held is not its unit
  RunFilter session;
  session.session = 9;
  // The unit's rows are 7, 6, 3, 1; row 6 is the backup, so the role leaves 7, 3, 1.
  RunFilter programs_of_1001;
  programs_of_1001.ani = 1001;
  programs_of_1001.role = RunRole::PROGRAM;
  RunFilter backups;
  backups.role = RunRole::BACKUP;
  const FilterCase cases[] = {
      {"all", {}, {7, 6, 5, 4, 3, 2, 1}},
      {"ani: the unit's runs, and those outside a fleet", ani1001, {7, 6, 3, 1}},
      {"ani a fleet's radio held before", ani77, {}},
      {"session", session, {7, 6}},
      {"role program of a unit", programs_of_1001, {7, 3, 1}},
      {"role backup", backups, {6}},
      {"since a date", since, {7, 6, 5, 4, 3, 2}},
      {"since a time", since_time, {7, 6, 5, 4, 3}},
      {"file by name or last name, any case", file, {3, 2, 1}},
      {"file with LIKE wildcards", wildcard, {}},
      {"model, any case", model, {4}},
      {"failed", failed, {3, 2}},
      {"limit", limit, {7, 6}},
      {"ani and failed", both, {3}},
  };
  for (const FilterCase& c : cases) {
    // Adds the case's name to any failure in this turn of the loop; without it the failures of all
    // the cases would look alike.
    SCOPED_TRACE(c.name);
    std::vector<RunRecord> out;
    ASSERT_TRUE(log.list(c.filter, out)) << log.error();
    std::vector<std::int64_t> ids;
    for (const RunRecord& r : out) {
      ids.push_back(r.id);
      EXPECT_TRUE(r.image.empty());
    }
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(RunLogTest, LaterSchemaIsReadButNeverWritten) {
  {
    RunLog log;
    ASSERT_TRUE(log.open(path, true));
    RunRecord r = run("FLEET.MQP", 1001, RunOutcome::VERIFIED);
    ASSERT_TRUE(log.insert(r));
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Stands for a log written by a later build. The number only has to be above LOG_SCHEMA_VERSION;
  // once the schema gets that far, this one must be raised too.
  sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  RunLog log;
  // The open succeeds although create is set and the log can't be written. The refusal comes only
  // at insert, so a program can still list such a log.
  ASSERT_TRUE(log.open(path, true)) << log.error();
  std::vector<RunRecord> out;
  ASSERT_TRUE(log.list({}, out));
  EXPECT_EQ(out.size(), 1u);
  RunRecord r = run("NEW.MQP", 1, RunOutcome::VERIFIED);
  EXPECT_FALSE(log.insert(r));
  EXPECT_NE(log.error().find("later version"), std::string::npos) << log.error();
  // The version must stay 7. Set back to this build's number, it would make the later build
  // migrate tables that already have its schema.
  EXPECT_EQ(pragma(path, "PRAGMA user_version"), 7);
}

TEST_F(RunLogTest, FileThatIsNotALogIsRefusedAndLeftAlone) {
  // SQLite looks at a file's contents only when it first reads from it, so sqlite3_open alone
  // would accept these bytes. The refusal must therefore come from a read inside open.
  std::vector<std::uint8_t> text(5000, 'x');
  ASSERT_TRUE(test::writeBytes(path, text));
  RunLog log;
  EXPECT_FALSE(log.open(path, true));
  EXPECT_EQ(log.error(), path + " is not a fleet log.");
  EXPECT_TRUE(log.notALog());
  EXPECT_EQ(test::readBytes(path), text);
}

// The sql makes the foreign database in a new file; the name marks the case in a failure.
struct ForeignCase {
  const char* name;
  const char* sql;
};

// Databases of other programs: no program of the suite changes a byte of them or makes a
// file beside them, whether it reads or writes.
TEST_F(RunLogTest, DatabaseOfAnotherProgramIsNeverChanged) {
  // Each case gets past a simpler check: a table called runs isn't enough without the log's
  // columns, and the columns aren't enough beside another program's application_id. The WAL case
  // matters for the folder, since an ordinary SQLite read of such a file makes -wal and -shm files
  // beside it.
  const ForeignCase cases[] = {
      {"a table of another program",
       "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
       "INSERT INTO customers (name) VALUES ('Hale');"},
      {"a runs table of another shape",
       "CREATE TABLE runs (id INTEGER PRIMARY KEY, lap REAL); INSERT INTO runs (lap) VALUES (61.2);"},
      {"in WAL mode", "PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);"},
      {"another program's mark on a log's schema",
       "PRAGMA application_id = 1234; PRAGMA user_version = 2;"
       "CREATE TABLE runs (id INTEGER PRIMARY KEY, started TEXT, duration_ms, user, host, device,"
       " program, operation, model, link_variant, model_code, version_byte, sw_version, file,"
       " sha_before, sha_after, image, ani, questions, outcome, verify_address, status);"},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the list of names holds just the database and whatever an
    // open might leave beside it.
    test::TempDir folder;
    const std::string db = folder.file("cust.db");
    test::execSql(db, c.sql);
    // Taken after execSql has made the database, and compared only after both opens, so a change
    // by either the reading or the writing one shows.
    const std::vector<std::uint8_t> bytes = test::readBytes(db);
    const std::vector<std::string> names = test::folderNames(folder.path());
    for (bool create : {false, true}) {
      RunLog log;
      EXPECT_FALSE(log.open(db, create));
      EXPECT_TRUE(log.notALog());
      EXPECT_EQ(log.error(), db + " is not a fleet log.");
      // A RunLog whose open failed must refuse an insert in the ordinary way, with false, since it
      // has no prepared statement to use.
      RunRecord r = run("FLEET.MQP", 1, RunOutcome::VERIFIED);
      EXPECT_FALSE(log.insert(r));
    }
    EXPECT_EQ(test::readBytes(db), bytes);
    EXPECT_EQ(test::folderNames(folder.path()), names);
  }
}

// Reading a log changes nothing and leaves no -wal or -shm file, also while it was last
// closed in WAL mode; a log open in a writer meanwhile is read through the writer's WAL.
TEST_F(RunLogTest, ReadingCreatesAndChangesNothing) {
  {
    // The last connection to close a WAL database moves the log's content into the main file and
    // removes the -wal and -shm files. The block makes that happen before the snapshot, and the
    // check for a single name proves it did.
    RunLog made;
    ASSERT_TRUE(made.open(path, true));
    RunRecord r = run("FLEET.MQP", 1001, RunOutcome::VERIFIED);
    ASSERT_TRUE(made.insert(r));
  }
  const std::vector<std::uint8_t> bytes = test::readBytes(path);
  const std::vector<std::string> names = test::folderNames(dir.path());
  ASSERT_EQ(names, std::vector<std::string>{"mrqplog.db"});
  {
    RunLog log;
    ASSERT_TRUE(log.open(path, false)) << log.error();
    std::vector<RunRecord> out;
    ASSERT_TRUE(log.list({}, out)) << log.error();
    EXPECT_EQ(out.size(), 1u);
    ASSERT_TRUE(log.find(1));
    RunRecord r = run("NEW.MQP", 1, RunOutcome::VERIFIED);
    EXPECT_FALSE(log.insert(r));
  }
  // Compared after the reader's block, so files left behind at its close would show as well as
  // changes made while it was open.
  EXPECT_EQ(test::readBytes(path), bytes);
  EXPECT_EQ(test::folderNames(dir.path()), names);

  // Stays open while the reader works, so its new row may still be only in the -wal file. A reader
  // that looked at the main file alone could count 1; the right count is 2, the row from the first
  // block and this one.
  RunLog writer;
  ASSERT_TRUE(writer.open(path, true));
  RunRecord second = run("FLEET.MQP", 1002, RunOutcome::VERIFIED);
  ASSERT_TRUE(writer.insert(second));
  RunLog reader;
  ASSERT_TRUE(reader.open(path, false)) << reader.error();
  std::vector<RunRecord> out;
  ASSERT_TRUE(reader.list({}, out)) << reader.error();
  EXPECT_EQ(out.size(), 2u);
}

TEST_F(RunLogTest, MissingFolderAndEmptyFileAreToldAsSuch) {
  RunLog log;
  EXPECT_FALSE(log.open(dir.file("no/such/mrqplog.db"), false));
  EXPECT_EQ(log.error(), "The folder does not exist.");
  // create makes the file but not its folders, so the answer is the same as for reading.
  EXPECT_FALSE(log.open(dir.file("no/such/mrqplog.db"), true));
  EXPECT_EQ(log.error(), "The folder does not exist.");
  // To SQLite a file of no bytes is a valid empty database, so it is neither missing nor foreign
  // and has its own message. Reading must leave it at zero bytes.
  ASSERT_TRUE(test::writeBytes(path, {}));
  EXPECT_FALSE(log.open(path, false));
  EXPECT_EQ(log.error(), MSG_EMPTY_LOG);
  EXPECT_TRUE(test::readBytes(path).empty());
  // An empty file becomes the log at the first write.
  ASSERT_TRUE(log.open(path, true)) << log.error();
  EXPECT_EQ(pragma(path, "PRAGMA application_id"), LOG_APPLICATION_ID);
}

// A log of the first schema made before logs were marked: read as it is (the fleet columns
// empty), left byte for byte; marked and migrated at its next write.
TEST_F(RunLogTest, EarlyLogIsReadUnchangedAndMarkedAtItsNextWrite) {
  // No application_id is set, so it reads as 0, the state of a log from before the mark. WAL mode
  // is set first so that the file rests in that mode and the read below has to manage without
  // making a -wal or -shm file.
  test::execSql(
      path, std::string("PRAGMA journal_mode=WAL;") + test::FIRST_SCHEMA_RUNS +
                "INSERT INTO runs (started, program, operation, file, ani, outcome, status) VALUES"
                " ('2026-12-01T08:00:00Z', 'mrqprd', 'read', 'BACK.MQP', 1001, 'read', 1),"
                " ('2026-12-01T09:00:00Z', 'mrqpwt', 'program', 'FLEET.MQP', 1001, 'verified', 1);"
                "PRAGMA user_version = 1;");
  const std::vector<std::uint8_t> bytes = test::readBytes(path);
  const std::vector<std::string> names = test::folderNames(dir.path());
  {
    RunLog log;
    ASSERT_TRUE(log.open(path, false)) << log.error();
    RunFilter unit;
    unit.ani = 1001;
    RunFilter programs;
    programs.role = RunRole::PROGRAM;
    // The first schema has no session column. A filter on it must then give an empty list and
    // succeed, not fail on an unknown column.
    RunFilter session;
    session.session = 1;
    std::vector<RunRecord> out;
    ASSERT_TRUE(log.list(unit, out)) << log.error();
    EXPECT_EQ(out.size(), 2u);
    ASSERT_TRUE(log.list(programs, out)) << log.error();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 2);
    EXPECT_EQ(out[0].role, RunRole::PROGRAM);
    EXPECT_FALSE(out[0].unit);
    ASSERT_TRUE(log.list(session, out)) << log.error();
    EXPECT_TRUE(out.empty());
    std::optional<RunRecord> read = log.find(1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role, RunRole::READ);
    EXPECT_EQ(read->file, "BACK.MQP");
  }
  EXPECT_EQ(test::readBytes(path), bytes);
  EXPECT_EQ(test::folderNames(dir.path()), names);
  EXPECT_EQ(pragma(path, "PRAGMA application_id"), 0);
  {
    RunLog log;
    // Opening for writing is enough: the mark and the migration are both there without any insert.
    ASSERT_TRUE(log.open(path, true)) << log.error();
  }
  EXPECT_EQ(pragma(path, "PRAGMA application_id"), LOG_APPLICATION_ID);
  EXPECT_EQ(pragma(path, "PRAGMA user_version"), LOG_SCHEMA_VERSION);
}

// An empty since means that the text must be refused.
struct SinceCase {
  const char* text;
  std::optional<std::string> since;
};

// The result drops the Z because it is compared as text. With it, 08:30Z would sort after the
// stored 08:30:00Z, as Z comes after the colon, and a run started at that very time would be left
// out. The refused texts cover a month, day and hour out of range, a short year, a space for the T
// and an hour of one digit.
TEST(SinceText, DatesAndTimesInUtc) {
  const SinceCase cases[] = {
      {"2026-12-01", "2026-12-01"},
      {"2026-12-01T08:30", "2026-12-01T08:30"},
      {"2026-12-01T08:30:15Z", "2026-12-01T08:30:15"},
      {"2026-13-01", std::nullopt},
      {"2026-12-00", std::nullopt},
      {"26-12-01", std::nullopt},
      {"2026-12-01T24:00", std::nullopt},
      {"2026-12-01 08:30", std::nullopt},
      {"2026-12-01T8:30", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const SinceCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sinceFromText(c.text), c.since);
  }
}

}  // namespace
}  // namespace mrqp
