// The personality file mrqpwt saves back after programming, read by every reader: PATROL and
// a record with every kind of Tonegate programmed into each model of simulated radio with
// every question answered Y. The editor (opening the saved file), the report, the CSV export
// and a compare with the radio name the Tonegates the editor showed for the file before.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codetables.h"
#include "personality.h"
#include "radiotestutil.h"
#include "recordcheck.h"

namespace mrqp::test {
namespace {

const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";
const std::string Q_SCAN = "WARNING: Non-scan personality going to scan radio";
const std::string Q_TWO = "Radio/personality mismatch. Only 2 chans active";
const std::string Q_EIGHT = "Radio/personality mismatch. Only 8 chans active";
const std::string Q_AVAILABLE = "Radio/personality mismatch. Only 2 chans available";
const std::string Q_PLUS = "Radio/personality mismatch. PLUS options disabled.";

// A Tonegate as the editor stores it on a record of band 1 with PLUS.
void putTonegate(ChannelEntry& c, TgSide side, int kind, std::uint16_t number) {
  const bool tx = side == TgSide::TRANSMIT;
  std::uint16_t value = kind == TG_TONE ? number : storedCodeValue(side, kind, number, 1, true);
  (tx ? c.tx_tg_kind : c.rx_tg_kind) = static_cast<std::int16_t>(kind);
  (tx ? c.tx_tg_value : c.rx_tg_value) = value;
  setFieldText(tx ? c.tx_tg_text : c.rx_tg_text,
               kind == TG_TONE ? toneText(value) : codeText(side, kind, value, 1, true));
}

// A 3-16 channel record with PLUS on VHF 150-174 holding every kind of Tonegate on both
// sides: codes, inverted codes, tones, none, a code typed as one of its aliases, a
// receive-only channel, and a Type-Q4 table not in KT format (its tone D hidden).
Personality everyKindRecord() {
  Personality p = recordWithOneChannel(RT_SCAN, 1);
  const double mhz[] = {151.805, 151.83, 151.855, 151.88, 151.905, 151.93};
  for (int k = 0; k < 6; ++k) {
    ChannelEntry& c = p.channels[k];
    c.rx_mhz = mhz[k];
    c.tx_mhz = k == 3 ? 0.0 : mhz[k];
    c.rx_5k_raster = c.tx_5k_raster = 1;
  }
  putTonegate(p.channels[0], TgSide::TRANSMIT, TG_CODE, 23);
  putTonegate(p.channels[0], TgSide::RECEIVE, TG_CODE, 23);
  putTonegate(p.channels[1], TgSide::TRANSMIT, TG_INVERTED_CODE, 51);
  putTonegate(p.channels[1], TgSide::RECEIVE, TG_INVERTED_CODE, 51);
  putTonegate(p.channels[2], TgSide::TRANSMIT, TG_TONE, 1567);
  putTonegate(p.channels[2], TgSide::RECEIVE, TG_TONE, 1567);
  putTonegate(p.channels[3], TgSide::RECEIVE, TG_CODE, 246);
  putTonegate(p.channels[4], TgSide::TRANSMIT, TG_TONE, 1000);
  putTonegate(p.channels[4], TgSide::RECEIVE, TG_INVERTED_CODE, 155);
  putTonegate(p.channels[5], TgSide::TRANSMIT, TG_CODE, 754);  // 076
  putTonegate(p.channels[5], TgSide::RECEIVE, TG_INVERTED_CODE, 731);  // I447
  p.tq4_table2_not_kt = 1;
  p.tq4_table2_tones = {1000.0, 1500.0, 800.0, 0.0};
  return p;
}

Personality patrol() {
  Personality p;
  EXPECT_EQ(loadPersonality(std::string(MRQP_SOURCE_DIR) + "/samples/PATROL.MQP", p),
            LoadResult::LOADED);
  return p;
}

struct Target {
  const char* name;
  std::vector<std::string> radio;  // mrqpsim options
  int channels;                    // channels the radio holds
};

const Target TARGETS[] = {
    {"Scan16", {"--model", "Scan16"}, 16},
    {"Consolidated16", {"--model", "Consolidated", "--capacity", "16"}, 16},
    {"Consolidated8", {"--model", "Consolidated", "--capacity", "8"}, 8},
    {"Consolidated2", {"--model", "Consolidated", "--capacity", "2"}, 2},
    {"Standard2", {"--model", "Standard2"}, 2},
    {"Standard8", {"--model", "Standard8"}, 8},
    {"Plus2", {"--model", "Plus2"}, 2},
    {"Plus8", {"--model", "Plus8"}, 8},
};

struct RecordCase {
  const char* name;
  Personality (*make)();
  // The questions asked for each target of TARGETS, in order.
  std::vector<std::vector<std::string>> questions;
};

const RecordCase RECORDS[] = {
    // 8 channels without PLUS, UHF 440-470.
    {"PATROL",
     patrol,
     {{Q_SCAN}, {Q_PLUS}, {Q_PLUS}, {Q_PLUS, Q_TWO}, {Q_TWO}, {}, {Q_TWO}, {}}},
    // 3-16 channels with PLUS, VHF 150-174.
    {"EveryKind",
     everyKindRecord,
     {{}, {}, {Q_EIGHT}, {Q_TWO}, {Q_TWO, Q_PLUS}, {Q_EIGHT, Q_PLUS}, {Q_TWO}, {Q_EIGHT}}},
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The Tonegate columns of the report's channel table, one entry per channel row.
std::vector<std::string> reportTonegates(const std::string& report) {
  std::vector<std::string> out;
  bool table = false;
  for (const std::string& l : lines(report)) {
    if (l.find("Channel Data") != std::string::npos) table = true;
    if (table && l.size() > 36 && l[0] == ' ' && l[1] >= '0' && l[1] <= '9')
      out.push_back(l.substr(0, 3) + "|" + l.substr(22, 14));
    if (table && l.size() > 36 && l[0] == '1' && l[1] >= '0' && l[1] <= '6')
      out.push_back(l.substr(0, 3) + "|" + l.substr(22, 14));
  }
  return out;
}

// The TxTonegate and RxTonegate cells of an export, one entry per row.
std::vector<std::string> exportTonegates(const std::string& csv) {
  std::vector<std::string> out;
  std::vector<std::string> rows = lines(csv);
  if (rows.empty()) return out;
  auto cells = [](const std::string& row) {
    std::vector<std::string> c;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) c.push_back(cell);
    if (!row.empty() && row.back() == ',') c.push_back("");
    return c;
  };
  const std::vector<std::string> head = cells(rows[0]);
  std::size_t tx = head.size(), rx = head.size();
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == "TxTonegate") tx = i;
    if (head[i] == "RxTonegate") rx = i;
  }
  EXPECT_LT(tx, head.size()) << rows[0];
  EXPECT_LT(rx, head.size()) << rows[0];
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> c = cells(rows[r]);
    if (c.size() <= std::max(tx, rx)) continue;
    out.push_back(c[0] + "|" + c[tx] + "|" + c[rx]);
  }
  return out;
}

