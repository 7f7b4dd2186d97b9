#pragma once
// The channel table of a personality as a spreadsheet: the export layout (one row per channel
// of the radio, values as the channel screen shows them) and the import of that layout or of
// the channel-list layout of other programming tools. An import types every cell into the
// channel screen's fields through the editor's own checks (channelentry).

#include <string>
#include <string_view>
#include <vector>

#include "channelentry.h"
#include "personality.h"

namespace mrqp {

// The header of the export layout.
inline constexpr const char* EXPORT_COLUMNS[] = {
    "Channel", "TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE", "DTMF",
    "ANI",     "Busy",  "Table", "Ind",   "Grp",        "Spr",        "Qck"};

// The CSV text (CRLF, no byte-order mark) of the record's channels.
std::string exportChannelTable(const Personality& p);

// A problem of an import: a refusal (error) or advice; line 0 when it belongs to no line;
// column as the file's header names it, or empty.
struct ImportFinding {
  int line = 0;
  std::string column;
  std::string message;
  bool error = true;
};

struct ImportResult {
  std::vector<ImportFinding> findings;  // refusals first, then advice, each in line order
  int rows = 0;     // channel rows read
  int warned = 0;   // rows with advice and no refusal
  int refused = 0;  // rows with a refusal
  bool accepted = false;  // no refusal anywhere: session.p is the record to save
};

// Types the table of csv into the session's channels (Enter, or Ctrl-E with extended): every
// channel of the radio is emptied first, then each row fills its channel; the editor's exit
// ends the run.
ImportResult importChannelTable(std::string_view csv, ChannelEntrySession& session, bool extended);

}  // namespace mrqp
