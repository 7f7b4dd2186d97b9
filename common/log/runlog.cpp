#include "runlog.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>

#include "atomicfile.h"

namespace mrqp {

namespace {

// Numbered migrations: entry n takes a database of schema version n to n + 1.
const char* const MIGRATIONS[LOG_SCHEMA_VERSION] = {
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL,"
    " duration_ms INTEGER NOT NULL DEFAULT 0,"
    " user TEXT NOT NULL DEFAULT '',"
    " host TEXT NOT NULL DEFAULT '',"
    " device TEXT NOT NULL DEFAULT '',"
    " program TEXT NOT NULL,"
    " operation TEXT NOT NULL,"
    " model TEXT NOT NULL DEFAULT '',"
    " link_variant INTEGER NOT NULL DEFAULT 0,"
    " model_code INTEGER,"
    " version_byte INTEGER,"
    " sw_version TEXT NOT NULL DEFAULT '',"
    " file TEXT NOT NULL DEFAULT '',"
    " sha_before TEXT NOT NULL DEFAULT '',"
    " sha_after TEXT NOT NULL DEFAULT '',"
    " image BLOB,"
    " ani INTEGER,"
    " questions TEXT NOT NULL DEFAULT '',"
    " outcome TEXT NOT NULL,"
    " verify_address INTEGER,"
    " status INTEGER);"
    "CREATE INDEX runs_by_ani ON runs(ani, id);"
    "CREATE INDEX runs_by_file ON runs(file COLLATE NOCASE, id);"
    "CREATE INDEX runs_by_started ON runs(started);",
    // 1 -> 2: the fleet session, the unit a run was for, its role, the A.N.I. code the radio
    // held before, and where a lost link stopped. Rows of version 1 keep NULL and an empty
    // role, which is read as the operation's own.
    "CREATE TABLE sessions ("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL,"
    " program TEXT NOT NULL DEFAULT '',"
    " master TEXT NOT NULL DEFAULT '');"
    "ALTER TABLE runs ADD COLUMN session INTEGER;"
    "ALTER TABLE runs ADD COLUMN unit INTEGER;"
    "ALTER TABLE runs ADD COLUMN role TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE runs ADD COLUMN ani_before INTEGER;"
    "ALTER TABLE runs ADD COLUMN link_address INTEGER;"
    "CREATE INDEX runs_by_unit ON runs(unit, id);"
    "CREATE INDEX runs_by_session ON runs(session, id);",
    // 2 -> 3: the runs outside a fleet by their A.N.I. code, so that a unit's runs are read
    // without passing over those a fleet logged for the unit of the same number.
    "CREATE INDEX runs_outside_fleet_by_ani ON runs(ani, id) WHERE unit IS NULL;",
};

// The columns in the order every statement binds and reads them (after id).
constexpr const char* COLUMNS =
    "started, duration_ms, user, host, device, program, operation, model, link_variant,"
    " model_code, version_byte, sw_version, file, sha_before, sha_after, image, ani,"
    " questions, outcome, verify_address, status, session, unit, role, ani_before,"
    " link_address";
constexpr int COLUMN_COUNT = 26;
// The columns of schema 1, read in this order, and those schema 2 added after them (read as
// empty from a log of schema 1, which a program only reading cannot migrate).
constexpr const char* FIRST_COLUMNS =
    "started, duration_ms, user, host, device, program, operation, model, link_variant,"
    " model_code, version_byte, sw_version, file, sha_before, sha_after, image, ani,"
    " questions, outcome, verify_address, status";
constexpr const char* FLEET_COLUMNS = "session, unit, role, ani_before, link_address";
constexpr const char* NO_FLEET_COLUMNS = "NULL, NULL, '', NULL, NULL";
// The columns a runs table must have to be the suite's (of schema 1 or later).
const char* const LOG_COLUMN_NAMES[] = {
    "id", "started", "duration_ms", "user", "host", "device", "program", "operation", "model",
    "link_variant", "model_code", "version_byte", "sw_version", "file", "sha_before",
    "sha_after", "image", "ani", "questions", "outcome", "verify_address", "status",
};

constexpr const char* SUCCEEDED_OUTCOMES =
    "('verified', 'read', 'identified', 'same', 'different')";

// The explicit length lets text of any bytes through, and SQLITE_TRANSIENT makes SQLite take its
// own copy: bindRecord passes temporaries that are gone before the statement is stepped. An empty
// string is bound as '' and not as NULL, which the NOT NULL columns need.
void bindText(sqlite3_stmt* st, int i, const std::string& text) {
  sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Absence is stored as NULL, so a real 0 stays distinct from "not known"; columnOptional undoes
// this.
void bindOptional(sqlite3_stmt* st, int i, const std::optional<int>& v) {
  if (v) {
    sqlite3_bind_int(st, i, *v);
  } else {
    sqlite3_bind_null(st, i);
  }
}

void bindOptional64(sqlite3_stmt* st, int i, const std::optional<std::int64_t>& v) {
  if (v) {
    sqlite3_bind_int64(st, i, *v);
  } else {
    sqlite3_bind_null(st, i);
  }
}

// Binds the record's columns as parameters 1..COLUMN_COUNT.
void bindRecord(sqlite3_stmt* st, const RunRecord& r) {
  bindText(st, 1, r.started);
  sqlite3_bind_int64(st, 2, r.duration_ms);
  bindText(st, 3, r.user);
  bindText(st, 4, r.host);
  bindText(st, 5, r.device);
  bindText(st, 6, r.program);
  bindText(st, 7, std::string(operationText(r.operation)));
  bindText(st, 8, r.model);
  sqlite3_bind_int(st, 9, r.link_variant);
  bindOptional(st, 10, r.model_code);
  bindOptional(st, 11, r.version_byte);
  bindText(st, 12, r.sw_version);
  bindText(st, 13, r.file);
  bindText(st, 14, r.sha_before.value_or(""));
  bindText(st, 15, r.sha_after);
  if (r.image.empty()) {
    sqlite3_bind_null(st, 16);
  } else {
    sqlite3_bind_blob(st, 16, r.image.data(), static_cast<int>(r.image.size()), SQLITE_TRANSIENT);
  }
  bindOptional(st, 17, r.ani);
  bindText(st, 18, questionsText(r.questions));
  bindText(st, 19, std::string(outcomeText(r.outcome)));
  bindOptional(st, 20, r.verify_address);
  bindOptional(st, 21, r.status);
  bindOptional64(st, 22, r.session);
  bindOptional(st, 23, r.unit);
  bindText(st, 24, std::string(roleText(r.role)));
  bindOptional(st, 25, r.ani_before);
  bindOptional(st, 26, r.link_address);
}

// The text is fetched before its length, since fetching may convert the value and change the byte
// count. NULL gives an empty string. Taking the length from SQLite keeps bytes after an embedded
// zero.
std::string columnText(sqlite3_stmt* st, int i) {
  const unsigned char* text = sqlite3_column_text(st, i);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
}

std::optional<int> columnOptional(sqlite3_stmt* st, int i) {
  if (sqlite3_column_type(st, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int(st, i);
}

// A row of id followed by the columns.
RunRecord readRow(sqlite3_stmt* st) {
  RunRecord r;
  r.id = sqlite3_column_int64(st, 0);
  r.started = columnText(st, 1);
  r.duration_ms = sqlite3_column_int64(st, 2);
  r.user = columnText(st, 3);
  r.host = columnText(st, 4);
  r.device = columnText(st, 5);
  r.program = columnText(st, 6);
  r.operation = operationFromText(columnText(st, 7)).value_or(RunOperation::PROGRAM);
  r.model = columnText(st, 8);
  r.link_variant = sqlite3_column_int(st, 9);
  r.model_code = columnOptional(st, 10);
  r.version_byte = columnOptional(st, 11);
  r.sw_version = columnText(st, 12);
  r.file = columnText(st, 13);
  r.sha_before = columnText(st, 14);
  r.sha_after = columnText(st, 15);
  if (sqlite3_column_type(st, 16) == SQLITE_BLOB) {
    const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 16));
    r.image.assign(blob, blob + sqlite3_column_bytes(st, 16));
  }
  r.ani = columnOptional(st, 17);
  r.questions = questionsFromText(columnText(st, 18));
  r.outcome = outcomeFromText(columnText(st, 19)).value_or(RunOutcome::INTERRUPTED);
  r.verify_address = columnOptional(st, 20);
  r.status = columnOptional(st, 21);
  if (sqlite3_column_type(st, 22) != SQLITE_NULL) r.session = sqlite3_column_int64(st, 22);
  r.unit = columnOptional(st, 23);
  r.role = roleFromText(columnText(st, 24)).value_or(defaultRole(r.operation));
  r.ani_before = columnOptional(st, 25);
  r.link_address = columnOptional(st, 26);
  return r;
}

// A finished statement, whatever happens.
class Statement {
 public:
  // Takes ownership of the statement. Null is allowed, as after a failed prepare, because
  // finalizing null does nothing.
  explicit Statement(sqlite3_stmt* st) : st_(st) {}
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return st_; }

 private:
  sqlite3_stmt* st_;
};

// A LIKE pattern that matches text literally after any "/" ("%/" + text, wildcards escaped).
std::string lastNamePattern(const std::string& name) {
  // The slash keeps the match to a whole last name: FLEET.MQP finds sub/FLEET.MQP but not
  // sub/MYFLEET.MQP. A name such as 100%_x.MQP becomes %/100\%\_x.MQP, with the backslash declared
  // as the escape character in list's query.
  std::string p = "%/";
  for (char c : name) {
    if (c == '%' || c == '_' || c == '\\') p += '\\';
    p += c;
  }
  return p;
}

// Accepts ASCII digits only, and at least one, so the short pieces sinceFromText hands to atoi can
// carry no sign or space.
bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The path as an SQLite URI for reading only: every byte but letters, digits and "/-._~"
// percent-encoded, so that "?" or "#" in a name stay part of it.
std::string readOnlyUri(const std::string& path, bool immutable) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += DIGITS[c >> 4];
      uri += DIGITS[c & 15];
    }
  }
  uri += "?mode=ro";
  if (immutable) uri += "&immutable=1";
  return uri;
}

