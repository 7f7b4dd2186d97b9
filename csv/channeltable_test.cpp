#include "channeltable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "importtestutil.h"

namespace mrqp {
namespace {

const SetupChoices SCAN_VHF = {RT_SCAN, 1, 1};       // 3-16 channel, PLUS, 150-174
const SetupChoices TWO_UHF = {RT_TWO_CHANNEL, 0, 3};  // 2 channel, no PLUS, 440-470
const ImportOptions EXTENDED = {true};                // every cell ended with Ctrl-E

const std::string EXPORT_HEADER =
    "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power,STE,DTMF,ANI,Busy,Table,Ind,Grp,Spr,Qck\n";
const std::string LIST_HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n";

using test::Imported;
using test::importNew;

// An export-layout row for channel n with the option columns all off.
std::string exportRow(int n, const std::string& tx, const std::string& rx, const std::string& txTg,
                      const std::string& rxTg) {
  return std::to_string(n) + "," + tx + "," + rx + "," + txTg + "," + rxTg + ",Hi,No,No,No,No,1,No,No,No,No\n";
}

struct TgExpect {
  const char* text;
  std::int16_t kind;
  std::uint16_t value;
};

// Every spelling of a Tonegate, typed into both columns of a PLUS VHF channel. Codes on a PLUS
// VHF radio store the inverse sense on both sides: 023 the radio value of 047 (octal 47 = 39),
// I023 that of 023 (19).
TEST(CsvImportTonegate, EverySpellingOnBothSides) {
  struct Case {
    const char* cell;
    TgExpect tg;
  } cases[] = {
      {"156.7", {"156.7", TG_TONE, 1567}}, {"67.0", {"67.0", TG_TONE, 670}},
      {"023", {"023", TG_CODE, 39}},       {"I023", {"I023", TG_INVERTED_CODE, 19}},
      {"i023", {"i023", TG_INVERTED_CODE, 19}}, {"D023N", {"023", TG_CODE, 39}},
      {"D023I", {"I023", TG_INVERTED_CODE, 19}}, {"n023", {"023", TG_CODE, 39}},
      {"none", {"none", TG_NONE, 0}},      {"N", {"N", TG_NONE, 0}},
      {"off", {"", TG_NONE, 0}},           {"", {"", TG_NONE, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Imported r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "151.805", "151.805", c.cell, c.cell));
    ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
    const ChannelEntry& ch = r.ch(1);
    EXPECT_EQ(fieldText(ch.tx_tg_text), c.tg.text);
    EXPECT_EQ(fieldText(ch.rx_tg_text), c.tg.text);
    EXPECT_EQ(ch.tx_tg_kind, c.tg.kind);
    EXPECT_EQ(ch.rx_tg_kind, c.tg.kind);
    EXPECT_EQ(ch.tx_tg_value & TG_VALUE_MASK, c.tg.value);
    EXPECT_EQ(ch.rx_tg_value & TG_VALUE_MASK, c.tg.value);
  }
}

TEST(CsvImportTonegate, RefusalsCarryTheEditorsMessages) {
  struct Case {
    const char* cell;
    const char* message;
  } cases[] = {
      {"x23", "\"x23\": Invalid tonegate entered"},
      {"0999", "\"0999\": Invalid tonegate entered"},
      // A whole number is a tone as a spreadsheet shows it; 999 is none, nor is 25.
      {"999", "999: not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); a code is written D999N. A "
              "spreadsheet drops leading zeros: format the column as text."},
      {"25", "25: not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); a code is written 025 or D025N. A "
             "spreadsheet drops leading zeros: format the column as text."},
      {"250.3", "\"250.3\": WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz"},
      {"10.0", "\"10.0\": WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz"},
      {"I999", "\"I999\": Invalid tonegate entered"},  // refused by the editor without a word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Imported r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "151.805", "151.805", c.cell, "023"));
    EXPECT_FALSE(r.result.accepted);
    EXPECT_EQ(r.messages(), std::vector<std::string>{std::string("2 error TxTonegate: ") + c.message});
    EXPECT_EQ(r.result.refused, 1);
  }
  // Ctrl-E widens the tones to 250.3 Hz.
  Imported wide = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "151.805", "151.805", "250.3", "250.3"), EXTENDED);
  ASSERT_TRUE(wide.result.accepted) << ::testing::PrintToString(wide.messages());
  EXPECT_EQ(wide.ch(1).tx_tg_value & TG_VALUE_MASK, 2503);
  EXPECT_EQ(wide.ch(1).rx_tg_value & TG_VALUE_MASK, 2503);
}

// An empty receive frequency follows the transmit one, as the editor fills it in; an empty
// receive Tonegate is no Tonegate, though the transmit entry filled it in first.
TEST(CsvImportFillIn, EmptyReceiveFrequencyFollowsTheTransmitOneAnEmptyTonegateIsNone) {
  Imported r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "151.805", "", "100.0", ""));
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).rx_mhz, 151.805);
  EXPECT_EQ(r.ch(1).rx_5k_raster, 1);
  EXPECT_EQ(fieldText(r.ch(1).rx_tg_text), "");
  EXPECT_EQ(r.ch(1).rx_tg_kind, TG_NONE);
  EXPECT_EQ(r.ch(1).rx_tg_value & TG_VALUE_MASK, 0);
  EXPECT_EQ(r.ch(1).tx_tg_value & TG_VALUE_MASK, 1000);
}

