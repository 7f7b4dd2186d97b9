/*
 * Turns the words of a log command into a status, a text for output and a text for errors.
 * runLogCommand checks the command's name, and for list and last the options too, before it opens
 * the log, then passes the open log to the function for that command; fleet and report are handed
 * on at once. parseFilter and takeOutput take the words they know and leave the rest for the
 * caller to accept or refuse. An empty result has a status of its own, apart from the one
 * logTrouble gives.
 */
#include "logcommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "atomicfile.h"
#include "decoder.h"
#include "files.h"
#include "fleetcommand.h"
#include "logtext.h"
#include "personality.h"
#include "runlog.h"

namespace mrqp {

LogCommandResult logTrouble(std::string message, bool usage) {
  LogCommandResult r;
  r.status = LOG_TROUBLE;
  r.err = std::move(message) + "\n";
  if (usage) r.err += LOG_USAGE;
  return r;
}

namespace {

// from_chars takes no leading space or plus sign and stops at the first character it cannot use,
// so p != end refuses 12x. A number too large for long long is caught by ec, and one outside low
// to high by the last two tests: 70000 is no A.N.I. code, as it is above 65535.
std::optional<long long> numberFrom(const std::string& text, long long low, long long high) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < low || v > high) return std::nullopt;
  return v;
}

// The options list, export and last take; the words it does not know are left in rest.
struct ParsedFilter {
  RunFilter filter;
  std::vector<std::string> rest;
  std::string error;
};

// Stops at the first mistake with error set and the filter only partly filled, so callers must
// look at error before they use it. An option given twice keeps its last value.
ParsedFilter parseFilter(const std::vector<std::string>& words) {
  ParsedFilter p;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Moves i past the value, so the loop does not take it for an option. The next word is used
    // whatever it looks like: --file --failed filters on the name --failed.
    auto value = [&](std::string& into) {
      if (i + 1 >= words.size()) {
        p.error = w + " needs a value";
        return false;
      }
      into = words[++i];
      return true;
    };
    std::string v;
    if (w == "--since") {
      if (!value(v)) return p;
      std::optional<std::string> since = sinceFromText(v);
      if (!since) {
        p.error = "not a date: " + v + " (YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], UTC)";
        return p;
      }
      p.filter.since = *since;
    } else if (w == "--file") {
      if (!value(p.filter.file)) return p;
      if (p.filter.file.empty()) {
        p.error = "--file needs a name";
        return p;
      }
    } else if (w == "--ani") {
      if (!value(v)) return p;
      std::optional<long long> n = numberFrom(v, 0, 65535);
      if (!n) {
        p.error = "not an A.N.I. code: " + v;
        return p;
      }
      p.filter.ani = static_cast<int>(*n);
    } else if (w == "--model") {
      if (!value(p.filter.model)) return p;
    } else if (w == "--session") {
      if (!value(v)) return p;
      std::optional<long long> n = numberFrom(v, 1, INT64_MAX);
      if (!n) {
        p.error = "not a fleet session: " + v;
        return p;
      }
      p.filter.session = static_cast<std::int64_t>(*n);
    } else if (w == "--role") {
      if (!value(v)) return p;
      p.filter.role = roleFromText(v);
      if (!p.filter.role) {
        p.error = "not a role: " + v + " (backup, program, read, identify or compare)";
        return p;
      }
    } else if (w == "--failed") {
      p.filter.failed_only = true;
    } else if (w == "--limit") {
      if (!value(v)) return p;
      // The upper bound keeps the number within a 32-bit int, so the cast below loses nothing.
      std::optional<long long> n = numberFrom(v, 1, 1000000000);
      if (!n) {
        p.error = "not a number of runs: " + v;
        return p;
      }
      p.filter.limit = static_cast<int>(*n);
    } else {
      p.rest.push_back(w);
    }
  }
  return p;
}

LogCommandResult listRuns(RunLog& log, const RunFilter& filter) {
  LogCommandResult r;
  std::vector<RunRecord> runs;
  if (!log.list(filter, runs)) return logTrouble("cannot read the log: " + log.error());
  if (runs.empty()) {
    r.status = LOG_NOTHING_MATCHED;
    r.err = "no run matches\n";
    return r;
  }
  r.status = LOG_FOUND;
  r.out = runTable(runs);
  return r;
}