// The folder a path is in ("." for a bare name).
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// SQLite's lock bytes: readers hold a read lock on the shared range, and the last program
// to close a log in WAL mode takes a write lock on it before it copies the WAL into the file.
constexpr off_t SQLITE_SHARED_FIRST = 0x40000000 + 2;
constexpr off_t SQLITE_SHARED_SIZE = 510;

// A read lock on the shared range through a descriptor of its own (an open file
// description lock, which closing another descriptor of the file does not drop); -1 when
// it cannot be had.
int takeReadLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = SQLITE_SHARED_FIRST;
  lock.l_len = SQLITE_SHARED_SIZE;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One step of a statement that writes, tried again while another program's write is in the
// way: the busy handler waits out a held lock, but not every such case (a snapshot that a
// commit of the other program made stale, a WAL being recovered), and a run's last update
// lost so would leave its row interrupted. Left reset.
int stepPatiently(sqlite3_stmt* st) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOG_BUSY_TIMEOUT_MS);
  for (;;) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    const int primary = rc & 0xFF;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= end)
      return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

RunLog::~RunLog() { close(); }

void RunLog::close() {
  for (sqlite3_stmt** st : {&insert_, &update_, &find_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (read_lock_fd_ >= 0) ::close(read_lock_fd_);
  read_lock_fd_ = -1;
}

bool RunLog::fail(int code) {
  const int err = db_ ? sqlite3_system_errno(db_) : 0;
  switch (code & 0xFF) {
    case SQLITE_FULL: error_ = "The disk is full."; break;
    case SQLITE_READONLY: error_ = "The log file is read-only."; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: error_ = "The log is in use by another program."; break;
    case SQLITE_NOTADB: error_ = "The file is not a log."; break;
    case SQLITE_CORRUPT: error_ = "The log file is damaged."; break;
    case SQLITE_IOERR:
      // A write refused without an errno: a file size limit or a disk that filled meanwhile.
      if (err == 0 && (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_TRUNCATE ||
                       code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_FSYNC)) {
        error_ = "The log file cannot be written (the disk is full or the file too large).";
        break;
      }
      [[fallthrough]];
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      error_ = err != 0 ? fileFailureText(err) : std::string(sqlite3_errstr(code));
      break;
    default: error_ = sqlite3_errstr(code); break;
  }
  return false;
}

bool RunLog::exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || fail(rc);
}

bool RunLog::migrate() {
  if (!exec("BEGIN IMMEDIATE")) return false;
  int version = 0;
  {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc);
    }
    if (sqlite3_step(st.get()) == SQLITE_ROW) version = sqlite3_column_int(st.get(), 0);
  }
  if (version > LOG_SCHEMA_VERSION) {
    // A later suite's log: read as far as the columns go, never written by this one.
    writable_ = false;
    return exec("COMMIT");
  }
  if (version == LOG_SCHEMA_VERSION && needs_mark_) {
    // A log of this schema made before the suite marked its logs is marked now.
    std::string mark = "PRAGMA application_id = " + std::to_string(LOG_APPLICATION_ID);
    if (!exec(mark.c_str())) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  for (int v = version; v < LOG_SCHEMA_VERSION; ++v) {
    if (!exec(MIGRATIONS[v])) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (version < LOG_SCHEMA_VERSION) {
    std::string set = "PRAGMA user_version = " + std::to_string(LOG_SCHEMA_VERSION) +
                      "; PRAGMA application_id = " + std::to_string(LOG_APPLICATION_ID);
    if (!exec(set.c_str())) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (exec("COMMIT")) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool RunLog::open(const std::string& path, bool create) {
  // A file size limit must fail the write, not end the program.
  static const bool xfsz_ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
  (void)xfsz_ignored;
  close();
  error_.clear();
  writable_ = true;
  not_a_log_ = false;
  fleet_columns_ = true;
  needs_mark_ = false;
  if (!create) return openToRead(path);
  // A log the program may not write is told as such before SQLite opens it read-only.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    error_ = errno == EROFS ? "The log is on a read-only file system." : "The log file is read-only.";
    return false;
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc);
    close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, LOG_BUSY_TIMEOUT_MS);
  // Nothing is written before the file is known to be the suite's log, or empty.
  if (!checkOwnFile(path, true)) {
    close();
    return false;
  }
  // The change to WAL takes the write lock without the busy handler: it is tried again while
  // another program holds the lock.
  const int tries = LOG_BUSY_TIMEOUT_MS / 20;
  for (int i = 0;; ++i) {
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xFF) != SQLITE_BUSY || i >= tries) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (rc != SQLITE_OK || !migrate()) {
    if (rc != SQLITE_OK) fail(rc);
    close();
    return false;
  }
  if (writable_) fleet_columns_ = true;  // migrated to this schema
  if (!prepareStatements()) {
    close();
    return false;
  }
  return true;
}

