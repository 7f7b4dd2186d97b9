#pragma once
// The options every program of the suite answers before it does anything: --help and
// --version print a usage text and end with status 0; any other word that begins with "--"
// where the program expects its first argument is an unknown option, refused with a usage
// line and status 2. Only the first argument is looked at, so the command lines the
// programs are given (a personality path, a mode word, a mask, "/H") keep working as they
// are; a file whose name begins with "--" is named as "./--NAME".

#include <cstdio>
#include <optional>

namespace mrqp {

inline constexpr int EXIT_USAGE = 2;

struct ProgramUsage {
  const char* name;         // "mrqpwt"
  const char* usage;        // the command lines, one "usage: ..." line and "       ..." lines
  const char* description;  // what the program does, a few lines
  // True for a program that takes no arguments at all (any argument is then refused).
  bool no_arguments = false;
};

enum class CommandLineAction {
  RUN,             // not an option: the program goes on with its arguments
  HELP,            // --help
  VERSION,         // --version
  UNKNOWN_OPTION,  // an option the program does not know (or any argument where none is taken)
};

CommandLineAction commandLineAction(int argc, const char* const* argv, bool no_arguments);

// The suite's version text: "NAME (MRQ suite) VERSION".
void printVersion(std::FILE* out, const ProgramUsage& program);

// Answers --help, --version and unknown options (help and version on standard output, the
// refusal on standard error); the exit status then, nullopt when the program is to run.
std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                     const ProgramUsage& program);

}  // namespace mrqp
