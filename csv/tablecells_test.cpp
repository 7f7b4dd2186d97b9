/*
 * Pins down how cells are read, mostly through tables of a cell and the result expected from it.
 * The message texts are compared in full, so rewording a refusal or an advice in the code means
 * changing it here too. Each test builds its own rules or findings and shares nothing with the
 * others, so they can run in any order.
 */
#include "tablecells.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

// A spreadsheet's General format writes 67.0 as 67 and 025 as 25: a whole number without a
// leading zero is a tone, one that is no tone is refused naming both readings; every form a
// spreadsheet keeps as text stays what it was.
TEST(CsvTonegateCell, SpreadsheetFormsAndTheirReadings) {
  // Starts with a blank and no full stop, because each expected text below ends its own sentence
  // before adding this.
  const std::string hint = " A spreadsheet drops leading zeros: format the column as text.";
  const std::string range = ": not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); ";
  struct Case {
    const char* cell;
    bool extended;
    // nullopt stands for a refused cell, while an empty string is a field typed empty, as for
    // "off".
    std::optional<std::string> typed;
    std::string refusal;
  } cases[] = {
      {"67", false, "67.0", ""},
      {"100", false, "100.0", ""},
      {"210", false, "210.0", ""},
      {"211", false, std::nullopt, "211" + range + "a code is written D211N." + hint},
      {"250", false, std::nullopt, "250" + range + "a code is written D250N." + hint},
      {"250", true, "250.0", ""},
      {"251", true, std::nullopt, "251" + range + "a code is written D251N." + hint},
      {"25", false, std::nullopt, "25" + range + "a code is written 025 or D025N." + hint},
      {"5", false, std::nullopt, "5" + range + "a code is written 005 or D005N." + hint},
      {"0", false, std::nullopt, "0" + range + "a code is written 000 or D000N." + hint},
      {"1000", false, std::nullopt, "1000" + range + "nor a code of three digits." + hint},
      {"025", false, "025", ""},
      {"D025N", false, "025", ""},
      {"d025n", false, "025", ""},
      {"D025I", false, "I025", ""},
      {"I025", false, "I025", ""},
      {"n025", false, "025", ""},
      {"67.0", false, "67.0", ""},
      {"100.00", false, "100.0", ""},
      {"100.0 Hz", false, "100.0", ""},
      {"off", false, "", ""},
      {"", false, "", ""},
  };
  // The loop leaves the advice unchecked; the expectations after it cover that.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + (c.extended ? " --extended" : ""));
    TonegateEntry e = tonegateEntry(c.cell, CellRules{',', c.extended});
    EXPECT_EQ(e.text, c.typed);
    EXPECT_EQ(e.refusal, c.refusal);
  }
  // A tone that reads as a code of the table too is taken with advice naming both; the table
  // has no code 100, 088 or 210.
  EXPECT_EQ(tonegateEntry("67", CellRules{}).advice,
            "67: taken as the tone 67.0 Hz; the code 067 is written 067 or D067N." + hint);
  // No spreadsheet hint here: 123 already has its three digits, so no zero can have been lost. For
  // 67 the code differs from the cell, which brings the hint in.
  EXPECT_EQ(tonegateEntry("123", CellRules{}).advice, "123: taken as the tone 123.0 Hz; the code 123 is written D123N.");
  // 67.0 gives no advice because its point keeps it out of the whole-number branch, although 67
  // alone does give some.
  for (const char* tone : {"100", "88", "210", "67.0"}) EXPECT_EQ(tonegateEntry(tone, CellRules{}).advice, "") << tone;
  // With semicolons a decimal comma is a point.
  EXPECT_EQ(tonegateEntry("100,0", CellRules{';', false}).text, "100.0");
}

TEST(CsvToneCell, AToneColumnTakesWholeNumbersAsHertz) {
  EXPECT_EQ(toneEntry("67", CellRules{}), "67.0");
  EXPECT_EQ(toneEntry("100", CellRules{}), "100.0");
  EXPECT_EQ(toneEntry("88.5", CellRules{}), "88.5");
  // Six characters are one too many for the field, so one zero goes; 88.5 above has a point and
  // fits, so it stays as it is.
  EXPECT_EQ(toneEntry("123.00", CellRules{}), "123.0");
}

