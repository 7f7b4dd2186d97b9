#pragma once
// A program's side of the fleet log: the row of a run written when the run starts (so that
// a run ended by a signal is still there, as interrupted), brought up to date when the
// image is known, and finished with the exit status. A log that cannot be written never
// changes the run: finish gives the reason, which the program shows after "Run not logged:".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "runlog.h"
#include "runrecord.h"

namespace mrqp {

inline constexpr const char* MSG_RUN_NOT_LOGGED = "Run not logged:";

class RunRecorder {
 public:
  // The log that logPathFromEnvironment names, opened at the first start (none for "off").
  RunRecorder();
  // The log at path; none for nullopt.
  explicit RunRecorder(std::optional<std::string> path);

  // A new run: time, user and host filled, the rest as given. Its row is written by the
  // first checkpoint, once the caller has filled in what it knows at the start.
  void start(const std::string& program, RunOperation operation, const std::string& device);
  RunRecord& record() { return record_; }
  // The row brought up to date with the record (duration so far).
  void checkpoint();
  // The run's end: its status and duration; the reason the run could not be logged, or an
  // empty text when it was (or logging is off).
  std::string finish(int status);

  bool enabled() const { return path_.has_value(); }

  // The log opened for writing now (a fleet's start, before the first radio); false with why
  // (the log is off, cannot be written, is not a fleet log, is of a later schema).
  bool openLog(std::string& why);
  // A new fleet session in the log; nullopt when logging is off (why empty) or with why.
  std::optional<std::int64_t> newSession(const std::string& program, const std::string& master,
                                         std::string& why);
  // Whether the finished run is stored: its row read back from the log with the outcome and
  // status it was finished with and an image whose SHA-256 is that of the record's; false
  // with why otherwise.
  bool confirmStored(std::string& why);

 private:
  bool write();

  std::optional<std::string> path_;
  RunLog log_;
  bool opened_ = false;
  RunRecord record_;
  std::chrono::steady_clock::time_point started_{};
  std::string failure_;  // the first reason of this run
};

// The SHA-256 of a file's bytes in hex; empty when it cannot be read.
std::string fileSha256(const std::string& path);

// The user and host a run is logged for.
std::string currentUser();
std::string currentHost();

}  // namespace mrqp
