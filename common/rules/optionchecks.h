#pragma once
// The checks and layout rules of the radio-wide editor screens (radio options, Type-Q4 tone
// table, A.N.I./emergency/home, automatic dialing, scan options) as plain functions over the
// record and the screen-side values. The screens show the message of a refusal in a notice
// box; nothing here touches the terminal.

#include <cstdint>
#include <string_view>

#include "personality.h"

namespace mrqp {

// The outcome of a check: accepted or refused, and the notice to show (empty: none).
struct Verdict {
  bool accepted = true;
  std::string_view message{};

  static Verdict accept(std::string_view notice = {}) { return {true, notice}; }
  static Verdict refuse(std::string_view notice = {}) { return {false, notice}; }
};

// --- Messages ---------------------------------------------------------------------------------

inline constexpr std::string_view MSG_NUMERIC = "Invalid data. Please enter numeric data.";
inline constexpr std::string_view MSG_CCT_RANGE = "CCT range is 0 to 225 seconds";
inline constexpr std::string_view MSG_CCT_STEP = "CCT value is not divisable by 15";
inline constexpr std::string_view MSG_ALT_REF_OSC =
    "Alt REF.OSC is selected. Be sure Alt REF.OSC is installed.";
inline constexpr std::string_view MSG_TQ4_TONE_RANGE = "Valid range is 288.5 Hz to 2400.0 Hz";
inline constexpr std::string_view MSG_NO_ANI = "A.N.I. not available for this radio model";
inline constexpr std::string_view MSG_NO_DIALER = "Auto-dialer not available for this radio model";
inline constexpr std::string_view MSG_NO_SCAN = "Scan not available for this radio model";
inline constexpr std::string_view MSG_ANI_CODE_MAX = "Maximum value is 16383";
inline constexpr std::string_view MSG_ANI_DELAY_RANGE = "Enter value between 0 and 2000";
inline constexpr std::string_view MSG_ANI_DELAY_STEP = "Enter value in 100 msec steps";
inline constexpr std::string_view MSG_ONE_TO_FIFTEEN = "Value is not between 1 and 15";
inline constexpr std::string_view MSG_HOME_CHANNEL =
    "Invalid Home Channel. Try a different channel.";
inline constexpr std::string_view MSG_DIAL_FIRST = "Invalid data. Valid entries are 0 - 9, * and #";
inline constexpr std::string_view MSG_DIAL_DIGITS = "Invalid data. Please enter numeric data";
inline constexpr std::string_view MSG_DIAL_STEP = "Value is not divisable by 100";
inline constexpr std::string_view MSG_DIAL_RANGE = "Valid range is 100 msec to 5000 msec";
inline constexpr std::string_view MSG_HANG_TIME =
    "Incorrect Hang Time value. Enter between 0.3 and 5.0 sec";
inline constexpr std::string_view MSG_PRIORITY_CHANNEL =
    "Invalid Priority 1 Channel. Try a different channel.";

// --- Screen-side values filled when the radio options screen opens ----------------------------

std::int16_t cctSecondsShown(const Personality& p);  // cct_steps x 15
float hangSecondsShown(const Personality& p);        // scan_hang_tenths x 0.1
std::int16_t aniDelayShown(const Personality& p);    // ani_delay_steps x 100
// The 1-based channel number a screen shows for a stored index: 0 for none (16 or beyond).
std::int16_t channelShown(std::uint8_t index);

// --- Radio options ----------------------------------------------------------------------------

// The carrier control timer as typed (seconds): digits only, 0 to 225, a multiple of 15;
// empty is 0 (no timer). On acceptance cct_steps = seconds / 15.
Verdict cctCheck(Personality& p, std::string_view text);

// "Standard REF. OSC" reading No (alt_ref_osc set) brings the advice; always accepted.
Verdict refOscAdvice(const Personality& p);

// Which optional rows of the radio options screen are offered.
struct OptionRows {
  bool plusRows = false;    // monitor, Tonegate enable, T-Q4 alert beep and volume
  bool switchRows = false;  // talkaround and hi/low power switches
};
OptionRows optionRows(const Personality& p);

// --- Type-Q4 tone table -----------------------------------------------------------------------

// 0.0 (not programmed) or 288.5 to 2400.0 Hz.
Verdict toneCheck(double hz);
// Tone D is offered only for a table in KT format (its not-KT flag clear).
bool toneDShown(std::uint8_t tableNotKt);
// "Power Up Mode" is offered with the PLUS options.
bool powerUpModeShown(const Personality& p);

// --- Which screens a radio has -----------------------------------------------------------------

Verdict aniAvailable(const Personality& p);
Verdict dialerAvailable(const Personality& p);
Verdict scanAvailable(const Personality& p);

// --- A.N.I., emergency and home -----------------------------------------------------------------

struct AniRows {
  bool emergencySwitch = false;  // "Enable Emergency"
  bool emergencyRows = false;    // repeats, delay, beep
  bool homeSwitch = false;       // "Home Function Active"
  bool homeChannel = false;      // "Home Channel"
};
// The A.N.I. layout: which rows show for the record as it stands. It also clears
// emergency_beep when the emergency rows are hidden and home_enabled when the home row is.
AniRows aniLayout(Personality& p);
// "Yes" or " No" for a flag.
std::string_view yesNoText(std::int16_t flag);

Verdict aniCodeCheck(std::uint16_t code);
// The delay in milliseconds; on acceptance ani_delay_steps = ms / 100.
Verdict aniDelayCheck(Personality& p, std::int16_t ms);
// Emergency repeats and the gap between them.
Verdict oneToFifteenCheck(std::int16_t value);
// The home channel number typed (0 = none); on acceptance home_channel is set.
Verdict homeChannelCheck(Personality& p, std::int16_t channel);

// --- Automatic dialing table --------------------------------------------------------------------

Verdict dialDigitsCheck(std::string_view digits);
// A start gap, digit length or gap typed for a location (milliseconds).
Verdict dialTimeCheck(std::int16_t ms, const DialEntry& location);

// --- Scan options -------------------------------------------------------------------------------

inline constexpr std::uint8_t SCAN_FRONT = 0;
inline constexpr std::uint8_t SCAN_FIXED = 1;
inline constexpr std::uint8_t SCAN_SELECT = 2;

// Front to fixed, fixed to select, select (and anything else) to front.
std::uint8_t nextScanMode(std::uint8_t mode);
// "FRONT", "FIXED" or "SELEC".
std::string_view scanModeText(std::uint8_t mode);
// The mode layout: true when the priority channel row shows (fixed mode); in the other modes
// priority1_channel becomes 16 (none).
bool scanModeLayout(Personality& p);
// The hang time text in seconds: 0.3 to 5.0; on acceptance scan_hang_tenths = x x 10.
Verdict hangTimeCheck(Personality& p, std::string_view text);
// The priority 1 channel typed: a channel 1-16 with a receive frequency. leaving: the user is
// leaving the screen (F10, Esc); while no channel has a receive frequency nothing could be
// accepted, so the refusal's notice is shown but the screen may close, the channel still none.
Verdict priorityChannelCheck(Personality& p, std::int16_t channel, bool leaving = false);

}  // namespace mrqp
