#pragma once
// Fleet log files made by hand for tests: SQL run over a database file, and the runs table
// of the log's first schema (before the fleet columns and the mark), as logs of that time
// hold it.

#include <string>

namespace mrqp::test {

// The runs table of a first-schema log; rows and "PRAGMA user_version = 1" follow it.
extern const char* const FIRST_SCHEMA_RUNS;

// Runs the statements over the database file (created when missing); a failure fails the
// test with SQLite's message.
void execSql(const std::string& path, const std::string& sql);

}  // namespace mrqp::test
