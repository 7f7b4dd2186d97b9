#pragma once
// The channel table of a personality as a spreadsheet: the export layout (one row per channel
// of the radio, values as the channel screen shows them) and the import of that layout or of
// the channel-list layout of other programming tools. An import types every cell into the
// channel screen's fields through the editor's own checks (channelentry).

#include <string>
#include <string_view>
#include <vector>

#include "channelentry.h"
#include "exportlayout.h"
#include "personality.h"
#include "tablecells.h"

namespace mrqp {

// The CSV text (CRLF, no byte-order mark, UTF-8) of the record's channels.
std::string exportChannelTable(const Personality& p);

struct ImportOptions {
  bool extended = false;  // every cell ended with Ctrl-E instead of Enter
  // The record as its file holds it, for an import into an existing record; none for a New
  // one. A channel whose cells equal what the export writes for it keeps its bytes.
  const Personality* original = nullptr;
  bool byLocation = false;  // channel-list layout: Location N fills channel N
};

struct ImportResult {
  std::vector<ImportFinding> findings;  // refusals first, then advice, each in line order
  int rows = 0;      // channel rows read (blank rows are none)
  int imported = 0;  // rows of an accepted import whose channel holds a frequency
  int warned = 0;    // rows with advice and no refusal
  int refused = 0;   // rows (and a header) with a refusal
  bool accepted = false;  // no refusal anywhere: session.p is the record to save
};

// Types the table of csv into the session's channels (Enter, or Ctrl-E with extended): every
// channel of the radio is emptied first, but for the fields of a listed channel whose column
// the file lacks; then each row fills its channel; the editor's exit ends the run.
ImportResult importChannelTable(std::string_view csv, ChannelEntrySession& session, const ImportOptions& options);

}  // namespace mrqp
