#pragma once
// The fleet log as text: the aligned table of list (and of the menu's Log key), every field
// of one run for show, and the CSV export.

#include <string>
#include <string_view>
#include <vector>

#include "runrecord.h"

namespace mrqp {

// The outcome as a table says it: "verify failed at 0x01F3" for a failed verify.
std::string outcomeLine(const RunRecord& r);

// The table: a heading and one line per run (id, time, operation, file, model, A.N.I.,
// outcome), each column as wide as its widest cell (counted in characters, not bytes).
// The narrow form for an 80-column screen leaves the id out, gives the time to the minute
// ("2026-12-26 02:52"), the file's last name and one blank between columns.
std::string runTable(const std::vector<RunRecord>& runs, bool narrow = false);

// Every field of the run, one "name: value" line each, the image as a hex dump.
std::string runDetails(const RunRecord& r);

// Logged text as a terminal shows it safely: valid UTF-8 kept, a backslash as \\, control
// characters as \n, \t, \r, \xHH (C1 controls as \u0080...), and bytes that are not UTF-8
// as \xHH, so that a name never breaks a table or sends the terminal a command.
std::string shownText(std::string_view text);
// Logged text as valid UTF-8: bytes that are not UTF-8 as \xHH, a backslash as \\.
std::string utf8Text(std::string_view text);

// One CSV cell (RFC 4180) of valid UTF-8 (utf8Text): quoted when it holds a comma, a quote,
// CR or LF, quotes doubled; a cell beginning with =, +, -, @, a tab, CR or |, which a
// spreadsheet would take for a formula or a command, gets a leading apostrophe so that it
// is shown as text.
std::string csvCell(const std::string& text);
// The heading and every run, lines ended by CR LF.
std::string runsCsv(const std::vector<RunRecord>& runs);

// 16 bytes per line: "0000: 00 01 ..." (addresses in hex).
std::string hexDump(const std::vector<std::uint8_t>& bytes);

}  // namespace mrqp