TEST(CsvImportOptions, ColumnsReachTheRecordThroughTheirChecks) {
  const std::string csv = EXPORT_HEADER +
                          "1,151.805,151.805,023,023,Lo,Yes,Yes,Yes,Yes,2,No,No,No,No\n"
                          "2,151.175,151.175,,,Hi,Yes,No,No,No,1,No,No,No,No\n";
  Imported r = importNew(SCAN_VHF, csv);
  ASSERT_TRUE(r.result.accepted);
  EXPECT_EQ(r.ch(1).power_bits, PWR_LOW);
  EXPECT_EQ(r.ch(1).ste, 1);
  EXPECT_EQ(r.ch(1).dtmf, 1);
  EXPECT_EQ(r.ch(1).ani, 1);  // the New record's A.N.I. code is 12345
  EXPECT_EQ(r.ch(1).busy_lockout, 1);
  EXPECT_EQ(r.ch(1).tq4_table, 1);
  // 151.175 MHz lies in the Xtal window 151.162-151.202 of the PLUS table.
  EXPECT_EQ(r.ch(2).power_bits, PWR_XTAL);
  EXPECT_EQ(r.messages(), std::vector<std::string>{"3 warning STE: \"Yes\": STE does not operate properly without RX and TX T.Gs"});
  EXPECT_EQ(r.result.warned, 1);
}

TEST(CsvImportOptions, RefusedChoicesNameTheirColumn) {
  struct Case {
    SetupChoices setup;
    std::string row;
    std::string message;
  } cases[] = {
      {TWO_UHF, "1,460.0125,460.0125,,,Hi,No,No,Yes,No,1,No,No,No,No\n",
       "2 error ANI: \"Yes\": Can not make selection. PLUS options not installed in this radio."},
      {TWO_UHF, "1,460.0125,460.0125,,,Hi,No,No,No,Yes,1,No,No,No,No\n",
       "2 error Busy: \"Yes\": PLUS Options not installed in this radio, busy lockout not allowed."},
      {SCAN_VHF, "1,151.805,151.805,,,Hi,No,No,No,No,1,Yes,No,No,No\n",
       "2 error Ind: \"Yes\": Tone A and B should be programmed in Table 1 (F6 - Tone)."},
      {SCAN_VHF, "1,151.805,151.805,,,Hi,No,No,No,No,1,No,No,No,Yes\n",
       "2 error Qck: \"Yes\": the channel's table is in KT format: the channel screen shows Spr, not Qck"},
      {SCAN_VHF, "1,151.805,151.805,,,Maybe,No,No,No,No,1,No,No,No,No\n", "2 error Power: \"Maybe\" is not Hi or Lo"},
      {SCAN_VHF, "1,151.805,151.805,,,Hi,No,No,No,No,3,No,No,No,No\n", "2 error Table: \"3\" is not 1 or 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Imported r = importNew(c.setup, EXPORT_HEADER + c.row);
    EXPECT_FALSE(r.result.accepted);
    EXPECT_EQ(r.messages(), std::vector<std::string>{c.message});
  }
  // A cell refused on reading does not hide the row's other problems.
  Imported r = importNew(SCAN_VHF, EXPORT_HEADER + "1,151.805,151.805,x23,,Maybe,No,No,No,No,1,No,No,No,No\n");
  EXPECT_EQ(r.messages(), (std::vector<std::string>{"2 error Power: \"Maybe\" is not Hi or Lo",
                                                    "2 error TxTonegate: \"x23\": Invalid tonegate entered"}));
  EXPECT_EQ(r.result.refused, 1);
}

TEST(CsvImportFrequency, OffRasterWithAndWithoutExtended) {
  // 460.005 MHz is off the 12.5 kHz raster of UHF; Ctrl-E takes it on the 5 kHz raster.
  const std::string csv = EXPORT_HEADER + exportRow(1, "460.005", "", "", "");
  Imported plain = importNew(TWO_UHF, csv);
  EXPECT_FALSE(plain.result.accepted);
  EXPECT_EQ(plain.messages(), std::vector<std::string>{"2 error TxMHz: \"460.005\": Incorrect channel spacing."});
  Imported wide = importNew(TWO_UHF, csv, EXTENDED);
  ASSERT_TRUE(wide.result.accepted) << ::testing::PrintToString(wide.messages());
  EXPECT_EQ(wide.ch(1).tx_mhz, 460.005);
  EXPECT_EQ(wide.ch(1).rx_mhz, 460.005);
  EXPECT_EQ(wide.ch(1).tx_5k_raster, 1);
  EXPECT_EQ(wide.ch(1).rx_5k_raster, 1);
  // Outside the band: refused, and 10 MHz beyond it with Ctrl-E.
  EXPECT_EQ(importNew(TWO_UHF, EXPORT_HEADER + exportRow(1, "435.0", "", "", "")).messages(),
            std::vector<std::string>{"2 error TxMHz: \"435.0\": Frequency is out of range."});
  EXPECT_TRUE(importNew(TWO_UHF, EXPORT_HEADER + exportRow(1, "435.0", "", "", ""), EXTENDED).result.accepted);
  // Under --extended a refusal says which range then holds.
  EXPECT_EQ(importNew(TWO_UHF, EXPORT_HEADER + exportRow(1, "425.0", "", "", ""), EXTENDED).messages(),
            std::vector<std::string>{
                "2 error TxMHz: \"425.0\": Frequency is out of range. With --extended the band is 430 to 480 MHz."});
  EXPECT_EQ(importNew(TWO_UHF, EXPORT_HEADER + exportRow(1, "460.0125", "", "251.0", ""), EXTENDED).messages(),
            std::vector<std::string>{"2 error TxTonegate: \"251.0\": WARNING ! Standard T.G frequency are 67.0 Hz - "
                                     "210.7 Hz With --extended a tone is 67.0 to 250.3 Hz."});
}

TEST(CsvImportFrequency, AdviceAndRefusalOfTheReceiveColumn) {
  // 153.600 MHz is within 40 kHz above 153.585 of the REF.OSC table: advice, and accepted.
  Imported r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "153.600", "153.600", "", ""));
  EXPECT_TRUE(r.result.accepted);
  EXPECT_EQ(r.messages(), std::vector<std::string>{
                              "2 warning RxMHz: \"153.600\": Select alternate REF.OSC (Option F7) for this frequency set"});
  r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "151.805", "15x", "", ""));
  EXPECT_EQ(r.messages(), std::vector<std::string>{"2 error RxMHz: \"15x\": Invalid data. Please enter numeric data."});
  // A transmit frequency whose receive side was refused cannot be saved.
  r = importNew(SCAN_VHF, EXPORT_HEADER + exportRow(1, "", "", "", "") + exportRow(2, "151.805", "0", "", ""));
  EXPECT_EQ(r.messages(), std::vector<std::string>{
                              "3 error RxMHz: Invalid TX/RX frequency pair. Please enter RX frequency."});
}

