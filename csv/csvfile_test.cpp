/*
 * Holds the CSV reader and writer to worked examples. Tables of input text give the separator,
 * cells and start lines expected of readCsv, or its error's line and message, and csvLine is
 * compared with exact output. The last two tests pass csvLine's output back to readCsv, which ties
 * the writer's quoting to the reader's detection of separators and encodings.
 */
#include "csvfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mrqp {
namespace {

using Cells = std::vector<std::vector<std::string>>;

Cells cellsOf(const CsvTable& t) {
  Cells out;
  for (const CsvRecord& r : t.records) out.push_back(r.cells);
  return out;
}

// lines runs parallel to cells: lines[k] is where record cells[k] starts. Blank lines and a
// separator line give no record but still count.
struct ReadCase {
  const char* name;
  std::string text;
  char separator;
  bool bom;
  Cells cells;
  std::vector<int> lines;
};

TEST(CsvRead, RecordsCellsAndLines) {
  const ReadCase cases[] = {
      {"lf", "a,b\n1,2\n", ',', false, {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"crlf, no final break", "a,b\r\n1,2", ',', false, {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"byte-order mark", "\xEF\xBB\xBF" "a,b\r\n1,2\r\n", ',', true, {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"semicolons keep commas in cells", "a;b\n154,43;x\n", ';', false, {{"a", "b"}, {"154,43", "x"}}, {1, 2}},
      {"quoted separator, quote and line break", "a,b\n\"x,y\",\"say \"\"hi\"\"\nnow\"\n3,4\n", ',', false,
       {{"a", "b"}, {"x,y", "say \"hi\"\nnow"}, {"3", "4"}}, {1, 2, 4}},
      {"blank lines are no records", "a\n\n1\r\n\r\n", ',', false, {{"a"}, {"1"}}, {1, 3}},
      {"empty cells", ",\n,,\n", ',', false, {{"", ""}, {"", "", ""}}, {1, 2}},
      {"empty quoted cell", "\"\",x\n", ',', false, {{"", "x"}}, {1}},
      {"more commas than semicolons in the header", "a;b,c,d\n", ',', false, {{"a;b", "c", "d"}}, {1}},
      // Separators inside quotes are not counted: one semicolon outside, the comma inside.
      {"quoted comma, semicolon outside", "\"a,b\";c\n1;2\n", ';', false, {{"a,b", "c"}, {"1", "2"}}, {1, 2}},
      {"quoted semicolons, commas outside", "\"a;b;c\",d\n", ',', false, {{"a;b;c", "d"}}, {1}},
      {"tabs", "a\tb\tc\n1,5\t2\t3\n", '\t', false, {{"a", "b", "c"}, {"1,5", "2", "3"}}, {1, 2}},
      {"a separator line", "sep=;\r\na;b,c\r\n1;2\r\n", ';', false, {{"a", "b,c"}, {"1", "2"}}, {2, 3}},
      {"a separator line naming a comma", "sep=,\na;b;c,d\n", ',', false, {{"a;b;c", "d"}}, {2}},
      {"a separator line naming a bar", "sep=|\na|b,c\n", '|', false, {{"a", "b,c"}}, {2}},
      // A digit as a separator would take numbers apart: such a line is a record.
      {"no separator line naming a digit", "sep=2\na2b\n", ',', false, {{"sep=2"}, {"a2b"}}, {1, 2}},
      {"cr line ends, in a quoted cell too", "a,b\r\"x\ry\",2\r3,4\r", ',', false,
       {{"a", "b"}, {"x\ry", "2"}, {"3", "4"}}, {1, 2, 4}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CsvReadResult r = readCsv(c.text);
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(r.table.separator, c.separator);
    EXPECT_EQ(r.table.byteOrderMark, c.bom);
    EXPECT_EQ(cellsOf(r.table), c.cells);
    std::vector<int> lines;
    for (const CsvRecord& rec : r.table.records) lines.push_back(rec.line);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(CsvRead, MalformedFieldsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"a,b\n1,\"open\n\n", 2, "quoted field not closed"},
      {"a,b\n\"x\"y,2\n", 2, "characters after the closing quote of a field"},
      {"a,b\n1,2\nx\"y,3\n", 3, "quote inside an unquoted field"},
      {std::string("\xFF\xFE" "C\0h\0", 6), 1,
       "the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as UTF-8 CSV"},
      {std::string("C\0h\0a\0n\0", 8), 1,
       "the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as UTF-8 CSV"},
      {std::string("\0C\0h", 4), 1,
       "the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as UTF-8 CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CsvReadResult r = readCsv(c.text);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_EQ(r.error->message, c.message);
  }
}

TEST(CsvWrite, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csvLine({"1", "", "156.7"}), "1,,156.7\r\n");
  EXPECT_EQ(csvLine({"a,b", "say \"x\"", "two\nlines"}), "\"a,b\",\"say \"\"x\"\"\",\"two\nlines\"\r\n");
  // The comma in "154,43" is quoted although the separator is a semicolon, so that only the two
  // semicolons outside quotes count when the reader looks for the separator.
  EXPECT_EQ(csvLine({"154,43", "a;b", "x"}, ';'), "\"154,43\";\"a;b\";x\r\n");
}

TEST(CsvWrite, ReadsBackAsWritten) {
  const std::vector<std::string> cells = {"\xEF\xBB\xBFx", "a,b", "\"", "", "line\r\nbreak", " padded ", "tab\there"};
  CsvReadResult r = readCsv(csvLine(cells) + csvLine(cells));
  ASSERT_FALSE(r.error.has_value());
  ASSERT_EQ(r.table.records.size(), 2u);
  EXPECT_EQ(r.table.records[0].cells, cells);
  EXPECT_EQ(r.table.records[1].line, 3);
}

// A line that would read as a separator line, as UTF-16 or as tab-separated is quoted.
TEST(CsvWrite, CellsThatWouldChangeHowTheFileIsReadAreQuoted) {
  // Unquoted, "C\0h\0" would open the text with letter, zero, letter, zero and be refused as
  // UTF-16. The quote written before it shifts that pattern away from the start, and the reader
  // takes the quote off again.
  const std::vector<std::vector<std::string>> lines = {
      {"sep=x"}, {"sep=x", "y"}, {std::string("C\0h\0", 4), "z"}, {"\xFF\xFE"}, {"a\tb", "c"}};
  for (const auto& cells : lines) {
    SCOPED_TRACE(::testing::PrintToString(cells));
    CsvReadResult r = readCsv(csvLine(cells));
    ASSERT_FALSE(r.error.has_value()) << r.error->message;
    ASSERT_EQ(r.table.records.size(), 1u);
    EXPECT_EQ(r.table.records[0].cells, cells);
  }
}

}  // namespace
}  // namespace mrqp
