// The first journey of a new user, as the README tells it, in one terminal: the menu against
// the simulated radio, from the set-up screens to two printed reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> reportLines(const std::string& path) {
  std::vector<std::uint8_t> bytes = readBytes(path);
  std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class JourneyTest : public RadioProgramTest {
 protected:
  // Back in the directory with the main menu, no dialog or child program on the screen.
  static bool inDirectory(Terminal& t, const std::string& name) {
    return t.waitUntil(
        [&](const Screen& s) {
          return s.row(2).find("Directory") != std::string::npos && s.row(23).find("Progrm") != std::string::npos &&
                 !s.contains("Are you sure") && s.contains(name);
        },
        60000);
  }
  // Utility menu, F6 Print, the name typed, File chosen, F1.
  static void printToFile(Terminal& t, const std::string& name) {
    t.key("F3");
    EXPECT_TRUE(t.waitForRow(2, "Utility")) << t.last().dump();
    t.key("F6");
    EXPECT_TRUE(t.waitFor("Print Personality")) << t.last().dump();
    t.key("Up");  // from the destination to the name
    t.key("C-x");
    t.type(name);
    t.key("Tab");  // back on the destination
    t.key("Tab");  // Screen; the cursor comes round to the name
    t.key("Tab");
    t.key("Tab");  // File
    EXPECT_TRUE(t.waitFor(name + ".LST")) << t.last().dump();
    t.key("F1");
    EXPECT_TRUE(t.waitUntil([](const Screen& s) {
      return s.row(2).find("Utility") != std::string::npos && !s.contains("Print Personality");
    })) << t.last().dump();
    t.key("F10");  // back to the main menu
    EXPECT_TRUE(t.waitForRow(2, "Directory")) << t.last().dump();
  }
};

TEST_F(JourneyTest, SetupNewSaveProgramReadBackAndPrintBoth) {
  startRadio({"--model", "Scan16", "--sessions", "2"});
  auto t = runProgram("mrqpmenu", {});
  expectScreen(*t, "Current Personalities -");

  // Setup: a 3 - 16 channel radio, as the simulated one is.
  t->key("F1");
  expectScreen(*t, "Radio Type");
  t->key("Enter");
  t->key("F10");
  EXPECT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();

  // New: channel 1 with a tone, channel 2 with a code.
  t->key("F4");
  expectScreen(*t, "Channel Data Screen");
  expectScreen(*t, "3 - 16 chan");
  t->type("151.805");
  t->key("Enter");
  t->key("Enter");  // the receive frequency follows the transmit one
  t->type("100.0");
  t->key("Enter");
  expectScreen(*t, "151.80500 151.80500 100.0  100.0");
  t->keys({"Down", "Left", "Left", "Left"});  // channel 2, transmit frequency
  t->type("154.43");
  t->key("Enter");
  t->key("Enter");
  t->type("023");
  t->key("Enter");
  expectScreen(*t, "154.43000 154.43000 023    023");

  // Save as FLEET1.
  t->key("F10");
  expectScreen(*t, "Save Personality");
  t->key("C-x");
  t->type("fleet1");
  t->key("F1");
  ASSERT_TRUE(inDirectory(*t, "FLEET1")) << t->last().dump();
  ASSERT_TRUE(fs::exists(path("FLEET1.MQP")));

  // Program the radio from FLEET1, the only file.
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  ASSERT_TRUE(inDirectory(*t, "FLEET1")) << t->last().dump();
  EXPECT_TRUE(fs::exists(path("mrqpper.dat")));

  // Read it back into BACK1.
  t->key("F6");
  expectScreen(*t, "Read Radio into File");
  t->type("back1");
  t->key("F1");
  ASSERT_TRUE(inDirectory(*t, "BACK1")) << t->last().dump();

  printToFile(*t, "FLEET1");
  printToFile(*t, "BACK1");
  t->key("F10");
  EXPECT_EQ(exitStatus(*t), 0);

  std::vector<std::string> sent = reportLines(path("FLEET1.LST"));
  std::vector<std::string> back = reportLines(path("BACK1.LST"));
  ASSERT_GT(sent.size(), 10u);
  ASSERT_EQ(sent.size(), back.size());
  // The header names the file; the radio adds its software version, which the saved file
  // did not know. Every other line is what the radio carries and agrees.
  const std::string folder = fs::canonical(dir->path()).string();
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + sent[i]);
    std::string a = sent[i], b = back[i];
    if (a.rfind("Personality: ", 0) == 0) {
      EXPECT_EQ(a.substr(0, a.find(' ', 13)), "Personality: " + folder + "/FLEET1.MQP");
      EXPECT_EQ(b.substr(0, b.find(' ', 13)), "Personality: " + folder + "/BACK1.MQP");
      a = a.substr(a.find(' ', 13));
      b = b.substr(b.find(' ', 13));
    }
    const std::string version = "Radio Software Version:";
    if (a.find(version) != std::string::npos) {
      a = a.substr(0, a.find(version));
      b = b.substr(0, b.find(version));
      EXPECT_EQ(a.substr(a.find("Last programmed:")), "Last programmed:     " + todayMmDdYy() + "     ");
    }
    EXPECT_EQ(a, b);
  }
  // The channels as typed came back from the radio.
  auto hasLine = [&](const std::string& start) {
    for (const std::string& l : back)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(hasLine(" 1 151.80500 151.80500  100.0 100.0 "));
  EXPECT_TRUE(hasLine(" 2 154.43000 154.43000  023   023   "));
}

}  // namespace
}  // namespace mrqp::test
