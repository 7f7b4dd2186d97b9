/*
 * Drives the image tool through runImageTool and checks the status, the text on both streams and
 * the bytes of the files left behind. The fixture writes two personality records into a temporary
 * folder and fixes the date; the tests encode those records, decode images built by hand, and dump
 * what was encoded. A table of bad command lines and files pins the status and message of each
 * error. The last test starts the built program itself to check its real exit status.
 */
#include "imagetool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "decoder.h"
#include "encoder.h"
#include "personality.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

using test::readBytes;
using test::writeBytes;

// two.mqp is a two-channel record with one channel set to 151.805 MHz; scan.mqp is a scan record
// whose home channel is 5, more than a two-channel model can hold.
class ImageTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // std::tm counts years from 1900 and months from 0, so 126, 11 and 23 are 23 December 2026,
    // which the tool writes as 12/23/26.
    today.tm_year = 126;
    today.tm_mon = 11;
    today.tm_mday = 23;
    Personality p = newPersonality(RT_TWO_CHANNEL, 0, 1);
    p.channels[0].rx_mhz = 151.805;
    p.channels[0].tx_mhz = 151.805;
    p.channels[0].rx_5k_raster = 1;
    p.channels[0].tx_5k_raster = 1;
    ASSERT_TRUE(savePersonality(dir.file("two.mqp"), p));
    Personality scan = newPersonality(RT_SCAN, 1, 1);
    scan.home_enabled = 1;
    scan.home_channel = 5;
    ASSERT_TRUE(savePersonality(dir.file("scan.mqp"), scan));
  }

  // Both streams are emptied first, so out and err hold only the latest command's text; earlier
  // output must be checked before the next run.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return runImageTool(args, today, out, err);
  }

  test::TempDir dir;
  std::tm today{};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ImageTool, EncodeWritesWhatTheWriterSendsAndSaves) {
  std::string img = dir.file("two.img");
  std::string saved = dir.file("saved.mqp");
  ASSERT_EQ(run({"encode", dir.file("two.mqp"), "Plus2", "-o", img, "--saved", saved}), TOOL_OK)
      << err.str();
  std::vector<std::uint8_t> b = readBytes(img);
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(b[FH_LAYOUT], 0x03);
  EXPECT_EQ(b[FH_CHANNEL_COUNT], 1);
  EXPECT_EQ(std::string(b.begin() + 0x0B, b.begin() + 0x13), "12/23/26");  // today
  // Channel 1's receive word for 151.805 MHz; DecodeWritesWhatTheReaderSaves feeds the same four
  // bytes back and expects the same frequency.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 0x20, b.begin() + 0x24),
            (std::vector<std::uint8_t>{0x28, 0x02, 0x67, 0x03}));
  // Channel slots are 16 bytes long from 0x020, so 0x110 is 0x020 + 15 * 16, the sixteenth slot.
  // It gets the same byte although the record uses one channel.
  EXPECT_EQ(b[0x020 + 11], 0x64);  // transmit Tonegate fix on every channel
  EXPECT_EQ(b[0x110 + 11], 0x64);
  EXPECT_EQ(b[FH_KIND] & KIND_PLUS, KIND_PLUS);
  Personality s;
  ASSERT_EQ(loadPersonality(saved, s), LoadResult::LOADED);
  EXPECT_EQ(fieldText(s.last_programmed), "12/23/26");
  EXPECT_EQ(s.plus_installed, 0);  // H16 puts the record's own PLUS back
  EXPECT_NE(out.str().find("H16"), std::string::npos);
}

TEST_F(ImageTool, EncodeStandardModelWritesTheStandardLayout) {
  std::string img = dir.file("std.img");
  // The lower-case name checks that models match in any case, and --date must win over the
  // fixture's today.
  ASSERT_EQ(run({"encode", dir.file("two.mqp"), "standard2", "--date", "01/02/03", "-o", img}),
            TOOL_OK);
  std::vector<std::uint8_t> b = readBytes(img);
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(b[SH_LAYOUT], 0x04);
  EXPECT_EQ(b[SH_COUNT], 1);
  EXPECT_EQ(std::string(b.begin() + 0x07, b.begin() + 0x0F), "01/02/03");
  // Byte 15 of a Standard channel entry is the checksum of the fifteen before it: 0x01F covers
  // 0x010 to 0x01E.
  EXPECT_EQ(b[0x010 + 15], imageChecksum({b.data() + 0x010, 15}));
}

