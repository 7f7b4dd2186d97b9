/*
 * Turns the set-up choices into screen texts and limits, steps them, and converts them from and to
 * settings and personality records. The functions keep no state: choices go in and a new value
 * comes out, and the only shared data is the constant band table. Both conversions into choices
 * bring band, size and PLUS into range, and settingsToWrite relies on that for the band.
 */
#include "setup.h"

#include <array>

namespace mrqp {

namespace {

struct BandRow {
  std::string_view name;
  std::string_view range;
  float lower;
  float upper;
};

constexpr std::array<BandRow, BAND_COUNT> BANDS = {{
    {"VHF", "136 - 153", 136.0f, 153.0f},
    {"VHF", "150 - 174", 150.0f, 174.0f},
    {"UHF", "403 - 440", 403.0f, 440.0f},
    {"UHF", "440 - 470", 440.0f, 470.0f},
    {"UHF", "470 - 512", 470.0f, 512.0f},
}};

// Keeps every index into BANDS valid: a band of 5 or more becomes 1, the default of SetupChoices.
std::uint16_t validBand(std::uint16_t band) { return band < BAND_COUNT ? band : 1; }

}  // namespace

SetupDisplay setupDisplay(const SetupChoices& c) {
  const BandRow& b = BANDS[validBand(c.band)];
  SetupDisplay d;
  d.size_text = c.radio_type == RT_TWO_CHANNEL ? "2 channel" : "3 - 16 chan";
  d.band_name = b.name;
  d.range_text = b.range;
  d.lower_mhz = b.lower;
  d.upper_mhz = b.upper;
  return d;
}

std::string_view bandRangeText(std::uint16_t band) { return BANDS[validBand(band)].range; }

// Going back to 2 channels leaves PLUS as it is, so a 2-channel radio without PLUS has it after
// two switches.
SetupChoices switchRadioSize(SetupChoices c) {
  if (c.radio_type == RT_TWO_CHANNEL) {
    c.radio_type = RT_SCAN;
    c.plus_installed = 1;
  } else {
    c.radio_type = RT_TWO_CHANNEL;
  }
  return c;
}

std::uint16_t stepBand(std::uint16_t band, bool forward) {
  band = validBand(band);
  // From 4, 4 + 1 reaches BAND_COUNT and gives 0.
  if (forward) return band + 1 >= BAND_COUNT ? 0 : static_cast<std::uint16_t>(band + 1);
  return band == 0 ? static_cast<std::uint16_t>(BAND_COUNT - 1)
                   : static_cast<std::uint16_t>(band - 1);
}

bool plusRefused(const SetupChoices& c) {
  return c.radio_type != RT_TWO_CHANNEL && (c.plus_installed & 1) == 0;
}

SetupChoices choicesFromSettings(const Settings& s) {
  SetupChoices c;
  c.radio_type = s.radio_type == 0 ? RT_TWO_CHANNEL : RT_SCAN;
  c.plus_installed = s.plus_installed != 0 ? 1 : 0;
  // Must follow the line that copies the stored flag, which it overrides.
  if (c.radio_type == RT_SCAN) c.plus_installed = 1;
  // The stored band is signed, so both ends are tested before the cast.
  c.band = s.band >= 0 && s.band < BAND_COUNT ? static_cast<std::uint16_t>(s.band) : 1;
  return c;
}

std::int16_t normalisedComPort(std::int16_t port) {
  if (port == 0 || port == 1) return 1;
  return 2;
}

Settings settingsToWrite(const SetupChoices& c, std::string_view ext, std::int16_t comPort) {
  Settings s;
  setFieldText(s.extension, ext);
  s.radio_type = static_cast<std::int16_t>(c.radio_type);
  s.plus_installed = c.plus_installed & 1;
  s.com_port = normalisedComPort(comPort);
  s.band = static_cast<std::int16_t>(c.band);
  return s;
}

SetupChoices choicesFromPersonality(const Personality& p) {
  SetupChoices c;
  c.radio_type = p.radio_type == RT_TWO_CHANNEL ? RT_TWO_CHANNEL : RT_SCAN;
  c.plus_installed = p.plus_installed != 0 ? 1 : 0;
  if (c.radio_type == RT_SCAN) c.plus_installed = 1;
  c.band = validBand(p.band);
  return c;
}

}  // namespace mrqp
