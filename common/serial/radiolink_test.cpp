// The link against the simulated radio on a pseudo-terminal.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "radiolink.h"
#include "serialport.h"
#include "simradio.h"
#include "tempdir.h"

namespace mrqp {
namespace {

using Image = std::array<std::uint8_t, RADIO_MEMORY_SIZE>;

// Runs RadioLink through a SerialPort against a simulated radio and checks results, notices,
// timing and the radio's own memory. In the fixture tests start() launches the radio and opens its
// device, the test drives link_, and finish() closes the session and returns the memory the radio
// saved. Tests that inspect the radio's log call finish() first, so the log is read after the
// radio has ended. The recording UI keeps notices in order but only the latest progress call,
// which is enough to check how a transfer ended.
struct RecordingUi : LinkUi {
  std::vector<std::string> standbys;
  std::vector<std::string> failures;
  int last_done = -1;
  int last_total = -1;
  void standby(std::string_view text) override { standbys.emplace_back(text); }
  void failure(std::string_view text) override { failures.emplace_back(text); }
  void progress(int done, int total) override {
    last_done = done;
    last_total = total;
  }
};

// The step of 7 is odd, so any 256 consecutive bytes are all different and a shifted or misplaced
// block shows up. With seed 3 the image starts 3, 10, 17, and byte 37 is 262 mod 256 = 6.
Image patternImage(int seed) {
  Image image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed));
  return image;
}

// A file that cannot be opened reads as an empty string, so callers see it as a wrong size or
// content.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One simulated radio with its memory file, log and the host's port and link.
class LinkFixture : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros leave the enclosing function with a plain return.
  // Options given by the test come first, and the memory, log and output files are appended to
  // them.
  void start(std::vector<std::string> args, const Image* memory = nullptr) {
    if (memory != nullptr) {
      // The stream's scope ends with this block, which flushes and closes the file before the
      // simulator is started on it.
      std::ofstream out(dir_.file("in.bin"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(memory->data()), static_cast<std::streamsize>(memory->size()));
      args.insert(args.end(), {"--memory", dir_.file("in.bin")});
    }
    args.insert(args.end(), {"--log", dir_.file("log"), "--memory-out", dir_.file("out.bin"),
                             "--exit-on-close"});
    sim_ = std::make_unique<test::SimRadio>(args);
    ASSERT_FALSE(sim_->device().empty()) << "mrqpsim did not start";
    ASSERT_EQ(port_.openDevice(sim_->device()), 1) << port_.errorText();
  }

  // Ends the session and returns the memory the radio kept.
  Image finish() {
    // "G9" has to go out while the port is still open: with --exit-on-close it is what ends the
    // simulator, and the wait below depends on that.
    link_.closeLink();
    port_.closePort();
    EXPECT_EQ(sim_->wait(60), 0);
    const std::string bytes = readText(dir_.file("out.bin"));
    Image memory{};
    // EXPECT rather than ASSERT, because this function returns a value. The loop's second bound
    // keeps a short file from being read past its end; the bytes it lacks stay zero.
    EXPECT_EQ(bytes.size(), memory.size());
    for (std::size_t i = 0; i < memory.size() && i < bytes.size(); ++i)
      memory[i] = static_cast<std::uint8_t>(bytes[i]);
    return memory;
  }

  // Returns the log entries that begin with prefix, cut after the first "] "; lines without that
  // mark are skipped. A returned entry still carries its "> ", so the command text starts at index
  // 2.
  std::vector<std::string> logLines(const std::string& prefix) {
    std::vector<std::string> lines;
    std::ifstream in(dir_.file("log"));
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find("] ");
      if (at == std::string::npos) continue;
      const std::string body = line.substr(at + 2);
      if (body.rfind(prefix, 0) == 0) lines.push_back(body);
    }
    return lines;
  }

  // Members are destroyed in reverse order: link_ goes before the port_ and ui_ it refers to, and
  // the directory goes last, after the simulator that uses its files.
  test::TempDir dir_;
  std::unique_ptr<test::SimRadio> sim_;
  SerialPort port_;
  RecordingUi ui_;
  RadioLink link_{port_, ui_};
};

struct ModelCase {
  const char* model;
  int variant;
};
// GoogleTest finds this by overload and prints the model name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.model; }

