// The editor's start on an opened record: which channels are in use, and the Xtal flag of
// every channel whose receive frequency needs the crystal, on both pages.

#include "editorstart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mrqp {
namespace {

struct InUseCase {
  const char* name;
  std::uint16_t radio_type;
  std::vector<int> with_receive;  // 0-based channels given a receive frequency
  std::vector<int> in_use;        // the ones in use
};

// Only the radio's own channels are in use: 2, 8 or 16.
TEST(ChannelsInUse, TheRadiosChannelsWithAReceiveFrequency) {
  const InUseCase cases[] = {
      {"two channels", RT_TWO_CHANNEL, {0, 1, 2, 15}, {0, 1}},
      {"two channels, the second empty", RT_TWO_CHANNEL, {0, 2}, {0}},
      {"eight channels", RT_EIGHT_CHANNEL, {0, 7, 8}, {0, 7}},
      {"sixteen channels", RT_SCAN, {3, 15}, {3, 15}},
  };
  for (const InUseCase& k : cases) {
    SCOPED_TRACE(k.name);
    Personality p = newPersonality(k.radio_type, 1, 1);
    for (int c : k.with_receive) p.channels[static_cast<std::size_t>(c)].rx_mhz = 151.805;
    std::array<bool, CHANNEL_COUNT> expected{};
    for (int c : k.in_use) expected[static_cast<std::size_t>(c)] = true;
    EXPECT_EQ(channelsInUse(p), expected);
  }
}

// 151.170 MHz lies in the Xtal window of the 3-16 channel radio (151.162 + 40 kHz), 151.805
// does not: opening sets the flag of every channel that needs it, on the second page too.
TEST(StartEditing, AnOpenedRecordGetsTheXtalFlagOnEveryChannel) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    ch.tx_mhz = ch.rx_mhz = c % 2 == 0 ? 151.170 : 151.805;
  }
  EditorState e;
  SetupChoices setup;
  std::string override;
  startEditing(p, e, setup, override, false);
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    EXPECT_EQ(p.channels[static_cast<std::size_t>(c)].power_bits & PWR_XTAL,
              c % 2 == 0 ? PWR_XTAL : 0)
        << "channel " << c + 1;
  }
}

}  // namespace
}  // namespace mrqp
