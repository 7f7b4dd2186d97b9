#pragma once
// Field-by-field compare of two personalities in the report's terms: every field whose
// printed value differs, with the report's label, grouped by channel, the radio options and
// the other screens.

#include <optional>
#include <string>
#include <vector>

#include "personality.h"
#include "reportfields.h"

namespace mrqp {

// Exit statuses.
inline constexpr int DIFF_EQUAL = 0;
inline constexpr int DIFF_DIFFERENT = 1;
inline constexpr int DIFF_TROUBLE = 2;
inline constexpr int DIFF_LINK_LOST = 3;  // --radio: the port went away during the read

enum class DiffScope {
  FILES,  // everything but the programming date and software revision
  ALL,    // everything
  RADIO,  // what a radio carries: no radio text, no programming date or revision
  RADIO_ALL,  // what a radio carries, its programming date and software revision too
};

struct FieldChange {
  ReportSection section;
  int channel = 0;
  std::string label;
  std::string before;  // "(none)" when the first record has no such field
  std::string after;   // "(none)" when the second has none
  bool operator==(const FieldChange&) const = default;
};

// The fields that differ, channels first (1 to 16), then the radio and its options, the
// tone table, the dialing table, the radio text and the programming fields. A channel that
// only one record has (channels 3 to 16 of a 2-channel radio) is told only when it is in use
// there (a transmit or receive frequency).
std::vector<FieldChange> diffRecords(const Personality& a, const Personality& b, DiffScope scope);

// "channel 3  Rx T.G.  I051 -> 071", "radio options  Backlight  Yes -> No"; a blank value
// reads "(blank)".
std::string changeLine(const FieldChange& c);

// --- Command line ------------------------------------------------------------------------------

struct DiffArgs {
  std::string first;
  std::string second;   // empty with --radio
  bool radio = false;   // --radio: compare with the radio on the port
  int port = 0;         // --port 1|2, 0: the folder's mrqp.ovr
  bool all = false;     // --all
  // --ani N (with --radio): the radio is compared with the file as unit N must hold it
  std::optional<int> ani;
};

// The arguments after the program name; nullopt with the reason in error when they do not
// make a command line.
std::optional<DiffArgs> parseDiffArgs(const std::vector<std::string>& args, std::string& error);

}  // namespace mrqp
