/*
 * Runs parseUnitList and unitListText over tables of inputs and expected results. The refusal rows
 * fix the exact message, character position included, so a reworded error in unitlist.cpp has to
 * be changed here too.
 */
#include "unitlist.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

struct ListCase {
  const char* text;
  std::vector<int> units;
  // With nullptr the test expects an empty error, so an accepted list must not carry a message
  // either.
  const char* error;  // nullptr when accepted
};

TEST(UnitList, RangesAndSingleUnitsInTheGivenOrderAndRefusalsWithThePosition) {
  const ListCase cases[] = {
      {"1001-1003,1015,1020-1021", {1001, 1002, 1003, 1015, 1020, 1021}, nullptr},
      {"7", {7}, nullptr},
      {"30,2-3,1", {30, 2, 3, 1}, nullptr},
      {"5-5", {5}, nullptr},
      {"65535", {65535}, nullptr},
      {"", {}, "no unit numbers"},
      {"1001-1010,1005", {}, "unit 1005 at character 11 is already in the list at character 1"},
      {"3,3", {}, "unit 3 at character 3 is already in the list at character 1"},
      {"1,10-8", {}, "the range 10-8 at character 3 runs backwards"},
      {"1,,2", {}, "not a unit number or range (1 to 65535) at character 3: \"\""},
      {"1,x", {}, "not a unit number or range (1 to 65535) at character 3: \"x\""},
      {"0-3", {}, "not a unit number or range (1 to 65535) at character 1: \"0-3\""},
      {"1-", {}, "not a unit number or range (1 to 65535) at character 1: \"1-\""},
      {"65536", {}, "not a unit number or range (1 to 65535) at character 1: \"65536\""},
      {"1-2-3", {}, "not a unit number or range (1 to 65535) at character 1: \"1-2-3\""},
      {" 4", {}, "not a unit number or range (1 to 65535) at character 1: \" 4\""},
      {"4,", {}, "not a unit number or range (1 to 65535) at character 3: \"\""},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    UnitListResult r = parseUnitList(c.text);
    // The refused rows have no units, which also proves that numbers read before the bad item are
    // dropped: "1,x" must not give 1.
    EXPECT_EQ(r.units, c.units);
    EXPECT_EQ(r.error, c.error ? c.error : "");
  }
}

TEST(UnitList, UnitsAsTextWithConsecutiveRunsAsRanges) {
  // The pair {5, 4} stays two items because a run has to rise by one; the order of the input is
  // kept, not sorted.
  const std::pair<std::vector<int>, const char*> cases[] = {
      {{1001, 1002, 1003, 1015, 1020, 1021}, "1001-1003,1015,1020-1021"},
      {{7}, "7"},
      {{}, ""},
      {{30, 2, 3, 1}, "30,2-3,1"},
      {{5, 4}, "5,4"},
  };
  for (const auto& [units, text] : cases) EXPECT_EQ(unitListText(units), text);
}

}  // namespace
}  // namespace mrqp
