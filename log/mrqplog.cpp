// mrqplog: lists, shows, exports and restores the runs of the fleet log, and tells the
// fleet's state for a master as a table, CSV or a page to print.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "logcommands.h"
#include "progargs.h"
#include "runlog.h"

const mrqp::ProgramUsage USAGE = {
    "mrqplog",
    mrqp::LOG_USAGE,
    "Lists, shows, exports (CSV) and restores the runs of mrqpwt and mrqprd kept in the\n"
    "fleet log: mrqplog.db in the working folder, or the file MRQP_LOG names. fleet tells\n"
    "for each unit of LIST (1001-1010,1015) whether its radio holds MASTER.MQP (current,\n"
    "stale, failed or never); report writes the same as an HTML page to print.\n"
    "Exit status: 0 done (fleet, report: every unit current), 1 nothing matched (fleet,\n"
    "report: a unit not current), 2 trouble.\n",
};

int main(int argc, char** argv) {
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  std::vector<std::string> args(argv + 1, argv + argc);
  mrqp::LogCommandResult r = mrqp::runLogCommand(args, mrqp::logPathFromEnvironment());
  std::fwrite(r.out.data(), 1, r.out.size(), stdout);
  // Output is buffered, so a full disk may show only at the flush; a run that was found but could
  // not be printed must not exit with 0.
  if (std::fflush(stdout) != 0 && r.status == mrqp::LOG_FOUND) {
    std::perror("mrqplog: standard output");
    return mrqp::LOG_TROUBLE;
  }
  std::string prefix = "mrqplog: ";
  std::size_t start = 0;
  // Each line of the message, the usage lines as they are.
  while (start < r.err.size()) {
    // Without a last line break end is npos, and substr takes the rest.
    std::size_t end = r.err.find('\n', start);
    std::string line = r.err.substr(start, end - start);
    // The continuation lines of the usage text begin with at least six blanks; they and the usage:
    // line go out without a prefix, while "no run 7" becomes "mrqplog: no run 7".
    bool usage = line.rfind("usage:", 0) == 0 || line.rfind("      ", 0) == 0;
    std::fprintf(stderr, "%s%s\n", usage ? "" : prefix.c_str(), line.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return r.status;
}
