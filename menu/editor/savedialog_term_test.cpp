// The save dialog at the end of an editing run, in the real menu in a terminal: the name
// found without regard to case, a folder of the name refused at once, the proposed folder
// whole however long, and the line that says the file was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tempdir.h"
#include "terminal.h"
#include "testfiles.h"

namespace mrqp {
namespace {

namespace fs = std::filesystem;
using test::Screen;
using test::Terminal;
using test::TerminalOptions;

const std::string MENU = std::string(MRQP_BIN_DIR) + "/mrqpmenu";
constexpr int PROMPT_ROW = 20;  // the directory's hint row

class SaveDialogTerm : public ::testing::Test {
 protected:
  // The menu in folder (the test's own when empty), a new record in the channel screen, then
  // F10 and the save dialog with the name typed over the proposed one.
  std::unique_ptr<Terminal> saveNew(const std::string& name, const std::string& folder = "") {
    TerminalOptions o;
    o.argv = {MENU};
    o.cwd = folder.empty() ? dir.path() : folder;
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    t->key("F4");
    EXPECT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
    t->key("F10");
    EXPECT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
    t->key("C-x");
    t->type(name);
    t->key("F1");
    return t;
  }
  static bool inDirectory(Terminal& t) {
    return t.waitUntil([](const Screen& s) {
      return s.row(2).find("Directory") != std::string::npos && !s.contains("Save Personality");
    });
  }
  static bool promptRowSays(Terminal& t, const std::string& text) {
    return t.waitUntil([&](const Screen& s) {
      return s.text(PROMPT_ROW, 3, static_cast<int>(text.size()) + 1) == text + " ";
    });
  }
  static void quit(Terminal& t) {
    t.key("F10");
    int status = t.waitExit();
    EXPECT_TRUE(status == 0 || (status == -1 && !t.running())) << t.last().dump();
  }
  // The names in folder.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  test::TempDir dir;
};

// A file whose name differs only in case is the one replaced, after the question; the saved
// file is then named in the directory's prompt row until the next key.
TEST_F(SaveDialogTerm, AnExistingNameInAnotherCaseIsAskedAboutAndReplaced) {
  const std::vector<std::uint8_t> old(1278, 0x22);
  ASSERT_TRUE(test::writeBytes(dir.file("fleet.mqp"), old));
  auto t = saveNew("fleet");
  ASSERT_TRUE(t->waitFor("File exists. Press 'Y' to overwrite, 'N' to quit.")) << t->last().dump();
  t->type("y");
  ASSERT_TRUE(inDirectory(*t)) << t->last().dump();
  EXPECT_TRUE(promptRowSays(*t, "fleet.mqp saved.")) << t->last().dump();
  const std::vector<std::string> files = namesIn(dir.path());
  EXPECT_EQ(std::count(files.begin(), files.end(), "fleet.mqp"), 1);
  EXPECT_EQ(std::count(files.begin(), files.end(), "FLEET.MQP"), 0);
  const std::vector<std::uint8_t> now = test::readBytes(dir.file("fleet.mqp"));
  EXPECT_EQ(now.size(), 1278u);
  EXPECT_NE(now, old);
  t->key("Right");
  EXPECT_TRUE(promptRowSays(*t, "Use the cursor keys to select personality")) << t->last().dump();
  quit(*t);
}

// A folder can never be replaced by the file: "Could not open file." at once, no overwrite
// question, the dialog open and the folder as it was.
TEST_F(SaveDialogTerm, AFolderOfTheNameIsRefusedWithoutTheQuestion) {
  ASSERT_TRUE(fs::create_directory(dir.file("FLEET.MQP")));
  auto t = saveNew("FLEET");
  ASSERT_TRUE(t->waitFor("Could not open file.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("File exists.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Could not open file.")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Save Personality"));
  EXPECT_TRUE(fs::is_directory(dir.file("FLEET.MQP")));
  EXPECT_TRUE(fs::is_empty(dir.file("FLEET.MQP")));
  t->key("F2");  // Exit without save
  ASSERT_TRUE(inDirectory(*t)) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("saved.")) << t->last().dump();
  quit(*t);
}

// The working folder is proposed whole however long it is: a save with only the name typed
// lands in it.
TEST_F(SaveDialogTerm, ALongWorkingFolderIsProposedWhole) {
  const std::string deep =
      dir.path() + "/a-working-folder-of-the-shop/with-a-long-name-beyond-the-field";
  ASSERT_GT(deep.size(), 42u);
  fs::create_directories(deep);
  auto t = saveNew("DEEP", deep);
  ASSERT_TRUE(inDirectory(*t)) << t->last().dump();
  EXPECT_EQ(test::readBytes(deep + "/DEEP.MQP").size(), 1278u);
  EXPECT_TRUE(promptRowSays(*t, "DEEP.MQP saved.")) << t->last().dump();
  quit(*t);
}

}  // namespace
}  // namespace mrqp