bool RunLog::openToRead(const std::string& path) {
  writable_ = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat folder {};
    if (err == ENOENT && ::stat(folderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
      error_ = MSG_NO_LOG;
    } else {
      error_ = fileFailureText(err);
    }
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = fileFailureText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  if (st.st_size == 0) {
    error_ = MSG_EMPTY_LOG;
    return false;
  }
  // A log in WAL mode whose -wal file is not there is whole in its file and open in no other
  // program: it is read as an immutable file, so that SQLite makes no -wal or -shm file of
  // its own, under a read lock that keeps a program closing the log meanwhile from copying
  // a WAL into it. With a -wal file there, it is read through the WAL that belongs to it.
  unsigned char header[20] = {};
  {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error_ = fileFailureText(errno);
      return false;
    }
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
      not_a_log_ = true;
      error_ = path + " is not a fleet log.";
      return false;
    }
  }
  const bool wal_mode = header[18] == 2 && header[19] == 2;
  const std::string wal = path + "-wal";
  bool immutable = false;
  if (wal_mode && ::access(wal.c_str(), F_OK) != 0) {
    read_lock_fd_ = takeReadLock(path);
    immutable = read_lock_fd_ >= 0 && ::access(wal.c_str(), F_OK) != 0;
    if (!immutable && read_lock_fd_ >= 0) {
      ::close(read_lock_fd_);
      read_lock_fd_ = -1;
    }
  }
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(readOnlyUri(path, immutable).c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, LOG_BUSY_TIMEOUT_MS);
    if (!checkOwnFile(path, false)) {
      close();
      return false;
    }
    if (!prepareStatements()) {
      close();
      return false;
    }
    return true;
  }
  fail(rc);
  close();
  return false;
}