// The Tonegate texts the editor shows for a record it opens.
std::vector<std::string> editorTonegates(const Personality& file) {
  const Personality p = openedRecord(file);
  std::vector<std::string> out;
  for (const ChannelEntry& c : p.channels)
    out.push_back(std::string(fieldText(c.tx_tg_text)) + "|" + std::string(fieldText(c.rx_tg_text)));
  return out;
}

std::string trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The Tonegate columns of the channel screen, both pages, as the editor shows FLEET.MQP of
// folder, whose channel 1 receives on channel1_rx.
std::vector<std::string> screenTonegates(const std::string& folder, double channel1_rx) {
  std::vector<std::string> out;
  TerminalOptions o;
  o.argv = {binPath("mrqpmenu")};
  o.cwd = folder;
  Terminal t(o);
  EXPECT_TRUE(t.waitFor("Current Personalities -")) << t.last().dump();
  t.key("F2");
  EXPECT_TRUE(t.waitFor("Change/Edit a File")) << t.last().dump();
  t.key("C-x");
  t.type("FLEET");
  t.key("F1");
  EXPECT_TRUE(t.waitFor("Channel Data Screen")) << t.last().dump();
  char rx[16];
  std::snprintf(rx, sizeof rx, "%.5f", channel1_rx);
  EXPECT_TRUE(t.waitForRow(11, rx)) << t.last().dump();
  Screen s = t.capture();
  EXPECT_FALSE(s.contains("Press enter to continue")) << s.dump();
  // The row's fields: transmit frequency at 5, receive at 15, the Tonegates at 25 and 32.
  int left = -1;
  for (int c = 0; c + 9 <= 80 && left < 0; ++c)
    if (s.text(11, c, 9) == rx) left = c - 15;
  EXPECT_GE(left, 0) << s.dump();
  if (left < 0) return out;
  for (int page = 0; page < 2; ++page) {
    if (page == 1) {
      t.key("NPage");
      EXPECT_TRUE(t.waitForRow(11, " 9 ")) << t.last().dump();
      s = t.capture();
    }
    for (int r = 11; r < 19; ++r)
      out.push_back(trimmed(s.text(r, left + 25, 5)) + "|" + trimmed(s.text(r, left + 32, 5)));
  }
  return out;
}

