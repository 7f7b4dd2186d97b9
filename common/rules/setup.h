#pragma once
// The set-up choices for a New personality (radio size, PLUS options, band split), what the
// screens derive from them, and how they come from and go to the settings file.

#include <cstdint>
#include <string_view>

#include "personality.h"

namespace mrqp {

inline constexpr int BAND_COUNT = 5;
inline constexpr std::string_view PLUS_REFUSED_MESSAGE =
    "PLUS options cannot be disabled for Scan radios";

struct SetupChoices {
  std::uint16_t radio_type = RT_TWO_CHANNEL;  // RT_TWO_CHANNEL or RT_SCAN, never 8-channel
  std::uint8_t plus_installed = 1;            // bound to the PLUS toggle; always 1 for RT_SCAN
  std::uint16_t band = 1;
};

// Texts and limits that follow the choices.
struct SetupDisplay {
  std::string_view size_text;   // "2 channel" / "3 - 16 chan"
  std::string_view band_name;   // "VHF" / "UHF"
  std::string_view range_text;  // "150 - 174" ...
  float lower_mhz = 0.0f;
  float upper_mhz = 0.0f;
};

SetupDisplay setupDisplay(const SetupChoices& c);

// The range text of a band split, 0..4.
std::string_view bandRangeText(std::uint16_t band);

// The other radio size; choosing the 3-16 channel size turns the PLUS options on.
SetupChoices switchRadioSize(SetupChoices c);

// The next (forward) or previous band split, wrapping 4 to 0 and 0 to 4.
std::uint16_t stepBand(std::uint16_t band, bool forward);

// A 3-16 channel radio always has the PLUS options: setting them to No is refused.
bool plusRefused(const SetupChoices& c);

// The choices taken over from a settings record. Values the screens cannot show are brought
// into range: a radio type other than 0 is the 3-16 channel size (a stored 1 in particular),
// a band outside 0..4 is band 1, the PLUS flag is 0 or 1 and always 1 for the 3-16 size.
SetupChoices choicesFromSettings(const Settings& s);

// The COM port number as the menu keeps it: 1 or 2 (0 is taken as 1, like the file writer does;
// any other value is the second port, as the radio programs read it).
std::int16_t normalisedComPort(std::int16_t port);

// The settings record to write from the current choices, extension and port.
Settings settingsToWrite(const SetupChoices& c, std::string_view ext, std::int16_t comPort);

// Set-up choices of an opened personality: its own type (8-channel shown as 3-16), PLUS flag
// and band.
SetupChoices choicesFromPersonality(const Personality& p);

}  // namespace mrqp