TEST_F(ImageTool, EncodeAnswersTheQuestionsAndStopsWhereTheWriterStops) {
  std::string img = dir.file("x.img");
  // Standard2 leaves two channels, so home channel 5 is refused and no image file may be left.
  // Plus8 below takes the same record, as 5 is within 8.
  EXPECT_EQ(run({"encode", dir.file("scan.mqp"), "Standard2", "-o", img}), TOOL_FAILED);
  EXPECT_NE(out.str().find("Only 2 chans active"), std::string::npos);
  EXPECT_NE(err.str().find("Home Channel Invalid"), std::string::npos);
  EXPECT_FALSE(std::ifstream(img).good());
  EXPECT_EQ(run({"encode", dir.file("scan.mqp"), "Plus8", "-o", img}), TOOL_OK) << err.str();
}

TEST_F(ImageTool, ConsolidatedCapacity) {
  std::string img = dir.file("c.img");
  ASSERT_EQ(run({"encode", dir.file("two.mqp"), "Consolidated", "--capacity", "2", "-o", img}),
            TOOL_OK);
  std::vector<std::uint8_t> b = readBytes(img);
  // Slot 3 starts at 0x020 + 2 * 16 = 0x040 and begins with channel 1's first receive byte; slot
  // 5, at 0x060, must stay empty.
  EXPECT_EQ(b[0x040], 0x28);  // talkaround channel 3
  EXPECT_EQ(b[0x060], 0x00);
}

TEST_F(ImageTool, DecodeWritesWhatTheReaderSaves) {
  std::vector<std::uint8_t> b(512, 0);
  b[FH_LAYOUT] = 0x03;
  b[FH_BAND] = 1;
  b[FH_CHANNEL_COUNT] = 1;
  for (int i = 0; i < 4; ++i) b[0x020 + i] = std::array<std::uint8_t, 4>{0x28, 0x02, 0x67, 0x03}[i];
  writeBytes(dir.file("r.img"), b);
  std::string rec = dir.file("r.mqp");
  ASSERT_EQ(run({"decode", dir.file("r.img"), "--model-code", "0x37", "--version", "0x05", "-o", rec}),
            TOOL_OK)
      << err.str();
  Personality p;
  ASSERT_EQ(loadPersonality(rec, p), LoadResult::LOADED);
  EXPECT_NEAR(p.channels[0].rx_mhz, 151.805, 1e-9);
  // Version byte 0x05 is saved as the text 50, the low hex digit first.
  EXPECT_EQ(fieldText(p.software_rev), "50");
  EXPECT_EQ(p.radio_type, 2);
  EXPECT_EQ(p.current_format, 1);
}

TEST_F(ImageTool, DecodeReportsTheTransmitTonegateWarning) {
  std::vector<std::uint8_t> b(512, 0);
  b[FH_CHANNEL_COUNT] = 1;
  b[0x027] = 0x28;  // a transmit frequency, no transmit Tonegate
  writeBytes(dir.file("p.img"), b);
  // The missing tone is a warning, not a failure: decode still answers TOOL_OK and both lines go
  // to out.
  ASSERT_EQ(run({"decode", dir.file("p.img"), "--model-code", "0x2C", "--version", "0x23", "-o",
                 dir.file("p.mqp")}),
            TOOL_OK);
  EXPECT_NE(out.str().find(TX_TG_WARNING_1), std::string::npos);
  EXPECT_NE(out.str().find(TX_TG_WARNING_2), std::string::npos);
}

TEST_F(ImageTool, DumpListsTheImage) {
  std::string img = dir.file("d.img");
  ASSERT_EQ(run({"encode", dir.file("two.mqp"), "Scan16", "-o", img}), TOOL_OK);
  ASSERT_EQ(run({"dump", img}), TOOL_OK);
  std::string s = out.str();
  EXPECT_NE(s.find("Layout: full"), std::string::npos);
  EXPECT_NE(s.find("151.80500 MHz"), std::string::npos);
  EXPECT_NE(s.find("A.N.I.: code 12345, word 70 39 C0 5D (check good)"), std::string::npos);
  EXPECT_NE(s.find("programmed \"12/23/26\""), std::string::npos);
  // The same file is encoded again for a Standard model, so dump must tell the layout from the
  // header; --layout full then overrides the header.
  ASSERT_EQ(run({"encode", dir.file("two.mqp"), "Standard2", "-o", img}), TOOL_OK);
  ASSERT_EQ(run({"dump", img}), TOOL_OK);
  EXPECT_NE(out.str().find("Layout: Standard"), std::string::npos);
  ASSERT_EQ(run({"dump", img, "--layout", "full"}), TOOL_OK);
  EXPECT_NE(out.str().find("Layout: full"), std::string::npos);
}

