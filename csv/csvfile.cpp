/*
 * Turns CSV text into records and cells into CSV lines. readCsv strips a byte-order mark, picks
 * the separator from the first line and then walks the text once with a single index, carrying a
 * line count that stamps records and errors. The first malformed field ends the walk, and the
 * record being built is dropped. csvLine quotes by rules that match the reader's, so its output
 * reads back cell for cell.
 */
#include "csvfile.h"

namespace mrqp {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A doubled quote flips the flag twice and so leaves it as it was. A tie gives a comma, as does a
// first line with neither character.
char detectSeparator(std::string_view text) {
  int commas = 0;
  int semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r')) break;
    else if (!quoted && c == ',') ++commas;
    else if (!quoted && c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

// A line holding just "" looks the same as an empty one here, so readCsv drops both, though it
// still counts their lines.
bool blankRecord(const CsvRecord& r) { return r.cells.size() == 1 && r.cells[0].empty(); }

}  // namespace

CsvReadResult readCsv(std::string_view text) {
  CsvReadResult out;
  if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
    out.table.byteOrderMark = true;
    text.remove_prefix(BYTE_ORDER_MARK.size());
  }
  const char sep = detectSeparator(text);
  out.table.separator = sep;

  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    CsvRecord record;
    record.line = line;
    std::string cell;
    bool endOfRecord = false;
    while (!endOfRecord) {
      cell.clear();
      if (i < n && text[i] == '"') {
        const int openedOn = line;
        ++i;
        for (;;) {
          if (i >= n) {
            out.error = CsvError{openedOn, "quoted field not closed"};
            return out;
          }
          char c = text[i++];
          if (c == '"') {
            if (i < n && text[i] == '"') {
              cell += '"';
              ++i;
              continue;
            }
            break;
          }
          // Counting LF alone makes a CRLF inside quotes one line, not two.
          if (c == '\n') ++line;
          cell += c;
        }
        if (i < n && text[i] != sep && text[i] != '\n' && text[i] != '\r') {
          out.error = CsvError{line, "characters after the closing quote of a field"};
          return out;
        }
      } else {
        while (i < n && text[i] != sep && text[i] != '\n' && text[i] != '\r') {
          if (text[i] == '"') {
            out.error = CsvError{line, "quote inside an unquoted field"};
            return out;
          }
          cell += text[i++];
        }
      }
      record.cells.push_back(cell);
      // After a separator the record stays open, so "a," at the end of the text gives two cells,
      // the second empty.
      if (i >= n) {
        endOfRecord = true;
      } else if (text[i] == sep) {
        ++i;
      } else {
        if (text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        ++line;
        endOfRecord = true;
      }
    }
    if (!blankRecord(record)) out.table.records.push_back(std::move(record));
  }
  return out;
}

std::string csvLine(const std::vector<std::string>& cells, char separator) {
  std::string out;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k) out += separator;
    const std::string& c = cells[k];
    // A cell that starts like a byte-order mark is quoted too, or it would be taken for one.
    if (c.find_first_of(std::string{separator, ',', ';', '"', '\r', '\n'}) == std::string::npos &&
        c.substr(0, BYTE_ORDER_MARK.size()) != BYTE_ORDER_MARK) {
      out += c;
      continue;
    }
    out += '"';
    for (char ch : c) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

}  // namespace mrqp
