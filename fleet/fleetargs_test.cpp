// mrqpfleet's command line and the unit range the master's radio can hold.

#include <gtest/gtest.h>

#include "fleetargs.h"

namespace mrqp {
namespace {

// A refused row carries zeros and no port as fillers; the loop leaves them uncompared.
struct ArgsCase {
  std::vector<std::string> words;
  bool accepted;
  int first, last;
  std::optional<int> port;
  bool backup;
};

// The second row shows that options may come before the master and that a single number makes a
// range of one unit. The refused rows include a backwards range, a missing master, a second master
// and a missing --ani.
TEST(FleetArgs, ParsedOrRefused) {
  const ArgsCase cases[] = {
      {{"FLEET.MQP", "--ani", "1001-1030"}, true, 1001, 1030, std::nullopt, false},
      {{"--backup", "--ani", "7", "FLEET.MQP", "--port", "2"}, true, 7, 7, 2, true},
      {{"FLEET.MQP", "--ani", "1001-1030", "--port", "3"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP", "--ani", "30-10"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP", "--ani", "-5"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP", "--ani", "1-2-3"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP", "--ani"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP"}, false, 0, 0, std::nullopt, false},
      {{"--ani", "1-2"}, false, 0, 0, std::nullopt, false},
      {{"A.MQP", "B.MQP", "--ani", "1-2"}, false, 0, 0, std::nullopt, false},
      {{"FLEET.MQP", "--ani", "1-2", "--fast"}, false, 0, 0, std::nullopt, false},
  };
  for (const ArgsCase& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    FleetArgsResult r = parseFleetArgs(c.words);
    // ASSERT, because r.args is dereferenced further down for accepted rows.
    ASSERT_EQ(r.args.has_value(), c.accepted) << r.error;
    if (!c.accepted) {
      EXPECT_FALSE(r.error.empty());
      continue;
    }
    EXPECT_EQ(r.args->first_ani, c.first);
    EXPECT_EQ(r.args->last_ani, c.last);
    EXPECT_EQ(r.args->port, c.port);
    EXPECT_EQ(r.args->backup, c.backup);
  }
}

// Two ways lead to A.N.I. here: a two-channel radio with plus_installed set, and a scan radio
// without it. The two-channel radio with neither is refused before its numbers are looked at.
TEST(FleetArgs, UnitRangeFollowsTheAniScreensRules) {
  Personality plus;
  plus.plus_installed = 1;
  plus.radio_type = RT_TWO_CHANNEL;
  Personality scan;
  scan.radio_type = RT_SCAN;
  Personality standard;
  standard.radio_type = RT_TWO_CHANNEL;
  EXPECT_EQ(checkUnitRange(plus, 1, 16383), "");
  EXPECT_EQ(checkUnitRange(scan, 1001, 1030), "");
  EXPECT_EQ(checkUnitRange(standard, 1001, 1030), "A.N.I. not available for this radio model");
  // The first code is still valid; the last one, one above the limit, refuses the range.
  EXPECT_EQ(checkUnitRange(plus, 16383, 16384), "Maximum value is 16383");
  EXPECT_EQ(checkUnitRange(plus, 0, 5), "A.N.I. codes start at 1");
  EXPECT_EQ(connectPrompt(7, 30, 1007), "Connect radio 7 of 30 (A.N.I. 1007) and press Enter");
}

}  // namespace
}  // namespace mrqp
