// mrqpwt end to end: the real program in a terminal, programming mrqpsim on a pseudo-terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";
const char* const Q_SCAN = "WARNING: Non-scan personality going to scan radio";
const char* const Q_TWO = "Radio/personality mismatch. Only 2 chans active";
const char* const Q_NO_SCAN = "No scan functions available";
const char* const Q_EIGHT = "Radio/personality mismatch. Only 8 chans active";
const char* const Q_PLUS = "Radio/personality mismatch. PLUS options disabled.";

bool sentAny(const SimRadio& sim, const std::string& prefix) {
  for (const std::string& c : sim.commands())
    if (c.rfind(prefix, 0) == 0) return true;
  return false;
}

class WriterTest : public RadioProgramTest {
 protected:
  // Saves the record as FLEET.MQP and returns its bytes.
  std::vector<std::uint8_t> saveRecord(const Personality& p) {
    EXPECT_TRUE(savePersonality(path("FLEET.MQP"), p));
    return readBytes(path("FLEET.MQP"));
  }
  std::unique_ptr<Terminal> program(const std::string& mode = "TXTGSW_FIX",
                                    const std::string& mask = FIX_ALL) {
    return runProgram("mrqpwt", {"FLEET.MQP", mode, mask});
  }
  Personality saved() {
    Personality p;
    EXPECT_EQ(loadPersonality(path("FLEET.MQP"), p), LoadResult::LOADED);
    return p;
  }
};

struct ProgramCase {
  const char* name;
  std::vector<std::string> radio;  // mrqpsim options
  int radio_type;
  int plus;
  std::vector<std::string> questions;  // first lines, answered Y in this order
  bool standard_layout;
  int saved_plus;  // plus_installed of the record saved after programming
};

// Each of the six models, with and without questions.
const ProgramCase PROGRAM_CASES[] = {
    {"Scan16", {"--model", "Scan16"}, 2, 1, {}, false, 1},
    {"Consolidated16", {"--model", "Consolidated", "--capacity", "16"}, 0, 0, {Q_PLUS}, false, 1},
    {"Standard2", {"--model", "Standard2"}, 2, 1, {Q_TWO, Q_PLUS}, true, 1},
    {"Standard8", {"--model", "Standard8"}, 1, 0, {}, true, 0},
    {"Plus2", {"--model", "Plus2"}, 0, 0, {}, false, 0},
    {"Plus8", {"--model", "Plus8"}, 1, 1, {}, false, 1},
    {"Plus8From2", {"--model", "Plus8"}, 0, 1,
     {"Radio/personality mismatch. Only 2 chans available"}, false, 1},
};

TEST_F(WriterTest, ProgramsEveryModelAndVerifies) {
  for (const ProgramCase& c : PROGRAM_CASES) {
    SCOPED_TRACE(c.name);
    freshFolder();
    startRadio(c.radio);
    saveRecord(recordWithOneChannel(c.radio_type, c.plus));
    auto t = program();
    for (const std::string& q : c.questions) {
      respond(*t, q, "x");  // other keys are ignored
      t->type("y");
    }
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
    sim->finish();
    std::vector<std::uint8_t> m = sim->memory();
    ASSERT_EQ(m.size(), 512u);
    std::string today = todayMmDdYy();
    std::size_t ch = c.standard_layout ? 0x10 : 0x20;
    std::size_t date = c.standard_layout ? 0x07 : 0x0B;
    EXPECT_EQ(m[0x01], c.standard_layout ? 0x04 : 0x03);
    EXPECT_EQ(slice(m, ch, 4), RX_151805);
    EXPECT_EQ(slice(m, ch + 7, 4), TX_151805);
    EXPECT_EQ(std::string(m.begin() + static_cast<long>(date),
                          m.begin() + static_cast<long>(date) + 8),
              today);
    // The debug image is the full layout, whatever the radio.
    std::vector<std::uint8_t> dump = readBytes(path("mrqpper.dat"));
    ASSERT_EQ(dump.size(), 512u);
    EXPECT_EQ(slice(dump, 0x20, 4), RX_151805);
    if (!c.standard_layout) {
      // What went to the radio is the debug image, apart from the bytes the variant-15
      // radios keep for themselves.
      for (std::size_t i = 0; i < 512; ++i) {
        if (c.radio[1] != "Plus2" && c.radio[1] != "Plus8" && i >= 0x120 && i < 0x130) continue;
        ASSERT_EQ(m[i], dump[i]) << "byte " << i;
      }
    }
    Personality p = saved();
    EXPECT_EQ(std::string(fieldText(p.last_programmed)), today);
    EXPECT_EQ(p.plus_installed, c.saved_plus);
    EXPECT_DOUBLE_EQ(p.channels[0].rx_mhz, 151.805);
    sim.reset();
  }
}

