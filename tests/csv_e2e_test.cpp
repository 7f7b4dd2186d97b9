// mrqpcsv end to end: a channel plan typed by hand into the menu's editor and saved equals,
// byte for byte, the same plan imported from a spreadsheet; the samples go out and back in
// unchanged; a refused import leaves its target as it was; the command line's refusals.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
  std::vector<std::uint8_t> b = readBytes(path);
  return std::string(b.begin(), b.end());
}

void writeText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end())));
}

// One channel as typed on the channel screen: the four text fields (each cleared first) and
// the toggles set with Tab.
struct TypedChannel {
  std::string tx, rx, txTg, rxTg;
  bool low = false, ste = false, dtmf = false, ani = false, busy = false, table2 = false;
};

class CsvTest : public RadioProgramTest {
 protected:
  ConsoleRun csv(const std::vector<std::string>& args) {
    TempDir logs;
    return runConsoleProgram(dir->path(), "mrqpcsv", "mrqpcsv", args, logs.path());
  }

  void writeSettings(std::int16_t radioType, std::int16_t plus, std::int16_t band) {
    Settings s;
    s.radio_type = radioType;
    s.plus_installed = plus;
    s.band = band;
    ASSERT_TRUE(saveSettings(s, dir->path()));
  }

  static void field(Terminal& t, const std::string& text) {
    t.key("C-x");
    if (!text.empty()) t.type(text);
    t.key("Enter");
  }
  static void toggle(Terminal& t, bool on) {
    if (on) t.key("Tab");
    t.key("Enter");
  }

  // F4 New in the menu with the folder's settings, the channels typed row by row (PgDn after
  // the eighth), saved as name.
  void typeInEditor(const std::vector<TypedChannel>& channels, bool plus, const std::string& name) {
    auto t = runProgram("mrqpmenu", {});
    expectScreen(*t, "Current Personalities -");
    t->key("F4");
    expectScreen(*t, "Channel Data Screen");
    for (std::size_t i = 0; i < channels.size(); ++i) {
      const TypedChannel& c = channels[i];
      if (i == 8) {
        t->key("NPage");
        EXPECT_TRUE(t->waitForRow(11, " 9 ")) << t->last().dump();
      }
      field(*t, c.tx);
      field(*t, c.rx);
      field(*t, c.txTg);
      field(*t, c.rxTg);
      toggle(*t, c.low);
      toggle(*t, c.ste);
      toggle(*t, c.dtmf);
      if (plus) {
        toggle(*t, c.ani);
        toggle(*t, c.busy);
      }
      toggle(*t, c.table2);
      toggle(*t, false);  // Ind
      toggle(*t, false);  // Grp
      toggle(*t, false);  // Spr (tables in KT format)
      if (!c.rx.empty()) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.5f", std::stod(c.rx));
        EXPECT_TRUE(t->waitForRow(11 + static_cast<int>(i % 8), shown)) << t->last().dump();
      }
    }
    t->key("F10");
    expectScreen(*t, "Save Personality");
    t->key("C-x");
    t->type(name);
    t->key("F1");
    EXPECT_TRUE(t->waitUntil([&](const Screen& s) {
      return s.row(2).find("Directory") != std::string::npos && s.contains(name);
    })) << t->last().dump();
    t->key("F10");
    EXPECT_EQ(exitStatus(*t), 0);
  }
};

// A 16-channel PLUS plan on 150-174 MHz: tones, codes, an alias (754 for 076), inverted
// codes, a receive-only channel, the 6.25 kHz raster, an Xtal frequency, every option the
// editor lets a New record take.
const std::vector<TypedChannel> VHF_PLAN = {
    {"151.805", "151.805", "100.0", "100.0", false, true},
    {"154.43", "154.43", "023", "023", true, false, true},
    {"153.83", "154.16", "I051", "I051", false, false, false, true},
    {"", "154.2625", "", "88.5", false, false, false, false, true},
    {"155.34", "155.34", "103.5", "246", false, false, false, false, false, true},
    {"151.175", "151.175", "", ""},
    {"160.215", "160.815", "131.8", "131.8"},
    {"162.55", "162.55", "I023", "023"},
    {"151.80625", "151.80625", "067", "067"},
    {"152.00625", "157.00625", "127.3", "127.3"},
    {"158.73", "158.73", "I155", "I155", true},
    {"150.8", "150.8", "", ""},
    {"173.225", "173.225", "210.7", "210.7"},
    {"170.35", "170.35", "754", "754"},
    {"", "", "", ""},
    {"165.0", "165.0", "162.2", "none"},
};

