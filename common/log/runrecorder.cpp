/*
 * Keeps one run's record in memory and writes it to the fleet log as the run goes on. start resets
 * the record, the caller fills it through record(), and checkpoint and finish both go through
 * write, which opens the log on first need and then inserts or updates the row. Log errors are
 * held as text and handed back by finish, so they don't stop a run. confirmStored reads the row
 * back after finish. The free functions at the end supply the file hash, user and host.
 */
#include "runrecorder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "sha256.h"

namespace mrqp {

namespace {

// Far more than a personality; a larger file is hashed no further than this.
constexpr std::size_t HASH_LIMIT = 1 << 20;

}  // namespace

RunRecorder::RunRecorder() : RunRecorder(logPathFromEnvironment()) {}

RunRecorder::RunRecorder(std::optional<std::string> path) : path_(std::move(path)) {}

// Replacing the whole record also sets its id back to 0, so the next write inserts a new row and
// leaves the previous run's row alone. An open log stays open for the next run.
void RunRecorder::start(const std::string& program, RunOperation operation,
                        const std::string& device) {
  record_ = RunRecord{};
  record_.started = utcNowText();
  record_.user = currentUser();
  record_.host = currentHost();
  record_.program = program;
  record_.operation = operation;
  record_.role = defaultRole(operation);
  record_.device = device;
  // The steady clock keeps the duration right even if the wall clock is set during the run.
  started_ = std::chrono::steady_clock::now();
  failure_.clear();
}

// Without a path this reports success, so a run with logging off never counts as a failed write. A
// failed open is tried again at the next call.
bool RunRecorder::write() {
  if (!path_) return true;
  if (!opened_) {
    opened_ = log_.open(*path_, true);
    if (!opened_) return false;
  }
  // A row that could not be made at the start is made now.
  return record_.id != 0 ? log_.update(record_) : log_.insert(record_);
}

void RunRecorder::checkpoint() {
  record_.duration_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started_)
                            .count();
  // Only the first failure is kept, as later ones may merely follow from it.
  if (!write() && failure_.empty()) failure_ = log_.error();
}

std::string RunRecorder::finish(int status) {
  record_.status = status;
  record_.duration_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started_)
                            .count();
  if (!path_) return {};
  if (write()) return {};
  // Reached only when this last write failed; an earlier failed checkpoint is forgiven if the full
  // record goes in now. The newest error is preferred, then the first one kept, then a fixed text,
  // so the reason is never empty.
  std::string reason = log_.error();
  if (reason.empty()) reason = failure_;
  if (reason.empty()) reason = "The log cannot be written.";
  return reason;
}

bool RunRecorder::openLog(std::string& why) {
  why.clear();
  if (!path_) {
    why = "the log is off (MRQP_LOG=off).";
    return false;
  }
  if (!opened_) opened_ = log_.open(*path_, true);
  if (!opened_) {
    why = log_.error();
    return false;
  }
  if (!log_.writable()) {
    why = "The log was made by a later version of the suite.";
    return false;
  }
  return true;
}

std::optional<std::int64_t> RunRecorder::newSession(const std::string& program,
                                                    const std::string& master, std::string& why) {
  why.clear();
  // Tested before openLog, which would fill why for a log that is off; here an empty why is how
  // the caller tells "off" from a failure.
  if (!path_) return std::nullopt;
  if (!openLog(why)) return std::nullopt;
  std::optional<std::int64_t> id = log_.newSession(program, master);
  if (!id) why = log_.error();
  return id;
}

bool RunRecorder::confirmStored(std::string& why) {
  why.clear();
  if (!path_) {
    why = "the log is off (MRQP_LOG=off).";
    return false;
  }
  if (!opened_ || record_.id == 0) {
    why = failure_.empty() ? std::string("The run has no row in the log.") : failure_;
    return false;
  }
  std::optional<RunRecord> back = log_.find(record_.id);
  if (!back) {
    why = log_.error().empty() ? std::string("The run's row is no longer in the log.")
                               : log_.error();
    return false;
  }
  // Compares against the record in memory, so a caller that changes its image, outcome or status
  // after finish gets a refusal.
  if (back->image.size() != record_.image.size() ||
      sha256Hex(back->image) != sha256Hex(record_.image) || back->outcome != record_.outcome ||
      back->status != record_.status) {
    why = "The log does not give back the memory that was read.";
    return false;
  }
  return true;
}

std::string fileSha256(const std::string& path) {
  // Only a regular file is read: a pipe or a device could block or never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<std::uint8_t> bytes;
  char buffer[4096];
  // A short last read sets the fail bit but still counts its bytes: a 1278-byte file gives gcount
  // 1278, then 0, which ends the loop. An empty file therefore yields the hash of no bytes, not an
  // empty text.
  while (bytes.size() < HASH_LIMIT && in.read(buffer, sizeof buffer).gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  }
  // End of file sets only the eof and fail bits; the bad bit means a real read error, and a hash
  // of part of the file would mislead.
  if (in.bad()) return {};
  if (bytes.size() > HASH_LIMIT) bytes.resize(HASH_LIMIT);
  return sha256Hex(bytes);
}

std::string currentUser() {
  // The effective user is looked up first, then a non-empty USER, then the bare numeric id, so the
  // result is not empty for want of a passwd entry.
  if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* u = std::getenv("USER"); u && *u) return u;
  return std::to_string(geteuid());
}

std::string currentHost() {
  char name[256] = {};
  // One byte is held back and the buffer starts zeroed, so a host name cut short still ends in a
  // null.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace mrqp