TEST_F(WriterTest, PlusRadioGetsTheTransmitFixOnEveryMarkedChannel) {
  startRadio({"--model", "Plus8"});
  saveRecord(recordWithOneChannel(1, 1));
  auto t = program();
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  for (int i = 8; i < 16; ++i) {  // beyond the 8 encoded channels
    std::size_t r = 0x20 + 16 * static_cast<std::size_t>(i);
    EXPECT_EQ(m[r + 11], 0x64) << "channel " << i + 1;
    EXPECT_EQ(m[r + 15], 0x9C) << "channel " << i + 1;
  }
  EXPECT_EQ(m[0x20 + 11], 0x64);  // channel 1 has no transmit Tonegate either
  // The placeholder is in the radio, not in the saved record.
  EXPECT_EQ(saved().channels[0].tx_tg_kind, TG_NONE);
}

TEST_F(WriterTest, NoFixMaskLeavesChannelsAlone) {
  startRadio({"--model", "Plus8"});
  saveRecord(recordWithOneChannel(1, 1));
  auto t = program("NO_TXTGSW_FIX", "OFOOOOOOOOOOOOOO");
  EXPECT_EQ(exitStatus(*t), 1);
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(m[0x20 + 11], 0x00);  // channel 1: "O"
  EXPECT_EQ(m[0x30 + 11], 0x64);  // channel 2: "F"
  EXPECT_EQ(m[0x40 + 11], 0x00);
}

TEST_F(WriterTest, TwoChannelConsolidatedGetsTalkaroundChannels) {
  startRadio({"--model", "Consolidated", "--capacity", "2"});
  saveRecord(recordWithOneChannel(0, 1));
  auto t = program();
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(m[0x14], 1);  // channels in use counted before the talkaround channels
  // Channel 3 is channel 1 transmitting on its receive frequency.
  EXPECT_EQ(slice(m, 0x40, 4), RX_151805);
  EXPECT_EQ(slice(m, 0x47, 4), TX_151805);
  EXPECT_EQ(m[0x40 + 13], 1);
}

struct StopCase {
  const char* name;
  std::vector<std::string> radio;
  int radio_type;
  int plus;
  int home_channel;  // -1: home function off
  int priority;      // -1: no fixed priority channel
  std::vector<std::pair<std::string, char>> answers;  // question, key
  const char* notice;  // the notice that stops it, or nullptr
};

const StopCase STOP_CASES[] = {
    {"ScanWarningN", {"--model", "Scan16"}, 0, 0, -1, -1, {{Q_SCAN, 'n'}}, nullptr},
    {"PlusQuestionN", {"--model", "Standard2"}, 2, 1, -1, -1, {{Q_NO_SCAN, 'Y'}, {Q_PLUS, 'N'}},
     nullptr},
    {"HomeChannel6", {"--model", "Plus2"}, 1, 1, 5, -1, {{Q_TWO, 'y'}}, "Home Channel Invalid"},
    {"Priority10", {"--model", "Plus8"}, 2, 1, -1, 9, {{Q_EIGHT, 'y'}},
     "Priority 1 Channel Invalid"},
};

TEST_F(WriterTest, AnswerNoOrFailedCheckWritesNothing) {
  for (const StopCase& c : STOP_CASES) {
    SCOPED_TRACE(c.name);
    freshFolder();
    startRadio(c.radio);
    Personality p = recordWithOneChannel(c.radio_type, c.plus);
    if (c.home_channel >= 0) {
      p.home_enabled = 1;
      p.home_channel = static_cast<std::uint8_t>(c.home_channel);
    }
    if (c.priority >= 0) {
      p.scan_prog_mode = 1;
      p.priority1_channel = static_cast<std::uint8_t>(c.priority);
    }
    std::vector<std::uint8_t> before = saveRecord(p);
    auto t = program();
    for (const auto& [q, key] : c.answers) respond(*t, q, std::string(1, key));
    if (c.notice) respond(*t, c.notice);
    EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
    sim->finish();
    EXPECT_FALSE(sentAny(*sim, "G1"));
    EXPECT_EQ(readBytes(path("FLEET.MQP")), before);  // not saved
    EXPECT_EQ(sim->memory(), std::vector<std::uint8_t>(512, 0));
    sim.reset();
  }
}

