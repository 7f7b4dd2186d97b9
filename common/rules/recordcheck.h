#pragma once
// The whole-record check: every field of a personality judged by the editor's own rules as
// the editor shows it on opening the record with the record's own radio settings (size, PLUS,
// band), each value as though the user passed through its field unchanged, and the save check
// after. The result is a list of findings, each the editor's message at a channel or screen
// field.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personality.h"

namespace mrqp {

enum class FindingKind {
  REFUSAL,   // the editor refuses the value (or refuses to save the record)
  ADVICE,    // the editor shows its notice and accepts
  EXTENDED,  // refused on Enter, accepted when the field is ended with Ctrl-E
};

struct Finding {
  int channel = 0;          // 1-16, or 0 for a field of a radio-wide screen
  std::string_view screen;  // the radio-wide screen ("Scan Options"), empty for a channel
  std::string field;        // the field's label ("Bsy", "Scan Hang Time (seconds)")
  std::string text;         // the editor's message, its second line joined with a blank
  FindingKind kind = FindingKind::REFUSAL;
  bool operator==(const Finding&) const = default;
};

// Said for a value the editor refuses without a notice (an inverted code that has no value,
// a dial time above 5000 ms in an empty location).
inline constexpr std::string_view MSG_REFUSED_SILENTLY = "Refused without a message.";
// The menu's Check when nothing is found.
inline constexpr std::string_view MSG_NO_PROBLEMS = "No problems found.";

// Screen names: the channel data screen of the channel findings, and the radio-wide screens.
inline constexpr std::string_view SCREEN_CHANNELS = "Channel Data Screen";
inline constexpr std::string_view SCREEN_RADIO_OPTIONS = "Radio Options";
inline constexpr std::string_view SCREEN_TONE_TABLE = "Type-Q4 Tone Table";
inline constexpr std::string_view SCREEN_ANI = "A.N.I. Options";
inline constexpr std::string_view SCREEN_DIALING = "Automatic Dialing Table";
inline constexpr std::string_view SCREEN_SCAN = "Scan Options";

// The editor field a finding is about, so that the editor can take the cursor there.
enum class RecordField {
  NONE,
  // the channel data screen's columns
  TX_FREQ, RX_FREQ, TX_TG, RX_TG, STE, ANI, BUSY, IND, GRP, SPR, QCK,
  // Radio Options
  CCT, REF_OSC,
  // Type-Q4 Tone Table (index: table 1 or 2 as 0, 1)
  TONE_A, TONE_B, TONE_C, TONE_D,
  // A.N.I. Options
  ANI_CODE, ANI_DELAY, EMERGENCY_REPEATS, EMERGENCY_GAP, HOME_CHANNEL,
  // Automatic Dialing Table (index: location 1..3 as 0..2)
  DIAL_NUMBER, DIAL_START_GAP, DIAL_DIGIT_LENGTH, DIAL_GAP,
  // Scan Options
  HANG_TIME, PRIORITY_CHANNEL,
};

struct FieldPlace {
  RecordField field = RecordField::NONE;
  int index = 0;  // the tone table (0, 1) or dialing location (0..2) of the field
  bool operator==(const FieldPlace&) const = default;
};

// The field a finding names (its channel is the finding's own); NONE for a field no screen has.
FieldPlace findingPlace(const Finding& f);
// The screen a field is on: SCREEN_CHANNELS for a channel column.
std::string_view fieldScreen(RecordField field);

// Where a finding is, for a user looking at the screens: "Channel Data Screen, channel 3,
// Rx Frequency", "Automatic Dialing Table, location 3 Start Gap".
std::string findingPlaceText(const Finding& f);

// The record as the editor holds it once opened: a 3-16 channel radio has the PLUS options,
// and the Tonegate texts follow their kinds and values.
Personality openedRecord(const Personality& file);

// Every finding of the record, channels first (in channel and column order), then the radio
// options, the tone table, the A.N.I., dialing and scan screens.
std::vector<Finding> checkRecord(const Personality& file);

// True when a finding is a refusal.
bool hasRefusal(const std::vector<Finding>& findings);

// The first refusal on a screen: for SCREEN_CHANNELS one of channels firstChannel to
// lastChannel (1-based), for another screen one of its fields; none when there is none.
std::optional<Finding> firstRefusal(const std::vector<Finding>& findings, std::string_view screen,
                                    int firstChannel = 1, int lastChannel = CHANNEL_COUNT);

// The text of a finding in lines of at most width characters, broken between words (a word
// longer than a line is cut).
std::vector<std::string> wrapText(std::string_view text, std::size_t width);

// One finding as a line: "channel 2: Bsy: Tx Busy lock-out already enabled on this channel.",
// "Scan Options: Scan Hang Time (seconds): ..."; advice ends in " (advice)", a value the
// Ctrl-E rules accept in " (accepted with Ctrl-E)".
std::string findingLine(const Finding& f);

// The findings one a line, or "No problems found.".
std::string findingsText(const std::vector<Finding>& findings);

}  // namespace mrqp
