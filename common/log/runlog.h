#pragma once
// The fleet log: an SQLite database of runs (one row each). One connection per program,
// statements prepared once with bound values, the schema's version in PRAGMA user_version
// with numbered migrations, WAL mode and a busy time-out so that programs on two ports log
// at the same time without losing a row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runrecord.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mrqp {

// The schema version this build writes.
inline constexpr int LOG_SCHEMA_VERSION = 3;
// How long a program waits for another one's write to finish.
inline constexpr int LOG_BUSY_TIMEOUT_MS = 10000;
// The suite's mark in PRAGMA application_id ("MRQL"): a database without it is another
// program's, unless it is empty or a log made before the mark was set.
inline constexpr std::int32_t LOG_APPLICATION_ID = 0x4D52514C;

// Why a log opened only for reading could not be: there is no such file yet.
inline constexpr const char* MSG_NO_LOG = "There is no such file (no run is logged yet).";
// The same for a file that is there but empty (made, no run logged in it yet).
inline constexpr const char* MSG_EMPTY_LOG = "The log is empty (no run is logged yet).";

// What list and last select; every part is optional.
struct RunFilter {
  std::string since;  // runs started at or after this UTC time ("2026-12-01", ...)
  std::string file;   // the file as named, or its last name, without regard to case
  // The runs of a unit: those a fleet made for it, and those outside a fleet that read or
  // wrote this A.N.I. code.
  std::optional<int> ani;
  std::string model;  // without regard to case
  bool failed_only = false;
  std::optional<int> limit;
  std::optional<std::int64_t> session;  // the runs of one fleet session
  // Runs of this role (a row from before roles were kept has its operation's own).
  std::optional<RunRole> role;
};

class RunLog {
 public:
  RunLog() = default;
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Opens the database at path, creating it and its schema when create is set; false with
  // error() saying why. A database of a newer schema is read but never written. Without
  // create the file is only read: nothing is created or changed, not even a -wal or -shm
  // file. A file that is neither empty nor the suite's log is never changed (notALog()).
  bool open(const std::string& path, bool create);
  bool isOpen() const { return db_ != nullptr; }
  // Open, and this build may write it (opened for writing, not of a later schema).
  bool writable() const { return db_ != nullptr && writable_; }
  void close();

  // A new row for the run in one transaction; sets r.id.
  bool insert(RunRecord& r);
  // The row r.id rewritten with everything r holds now.
  bool update(const RunRecord& r);
  // A new fleet session (one mrqpfleet run) programming master; its id, or nullopt on failure.
  std::optional<std::int64_t> newSession(const std::string& program, const std::string& master);

  // Newest first; the image is left out (find gives it).
  bool list(const RunFilter& filter, std::vector<RunRecord>& out);
  // The whole row; nullopt when there is none (error() is then empty) or on failure.
  std::optional<RunRecord> find(std::int64_t id);
  // The runs of one fleet unit, newest first, without their images: those logged for the
  // unit and, outside a fleet, those whose A.N.I. code it is. Read through the indexes by
  // unit and by A.N.I. code.
  // With stop_after, the reading ends after the first run for which it is true (the newest
  // runs up to that one).
  bool unitRuns(int unit, std::vector<RunRecord>& out,
                const std::function<bool(const RunRecord&)>& stop_after = {});

  // Why the last call failed, in words for the user ("the disk is full", ...).
  const std::string& error() const { return error_; }
  // The last open failed because the file is another program's ("FILE is not a fleet log.").
  bool notALog() const { return not_a_log_; }

 private:
  bool openToRead(const std::string& path);
  // Whether the open database is the suite's log (or may become it); false with the reason.
  bool checkOwnFile(const std::string& path, bool create);
  bool prepareStatements();
  std::string columnList(bool with_image) const;
  bool fail(int code);
  // Open, and of a schema this version may write; otherwise false with the reason in error_.
  bool readyToWrite();
  bool exec(const char* sql);
  bool migrate();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  bool writable_ = true;
  bool not_a_log_ = false;
  bool needs_mark_ = false;  // an empty file or an early log: marked at its migration
  // The columns of schema 2 are there (a log of schema 1 opened to read has none of them).
  bool fleet_columns_ = true;
  // A lock of our own on the file while it is read without SQLite's (see openToRead).
  int read_lock_fd_ = -1;
  std::string error_;
};

// The log file to use: MRQP_LOG when set and not empty, else mrqplog.db in the working
// folder; nullopt when MRQP_LOG is "off".
std::optional<std::string> logPathFromEnvironment();

// The current UTC time as the log keeps it: "2026-12-26T02:52:20Z".
std::string utcNowText();

// A date or time as --since takes it: YYYY-MM-DD, optionally followed by THH:MM or
// THH:MM:SS and an optional Z; the form compared with the stored times, nullopt when it is
// not one.
std::optional<std::string> sinceFromText(std::string_view text);

}  // namespace mrqp
