// mrqprd end to end: the real program in a terminal, reading mrqpsim on a pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

class ReaderTest : public RadioProgramTest {
 protected:
  // Starts the radio with the memory as its contents.
  void startRadioWith(const std::vector<std::uint8_t>& memory, std::vector<std::string> options) {
    writeBytes(path("radio.in"), memory);
    options.push_back("--memory");
    options.push_back(path("radio.in"));
    startRadio(options);
  }
  std::unique_ptr<Terminal> read(const std::string& second = "") {
    std::vector<std::string> args = {"TRUCK.MQP"};
    if (!second.empty()) args.push_back(second);
    return runProgram("mrqprd", args);
  }
  Personality saved() {
    Personality p;
    EXPECT_EQ(loadPersonality(path("TRUCK.MQP"), p), LoadResult::LOADED);
    return p;
  }
};

struct ReadCase {
  const char* name;
  std::vector<std::string> radio;
  bool standard_memory;
  int radio_type;
  int plus;
  const char* software_rev;
};

const ReadCase READ_CASES[] = {
    {"Scan16 0x05", {"--model", "Scan16", "--version-byte", "05"}, false, 2, 1, "50"},
    {"Standard2 0x04", {"--model", "Standard2", "--version-byte", "04"}, true, 0, 0, "04"},
    {"Standard8 0x13", {"--model", "Standard8", "--version-byte", "13"}, true, 1, 0, "13"},
    // The size of a Standard radio comes from its version byte: below 0x10 two channels,
    // from 0x10 eight; the revision is the high then the low nibble, each plus 0x30.
    {"Standard2 0x0F", {"--model", "Standard2", "--version-byte", "0F"}, true, 0, 0, "0?"},
    {"Standard8 0x10", {"--model", "Standard8", "--version-byte", "10"}, true, 1, 0, "10"},
    {"Plus2 0x23", {"--model", "Plus2", "--version-byte", "23"}, false, 0, 1, "23"},
    {"Plus8 0x32", {"--model", "Plus8", "--version-byte", "32"}, false, 1, 1, "32"},
    // Consolidated capacities: 0xF 16 channels; bit 4 first (2 or 4); then bit 5 (8); else 16.
    {"Consolidated 0xF1", {"--model", "Consolidated", "--version-byte", "F1"}, false, 2, 1, "1?"},
    {"Consolidated 0x12", {"--model", "Consolidated", "--version-byte", "12"}, false, 0, 1, "21"},
    {"Consolidated 0x31", {"--model", "Consolidated", "--version-byte", "31"}, false, 0, 1, "13"},
    {"Consolidated 0x24", {"--model", "Consolidated", "--version-byte", "24"}, false, 1, 1, "42"},
    {"Consolidated 0x03", {"--model", "Consolidated", "--version-byte", "03"}, false, 2, 1, "30"},
};

TEST_F(ReaderTest, ReadsEveryModel) {
  for (const ReadCase& c : READ_CASES) {
    SCOPED_TRACE(c.name);
    freshFolder();
    std::vector<std::uint8_t> memory = c.standard_memory ? standardMemory() : fullMemory();
    // A transmit tone of 67.0 Hz on channel 1, so no MRQ Plus warning is due.
    std::size_t ch = c.standard_memory ? 0x10 : 0x20;
    memory[ch + 11] = 0x9E;
    memory[ch + 12] = 0x02;
    startRadioWith(memory, c.radio);
    auto t = read();
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump() << sim->log();
    sim->finish();
    Personality p = saved();
    EXPECT_EQ(p.radio_type, c.radio_type);
    EXPECT_EQ(p.plus_installed, c.plus);
    EXPECT_EQ(std::string(fieldText(p.software_rev)), c.software_rev);
    EXPECT_EQ(p.current_format, 1);
    EXPECT_EQ(p.band, 1);
    EXPECT_NEAR(p.channels[0].rx_mhz, 151.805, 1e-9);
    EXPECT_NEAR(p.channels[0].tx_mhz, 151.805, 1e-9);
    EXPECT_EQ(p.channels[0].rx_5k_raster, 1);
    EXPECT_EQ(p.channels[0].tx_tg_kind, TG_TONE);
    EXPECT_EQ(p.channels[0].tx_tg_value, 670);
    EXPECT_EQ(p.channels[1].rx_mhz, 0.0);
    // The radio is left closed.
    ASSERT_FALSE(sim->commands().empty());
    EXPECT_EQ(sim->commands().back(), "G9");
  }
}

