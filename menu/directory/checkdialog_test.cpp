// The Check view's text: one finding a line, long lines broken at a blank for the viewer.

#include "checkdialog.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(CheckViewText, NothingFound) { EXPECT_EQ(checkViewText({}, 76), "No problems found.\n"); }

TEST(CheckViewText, LongLinesBreakAtABlankAndIndent) {
  const std::vector<Finding> findings = {
      {2, {}, "Bsy", "Tx Busy lock-out already enabled on this channel.", FindingKind::REFUSAL},
      {0, SCREEN_DIALING, "location 1 Digit Length", "Valid range is 100 msec to 5000 msec",
       FindingKind::REFUSAL},
  };
  // "channel 2: Bsy: Tx Busy lock-out already" is exactly 40 characters and fills the first
  // line; the 85 characters of "Automatic Dialing Table: location 1 Digit Length: Valid
  // range is 100 msec to 5000 msec" are cut at the last blank within 40, then within 36
  // after the indent.
  EXPECT_EQ(checkViewText(findings, 40),
            "channel 2: Bsy: Tx Busy lock-out already\n"
            "    enabled on this channel.\n"
            "Automatic Dialing Table: location 1\n"
            "    Digit Length: Valid range is 100\n"
            "    msec to 5000 msec\n");
}

TEST(CheckViewText, AWordLongerThanTheLineIsCut) {
  const std::vector<Finding> findings = {
      {0, SCREEN_SCAN, "X", std::string(12, 'a'), FindingKind::REFUSAL}};
  // "Scan Options: X: aaaaaaaaaaaa" at width 10.
  EXPECT_EQ(checkViewText(findings, 10),
            "Scan\n"
            "    Option\n"
            "    s: X:\n"
            "    aaaaaa\n"
            "    aaaaaa\n");
}

}  // namespace
}  // namespace mrqp
