// Values an opened record carries that the editor cannot hold: frequencies that are not
// numbers, radio-wide values outside their screen's range, and the notice that tells of them.

#include "loadrepair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace mrqp {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

TEST(LoadRepair, FrequenciesThatAreNotNumbersAreClearedAndNamed) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  for (int c : {0, 1, 2}) p.channels[static_cast<std::size_t>(c)].tx_mhz = NOT_A_NUMBER;
  p.channels[1].rx_mhz = 151.805;
  // Negative infinity on channel 9 shows that the test is for finite values, not just for NaN, and
  // that the second page is covered.
  p.channels[8].rx_mhz = -INFINITE;
  p.channels[8].tx_mhz = 155.52;
  LoadRepair r = repairLoadedRecord(p);
  EXPECT_EQ(r.clearedChannels, (std::vector<int>{1, 2, 3, 9}));
  EXPECT_TRUE(r.setToNew.empty());
  EXPECT_EQ(p.channels[0].tx_mhz, 0.0);
  EXPECT_EQ(p.channels[1].rx_mhz, 151.805);  // a side that is a number stays
  EXPECT_EQ(p.channels[8].rx_mhz, 0.0);
  EXPECT_EQ(p.channels[8].tx_mhz, 155.52);
  RepairNotice n = repairNotice(r);
  EXPECT_EQ(n.first, "Not a number, cleared: channels 1-3, 9");
  EXPECT_EQ(n.second, "");
}

TEST(LoadRepair, ErasedMemoryOfAllOnesClearsEveryChannel) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // Eight 0xFF bytes read as an IEEE 754 double have all exponent bits set and a nonzero fraction,
  // which is NaN. The bits are copied with memcpy, since reading them through a cast pointer would
  // break the aliasing rules.
  std::uint64_t ones = ~std::uint64_t{0};
  double erased;
  std::memcpy(&erased, &ones, sizeof erased);
  for (ChannelEntry& ch : p.channels) ch.tx_mhz = ch.rx_mhz = erased;
  EXPECT_EQ(repairNotice(repairLoadedRecord(p)).first, "Not a number, cleared: channels 1-16");
}

// One kind of damage to a New record and the notice line it must cause. The damage member is a
// plain function pointer, so the lambdas below can capture nothing.
struct RadioWideCase {
  const char* name;
  std::uint16_t type;
  std::uint8_t plus;
  void (*damage)(Personality&);
  const char* second;  // "" when nothing is set
};

class LoadRepairRadioWide : public ::testing::TestWithParam<RadioWideCase> {};

// Whole encoded records are compared, so a repair that changed a further field would fail too. A
// mended record must equal a New one of the same type, PLUS setting and band, because the damaged
// values were its only difference.
TEST_P(LoadRepairRadioWide, OutOfRangeGetsTheNewValue) {
  const RadioWideCase& k = GetParam();
  Personality p = newPersonality(k.type, k.plus, 1);
  k.damage(p);
  // Copied after the damage and before the repair, which works in place.
  Personality before = p;
  LoadRepair r = repairLoadedRecord(p);
  RepairNotice n = repairNotice(r);
  EXPECT_EQ(n.first, k.second);  // no frequency cleared: the first line is the setting
  EXPECT_EQ(n.second, "");
  if (*k.second == '\0') EXPECT_EQ(encodePersonality(p), encodePersonality(before));
  else EXPECT_EQ(encodePersonality(p), encodePersonality(newPersonality(k.type, k.plus, 1)));
}

