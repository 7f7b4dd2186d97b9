// Channel tables in the shapes spreadsheets, repeater lists and other programming tools write
// (the files of csv/testdata, and small tables of Locations and blank rows): what each imports
// as, and every message it gets.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "channeltable.h"
#include "importtestutil.h"

namespace mrqp {
namespace {

const SetupChoices SCAN_136 = {RT_SCAN, 1, 0};  // 3-16 channel, PLUS, 136-153
const SetupChoices SCAN_150 = {RT_SCAN, 1, 1};  // 3-16 channel, PLUS, 150-174

std::string testFile(const std::string& name) {
  std::ifstream in(std::string(MRQP_SOURCE_DIR) + "/csv/testdata/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test::Imported;
using test::importNew;

ImportOptions byLocation() {
  ImportOptions o;
  o.byLocation = true;
  return o;
}

ImportOptions extended() {
  ImportOptions o;
  o.extended = true;
  return o;
}

const std::string UNPLACED =
    "1 warning Name, Mode, TStep, Skip, Comment: the radio has no place for these columns; they are not imported";

// A channel list of simplex channels on 136-153 MHz at the given Locations ("" for a blank
// row), each a frequency 146.52 + 0.02 * row.
std::string locationList(const std::vector<std::string>& locations) {
  std::string csv = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Power\n";
  int row = 0;
  for (const std::string& l : locations) {
    if (l.empty()) {
      csv += ",,,,,,,\n";
      continue;
    }
    char f[16];
    std::snprintf(f, sizeof f, "%.2f", 146.52 + 0.02 * row++);
    csv += l + "," + f + ",,0,,88.5,88.5,High\n";
  }
  return csv;
}

struct Case {
  const char* name;
  std::vector<std::string> locations;
  bool byLocation;
  std::vector<std::string> messages;
  std::vector<std::pair<int, double>> channels;  // channel, receive frequency (0: empty)
};

// Rows fill channels 1, 2, ... in order; Locations that say otherwise are named once;
// --by-location puts Location N into channel N (N + 1 from 0) and says which; a Location twice
// is an error naming both lines; blank rows anywhere take no channel and get no word.
TEST(CsvSpreadsheetFiles, Locations) {
  const Case cases[] = {
      {"1, 2, 3", {"1", "2", "3"}, false, {}, {{1, 146.52}, {2, 146.54}, {3, 146.56}}},
      {"0, 1, 2", {"0", "1", "2"}, false, {}, {{1, 146.52}, {3, 146.56}, {4, 0.0}}},
      {"gaps", {"1", "2", "5", "9"}, false,
       {"4 warning Location: Location 5 goes to channel 3, 9 to channel 4: the rows fill the channels in order "
        "(--by-location puts Location N into channel N)"},
       {{3, 146.56}, {4, 146.58}, {5, 0.0}}},
      {"more than three elsewhere", {"3", "4", "5", "6", "7"}, false,
       {"2 warning Location: Location 3 goes to channel 1, 4 to channel 2, 5 to channel 3, ...: the rows fill the "
        "channels in order (--by-location puts Location N into channel N)"},
       {{1, 146.52}, {5, 146.60}}},
      {"gaps by location", {"1", "2", "5", "9"}, true, {"1 warning Location: --by-location: Location N goes to channel N"},
       {{2, 146.54}, {3, 0.0}, {5, 146.56}, {9, 146.58}}},
      {"from 0 by location", {"0", "1", "4"}, true,
       {"1 warning Location: --by-location: the file's Locations start at 0, so Location N goes to channel N + 1"},
       {{1, 146.52}, {2, 146.54}, {3, 0.0}, {5, 146.56}}},
      {"blank rows between and after", {"", "1", "", "2", "", "3", "", ""}, false, {},
       {{1, 146.52}, {2, 146.54}, {3, 146.56}, {4, 0.0}}},
      {"blank rows by location", {"1", "", "", "3"}, true, {"1 warning Location: --by-location: Location N goes to channel N"},
       {{1, 146.52}, {2, 0.0}, {3, 146.54}}},
      {"the same Location twice", {"1", "2", "2"}, false,
       {"4 error Location: Location 2 is on line 3 and line 4",
        "4 warning Location: Location 2 goes to channel 3: the rows fill the channels in order (--by-location puts "
        "Location N into channel N)"},
       {}},
      {"the same Location twice by location", {"1", "2", "1"}, true,
       {"4 error Location: Location 1 is on line 2 and line 4",
        "4 error : channel 1 is listed twice (first on line 2)",
        "1 warning Location: --by-location: Location N goes to channel N"},
       {}},
      {"beyond the radio by location", {"1", "17"}, true,
       {"3 error Location: Location 17 goes to channel 17, which the radio does not have (1-16)",
        "1 warning Location: --by-location: Location N goes to channel N"},
       {}},
      {"not a number by location", {"1", "A"}, true,
       {"3 error Location: \"A\" is not a Location", "1 warning Location: --by-location: Location N goes to channel N"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Imported r = importNew(SCAN_136, locationList(c.locations), c.byLocation ? byLocation() : ImportOptions{});
    EXPECT_EQ(r.messages(), c.messages);
    EXPECT_EQ(r.result.accepted, c.channels.size() > 0);
    for (const auto& [channel, rx] : c.channels) EXPECT_EQ(r.ch(channel).rx_mhz, rx) << "channel " << channel;
  }
  // The file of Locations 1, 2, 5, 9 as a repeater list writes it.
  Imported r = importNew(SCAN_136, testFile("a12_loc_gaps.csv"));
  EXPECT_EQ(r.messages(), (std::vector<std::string>{
                              UNPLACED, "4 warning Location: Location 5 goes to channel 3, 9 to channel 4: the rows "
                                        "fill the channels in order (--by-location puts Location N into channel N)"}));
  EXPECT_EQ(r.ch(3).rx_mhz, 146.52);
  EXPECT_EQ(r.ch(4).tx_mhz, 144.89);
  EXPECT_EQ(r.result.imported, 4);
  EXPECT_EQ(r.result.warned, 1);
  r = importNew(SCAN_136, testFile("a12_loc_gaps.csv"), byLocation());
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(5).rx_mhz, 146.52);
  EXPECT_EQ(r.ch(9).rx_mhz, 145.49);
  EXPECT_EQ(r.ch(3).rx_mhz, 0.0);
  // Without a Location column --by-location has nothing to go by, and says so.
  r = importNew(SCAN_136, "Frequency\n146.52\n", byLocation());
  EXPECT_EQ(r.messages(), (std::vector<std::string>{
                              "1 warning Tone, Power: no such columns in the file: the listed channels keep the "
                              "New record's values for them, as the editor fills them in",
                              "1 warning : --by-location: the file has no Location column; the rows fill the "
                              "channels in order"}));
}

struct FileCase {
  const char* file;
  SetupChoices setup;
  ImportOptions options;
  std::vector<std::string> messages;
  int imported;
};

// The advice on a whole number that is a tone and a code of the table as well.
std::string twoWays(const std::string& line, const std::string& column, const std::string& cell) {
  if (cell.size() == 3)
    return line + " warning " + column + ": " + cell + ": taken as the tone " + cell + ".0 Hz; the code " + cell +
           " is written D" + cell + "N.";
  return line + " warning " + column + ": " + cell + ": taken as the tone " + cell + ".0 Hz; the code 0" + cell +
         " is written 0" + cell + " or D0" + cell + "N. A spreadsheet drops leading zeros: format the column as text.";
}

// Each file as a spreadsheet or a repeater list writes it, with every message it gets.
TEST(CsvSpreadsheetFiles, ValueFormsAndTheirMessages) {
  const std::string wholeTone =
      ": not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); a code is written D250N. A spreadsheet drops "
      "leading zeros: format the column as text.";
  const FileCase cases[] = {
      {"v05_trailing_empty_cols.csv", SCAN_150, {},
       {"1 warning column 16, column 17: the radio has no place for these columns; they are not imported"}, 2},
      {"v06_trailing_blank_rows.csv", SCAN_150, {}, {}, 2},
      {"v09_units.csv", SCAN_150, {}, {}, 2},
      {"v25_tab.csv", SCAN_150, {}, {}, 1},
      // No Tonegates on these channels: the editor's advice about STE, with the cell.
      {"v32_booleans.csv", SCAN_150, {},
       {"2 warning STE: \"TRUE\": STE does not operate properly without RX and TX T.Gs",
        "3 warning STE: \"1\": STE does not operate properly without RX and TX T.Gs"},
       2},
      // Tones as a spreadsheet's General format writes them: 67, 123 and 150 read as codes of
      // the table too, so the tone taken is named with the way to write the code.
      {"v34_excel_whole_tones.csv", SCAN_150, {},
       {"8 error TxTonegate: 250" + wholeTone, "8 error RxTonegate: 250" + wholeTone, twoWays("2", "TxTonegate", "67"),
        twoWays("2", "RxTonegate", "67"), twoWays("5", "TxTonegate", "123"), twoWays("5", "RxTonegate", "123"),
        twoWays("6", "TxTonegate", "150"), twoWays("6", "RxTonegate", "150")},
       0},
      {"v34_excel_whole_tones.csv", SCAN_150, extended(),
       {twoWays("2", "TxTonegate", "67"), twoWays("2", "RxTonegate", "67"), twoWays("5", "TxTonegate", "123"),
        twoWays("5", "RxTonegate", "123"), twoWays("6", "TxTonegate", "150"), twoWays("6", "RxTonegate", "150")},
       7},
      {"v36_utf16_unicode_text.csv", SCAN_150, {},
       {"1 error : the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as UTF-8 CSV"}, 0},
      {"v39_sep_hint_line.csv", SCAN_150, {},
       {"2 warning STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the file: the listed "
        "channels keep the New record's values for them, as the editor fills them in"},
       1},
      {"a21_power_values.csv", SCAN_136, {},
       {UNPLACED,
        "1 warning Power: power in watts: the radio has Hi and Lo only; the file's highest, 5.0W, is Hi, and 1.0W, "
        "0.5W are Lo",
        "4 warning Power: \"Mid\" is taken as Lo: the radio has Hi and Lo only"},
       8},
      {"a28_offset_khz.csv", SCAN_136, {},
       {"2 error Offset (transmit 146.94 - 600): \"600\": the transmit frequency comes to -453.06 MHz: Frequency is "
        "out of range. An Offset is in MHz (600 kHz is 0.6).",
        UNPLACED},
       0},
      {"a42_split_edge.csv", SCAN_136, {},
       {"2 error Offset: \"\": Duplex split takes the transmit frequency from Offset; without one the channel would "
        "be receive only (Duplex off says that)",
        "3 error Offset: \"0.000000\": Duplex split takes the transmit frequency from Offset; without one the "
        "channel would be receive only (Duplex off says that)",
        UNPLACED},
       0},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.options.extended ? " --extended" : ""));
    Imported r = importNew(c.setup, testFile(c.file), c.options);
    EXPECT_EQ(r.messages(), c.messages);
    EXPECT_EQ(r.result.accepted ? r.result.imported : 0, c.imported);
  }
}

// What the accepted files hold.
TEST(CsvSpreadsheetFiles, ValueFormsReachTheRecord) {
  Imported units = importNew(SCAN_150, testFile("v09_units.csv"));
  EXPECT_EQ(units.ch(1).tx_mhz, 154.43);
  EXPECT_EQ(units.ch(1).rx_tg_value & TG_VALUE_MASK, 1000);
  EXPECT_EQ(units.ch(2).rx_mhz, 154.43);

  Imported booleans = importNew(SCAN_150, testFile("v32_booleans.csv"));
  EXPECT_EQ(booleans.ch(1).ste, 1);
  EXPECT_EQ(booleans.ch(1).dtmf, 0);
  EXPECT_EQ(booleans.ch(2).ste, 1);

  Imported tabs = importNew(SCAN_150, testFile("v25_tab.csv"));
  EXPECT_EQ(tabs.ch(1).tx_tg_value & TG_VALUE_MASK, 1000);

  Imported semicolons = importNew(SCAN_150, testFile("v39_sep_hint_line.csv"));
  EXPECT_EQ(semicolons.ch(1).rx_mhz, 151.805);
  EXPECT_EQ(semicolons.ch(1).rx_tg_value & TG_VALUE_MASK, 1000);

  // A spreadsheet's 67, 77, 100, 123, 150 and (with --extended) 250 are tones.
  Imported tones = importNew(SCAN_150, testFile("v34_excel_whole_tones.csv"), extended());
  const std::uint16_t expected[] = {670, 770, 1000, 1230, 1500, 885, 2500};
  for (int c = 1; c <= 7; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(tones.ch(c).tx_tg_kind, TG_TONE);
    EXPECT_EQ(tones.ch(c).tx_tg_value & TG_VALUE_MASK, expected[c - 1]);
    EXPECT_EQ(tones.ch(c).rx_tg_value & TG_VALUE_MASK, expected[c - 1]);
  }

  // High, Low, Mid (Lo), 5.0W (the highest: Hi), 1.0W and 0.5W (Lo), L, empty (Hi).
  Imported power = importNew(SCAN_136, testFile("a21_power_values.csv"));
  const bool low[] = {false, true, true, false, true, true, true, false};
  for (int c = 1; c <= 8; ++c) EXPECT_EQ((power.ch(c).power_bits & PWR_LOW) != 0, low[c - 1]) << c;

  // The offset in MHz on line 3 is taken; split with an Offset gives that transmit frequency,
  // and minus a zero Offset the receive one.
  const std::string header = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Power\n";
  Imported split = importNew(SCAN_136, header + "1,146.58,split,147.18,,,,\n2,146.56,-,0.000000,,,,\n"
                                                "3,146.9400,-,0.6,,,,\n");
  ASSERT_TRUE(split.result.accepted) << ::testing::PrintToString(split.messages());
  EXPECT_EQ(split.ch(1).tx_mhz, 147.18);
  EXPECT_EQ(split.ch(2).tx_mhz, 146.56);
  EXPECT_EQ(split.ch(3).tx_mhz, 146.34);
}

// TSQL with two different tones, neither a placeholder: the channel takes cToneFreq both ways,
// and a warning names both values and the one taken.
TEST(CsvSpreadsheetFiles, TsqlWithTwoTonesNamesBoth) {
  const std::string header = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Power\n";
  Imported r = importNew(SCAN_136, header + "1,146.52,,0,TSQL,100.0,123.0,High\n");
  ASSERT_TRUE(r.result.accepted);
  EXPECT_EQ(r.messages(), std::vector<std::string>{
                              "2 warning cToneFreq: TSQL with rToneFreq 100.0 and cToneFreq 123.0: the channel "
                              "takes cToneFreq 123.0 both ways"});
  EXPECT_EQ(r.ch(1).tx_tg_value & TG_VALUE_MASK, 1230);
  EXPECT_EQ(r.ch(1).rx_tg_value & TG_VALUE_MASK, 1230);
  // The placeholder 88.5 in rToneFreq gets no word.
  r = importNew(SCAN_136, header + "1,146.52,,0,TSQL,88.5,123.0,High\n");
  EXPECT_TRUE(r.messages().empty()) << ::testing::PrintToString(r.messages());
  // Units after the numbers, and the same value written two ways, are one value.
  r = importNew(SCAN_136, header + "1,146.52 MHz,,0,TSQL,123 Hz,123.0 Hz,High\n");
  EXPECT_TRUE(r.messages().empty()) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).rx_mhz, 146.52);
}

// In the channel-list layout a message says which side of the channel it means, once for a
// cell that gives both; a computed transmit frequency is blamed on the Offset with its value;
// bytes that are not UTF-8 are shown as \xHH.
TEST(CsvSpreadsheetFiles, ListMessagesNameTheSideAndTheCell) {
  const std::string header = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Power\n";
  const struct {
    std::string row;
    std::vector<std::string> messages;
  } cases[] = {
      {"1,146.5201,,0,,,,High",
       {"2 error Frequency (transmit and receive): \"146.5201\": Incorrect channel spacing."}},
      {"1,146.94,-,0.6x,,,,High", {"2 error Offset: \"0.6x\": Invalid data. Please enter numeric data."}},
      {"1,146.94,+,16,,,,High",
       {"2 error Offset (transmit 146.94 + 16): \"16\": the transmit frequency comes to 162.94 MHz: Frequency is out "
        "of range. An Offset is in MHz (600 kHz is 0.6)."}},
      {"1,146.5201,+,0.6,,,,High",
       {"2 error Offset (transmit 146.5201 + 0.6): \"0.6\": the transmit frequency comes to 147.1201 MHz: Incorrect "
        "channel spacing. An Offset is in MHz (600 kHz is 0.6).",
        "2 error Frequency (receive): \"146.5201\": Incorrect channel spacing."}},
      {"1,146.52,split,146.5201,,,,High",
       {"2 error Offset (transmit): \"146.5201\": Incorrect channel spacing."}},
      {"1,1\xE9" "46,,,,,,High",
       {"2 error Frequency (transmit and receive): \"1\\xE946\": Invalid data. Please enter numeric data."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Imported r = importNew(SCAN_136, header + c.row + "\n");
    EXPECT_FALSE(r.result.accepted);
    EXPECT_EQ(r.messages(), c.messages);
  }
}

}  // namespace
}  // namespace mrqp
