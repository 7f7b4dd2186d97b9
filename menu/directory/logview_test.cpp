// The Log key's text: the newest runs in the narrow table, or why there are none.

#include <gtest/gtest.h>

#include "logview.h"
#include "runlog.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

TEST(LogView, OffMissingOrTheNewestRunsFirst) {
  test::TempDir dir;
  const std::string path = dir.file("mrqplog.db");
  EXPECT_NE(logViewText(std::nullopt).find("The fleet log is off (MRQP_LOG=off)."),
            std::string::npos);
  EXPECT_NE(logViewText(path).find("No run of the radio programs is logged yet."),
            std::string::npos);
  EXPECT_TRUE(test::readBytes(path).empty());  // looking does not make a log
  {
    RunLog log;
    ASSERT_TRUE(log.open(path, true));
    for (int i = 1; i <= 3; ++i) {
      RunRecord r;
      r.started = "2026-12-2" + std::to_string(i) + "T10:15:00Z";
      r.program = "mrqpwt";
      r.file = "/tmp/x/UNIT" + std::to_string(i) + ".MQP";
      r.model = "Plus8";
      r.ani = 1000 + i;
      r.outcome = i == 2 ? RunOutcome::NO_RADIO : RunOutcome::VERIFIED;
      ASSERT_TRUE(log.insert(r));
    }
  }
  const std::string text = logViewText(path, 2);
  const std::size_t third = text.find("2026-12-23 10:15 program   UNIT3.MQP Plus8 1003   verified");
  const std::size_t second = text.find("2026-12-22 10:15 program   UNIT2.MQP Plus8 1002   no radio");
  EXPECT_NE(third, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  EXPECT_LT(third, second);
  EXPECT_EQ(text.find("UNIT1.MQP"), std::string::npos) << text;  // beyond the newest two
}

}  // namespace
}  // namespace mrqp
