#pragma once
// The report's labels, and every value of a personality as the report prints it, field by
// field: what the report shows and what a compare of two records lines up.

#include <string>
#include <string_view>
#include <vector>

#include "codetables.h"
#include "personality.h"

namespace mrqp {

// --- Labels of the report --------------------------------------------------------------------

inline constexpr std::string_view RL_LAST_PROGRAMMED = "Last programmed";
inline constexpr std::string_view RL_SOFTWARE_VERSION = "Radio Software Version";
inline constexpr std::string_view RL_RADIO_TEXT = "Radio Text";
inline constexpr std::string_view RL_CCT = "Carrier Control Timer (sec)";
inline constexpr std::string_view RL_HANG_TIME = "Scan Hang Time (sec)";
inline constexpr std::string_view RL_ALERT_BEEP = "Audio Alert Beep";
inline constexpr std::string_view RL_PTT_HANG = "Hang After PTT Release";
inline constexpr std::string_view RL_BACKLIGHT = "Backlight";
inline constexpr std::string_view RL_SCAN_TONEGATE = "Scan For Tonegate";
inline constexpr std::string_view RL_NORMAL_CONTROL = "Normal Control Function";
inline constexpr std::string_view RL_SCAN_TX_CHANNEL = "Scan Transmit Channel";
inline constexpr std::string_view RL_STANDARD_REF_OSC = "Standard Reference OSC";
inline constexpr std::string_view RL_PRIORITY_BEEP = "Beep on receiving Priority 1";
inline constexpr std::string_view RL_MONITOR = "Monitor Function";
inline constexpr std::string_view RL_SCAN_MODE = "Scan Programming Mode";
inline constexpr std::string_view RL_TONEGATE_ENABLE = "Tonegate Enable";
inline constexpr std::string_view RL_PRIORITY_CHANNEL = "Priority 1 is Channel";
inline constexpr std::string_view RL_ANI_CODE = "A.N.I Code";
inline constexpr std::string_view RL_ANI_TRANSMISSION = "A.N.I Transmission";
inline constexpr std::string_view RL_ANI_DELAY = "A.N.I Delay (msec)";
inline constexpr std::string_view RL_ANI_END_BEEP = "A.N.I End Beep";
inline constexpr std::string_view RL_EMERGENCY_REPEATS = "Number of emergency transmission repeats";
inline constexpr std::string_view RL_EMERGENCY_GAP = "Gap btween emergency transmission repeats";
inline constexpr std::string_view RL_EMERGENCY_BEEP = "Beep after emergency transmission repeats";
inline constexpr std::string_view RL_EMERGENCY_OFF = "Emergency Functions turned off";
inline constexpr std::string_view RL_HOME_CHANNEL = "Home channel is";
inline constexpr std::string_view RL_HOME_OFF = "Home function inactive";
inline constexpr std::string_view RL_TQ4_ALERT_BEEP = "T-Q4 Alert Beep";
inline constexpr std::string_view RL_TQ4_VOLUME = "T-Q4 Beep Volume level";
inline constexpr std::string_view RL_TONE_TABLE = "Type-Q4 Tone Table";
inline constexpr std::string_view RL_POWER_UP_MODE = "Power Up Mode";
inline constexpr std::string_view RL_KT_FORMAT = "KT Format";
inline constexpr std::string_view RL_TONES = "Tones";  // "Tones A" .. "Tones D"
inline constexpr std::string_view RL_TABLE = "Table";  // "Table 1", "Table 2"
inline constexpr std::string_view RL_DIAL_LOCATION = "Loc";
inline constexpr std::string_view RL_DIAL_NUMBER = "Number";
inline constexpr std::string_view RL_DIAL_START = "Start";
inline constexpr std::string_view RL_DIAL_DIGIT = "Digit";
inline constexpr std::string_view RL_DIAL_GAP = "Gap";
inline constexpr std::string_view RL_NOT_PROGRAMMABLE = "Not programmable";

// The channel table's columns, each named by its two heading rows ("Rx" over "T.G.").
inline constexpr std::string_view CHANNEL_COLUMN_LABELS[] = {
    "Tx Frequency", "Rx Frequency", "Tx T.G.", "Rx T.G.", "Pw", "Ste", "Dtmf",
    "ANI",          "Busy",         "Tb",      "Ind",     "Grp", "Spr", "Qck"};

// Radio size and band as the heading names them.
std::string_view radioSizeName(std::uint16_t radio_type);  // " 8 Channel Radio " ...
std::string_view bandName(std::uint16_t band);             // "VHF 150 - 174" ...
std::string_view scanModeName(std::uint8_t mode);          // "Front", "Fixed", "Select"; "" beyond

// A Tonegate column as the channel table prints it (" --", "156.70  ", "023   ", "I051  ").
std::string tonegateText(const Personality& p, const ChannelEntry& c, TgSide side);

// --- Fields ----------------------------------------------------------------------------------

enum class ReportSection {
  CHANNEL,        // the channel table
  RADIO,          // radio size and band of the heading
  RADIO_OPTIONS,  // the radio options block (A.N.I., emergency, home and T-Q4 beeps with it)
  TONE_TABLE,     // the Type-Q4 tone tables
  DIALING,        // the automatic dialing table
  RADIO_TEXT,     // the seven lines of radio text
  PROGRAMMING,    // programming date and software revision
};

struct ReportField {
  ReportSection section;
  int channel = 0;     // 1-16 in the channel table, else 0
  std::string label;   // "Rx T.G.", "Backlight", "Table 1 Tones A", "Loc 2 Number"
  std::string value;   // as printed, without the blanks around it; the record's text in UTF-8
};

// Every field the report of the record prints, in the report's order (channels last).
std::vector<ReportField> reportFields(const Personality& p);

}  // namespace mrqp
