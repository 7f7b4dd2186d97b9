#include "csvfile.h"

#include <cctype>

namespace mrqp {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

char detectSeparator(std::string_view text) {
  int commas = 0;
  int semicolons = 0;
  int tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r')) break;
    else if (!quoted && c == ',') ++commas;
    else if (!quoted && c == ';') ++semicolons;
    else if (!quoted && c == '\t') ++tabs;
  }
  if (tabs > commas && tabs > semicolons) return '\t';
  return semicolons > commas ? ';' : ',';
}

// A spreadsheet's "Unicode text": UTF-16 with its byte-order mark, or text whose first two
// characters are letters, digits or blanks each beside a zero byte.
bool utf16Text(std::string_view text) {
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    return true;
  auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; };
  if (text.size() < 4) return false;
  return (plain(text[0]) && text[1] == '\0' && plain(text[2]) && text[3] == '\0') ||
         (text[0] == '\0' && plain(text[1]) && text[2] == '\0' && plain(text[3]));
}

// The first line "sep=X" with which spreadsheets name the separator; X, and the text after
// that line.
std::optional<char> separatorLine(std::string_view& text) {
  if (text.size() < 5 || text.substr(0, 4) != "sep=") return std::nullopt;
  std::size_t end = 5;
  if (end < text.size() && text[end] != '\r' && text[end] != '\n') return std::nullopt;
  // The separators spreadsheets name; a digit, a letter or a point would take numbers apart.
  const char sep = text[4];
  if (sep != ',' && sep != ';' && sep != '\t' && sep != '|') return std::nullopt;
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  text.remove_prefix(end);
  return sep;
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
  if (utf16Text(text)) {
    out.error = CsvError{1, "the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as UTF-8 CSV"};
    return out;
  }
  int line = 1;
  std::optional<char> named = separatorLine(text);
  if (named) {
    out.table.separatorLine = true;
    line = 2;
  }
  const char sep = named ? *named : detectSeparator(text);
  out.table.separator = sep;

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
          if (c == '\n' || (c == '\r' && (i >= n || text[i] != '\n'))) ++line;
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
    // A cell that starts like a byte-order mark, or a first cell like a separator line, is
    // quoted too, or it would be taken for one; so is one with a zero byte or a tab, which
    // could make the line read as UTF-16 or tab-separated text.
    if (c.find_first_of(std::string{separator, ',', ';', '"', '\r', '\n', '\t', '\0'}) == std::string::npos &&
        c.substr(0, BYTE_ORDER_MARK.size()) != BYTE_ORDER_MARK && c.substr(0, 2) != "\xFF\xFE" &&
        c.substr(0, 2) != "\xFE\xFF" && (k > 0 || c.substr(0, 4) != "sep=")) {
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
