#pragma once
// mrqpcheck's run over its files: each personality judged by the editor's rules (the
// whole-record check), its findings one a line after the file's name, then a last line
// for the file.

#include <string>
#include <vector>

namespace mrqp {

// Exit statuses.
inline constexpr int CHECK_ACCEPTED = 0;  // no file has a refusal
inline constexpr int CHECK_REFUSED = 1;   // a file has a refusal
inline constexpr int CHECK_TROUBLE = 2;   // a file cannot be read or is not a personality

struct CheckRun {
  std::string out;  // the findings and the last lines, for standard output
  std::string err;  // the files that could not be judged, for standard error
  int status = CHECK_ACCEPTED;
};

// The last line of a file judged: "FILE: no problems found." or "FILE: 2 refusals, 1 advice.".
std::string fileSummaryLine(const std::string& path, int refusals, int advice);

// Checks each file in turn (the paths printed as given).
CheckRun checkFiles(const std::vector<std::string>& paths);

}  // namespace mrqp
