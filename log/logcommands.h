#pragma once
// mrqplog's commands over the fleet log: list, show, export, restore and last. Each gives
// its exit status: 0 done, 1 nothing matched, 2 trouble (a bad command line, no log, a file
// that cannot be written). fleet and report (fleetcommand.h) give 0 when every unit holds
// the master and 1 when one does not.

#include <optional>
#include <string>
#include <vector>

namespace mrqp {

inline constexpr int LOG_FOUND = 0;
inline constexpr int LOG_NOTHING_MATCHED = 1;
inline constexpr int LOG_TROUBLE = 2;

inline constexpr const char* LOG_USAGE =
    "usage: mrqplog list [--since DATE] [--file NAME] [--ani N] [--model M] [--failed]\n"
    "                    [--limit N] [--session ID] [--role ROLE]\n"
    "       mrqplog show ID\n"
    "       mrqplog export --csv [-o FILE] [list options]\n"
    "       mrqplog restore ID -o FILE.MQP\n"
    "       mrqplog last --ani N [--any] [list options]\n"
    "       mrqplog fleet MASTER.MQP --ani LIST [--csv]\n"
    "       mrqplog report MASTER.MQP --ani LIST -o FLEET.html\n";

struct LogCommandResult {
  int status = LOG_TROUBLE;
  std::string out;  // for standard output
  std::string err;  // for standard error, each line without the program's name
};

// A command refused or failed: status 2, the message (and with usage, the usage lines) for
// standard error.
LogCommandResult logTrouble(std::string message, bool usage = false);

// args are the words after the program's name; log_path the log (nullopt: logging is off).
LogCommandResult runLogCommand(const std::vector<std::string>& args,
                               const std::optional<std::string>& log_path);

}  // namespace mrqp
