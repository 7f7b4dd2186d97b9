// The radio side of the link, without a device.

#include <gtest/gtest.h>

#include <string>

#include "radiosim.h"
#include "simoptions.h"

namespace mrqp::sim {
namespace {

// Returns only what this call drew from the radio. The radio keeps its state between calls, so a
// test can open the link in one call and send commands in the next.
std::string feed(RadioSim& radio, const std::string& host) {
  std::string out;
  for (const char c : host) radio.receive(static_cast<std::uint8_t>(c), out);
  return out;
}

// The name must be in SIM_MODELS, since the result is dereferenced unchecked. The version is
// copied too, because a fresh SimConfig holds that of the first model.
SimConfig configFor(const char* model) {
  SimConfig config;
  config.model = *findSimModel(model);
  config.version = config.model.version;
  return config;
}

// Built by count, because a "\0" literal would end at once and give an empty string.
const std::string WAKE(1, '\0');

TEST(RadioSim, AnswersOnlyAfterAWakeUp) {
  RadioSim radio(configFor("Scan16"), SimMemory{});
  // Still asleep, the radio ignores the "U" as well as the command.
  EXPECT_EQ(feed(radio, "UG2"), "");
  EXPECT_EQ(feed(radio, WAKE + "U"), ">");
  EXPECT_EQ(feed(radio, "G2"), "3705");
  EXPECT_EQ(feed(radio, "G9G2"), "");  // closed again
  EXPECT_EQ(radio.closes(), 1);
}

TEST(RadioSim, IdentifiesEveryModel) {
  const struct {
    const char* model;
    const char* reply;
  } cases[] = {{"scan16", "3705"},  {"Consolidated", "5301"}, {"Standard2", "2C04"},
               {"STANDARD8", "2C13"}, {"Plus2", "2C23"},       {"Plus8", "2C32"}};
  for (const auto& c : cases) {
    ASSERT_NE(findSimModel(c.model), nullptr) << c.model;
    RadioSim radio(configFor(c.model), SimMemory{});
    EXPECT_EQ(feed(radio, WAKE + "UG2"), std::string(">") + c.reply) << c.model;
  }
  EXPECT_EQ(findSimModel("Scan8"), nullptr);
}

TEST(RadioSim, ConsolidatedCapacityIsInTheVersionByte) {
  const struct {
    const char* capacity;
    // With software version 3 the low nibble is 3 throughout; capacities 2 and 4 share 0x10, 8
    // gives 0x20 and 16 gives 0.
    const char* reply;
  } cases[] = {{"2", "5313"}, {"4", "5313"}, {"8", "5323"}, {"16", "5303"}};
  for (const auto& c : cases) {
    const auto parsed = parseSimOptions({"--model", "Consolidated", "--capacity", c.capacity,
                                         "--sw-version", "3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    RadioSim radio(parsed.options->config, SimMemory{});
    EXPECT_EQ(feed(radio, WAKE + "UG2"), std::string(">") + c.reply);
  }
  // 3 lies within the range 2 to 16 but is no capacity, and it is refused although the default
  // model isn't Consolidated.
  EXPECT_FALSE(parseSimOptions({"--capacity", "3"}).options);
}

TEST(RadioSim, ReadsAndWritesItsMemory) {
  SimMemory memory{};
  memory[0] = 0xA5;
  memory[511] = 0x5A;
  RadioSim radio(configFor("Plus8"), memory);
  feed(radio, WAKE + "U");
  const std::string dump = feed(radio, "G7");
  // 512 bytes at two digits each, plus the closing character.
  ASSERT_EQ(dump.size(), 1025u);
  EXPECT_EQ(dump.substr(0, 4), "A500");
  // Digits 1020 to 1023 are bytes 510 and 511; the closing character follows.
  EXPECT_EQ(dump.substr(1020), "005A\r");
  // Two bytes from 0x120. Plus8 is a variant-6 radio, so this range can be written.
  feed(radio, "G1020120BEEF");
  EXPECT_EQ(radio.memory()[0x120], 0xBE);
  EXPECT_EQ(feed(radio, "G4030120"), "BEEF00");
}

TEST(RadioSim, Variant15RadiosKeepTheirOwnBytes) {
  SimMemory memory{};
  memory[0x120] = 0x11;
  memory[0x12F] = 0x22;
  RadioSim radio(configFor("Consolidated"), memory);
  feed(radio, WAKE + "U");
  // Count 0x20 is 32 bytes, 0x120 to 0x13F: the first 16 are kept and the other 16 become 0xFF.
  feed(radio, "G1200120" + std::string(64, 'F'));
  EXPECT_EQ(radio.memory()[0x120], 0x11);
  EXPECT_EQ(radio.memory()[0x12F], 0x22);
  EXPECT_EQ(radio.memory()[0x130], 0xFF);
  EXPECT_EQ(radio.memory()[0x13F], 0xFF);
}

TEST(RadioSim, ABrokenCommandIsDroppedAndTheNextOneTaken) {
  RadioSim radio(configFor("Scan16"), SimMemory{});
  feed(radio, WAKE + "U");
  EXPECT_EQ(feed(radio, "G1200x"), "");
  // The "G" breaks the unfinished write and starts the "G2" that gets the answer.
  EXPECT_EQ(feed(radio, "G12001G2"), "3705");
  // "GZ" is dropped as unknown at its second character, so the "U" stands alone.
  EXPECT_EQ(feed(radio, "GZU"), ">");
  EXPECT_EQ(radio.memory()[0], 0);
}

TEST(RadioSim, FaultsChangeTheReplies) {
  SimConfig third = configFor("Scan16");
  third.faults.third_u_only = true;
  RadioSim radio(third, SimMemory{});
  EXPECT_EQ(feed(radio, WAKE + "UU"), "");
  EXPECT_EQ(feed(radio, "U"), ">");

  SimConfig cut = configFor("Scan16");
  cut.faults.cut_g7 = 2;
  RadioSim cut_radio(cut, SimMemory{});
  // ">" answers the "U"; then come two bytes as four digits and no closing character.
  EXPECT_EQ(feed(cut_radio, WAKE + "UG7"), ">0000");

  SimConfig nofinal = configFor("Scan16");
  nofinal.faults.no_final = true;
  RadioSim nofinal_radio(nofinal, SimMemory{});
  // One ">" and 1024 digits, without the closing character.
  EXPECT_EQ(feed(nofinal_radio, WAKE + "UG7").size(), 1u + 1024u);

  SimConfig code = configFor("Plus2");
  code.faults.model_code = 0x2D;
  RadioSim code_radio(code, SimMemory{});
  EXPECT_EQ(feed(code_radio, WAKE + "UG2"), ">2D23");

  SimConfig silent = configFor("Scan16");
  silent.faults.silent = true;
  RadioSim silent_radio(silent, SimMemory{});
  EXPECT_EQ(feed(silent_radio, WAKE + "UG2G7"), "");

  SimConfig flood = configFor("Scan16");
  flood.faults.flood = 1000;
  RadioSim flood_radio(flood, SimMemory{});
  // The flood comes with the wake-up itself, before a "U" is sent.
  EXPECT_EQ(feed(flood_radio, WAKE).size(), 1000u);
}

TEST(SimOptions, RejectsBadCommandLines) {
  // Among these, -1 is below the range, "00" is too short for 32 digits, and 1FF is 511, more than
  // a byte.
  const std::vector<std::vector<std::string>> bad = {
      {"--model"}, {"--model", "Radio9"}, {"--cut-g7", "-1"}, {"--cut-g7", "x"},
      {"--own-bytes", "00"}, {"--frobnicate"}, {"--version-byte", "1FF"}};
  for (const auto& args : bad) {
    const auto parsed = parseSimOptions(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty());
  }
  const auto good = parseSimOptions({"--model", "Scan16", "--link", "x/COM1", "--memory-out",
                                     "x/radio.bin", "--exit-on-close", "--version-byte", "0x15"});
  ASSERT_TRUE(good.options) << good.error;
  // --exit-on-close is stored as a session count of 1.
  EXPECT_EQ(good.options->sessions, 1);
  EXPECT_EQ(good.options->config.version, 0x15);
  EXPECT_EQ(good.options->link, "x/COM1");
}

}  // namespace
}  // namespace mrqp::sim