class ProgrammedRecord
    : public RadioProgramTest,
      public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
 protected:
  TempDir logs;
  ConsoleRun console(const std::string& folder, const std::string& program,
                     const std::vector<std::string>& args) {
    return runConsoleProgram(folder, program, program, args, logs.path());
  }
  void TearDown() override { ::unsetenv("MRQP_COM1"); }
};

TEST_P(ProgrammedRecord, EveryReaderSeesTheTonegatesTheEditorShowed) {
  const RecordCase& rc = RECORDS[std::get<0>(GetParam())];
  const std::size_t target = std::get<1>(GetParam());
  const Target& tg = TARGETS[target];
  const Personality original = rc.make();
  // The file before programming, in a folder of its own under the same name.
  TempDir before;
  ASSERT_TRUE(savePersonality(before.file("FLEET.MQP"), original));
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), original));

  // Two sessions: the programming, then the compare with the radio.
  std::vector<std::string> options = tg.radio;
  options.insert(options.end(), {"--sessions", "2"});
  startRadio(options);
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  for (const std::string& q : rc.questions[target]) respond(*t, q, "y");
  ASSERT_EQ(exitStatus(*t), 1) << t->capture().dump();
  Personality saved;
  ASSERT_EQ(loadPersonality(path("FLEET.MQP"), saved), LoadResult::LOADED);
  EXPECT_EQ(std::string(fieldText(saved.last_programmed)), todayMmDdYy());
  const bool same_plus = (saved.plus_installed != 0) == (original.plus_installed != 0);

  // The editor opening the saved file shows the Tonegates it showed before, on its screen.
  EXPECT_EQ(editorTonegates(saved), editorTonegates(original));
  const std::vector<std::string> shown_before = screenTonegates(before.path(), original.channels[0].rx_mhz);
  EXPECT_EQ(shown_before, editorTonegates(original));
  EXPECT_EQ(screenTonegates(dir->path(), saved.channels[0].rx_mhz), shown_before);

  // The report and a compare of the two files.
  const ConsoleRun report_before = console(before.path(), "mrqppt", {"FLEET.MQP"});
  const ConsoleRun report_after = console(dir->path(), "mrqppt", {"FLEET.MQP"});
  ASSERT_EQ(report_after.status, 0) << report_after.err;
  EXPECT_EQ(reportTonegates(report_after.out), reportTonegates(report_before.out));
  EXPECT_EQ(reportTonegates(report_after.out).size(), 16u);
  const ConsoleRun files = console(dir->path(), "mrqpdiff", {before.file("FLEET.MQP"), "FLEET.MQP"});
  EXPECT_EQ(files.out.find("T.G."), std::string::npos) << files.out;
  if (same_plus) {
    EXPECT_EQ(files.status, 0) << files.out << files.err;
  }

  // The export.
  const ConsoleRun csv_before = console(before.path(), "mrqpcsv", {"export", "FLEET.MQP"});
  const ConsoleRun csv_after = console(dir->path(), "mrqpcsv", {"export", "FLEET.MQP"});
  ASSERT_EQ(csv_after.status, 0) << csv_after.err;
  EXPECT_EQ(exportTonegates(csv_after.out), exportTonegates(csv_before.out));
  EXPECT_GE(exportTonegates(csv_after.out).size(), 8u);  // the channels of the record's radio

  // The radio: a Tonegate differs only on a channel the radio does not hold.
  ::setenv("MRQP_COM1", sim->device().c_str(), 1);
  const ConsoleRun radio = console(dir->path(), "mrqpdiff", {"--radio", "FLEET.MQP"});
  EXPECT_NE(radio.status, 2) << radio.err;
  for (const std::string& l : lines(radio.out)) {
    if (l.find("T.G.") == std::string::npos) continue;
    const int channel = std::atoi(l.c_str() + 8);  // "channel N  ..."
    EXPECT_GT(channel, tg.channels) << l;
    EXPECT_NE(l.find("-> (none)"), std::string::npos) << l;
  }
  sim->finish();
}

std::string caseName(const testing::TestParamInfo<ProgrammedRecord::ParamType>& info) {
  return std::string(RECORDS[std::get<0>(info.param)].name) + "_" +
         TARGETS[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(IntoEachModel, ProgrammedRecord,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(RECORDS)),
                                            ::testing::Range<std::size_t>(0, std::size(TARGETS))),
                         caseName);

}  // namespace
}  // namespace mrqp::test
