/*
 * Checks how start-up settings and a loaded personality fill the menu state, and what record the
 * state gives back.
 */
#include "menustate.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(StartupSettings, AMissingFileGivesTheDefaultsAndIsWritten) {
  MenuState s;
  EXPECT_TRUE(takeStartupSettings(s, std::nullopt));
  EXPECT_EQ(s.currentExt, "MQP");
  EXPECT_EQ(s.setup.radio_type, RT_TWO_CHANNEL);
  EXPECT_EQ(s.setup.plus_installed, 1);
  EXPECT_EQ(s.setup.band, 1);
  EXPECT_EQ(s.comPort, 1);
  EXPECT_EQ(s.display.range_text, "150 - 174");
  EXPECT_EQ(currentSettings(s), (Settings{{'M', 'Q', 'P', 0}, 0, 1, 1, 1}));
}

TEST(StartupSettings, AStoredEightChannelTypeIsTheScanSize) {
  MenuState s;
  // Stored type 1 without PLUS comes back as type 2 with PLUS: the type is normalised, and a radio
  // other than the 2-channel one has PLUS forced on. Port 2 and band 4 pass through unchanged.
  EXPECT_FALSE(takeStartupSettings(s, Settings{{'A', 'B', 'C', 0}, 1, 0, 2, 4}));
  EXPECT_EQ(s.setup.radio_type, RT_SCAN);
  EXPECT_EQ(s.setup.plus_installed, 1);
  EXPECT_EQ(s.display.size_text, "3 - 16 chan");
  EXPECT_EQ(s.currentExt, "ABC");
  EXPECT_EQ(s.comPort, 2);
  EXPECT_EQ(currentSettings(s), (Settings{{'A', 'B', 'C', 0}, 2, 1, 2, 4}));
}

TEST(LoadedPersonality, MarksTheChannelsInUseOfItsRadio) {
  MenuState s;
  s.personality = newPersonality(RT_TWO_CHANNEL, 0, 3);
  s.personality.channels[0].rx_mhz = 151.805;
  // Index 2 is the third channel, so its frequency must not mark it as in use.
  s.personality.channels[2].rx_mhz = 152.0;  // beyond a 2-channel radio
  takeLoadedPersonality(s);
  EXPECT_TRUE(s.channelInUse[0]);
  EXPECT_FALSE(s.channelInUse[1]);
  EXPECT_FALSE(s.channelInUse[2]);
  EXPECT_EQ(s.setup.band, 3);
  // PLUS stays 0 because the forcing spares 2-channel radios.
  EXPECT_EQ(s.setup.plus_installed, 0);
}

}  // namespace
}  // namespace mrqp
