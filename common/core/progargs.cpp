/*
 * Sorts a program's first argument into run, help, version or refusal. answerCommandLine takes
 * that decision from commandLineAction, prints the answer, and returns an exit status, or nullopt
 * when the caller should go on with its own work.
 */
#include "progargs.h"

#include <cstring>

#ifndef MRQP_VERSION
#define MRQP_VERSION "unknown"
#endif

namespace mrqp {

CommandLineAction commandLineAction(int argc, const char* const* argv, bool no_arguments) {
  // Keeps a null pointer from reaching the strcmp calls below.
  if (argc < 2 || argv[1] == nullptr) return CommandLineAction::RUN;
  const char* first = argv[1];
  if (std::strcmp(first, "--help") == 0) return CommandLineAction::HELP;
  if (std::strcmp(first, "--version") == 0) return CommandLineAction::VERSION;
  // Must follow the two tests above, so that a program without arguments still answers --help and
  // --version.
  if (no_arguments) return CommandLineAction::UNKNOWN_OPTION;
  if (std::strncmp(first, "--", 2) == 0) return CommandLineAction::UNKNOWN_OPTION;
  return CommandLineAction::RUN;
}

void printVersion(std::FILE* out, const ProgramUsage& program) {
  std::fprintf(out, "%s (MRQ suite) %s\n", program.name, MRQP_VERSION);
}

std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                     const ProgramUsage& program) {
  switch (commandLineAction(argc, argv, program.no_arguments)) {
    case CommandLineAction::RUN: return std::nullopt;
    case CommandLineAction::HELP:
      std::fputs(program.usage, stdout);
      std::fputs(program.description, stdout);
      std::fputs("Options: --help shows this text, --version the version.\n", stdout);
      // Output that cannot be flushed, as on a full disk, gives status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAction::VERSION:
      printVersion(stdout, program);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAction::UNKNOWN_OPTION: break;
  }
  // UNKNOWN_OPTION implies that argv[1] exists, so it can be read here.
  if (program.no_arguments && std::strncmp(argv[1], "--", 2) != 0) {
    std::fprintf(stderr, "%s: takes no arguments: %s\n", program.name, argv[1]);
  } else {
    std::fprintf(stderr, "%s: unknown option %s\n", program.name, argv[1]);
  }
  std::fputs(program.usage, stderr);
  std::fprintf(stderr, "Try '%s --help' for more.\n", program.name);
  return EXIT_USAGE;
}

}  // namespace mrqp
