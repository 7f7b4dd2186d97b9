// mrqpcsv end to end with the files people make of an export: rewritten by a spreadsheet's
// General format in both layouts, with a column deleted, and the round trip of records read
// back from mrqpsim, converted by mrqpconv and restored from the log by mrqplog. mrqpdiff
// judges what an import changed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

const std::string SAMPLES = std::string(MRQP_SOURCE_DIR) + "/samples/";
const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";

std::string readText(const std::string& path) {
  std::vector<std::uint8_t> b = readBytes(path);
  return std::string(b.begin(), b.end());
}

void writeText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end())));
}

std::vector<std::string> split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at = s.find(by); at != std::string::npos; at = s.find(by, start)) {
    out.push_back(s.substr(start, at - start));
    start = at + by.size();
  }
  if (start < s.size()) out.push_back(s.substr(start));
  return out;
}

std::string join(const std::vector<std::string>& cells, const std::string& by) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? by : "") + cells[i];
  return out;
}

// Every cell that reads as a number written as a spreadsheet's General format writes it:
// 151.80500 is 151.805, 67.0 is 67, 025 is 25; text (D025N, I025, Yes) stays.
std::string generalFormat(const std::string& csv) {
  std::vector<std::string> lines = split(csv, "\r\n");
  for (std::string& line : lines) {
    std::vector<std::string> cells = split(line + ",", ",");
    if (!line.empty() && line.back() == ',') cells.push_back("");
    for (std::string& c : cells) {
      char* end = nullptr;
      const double v = std::strtod(c.c_str(), &end);
      if (c.empty() || *end != '\0' || c.find_first_not_of("0123456789.") != std::string::npos) continue;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15g", v);
      c = buf;
    }
    line = join(cells, ",");
  }
  return join(lines, "\r\n") + "\r\n";
}

// The export layout's table with the column named lacking left out.
std::string withoutColumn(const std::string& csv, const std::string& lacking) {
  std::vector<std::string> lines = split(csv, "\r\n");
  const std::vector<std::string> header = split(lines[0], ",");
  std::size_t at = 0;
  while (at < header.size() && header[at] != lacking) ++at;
  EXPECT_LT(at, header.size()) << lacking;
  for (std::string& line : lines) {
    std::vector<std::string> cells = split(line + ",", ",");
    if (at < cells.size()) cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
    line = join(cells, ",");
  }
  return join(lines, "\r\n") + "\r\n";
}

// The export layout's table with the cells of column name of rows with a frequency set by
// change (given the row's cells by column name).
std::string withCells(const std::string& csv, const std::string& name,
                      const std::function<std::string(const std::vector<std::string>&, const std::vector<std::string>&)>& change) {
  std::vector<std::string> lines = split(csv, "\r\n");
  const std::vector<std::string> header = split(lines[0], ",");
  std::size_t at = 0;
  while (at < header.size() && header[at] != name) ++at;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = split(lines[i] + ",", ",");
    if (cells.size() < header.size()) cells.resize(header.size());
    if (cells[1].empty() && cells[2].empty()) continue;
    cells[at] = change(header, cells);
    lines[i] = join(cells, ",");
  }
  return join(lines, "\r\n") + "\r\n";
}

std::string cellOf(const std::vector<std::string>& header, const std::vector<std::string>& cells,
                   const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return cells[i];
  return {};
}

class CsvExchange : public RadioProgramTest {
 protected:
  ConsoleRun run(const std::string& program, const std::vector<std::string>& args) {
    TempDir logs;
    return runConsoleProgram(dir->path(), program, program, args, logs.path());
  }
  ConsoleRun csv(const std::vector<std::string>& args) { return run("mrqpcsv", args); }
  void copySample(const std::string& name, const std::string& as) {
    fs::copy_file(SAMPLES + name, path(as), fs::copy_options::overwrite_existing);
  }
  // Export, import --into the same file: accepted and every byte as it was.
  void expectRoundTrip(const std::string& file) {
    const std::vector<std::uint8_t> before = readBytes(path(file));
    ASSERT_EQ(before.size(), PERSONALITY_SIZE);
    ConsoleRun out = csv({"export", file, "-o", "round.csv"});
    ASSERT_EQ(out.status, 0) << out.err;
    ConsoleRun in = csv({"import", "round.csv", "--into", file});
    EXPECT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(in.out.find("error"), std::string::npos) << in.out;
    EXPECT_EQ(readBytes(path(file)), before);
  }
};