bool RunLog::checkOwnFile(const std::string& path, bool create) {
  auto number = [&](const char* sql, std::int64_t& into) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    Statement st(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
      into = sqlite3_column_int64(st.get(), 0);
      return true;
    }
    if ((rc & 0xFF) == SQLITE_NOTADB) {
      not_a_log_ = true;
      error_ = path + " is not a fleet log.";
      return false;
    }
    return fail(rc);
  };
  std::int64_t id = 0, version = 0, objects = 0;
  if (!number("PRAGMA application_id", id) || !number("PRAGMA user_version", version) ||
      !number("SELECT count(*) FROM sqlite_master", objects))
    return false;
  std::set<std::string> columns;
  {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('runs')", -1, &raw,
                                nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) columns.insert(columnText(st.get(), 0));
    if (rc != SQLITE_DONE) return fail(rc);
  }
  bool suite_columns = true;
  for (const char* name : LOG_COLUMN_NAMES)
    if (!columns.count(name)) suite_columns = false;
  const bool ours = id == LOG_APPLICATION_ID;
  // A database without a table holds nothing to keep: it becomes the log (a log whose first
  // write was cut short looks so too).
  const bool empty = id == 0 && objects == 0;
  // A log from before the mark: the suite's runs table and a schema version it wrote.
  const bool early = id == 0 && suite_columns && version >= 1 && version <= LOG_SCHEMA_VERSION;
  if ((!ours && !empty && !early) || (ours && objects > 0 && !suite_columns)) {
    not_a_log_ = true;
    error_ = path + " is not a fleet log.";
    return false;
  }
  if (empty && !create) {
    error_ = MSG_EMPTY_LOG;
    return false;
  }
  needs_mark_ = !ours;
  fleet_columns_ = columns.count("session") && columns.count("unit") && columns.count("role") &&
                   columns.count("ani_before") && columns.count("link_address");
  return true;
}