TEST_F(WriterTest, AlternateReferenceQuestion) {
  startRadio({"--model", "Plus8"});
  Personality p = recordWithOneChannel(1, 1);
  p.alt_ref_osc = 1;
  std::vector<std::uint8_t> before = saveRecord(p);
  auto t = program();
  expectScreen(*t, "Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort");
  // A question, prompted and sounded as one, with no stand-by line under it.
  expectScreen(*t, "Please enter choice.");
  EXPECT_TRUE(t->waitForBells(1)) << "no beep for the question";
  EXPECT_FALSE(t->capture().contains("Please Stand By.")) << t->last().dump();
  t->type("n");
  EXPECT_EQ(exitStatus(*t), 0);
  sim->finish();
  EXPECT_EQ(sentText(*sim), "G9");  // only the closing "G9"
  EXPECT_EQ(readBytes(path("FLEET.MQP")), before);

  startRadio({"--model", "Plus8"});
  saveRecord(p);
  t = program();
  expectScreen(*t, "Is Alt. REF.OSC installed?");
  t->type("Y");
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  // R = 0x0A50 (13.2 MHz reference, 5 kHz), N 615, A 1.
  EXPECT_EQ(slice(sim->memory(), 0x20, 4), (std::vector<std::uint8_t>{0x29, 0x42, 0x67, 0x03}));
}

struct IdCase {
  std::vector<std::string> radio;
  const char* text;
};

TEST_F(WriterTest, RadioIdAndVersionQuery) {
  const IdCase cases[] = {
      {{"--model", "Scan16"}, "16 Channel Scan - SW Version 5"},
      {{"--model", "Standard2"}, "2 Channel MRQ Standard - SW Version 4"},
      {{"--model", "Standard8", "--version-byte", "13"}, "8 Channel MRQ Standard - SW Version 3"},
      {{"--model", "Plus2", "--version-byte", "23"}, "2 Channel MRQ Plus - SW Version 4"},
      {{"--model", "Plus8", "--version-byte", "32"}, "8 Channel MRQ Plus - SW Version 3"},
      {{"--model", "Consolidated", "--version-byte", "12"},
       "2 or 4 Channel Consolidated - SW Version 2"},
      {{"--model", "Consolidated", "--version-byte", "27"}, "8 Channel Consolidated - SW Version 7"},
      {{"--model", "Consolidated", "--version-byte", "03"},
       "16 Channel Consolidated - SW Version 3"},
      {{"--model", "Plus8", "--version-byte", "45"},
       "Radio ID Error - Check Connections. Recycle power on radio."},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.text);
    startRadio(c.radio);
    auto t = runProgram("mrqpwt", {"NONE", "RADIO_VER_ID", FIX_ALL});
    respond(*t, c.text);
    EXPECT_EQ(exitStatus(*t), 0);
    sim->finish();
    EXPECT_FALSE(sentAny(*sim, "G1"));
    EXPECT_FALSE(sentAny(*sim, "G7"));
    sim.reset();
  }
}

TEST_F(WriterTest, MissingPersonalityFileMeansNoTraffic) {
  startRadio({"--model", "Plus8"});
  auto t = runProgram("mrqpwt", {"NOFILE.MQP", "TXTGSW_FIX", FIX_ALL});
  EXPECT_EQ(exitStatus(*t), 2);
  EXPECT_TRUE(t->capture().contains("File does not exist - Cannot Continue."))
      << t->last().dump();
  sim->finish();
  EXPECT_TRUE(sim->commands().empty());
  EXPECT_FALSE(std::filesystem::exists(path("mrqpper.dat")));
}

TEST_F(WriterTest, PersonalityNameMatchesWithoutCase) {
  startRadio({"--model", "Plus8"});
  EXPECT_TRUE(savePersonality(path("fleet.mqp"), recordWithOneChannel(1, 1)));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL});
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  EXPECT_FALSE(std::filesystem::exists(path("FLEET.MQP")));
  Personality p;
  ASSERT_EQ(loadPersonality(path("fleet.mqp"), p), LoadResult::LOADED);
  EXPECT_EQ(std::string(fieldText(p.last_programmed)), todayMmDdYy());
}