// The samples exported and saved again by a spreadsheet: frequencies lose their trailing
// zeros, tones their ".0"; the codes, exported as D025N and D025I, stay text. Imported into a
// copy, every field is as it was.
TEST_F(CsvExchange, ASpreadsheetsGeneralFormatChangesNothingInTheExportLayout) {
  for (const char* sample : {"PATROL.MQP", "TWOCH.MQP", "FIRE1.MQP"}) {
    SCOPED_TRACE(sample);
    copySample(sample, "ORIGINAL.MQP");
    copySample(sample, "COPY.MQP");
    ASSERT_EQ(csv({"export", "ORIGINAL.MQP", "-o", "exported.csv"}).status, 0);
    const std::string general = generalFormat(readText(path("exported.csv")));
    EXPECT_FALSE(std::regex_search(general, std::regex("\\.[0-9]*0[,\r]"))) << general;  // no trailing zero
    writeText(path("sheet.csv"), general);
    ConsoleRun r = csv({"import", "sheet.csv", "--into", "COPY.MQP"});
    EXPECT_EQ(r.status, 0) << r.out;
    ConsoleRun diff = run("mrqpdiff", {"COPY.MQP", "ORIGINAL.MQP"});
    EXPECT_EQ(diff.status, 0) << diff.out;
    EXPECT_EQ(diff.out, "");
  }
}

// A table written with codes as 025, as earlier exports wrote them, through the same
// spreadsheet: 25 is no tone and refused naming both readings; 76 is a tone as well as the code
// 076 and named so. Nothing is written.
TEST_F(CsvExchange, CodesWithoutTheirLeadingZeroAreNamedNeverChangedInSilence) {
  copySample("PATROL.MQP", "COPY.MQP");
  const std::vector<std::uint8_t> before = readBytes(path("COPY.MQP"));
  const std::string earlier =
      "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power,STE,DTMF,ANI,Busy,Table,Ind,Grp,Spr,Qck\r\n"
      "1,453.10000,458.10000,131.8,131.8,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "2,453.30000,453.30000,131.8,131.8,Lo,No,No,No,No,1,No,No,No,No\r\n"
      "3,460.01250,465.01250,025,025,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "4,460.12500,465.12500,I025,I025,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "5,462.55000,462.55000,67.0,,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "6,,453.90000,,076,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "7,,,,,Hi,No,No,No,No,1,No,No,No,No\r\n"
      "8,,,,,Hi,No,No,No,No,1,No,No,No,No\r\n";
  writeText(path("sheet.csv"), generalFormat(earlier));
  ConsoleRun r = csv({"import", "sheet.csv", "--into", "COPY.MQP"});
  EXPECT_EQ(r.status, 1);
  const std::string zeros = " A spreadsheet drops leading zeros: format the column as text.\n";
  EXPECT_EQ(r.out,
            "sheet.csv:4: error: TxTonegate: 25: not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); a code is "
            "written 025 or D025N." + zeros +
            "sheet.csv:4: error: RxTonegate: 25: not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); a code is "
            "written 025 or D025N." + zeros +
            "sheet.csv:6: warning: TxTonegate: 67: taken as the tone 67.0 Hz; the code 067 is written 067 or D067N." +
            zeros + "sheet.csv:7: warning: RxTonegate: 76: taken as the tone 76.0 Hz; the code 076 is written 076 or "
            "D076N." + zeros + "sheet.csv: 0 channels imported, 2 warned, 1 refused; COPY.MQP not written\n");
  EXPECT_EQ(readBytes(path("COPY.MQP")), before);
}

