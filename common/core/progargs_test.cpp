#include "progargs.h"

#include <gtest/gtest.h>

#include <vector>

namespace mrqp {
namespace {

struct ActionCase {
  std::vector<const char*> argv;  // argv[0] first, as the program gets it
  bool no_arguments;
  CommandLineAction action;
};

TEST(CommandLine, OnlyTheFirstArgumentCanBeAnOption) {
  using A = CommandLineAction;
  const ActionCase cases[] = {
      {{""}, false, A::RUN},
      {{"", "--help"}, false, A::HELP},
      {{"", "--version"}, false, A::VERSION},
      {{"", "--verbose"}, false, A::UNKNOWN_OPTION},
      {{"", "--"}, false, A::UNKNOWN_OPTION},
      // The menu's command lines: an empty argv[0], a path, a mode word and a mask.
      {{"", "/shop/FLEET.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"}, false, A::RUN},
      {{"", "NONE", "RADIO_VER_ID", "----------------"}, false, A::RUN},
      {{"", "TRUCK.MQP", "/H"}, false, A::RUN},
      {{"mrqppt", "FLEET.MQP", "--help"}, false, A::RUN},  // an output file of that name
      // A one-dash word is a name: DOS names may begin with "-".
      {{"mrqppt", "-FLEET.MQP"}, false, A::RUN},
      {{"mrqppt", "-h"}, false, A::RUN},
      // A program that takes no arguments refuses any, and still answers the two options.
      {{"mrqpconv"}, true, A::RUN},
      {{"mrqpconv", "OLD.MQS"}, true, A::UNKNOWN_OPTION},
      {{"mrqpconv", "--help"}, true, A::HELP},
      {{"mrqpconv", "--version", "x"}, true, A::VERSION},
  };
  for (const ActionCase& c : cases) {
    std::vector<const char*> argv = c.argv;
    argv.push_back(nullptr);
    SCOPED_TRACE(testing::Message() << (c.argv.size() > 1 ? c.argv[1] : "(none)"));
    EXPECT_EQ(commandLineAction(static_cast<int>(c.argv.size()), argv.data(), c.no_arguments),
              c.action);
  }
}

}  // namespace
}  // namespace mrqp