// The model strings also become test name suffixes, so they must be unique and hold only letters,
// digits or underscores.
const ModelCase MODELS[] = {
    {"Scan16", LINK_VARIANT_15},   {"Consolidated", LINK_VARIANT_15}, {"Standard2", LINK_VARIANT_6},
    {"Standard8", LINK_VARIANT_6}, {"Plus2", LINK_VARIANT_6},         {"Plus8", LINK_VARIANT_6},
};

class EveryModel : public LinkFixture, public ::testing::WithParamInterface<ModelCase> {};

// readRadio opens the link by itself, so no handshake call comes first. The exact notice list also
// proves that nothing is announced twice.
TEST_P(EveryModel, ReadsTheWholeMemoryWithItsNotices) {
  const Image memory = patternImage(3);
  start({"--model", GetParam().model}, &memory);
  Image image{};
  EXPECT_EQ(link_.readRadio(image, GetParam().variant), 512);
  EXPECT_EQ(image, memory);
  EXPECT_EQ(ui_.standbys, (std::vector<std::string>{MSG_HANDSHAKE, MSG_READING}));
  EXPECT_TRUE(ui_.failures.empty());
  EXPECT_EQ(ui_.last_done, 512);
  EXPECT_EQ(ui_.last_total, 512);
}

// Writes an image, reads it back over the same open link, then compares it with the memory the
// radio saved on exit. That last check does not rely on the link's own reading code.
TEST_P(EveryModel, WritesAndVerifies) {
  start({"--model", GetParam().model, "--own-bytes", "00112233445566778899AABBCCDDEEFF"});
  Image image = patternImage(5);
  const int variant = GetParam().variant;
  if (variant == LINK_VARIANT_15) {
    // The radio keeps its own bytes: the image takes them first, so the read-back matches.
    ASSERT_EQ(link_.prepareRadio(image, variant), 16);
    // prepareRadio has copied the radio's 16 bytes over the pattern at 0x120-0x12F, so the first
    // and last of --own-bytes appear at the two ends.
    EXPECT_EQ(image[0x120], 0x00);
    EXPECT_EQ(image[0x12F], 0xFF);
    // prepareRadio has already opened the link, so the blocks are sent directly instead of through
    // writeRadio, which would repeat the opening sequence.
    ASSERT_EQ(link_.writeBlocks(image, variant), 1);
  } else {
    // Variant 6 sends the area at 0x120 too, so the image replaces the bytes set by --own-bytes
    // and needs no preparation.
    ASSERT_EQ(link_.writeRadio(image, variant), 1);
  }
  Image back{};
  EXPECT_EQ(link_.verifyRadio(image, back, variant), 1);
  EXPECT_EQ(back, image);
  EXPECT_EQ(finish(), image);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(MODELS),
                         [](const auto& param_info) { return std::string(param_info.param.model); });

struct AcceptCase {
  const char* model;
  const char* model_code;  // nullptr: the model's own
  int variant;
  int result;
};