TEST_F(WriterTest, FileThatIsNotAPersonalityIsNotProgrammed) {
  startRadio({"--model", "Plus8"});
  std::vector<std::uint8_t> text(300, 'x');
  writeBytes(path("FLEET.MQP"), text);
  auto t = program();
  respond(*t, "File is not a Personality - Cannot Continue.");
  EXPECT_EQ(exitStatus(*t), 0);
  sim->finish();
  EXPECT_FALSE(sentAny(*sim, "G1"));
  EXPECT_EQ(readBytes(path("FLEET.MQP")), text);
}

// A personality the user may not read is said to be unreadable, with the reason, not taken
// for a file of another kind. The superuser reads any file, so as root the program runs as
// the unprivileged user "nobody" (with setpriv) for this test.
TEST_F(WriterTest, UnreadablePersonalityIsToldWithTheReason) {
  std::vector<std::uint8_t> before = saveRecord(recordWithOneChannel(1, 1));
  ASSERT_EQ(::chmod(path("FLEET.MQP").c_str(), 0), 0);
  std::string setup;
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "running as root without setpriv: permissions do not bind";
    ASSERT_EQ(::chmod(dir->path().c_str(), 0755), 0);
    // The unprivileged user cannot write the folder's fleet log: it is off for these runs.
    setup = "export MRQP_LOG=off; exec /usr/bin/setpriv --reuid=65534 --regid=65534 "
            "--clear-groups \"$0\" \"$@\"";
  }
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL}, 1, setup);
  respond(*t, "Failed to initialize Comm Port.");  // no radio in this test
  expectScreen(*t, "No permission for this file or folder.");
  respond(*t, "File cannot be read - Cannot Continue.");
  EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
  EXPECT_FALSE(t->last().contains("File is not a Personality"));
  ASSERT_EQ(::chmod(path("FLEET.MQP").c_str(), 0644), 0);
  EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
}

TEST_F(WriterTest, VerificationFailureOnScanRadioWithItsOwnBytes) {
  // The scan radio keeps its bytes at 0x120-0x12F, the image holds zeros there, and the
  // read-back covers all 512 bytes.
  startRadio({"--model", "Scan16", "--own-bytes", "0102030405060708090A0B0C0D0E0F10"});
  saveRecord(recordWithOneChannel(2, 1));
  auto t = program();
  respond(*t, "Error in verify.");
  EXPECT_EQ(exitStatus(*t), 3);
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(m[0x120], 0x01);
  EXPECT_EQ(m[0x12F], 0x10);
  EXPECT_EQ(slice(m, 0x20, 4), RX_151805);
  // The full-layout sequence saved the record before verifying.
  EXPECT_EQ(std::string(fieldText(saved().last_programmed)), todayMmDdYy());
}