TEST_F(ReaderTest, RawDumpHoldsTheMemoryAsReceived) {
  struct {
    const char* model;
    const char* flag;
    bool standard;
  } cases[] = {{"Standard2", "/H", true}, {"Scan16", "/h", false}, {"Plus8", "/H", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    freshFolder();
    std::vector<std::uint8_t> memory = c.standard ? standardMemory() : fullMemory();
    memory[0x1C] = 0x85;  // full layout: no radio kind planted into the dump
    memory[0x1FF] = 0x5A;
    startRadioWith(memory, {"--model", c.model});
    auto t = read(c.flag);
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
    EXPECT_EQ(readBytes(path("TRUCK.MQP")), memory);
  }
}

TEST_F(ReaderTest, OtherSecondArgumentIsANormalRead) {
  startRadioWith(fullMemory(), {"--model", "Scan16"});
  auto t = read("/X");
  EXPECT_EQ(exitStatus(*t), 1);
  EXPECT_EQ(readBytes(path("TRUCK.MQP")).size(), PERSONALITY_SIZE);
}

TEST_F(ReaderTest, OverwriteQuestion) {
  std::vector<std::uint8_t> old(PERSONALITY_SIZE, 0x11);
  writeBytes(path("TRUCK.MQP"), old);
  startRadioWith(fullMemory(), {"--model", "Scan16"});
  auto t = read();
  expectScreen(*t, "File exists. Press 'Y' to overwrite, 'N' to quit.");
  expectScreen(*t, "Please enter choice.");
  EXPECT_FALSE(t->capture().contains("Please Stand By.")) << t->last().dump();
  t->type("q");
  t->type("N");
  EXPECT_EQ(exitStatus(*t), 0);
  sim->finish();
  EXPECT_EQ(readBytes(path("TRUCK.MQP")), old);
  EXPECT_EQ(sentText(*sim), "G9");  // only the closing "G9"

  startRadioWith(fullMemory(), {"--model", "Scan16"});
  t = read();
  expectScreen(*t, "File exists.");
  t->type("y");
  EXPECT_EQ(exitStatus(*t), 1);
  EXPECT_EQ(saved().radio_type, 2);
}

TEST_F(ReaderTest, ExistingFileFoundWithoutCase) {
  std::vector<std::uint8_t> old(PERSONALITY_SIZE, 0x11);
  writeBytes(path("truck.mqp"), old);
  startRadioWith(fullMemory(), {"--model", "Scan16"});
  auto t = read();
  expectScreen(*t, "File exists.");
  t->type("Y");
  EXPECT_EQ(exitStatus(*t), 1);
  EXPECT_FALSE(std::filesystem::exists(path("TRUCK.MQP")));
  EXPECT_EQ(readBytes(path("truck.mqp")).size(), PERSONALITY_SIZE);
  EXPECT_NE(readBytes(path("truck.mqp")), old);
}

// mrqp.ovr's port word: 1 is COM1, any other value COM2.
TEST_F(ReaderTest, SettingsFileChoosesThePort) {
  for (int word : {0, 2, 3}) {
    SCOPED_TRACE(word);
    freshFolder();
    Settings settings;
    settings.com_port = static_cast<std::int16_t>(word);
    std::array<std::uint8_t, SETTINGS_SIZE> bytes = encodeSettings(settings);
    bytes[8] = static_cast<std::uint8_t>(word);  // 0 stays 0 here
    writeBytes(path("mrqp.ovr"), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    startRadioWith(fullMemory(), {"--model", "Scan16"});
    auto t = runProgram("mrqprd", {"TRUCK.MQP"}, 2);
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  }
}

TEST_F(ReaderTest, NoRadioWritesNothing) {
  auto t = read();
  respond(*t, "Failed to initialize Comm Port.");
  respond(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_EQ(exitStatus(*t), 0);
  EXPECT_FALSE(std::filesystem::exists(path("TRUCK.MQP")));
}

TEST_F(ReaderTest, BrokenReadLeavesTheOldFile) {
  struct {
    const char* name;
    std::vector<std::string> fault;
    const char* notice;
    int status;
  } cases[] = {
      {"reply cut", {"--cut-g7", "100"}, "Read failed. Check Connection.", 0},
      // The identity replies take a few characters; the device goes inside the "G7" reply.
      {"cable pulled", {"--vanish-after-sent", "400"},
       "Check the cable, then read the radio again.", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshFolder();
    std::vector<std::uint8_t> old(PERSONALITY_SIZE, 0x22);
    writeBytes(path("TRUCK.MQP"), old);
    std::vector<std::string> options = {"--model", "Plus8"};
    options.insert(options.end(), c.fault.begin(), c.fault.end());
    startRadioWith(fullMemory(), options);
    auto t = read();
    expectScreen(*t, "File exists.");
    t->type("y");
    respond(*t, c.notice);
    EXPECT_EQ(exitStatus(*t), c.status);
    EXPECT_EQ(readBytes(path("TRUCK.MQP")), old);
    // No temporary file of a save is left behind either.
    for (const auto& e : std::filesystem::directory_iterator(dir->path())) {
      EXPECT_NE(e.path().filename().string().rfind(".TRUCK.MQP", 0), 0u) << e.path();
    }
  }
}

// A radio that answers with noise or floods the line: the reader ends after its notices
// (each answered with Enter), and whatever it saved is a whole personality.
TEST_F(ReaderTest, NoisyRadioEndsCleanly) {
  const std::vector<std::string> faults[] = {{"--garbage"}, {"--flood", "20000"}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault[0]);
    freshFolder();
    std::vector<std::string> options = {"--model", "Plus8"};
    options.insert(options.end(), fault.begin(), fault.end());
    startRadioWith(fullMemory(), options);
    auto t = read();
    int answered = 0;
    for (int i = 0; i < 600 && t->running(); ++i) {
      if (t->bells() > answered) {
        ++answered;
        t->key("Enter");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = exitStatus(*t);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    std::vector<std::uint8_t> out = readBytes(path("TRUCK.MQP"));
    EXPECT_TRUE(status == 1 ? out.size() == PERSONALITY_SIZE : out.empty());
  }
}

TEST_F(ReaderTest, PlusRadioWithoutTransmitTonegateWarnsOnce) {
  std::vector<std::uint8_t> memory = fullMemory();
  // Channel 2 also transmits without a Tonegate.
  for (std::size_t i = 0; i < 16; ++i) memory[0x30 + i] = memory[0x20 + i];
  memory[0x14] = 2;
  startRadioWith(memory, {"--model", "Plus8"});
  auto t = read();
  expectScreen(*t, "personality is used to reprogram the radio.");
  respond(*t, "No Tx TG found. Will default to 10Hz tone TG if this");
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  EXPECT_FALSE(t->capture().contains("No Tx TG found")) << t->last().dump();
  EXPECT_EQ(saved().channels[1].tx_tg_kind, TG_NONE);
}

TEST_F(ReaderTest, PlaceholderToneGoesAtSavingButCode144Stays) {
  std::vector<std::uint8_t> memory = fullMemory();
  for (std::size_t i = 0; i < 16; ++i) memory[0x30 + i] = memory[0x20 + i];
  memory[0x14] = 2;
  memory[0x20 + 11] = 100;   // channel 1: the 10.0 Hz placeholder tone
  memory[0x20 + 12] = 0x00;
  memory[0x30 + 11] = 100;   // channel 2: a digital code of radio value 100 (code 144)
  memory[0x30 + 12] = 0x40;
  startRadioWith(memory, {"--model", "Plus8"});
  auto t = read();
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  Personality p = saved();
  EXPECT_EQ(p.channels[0].tx_tg_kind, TG_NONE);
  EXPECT_EQ(p.channels[0].tx_tg_value & TG_VALUE_MASK, 0);
  EXPECT_EQ(p.channels[1].tx_tg_kind, TG_CODE);
  EXPECT_EQ(p.channels[1].tx_tg_value & TG_VALUE_MASK, 100);
}

TEST_F(ReaderTest, ProgressWhileReading) {
  startRadioWith(fullMemory(), {"--model", "Scan16", "--pace"});
  auto t = read();
  EXPECT_TRUE(t->waitUntil(
      [](const Screen& s) { return progressPartWay(s, "Reading radio personality."); }, 60000))
      << t->last().dump();
  EXPECT_EQ(exitStatus(*t, 120000), 1);
}

// Codes read from a Plus radio survive programming into a Standard radio, although the
// file holds no code texts: code 023 is stored as 39 (047) on a VHF Plus radio and as 19 on
// a Standard one, on both sides.
TEST_F(ReaderTest, CodesSurviveFromPlusRadioIntoStandardRadio) {
  std::vector<std::uint8_t> memory = fullMemory();
  memory[0x20 + 4] = 39;  // receive code 023 as a Plus radio stores it
  memory[0x20 + 5] = 0x40;
  memory[0x20 + 11] = 39;  // transmit code 023
  memory[0x20 + 12] = 0x40;
  startRadioWith(memory, {"--model", "Plus8"});
  auto t = read();
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  Personality p = saved();
  ASSERT_EQ(p.channels[0].tx_tg_kind, TG_CODE);
  EXPECT_EQ(p.channels[0].tx_tg_text[0], '\0');

  startRadio({"--model", "Standard8"});
  t = runProgram("mrqpwt", {"TRUCK.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"});
  respond(*t, "Radio/personality mismatch. PLUS options disabled.", "y");
  EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(m[0x10 + 4], 19);
  EXPECT_EQ(m[0x10 + 5] & 0x5F, 0x40);
  EXPECT_EQ(m[0x10 + 11], 19);
  EXPECT_EQ(m[0x10 + 12] & 0x5F, 0x40);
  // The saved record keeps the Plus radio's values and PLUS flag.
  Personality after = saved();
  EXPECT_EQ(after.plus_installed, 1);
}

}  // namespace
}  // namespace mrqp::test
