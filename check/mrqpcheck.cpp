// mrqpcheck FILE...: judges personality files by the editor's own rules and prints every
// finding of every file.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "filecheck.h"
#include "progargs.h"

namespace {

const mrqp::ProgramUsage USAGE = {
    "mrqpcheck",
    "usage: mrqpcheck FILE...\n",
    "Judges each personality FILE as the editor would on opening it with the file's own\n"
    "radio settings and prints every finding, one a line, then a last line for the file.\n"
    "Exit status: 0 when no file has a refusal, 1 when one has, 2 when a file cannot be\n"
    "read or is not a personality.\n",
};

}  // namespace

int main(int argc, char** argv) {
  // An answered command line ends the program here with its own status, before a path is looked
  // at.
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  if (argc < 2) {
    std::fputs(USAGE.usage, stderr);
    return mrqp::EXIT_USAGE;
  }
  std::vector<std::string> paths(argv + 1, argv + argc);
  mrqp::CheckRun run = mrqp::checkFiles(paths);
  std::fwrite(run.out.data(), 1, run.out.size(), stdout);
  std::fwrite(run.err.data(), 1, run.err.size(), stderr);
  // Buffered output may fail only when it is flushed, on a full disk for example. The status then
  // becomes CHECK_TROUBLE, even if the run itself found no refusal, so that a caller does not take
  // lost findings for acceptance.
  if (std::fflush(stdout) != 0) {
    std::fputs("mrqpcheck: cannot write the findings\n", stderr);
    return mrqp::CHECK_TROUBLE;
  }
  return run.status;
}