TEST(CsvYesNoCell, SpellingsOfYesAndNo) {
  for (const char* yes : {"Yes", "yes", "Y", "y", "TRUE", "true", "1"}) EXPECT_EQ(yesNoCell(yes), true) << yes;
  // An empty optional does not equal false, so these lines also prove that the cell was recognised
  // and not merely left unanswered.
  for (const char* no : {"No", "n", "FALSE", "False", "0", ""}) EXPECT_EQ(yesNoCell(no), false) << no;
  for (const char* bad : {"2", "maybe", "on"}) EXPECT_EQ(yesNoCell(bad), std::nullopt) << bad;
}

// "Low" ends in w yet must come out as a word, "W" has no number before it, and 5.0.1W fails on
// its second point. The wattages are exactly representable in binary, so comparing them with
// EXPECT_EQ is sound.
TEST(CsvPowerCell, HiLoMidAndWatts) {
  struct Case {
    const char* cell;
    PowerCell::Kind kind;
    double watts;
  } cases[] = {
      {"High", PowerCell::HIGH, 0}, {"hi", PowerCell::HIGH, 0}, {"", PowerCell::HIGH, 0},
      {"Low", PowerCell::LOW, 0},   {"L", PowerCell::LOW, 0},   {"Mid", PowerCell::MID, 0},
      {"5.0W", PowerCell::WATTS, 5.0}, {"0.5w", PowerCell::WATTS, 0.5}, {"25 W", PowerCell::WATTS, 25.0},
      {"W", PowerCell::BAD, 0},     {"5.0.1W", PowerCell::BAD, 0}, {"Turbo", PowerCell::BAD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    PowerCell p = powerCell(c.cell);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.watts, c.watts);
  }
}

TEST(CsvNumberCell, UnitsAndDecimalCommas) {
  EXPECT_EQ(frequencyEntry("154.43 MHz", CellRules{}), "154.43");
  EXPECT_EQ(frequencyEntry("154.43mhz", CellRules{}), "154.43");
  // Needs the semicolon rules: with a comma as separator the decimal comma would be left in place.
  EXPECT_EQ(frequencyEntry("154,43 MHz", CellRules{';', false}), "154.43");
  // Eleven characters lose two zeros to reach the nine of the field, and the zeros that fit
  // remain.
  EXPECT_EQ(frequencyEntry("151.8050000", CellRules{}), "151.80500");
  // A unit alone is no number: it stays, for the field's check to refuse.
  EXPECT_EQ(frequencyEntry("MHz", CellRules{}), "MHz");
}

TEST(CsvQuotedCell, BytesThatAreNotUtf8AreShownAsHex) {
  EXPECT_EQ(quoted("x23"), "\"x23\"");
  EXPECT_EQ(quoted("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
  EXPECT_EQ(quoted("caf\xE9"), "\"caf\\xE9\"");
  // The literal is split before the 1 because a hex escape takes in every hex digit that follows
  // it.
  EXPECT_EQ(quoted("\xFF\xFE" "1"), "\"\\xFF\\xFE1\"");
}

TEST(CsvFindings, EachMessageOnceAndLookedUpByLine) {
  Findings f;
  f.error(3, "Tone", "bad");
  f.error(3, "Tone", "bad");
  f.warning(2, "Power", "advice");
  f.error(0, {}, "file");
  EXPECT_TRUE(f.errorOn(3));
  EXPECT_FALSE(f.errorOn(2));
  EXPECT_TRUE(f.warningOn(2));
  EXPECT_TRUE(f.anyError());
  std::vector<ImportFinding> all = f.sorted();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].line, 0);
  EXPECT_EQ(all[1].line, 3);
  EXPECT_FALSE(all[2].error);
}

}  // namespace
}  // namespace mrqp
