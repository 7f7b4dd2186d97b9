// mrqpconv: converts the earlier programmer's .MQS and .MRQ personality files of the current
// folder into .MQP files. No arguments; the exit status is 0 when every file was converted.

#include <cstdio>

#include "console.h"
#include "convertrun.h"

int main() {
  mrqp::clearScreen();
  mrqp::printWelcome(stdout);
  mrqp::waitForKey();
  std::fputs(" ", stdout);
  mrqp::ConvertRun run;
  return mrqp::convertFolder(run);
}
