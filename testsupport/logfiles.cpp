/*
 * Prepares log databases for tests by running SQL over a connection that lives only for one call,
 * so nothing stays open between calls.
 */
#include "logfiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mrqp::test {

const char* const FIRST_SCHEMA_RUNS =
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, started TEXT NOT NULL,"
    " duration_ms INTEGER NOT NULL DEFAULT 0, user TEXT NOT NULL DEFAULT '',"
    " host TEXT NOT NULL DEFAULT '', device TEXT NOT NULL DEFAULT '', program TEXT NOT NULL,"
    " operation TEXT NOT NULL, model TEXT NOT NULL DEFAULT '',"
    " link_variant INTEGER NOT NULL DEFAULT 0, model_code INTEGER, version_byte INTEGER,"
    " sw_version TEXT NOT NULL DEFAULT '', file TEXT NOT NULL DEFAULT '',"
    " sha_before TEXT NOT NULL DEFAULT '', sha_after TEXT NOT NULL DEFAULT '', image BLOB,"
    " ani INTEGER, questions TEXT NOT NULL DEFAULT '', outcome TEXT NOT NULL,"
    " verify_address INTEGER, status INTEGER);";

void execSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the text; error stays null on success, and a std::string
  // must not be built from null.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // ASSERT_EQ returns from the function on failure, so it comes after the free and the close.
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace mrqp::test