std::string RunLog::columnList(bool with_image) const {
  std::string first = FIRST_COLUMNS;
  if (!with_image) first.replace(first.find("image"), 5, "NULL");
  return "id, " + first + ", " + (fleet_columns_ ? FLEET_COLUMNS : NO_FLEET_COLUMNS);
}

bool RunLog::prepareStatements() {
  std::string insert = std::string("INSERT INTO runs (") + COLUMNS + ") VALUES (" +
                       "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,"
                       " ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26)";
  std::string update =
      "UPDATE runs SET started = ?1, duration_ms = ?2, user = ?3, host = ?4, device = ?5,"
      " program = ?6, operation = ?7, model = ?8, link_variant = ?9, model_code = ?10,"
      " version_byte = ?11, sw_version = ?12, file = ?13, sha_before = ?14, sha_after = ?15,"
      " image = ?16, ani = ?17, questions = ?18, outcome = ?19, verify_address = ?20,"
      " status = ?21, session = ?22, unit = ?23, role = ?24, ani_before = ?25,"
      " link_address = ?26 WHERE id = ?27";
  std::string find = "SELECT " + columnList(true) + " FROM runs WHERE id = ?1";
  int rc = SQLITE_OK;
  if (writable_) {
    rc = sqlite3_prepare_v3(db_, insert.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert_,
                            nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, update.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &update_,
                              nullptr);
  }
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db_, find.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &find_, nullptr);
  return rc == SQLITE_OK || fail(rc);
}