TEST(CsvImportRows, RowShapeAndChannelRefusalsNameTheLine) {
  struct Case {
    const char* name;
    SetupChoices setup;
    std::string csv;
    std::vector<std::string> messages;
  } cases[] = {
      {"short row", SCAN_VHF, EXPORT_HEADER + "1,151.805,151.805\n", {"2 error : 3 cells where the header has 15"}},
      {"long row", SCAN_VHF, EXPORT_HEADER + "1,151.805,151.805,,,Hi,No,No,No,No,1,No,No,No,No,extra\n",
       {"2 error : 16 cells where the header has 15"}},
      {"duplicate channel", SCAN_VHF,
       EXPORT_HEADER + exportRow(3, "151.805", "", "", "") + exportRow(3, "154.43", "", "", ""),
       {"3 error Channel: channel 3 is listed twice (first on line 2)"}},
      {"channel outside the radio", TWO_UHF, EXPORT_HEADER + exportRow(3, "460.0125", "", "", ""),
       {"2 error Channel: \"3\" is not a channel of the radio (1-2)"}},
      {"too many rows", TWO_UHF,
       LIST_HEADER + "0,A,460.0125,,0,,,,,,,,FM,,,High,\n1,B,460.0250,,0,,,,,,,,FM,,,High,\n"
                     "2,C,460.0375,,0,,,,,,,,FM,,,High,\n",
       {"4 error : more rows than the radio has channels (2)",
        "1 warning Name, Mode, TStep, Skip, Comment: the radio has no place for these columns; they are not imported"}},
      {"neither layout", SCAN_VHF, "A,B\n1,2\n",
       {"1 error : the header names neither TxMHz and RxMHz nor Frequency: not a channel table"}},
      {"a column twice", SCAN_VHF, "Channel,TxMHz,txmhz\n1,151.805,151.805\n",
       {"1 error txmhz: column named twice in the header",
        "1 warning RxMHz, TxTonegate, RxTonegate, Power, STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such "
        "columns in the file: the listed channels keep the New record's values for them, as the editor fills them in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Imported r = importNew(c.setup, c.csv);
    EXPECT_FALSE(r.result.accepted);
    EXPECT_EQ(r.messages(), c.messages);
  }
}

TEST(CsvImportRows, HeaderInAnyOrderAndCaseSemicolonsDecimalCommasBomAndCrlf) {
  const std::string csv =
      "\xEF\xBB\xBF" "rxtonegate;CHANNEL;txmhz;RxMhz;TxTonegate;power;Notes\r\n"
      "023;2;154,43;154,43;156,7;lo;first\r\n"
      ";1;\"151,805\";;;Hi;\r\n";
  Imported r = importNew(SCAN_VHF, csv);
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.messages(), (std::vector<std::string>{
                              "1 warning Notes: the radio has no place for this column; it is not imported",
                              "1 warning STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the "
                              "file: the listed channels keep the New record's values for them, as the editor fills them in"}));
  EXPECT_EQ(r.ch(1).tx_mhz, 151.805);
  EXPECT_EQ(r.ch(1).rx_mhz, 151.805);
  EXPECT_EQ(r.ch(2).tx_mhz, 154.43);
  EXPECT_EQ(fieldText(r.ch(2).tx_tg_text), "156.7");
  EXPECT_EQ(r.ch(2).tx_tg_value & TG_VALUE_MASK, 1567);
  EXPECT_EQ(fieldText(r.ch(2).rx_tg_text), "023");
  EXPECT_EQ(r.ch(2).power_bits & PWR_LOW, PWR_LOW);
}

// --- The channel-list layout -----------------------------------------------------------------

struct ListCase {
  const char* name;
  std::string row;  // Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Power
  double tx, rx;
  TgExpect txTg, rxTg;
  std::uint8_t power;
};

std::string listRow(const std::string& cells) {
  // Location and Name before, Mode, TStep, Skip after CrossMode, Comment at the end.
  std::vector<std::string> c;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = cells.find(',', start);
    c.push_back(cells.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string out = "1,Name";
  for (std::size_t i = 0; i < 10; ++i) out += "," + c[i];
  out += ",FM,5.00,," + c[10] + ",note\n";
  return out;
}

// On a 2-channel UHF radio without PLUS: transmit code 023 stores 19 (plain), I023 39; receive
// code 023 stores 39 (inverse on UHF), receive I023 19.
TEST(CsvImportList, DuplexToneModesCrossModesAndPolarity) {
  const ListCase cases[] = {
      {"simplex", "460.0125,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,High", 460.0125, 460.0125,
       {"", TG_NONE, 0}, {"", TG_NONE, 0}, 0},
      {"plus offset, tone", "460.0125,+,5.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,Low", 465.0125, 460.0125,
       {"100.0", TG_TONE, 1000}, {"", TG_NONE, 0}, PWR_LOW},
      {"minus offset, TSQL", "465.0125,-,5.000000,TSQL,88.5,131.8,023,NN,023,Tone->Tone,High", 460.0125, 465.0125,
       {"131.8", TG_TONE, 1318}, {"131.8", TG_TONE, 1318}, 0},
      {"split, DTCS NR", "460.0125,split,462.5500,DTCS,88.5,88.5,023,NR,025,Tone->Tone,High", 462.55, 460.0125,
       {"023", TG_CODE, 19}, {"I023", TG_INVERTED_CODE, 19}, 0},
      {"off, DTCS RN", "460.0125,off,0,DTCS,88.5,88.5,023,RN,025,Tone->Tone,High", 0.0, 460.0125,
       {"I023", TG_INVERTED_CODE, 39}, {"023", TG_CODE, 39}, 0},
      {"cross Tone->Tone", "460.0125,,0,Cross,100.0,88.5,023,NN,025,Tone->Tone,High", 460.0125, 460.0125,
       {"100.0", TG_TONE, 1000}, {"88.5", TG_TONE, 885}, 0},
      {"cross Tone->DTCS", "460.0125,,0,Cross,100.0,88.5,025,NN,023,Tone->DTCS,High", 460.0125, 460.0125,
       {"100.0", TG_TONE, 1000}, {"023", TG_CODE, 39}, 0},
      {"cross DTCS->Tone", "460.0125,,0,Cross,100.0,88.5,023,NN,025,DTCS->Tone,High", 460.0125, 460.0125,
       {"023", TG_CODE, 19}, {"88.5", TG_TONE, 885}, 0},
      {"cross DTCS->", "460.0125,,0,Cross,100.0,88.5,023,NN,025,DTCS->,High", 460.0125, 460.0125,
       {"023", TG_CODE, 19}, {"", TG_NONE, 0}, 0},
      {"cross ->Tone", "460.0125,,0,Cross,100.0,88.5,023,NN,025,->Tone,High", 460.0125, 460.0125,
       {"", TG_NONE, 0}, {"88.5", TG_TONE, 885}, 0},
      {"cross ->DTCS", "460.0125,,0,Cross,100.0,88.5,025,NR,023,->DTCS,High", 460.0125, 460.0125,
       {"", TG_NONE, 0}, {"I023", TG_INVERTED_CODE, 19}, 0},
      {"cross DTCS->DTCS", "460.0125,,0,Cross,100.0,88.5,023,RN,023,DTCS->DTCS,High", 460.0125, 460.0125,
       {"I023", TG_INVERTED_CODE, 39}, {"023", TG_CODE, 39}, 0},
      {"short code number", "460.0125,,0,DTCS,88.5,88.5,23,NN,023,Tone->Tone,High", 460.0125, 460.0125,
       {"023", TG_CODE, 19}, {"023", TG_CODE, 39}, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    Imported r = importNew(TWO_UHF, LIST_HEADER + listRow(c.row));
    ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
    const ChannelEntry& ch = r.ch(1);
    EXPECT_EQ(ch.tx_mhz, c.tx);
    EXPECT_EQ(ch.rx_mhz, c.rx);
    EXPECT_EQ(fieldText(ch.tx_tg_text), c.txTg.text);
    EXPECT_EQ(ch.tx_tg_kind, c.txTg.kind);
    EXPECT_EQ(ch.tx_tg_value & TG_VALUE_MASK, c.txTg.value);
    EXPECT_EQ(fieldText(ch.rx_tg_text), c.rxTg.text);
    EXPECT_EQ(ch.rx_tg_kind, c.rxTg.kind);
    EXPECT_EQ(ch.rx_tg_value & TG_VALUE_MASK, c.rxTg.value);
    EXPECT_EQ(ch.power_bits & PWR_LOW, c.power);
    EXPECT_EQ(r.messages(), std::vector<std::string>{
                                "1 warning Name, Mode, TStep, Skip, Comment: the radio has no place for these "
                                "columns; they are not imported"});
  }
}

TEST(CsvImportList, PlaceholdersOfUnusedColumnsAreNeverTaken) {
  // Tone mode Tone takes rToneFreq only: the cToneFreq and code columns hold placeholders
  // the radio would refuse (a tone out of range, a code of no table) and are not read.
  Imported r = importNew(TWO_UHF, LIST_HEADER + listRow("460.0125,,0,Tone,100.0,300.0,999,XX,999,Tone->Tone,High"));
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).rx_tg_kind, TG_NONE);
  EXPECT_EQ(fieldText(r.ch(1).rx_tg_text), "");
  // No tone mode: none of them.
  r = importNew(TWO_UHF, LIST_HEADER + listRow("460.0125,,0,,100.0,88.5,023,NN,023,Tone->Tone,High"));
  EXPECT_EQ(r.ch(1).tx_tg_kind, TG_NONE);
  EXPECT_EQ(r.ch(1).rx_tg_kind, TG_NONE);
}

TEST(CsvImportList, UnknownModesAreRefused) {
  struct Case {
    std::string row;
    std::string message;
  } cases[] = {
      {"460.0125,sideways,0,,,,,,,,High", "2 error Duplex: \"sideways\" is not empty, +, -, split or off"},
      {"460.0125,,0,DTCS-R,,,,,,,High", "2 error Tone: \"DTCS-R\" is not empty, Tone, TSQL, DTCS or Cross"},
      {"460.0125,,0,Cross,,,,,,Tone=>DTCS,High", "2 error CrossMode: \"Tone=>DTCS\" is not a cross mode"},
      {"460.0125,,0,DTCS,,,023,NX,,,High", "2 error DtcsPolarity: \"NX\" is not NN, NR, RN or RR"},
      {"460.0125,+,five,,,,,,,,High", "2 error Offset: \"five\": Invalid data. Please enter numeric data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Imported r = importNew(TWO_UHF, LIST_HEADER + listRow(c.row));
    EXPECT_FALSE(r.result.accepted);
    ASSERT_FALSE(r.messages().empty());
    EXPECT_EQ(r.messages()[0], c.message);
  }
}

// --- Export ----------------------------------------------------------------------------------

TEST(CsvExport, ValuesAsTheChannelScreenShowsThem) {
  Personality p = newPersonality(RT_TWO_CHANNEL, 0, 3);
  ChannelEntry& ch = p.channels[0];
  ch.tx_mhz = 460.0125;
  ch.rx_mhz = 465.0125;
  ch.tx_tg_kind = TG_CODE;
  ch.tx_tg_value = 19;  // transmit 023 on UHF without PLUS
  ch.rx_tg_kind = TG_TONE;
  ch.rx_tg_value = 1567;
  ch.power_bits = PWR_LOW | PWR_XTAL;
  ch.ste = 1;
  EXPECT_EQ(exportChannelTable(p),
            "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power,STE,DTMF,ANI,Busy,Table,Ind,Grp,Spr,Qck\r\n"
            "1,460.01250,465.01250,D023N,156.7,Lo,Yes,No,No,No,1,No,No,No,No\r\n"
            "2,,,,,Hi,No,No,No,No,1,No,No,No,No\r\n");
}

// N023 typed in the editor is no Tonegate; in a table n023 is code 023, so such a side is
// exported as none and imports back as no Tonegate.
TEST(CsvExport, ASideWithoutATonegateNeverReadsAsACode) {
  Personality p = newPersonality(RT_TWO_CHANNEL, 0, 3);
  p.channels[0].tx_mhz = p.channels[0].rx_mhz = 460.0125;
  setFieldText(p.channels[0].tx_tg_text, "N023");
  setFieldText(p.channels[0].rx_tg_text, "N");
  const std::string csv = exportChannelTable(p);
  EXPECT_NE(csv.find("\r\n1,460.01250,460.01250,none,N,"), std::string::npos) << csv;
  ChannelEntrySession s;
  startOpenedEntry(s, p);
  ASSERT_TRUE(importChannelTable(csv, s, ImportOptions{false, &p}).accepted);
  EXPECT_EQ(s.p.channels[0].tx_tg_kind, TG_NONE);
  EXPECT_EQ(fieldText(s.p.channels[0].rx_tg_text), "N");
}


// --into: the channel table is replaced, every byte outside it kept; channels the table does
// not list are emptied as the editor empties them (frequencies, Tonegates, options off).
TEST(CsvImportInto, ReplacesTheChannelTableAndKeepsEverythingElse) {
  Personality before;
  ASSERT_EQ(loadPersonality(std::string(MRQP_SOURCE_DIR) + "/samples/PATROL.MQP", before), LoadResult::LOADED);
  ChannelEntrySession s;
  startOpenedEntry(s, before);
  ImportResult r = importChannelTable(EXPORT_HEADER + exportRow(3, "460.0125", "465.0125", "025", "025"), s, ImportOptions{false, &before});
  ASSERT_TRUE(r.accepted);
  const PersonalityBytes a = encodePersonality(before), b = encodePersonality(s.p);
  constexpr std::size_t CHANNELS_START = 50, CHANNELS_END = 50 + 52 * 16;
  for (std::size_t i = 0; i < PERSONALITY_SIZE; ++i) {
    if (i < CHANNELS_START || i >= CHANNELS_END) {
      EXPECT_EQ(a[i], b[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(s.p.channels[2], before.channels[2]);  // channel 3 as it was
  for (int c : {0, 1, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(c + 1);
    const ChannelEntry& ch = s.p.channels[static_cast<std::size_t>(c)];
    EXPECT_EQ(ch.tx_mhz, 0.0);
    EXPECT_EQ(ch.rx_mhz, 0.0);
    EXPECT_EQ(fieldText(ch.tx_tg_text), "");
    EXPECT_EQ(fieldText(ch.rx_tg_text), "");
    EXPECT_EQ(ch.tx_tg_kind, TG_NONE);
    EXPECT_EQ(ch.rx_tg_kind, TG_NONE);
    EXPECT_EQ(ch.power_bits, 0);
  }
}


const std::string HEADER_COLUMNS[] = {"Channel", "TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE",
                                      "DTMF",    "ANI",   "Busy",  "Table",      "Ind",        "Grp",   "Spr", "Qck"};

// A table of the export layout without the column named lacking (none: every column).
std::string tableWithout(const std::string& lacking, const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  auto line = [&](const std::vector<std::string>& cells) {
    std::string l;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (HEADER_COLUMNS[i] == lacking) continue;
      l += (l.empty() ? "" : ",") + cells[i];
    }
    out += l + "\n";
  };
  line(std::vector<std::string>(std::begin(HEADER_COLUMNS), std::end(HEADER_COLUMNS)));
  for (const auto& r : rows) line(r);
  return out;
}

// Three channels on a 16-channel PLUS VHF radio: a simplex channel with a tone, Lo and STE; a
// receive-only channel with a receive tone; a duplex channel with inverted codes, ANI, Busy and
// table 2.
const std::vector<std::vector<std::string>> THREE_CHANNELS = {
    {"1", "151.805", "151.805", "100.0", "100.0", "Lo", "Yes", "No", "No", "No", "1", "No", "No", "No", "No"},
    {"2", "", "154.2625", "", "88.5", "Hi", "No", "Yes", "No", "No", "1", "No", "No", "No", "No"},
    {"3", "153.83", "154.16", "I051", "I051", "Hi", "No", "No", "Yes", "Yes", "2", "No", "No", "No", "No"},
};

Personality threeChannelRecord() {
  Imported r = importNew(SCAN_VHF, tableWithout("", THREE_CHANNELS));
  EXPECT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  return r.p;
}

Imported importInto(const Personality& p, const std::string& csv, ImportOptions o = {}) {
  ChannelEntrySession s;
  startOpenedEntry(s, p);
  o.original = &p;
  Imported out;
  out.result = importChannelTable(csv, s, o);
  out.p = s.p;
  return out;
}

// The value a column of the export layout stands for, as the record holds it.
std::vector<double> fieldOf(const ChannelEntry& ch, const std::string& column) {
  if (column == "TxMHz") return {ch.tx_mhz, double(ch.tx_5k_raster)};
  if (column == "RxMHz") return {ch.rx_mhz, double(ch.rx_5k_raster), double(ch.power_bits & PWR_XTAL)};
  if (column == "TxTonegate") return {double(ch.tx_tg_kind), double(ch.tx_tg_value & TG_VALUE_MASK), double(ch.tx_tg_text[0])};
  if (column == "RxTonegate") return {double(ch.rx_tg_kind), double(ch.rx_tg_value & TG_VALUE_MASK), double(ch.rx_tg_text[0])};
  if (column == "Power") return {double(ch.power_bits & PWR_LOW)};
  if (column == "STE") return {double(ch.ste)};
  if (column == "DTMF") return {double(ch.dtmf)};
  if (column == "ANI") return {double(ch.ani)};
  if (column == "Busy") return {double(ch.busy_lockout)};
  if (column == "Table") return {double(ch.tq4_table)};
  return {};
}

// --into with a column deleted: every listed channel keeps that field as it was, while the
// row's other cells (a Tonegate changed here) are typed; one warning says so.
TEST(CsvImportMissingColumn, IntoKeepsTheFieldOfEveryListedChannel) {
  const Personality before = threeChannelRecord();
  for (const char* lacking : {"TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE", "DTMF", "ANI", "Busy", "Table"}) {
    SCOPED_TRACE(lacking);
    const std::string changed = std::string(lacking) == "TxTonegate" ? "RxTonegate" : "TxTonegate";
    std::vector<std::vector<std::string>> rows = THREE_CHANNELS;
    const std::size_t col = std::string(changed) == "TxTonegate" ? 3 : 4;
    for (auto& r : rows) r[col] = "131.8";
    Imported r = importInto(before, tableWithout(lacking, rows));
    ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
    const std::string warning = std::string("1 warning ") + lacking +
                                ": no such column in the file: the listed channels keep these fields as they were";
    EXPECT_NE(std::find(r.messages().begin(), r.messages().end(), warning), r.messages().end())
        << ::testing::PrintToString(r.messages());
    for (int c = 1; c <= 3; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(fieldOf(r.ch(c), lacking), fieldOf(before.channels[static_cast<std::size_t>(c - 1)], lacking));
      EXPECT_EQ(fieldOf(r.ch(c), changed)[1], 1318);  // the cell that was there is typed
    }
  }
  // The receive-only channel stays receive-only without an RxMHz column.
  std::vector<std::vector<std::string>> rows = THREE_CHANNELS;
  rows[1][3] = "131.8";
  Imported r = importInto(before, tableWithout("RxMHz", rows));
  EXPECT_EQ(r.ch(2).tx_mhz, 0.0);
  EXPECT_EQ(r.ch(2).rx_mhz, 154.2625);
  // A channel the record does not use yet: the editor would fill its receive side in from the
  // transmit one; without the receive column it stays as it was, none.
  rows = THREE_CHANNELS;
  rows.push_back({"4", "151.175", "", "103.5", "", "Hi", "No", "No", "No", "No", "1", "No", "No", "No", "No"});
  r = importInto(before, tableWithout("RxTonegate", rows));
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(4).tx_tg_value & TG_VALUE_MASK, 1035);
  EXPECT_EQ(r.ch(4).rx_tg_kind, TG_NONE);
  EXPECT_EQ(fieldText(r.ch(4).rx_tg_text), "");
  EXPECT_EQ(r.ch(4).rx_mhz, 151.175);  // the RxMHz column is there: its empty cell is filled in
  r = importInto(before, tableWithout("RxMHz", rows));
  EXPECT_FALSE(r.result.accepted);
  EXPECT_EQ(r.messages()[0], "5 error RxMHz: Invalid TX/RX frequency pair. Please enter RX frequency.");
}

// --new: a missing column gives the New record's value (No, Hi); the warning says so.
TEST(CsvImportMissingColumn, NewTakesTheNewRecordsValue) {
  Imported r = importNew(SCAN_VHF, "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,DTMF\n1,151.805,151.805,023,023,Yes\n");
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.messages(), std::vector<std::string>{
                              "1 warning Power, STE, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the "
                              "file: the listed channels keep the New record's values for them, as the editor fills them in"});
  EXPECT_EQ(r.ch(1).power_bits & PWR_LOW, 0);
  EXPECT_EQ(r.ch(1).ste, 0);
  EXPECT_EQ(r.ch(1).dtmf, 1);
  EXPECT_EQ(r.ch(1).tq4_table, 0);
}

// Rows of empty cells (spreadsheets leave them under a table) are skipped anywhere without a
// word; the summary counts the channels that hold something.
TEST(CsvImportRows, BlankRowsAreSkippedAndOnlyChannelsInUseCounted) {
  const std::string csv = ",,,,\n" + EXPORT_HEADER.substr(0, 36) + "\n" + ",,,,\n" +
                          "1,151.805,151.805,100.0,100.0\n" + " , ,,,\n" + "2,154.43,,,\n" + "3,,,,\n" + ",,,,\n" +
                          ",,,,\n";
  Imported r = importNew(SCAN_VHF, csv);
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.result.rows, 3);
  EXPECT_EQ(r.result.imported, 2);
  EXPECT_EQ(r.ch(2).rx_mhz, 154.43);
  for (const ImportFinding& f : r.result.findings) EXPECT_EQ(f.line, 2) << f.message;  // the header's
  // Rows without a Channel column fill the channels in order: a blank row takes none.
  r = importNew(SCAN_VHF, "TxMHz,RxMHz\n151.805,\n,\n154.43,\n");
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(2).tx_mhz, 154.43);
}

// A channel whose cells are what the export writes for it keeps its bytes, whatever typing
// them gives: a frequency's last bit, a Tonegate kept without its text, a text in code page 437.
TEST(CsvImportRoundTrip, ExportThenImportLeavesTheRecordByteForByte) {
  Personality p = threeChannelRecord();
  p.channels[0].tx_mhz = std::nextafter(151.805, 200.0);
  p.channels[0].rx_mhz = std::nextafter(151.805, 0.0);
  p.channels[0].tx_tg_text.fill('\0');  // a record read from a radio keeps no texts
  p.channels[0].rx_tg_text.fill('\0');
  setFieldText(p.channels[1].tx_tg_text, "N\x82");  // none, written N and e-acute in code page 437
  const std::string csv = exportChannelTable(p);
  EXPECT_NE(csv.find("\r\n2,,154.26250,N\xC3\xA9,88.5,"), std::string::npos) << csv;
  Imported r = importInto(p, csv);
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(encodePersonality(r.p), encodePersonality(p));
  // A changed cell is typed: the channel is what the editor makes of its cells.
  std::string changed = csv;
  changed.replace(changed.find(",100.0,100.0,"), 13, ",103.5,100.0,");
  r = importInto(p, changed);
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).tx_mhz, 151.805);
  EXPECT_EQ(fieldText(r.ch(1).tx_tg_text), "103.5");
  EXPECT_EQ(fieldText(r.ch(1).rx_tg_text), "100.0");
  EXPECT_EQ(r.ch(2), p.channels[1]);
}

