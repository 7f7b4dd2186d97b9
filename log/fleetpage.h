#pragma once
// The fleet's state as one static HTML page a shop can open in any browser, mail and print:
// the master with its SHA-256 and the time of the report, the counts, the table of the units'
// states (a word and a colour), the runs per day as an inline SVG chart, and each unit's
// history. Self-contained (inline CSS and SVG, no script), every logged text escaped.

#include <string>
#include <string_view>
#include <vector>

#include "fleetstate.h"
#include "runrecord.h"

namespace mrqp {

struct DayCount {
  std::string day;  // YYYY-MM-DD (UTC)
  int runs = 0;
  int failed = 0;  // of runs, those whose outcome is a failure
};

struct FleetPageData {
  std::string master;      // the master as named
  std::string master_sha;  // its SHA-256 in hex; empty when it could not be read
  std::string generated;   // UTC, "2027-01-04T09:30:00Z"
  std::vector<UnitVerdict> verdicts;
  std::vector<std::vector<RunRecord>> histories;  // per unit of verdicts, newest first
  std::vector<DayCount> days;                     // oldest first
};

// The runs of the histories per day over the days days up to and including today
// (YYYY-MM-DD), oldest first; a run counted once even when two histories hold it.
std::vector<DayCount> runsPerDay(const std::vector<std::vector<RunRecord>>& histories,
                                 const std::string& today, int days);

// Text for HTML: &, <, >, " and ' as references, a backslash as \\, control characters as
// \n, \t or \xHH and bytes that are not UTF-8 as \xHH, so that the page is valid UTF-8
// whatever a name holds.
std::string htmlText(std::string_view text);

std::string fleetPage(const FleetPageData& data);

}  // namespace mrqp
