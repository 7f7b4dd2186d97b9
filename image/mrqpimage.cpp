// mrqpimage: encode, decode and list radio memory images.

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "imagetool.h"
#include "progargs.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    mrqp::printVersion(stdout, {"mrqpimage", "", ""});
    return 0;
  }
  // The program name is skipped only when there is one: with argc 0 the range is empty instead of
  // starting past its own end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return mrqp::runImageTool(args, today, std::cout, std::cerr);
}