// A refused transmit frequency is taken back: the channel holds none afterwards, so that
// nothing after it is judged against a value that was refused.
TEST(CsvImportFrequency, ARefusedTransmitFrequencyIsTakenBack) {
  ChannelEntrySession s;
  startNewEntry(s, SCAN_VHF);
  ImportResult r = importChannelTable(EXPORT_HEADER + exportRow(1, "151.8051", "", "", ""), s, {});
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(s.p.channels[0].tx_mhz, 0.0);
  EXPECT_EQ(s.p.channels[0].rx_mhz, 0.0);
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].message, "\"151.8051\": Incorrect channel spacing.");
}

// Rows past the radio's channels are one finding naming the lines; each is counted refused,
// and so is a header refusal.
TEST(CsvImportRows, RowsPastTheRadioAreOneFindingAndHeaderRefusalsCount) {
  std::string csv = "TxMHz,RxMHz\n";
  for (int i = 0; i < 200; ++i) csv += "460.0125,\n";
  Imported r = importNew(TWO_UHF, csv);
  ASSERT_FALSE(r.messages().empty());
  EXPECT_EQ(r.messages()[0], "4 error : more rows than the radio has channels (2): lines 4 to 201 (198 rows)");
  EXPECT_EQ(r.result.refused, 198);
  r = importNew(TWO_UHF, "TxMHz,txmhz\n460.0125,460.0125\n");
  EXPECT_EQ(r.result.refused, 1);
  r = importNew(TWO_UHF, "Name\nx\n");
  EXPECT_EQ(r.result.refused, 1);
}