bool RunLog::readyToWrite() {
  error_.clear();
  if (!db_) return false;
  if (!writable_) {
    error_ = "The log was made by a later version of the suite.";
    return false;
  }
  return true;
}

bool RunLog::insert(RunRecord& r) {
  if (!readyToWrite()) return false;
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  bindRecord(insert_, r);
  int rc = stepPatiently(insert_);
  if (rc != SQLITE_DONE) return fail(rc);
  r.id = sqlite3_last_insert_rowid(db_);
  return true;
}

bool RunLog::update(const RunRecord& r) {
  if (!readyToWrite()) return false;
  sqlite3_reset(update_);
  sqlite3_clear_bindings(update_);
  bindRecord(update_, r);
  sqlite3_bind_int64(update_, COLUMN_COUNT + 1, r.id);
  int rc = stepPatiently(update_);
  if (rc != SQLITE_DONE) return fail(rc);
  if (sqlite3_changes(db_) != 1) {
    error_ = "The run's row is no longer in the log.";
    return false;
  }
  return true;
}

std::optional<std::int64_t> RunLog::newSession(const std::string& program,
                                               const std::string& master) {
  if (!readyToWrite()) return std::nullopt;
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "INSERT INTO sessions (started, program, master) VALUES (?1, ?2, ?3)",
                              -1, &raw, nullptr);
  Statement st(raw);
  if (rc != SQLITE_OK) {
    fail(rc);
    return std::nullopt;
  }
  bindText(st.get(), 1, utcNowText());
  bindText(st.get(), 2, program);
  bindText(st.get(), 3, master);
  rc = stepPatiently(st.get());
  if (rc != SQLITE_DONE) {
    fail(rc);
    return std::nullopt;
  }
  return sqlite3_last_insert_rowid(db_);
}

bool RunLog::list(const RunFilter& filter, std::vector<RunRecord>& out) {
  error_.clear();
  out.clear();
  if (!db_) return false;
  // The query is put together from fixed parts only; every value is bound.
  std::string sql = "SELECT " + columnList(false) + " FROM runs WHERE 1";
  if (!filter.since.empty()) sql += " AND started >= ?1";
  if (!filter.file.empty())
    sql += " AND (file = ?2 COLLATE NOCASE OR file LIKE ?3 ESCAPE '\\')";
  if (filter.ani)
    sql += fleet_columns_ ? " AND (unit = ?4 OR (unit IS NULL AND ani = ?4))" : " AND ani = ?4";
  if (filter.session) sql += fleet_columns_ ? " AND session = ?7" : " AND 0";
  if (filter.role)
    sql += fleet_columns_ ? " AND (role = ?8 OR (role = '' AND operation = ?9))"
                          : " AND operation = ?9";
  if (!filter.model.empty()) sql += " AND model = ?5 COLLATE NOCASE";
  if (filter.failed_only) sql += std::string(" AND outcome NOT IN ") + SUCCEEDED_OUTCOMES;
  sql += " ORDER BY id DESC";
  if (filter.limit) sql += " LIMIT ?6";
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
  Statement st(raw);
  if (rc != SQLITE_OK) return fail(rc);
  if (!filter.since.empty()) bindText(st.get(), 1, filter.since);
  if (!filter.file.empty()) {
    bindText(st.get(), 2, filter.file);
    bindText(st.get(), 3, lastNamePattern(filter.file));
  }
  if (filter.ani) sqlite3_bind_int(st.get(), 4, *filter.ani);
  if (!filter.model.empty()) bindText(st.get(), 5, filter.model);
  if (filter.limit) sqlite3_bind_int(st.get(), 6, *filter.limit);
  if (filter.session) sqlite3_bind_int64(st.get(), 7, *filter.session);
  if (filter.role) {
    bindText(st.get(), 8, std::string(roleText(*filter.role)));
    // The operation whose rows of before roles have this role; none for a backup or compare.
    std::string operation;
    for (RunOperation op : {RunOperation::PROGRAM, RunOperation::READ, RunOperation::IDENTIFY})
      if (defaultRole(op) == *filter.role) operation = operationText(op);
    bindText(st.get(), 9, operation);
  }
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) out.push_back(readRow(st.get()));
  return rc == SQLITE_DONE || fail(rc);
}