// A radio that gives its version but a wrong model code is identified on variant 6 (which
// looks only at the version byte) and then refused when the write opens the link, before
// anything is sent: not attempted. The full-layout sequence saves the record all the same;
// the Standard one does not.
TEST_F(WriterTest, TransferRefusedSaveOrderOfBothLayouts) {
  struct {
    const char* model;
    bool saved;
  } cases[] = {{"Plus8", true}, {"Standard8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    freshFolder();
    startRadio({"--model", c.model, "--model-code", "2D"});
    std::vector<std::uint8_t> before = saveRecord(recordWithOneChannel(1, 0));
    auto t = program();
    respond(*t, "Incorrect radio type.");
    EXPECT_EQ(exitStatus(*t), 0);  // refused before anything was sent
    sim->finish();
    EXPECT_FALSE(sentAny(*sim, "G1"));
    if (c.saved) {
      EXPECT_EQ(std::string(fieldText(saved().last_programmed)), todayMmDdYy());
    } else {
      EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
    }
  }
}

TEST_F(WriterTest, ConsolidatedRadioKeepsItsOwnBytesAndVerifies) {
  startRadio({"--model", "Consolidated", "--own-bytes", "A1A2A3A4A5A6A7A8A9AAABACADAEAFB0"});
  saveRecord(recordWithOneChannel(2, 1));
  auto t = program();
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(m[0x120], 0xA1);
  EXPECT_EQ(m[0x12F], 0xB0);
  EXPECT_TRUE(sentAny(*sim, "G4100120"));
  EXPECT_TRUE(sentAny(*sim, "G1100130"));
  EXPECT_FALSE(sentAny(*sim, "G1200120"));
}

TEST_F(WriterTest, NoRadioAtAll) {
  // No device behind COM1: the port cannot be opened (at the start and again before the
  // identification), and both handshakes go unanswered.
  std::vector<std::uint8_t> before = saveRecord(recordWithOneChannel(1, 1));
  auto t = program();
  respond(*t, "Failed to initialize Comm Port.");
  respond(*t, "Failed to initialize Comm Port.");
  respond(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_EQ(exitStatus(*t), 0);
  EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
}

TEST_F(WriterTest, SilentRadio) {
  startRadio({"--model", "Plus8", "--silent"});
  std::vector<std::uint8_t> before = saveRecord(recordWithOneChannel(1, 1));
  auto t = program();
  respond(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_EQ(exitStatus(*t), 0);
  EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
}

TEST_F(WriterTest, CablePulledDuringTheWrite) {
  for (const char* model : {"Plus8", "Standard8"}) {
    SCOPED_TRACE(model);
    freshFolder();
    // About 20 characters identify the radio; the device goes inside the "G1" blocks.
    startRadio({"--model", model, "--vanish-after-received", "300"});
    saveRecord(recordWithOneChannel(1, 0));
    auto t = program();
    // The write stops there: a lost link, not a read or verify failure.
    expectScreen(*t, "The link to the radio was lost.");
    respond(*t, "The radio may hold a partial personality.");
    EXPECT_EQ(exitStatus(*t), 3);
    EXPECT_EQ(t->output().find("Error in verify."), std::string::npos);
    // Whatever happened on the cable, the personality on disk is whole.
    Personality p;
    EXPECT_EQ(loadPersonality(path("FLEET.MQP"), p), LoadResult::LOADED);
    EXPECT_DOUBLE_EQ(p.channels[0].rx_mhz, 151.805);
    sim.reset();
  }
}

// A debug image that cannot be written in full is told on the terminal, as a line of its
// own outside the screen (not written into the box that is showing), and the run goes on after one key. (A file size limit of 0 makes
// every write of the program fail, the personality's save too.)
TEST_F(WriterTest, DebugImageWriteFailureIsALineOnTheTerminal) {
  startRadio({"--model", "Plus8"});
  std::vector<std::uint8_t> before = saveRecord(recordWithOneChannel(2, 1));
  auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", FIX_ALL}, 1, "ulimit -f 0");
  respond(*t, Q_EIGHT, "y");  // its box is still on the screen when the image is written
  const std::string text = "debug file mrqpper.dat write failure";
  ASSERT_TRUE(t->waitUntil(
      [&](const Screen& s) {
        for (int r = 0; r < s.rows(); ++r) {
          std::string row = s.row(r);
          while (!row.empty() && row.back() == ' ') row.pop_back();
          if (row == text) return true;
        }
        return false;
      },
      60000))
      << t->last().dump();
  EXPECT_FALSE(sentAny(*sim, "G1"));  // it waits for the key before the transfer
  t->type("x");
  // The record cannot be saved after the transfer either: the user is told why.
  expectScreen(*t, "File too large.");
  respond(*t, "Could not save record.");
  // Nor can the fleet log: the run says so and keeps its status.
  respond(*t, "Run not logged:");
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  EXPECT_EQ(slice(sim->memory(), 0x20, 4), RX_151805);
  EXPECT_EQ(readBytes(path("FLEET.MQP")), before);
}

// The radio paces its replies at 1200 baud, so the read-back takes about nine seconds and
// its box counts the bytes as they come. (A pseudo-terminal takes the host's own characters
// at once, so the write itself is over too soon to watch.)
TEST_F(WriterTest, ProgressInTheVerificationBox) {
  startRadio({"--model", "Plus2", "--pace"});
  saveRecord(recordWithOneChannel(0, 1));
  auto t = program();
  EXPECT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "verifying the write."); }, 60000))
      << t->last().dump();
  EXPECT_EQ(exitStatus(*t, 120000), 1);
}

}  // namespace
}  // namespace mrqp::test