struct BadCase {
  std::vector<std::string> args;
  int status;
  const char* message;
};

TEST_F(ImageTool, BadArgumentsAndFiles) {
  // Each file is one byte short of its fixed size, 512 for an image and 1278 for a record.
  writeBytes(dir.file("short.img"), std::vector<std::uint8_t>(511, 0));
  writeBytes(dir.file("short.mqp"), std::vector<std::uint8_t>(1277, 0));
  std::string two = dir.file("two.mqp");
  std::string o = dir.file("o");
  // Bad arguments are judged before the file's length: short.img with model code 0x99 must give
  // TOOL_USAGE, while with good arguments the same file gives TOOL_FAILED.
  const BadCase cases[] = {
      {{}, TOOL_USAGE, "usage:"},
      {{"frobnicate"}, TOOL_USAGE, "unknown command"},
      {{"encode", two, "Plus3", "-o", o}, TOOL_USAGE, "unknown model"},
      {{"encode", two, "Plus2"}, TOOL_USAGE, "usage:"},
      {{"encode", two, "Plus2", "-o"}, TOOL_USAGE, "needs a value"},
      {{"encode", two, "Plus2", "--fast", "1", "-o", o}, TOOL_USAGE, "unknown option"},
      {{"encode", two, "Plus2", "--capacity", "2", "-o", o}, TOOL_USAGE, "Consolidated model only"},
      {{"encode", two, "Consolidated", "--capacity", "4", "-o", o}, TOOL_USAGE, "2, 8 or 16"},
      {{"encode", two, "Plus2", "--mask", "FFF", "-o", o}, TOOL_USAGE, "16 characters"},
      {{"encode", two, "Plus2", "--date", "13/01/26", "-o", o}, TOOL_USAGE, "MM/DD/YY"},
      {{"encode", two, "Plus2", "--date", "1/1/26", "-o", o}, TOOL_USAGE, "MM/DD/YY"},
      {{"encode", dir.file("none.mqp"), "Plus2", "-o", o}, TOOL_FAILED, "cannot read"},
      {{"encode", dir.file("short.mqp"), "Plus2", "-o", o}, TOOL_FAILED, "1278 bytes"},
      {{"encode", two, "Plus2", "-o", dir.file("no/such/dir/x")}, TOOL_FAILED, "cannot write"},
      {{"decode", dir.file("short.img"), "--model-code", "0x37", "--version", "1", "-o", o},
       TOOL_FAILED, "512 bytes"},
      {{"decode", dir.file("none.img"), "--model-code", "0x37", "--version", "1", "-o", o},
       TOOL_FAILED, "cannot read"},
      {{"decode", dir.file("short.img"), "--model-code", "0x99", "--version", "1", "-o", o},
       TOOL_USAGE, "model code"},
      {{"decode", dir.file("short.img"), "--model-code", "0x37", "--version", "0x100", "-o", o},
       TOOL_USAGE, "version"},
      {{"decode", dir.file("short.img"), "--version", "1", "-o", o}, TOOL_USAGE, "usage:"},
      {{"dump", dir.file("short.img")}, TOOL_FAILED, "512 bytes"},
      {{"dump", dir.file("short.img"), "--layout", "other"}, TOOL_USAGE, "full or standard"},
  };
  for (const BadCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(run(c.args), c.status) << joined;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << joined << "\n" << err.str();
  }
  // None of the failing commands may leave an output file.
  EXPECT_FALSE(std::ifstream(o).good());
}

TEST(ImageToolProgram, ExitStatusOfTheRealProgram) {
  std::string bin = std::string(MRQP_BIN_DIR) + "/mrqpimage";
  // std::system gives a wait status, from which WEXITSTATUS takes the program's own exit code.
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " >/dev/null 2>&1").c_str())), TOOL_USAGE);
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " --help >/dev/null 2>&1").c_str())), TOOL_OK);
}

}  // namespace
}  // namespace mrqp