std::optional<RunRecord> RunLog::find(std::int64_t id) {
  error_.clear();
  if (!db_) return std::nullopt;
  sqlite3_reset(find_);
  sqlite3_bind_int64(find_, 1, id);
  int rc = sqlite3_step(find_);
  std::optional<RunRecord> r;
  if (rc == SQLITE_ROW) {
    r = readRow(find_);
  } else if (rc != SQLITE_DONE) {
    fail(rc);
  }
  // Reset only after readRow has copied the row; it also ends the read, which would otherwise stay
  // open on the database.
  sqlite3_reset(find_);
  return r;
}

bool RunLog::unitRuns(int unit, std::vector<RunRecord>& out,
                      const std::function<bool(const RunRecord&)>& stop_after) {
  error_.clear();
  out.clear();
  if (!db_) return false;
  // A log of schema 1 opened to read has no unit column: its runs are found by A.N.I. code.
  std::string columns = columnList(false);
  std::string sql = fleet_columns_ ? "SELECT " + columns + " FROM runs WHERE unit = ?1" +
                                         " UNION ALL SELECT " + columns +
                                         " FROM runs WHERE ani = ?1 AND unit IS NULL"
                                         " ORDER BY 1 DESC"
                                   : "SELECT " + columns + " FROM runs WHERE ani = ?1"
                                         " ORDER BY id DESC";
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
  Statement st(raw);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_bind_int(st.get(), 1, unit);
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    out.push_back(readRow(st.get()));
    if (stop_after && stop_after(out.back())) return true;
  }
  return rc == SQLITE_DONE || fail(rc);
}

std::optional<std::string> logPathFromEnvironment() {
  const char* env = std::getenv("MRQP_LOG");
  if (env && std::string_view(env) == "off") return std::nullopt;
  if (env && *env) return std::string(env);
  return std::string("mrqplog.db");
}

// Fixed-width fields from year to second make text order equal time order, which list relies on.
std::string utcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<std::string> sinceFromText(std::string_view text) {
  // YYYY-MM-DD
  if (text.size() < 10 || !isDigits(text.substr(0, 4)) || text[4] != '-' ||
      !isDigits(text.substr(5, 2)) || text[7] != '-' || !isDigits(text.substr(8, 2)))
    return std::nullopt;
  int month = std::atoi(std::string(text.substr(5, 2)).c_str());
  int day = std::atoi(std::string(text.substr(8, 2)).c_str());
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::string_view rest = text.substr(10);
  if (rest.empty()) return std::string(text);
  // Z is dropped because it would spoil the text comparison: "T08:30Z" sorts after the stored
  // "T08:30:00Z", since Z comes after the colon, and runs of that minute would be lost. A lone Z
  // after the date leaves an empty rest, which the length test rejects.
  if (rest.ends_with('Z')) rest.remove_suffix(1);
  // THH:MM or THH:MM:SS
  if ((rest.size() != 6 && rest.size() != 9) || rest[0] != 'T' || !isDigits(rest.substr(1, 2)) ||
      rest[3] != ':' || !isDigits(rest.substr(4, 2)))
    return std::nullopt;
  if (rest.size() == 9 && (rest[6] != ':' || !isDigits(rest.substr(7, 2)))) return std::nullopt;
  int hour = std::atoi(std::string(rest.substr(1, 2)).c_str());
  int minute = std::atoi(std::string(rest.substr(4, 2)).c_str());
  int second = rest.size() == 9 ? std::atoi(std::string(rest.substr(7, 2)).c_str()) : 0;
  // Second 60 is let through for leap seconds.
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
  return std::string(text.substr(0, 10)) + std::string(rest);
}

}  // namespace mrqp
