// The link's exchanges character by character, against a scripted radio.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "radiolink.h"
#include "scriptedport.h"

namespace mrqp {
namespace {

// Checks the exact characters, line settings, pauses and progress calls of single RadioLink
// operations. ScriptedPort answers from a fixed string and records what is sent, so no radio
// process is involved. Once the script is used up each further receive times out, and elapsed()
// adds up the pauses and time-outs, which allows exact comparisons. The recording UI keeps the
// full list of progress calls because the first and last both matter here.
struct RecordingUi : LinkUi {
  std::vector<std::string> standbys;
  std::vector<std::string> failures;
  std::vector<std::pair<int, int>> progress_calls;
  void standby(std::string_view text) override { standbys.emplace_back(text); }
  void failure(std::string_view text) override { failures.emplace_back(text); }
  void progress(int done, int total) override { progress_calls.emplace_back(done, total); }
};

// Kept apart from hexByte so that the expected text does not come from the code under test.
std::string hexOf(const std::uint8_t* bytes, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The two halves of block 9 differ under this pattern: 0x120 holds 0xE3 and 0x130 holds 0x53, so
// sending the wrong half is noticed.
std::array<std::uint8_t, RADIO_MEMORY_SIZE> patternImage() {
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

// The characters are int, as the port delivers them, so that -1 can stand for a time-out.
struct HexCase {
  int high;
  int low;
  std::uint8_t byte;
};

// 'a' is 97 - 48 - 7 = 42, and 42 * 16 = 672 leaves 0xA0 in 8 bits. 'G' counts 16, which shifts
// out completely and leaves 0x00. 0x80 is taken as signed, -128 - 48 = -176, and also leaves 0x00;
// an unsigned reading would give 0x90.
TEST(HexConversion, PairsBecomeBytesWithTheRadiosQuirks) {
  const HexCase cases[] = {
      {'0', '0', 0x00}, {'F', 'F', 0xFF}, {'3', '7', 0x37}, {'5', '3', 0x53}, {'2', 'C', 0x2C},
      {-1, -1, 0xBF},   // both characters missing
      {-1, '5', 0xF5},  // (-49 * 16 + 5) mod 256
      {'a', '0', 0xA0}, // lower case is not recognised: 'a' counts 42
      {'a', 'a', 0xCA}, {'G', '0', 0x00}, {0x80, '0', 0x00},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hexPairToByte(c.high, c.low), c.byte) << c.high << "," << c.low;
  EXPECT_EQ(hexCharValue(-1), -49);
  EXPECT_EQ(hexByte(0x0A), "0A");
}

TEST(LinkWire, HandshakeWakesOnceAtThreeHundredBaudThenTriesUThreeTimes) {
  ScriptedPort port;  // a radio that never answers
  SilentLinkUi ui;
  RadioLink link(port, ui);
  EXPECT_EQ(link.handshake(LINK_VARIANT_15), 0);
  EXPECT_EQ(port.clears(), 1);
  // The wake-up byte is a zero, so the string is built with an explicit length; a plain literal
  // would end at the zero and be empty.
  const std::vector<std::string> expected{std::string(1, '\0'), "U", "U", "U"};
  EXPECT_EQ(port.sent(), expected);
  ASSERT_EQ(port.lines().size(), 2u);
  EXPECT_EQ(port.lines()[0].divisor, DIVISOR_300);
  EXPECT_EQ(port.lines()[0].line_control, 0x03);
  // The speed must be back at 1200 baud before the first "U" is sent.
  EXPECT_EQ(port.lines()[1].divisor, DIVISOR_1200);
  // 50 + 3 * 200 = 650 hundredths: one pause after the wake-up, then a full time-out for each "U".
  EXPECT_EQ(port.elapsed(), LINK_WAKE_PAUSE + 3 * LINK_CHAR_TIMEOUT);
}

// The "x" and "y" each answer one "U" without success, so the ">" meets the third and last
// attempt.
TEST(LinkWire, AnyOtherCharacterUsesUpAnAttempt) {
  ScriptedPort port("xy>");
  SilentLinkUi ui;
  RadioLink link(port, ui);
  EXPECT_EQ(link.handshake(LINK_VARIANT_6), 1);
  EXPECT_EQ(port.sent().size(), 4u);  // wake-up byte and three "U"
}

// The variant is checked before anything else: the line is not set up, nothing is sent and the
// user sees no notice. setVariantLine reports this as 0, the top-level operations as
// LINK_BAD_VARIANT.
TEST(LinkWire, BadVariantSendsNothing) {
  ScriptedPort port;
  RecordingUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  EXPECT_EQ(link.setVariantLine(7), 0);
  EXPECT_EQ(link.readRadio(image, 7), LINK_BAD_VARIANT);
  EXPECT_EQ(link.writeRadio(image, 0), LINK_BAD_VARIANT);
  EXPECT_EQ(link.prepareRadio(image, 16), LINK_BAD_VARIANT);
  EXPECT_TRUE(port.sent().empty());
  EXPECT_TRUE(port.lines().empty());
  EXPECT_TRUE(ui.standbys.empty());
  EXPECT_TRUE(ui.failures.empty());
}

TEST(LinkWire, ReadBlockAsksWithCountAndAddress) {
  ScriptedPort port("0102030405060708090A0B0C0D0E0F10");
  SilentLinkUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  EXPECT_EQ(link.readBlock(0x120, image, 16, LINK_CHAR_TIMEOUT), 16);
  // "G4", then count 16 as "10", then the address as "0120".
  EXPECT_EQ(port.sent(), std::vector<std::string>{"G4100120"});
  // The data goes to its own address in the image, not to the start of the buffer, and the
  // neighbours on both sides stay untouched.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image[0x120 + i], i + 1);
  EXPECT_EQ(image[0x11F], 0);
  EXPECT_EQ(image[0x130], 0);
  // A block outside the image is refused without a word to the radio.
  EXPECT_EQ(link.readBlock(0x1F8, image, 16, LINK_CHAR_TIMEOUT), LINK_NO_ANSWER);
  EXPECT_EQ(port.sent().size(), 1u);
}

// Describes the command for block 9, the tenth. Its size is eight head characters plus two digits
// per byte: 40 for 16 bytes, 72 for 32.
struct WriteCase {
  int variant;
  const char* tenth_head;
  std::size_t tenth_size;
};

TEST(LinkWire, WriteSendsSixteenBlocksAndSkipsTheKeptBytesOnVariant15) {
  const WriteCase cases[] = {{LINK_VARIANT_15, "G1100130", 8 + 32}, {LINK_VARIANT_6, "G1200120", 72}};
  const auto image = patternImage();
  for (const auto& c : cases) {
    ScriptedPort port;
    RecordingUi ui;
    RadioLink link(port, ui);
    EXPECT_EQ(link.writeBlocks(image, c.variant), 1);
    ASSERT_EQ(port.sent().size(), 16u);
    for (int k = 0; k < 16; ++k) {
      const std::string& command = port.sent()[static_cast<std::size_t>(k)];
      if (k == 9) {
        EXPECT_EQ(command.substr(0, 8), c.tenth_head);
        ASSERT_EQ(command.size(), c.tenth_size);
        const int from = c.variant == LINK_VARIANT_15 ? 0x130 : 0x120;
        EXPECT_EQ(command.substr(8), hexOf(&image[static_cast<std::size_t>(from)], (c.tenth_size - 8) / 2));
        continue;
      }
      // Eight characters and the terminating zero; block 3, for example, gives "G1200060".
      char head[9];
      std::snprintf(head, sizeof head, "G120%04X", 32 * k);
      EXPECT_EQ(command.substr(0, 8), head);
      EXPECT_EQ(command.substr(8), hexOf(&image[static_cast<std::size_t>(32 * k)], 32));
    }
    // The shortened block is followed by the same pause as a full one.
    EXPECT_EQ(port.elapsed(), 16 * LINK_BLOCK_PAUSE);
    ASSERT_FALSE(ui.progress_calls.empty());
    EXPECT_EQ(ui.progress_calls.front(), std::make_pair(0, 512));
    // Progress ends at 512 on variant 15 as well, although only 15 * 32 + 16 = 496 bytes are sent.
    EXPECT_EQ(ui.progress_calls.back(), std::make_pair(512, 512));
  }
}

// The first pair is the model code and the second the version byte.
TEST(LinkWire, IdentityQueryTakesFourCharacters) {
  ScriptedPort port("5321");
  SilentLinkUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, 2> id{};
  EXPECT_EQ(link.queryIdentity(id, LINK_IDENTITY_TIMEOUT), 2);
  EXPECT_EQ(port.sent(), std::vector<std::string>{"G2"});
  EXPECT_EQ(id[0], 0x53);
  EXPECT_EQ(id[1], 0x21);
}

// The lone "D" is never paired, so byte 3 keeps its filling. The read stops at the first time-out,
// and readMemory itself shows the failure notice.
TEST(LinkWire, ReadFailsOnTheFirstMissingCharacterAfterOneTimeOut) {
  // Three whole bytes and a lone high digit.
  ScriptedPort port("AABBCCD");
  RecordingUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  image.fill(0xEE);
  EXPECT_EQ(link.readMemory(image, LINK_CHAR_TIMEOUT), LINK_NO_ANSWER);
  EXPECT_EQ(image[0], 0xAA);
  EXPECT_EQ(image[1], 0xBB);
  EXPECT_EQ(image[2], 0xCC);
  EXPECT_EQ(image[3], 0xEE);
  EXPECT_EQ(port.elapsed(), LINK_CHAR_TIMEOUT);
  EXPECT_EQ(ui.failures, std::vector<std::string>{MSG_READ_FAILED});
}

// A cable pulled during a transfer: the link stops at once, shows nothing itself (the
// programs tell it as a lost link) and keeps the address of the last block that went whole.
struct LostWriteCase {
  const char* name;
  int variant;
  std::size_t blocks_sent;          // "G1" blocks that went out before the cable went
  std::optional<int> last_address;  // the last of them
};

TEST(LinkLost, AWriteStopsAtTheBlockWhereThePortWent) {
  const LostWriteCase cases[] = {
      {"before the first block", LINK_VARIANT_6, 0, std::nullopt},
      {"after one block", LINK_VARIANT_6, 1, 0x000},
      {"after two blocks", LINK_VARIANT_15, 2, 0x020},
      // Over variant 15 the tenth block goes as 0x130-0x13F only.
      {"after the kept bytes' block", LINK_VARIANT_15, 10, 0x130},
      {"before the last block", LINK_VARIANT_6, 15, 0x1C0},
  };
  const auto image = patternImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPort port;
    port.loseAfterSends(c.blocks_sent);
    RecordingUi ui;
    RadioLink link(port, ui);
    EXPECT_EQ(link.writeBlocks(image, c.variant), LINK_PORT_LOST);
    EXPECT_EQ(port.sent().size(), c.blocks_sent);
    EXPECT_EQ(link.lastBlockAddress(), c.last_address);
    EXPECT_TRUE(link.linkLost());
    // The bar stays at the blocks that went.
    ASSERT_FALSE(ui.progress_calls.empty());
    EXPECT_EQ(ui.progress_calls.back(),
              std::make_pair(static_cast<int>(32 * c.blocks_sent), 512));
    EXPECT_TRUE(ui.failures.empty());
    // Nothing more goes to a lost port, not even the closing "G9".
    link.closeLink();
    EXPECT_EQ(port.sent().size(), c.blocks_sent);
  }
}

struct LostReadCase {
  std::size_t characters;           // of the "G7" reply before the cable went
  std::optional<int> last_address;  // of the last 32-byte block received whole
};

TEST(LinkLost, AReadStopsAtTheLastCharacterThatCame) {
  const LostReadCase cases[] = {
      {0, std::nullopt}, {63, std::nullopt}, {64, 0x000}, {300, 0x060}, {1022, 0x1C0},
  };
  const auto image = patternImage();
  const std::string reply = hexOf(image.data(), image.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characters);
    ScriptedPort port(reply.substr(0, c.characters));
    port.loseWhenRepliesEnd();
    RecordingUi ui;
    RadioLink link(port, ui);
    std::array<std::uint8_t, RADIO_MEMORY_SIZE> read{};
    EXPECT_EQ(link.readMemory(read, LINK_CHAR_TIMEOUT), LINK_PORT_LOST);
    EXPECT_EQ(link.lastBlockAddress(), c.last_address);
    // No time-out is waited for on a port that is gone, and no "Read failed." is shown.
    EXPECT_EQ(port.elapsed(), 0);
    EXPECT_TRUE(ui.failures.empty());
  }
}

TEST(LinkLost, TheVerificationReadAndTheHandshakeSayTheLinkWasLost) {
  const auto image = patternImage();
  const std::string reply = hexOf(image.data(), image.size());
  {
    ScriptedPort port(reply.substr(0, 700));
    port.loseWhenRepliesEnd();
    RecordingUi ui;
    RadioLink link(port, ui);
    std::array<std::uint8_t, RADIO_MEMORY_SIZE> back{};
    EXPECT_EQ(link.verifyRadio(image, back, LINK_VARIANT_6), LINK_PORT_LOST);
    EXPECT_EQ(link.lastBlockAddress(), 0x120);  // 350 bytes: ten whole blocks, 0x000-0x13F
    EXPECT_TRUE(ui.failures.empty());
  }
  {
    // The cable is gone before the link opens: no "Check Connections".
    ScriptedPort port;
    port.loseAfterSends(0);
    RecordingUi ui;
    RadioLink link(port, ui);
    std::array<std::uint8_t, RADIO_MEMORY_SIZE> read{};
    EXPECT_EQ(link.readRadio(read, LINK_VARIANT_15), LINK_PORT_LOST);
    EXPECT_EQ(link.writeRadio(image, LINK_VARIANT_6), LINK_PORT_LOST);
    EXPECT_TRUE(port.sent().empty());
    EXPECT_TRUE(ui.failures.empty());
  }
}

// The user stops the run: asked between slices of the link's waits, until the first block of
// the personality is about to go.
struct StoppingUi : RecordingUi {
  int asks_before_stop = 0;  // the answer turns to "stop" after so many questions
  int asks = 0;
  bool stopRequested() override { return ++asks > asks_before_stop; }
};

TEST(LinkStop, AStopEndsTheHandshakeWithinOneSliceAndSendsNothingMore) {
  for (int asks : {0, 1, 7, 30}) {
    SCOPED_TRACE(asks);
    ScriptedPort port;  // a radio that never answers
    StoppingUi ui;
    ui.asks_before_stop = asks;
    RadioLink link(port, ui);
    std::array<std::uint8_t, RADIO_MEMORY_SIZE> read{};
    EXPECT_EQ(link.readRadio(read, LINK_VARIANT_15), LINK_CANCELLED);
    EXPECT_TRUE(link.cancelled());
    EXPECT_TRUE(ui.failures.empty());
    // Each question comes after at most one slice of waiting.
    EXPECT_LE(port.elapsed(), static_cast<long>(asks) * LINK_STOP_SLICE);
    const std::size_t sent = port.sent().size();
    const auto image = patternImage();
    EXPECT_EQ(link.writeRadio(image, LINK_VARIANT_6), LINK_CANCELLED);
    EXPECT_EQ(link.writeBlocks(image, LINK_VARIANT_6), LINK_CANCELLED);
    EXPECT_EQ(port.sent().size(), sent);
    EXPECT_FALSE(link.personalitySent());
  }
}

TEST(LinkStop, OnceThePersonalityGoesTheRunIsNotStopped) {
  const auto image = patternImage();
  ScriptedPort port(hexOf(image.data(), image.size()) + "\r");
  StoppingUi ui;  // asks to stop at every question
  RadioLink link(port, ui);
  EXPECT_EQ(link.writeBlocks(image, LINK_VARIANT_6), 1);
  EXPECT_TRUE(link.personalitySent());
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> back{};
  EXPECT_EQ(link.verifyRadio(image, back, LINK_VARIANT_6), 1);
  EXPECT_FALSE(link.cancelled());
  EXPECT_EQ(ui.asks, 0);
}

}  // namespace
}  // namespace mrqp
