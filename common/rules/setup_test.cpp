/*
 * Checks the set-up rules on plain values: each test hands choices, a settings record or a
 * personality to a function and compares what comes back. The cases lean on the edges, such as the
 * wrap between bands 0 and 4, bands past the table, and the PLUS flag that is tied to the radio
 * size. The tests share no state, so their order does not matter.
 */
#include "setup.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

// Each result is the input of the next step, so the last one, 4 to 0, shows the wrap.
TEST(SetupBand, DownFourTimesFromBandOneEndsOnBandZero) {
  std::uint16_t band = 1;
  const std::uint16_t expected[] = {2, 3, 4, 0};
  for (std::uint16_t e : expected) {
    band = stepBand(band, true);
    EXPECT_EQ(band, e);
  }
}

TEST(SetupBand, UpWrapsFromZeroToFour) {
  EXPECT_EQ(stepBand(0, false), 4);
  EXPECT_EQ(stepBand(3, false), 2);
}

struct BandText {
  std::uint16_t band;
  const char* name;
  const char* range;
  float lower, upper;
};

TEST(SetupDisplayTexts, FollowTheBandAndSize) {
  const BandText rows[] = {{0, "VHF", "136 - 153", 136.0f, 153.0f},
                           {1, "VHF", "150 - 174", 150.0f, 174.0f},
                           {2, "UHF", "403 - 440", 403.0f, 440.0f},
                           {3, "UHF", "440 - 470", 440.0f, 470.0f},
                           {4, "UHF", "470 - 512", 470.0f, 512.0f}};
  for (const BandText& r : rows) {
    SetupDisplay d = setupDisplay(SetupChoices{RT_TWO_CHANNEL, 1, r.band});
    EXPECT_EQ(d.band_name, r.name);
    EXPECT_EQ(d.range_text, r.range);
    // Exact comparison of floats holds here because the limits are whole numbers that a float
    // stores without rounding.
    EXPECT_EQ(d.lower_mhz, r.lower);
    EXPECT_EQ(d.upper_mhz, r.upper);
  }
  EXPECT_EQ(setupDisplay(SetupChoices{RT_TWO_CHANNEL, 0, 1}).size_text, "2 channel");
  EXPECT_EQ(setupDisplay(SetupChoices{RT_SCAN, 1, 1}).size_text, "3 - 16 chan");
}

TEST(SetupPlusRule, ChoosingTheScanSizeTurnsPlusOn) {
  SetupChoices c{RT_TWO_CHANNEL, 0, 1};
  EXPECT_FALSE(plusRefused(c));  // free to switch on a 2-channel radio
  c = switchRadioSize(c);
  EXPECT_EQ(c.radio_type, RT_SCAN);
  EXPECT_EQ(c.plus_installed, 1);
  // The switch has just set the flag to 1, so PLUS at 0 on a scan radio has to be made by hand to
  // see it refused.
  c.plus_installed = 0;
  EXPECT_TRUE(plusRefused(c));
  c = switchRadioSize(c);
  EXPECT_EQ(c.radio_type, RT_TWO_CHANNEL);
  EXPECT_FALSE(plusRefused(c));
}

struct SettingsCase {
  Settings in;
  SetupChoices out;
};

TEST(SetupFromSettings, BringsStoredValuesIntoRange) {
  // After the extension a record holds radio type, PLUS flag, COM port and band. In the fourth row
  // type 9 becomes the scan size, which forces the flag 7 to 1, and band 5 falls back to 1.
  const SettingsCase cases[] = {
      {Settings{{'M', 'Q', 'P', 0}, 0, 0, 1, 3}, SetupChoices{RT_TWO_CHANNEL, 0, 3}},
      {Settings{{'M', 'Q', 'P', 0}, 2, 0, 1, 4}, SetupChoices{RT_SCAN, 1, 4}},
      {Settings{{'M', 'Q', 'P', 0}, 1, 1, 1, 0}, SetupChoices{RT_SCAN, 1, 0}},
      {Settings{{'M', 'Q', 'P', 0}, 9, 7, 1, 5}, SetupChoices{RT_SCAN, 1, 1}},
      {Settings{{'M', 'Q', 'P', 0}, 0, 1, 1, -1}, SetupChoices{RT_TWO_CHANNEL, 1, 1}},
  };
  for (const SettingsCase& c : cases) {
    SetupChoices got = choicesFromSettings(c.in);
    EXPECT_EQ(got.radio_type, c.out.radio_type);
    EXPECT_EQ(got.plus_installed, c.out.plus_installed);
    EXPECT_EQ(got.band, c.out.band);
  }
}

TEST(SetupToSettings, WritesTheChoicesExtensionAndPort) {
  Settings s = settingsToWrite(SetupChoices{RT_SCAN, 1, 3}, "ABC", 2);
  // The brackets around the record keep the macro from splitting it at its commas.
  EXPECT_EQ(s, (Settings{{'A', 'B', 'C', 0}, 2, 1, 2, 3}));
  EXPECT_EQ(settingsToWrite(SetupChoices{}, "MQP", 0).com_port, 1);
  EXPECT_EQ(normalisedComPort(1), 1);
  EXPECT_EQ(normalisedComPort(2), 2);
  EXPECT_EQ(normalisedComPort(7), 2);
}

TEST(SetupFromPersonality, TakesTheRecordsRadio) {
  Personality p = newPersonality(RT_SCAN, 1, 3);
  SetupChoices c = choicesFromPersonality(p);
  EXPECT_EQ(c.radio_type, RT_SCAN);
  EXPECT_EQ(c.plus_installed, 1);
  EXPECT_EQ(c.band, 3);
  p.radio_type = RT_EIGHT_CHANNEL;
  EXPECT_EQ(choicesFromPersonality(p).radio_type, RT_SCAN);
}

// A band split past the table (5, or any stored word) is shown as VHF 150-174, the band
// every record starts with; nothing is read past the five bands.
TEST(SetupDisplayTexts, BandPastTheTableIsBandOne) {
  // The braces give the list one 16-bit type; 0xFFFF is also what a stored -1 turns into as an
  // unsigned word.
  for (std::uint16_t band : {std::uint16_t{5}, std::uint16_t{6}, std::uint16_t{0xFFFF}}) {
    SetupChoices c;
    c.radio_type = RT_SCAN;
    c.band = band;
    const SetupDisplay d = setupDisplay(c);
    EXPECT_EQ(d.band_name, "VHF") << band;
    EXPECT_EQ(d.range_text, "150 - 174") << band;
    EXPECT_EQ(d.lower_mhz, 150.0f) << band;
    EXPECT_EQ(d.upper_mhz, 174.0f) << band;
    EXPECT_EQ(bandRangeText(band), "150 - 174") << band;
  }
}

}  // namespace
}  // namespace mrqp
