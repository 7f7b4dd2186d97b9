// mrqpsim: a radio of the MRQ family on a pseudo-terminal.

#include <cstdio>
#include <string>
#include <vector>

#include "progargs.h"
#include "ptyhost.h"
#include "simoptions.h"

int main(int argc, char** argv) {
  // Honoured only as the sole argument; beside others it goes to parseSimOptions like the rest.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    mrqp::printVersion(stdout, {"mrqpsim", "", ""});
    return 0;
  }
  // Skips the program name. With argc 0 there is none to skip, and the range must not start beyond
  // its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = mrqp::sim::parseSimOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "mrqpsim: %s\nTry 'mrqpsim --help'.\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(mrqp::sim::simUsage(), stdout);
    return 0;
  }
  return mrqp::sim::runSimulator(*parsed.options);
}
