// The log as text: CSV cells as RFC 4180 wants them with formulas made text, the aligned
// table, and the outcome with its address.

#include <gtest/gtest.h>

#include <algorithm>

#include "logtext.h"

namespace mrqp {
namespace {

// An input text and the exact cell csvCell must make of it.
struct CellCase {
  const char* text;
  const char* cell;
};

TEST(CsvCell, QuotedWhereNeededAndFormulasShownAsText) {
  const CellCase cases[] = {
      {"FLEET.MQP", "FLEET.MQP"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"a=b", "a=b"},
      {"caf\xC3\xA9;x", "caf\xC3\xA9;x"},
      // A leading tab, CR or pipe is a formula or a command to some spreadsheets.
      {"\t=1+1", "'\t=1+1"},
      {"\r=1", "\"'\r=1\""},
      {"|cmd", "'|cmd"},
      {"a|b", "a|b"},
      // The cell is valid UTF-8 whatever the bytes: Latin-1 bytes and a backslash escaped.
      {"caf\xE9.MQP", "caf\\xE9.MQP"},
      {"a\\xE9", "a\\\\xE9"},
      {"\xC3", "\\xC3"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate is not UTF-8
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(csvCell(c.text), c.cell);
  }
}

struct ShownCase {
  const char* text;
  const char* shown;
};

TEST(ShownText, ControlCharactersAndNonUtf8BytesEscaped) {
  const ShownCase cases[] = {
      {"FLEET.MQP", "FLEET.MQP"},
      {"two\nlines", "two\\nlines"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"bell\x07" "esc\x1B[2J", "bell\\x07esc\\x1B[2J"},
      {"del\x7F", "del\\x7F"},
      {"csi\xC2\x9B", "csi\\u009B"},  // a C1 control in UTF-8
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"caf\xE9", "caf\\xE9"},
      {"back\\slash", "back\\\\slash"},
      {"\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB"},
      {"\xF0\x9F\x93", "\\xF0\\x9F\\x93"},  // a cut sequence
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shownText(c.text), c.shown);
  }
}

TEST(ShownText, ANameNeverBreaksTheTableOrTheDetails) {
  RunRecord r;
  r.id = 9;
  r.started = "2026-12-26T02:52:20Z";
  r.file = "evil\n9  2026-12-26T02:52:20Z  program  X.MQP\t.MQP";
  r.outcome = RunOutcome::VERIFIED;
  const std::string table = runTable({r});
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2) << table;
  EXPECT_EQ(table.find('\t'), std::string::npos);
  const std::string details = runDetails(r);
  EXPECT_NE(details.find("file: evil\\n9  2026"), std::string::npos) << details;
  EXPECT_EQ(details.find('\t'), std::string::npos);
}

TEST(RunsCsv, HeadingAndRowsEndWithCrLf) {
  RunRecord r;
  r.id = 3;
  r.file = "=cmd|' /C calc'!A0.MQP";
  r.outcome = RunOutcome::VERIFIED;
  r.image = {0x00, 0xAB};
  std::string csv = runsCsv({r});
  std::size_t first = csv.find("\r\n");
  // An assertion that stops the test, because the positions below are computed from first.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(csv.substr(0, 3), "id,");
  EXPECT_EQ(csv.substr(first - 6, 6), ",image");
  std::string row = csv.substr(first + 2);
  EXPECT_EQ(row.substr(0, 2), "3,");
  // The name holds no comma, double quote or line end, so it gets the apostrophe but no quotes.
  EXPECT_NE(row.find(",'=cmd|' /C calc'!A0.MQP,"), std::string::npos) << row;
  EXPECT_NE(row.find(",verified,"), std::string::npos);
  EXPECT_EQ(row.substr(row.size() - 7), ",00AB\r\n");
}

TEST(RunTable, ColumnsAlignedByCharacters) {
  RunRecord a;
  a.id = 1;
  a.started = "2026-12-26T02:52:20Z";
  // Counting bytes would pad this cell one blank short. By characters it gets 12 - 8 + 2 = 6
  // blanks after it.
  a.file = "caf\xC3\xA9.MQP";  // 8 characters, 9 bytes
  a.model = "Plus8";
  a.ani = 1007;
  a.outcome = RunOutcome::VERIFY_FAILED;
  a.verify_address = 0x120;
  RunRecord b = a;
  b.id = 12;
  b.file = "LONGNAME.MQP";
  b.operation = RunOperation::READ;
  // An empty cell must still fill its column: 6 blanks for the width of "A.N.I." and 2 for the
  // gap.
  b.ani.reset();
  // The copy still holds address 0x120, so this also checks that the address stays out of other
  // outcomes.
  b.outcome = RunOutcome::READ;
  // Id 12 is passed first and comes out first: the table keeps the order it is given and does not
  // sort.
  std::string table = runTable({b, a});
  EXPECT_EQ(table,
            "ID  TIME (UTC)            OPERATION  FILE          MODEL  A.N.I.  OUTCOME\n"
            "12  2026-12-26T02:52:20Z  read       LONGNAME.MQP  Plus8          read\n"
            "1   2026-12-26T02:52:20Z  program    caf\xC3\xA9.MQP      Plus8  1007    "
            "verify failed at 0x0120\n");
}

// A lost link tells where it stopped, as a verify failure does; the address belongs to that
// outcome only.
TEST(RunTable, LostLinkShowsTheAddressOfItsLastBlock) {
  RunRecord r;
  r.outcome = RunOutcome::LINK_LOST;
  r.link_address = 0x1C0;
  EXPECT_EQ(outcomeLine(r), "link lost at 0x01C0");
  r.link_address.reset();
  EXPECT_EQ(outcomeLine(r), "link lost");
  r.outcome = RunOutcome::VERIFIED;
  r.link_address = 0x1C0;
  EXPECT_EQ(outcomeLine(r), "verified");
}

TEST(RunTable, NarrowFormForTheMenu) {
  RunRecord a;
  a.id = 1;
  a.started = "2026-12-26T02:52:20Z";
  // Widths are taken after the directory is cut off, so the FILE column is 9 wide, not 20.
  a.file = "/tmp/fleet/FLEET.MQP";
  a.model = "Plus8";
  a.ani = 1007;
  a.outcome = RunOutcome::VERIFIED;
  EXPECT_EQ(runTable({a}, true),
            "TIME (UTC)       OPERATION FILE      MODEL A.N.I. OUTCOME\n"
            "2026-12-26 02:52 program   FLEET.MQP Plus8 1007   verified\n");
}

}  // namespace
}  // namespace mrqp
