#pragma once
// What both layouts of a channel table share: the header's columns, the findings of an import,
// the cell texts a row types into the channel screen's fields, and the ways of writing a value
// (a decimal comma, a unit after a number, a spreadsheet's whole-number tone, Yes/No as TRUE or
// 1) turned into what the field takes. A layout turns a row into RowKeys with these; the
// typing and the counting are the channel table's.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "channelentry.h"
#include "csvfile.h"

namespace mrqp {

inline constexpr int TEXT_FIELDS = 4;
inline constexpr int TOGGLE_FIELDS = CHANNEL_FIELD_COUNT - TEXT_FIELDS;

// A problem of an import: a refusal (error) or advice; line 0 when it belongs to no line;
// column as the file's header names it, or empty.
struct ImportFinding {
  int line = 0;
  std::string column;
  std::string message;
  bool error = true;
};

// The findings of an import, each cell's message once, looked up by line in constant time.
class Findings {
 public:
  void error(int line, std::string column, std::string message);
  void warning(int line, std::string column, std::string message);
  bool errorOn(int line) const;
  bool warningOn(int line) const;
  bool anyError() const { return anyError_; }
  // Refusals first, then advice, each in line order.
  std::vector<ImportFinding> sorted() const;

 private:
  // A line's findings are chained from its last one, so that a repeat is found among the
  // few of its own line.
  struct Line {
    std::size_t last = 0;
    bool error = false;
    bool warning = false;
  };
  void add(int line, std::string column, std::string message, bool error);
  std::vector<ImportFinding> list_;
  std::vector<std::size_t> before_;  // the finding of the same line before each, or npos
  std::unordered_map<int, Line> lines_;
  bool anyError_ = false;
};

// The header's columns by lower-case name; a column without a name is found by no name.
class TableHeader {
 public:
  explicit TableHeader(const std::vector<std::string>& cells);
  std::optional<std::size_t> find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name).has_value(); }
  // The column's name as the file spells it (name itself when the file has no such column).
  std::string spelled(std::string_view name) const;
  // The row's cell of the column, blanks around it removed; empty when there is no column.
  std::string cell(const CsvRecord& r, std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> index_;
};

// What one row types into its channel: a text for each text field (none: the field is passed
// without typing) and the toggles to set, each with the column it came from; the cell as the
// file wrote it, for the messages.
struct RowKeys {
  int line = 0;
  int channel = 0;  // 0-based
  std::array<std::optional<std::string>, TEXT_FIELDS> texts;
  std::array<std::string, TEXT_FIELDS> textColumns;
  std::array<std::string, TEXT_FIELDS> cells;
  // Added to a refusal of the field: why the value is what it is (a computed frequency).
  std::array<std::string, TEXT_FIELDS> hints;
  std::array<bool, TOGGLE_FIELDS> toggles{};
  std::array<std::string, TOGGLE_FIELDS> toggleColumns;
  std::array<std::string, TOGGLE_FIELDS> toggleCells;
};

// How the file writes its numbers, and what the import takes.
struct CellRules {
  char separator = ',';
  bool extended = false;
};

// What a layout learns from all the rows before any is typed (the highest wattage of a
// channel list).
struct LayoutFile {
  double topWatts = 0.0;
};

// A layout of a channel table: how its header is told, the columns it knows, the column each
// field of the channel screen comes from, and a row turned into what its channel's fields take.
// A new layout is a file defining one of these, listed with the others in the channel table.
struct TableLayout {
  bool (*recognises)(const TableHeader& h);
  std::span<const char* const> columns;   // every column it knows
  std::span<const char* const> unplaced;  // of those, the ones the radio has no place for
  // The column each field of the channel screen comes from; null where the layout has none.
  std::array<const char*, CHANNEL_FIELD_COUNT> fieldColumns;
  const char* channelColumn;   // a column naming each row's channel, or null
  const char* locationColumn;  // a column of Locations, or null
  // What the rows (the header's left out) tell as a whole; advice goes to headLine.
  LayoutFile (*readFile)(const TableHeader& h, const std::vector<const CsvRecord*>& rows, int headLine,
                         Findings& f);
  // The cells of one row turned into what its channel's fields take; a cell refused here is
  // left out (and named in f), the rest of the row still typed.
  void (*row)(const TableHeader& h, const CsvRecord& r, const CellRules& rules, const LayoutFile& file, RowKeys& k,
              Findings& f);
};

std::string lower(std::string_view s);
std::string trimmed(std::string_view s);
bool allDigits(std::string_view s);
// A cell as a message shows it: in quotes, bytes that are not UTF-8 as \xHH.
std::string quoted(std::string_view cell);

// A number cell: a decimal comma becomes a point when the file separates with semicolons, and
// a unit after the number (unit given in lower case: "mhz", "hz") goes.
std::string numberText(std::string_view text, const CellRules& rules, std::string_view unit = {});
// A frequency as typed into a 9-character field: trailing zeros of the fraction that do not
// fit the field go, since they do not change the value.
std::string frequencyEntry(std::string_view text, const CellRules& rules);

// A Tonegate cell as typed into the field, or the refusal's message. The spellings the field
// takes as they are (a tone, 023, I023, i023, N, none, empty) are typed unchanged; D023N,
// D023I, n023 and off become the field's own 023, I023, 023 and an empty field. A whole number
// without a leading zero is a tone in Hz as a spreadsheet shows it (67 is 67.0); one that is no
// tone the editor takes is refused naming both readings; one that is a tone and, with its
// leading zero back, a code of the table too is taken as the tone with advice naming both.
struct TonegateEntry {
  std::optional<std::string> text;
  std::string refusal;
  std::string advice;
};
TonegateEntry tonegateEntry(std::string_view cell, const CellRules& rules);

// A tone of a column that holds tones only, in Hz: a whole number gets its ".0".
std::string toneEntry(std::string_view cell, const CellRules& rules);

// A Yes/No cell: Yes/No, Y/N, TRUE/FALSE, 1/0 (any case); empty is No.
std::optional<bool> yesNoCell(std::string_view text);

// A power cell. Hi and Lo as the radio has them; Mid, taken as Lo; or watts (5.0W) with the
// highest wattage of the file Hi and every lower one Lo.
struct PowerCell {
  enum Kind { HIGH, LOW, MID, WATTS, BAD } kind = BAD;
  double watts = 0.0;
};
PowerCell powerCell(std::string_view text);

}  // namespace mrqp
