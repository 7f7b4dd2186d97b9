// The shipped samples are the records their description builds, and each passes the checks
// the editor makes when a record is opened and saved.

#include "samplerecords.h"

#include <gtest/gtest.h>

#include "channelchecks.h"
#include "loadrepair.h"
#include "optionchecks.h"
#include "testfiles.h"

namespace mrqp {
namespace {

const std::string SAMPLES = std::string(MRQP_SOURCE_DIR) + "/samples/";

TEST(Samples, ShippedFilesAreTheDescribedRecords) {
  std::vector<std::string> errors;
  std::vector<SampleRecord> samples = sampleRecords(errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(samples.size(), 3u);
  for (const SampleRecord& s : samples) {
    PersonalityBytes b = encodePersonality(s.record);
    EXPECT_EQ(test::readBytes(SAMPLES + s.file), std::vector<std::uint8_t>(b.begin(), b.end()))
        << s.file << ": run scripts/make_samples.sh";
  }
}

TEST(Samples, EachPassesTheEditorsChecks) {
  std::vector<std::string> errors;
  for (SampleRecord& s : sampleRecords(errors)) {
    SCOPED_TRACE(s.file);
    EXPECT_TRUE(saveCheck(s.record).accepted);
    Personality opened = s.record;
    EXPECT_TRUE(repairLoadedRecord(opened).empty());
    for (const DialEntry& d : s.record.dial_table) {
      EXPECT_TRUE(dialDigitsCheck(fieldText(d.digits)).accepted);
      for (std::int16_t ms : {d.start_gap_ms, d.digit_len_ms, d.gap_ms})
        EXPECT_TRUE(dialTimeCheck(ms, d).accepted) << ms;
    }
  }
}

TEST(Samples, TodaysFire1FixtureCarriesBusyLockOutBesideADecode) {
  // The FIRE1 shipped before: channel 1 has Tx busy lock-out and individual decode.
  Personality old;
  ASSERT_EQ(loadPersonality(std::string(MRQP_SOURCE_DIR) + "/tests/fixtures/OLDFIRE1.MQP", old),
            LoadResult::LOADED);
  CheckResult r = saveCheck(old);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.channel, 0);
  EXPECT_EQ(r.column, ChannelColumn::BUSY);
  EXPECT_FALSE(dialTimeCheck(old.dial_table[0].digit_len_ms, old.dial_table[0]).accepted);  // 70 ms
}

}  // namespace
}  // namespace mrqp
