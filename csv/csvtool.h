#pragma once
// The command lines of mrqpcsv: export of a personality's channel table as CSV, and import of
// a CSV channel table into a personality (an existing one, or a New one with the folder's
// set-up choices).

#include <ostream>
#include <string>
#include <vector>

namespace mrqp {

inline constexpr int CSV_EXIT_DONE = 0;
inline constexpr int CSV_EXIT_REFUSED = 1;  // a refusal, or a file that cannot be read or written
inline constexpr int CSV_EXIT_USAGE = 2;

extern const char* const CSV_USAGE;

// Runs the command of args (without the program name) in the current folder. The CSV of an
// export without -o and the report of an import go to out; troubles to err.
int runCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mrqp