// The same channels as a repeater list writes them, numbers in the General format (offsets,
// whole tones, codes without their zero), imported into a copy: every field as it was. The
// options the list has no columns for (TWOCH's STE) are kept.
TEST_F(CsvExchange, ASpreadsheetsGeneralFormatChangesNothingInTheChannelListLayout) {
  const std::string header =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
      "Mode,TStep,Skip,Power,Comment\r\n";
  const struct {
    const char* sample;
    std::string list;
  } cases[] = {
      {"TWOCH.MQP", header + "1,SIMPLEX,146.52,,0,TSQL,100,100,23,NN,23,Tone->Tone,FM,5,,High,\r\n"
                             "2,RPT,147.24,+,0.6,DTCS,88.5,88.5,155,RR,155,Tone->Tone,FM,5,,High,\r\n"},
      {"PATROL.MQP", header + "1,DISPATCH,458.1,-,5,TSQL,88.5,131.8,23,NN,23,Tone->Tone,NFM,12.5,,High,\r\n"
                              "2,CAR-CAR,453.3,,0,TSQL,88.5,131.8,23,NN,23,Tone->Tone,NFM,12.5,,Low,\r\n"
                              "3,RPT,465.0125,-,5,DTCS,88.5,88.5,25,NN,25,Tone->Tone,NFM,12.5,,High,\r\n"
                              "4,RPT,465.125,-,5,DTCS,88.5,88.5,25,RR,25,Tone->Tone,NFM,12.5,,High,\r\n"
                              "5,SIMPLEX,462.55,,0,Tone,67,88.5,23,NN,23,Tone->Tone,NFM,12.5,,High,\r\n"
                              "6,LISTEN,453.9,off,0,Cross,88.5,88.5,23,NN,76,->DTCS,NFM,12.5,,High,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    copySample(c.sample, "ORIGINAL.MQP");
    copySample(c.sample, "COPY.MQP");
    writeText(path("list.csv"), c.list);
    ConsoleRun r = csv({"import", "list.csv", "--into", "COPY.MQP"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("warning: STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the file: "
                         "the listed channels keep these fields as they were"),
              std::string::npos)
        << r.out;
    ConsoleRun diff = run("mrqpdiff", {"COPY.MQP", "ORIGINAL.MQP"});
    EXPECT_EQ(diff.status, 0) << diff.out;
    EXPECT_EQ(diff.out, "");
  }
}

// Each column of FIRE1's table deleted in turn while another column changes (Power flipped on
// every channel in use; channel 6's transmit Tonegate where Power is the one deleted):
// imported into a copy, mrqpdiff shows only the changed column, and the warning names the
// deleted one.
TEST_F(CsvExchange, AMissingColumnLeavesItsFieldAsItWasInto) {
  const char* columns[] = {"TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE", "DTMF",
                           "ANI",   "Busy",  "Table",      "Ind",        "Grp",   "Spr", "Qck"};
  copySample("FIRE1.MQP", "ORIGINAL.MQP");
  ASSERT_EQ(csv({"export", "ORIGINAL.MQP", "-o", "exported.csv"}).status, 0);
  const std::string exported = readText(path("exported.csv"));
  for (const std::string lacking : columns) {
    SCOPED_TRACE(lacking);
    std::string changed;
    if (lacking == "Power") {
      changed = withCells(exported, "TxTonegate", [](const auto& h, const auto& cells) {
        return cellOf(h, cells, "Channel") == "6" ? std::string("100.0") : cellOf(h, cells, "TxTonegate");
      });
    } else {
      changed = withCells(exported, "Power",
                          [](const auto& h, const auto& cells) { return cellOf(h, cells, "Power") == "Hi" ? "Lo" : "Hi"; });
    }
    copySample("FIRE1.MQP", "COPY.MQP");
    writeText(path("sheet.csv"), withoutColumn(changed, lacking));
    ConsoleRun r = csv({"import", "sheet.csv", "--into", "COPY.MQP"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("sheet.csv:1: warning: " + lacking +
                         ": no such column in the file: the listed channels keep these fields as they were\n"),
              std::string::npos)
        << r.out;
    ConsoleRun diff = run("mrqpdiff", {"ORIGINAL.MQP", "COPY.MQP"});
    EXPECT_EQ(diff.status, 1) << diff.out;
    const std::vector<std::string> lines = split(diff.out, "\n");
    EXPECT_EQ(lines.size(), lacking == "Power" ? 1u : 6u) << diff.out;  // FIRE1 has six channels in use
    for (const std::string& line : lines) {
      if (lacking == "Power") EXPECT_EQ(line.rfind("channel 6  ", 0), 0u) << line;
      else EXPECT_NE(line.find("  Pw  "), std::string::npos) << line;
    }
  }
}

// The same with --new: a deleted column gives what a New record's channel gets when the
// other fields are typed, the same as the column holding those values (empty frequencies, the
// receive Tonegate filled in from the transmit one, Hi, No, table 1).
TEST_F(CsvExchange, AMissingColumnTakesTheNewRecordsValueNew) {
  const struct {
    const char* column;
    std::function<std::string(const std::vector<std::string>&, const std::vector<std::string>&)> newValue;
  } cases[] = {
      {"TxMHz", [](const auto&, const auto&) { return std::string(); }},
      {"RxMHz", [](const auto&, const auto&) { return std::string(); }},
      {"TxTonegate", [](const auto&, const auto&) { return std::string(); }},
      {"RxTonegate", [](const auto& h, const auto& cells) { return cellOf(h, cells, "TxTonegate"); }},
      {"Power", [](const auto&, const auto&) { return std::string("Hi"); }},
      {"STE", [](const auto&, const auto&) { return std::string("No"); }},
      {"ANI", [](const auto&, const auto&) { return std::string("No"); }},
      {"Table", [](const auto&, const auto&) { return std::string("1"); }},
      {"Ind", [](const auto&, const auto&) { return std::string("No"); }},
  };
  copySample("FIRE1.MQP", "ORIGINAL.MQP");
  ASSERT_EQ(csv({"export", "ORIGINAL.MQP", "-o", "exported.csv"}).status, 0);
  const std::string exported = readText(path("exported.csv"));
  const std::vector<std::string> setup = {"--size", "16", "--band", "150-174", "--force"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    std::vector<std::string> lacking = {"import", "lacking.csv", "--new", "LACKING.MQP"};
    std::vector<std::string> full = {"import", "full.csv", "--new", "FULL.MQP"};
    lacking.insert(lacking.end(), setup.begin(), setup.end());
    full.insert(full.end(), setup.begin(), setup.end());
    writeText(path("lacking.csv"), withoutColumn(exported, c.column));
    writeText(path("full.csv"), withCells(exported, c.column, c.newValue));
    ConsoleRun a = csv(lacking);
    ConsoleRun b = csv(full);
    EXPECT_EQ(a.status, b.status) << a.out << b.out;
    EXPECT_NE(a.out.find("lacking.csv:1: warning: " + std::string(c.column) +
                         ": no such column in the file: the listed channels keep the New record's values for them, "
                         "as the editor fills them in\n"),
              std::string::npos)
        << a.out;
    if (a.status != 0) continue;  // both refused alike (FIRE1's Type-Q4 decodes want their table)
    ConsoleRun diff = run("mrqpdiff", {"LACKING.MQP", "FULL.MQP"});
    EXPECT_EQ(diff.status, 0) << diff.out;
  }
}

struct RadioCase {
  const char* sample;
  std::vector<std::string> radio;
  std::vector<std::uint8_t> settings;  // mrqp.ovr: extension, radio type, PLUS, COM1, band
};

const RadioCase RADIO_CASES[] = {
    {"FIRE1", {"--model", "Scan16"}, {'M', 'Q', 'P', 0, 2, 0, 1, 0, 1, 0, 1, 0}},
    {"PATROL", {"--model", "Standard8"}, {'M', 'Q', 'P', 0, 1, 0, 0, 0, 1, 0, 3, 0}},
    {"TWOCH", {"--model", "Plus2"}, {'M', 'Q', 'P', 0, 0, 0, 1, 0, 1, 0, 0, 0}},
};

// A record read back from a radio holds no Tonegate texts, the radio's own frequencies and,
// from a PLUS radio of 2 or 8 channels, the placeholder tone: exported and imported into
// itself it keeps every byte.
TEST_F(CsvExchange, ARecordReadBackFromARadioGoesOutAndBackInUnchanged) {
  for (const RadioCase& c : RADIO_CASES) {
    SCOPED_TRACE(c.sample);
    freshFolder();
    const std::string file = std::string(c.sample) + ".MQP";
    copySample(file, file);
    writeBytes(path("mrqp.ovr"), c.settings);
    startRadio(c.radio);
    auto w = runProgram("mrqpwt", {file, "TXTGSW_FIX", FIX_ALL});
    ASSERT_EQ(exitStatus(*w), 1) << w->capture().dump();
    sim->finish();
    writeBytes(path("radio.in"), sim->memory());
    std::vector<std::string> options = c.radio;
    options.insert(options.end(), {"--memory", path("radio.in")});
    startRadio(options);
    auto r = runProgram("mrqprd", {"BACK.MQP"});
    ASSERT_EQ(exitStatus(*r), 1) << r->capture().dump();
    sim->finish();
    // The read-back differs from the sample as the radio keeps it (no texts).
    EXPECT_NE(readBytes(path("BACK.MQP")), readBytes(path(file)));
    expectRoundTrip("BACK.MQP");

    // The same record restored from the log of the programming run.
    ConsoleRun restored = run("mrqplog", {"restore", "1", "-o", "LOGGED.MQP"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    expectRoundTrip("LOGGED.MQP");
  }
}

// An .MQS file of the earlier programmer, converted: the converter writes Tonegate texts of
// its own (from its code list), which the export shows as the editor does.
TEST_F(CsvExchange, AConvertedRecordGoesOutAndBackInUnchanged) {
  // Format B (1418 bytes): band at 42, channel records of 62 bytes from 44.
  std::vector<std::uint8_t> old(1418, 0);
  old[42] = 1;  // 150-174
  auto channel = [&](int n, double tx, double rx, std::int16_t txKind, std::uint16_t txValue, std::int16_t rxKind,
                     std::uint16_t rxValue, std::uint8_t ste) {
    const std::size_t at = 44 + 62 * static_cast<std::size_t>(n);
    std::memcpy(&old[at], &tx, 8);
    std::memcpy(&old[at + 8], &rx, 8);
    std::memcpy(&old[at + 28], &txValue, 2);
    std::memcpy(&old[at + 30], &rxValue, 2);
    const std::int16_t raster = 1;
    std::memcpy(&old[at + 32], &raster, 2);
    std::memcpy(&old[at + 34], &raster, 2);
    std::memcpy(&old[at + 36], &txKind, 2);
    std::memcpy(&old[at + 38], &rxKind, 2);
    old[at + 42] = ste;
  };
  channel(0, 151.805, 151.805, TG_TONE, 1000, TG_TONE, 1000, 1);
  channel(1, 154.43, 154.43, TG_CODE, 39, TG_CODE, 39, 0);
  channel(2, 153.83, 154.16, TG_INVERTED_CODE, 19, TG_INVERTED_CODE, 19, 0);
  channel(3, 0.0, 154.2625, TG_NONE, 0, TG_TONE, 885, 0);
  ASSERT_TRUE(writeBytes(path("OLD.MQS"), old));
  ConsoleRun conv = run("mrqpconv", {});
  ASSERT_EQ(conv.status, 0) << conv.out;
  Personality p;
  ASSERT_EQ(loadPersonality(path("OLD.MQP"), p), LoadResult::LOADED);
  EXPECT_EQ(p.channels[1].rx_mhz, 154.43);
  expectRoundTrip("OLD.MQP");
}

// The text of the manual page's blocks kept as they are (.nf to .fi) after the heading, in
// order, with the page's escapes for a minus and a backslash undone.
std::vector<std::string> manualBlocks(const std::string& heading) {
  std::vector<std::string> blocks;
  std::istringstream in(readText(std::string(MRQP_SOURCE_DIR) + "/doc/mrqpcsv.1"));
  std::string line, block;
  bool under = false, inBlock = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) under = line == ".SH " + heading;
    if (!under) continue;
    if (line == ".nf") {
      inBlock = true;
      block.clear();
    } else if (line == ".fi" && inBlock) {
      inBlock = false;
      blocks.push_back(block);
    } else if (inBlock) {
      for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at + 1))
        line.replace(at, 2, "-");
      block += line + "\n";
    }
  }
  return blocks;
}

// The manual page's example report is what the program prints for the page's plan.csv,
// imported into FIRE1 (16 channels, 150-174 MHz) as FLEET1.MQP.
TEST_F(CsvExchange, TheManualPagesExampleIsWhatTheProgramPrints) {
  const std::vector<std::string> blocks = manualBlocks("REPORT");
  ASSERT_EQ(blocks.size(), 2u);
  writeText(path("plan.csv"), blocks[0]);
  copySample("FIRE1.MQP", "FLEET1.MQP");
  const std::string command = "$ mrqpcsv import plan.csv --into FLEET1.MQP\n";
  ASSERT_EQ(blocks[1].rfind(command, 0), 0u) << blocks[1];
  ConsoleRun r = csv({"import", "plan.csv", "--into", "FLEET1.MQP"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, blocks[1].substr(command.size()));
}

}  // namespace
}  // namespace mrqp::test
