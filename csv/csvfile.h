#pragma once
// Comma-separated tables as spreadsheets write them (RFC 4180): fields separated by commas,
// semicolons or tabs, quoted fields that may hold separators, quotes ("") and line breaks,
// records ended by CRLF, LF or CR, an optional UTF-8 byte-order mark at the start and an
// optional first line "sep=;" naming the separator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrqp {

struct CsvRecord {
  int line = 0;  // line of the file the record starts on, from 1
  std::vector<std::string> cells;
};

struct CsvTable {
  char separator = ',';
  bool byteOrderMark = false;
  bool separatorLine = false;  // the file began with "sep=X"
  std::vector<CsvRecord> records;  // blank lines are not records
};

struct CsvError {
  int line = 0;
  std::string message;
};

struct CsvReadResult {
  CsvTable table;
  std::optional<CsvError> error;  // the first fault; table holds the records before it
};

// Reads a whole file's text. The separator is the one a first line "sep=X" names (a comma, a
// semicolon, a tab or a bar; any other first line is a record), else the one
// the first line uses most, outside quotes: a tab when it has more tabs than commas and
// semicolons, a semicolon when it has more semicolons than commas, else a comma. UTF-16 text
// is refused with a message that says so.
CsvReadResult readCsv(std::string_view text);

// One record, cells joined by separator and ended with CRLF; a cell holding a comma, a
// semicolon, a quote, a CR or an LF, or starting with a byte-order mark, is quoted, its quotes
// doubled (so that the separator is found again whichever one it is).
std::string csvLine(const std::vector<std::string>& cells, char separator = ',');

}  // namespace mrqp