// A record read from a 2- or 8-channel PLUS radio holds the radio's 10 Hz placeholder tone on
// each transmit side without a Tonegate; the editor saves none there, and so does an import
// into such a record that leaves the side as it is (its column deleted).
TEST(CsvImportTonegate, ThePlaceholderToneOfPlusRadiosIsNotSaved) {
  for (auto type : {RT_TWO_CHANNEL, RT_EIGHT_CHANNEL}) {
    SCOPED_TRACE(static_cast<int>(type));
    Personality p = newPersonality(type, 1, 1);
    ChannelEntry& ch = p.channels[0];
    ch.tx_mhz = ch.rx_mhz = 151.805;
    ch.tx_5k_raster = ch.rx_5k_raster = 1;
    ch.tx_tg_kind = TG_TONE;
    ch.tx_tg_value = 100;
    ch.rx_tg_kind = TG_TONE;
    ch.rx_tg_value = 1000;
    setFieldText(ch.rx_tg_text, "100.0");
    // Exported as no Tonegate; its own table imported back keeps the record as it was.
    const std::string csv = exportChannelTable(p);
    EXPECT_NE(csv.find("\r\n1,151.80500,151.80500,,100.0,"), std::string::npos) << csv;
    Imported same = importInto(p, csv);
    ASSERT_TRUE(same.result.accepted) << ::testing::PrintToString(same.messages());
    EXPECT_EQ(encodePersonality(same.p), encodePersonality(p));
    Imported r = importInto(p, "Channel,TxMHz,RxMHz,RxTonegate\n1,151.805,151.805,103.5\n");
    ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
    EXPECT_EQ(r.ch(1).tx_tg_kind, TG_NONE);
    EXPECT_EQ(r.ch(1).tx_tg_value & TG_VALUE_MASK, 0);
    EXPECT_EQ(r.ch(1).rx_tg_value & TG_VALUE_MASK, 1035);
  }
}