// The same plan as a spreadsheet keeps it: headers in another case, channel 1 relying on the
// receive frequency's fill-in, codes without a leading zero spelled D246N (a bare 246 would be
// a tone), channel 2 spelled D023N, decimal zeros the field has no room for, channel 9's
// option cells left empty.
const std::string VHF_CSV =
    "channel,txmhz,rxmhz,txtonegate,rxtonegate,power,ste,dtmf,ani,busy,table,ind,grp,spr,qck\r\n"
    "1,151.80500,,100.0,100.0,Hi,Yes,No,No,No,1,No,No,No,No\r\n"
    "2,154.430000,154.430000,D023N,023,Lo,No,Yes,No,No,1,No,No,No,No\r\n"
    "3,153.83,154.16,I051,I051,Hi,No,No,Yes,No,1,No,No,No,No\r\n"
    "4,,154.2625,,88.5,Hi,No,No,No,Yes,1,No,No,No,No\r\n"
    "5,155.34,155.34,103.5,D246N,Hi,No,No,No,No,2,No,No,No,No\r\n"
    "6,151.175,151.175,,,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "7,160.215,160.815,131.8,131.8,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "8,162.55,162.55,I023,023,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "9,151.80625,151.80625,067,067,,,,,,,,,,\r\n"
    "10,152.00625,157.00625,127.3,127.3,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "11,158.73,158.73,I155,I155,Lo,No,No,No,No,1,No,No,No,No\r\n"
    "12,150.8,150.8,,,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "13,173.225,173.225,210.7,210.7,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "14,170.35,170.35,D754N,D754N,Hi,No,No,No,No,1,No,No,No,No\r\n"
    "16,165.0,165.0,162.2,none,Hi,No,No,No,No,1,No,No,No,No\r\n";

// A 2-channel plan on 440-470 MHz without PLUS: a repeater pair with a tone both ways and a
// simplex channel with a code and its inverted receive code (453.300 MHz needs the Xtal).
const std::vector<TypedChannel> UHF_PLAN = {
    {"465.0125", "460.0125", "131.8", "131.8", true},
    {"453.3", "453.3", "025", "I025"},
};
const std::string UHF_LIST_CSV =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
    "0,RPT,460.012500,+,5.000000,TSQL,88.5,131.8,023,NN,023,Tone->Tone,NFM,12.50,,Low,repeater\n"
    "1,SIMPLEX,453.300000,,0.000000,DTCS,88.5,88.5,025,NR,023,Tone->Tone,NFM,12.50,,High,\n";

