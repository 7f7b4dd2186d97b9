// mrqpcsv: exchanges a personality's channel table with spreadsheets as CSV.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "csvtool.h"
#include "progargs.h"

namespace {

// CSV_USAGE lives in another source file, but it is a constant pointer to a literal and so is set
// before this initializer reads it.
const mrqp::ProgramUsage USAGE = {
    "mrqpcsv",
    mrqp::CSV_USAGE,
    "export writes the channel table of a personality as CSV (to standard output, or an\n"
    "-o file made whole or not at all). import types a CSV channel table into the\n"
    "channel screen's fields with the editor's checks, and saves the record only when no\n"
    "cell is refused. Exit status: 0 done, 1 refused (nothing written), 2 usage.\n",
};

}  // namespace

int main(int argc, char** argv) {
  // A status returned here ends the program before runCsvTool sees any argument.
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  // With argc 0 the range is empty instead of starting past its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return mrqp::runCsvTool(args, std::cout, std::cerr);
}