// The hang time cases sit at the edges: 3.0 and 50.0 tenths are 0.3 and 5.0 s and stay, 51.0 is
// 5.1 s and is replaced. A two-channel radio keeps even 0.0. Timer step 16 would be 240 s. The
// case names become part of the test names, so they hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRepairRadioWide,
    ::testing::Values(
        RadioWideCase{"ScanHangZero", RT_SCAN, 1, [](Personality& p) { p.scan_hang_tenths = 0.0f; },
                      "Set as in New: scan hang time"},
        RadioWideCase{"ScanHangAboveFive", RT_EIGHT_CHANNEL, 0,
                      [](Personality& p) { p.scan_hang_tenths = 51.0f; }, "Set as in New: scan hang time"},
        RadioWideCase{"ScanHangShortestKept", RT_SCAN, 1,
                      [](Personality& p) { p.scan_hang_tenths = 3.0f; }, ""},
        RadioWideCase{"ScanHangLongestKept", RT_SCAN, 1,
                      [](Personality& p) { p.scan_hang_tenths = 50.0f; }, ""},
        RadioWideCase{"ScanHangOfATwoChannelRadioKept", RT_TWO_CHANNEL, 1,
                      [](Personality& p) { p.scan_hang_tenths = 0.0f; }, ""},
        RadioWideCase{"TimerBeyond225", RT_SCAN, 1, [](Personality& p) { p.cct_steps = 16; },
                      "Set as in New: carrier control timer"},
        RadioWideCase{"AniCodeAndDelay", RT_SCAN, 1,
                      [](Personality& p) {
                        // Each is one past its limit: 16383 for the code, 20 steps or 2000 ms for
                        // the delay.
                        p.ani_code = 16384;
                        p.ani_delay_steps = 21;
                      },
                      "Set as in New: A.N.I. code, A.N.I. delay"},
        RadioWideCase{"TonesNotANumberOrOutOfRange", RT_SCAN, 1,
                      [](Personality& p) {
                        // One bad tone in each table, yet the notice names the tones once. The
                        // second is a finite number, but below 288.5 Hz.
                        p.tq4_table1_tones[0] = NOT_A_NUMBER;
                        p.tq4_table2_tones[3] = 100.0;
                      },
                      "Set as in New: Type-Q4 tones"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LoadRepair, EmergencyCountsOnlyWhereTheScreenShowsThem) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.emergency_repeats = 0;
  p.emergency_gap = 16;
  EXPECT_TRUE(repairLoadedRecord(p).empty());  // emergency off: the rows are hidden
  // The first call left 0 and 16 in place, so turning emergency on is all that makes them count.
  p.emergency_enabled = 1;
  LoadRepair r = repairLoadedRecord(p);
  EXPECT_EQ(repairNotice(r).first, "Set as in New: emergency repeats, emergency gap");
  EXPECT_EQ(p.emergency_repeats, 1);
  EXPECT_EQ(p.emergency_gap, 1);
  EXPECT_EQ(p.emergency_enabled, 1);
}

TEST(LoadRepair, BothLinesAndALongListCut) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // Every other channel, so no two join into a range. The line comes to 32 + 25 = 57 characters
  // and just escapes the cut.
  for (int c = 0; c < CHANNEL_COUNT; c += 2) p.channels[static_cast<std::size_t>(c)].rx_mhz = INFINITE;
  p.scan_hang_tenths = 0.0f;
  p.cct_steps = -1;
  p.ani_code = 65535;
  p.ani_delay_steps = -3;
  RepairNotice n = repairNotice(repairLoadedRecord(p));
  EXPECT_EQ(n.first, "Not a number, cleared: channels 1, 3, 5, 7, 9, 11, 13, 15");
  // "Set as in New: carrier control timer, scan hang time, A.N.I. code, A.N.I. delay" is
  // longer than a box line: cut to 58 characters with "..."
  // (15 + 21 + 2 + 14 + 2 = 54 characters, then "A" and the three points)
  EXPECT_EQ(n.second, "Set as in New: carrier control timer, scan hang time, A...");
  EXPECT_EQ(n.second.size(), REPAIR_LINE_WIDTH);
}

TEST(LoadRepair, ANewRecordNeedsNothing) {
  for (std::uint16_t type : {RT_TWO_CHANNEL, RT_EIGHT_CHANNEL, RT_SCAN}) {
    Personality p = newPersonality(type, 1, 3);
    EXPECT_TRUE(repairLoadedRecord(p).empty());
    // An empty LoadRepair must give two empty lines, not a heading without a list.
    RepairNotice n = repairNotice(LoadRepair{});
    EXPECT_TRUE(n.first.empty() && n.second.empty());
  }
}

}  // namespace
}  // namespace mrqp
