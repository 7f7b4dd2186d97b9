// mrqpconv: converts the earlier programmer's .MQS and .MRQ personality files of the current
// folder into .MQP files. No arguments; the exit status is 0 when every file was converted.

#include <cstdio>
#include <optional>

#include "console.h"
#include "convertrun.h"
#include "progargs.h"

namespace {

const mrqp::ProgramUsage USAGE = {
    "mrqpconv",
    "usage: mrqpconv\n",
    "Converts the .MQS and .MRQ personality files of the current folder into .MQP\n"
    "files, after one key at the prompt. Exit status: 0 when every file was converted,\n"
    "1 when any was not.\n",
    true,
};

}  // namespace

int main(int argc, char** argv) {
  // Any argument is refused before the screen is cleared or a file is touched.
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  mrqp::clearScreen();
  mrqp::printWelcome(stdout);
  mrqp::waitForKey();
  std::fputs(" ", stdout);
  mrqp::ConvertRun run;
  return mrqp::convertFolder(run);
}
