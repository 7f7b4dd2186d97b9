// The Utility menu's Check in a real terminal: the selected personality's findings in the
// help viewer, "No problems found." for a clean one, and back to the Utility menu after.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

class MenuCheckTest : public ::testing::Test {
 protected:
  TempDir dir, temps;
  std::unique_ptr<Terminal> startMenu() {
    TerminalOptions o;
    o.argv = {binPath("mrqpmenu")};
    o.cwd = dir.path();
    o.env = {{"TMPDIR", temps.path()}, {"MRQP_COM1", dir.file("no-such-device")},
             {"MRQP_COM2", dir.file("no-such-device")}};
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    t->key("F3");
    EXPECT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
    EXPECT_TRUE(t->waitFor("Check")) << t->last().dump();
    return t;
  }
  static bool backInUtility(Terminal& t) {
    return t.waitUntil([](const Screen& s) {
      return s.row(2).find("Utility") != std::string::npos && !s.contains("No problems found.") &&
             !s.contains("Tone A and B");
    });
  }
};

TEST_F(MenuCheckTest, FindingsOfTheSelectedPersonality) {
  // Channel 2 with Ind and no Type-Q4 tones, STE without Tonegates; a dialing location
  // with digits and a 70 ms digit length.
  Personality p = recordWithOneChannel(RT_SCAN, 1);
  p.channels[1].tx_mhz = p.channels[1].rx_mhz = 152.0;
  p.channels[1].tq4_individual = 1;
  p.channels[1].ste = 1;
  setFieldText(p.dial_table[0].digits, "911");
  p.dial_table[0].start_gap_ms = 300;
  p.dial_table[0].digit_len_ms = 70;
  p.dial_table[0].gap_ms = 100;
  ASSERT_TRUE(savePersonality(dir.file("FIRE2.MQP"), p));
  auto t = startMenu();
  t->key("F2");
  ASSERT_TRUE(t->waitFor("channel 2: Ind: Tone A and B should be programmed in Table 1 (F6 -"))
      << t->last().dump();
  const Screen& s = t->last();
  EXPECT_TRUE(s.contains("channel 2: STE: STE does not operate properly without RX and TX T.Gs"))
      << s.dump();
  // 86 characters: broken at the last blank within 75, carried on indented, with no empty
  // line between.
  EXPECT_TRUE(s.row(9).find("Automatic Dialing Table: location 1 Digit Length: Valid range is "
                            "100 msec ") != std::string::npos)
      << s.dump();
  EXPECT_TRUE(s.row(10).find("     to 5000 msec") != std::string::npos) << s.dump();
  EXPECT_TRUE(s.row(2).find("L2-L") != std::string::npos) << s.dump();
  t->key("F10");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(std::filesystem::is_empty(temps.path()));  // the view's temporary file is gone
}

TEST_F(MenuCheckTest, CleanPersonality) {
  ASSERT_TRUE(savePersonality(dir.file("ONE.MQP"), recordWithOneChannel(RT_SCAN, 1)));
  auto t = startMenu();
  t->key("F2");
  EXPECT_TRUE(t->waitFor("No problems found.")) << t->last().dump();
  t->key("Escape");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
}

TEST_F(MenuCheckTest, FileThatIsNotAPersonality) {
  ASSERT_TRUE(writeBytes(dir.file("HALF.MQP"), std::vector<std::uint8_t>(600, 0)));
  auto t = startMenu();
  t->key("F2");
  EXPECT_TRUE(t->waitFor("File is not correct type.")) << t->last().dump();
}

}  // namespace
}  // namespace mrqp::test