TEST_F(CsvTest, SixteenChannelPlusVhfPlanEqualsTheSameValuesTypedInTheEditor) {
  writeSettings(2, 1, 1);
  typeInEditor(VHF_PLAN, true, "TYPED");
  writeText(path("plan.csv"), VHF_CSV);
  ConsoleRun r = csv({"import", "plan.csv", "--new", "IMPORTED.MQP"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "plan.csv: 15 channels imported, 0 warned, 0 refused\n");
  EXPECT_EQ(readBytes(path("IMPORTED.MQP")), readBytes(path("TYPED.MQP")));
  ASSERT_EQ(readBytes(path("TYPED.MQP")).size(), PERSONALITY_SIZE);
}

TEST_F(CsvTest, TwoChannelUhfPlanFromAChannelListEqualsTheSameValuesTypedInTheEditor) {
  writeSettings(0, 0, 3);
  typeInEditor(UHF_PLAN, false, "TYPED");
  writeText(path("list.csv"), UHF_LIST_CSV);
  ConsoleRun r = csv({"import", "list.csv", "--new", "IMPORTED.MQP"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "list.csv:1: warning: Name, Mode, TStep, Skip, Comment: the radio has no place for these columns; "
            "they are not imported\n"
            "list.csv: 2 channels imported, 0 warned, 0 refused\n");
  EXPECT_EQ(readBytes(path("IMPORTED.MQP")), readBytes(path("TYPED.MQP")));
  // The set-up choices on the command line instead of the folder's settings.
  fs::remove(path("mrqp.ovr"));
  r = csv({"import", "list.csv", "--new", "CHOSEN.MQP", "--size", "2", "--plus", "no", "--band", "440-470"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(readBytes(path("CHOSEN.MQP")), readBytes(path("TYPED.MQP")));
  EXPECT_EQ(r.out.find("mrqp.ovr"), std::string::npos) << r.out;  // nothing was assumed
}

// Without mrqp.ovr, --new says which radio it took for what the command line left open: the
// menu's own first set-up (2 channels, PLUS options, band 150-174) for what is not given.
TEST_F(CsvTest, NewWithoutSettingsSaysWhichRadioItAssumed) {
  writeText(path("one.csv"), "Channel,TxMHz\n1,151.805\n");
  struct Case {
    std::vector<std::string> options;
    const char* radio;
  };
  const Case CASES[] = {
      {{}, "a 2 channel radio with the PLUS options, VHF 150 - 174"},
      {{"--size", "16"}, "a 3-16 channel radio with the PLUS options, VHF 150 - 174"},
      {{"--plus", "no", "--band", "136-153"}, "a 2 channel radio without the PLUS options, VHF 136 - 153"},
  };
  for (const Case& c : CASES) {
    std::vector<std::string> args = {"import", "one.csv", "--new", "NEW.MQP", "--force"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ConsoleRun r = csv(args);
    SCOPED_TRACE(c.radio);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              std::string("NEW.MQP: no mrqp.ovr in this folder: a New record for ") + c.radio +
                  " (--size, --plus and --band choose another)\n")
        << r.out;
  }
}

TEST_F(CsvTest, EverySampleGoesOutAndBackInUnchanged) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(std::string(MRQP_SOURCE_DIR) + "/samples")) {
    if (entry.path().extension() != ".MQP") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++samples;
    fs::copy_file(entry.path(), path(name), fs::copy_options::overwrite_existing);
    const std::vector<std::uint8_t> before = readBytes(path(name));
    ConsoleRun out = csv({"export", name, "-o", "table.csv"});
    ASSERT_EQ(out.status, 0) << out.err;
    ConsoleRun in = csv({"import", "table.csv", "--into", name});
    EXPECT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(readBytes(path(name)), before);
  }
  EXPECT_EQ(samples, 3);
}

// The FIRE1 of earlier releases sets Busy together with Type-Q4 decodes on channels 1 and 2,
// which the editor refuses ("Tx Busy lock-out already enabled on this channel."); its own
// table imported back is refused the same way and leaves the file alone.
TEST_F(CsvTest, AFileTheEditorRefusesIsRefusedOnImportAndLeftAlone) {
  const std::string name = "OLDFIRE1.MQP";
  fs::copy_file(std::string(MRQP_SOURCE_DIR) + "/tests/fixtures/" + name, path(name));
  const std::vector<std::uint8_t> before = readBytes(path(name));
  ConsoleRun out = csv({"export", name, "-o", "table.csv"});
  ASSERT_EQ(out.status, 0) << out.err;
  ConsoleRun in = csv({"import", "table.csv", "--into", name});
  EXPECT_EQ(in.status, 1) << in.out;
  EXPECT_NE(in.out.find("error: Ind: \"Yes\": Tx Busy lock-out already enabled on this channel."), std::string::npos)
      << in.out;
  EXPECT_EQ(readBytes(path(name)), before);
}

// A table exported from one record means the same in a New one: TWOCH's two channels come
// out of a New 2-channel PLUS 136-153 record as they are in TWOCH.
TEST_F(CsvTest, AnExportedTableImportedIntoANewRecordGivesTheSameChannels) {
  fs::copy_file(std::string(MRQP_SOURCE_DIR) + "/samples/TWOCH.MQP", path("TWOCH.MQP"));
  ASSERT_EQ(csv({"export", "TWOCH.MQP", "-o", "twoch.csv"}).status, 0);
  ConsoleRun r = csv({"import", "twoch.csv", "--new", "COPY.MQP", "--size", "2", "--plus", "yes", "--band", "136-153"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Personality source, copy;
  ASSERT_EQ(loadPersonality(path("TWOCH.MQP"), source), LoadResult::LOADED);
  ASSERT_EQ(loadPersonality(path("COPY.MQP"), copy), LoadResult::LOADED);
  EXPECT_EQ(copy.channels[0], source.channels[0]);
  EXPECT_EQ(copy.channels[1], source.channels[1]);
}

TEST_F(CsvTest, ExportGoesToStandardOutputOrWholeToTheNamedFile) {
  fs::copy_file(std::string(MRQP_SOURCE_DIR) + "/samples/TWOCH.MQP", path("TWOCH.MQP"));
  ConsoleRun out = csv({"export", "TWOCH.MQP"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out,
            "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power,STE,DTMF,ANI,Busy,Table,Ind,Grp,Spr,Qck\r\n"
            "1,146.52000,146.52000,100.0,100.0,Hi,Yes,No,No,No,1,No,No,No,No\r\n"
            "2,147.84000,147.24000,D155I,D155I,Hi,No,No,No,No,1,No,No,No,No\r\n");
  ConsoleRun file = csv({"export", "TWOCH.MQP", "-o", "out.csv"});
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(readText(path("out.csv")), out.out);
  // A folder that does not exist: nothing is made, status 1.
  ConsoleRun bad = csv({"export", "TWOCH.MQP", "-o", "no/such/out.csv"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("no/such/out.csv: cannot be written"), std::string::npos) << bad.err;
}

TEST_F(CsvTest, ARefusedImportReportsEveryProblemAndLeavesTheTargetByteForByte) {
  fs::copy_file(std::string(MRQP_SOURCE_DIR) + "/samples/TWOCH.MQP", path("TWOCH.MQP"));
  const std::vector<std::uint8_t> before = readBytes(path("TWOCH.MQP"));
  writeText(path("bad.csv"),
            "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power\n"
            "1,146.52,146.52,100.0,100.0,Hi\n"
            "2,146.5201,,x23,,Hi\n"
            "3,146.52,146.52,,,Hi\n"
            "1,146.52,146.52,,,Hi\n");
  ConsoleRun r = csv({"import", "bad.csv", "--into", "TWOCH.MQP"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "bad.csv:3: error: TxMHz: \"146.5201\": Incorrect channel spacing.\n"
            "bad.csv:3: error: TxTonegate: \"x23\": Invalid tonegate entered\n"
            "bad.csv:4: error: Channel: \"3\" is not a channel of the radio (1-2)\n"
            "bad.csv:5: error: Channel: channel 1 is listed twice (first on line 2)\n"
            "bad.csv:1: warning: STE, DTMF, ANI, Busy, Table, Ind, Grp, Spr, Qck: no such columns in the file: "
            "the listed channels keep these fields as they were\n"
            "bad.csv: 0 channels imported, 0 warned, 3 refused; TWOCH.MQP not written\n");
  EXPECT_EQ(readBytes(path("TWOCH.MQP")), before);
}

TEST_F(CsvTest, ImportTargetsThatAreRefused) {
  writeText(path("one.csv"), "Channel,TxMHz\n1,151.805\n");
  // --into a file that is not there, or is not a personality.
  ConsoleRun missing = csv({"import", "one.csv", "--into", "NONE.MQP"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NONE.MQP: cannot be read"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(path("NONE.MQP")));
  writeText(path("SHORT.MQP"), "not a personality");
  ConsoleRun shortFile = csv({"import", "one.csv", "--into", "SHORT.MQP"});
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_NE(shortFile.err.find("not a personality"), std::string::npos) << shortFile.err;
  EXPECT_EQ(readText(path("SHORT.MQP")), "not a personality");
  // --new over an existing file: refused, then replaced with --force.
  writeText(path("OLD.MQP"), "keep me");
  ConsoleRun exists = csv({"import", "one.csv", "--new", "OLD.MQP"});
  EXPECT_EQ(exists.status, 1);
  EXPECT_NE(exists.err.find("OLD.MQP exists; --force replaces it"), std::string::npos) << exists.err;
  EXPECT_EQ(readText(path("OLD.MQP")), "keep me");
  ConsoleRun forced = csv({"import", "one.csv", "--new", "OLD.MQP", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.out << forced.err;
  EXPECT_EQ(readBytes(path("OLD.MQP")).size(), PERSONALITY_SIZE);
  // A CSV file that cannot be read: nothing made.
  ConsoleRun noCsv = csv({"import", "absent.csv", "--new", "NEW.MQP"});
  EXPECT_EQ(noCsv.status, 1);
  EXPECT_FALSE(fs::exists(path("NEW.MQP")));
}

TEST_F(CsvTest, CommandLineRefusalsGiveAUsageLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"print", "X.MQP"},
      {"export"},
      {"export", "X.MQP", "--wide"},
      {"import", "a.csv"},
      {"import", "a.csv", "--into", "A.MQP", "--new", "B.MQP"},
      {"import", "a.csv", "--into", "A.MQP", "--size", "2"},
      {"import", "a.csv", "--into", "A.MQP", "--force"},
      {"import", "a.csv", "--new", "B.MQP", "--size", "8"},
      {"import", "a.csv", "--new", "B.MQP", "--band", "144-148"},
      {"import", "a.csv", "--new", "B.MQP", "--plus", "maybe"},
      {"--frobnicate"},
  };
  for (const auto& args : lines) {
    SCOPED_TRACE(::testing::PrintToString(args));
    ConsoleRun r = csv(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: mrqpcsv"), std::string::npos) << r.err;
  }
  // A 3-16 channel radio always has the PLUS options.
  ConsoleRun r = csv({"import", "a.csv", "--new", "B.MQP", "--size", "16", "--plus", "no"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "mrqpcsv: PLUS options cannot be disabled for Scan radios\n");
  ConsoleRun help = csv({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: mrqpcsv export FILE.MQP [-o OUT.csv]"), std::string::npos);
  ConsoleRun version = csv({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("mrqpcsv (MRQ suite) ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace mrqp::test
