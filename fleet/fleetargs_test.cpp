// mrqpfleet's command line and the unit range the master's radio can hold.

#include <gtest/gtest.h>

#include "fleetargs.h"

namespace mrqp {
namespace {

// A refused case compares only the error, and its other values are placeholders.
struct ArgsCase {
  std::vector<std::string> words;
  bool accepted;
  std::vector<int> units;
  std::optional<int> port;
  bool backup;
  bool resume;
  const char* report;
  const char* error;  // a part of the refusal
};

// Covers options before and after the master, the order of the units and each kind of refusal. In
// 5-6,1,9 the units must come out as 5, 6, 1, 9, not sorted. Positions in messages count from 1:
// the repeated 2 in 1-3,7,2 is character 7.
TEST(FleetArgs, ParsedOrRefused) {
  const ArgsCase cases[] = {
      {{"FLEET.MQP", "--ani", "1001-1003"}, true, {1001, 1002, 1003}, std::nullopt, false, false,
       "", ""},
      {{"--backup", "--ani", "7", "FLEET.MQP", "--port", "2"}, true, {7}, 2, true, false, "", ""},
      {{"FLEET.MQP", "--ani", "5-6,1,9", "--resume", "--report", "DAY.csv"}, true, {5, 6, 1, 9},
       std::nullopt, false, true, "DAY.csv", ""},
      {{"FLEET.MQP", "--ani", "1001-1030", "--port", "3"}, false, {}, {}, false, false, "",
       "--port is 1 or 2"},
      {{"FLEET.MQP", "--ani", "30-10"}, false, {}, {}, false, false, "",
       "--ani 30-10: the range 30-10 at character 1 runs backwards"},
      {{"FLEET.MQP", "--ani", "1-3,7,2"}, false, {}, {}, false, false, "",
       "--ani 1-3,7,2: unit 2 at character 7 is already in the list at character 1"},
      {{"FLEET.MQP", "--ani", "-5"}, false, {}, {}, false, false, "", "at character 1"},
      {{"FLEET.MQP", "--ani"}, false, {}, {}, false, false, "", "--ani needs a value"},
      {{"FLEET.MQP", "--ani", "1", "--report"}, false, {}, {}, false, false, "",
       "--report needs a file name"},
      {{"FLEET.MQP"}, false, {}, {}, false, false, "", "no unit numbers (--ani LIST)"},
      {{"--ani", "1-2"}, false, {}, {}, false, false, "", "no master personality"},
      {{"A.MQP", "B.MQP", "--ani", "1-2"}, false, {}, {}, false, false, "", "one master"},
      {{"FLEET.MQP", "--ani", "1-2", "--fast"}, false, {}, {}, false, false, "",
       "unknown option --fast"},
  };
  for (const ArgsCase& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    FleetArgsResult r = parseFleetArgs(c.words);
    // Ends the test on a mismatch, so args is not read below when it is empty.
    ASSERT_EQ(r.args.has_value(), c.accepted) << r.error;
    if (!c.accepted) {
      // A part of the message is enough, but it must not be empty, as an empty text is found in
      // any message.
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      continue;
    }
    EXPECT_EQ(r.args->units, c.units);
    EXPECT_EQ(r.args->port, c.port);
    EXPECT_EQ(r.args->backup, c.backup);
    EXPECT_EQ(r.args->resume, c.resume);
    EXPECT_EQ(r.args->report, c.report);
  }
}

// Either the PLUS flag or the scan type is enough for A.N.I.; the 2-channel radio without the flag
// is refused.
TEST(FleetArgs, UnitRangeFollowsTheAniScreensRules) {
  Personality plus;
  plus.plus_installed = 1;
  plus.radio_type = RT_TWO_CHANNEL;
  Personality scan;
  scan.radio_type = RT_SCAN;
  Personality standard;
  standard.radio_type = RT_TWO_CHANNEL;
  // Both ends of the range are accepted.
  EXPECT_EQ(checkUnits(plus, {1, 16383}), "");
  EXPECT_EQ(checkUnits(scan, {1001, 1030}), "");
  EXPECT_EQ(checkUnits(standard, {1001}), "A.N.I. not available for this radio model");
  // The first unit over the limit is the one named, though 16385 is over it too.
  EXPECT_EQ(checkUnits(plus, {16383, 16384, 16385}), "unit 16384: Maximum value is 16383");
  EXPECT_EQ(connectPrompt(7, 30, 1007), "Connect radio 7 of 30 (A.N.I. 1007) and press Enter");
}

}  // namespace
}  // namespace mrqp