// Each case gets its own radio, port and link, so a rejected radio leaves nothing behind for the
// next. The codes 2D and 38 lie one above the accepted 0x2C and 0x37 and show that the match is
// exact.
TEST_F(LinkFixture, EachVariantAcceptsOnlyItsModelCodes) {
  const AcceptCase cases[] = {
      {"Scan16", nullptr, LINK_VARIANT_15, 1},      {"Consolidated", nullptr, LINK_VARIANT_15, 1},
      {"Plus2", nullptr, LINK_VARIANT_15, 0},       {"Standard8", nullptr, LINK_VARIANT_6, 1},
      {"Scan16", nullptr, LINK_VARIANT_6, 0},       {"Consolidated", nullptr, LINK_VARIANT_6, 0},
      {"Plus8", "2D", LINK_VARIANT_6, 0},           {"Scan16", "38", LINK_VARIANT_15, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--model", c.model};
    if (c.model_code != nullptr) args.insert(args.end(), {"--model-code", c.model_code});
    test::SimRadio sim(args);
    ASSERT_FALSE(sim.device().empty());
    SerialPort port;
    ASSERT_EQ(port.openDevice(sim.device()), 1) << port.errorText();
    RecordingUi ui;
    RadioLink link(port, ui);
    ASSERT_EQ(link.setVariantLine(c.variant), 1);
    ASSERT_EQ(link.handshake(c.variant), 1);
    EXPECT_EQ(link.identifyRadio(c.variant), c.result) << c.model << " variant " << c.variant;
    Image image{};
    // readRadio goes through the whole opening sequence again on a link that is already awake, and
    // must reach the same verdict as identifyRadio.
    EXPECT_EQ(link.readRadio(image, c.variant), c.result == 1 ? 512 : LINK_WRONG_RADIO);
    if (c.result == 0) {
      // Both calls reject the radio but only one notice is recorded: identifyRadio reports through
      // its result alone, and readRadio tells the user.
      EXPECT_EQ(ui.failures, std::vector<std::string>{MSG_WRONG_RADIO});
    }
  }
}

// The wake-up pulse belongs to the handshake as a whole, not to each attempt: three "U" are logged
// but a single wake-up.
TEST_F(LinkFixture, ARadioAnsweringOnlyTheThirdUPassesWithOneWakeUp) {
  start({"--third-u"});
  EXPECT_EQ(link_.setVariantLine(LINK_VARIANT_15), 1);
  EXPECT_EQ(link_.handshake(LINK_VARIANT_15), 1);
  finish();
  EXPECT_EQ(logLines("> WAKE").size(), 1u);
  EXPECT_EQ(logLines("> U").size(), 3u);
}

// A failed handshake ends the opening sequence, so neither "G2" nor "G7" is sent and the caller's
// buffer keeps its 0x5A filling.
TEST_F(LinkFixture, ASilentRadioFailsTheHandshakeAfterThreeAttempts) {
  start({"--silent"});
  Image image{};
  image.fill(0x5A);
  EXPECT_EQ(link_.readRadio(image, LINK_VARIANT_15), LINK_NO_ANSWER);
  EXPECT_EQ(ui_.failures, std::vector<std::string>{MSG_CHECK_CONNECTIONS});
  EXPECT_EQ(image[0], 0x5A);
  finish();
  EXPECT_EQ(logLines("> WAKE").size(), 1u);
  EXPECT_EQ(logLines("> U").size(), 3u);
  EXPECT_TRUE(logLines("> G2").empty());
  EXPECT_TRUE(logLines("> G7").empty());
}

TEST_F(LinkFixture, NoAnswerToTheIdentityQueryDecodesAs0xBF) {
  start({"--no-g2"});
  ASSERT_EQ(link_.setVariantLine(LINK_VARIANT_15), 1);
  ASSERT_EQ(link_.handshake(LINK_VARIANT_15), 1);
  std::array<std::uint8_t, 2> id{};
  EXPECT_EQ(link_.queryIdentity(id, LINK_IDENTITY_TIMEOUT), 2);
  // Each missing character counts as -49, and -49 * 16 - 49 = -833, which is 0xBF modulo 256.
  // queryIdentity still returns 2, so silence shows only in the bytes.
  EXPECT_EQ(id[0], 0xBF);
  EXPECT_EQ(id[1], 0xBF);
  Image image{};
  // 0xBF fits neither variant, so a radio that is silent at this point is reported as the wrong
  // type and not as LINK_NO_ANSWER.
  EXPECT_EQ(link_.readRadio(image, LINK_VARIANT_15), LINK_WRONG_RADIO);
  EXPECT_EQ(ui_.failures, std::vector<std::string>{MSG_WRONG_RADIO});
}

class CutRead : public LinkFixture, public ::testing::WithParamInterface<int> {};

// The radio stops after k bytes of the "G7" reply. Bytes before k must be stored and those from k
// on must keep the 0xEE filling.
TEST_P(CutRead, FailsAfterOneTimeOutKeepingTheBytesThatCame) {
  const int k = GetParam();
  const Image memory = patternImage(11);
  start({"--model", "Plus8", "--cut-g7", std::to_string(k)}, &memory);
  Image image{};
  image.fill(0xEE);
  const std::uint32_t begin = nowHundredths();
  EXPECT_EQ(link_.readRadio(image, LINK_VARIANT_6), LINK_NO_ANSWER);
  // The unsigned difference stays right even if the counter wraps between the two readings.
  const auto waited = static_cast<std::int32_t>(nowHundredths() - begin);
  EXPECT_GE(waited, LINK_CHAR_TIMEOUT);
  // The limit is 3600 hundredths, or 36 seconds, which leaves room for a slow machine. Waiting
  // once for each missing byte would take about 1024 seconds at k = 0.
  EXPECT_LT(waited, 3 * LINK_CHAR_TIMEOUT + 3000);  // one time-out, not one per byte
  EXPECT_EQ(ui_.failures, std::vector<std::string>{MSG_READ_FAILED});
  for (int i = 0; i < 512; ++i)
    ASSERT_EQ(image[static_cast<std::size_t>(i)], i < k ? memory[static_cast<std::size_t>(i)] : 0xEE) << i;
}

// The cuts fall before the first byte, inside the data, and just before the last byte.
INSTANTIATE_TEST_SUITE_P(Cuts, CutRead, ::testing::Values(0, 37, 511));

// The read is complete once the 512 bytes are in; the character that should follow them does not
// affect the result and causes no notice.
TEST_F(LinkFixture, AMissingFinalCharacterStillSucceeds) {
  const Image memory = patternImage(13);
  start({"--model", "Scan16", "--no-final"}, &memory);
  Image image{};
  EXPECT_EQ(link_.readRadio(image, LINK_VARIANT_15), 512);
  EXPECT_EQ(image, memory);
  EXPECT_TRUE(ui_.failures.empty());
}

TEST_F(LinkFixture, Variant15WriteLeavesTheRadiosOwnBytesExactly) {
  start({"--model", "Scan16", "--own-bytes", "0102030405060708090A0B0C0D0E0F10"});
  const Image image = patternImage(17);
  ASSERT_EQ(link_.writeRadio(image, LINK_VARIANT_15), 1);
  const Image memory = finish();
  for (int i = 0; i < 512; ++i) {
    const bool kept = i >= 0x120 && i < 0x130;
    // The own bytes are 1 to 16 in order, so address 0x125, for example, must still hold 6; the
    // other addresses hold the image.
    ASSERT_EQ(memory[static_cast<std::size_t>(i)], kept ? i - 0x120 + 1 : image[static_cast<std::size_t>(i)]) << i;
  }
  const auto writes = logLines("> G1");
  // Block 9 is shortened, not dropped, so there are still 16 commands. Its start, 9 * 32 = 0x120,
  // moves to 0x130, and its 16 bytes make 32 digits after the "> " and the eight-character head.
  ASSERT_EQ(writes.size(), 16u);
  EXPECT_EQ(writes[9].substr(2, 8), "G1100130");
  EXPECT_EQ(writes[9].size(), 2u + 8 + 32);
  // Index 6 skips "> ", "G1" and the two count digits, which leaves the four address digits.
  for (const auto& w : writes) EXPECT_NE(w.substr(6, 4), "0120") << w;
}

TEST_F(LinkFixture, Variant6WriteSendsTheWholeBlockNine) {
  start({"--model", "Plus2"});
  const Image image = patternImage(19);
  ASSERT_EQ(link_.writeRadio(image, LINK_VARIANT_6), 1);
  EXPECT_EQ(finish(), image);
  const auto writes = logLines("> G1");
  ASSERT_EQ(writes.size(), 16u);
  // Count 0x20 at address 0x0120: all 32 bytes of the block, with nothing held back.
  EXPECT_EQ(writes[9].substr(2, 8), "G1200120");
}

// Flips one bit at each of the 512 positions in turn, including the radio's own bytes, and expects
// each to be noticed. The link stays open throughout, and a mismatch is reported by the result
// without a failure notice.
TEST_F(LinkFixture, VerifyCatchesADifferenceInAnyByte) {
  start({"--model", "Consolidated", "--own-bytes", "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"});
  Image image = patternImage(23);
  ASSERT_EQ(link_.prepareRadio(image, LINK_VARIANT_15), 16);
  ASSERT_EQ(link_.writeBlocks(image, LINK_VARIANT_15), 1);
  Image back{};
  ASSERT_EQ(link_.verifyRadio(image, back, LINK_VARIANT_15), 1);
  for (std::size_t i = 0; i < image.size(); ++i) {
    Image changed = image;
    changed[i] ^= 0x01;
    ASSERT_EQ(link_.verifyRadio(changed, back, LINK_VARIANT_15), 0) << "byte " << i;
  }
  EXPECT_TRUE(ui_.failures.empty());
}

// Characters that reached the receive buffer before the read-back (a late reply, line
// noise) are dropped first: otherwise every byte of the comparison would be shifted and a
// good radio would fail its verification.
TEST_F(LinkFixture, VerifyDropsStrayCharactersReceivedBeforeTheReadBack) {
  start({"--model", "Plus8"});
  Image image = patternImage(41);
  ASSERT_EQ(link_.writeRadio(image, LINK_VARIANT_6), 1);
  // An identity query whose reply nobody takes: its characters wait in the buffer.
  port_.sendText("G2");
  // Gives the reply up to 100 pauses of one hundredth to arrive. Without waiting characters the
  // test would prove nothing, hence the assertion that follows.
  for (int i = 0; i < 100 && port_.rxCount() < 2; ++i) port_.waitHundredths(1);
  ASSERT_GE(port_.rxCount(), 2) << "no stray characters arrived";
  Image back{};
  EXPECT_EQ(link_.verifyRadio(image, back, LINK_VARIANT_6), 1);
  EXPECT_EQ(back, image);
  EXPECT_TRUE(ui_.failures.empty());
}

// The radio keeps 0x01 at 0x12F while the image has 0 there. The write skips that address, so the
// read-back differs by this one byte; this is why a variant 15 image takes the radio's bytes
// through prepareRadio first.
TEST_F(LinkFixture, AScanRadioWithItsOwnBytesSetFailsTheVerificationOfAZeroArea) {
  start({"--model", "Scan16", "--own-bytes", "00000000000000000000000000000001"});
  Image image = patternImage(29);
  for (int i = 0x120; i < 0x130; ++i) image[static_cast<std::size_t>(i)] = 0;
  ASSERT_EQ(link_.writeRadio(image, LINK_VARIANT_15), 1);
  Image back{};
  EXPECT_EQ(link_.verifyRadio(image, back, LINK_VARIANT_15), 0);
}

TEST_F(LinkFixture, PacedRepliesTakeTheirTimeOnTheWire) {
  // 60 bytes are 120 characters: a second at 1200 baud.
  start({"--model", "Scan16", "--pace", "--cut-g7", "60"});
  ASSERT_EQ(link_.setVariantLine(LINK_VARIANT_15), 1);
  ASSERT_EQ(link_.handshake(LINK_VARIANT_15), 1);
  port_.sendText("G7");
  const std::uint32_t begin = nowHundredths();
  // Characters are taken straight from the port, so the time measured is that of the reply alone.
  for (int i = 0; i < 120; ++i) ASSERT_GE(port_.receiveByte(LINK_CHAR_TIMEOUT), 0) << i;
  // At 8N1 a character is 10 bits, so 120 characters take 1200 bits or 100 hundredths; 90 leaves
  // some tolerance.
  EXPECT_GE(static_cast<std::int32_t>(nowHundredths() - begin), 90);
}

// Three sessions follow one another on the same simulator, which is started without
// --exit-on-close so that "G9" does not end it. Each pass opens and destroys its own port, as
// separate programs would.
TEST(SimSessions, ProgramsInARowShareOneRadioThroughItsLink) {
  test::TempDir dir;
  test::SimRadio sim({"--model", "Plus8", "--link", dir.file("COM1"), "--memory-out",
                      dir.file("radio.bin")});
  ASSERT_FALSE(sim.device().empty());
  const Image image = patternImage(31);
  for (int run = 0; run < 3; ++run) {
    SerialPort port;
    ASSERT_EQ(port.openDevice(dir.file("COM1")), 1) << port.errorText();
    SilentLinkUi ui;
    RadioLink link(port, ui);
    Image back{};
    if (run == 1) {
      ASSERT_EQ(link.writeRadio(image, LINK_VARIANT_6), 1);
    } else {
      ASSERT_EQ(link.readRadio(back, LINK_VARIANT_6), 512);
      // The first pass finds the zeros of a fresh radio; the third finds what the second wrote, so
      // the memory outlives a closed session.
      EXPECT_EQ(back, run == 0 ? Image{} : image);
    }
    link.closeLink();
  }
  // SIGTERM saves the memory and removes the link.
  EXPECT_EQ(sim.stop(), 0);
  const std::string saved = readText(dir.file("radio.bin"));
  EXPECT_EQ(saved, std::string(reinterpret_cast<const char*>(image.data()), image.size()));
  EXPECT_FALSE(std::ifstream(dir.file("COM1")).good());
}

}  // namespace
}  // namespace mrqp