std::optional<std::int64_t> idFrom(const std::string& text) {
  std::optional<long long> n = numberFrom(text, 1, INT64_MAX);
  if (!n) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

LogCommandResult showRun(RunLog& log, const std::vector<std::string>& words) {
  if (words.size() != 1) return logTrouble("show takes one run number", true);
  std::optional<std::int64_t> id = idFrom(words[0]);
  if (!id) return logTrouble("not a run number: " + words[0]);
  std::optional<RunRecord> run = log.find(*id);
  // An empty result means either a missing run or a failed read, and only the log's error text
  // tells which.
  if (!run) {
    if (!log.error().empty()) return logTrouble("cannot read the log: " + log.error());
    LogCommandResult r;
    r.status = LOG_NOTHING_MATCHED;
    r.err = "no run " + words[0] + "\n";
    return r;
  }
  LogCommandResult r;
  r.status = LOG_FOUND;
  r.out = runDetails(*run);
  return r;
}

// "-o FILE" out of the words; the rest stays.
bool takeOutput(std::vector<std::string>& words, std::string& output, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Only the first -o is taken out: 7 -o A.MQP leaves the word 7 and the output A.MQP. A second
    // one stays among the words for the caller to deal with. Without -o the result is still true
    // and output stays empty.
    if (words[i] != "-o") continue;
    if (i + 1 >= words.size() || words[i + 1].empty()) {
      error = "-o needs a file name";
      return false;
    }
    output = words[i + 1];
    words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

// A device (/dev/null, a terminal) or a named pipe: written as it is, never replaced.
bool isDeviceOrPipe(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a device counts as one. A path that does not exist
  // gives false, and exportRuns then takes the atomic save.
  return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

// The whole text into the device or pipe; a pipe nobody reads is refused (ENXIO) rather than
// waited for. False with errno.
bool writeToDevice(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode was needed just for the open. Left on, it would make write fail with EAGAIN
  // once a slow reader lets the pipe fill up, and the loop below takes that as an error.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno and could keep the loop going for ever, so it is reported
    // as EIO. The value is held in err because close may change errno before the caller reads it.
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      errno = err;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
}

LogCommandResult exportRuns(RunLog& log, std::vector<std::string> words) {
  std::string output;
  std::string error;
  // Has to come before parseFilter, which would leave -o and the file name in rest, where the loop
  // below refuses them.
  if (!takeOutput(words, output, error)) return logTrouble(error, true);
  ParsedFilter p = parseFilter(words);
  if (!p.error.empty()) return logTrouble(p.error, true);
  bool csv = false;
  for (const std::string& w : p.rest) {
    if (w == "--csv") {
      csv = true;
    } else {
      return logTrouble("export does not take " + w, true);
    }
  }
  if (!csv) return logTrouble("export needs --csv", true);
  std::vector<RunRecord> runs;
  if (!log.list(p.filter, runs)) return logTrouble("cannot read the log: " + log.error());
  // Every run with its image (list leaves the images out).
  for (RunRecord& run : runs) {
    std::optional<RunRecord> whole = log.find(run.id);
    if (whole) run = std::move(*whole);
  }
  LogCommandResult r;
  std::string text = runsCsv(runs);
  if (output.empty() || output == "-") {
    r.out = std::move(text);
  } else if (isDeviceOrPipe(output)) {
    if (!writeToDevice(output, text))
      return logTrouble("cannot write " + output + ": " + fileFailureText(errno));
  } else if (!saveFileAtomic(output, text)) {
    return logTrouble("cannot write " + output + ": " + fileFailureText(errno));
  }
  // The text is written even when no run matched; the status and the message then say so.
  r.status = runs.empty() ? LOG_NOTHING_MATCHED : LOG_FOUND;
  if (runs.empty()) r.err = "no run matches\n";
  return r;
}

LogCommandResult restoreRun(RunLog& log, std::vector<std::string> words) {
  std::string output;
  std::string error;
  if (!takeOutput(words, output, error)) return logTrouble(error, true);
  if (words.size() != 1 || output.empty()) return logTrouble("restore takes ID -o FILE.MQP", true);
  std::optional<std::int64_t> id = idFrom(words[0]);
  if (!id) return logTrouble("not a run number: " + words[0]);
  std::optional<RunRecord> run = log.find(*id);
  LogCommandResult r;
  if (!run) {
    if (!log.error().empty()) return logTrouble("cannot read the log: " + log.error());
    r.status = LOG_NOTHING_MATCHED;
    r.err = "no run " + words[0] + "\n";
    return r;
  }
  // The copy below fills a fixed-size array from run->image, and both optionals are dereferenced
  // for the decoder, so the size and the two values have to be checked first.
  if (run->image.size() != RadioImage().size() || !run->model_code || !run->version_byte) {
    r.status = LOG_NOTHING_MATCHED;
    r.err = "run " + words[0] + " holds no radio image to restore\n";
    return r;
  }
  // An existing file is never replaced by a restore: it may be the only copy of something.
  if (fileExists(output)) return logTrouble(output + " exists: name a new file");
  RadioImage image{};
  std::copy(run->image.begin(), run->image.end(), image.begin());
  Personality p;
  DecodeReport report =
      personalityFromRead(image, static_cast<std::uint8_t>(*run->model_code),
                          static_cast<std::uint8_t>(*run->version_byte),
                          run->link_variant == 15, p);
  if (report.tx_tonegate_warning)
    r.err = std::string(TX_TG_WARNING_1) + " " + TX_TG_WARNING_2 + "\n";
  cleanTxTonesAtSaving(p);
  if (!savePersonality(output, p))
    return logTrouble("cannot write " + output + ": " + fileFailureText(errno));
  r.status = LOG_FOUND;
  r.out = "run " + words[0] + " restored into " + output + "\n";
  return r;
}

}  // namespace

// For list and last the words are checked before the log is touched, so a wrong option is reported
// even when the log is off. show, export and restore check their own words once the log is open.
LogCommandResult runLogCommand(const std::vector<std::string>& args,
                               const std::optional<std::string>& log_path) {
  if (args.empty()) return logTrouble("no command", true);
  const std::string& command = args[0];
  std::vector<std::string> words(args.begin() + 1, args.end());
  if (command == "fleet" || command == "report") return runFleetCommand(command, words, log_path);
  if (command != "list" && command != "show" && command != "export" && command != "restore" &&
      command != "last")
    return logTrouble("unknown command " + command, true);
  ParsedFilter p;
  if (command == "list" || command == "last") {
    p = parseFilter(words);
    if (!p.error.empty()) return logTrouble(p.error, true);
    bool any = false;
    for (const std::string& w : p.rest) {
      if (command == "last" && w == "--any" && !any) {
        any = true;
        continue;
      }
      return logTrouble(command + " does not take " + w, true);
    }
    // These settings come after parsing so that a role given with --role is kept; the default role
    // applies only when neither --role nor --any was given.
    if (command == "last") {
      if (!p.filter.ani) return logTrouble("last needs --ani N", true);
      // The unit's newest programming, unless any run of it will do.
      if (!any && !p.filter.role) p.filter.role = RunRole::PROGRAM;
      // Replaces the number a --limit may have set, since one run is shown.
      p.filter.limit = 1;
    }
  }
  if (!log_path) return logTrouble("the log is off (MRQP_LOG=off)");
  RunLog log;
  if (!log.open(*log_path, false))
    return logTrouble("cannot open the log " + *log_path + ": " + log.error());
  if (command == "list") return listRuns(log, p.filter);
  if (command == "last") {
    std::vector<RunRecord> runs;
    if (!log.list(p.filter, runs)) return logTrouble("cannot read the log: " + log.error());
    if (runs.empty()) {
      LogCommandResult r;
      r.status = LOG_NOTHING_MATCHED;
      // A unit that was only read gives "no program run" under the default role; with --any and no
      // role, a unit without runs gives "no run".
      r.err = std::string(p.filter.role == RunRole::PROGRAM ? "no program run" : "no run") +
              " of A.N.I. " + std::to_string(*p.filter.ani) + "\n";
      return r;
    }
    // list leaves the images out, so the run is fetched again by its id for the details; if that
    // gives nothing, the listed row is shown as it is.
    std::optional<RunRecord> whole = log.find(runs[0].id);
    LogCommandResult r;
    r.status = LOG_FOUND;
    r.out = runDetails(whole ? *whole : runs[0]);
    return r;
  }
  if (command == "show") return showRun(log, words);
  if (command == "export") return exportRuns(log, words);
  return restoreRun(log, words);
}

}  // namespace mrqp