// The channel-list layout has no columns for the options after Power: imported --into a
// record, the listed channels keep them (channel 1's STE here); the warning names them.
TEST(CsvImportMissingColumn, TheListLayoutKeepsTheOptionsItHasNoColumnsFor) {
  const Personality before = threeChannelRecord();
  ASSERT_EQ(before.channels[0].ste, 1);
  Imported r = importInto(before, LIST_HEADER + listRow("151.805,,0,TSQL,88.5,103.5,023,NN,023,Tone->Tone,Low"));
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).ste, 1);
  EXPECT_EQ(r.ch(1).tx_tg_value & TG_VALUE_MASK, 1035);
  EXPECT_EQ(r.ch(1).power_bits & PWR_LOW, PWR_LOW);
  EXPECT_EQ(r.messages(), (std::vector<std::string>{
                              "1 warning Name, Mode, TStep, Skip, Comment: the radio has no place for these "
                              "columns; they are not imported",
                              "1 warning STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the "
                              "file: the listed channels keep these fields as they were"}));
  // Without a Tone column both Tonegates stay as they were.
  r = importInto(before, "Location,Frequency,Power\n1,151.805,Low\n");
  ASSERT_TRUE(r.result.accepted) << ::testing::PrintToString(r.messages());
  EXPECT_EQ(r.ch(1).tx_tg_value & TG_VALUE_MASK, 1000);
  EXPECT_EQ(r.ch(1).rx_tg_value & TG_VALUE_MASK, 1000);
  EXPECT_EQ(r.messages(), std::vector<std::string>{
                              "1 warning Tone, STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in "
                              "the file: the listed channels keep these fields as they were"});
}

}  // namespace
}  // namespace mrqp
