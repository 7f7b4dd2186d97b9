// The menu program in a real terminal: directory paging, the menus, the Change dialog, the
// set-up screens, the utilities and the settings file, and robustness on odd terminals and
// odd folders.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "personality.h"
#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::Terminal;
using test::TerminalOptions;

const std::string MENU = std::string(MRQP_BIN_DIR) + "/mrqpmenu";
constexpr int CELL_COLUMNS[7] = {3, 14, 25, 36, 47, 58, 69};

void writeBytes(const std::string& path, std::size_t n, char fill = '\0') {
  std::ofstream(path, std::ios::binary) << std::string(n, fill);
}

std::string numbered(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "P%03d", n);
  return b;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The 70 cells of the directory as the screen shows them (screen row 9 + k / 7).
std::vector<std::string> cells(const Screen& s) {
  std::vector<std::string> out;
  for (int k = 0; k < 70; ++k) out.push_back(trimmed(s.text(9 + k / 7, CELL_COLUMNS[k % 7], 8)));
  return out;
}

std::vector<std::string> names(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back(numbered(i));
  v.resize(70);
  return v;
}

// The 70 cells holding the names given, the rest empty.
std::vector<std::string> listed(std::vector<std::string> v) {
  v.resize(70);
  return v;
}

std::optional<std::array<unsigned char, 12>> readSettings(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() != 12) return std::nullopt;
  std::array<unsigned char, 12> b{};
  for (std::size_t i = 0; i < 12; ++i) b[i] = static_cast<unsigned char>(data[i]);
  return b;
}

int word(const std::array<unsigned char, 12>& b, int offset) {
  return static_cast<std::int16_t>(b[static_cast<std::size_t>(offset)] |
                                   (b[static_cast<std::size_t>(offset) + 1] << 8));
}

class Menu : public ::testing::Test {
 protected:
  std::unique_ptr<Terminal> start(int cols = 80, int rows = 25, std::string term = "") {
    TerminalOptions o;
    o.argv = {MENU};
    o.cwd = cwd.empty() ? dir.path() : cwd;
    o.cols = cols;
    o.rows = rows;
    o.env = env;
    if (!term.empty()) o.term = term;
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    return t;
  }
  // Starts the menu and waits for the directory.
  std::unique_ptr<Terminal> startDirectory() {
    auto t = start();
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    EXPECT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
    return t;
  }
  void makeFiles(int count) {
    for (int i = 1; i <= count; ++i) writeBytes(dir.file(numbered(i) + ".MQP"), 1278);
  }
  // F10 in the main menu ends the program with status 0.
  void quit(Terminal& t) {
    t.key("F10");
    expectEnded(t);
  }
  // The program ends with status 0.
  static void expectEnded(Terminal& t) {
    int status = t.waitExit();
    // Under load tmux may mark the pane dead without recording the status; the program has
    // ended then all the same.
    for (int i = 0; i < 20 && status == -1 && !t.running(); ++i) {
      ::usleep(50000);
      status = t.waitExit(100);
    }
    if (status == -1 && !t.running()) return;
    EXPECT_EQ(status, 0) << t.last().dump();
  }
  bool waitCells(Terminal& t, const std::vector<std::string>& expected) {
    return t.waitUntil([&](const Screen& s) { return cells(s) == expected; });
  }

  test::TempDir dir;
  std::string cwd;  // the program's working folder when not dir
  std::vector<std::pair<std::string, std::string>> env;
};

// The directory's heading (27 columns): a folder path that does not fit shows its end, with
// "<" in the first column for the part cut off.
std::string heading(const std::string& folder) {
  return folder.size() <= 27 ? folder : "<" + folder.substr(folder.size() - 26);
}

// Every folder below root, as paths relative to it.
std::vector<std::string> foldersBelow(const std::string& root) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_directory()) out.push_back(std::filesystem::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

// --- Directory --------------------------------------------------------------------------------

TEST_F(Menu, EmptyFolderRestsOnTheFirstCellAndChangeSaysTheFileIsMissing) {
  auto t = startDirectory();
  EXPECT_EQ(cells(t->capture()), names(1, 0));
  EXPECT_EQ(t->cursor(), std::make_pair(9, 3));
  t->key("Down");  // no other cell takes the cursor
  t->key("Right");
  EXPECT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(9, 3); }));
  t->key("F2");
  ASSERT_TRUE(t->waitFor("Change/Edit a File")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Change Radio"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("File does not exist.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("File does not exist."));
  EXPECT_TRUE(t->capture().contains("Change/Edit a File"));  // still in the dialog
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Change/Edit a File"));
  EXPECT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, SeventyFilesPageDownToTheSeventiethAlone) {
  makeFiles(70);
  auto t = startDirectory();
  ASSERT_TRUE(waitCells(*t, names(1, 70))) << t->last().dump();
  t->key("NPage");
  ASSERT_TRUE(waitCells(*t, names(70, 70))) << t->last().dump();
  t->key("PPage");
  ASSERT_TRUE(waitCells(*t, names(1, 70))) << t->last().dump();
  quit(*t);
}

TEST_F(Menu, OneHundredThirtyEightFilesStopOnTheSecondPage) {
  makeFiles(138);
  auto t = startDirectory();
  ASSERT_TRUE(waitCells(*t, names(1, 70))) << t->last().dump();
  t->key("NPage");
  ASSERT_TRUE(waitCells(*t, names(70, 138))) << t->last().dump();
  // the form restarts on the first cell
  EXPECT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(9, 3); }));
  t->key("NPage");
  t->key("Right");  // a key that shows the second PgDn has been handled
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(9, 14); }));
  EXPECT_EQ(cells(t->capture()), names(70, 138));
  t->key("PPage");
  ASSERT_TRUE(waitCells(*t, names(1, 70))) << t->last().dump();
  quit(*t);
}

TEST_F(Menu, OneHundredThirtyNineFilesShowTheLastNameAlone) {
  makeFiles(139);
  auto t = startDirectory();
  t->key("NPage");
  ASSERT_TRUE(waitCells(*t, names(70, 139))) << t->last().dump();
  t->key("NPage");
  ASSERT_TRUE(waitCells(*t, names(139, 139))) << t->last().dump();
  quit(*t);
}

TEST_F(Menu, DownMovesToTheCellBelowAndWrapsFromTheLastRow) {
  makeFiles(70);
  auto t = startDirectory();
  t->key("Right");
  t->key("Down");
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(10, 14); }));
  for (int i = 0; i < 8; ++i) t->key("Down");
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(18, 14); }));
  t->key("Down");
  EXPECT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(9, 3); }));
  quit(*t);
}

TEST_F(Menu, ChangeRefusesAFileOfTheWrongLengthAndAcceptsAnyRecord) {
  writeBytes(dir.file("SHORT.MQP"), 1277);
  writeBytes(dir.file("good.mqp"), 1278, '\x55');
  auto t = startDirectory();
  ASSERT_TRUE(waitCells(*t, [] {
    std::vector<std::string> v{"good", "SHORT"};
    v.resize(70);
    return v;
  }()));
  t->key("Right");
  t->key("F2");
  ASSERT_TRUE(t->waitFor("Change/Edit a File"));
  EXPECT_TRUE(t->capture().contains("SHORT"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("File is not correct type.")) << t->last().dump();
  t->key("x");  // any key closes the notice
  ASSERT_TRUE(t->waitForGone("File is not correct type."));
  // Correct the name in the dialog: the file is found whatever the case of its name.
  t->keys({"C-x"});
  t->type("GOOD");
  t->key("F1");
  // the record opens in the editor; leaving it without saving returns to the directory
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  // the bytes 0x55 make radio-wide values no screen takes: they get the New record's, and a
  // notice says so
  ASSERT_TRUE(t->waitFor("Set as in New: carrier control timer, scan hang time")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Set as in New:"));
  // they make a transmit frequency far outside the band too: the field keeps the cursor
  // until it is corrected
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Frequency is out of range.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Frequency is out of range."));
  t->key("C-x");
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(t->waitForGone("Channel Data Screen")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Change/Edit a File"));
  EXPECT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, UtilityMenuSwitchesWithF3AndReturnsWithF10OrEsc) {
  auto t = startDirectory();
  EXPECT_TRUE(t->waitForRow(23, "Setup "));
  EXPECT_TRUE(t->capture().row(2).find("L0-A") != std::string::npos);
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L1-C"));
  EXPECT_TRUE(t->waitForRow(23, " Port ")) << t->last().dump();
  EXPECT_TRUE(t->capture().row(23).find(" Back ") != std::string::npos);
  t->key("F10");  // back to the main menu, the program goes on
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(23, "Setup "));
  EXPECT_TRUE(t->running());
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("Escape");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  EXPECT_TRUE(t->running());
  // F7 and F8 do nothing in the main menu.
  t->keys({"F7", "F8"});
  t->key("Escape");
  expectEnded(*t);
}

TEST_F(Menu, EscapeDigitGivesTheFunctionKeys) {
  auto t = startDirectory();
  t->keys({"Escape", "3"});
  ASSERT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
  t->keys({"Escape", "0"});
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  t->keys({"Escape", "0"});
  expectEnded(*t);
}

// --- Settings file ----------------------------------------------------------------------------

TEST_F(Menu, AMissingSettingsFileIsWrittenWithTheDefaults) {
  auto t = startDirectory();
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()), 4), std::string("MQP\0", 4));
  EXPECT_EQ(word(*b, 4), 0);
  EXPECT_EQ(word(*b, 6), 1);
  EXPECT_EQ(word(*b, 8), 1);
  EXPECT_EQ(word(*b, 10), 1);
  quit(*t);
}

TEST_F(Menu, ABrokenSettingsFileIsReplacedByTheDefaults) {
  writeBytes(dir.file("mrqp.ovr"), 5, '\x7f');
  auto t = startDirectory();
  EXPECT_TRUE(t->waitForRow(6, "MQP"));
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 6), 1);
  quit(*t);
}

TEST_F(Menu, ASettingsPipeIsNotWaitedFor) {
  ASSERT_EQ(::mkfifo(dir.file("mrqp.ovr").c_str(), 0600), 0);
  auto t = startDirectory();
  quit(*t);
}

TEST_F(Menu, RadioTypeOneIsShownAsTheScanSizeAndWrittenBackAsTwo) {
  saveSettings(Settings{{'M', 'Q', 'P', 0}, 1, 0, 2, 3}, dir.path());
  auto t = startDirectory();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Radio Type")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Setup"));
  // The cursor rests on the chosen size: "3 - 16 Channel Radio" at screen row 11, column 8.
  EXPECT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(11, 8); }))
      << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 4), 2);
  EXPECT_EQ(word(*b, 6), 1);
  EXPECT_EQ(word(*b, 8), 2);
  EXPECT_EQ(word(*b, 10), 3);
}

// --- Set-up screens ---------------------------------------------------------------------------

// Band entries at screen rows 11, 12, 14, 15, 16, column 56.
constexpr int BAND_ROW[5] = {11, 12, 14, 15, 16};

TEST_F(Menu, BandSplitWrapsFromFourToZero) {
  auto t = startDirectory();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Frequency Range"));
  t->key("F1");  // Switch: to MRQ Options
  ASSERT_TRUE(t->waitForRow(20, "Press TAB to toggle")) << t->last().dump();
  t->key("F1");  // on to Frequency Range, cursor on band 1
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(12, 56); }))
      << t->last().dump();
  const int expected[4] = {2, 3, 4, 0};
  for (int b : expected) {
    t->key("Down");
    ASSERT_TRUE(t->waitUntil(
        [&](const Screen&) { return t->cursor() == std::make_pair(BAND_ROW[b], 56); }))
        << "band " << b << "\n" << t->last().dump();
  }
  // The chosen band is the only one in the brown highlight.
  Screen s = t->capture();
  EXPECT_EQ(s.cell(11, 56).bg, 3) << s.dump();
  EXPECT_NE(s.cell(12, 56).bg, 3);
  t->key("Up");  // and back from 0 to 4
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(16, 56); }));
  t->key("F10");  // ends the frequency panel
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(9, 10); }))
      << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 10), 4);
}

TEST_F(Menu, PlusCannotBeDisabledForAScanRadio) {
  saveSettings(Settings{{'M', 'Q', 'P', 0}, 0, 0, 1, 1}, dir.path());
  auto t = startDirectory();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("PLUS Options installed:"));
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "No "; }))
      << t->last().dump();
  t->key("Down");  // the 3-16 channel size turns PLUS on at once
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "Yes"; }))
      << t->last().dump();
  EXPECT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(11, 8); }));
  t->key("F1");
  ASSERT_TRUE(t->waitForRow(20, "Press TAB to toggle"));
  t->keys({"y", "n"});  // letters do not switch a toggle
  t->key("Tab");
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "No "; }));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("PLUS options cannot be disabled for Scan radios")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("PLUS options cannot be disabled"));
  EXPECT_TRUE(t->waitForRow(20, "Press TAB to toggle"));  // still on the toggle
  t->key("BTab");
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "Yes"; }));
  t->key("F1");
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(12, 56); }))
      << t->last().dump();
  t->keys({"F10", "F10"});
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 4), 2);
  EXPECT_EQ(word(*b, 6), 1);
}

TEST_F(Menu, PlusSwitchesFreelyOnATwoChannelRadio) {
  auto t = startDirectory();
  t->key("F1");
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "Yes"; }));
  t->key("F1");
  t->key("Tab");
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) { return s.text(18, 30, 3) == "No "; }));
  t->key("F1");
  ASSERT_TRUE(t->waitUntil([&](const Screen&) { return t->cursor() == std::make_pair(12, 56); }))
      << t->last().dump();
  EXPECT_FALSE(t->capture().contains("PLUS options cannot"));
  t->keys({"F10", "F10"});
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 4), 0);
  EXPECT_EQ(word(*b, 6), 0);
}

TEST_F(Menu, IdVerReportsAWriterThatCannotStart) {
  // The writer is looked for beside the menu; a build without it gives the message.
  if (::access((std::string(MRQP_BIN_DIR) + "/mrqpwt").c_str(), X_OK) == 0) GTEST_SKIP() << "writer present";
  auto t = startDirectory();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Radio Type"));
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Problem with MRQPWT.EXE file")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Problem with MRQPWT.EXE file"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

// --- Utilities --------------------------------------------------------------------------------

TEST_F(Menu, PortDialogAcceptsOnlyAPortThatIsThere) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  writeBytes(dir.file("not-a-port"), 1);
  env = {{"MRQP_COM1", dir.file("not-a-port")}, {"MRQP_COM2", ::ptsname(master)}};
  auto t = startDirectory();
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Communications Port Setup")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L2-G"));
  EXPECT_TRUE(t->waitUntil([](const Screen& s) { return s.text(12, 45, 1) == "1"; }))
      << t->last().dump();
  t->key("F1");  // port 1 is a plain file here
  ASSERT_TRUE(t->waitFor("  Invalid port entered")) << t->last().dump();
  // The box names the device it tried and the variable that chose it.
  EXPECT_TRUE(t->waitFor("MRQP_COM1=" + dir.file("not-a-port"))) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Invalid port entered"));
  t->type("2");
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Communications Port Setup")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Utility"));
  auto b = readSettings(dir.file("mrqp.ovr"));  // written when the dialog ends
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(word(*b, 8), 2);
  t->keys({"F10"});
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  ::close(master);
}

TEST_F(Menu, F2LeavesThePortDialogLikeF10) {
  auto t = startDirectory();
  t->keys({"F3", "F1"});
  ASSERT_TRUE(t->waitFor("Communications Port Setup"));
  t->key("F2");
  ASSERT_TRUE(t->waitForGone("Communications Port Setup")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, DeleteChecksTheNameAndRemovesOnlyAPersonality) {
  writeBytes(dir.file("KEEP.MQP"), 1277);
  writeBytes(dir.file("gone.mqp"), 1278);
  auto t = startDirectory();
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("Right");  // "KEEP" (sorted after "gone")
  t->key("F5");
  ASSERT_TRUE(t->waitFor("Delete File")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(12, "KEEP"));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete, 'N' to quit.")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(t->waitFor("File is not correct type.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("File is not correct type."));
  EXPECT_TRUE(fileExists(dir.file("KEEP.MQP")));
  // Empty and bad names are refused by the field's check.
  t->key("C-x");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Must specify file name")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Must specify file name"));
  t->type("A B");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Invalid file name.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Invalid file name."));
  t->key("C-x");
  t->type("nosuch");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete"));
  t->key("Y");
  ASSERT_TRUE(t->waitFor("File not found.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("File not found."));
  t->key("C-x");
  t->type("gone");  // typed in upper case, found in lower case
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete"));
  t->key("n");  // back in the dialog, nothing deleted
  ASSERT_TRUE(t->waitForGone("Press 'Y' to Delete"));
  EXPECT_TRUE(fileExists(dir.file("gone.mqp")));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete"));
  t->key("y");
  ASSERT_TRUE(t->waitForGone("Delete File")) << t->last().dump();
  EXPECT_FALSE(fileExists(dir.file("gone.mqp")));
  std::vector<std::string> after{"KEEP"};
  after.resize(70);
  EXPECT_TRUE(waitCells(*t, after)) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, ChangeExtensionListsTheOtherFilesAndIsSavedOnExit) {
  writeBytes(dir.file("ONE.MQP"), 1278);
  writeBytes(dir.file("TWO.MQS"), 1278);
  auto t = startDirectory();
  t->keys({"F3", "F7"});
  ASSERT_TRUE(t->waitFor("Change Extension")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L2-K"));
  t->type("m.s");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Invalid extension specified.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Invalid extension specified."));
  t->key("C-x");
  t->type("mqs");
  t->key("F1");
  std::vector<std::string> two{"TWO"};
  two.resize(70);
  ASSERT_TRUE(waitCells(*t, two)) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(6, "MQS"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  auto b = readSettings(dir.file("mrqp.ovr"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()), 4), std::string("MQS\0", 4));
}

TEST_F(Menu, ChangeDirectoryChecksTheNameAndCreatesMissingFolders) {
  ASSERT_EQ(::mkdir(dir.file("A").c_str(), 0700), 0);
  writeBytes(dir.file("A/INSIDE.MQP"), 1278);
  auto t = startDirectory();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "L2-H"));
  t->key("C-x");
  t->type("OLD.DIR");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Multiple periods not allowed")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Multiple periods not allowed"));
  t->key("C-x");
  t->type("A/B/C");  // relative to the working folder
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Dir doesn't exist, Press 'Y' to create, 'N' to continue."))
      << t->last().dump();
  t->key("n");  // stays in the dialog
  ASSERT_TRUE(t->waitForGone("Dir doesn't exist"));
  EXPECT_FALSE(dirExists(dir.file("A/B")));
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Dir doesn't exist"));
  t->key("y");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(dirExists(dir.file("A/B/C")));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  // The settings file follows the working folder.
  EXPECT_TRUE(readSettings(dir.file("A/B/C/mrqp.ovr")).has_value());
}

TEST_F(Menu, ChangeDirectoryReportsAFolderThatCannotBeMade) {
  auto t = startDirectory();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory"));
  t->key("C-x");
  t->type("/proc/NOSUCH/X");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Dir doesn't exist")) << t->last().dump();
  t->key("Y");
  ASSERT_TRUE(t->waitFor("Unable to create directory.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Unable to create directory."));
  EXPECT_TRUE(t->capture().contains("Change Directory"));  // still in the dialog
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("Change Directory"));
  EXPECT_TRUE(t->waitForRow(7, heading(dir.path())));  // the folder shown is unchanged
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, ChangeDirectoryF2IsNoAndLeavesTheFolder) {
  auto t = startDirectory();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory"));
  t->key("C-x");
  t->type("ELSEWHERE");
  t->key("F2");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_FALSE(dirExists(dir.file("ELSEWHERE")));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  EXPECT_TRUE(readSettings(dir.file("mrqp.ovr")).has_value());
}

// Change Directory lists the folder it entered, and an answer of No lists the folder again
// all the same: a file that appeared meanwhile is shown.
TEST_F(Menu, ChangeDirectoryListsTheFolderAgainWhateverTheAnswer) {
  ASSERT_EQ(::mkdir(dir.file("A").c_str(), 0700), 0);
  writeBytes(dir.file("A/INSIDE.MQP"), 1278);
  writeBytes(dir.file("OUTSIDE.MQP"), 1278);
  auto t = startDirectory();
  ASSERT_TRUE(waitCells(*t, listed({"OUTSIDE"}))) << t->last().dump();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("C-x");
  t->type("A");
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(waitCells(*t, listed({"INSIDE"}))) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Utility"));
  writeBytes(dir.file("A/NEWER.MQP"), 1278);
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(waitCells(*t, listed({"INSIDE", "NEWER"}))) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

// Every editing run that the save dialog ends, saved or left without saving, from F4 New or
// from Change, lists the folder again: the file saved and the files that appeared meanwhile
// are shown, and the prompt row names the file saved.
TEST_F(Menu, TheFolderIsListedAgainWhenTheSaveDialogEndsAnEditingRun) {
  constexpr int PROMPT_ROW = 20;
  auto t = startDirectory();
  auto saveAs = [&](const std::string& name) {
    t->key("F10");
    ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
    t->key("C-x");
    t->type(name);
    t->key("F1");
  };

  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  writeBytes(dir.file("LATE.MQP"), 1278);
  saveAs("FIRST");
  EXPECT_TRUE(waitCells(*t, listed({"FIRST", "LATE"}))) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(PROMPT_ROW, "FIRST.MQP saved.")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(2, "Directory"));

  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  writeBytes(dir.file("EARLY.MQP"), 1278);
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("F2");  // Exit without save
  EXPECT_TRUE(waitCells(*t, listed({"EARLY", "FIRST", "LATE"}))) << t->last().dump();
  EXPECT_FALSE(t->last().contains("saved.")) << t->last().dump();

  t->key("F2");
  ASSERT_TRUE(t->waitFor("Change/Edit a File")) << t->last().dump();
  t->key("C-x");
  t->type("FIRST");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  saveAs("SECOND");
  EXPECT_TRUE(waitCells(*t, listed({"EARLY", "FIRST", "LATE", "SECOND"}))) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(PROMPT_ROW, "SECOND.MQP saved.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("Change/Edit a File"));
  quit(*t);
}

// The selection follows the file, never the position: after a re-listing the same name, after
// a save the file saved, after a delete the name after the one deleted, after a change of
// folder or extension the first name; never an empty cell.
TEST_F(Menu, TheSelectionFollowsTheFileAfterEveryOperation) {
  for (const char* n : {"AAA.MQP", "FIRE1.MQP", "FLEET1.MQP", "ZED.MQP", "ONLY.MQS"})
    writeBytes(dir.file(n), 1278);
  ASSERT_EQ(::mkdir(dir.file("B").c_str(), 0700), 0);
  for (const char* n : {"B/INSIDE1.MQP", "B/INSIDE2.MQP"}) writeBytes(dir.file(n), 1278);
  auto t = startDirectory();
  auto selectedIs = [&](const std::string& name) {
    return t->waitUntil([&](const Screen& s) {
      auto [row, col] = t->cursor();
      return trimmed(s.text(row, col, 8)) == name && row >= 9 && row <= 18;
    });
  };
  t->keys({"Right", "Right"});
  ASSERT_TRUE(selectedIs("FLEET1")) << t->last().dump();

  // Re-listed after an editing run left without saving, a new file listed before it.
  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  writeBytes(dir.file("EARLY.MQP"), 1278);
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "EARLY", "FIRE1", "FLEET1", "ZED"})))
      << t->last().dump();
  EXPECT_TRUE(selectedIs("FLEET1")) << t->last().dump();

  // Saved: the file saved.
  t->key("F4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
  t->key("C-x");
  t->type("BRAVO");
  t->key("F1");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "BRAVO", "EARLY", "FIRE1", "FLEET1", "ZED"})))
      << t->last().dump();
  EXPECT_TRUE(selectedIs("BRAVO")) << t->last().dump();

  // Deleted: the name after it; the last name deleted: the new last one.
  t->keys({"F3", "F5"});
  ASSERT_TRUE(t->waitFor("Delete File")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete, 'N' to quit.")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "EARLY", "FIRE1", "FLEET1", "ZED"})))
      << t->last().dump();
  EXPECT_TRUE(selectedIs("EARLY")) << t->last().dump();
  t->keys({"Right", "Right", "Right"});
  ASSERT_TRUE(selectedIs("ZED")) << t->last().dump();
  t->key("F5");
  ASSERT_TRUE(t->waitFor("Delete File")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete, 'N' to quit.")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "EARLY", "FIRE1", "FLEET1"}))) << t->last().dump();
  EXPECT_TRUE(selectedIs("FLEET1")) << t->last().dump();

  // Change Directory answered No: listed again, the same name selected.
  writeBytes(dir.file("ABLE.MQP"), 1278);
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "ABLE", "EARLY", "FIRE1", "FLEET1"})))
      << t->last().dump();
  EXPECT_TRUE(selectedIs("FLEET1")) << t->last().dump();

  // Another extension: its first name, not the cell the cursor was in.
  t->key("F7");
  ASSERT_TRUE(t->waitFor("Change Extension")) << t->last().dump();
  t->key("C-x");
  t->type("mqs");
  t->key("F1");
  ASSERT_TRUE(waitCells(*t, listed({"ONLY"}))) << t->last().dump();
  EXPECT_TRUE(selectedIs("ONLY")) << t->last().dump();
  EXPECT_EQ(t->cursor(), std::make_pair(9, 3));
  t->key("F7");
  ASSERT_TRUE(t->waitFor("Change Extension")) << t->last().dump();
  t->key("C-x");
  t->type("mqp");
  t->key("F1");
  ASSERT_TRUE(waitCells(*t, listed({"AAA", "ABLE", "EARLY", "FIRE1", "FLEET1"})))
      << t->last().dump();
  EXPECT_TRUE(selectedIs("AAA")) << t->last().dump();

  // Another folder: its first name.
  t->keys({"Right", "Right"});
  ASSERT_TRUE(selectedIs("EARLY")) << t->last().dump();
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("C-x");
  t->type("B");
  t->key("F1");
  ASSERT_TRUE(waitCells(*t, listed({"INSIDE1", "INSIDE2"}))) << t->last().dump();
  EXPECT_TRUE(selectedIs("INSIDE1")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, TheDirectoryListsOnlyNamesItCanOpenAndSaysWhatItLeftOut) {
  for (const char* n : {"LONGERNAME1.MQP", "A.B.MQP", "ALPHA.MQP", "beta.mqp", "GAMMA1.MQP"})
    writeBytes(dir.file(n), 1278);
  auto t = startDirectory();
  ASSERT_TRUE(waitCells(*t, [] {
    std::vector<std::string> v{"ALPHA", "beta", "GAMMA1"};
    v.resize(70);
    return v;
  }())) << t->last().dump();
  EXPECT_EQ(trimmed(t->last().text(19, 3, 76)),
            "2 files not listed: names longer than 8 characters or not allowed");
  // Every listed name opens.
  for (const char* name : {"ALPHA", "beta", "GAMMA1"}) {
    t->key("F2");
    ASSERT_TRUE(t->waitFor("Change/Edit a File")) << name;
    EXPECT_TRUE(t->waitForRow(13, name)) << t->last().dump();
    t->key("F1");
    // it opens in the editor, which is left again without saving
    ASSERT_TRUE(t->waitFor("Channel Data Screen")) << name << "\n" << t->last().dump();
    t->key("F10");
    ASSERT_TRUE(t->waitFor("Save Personality")) << name;
    t->key("F2");
    ASSERT_TRUE(t->waitForGone("Change/Edit a File")) << name << "\n" << t->last().dump();
    EXPECT_FALSE(t->capture().contains("File does not exist.")) << name;
    t->key("Right");
  }
  // Deleting a listed name deletes that file and no other.
  t->keys({"Home", "Right"});  // "beta"
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F5");
  ASSERT_TRUE(t->waitFor("Delete File"));
  EXPECT_TRUE(t->waitForRow(12, "beta")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Press 'Y' to Delete"));
  t->key("y");
  ASSERT_TRUE(t->waitForGone("Delete File")) << t->last().dump();
  EXPECT_FALSE(fileExists(dir.file("beta.mqp")));
  for (const char* n : {"LONGERNAME1.MQP", "A.B.MQP", "ALPHA.MQP", "GAMMA1.MQP"})
    EXPECT_TRUE(fileExists(dir.file(n))) << n;
  ASSERT_TRUE(waitCells(*t, [] {
    std::vector<std::string> v{"ALPHA", "GAMMA1"};
    v.resize(70);
    return v;
  }())) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("2 files not listed"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, NoNoticeWhenNothingIsLeftOut) {
  writeBytes(dir.file("RADIO1.MQP"), 1278);
  writeBytes(dir.file("NOTE.TXT.MQS"), 10);  // another extension: not the directory's business
  auto t = startDirectory();
  ASSERT_TRUE(t->waitFor("RADIO1"));
  EXPECT_EQ(t->last().text(19, 3, 76), std::string(76, ' '));
  quit(*t);
}

TEST_F(Menu, ShiftF9ShowsTheWindowHelpOnTheLinuxConsoleAndAsEscExclamationMark) {
  writeBytes(dir.file("RADIO1.MQP"), 1278);
  {
    auto t = start(80, 25, "linux");
    ASSERT_TRUE(t->waitFor("RADIO1")) << t->last().dump();
    t->type("\033[33~");  // Shift-F9 as the console's keymap sends it: F19
    ASSERT_TRUE(t->waitForRow(6, "PERSONALITY DIRECTORY")) << t->last().dump();
    t->key("Escape");
    ASSERT_TRUE(t->waitForGone("PERSONALITY DIRECTORY"));
    t->keys({"Escape", "0"});
    expectEnded(*t);
  }
  auto t = startDirectory();
  EXPECT_EQ(t->last().text(24, 15, 64), "Press F9 for field help, Shift F9 for window help (Esc 9, Esc !)");
  t->keys({"Escape", "!"});
  ASSERT_TRUE(t->waitForRow(6, "PERSONALITY DIRECTORY")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PERSONALITY DIRECTORY"));
  EXPECT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

// Screen place of the Change Directory field (the dialog's window at row 9, column 20).
constexpr int DIR_FIELD_ROW = 12, DIR_FIELD_COL = 23, DIR_FIELD_WIDTH = 36;

TEST_F(Menu, ChangeDirectoryConfirmsALongFolderUntouched) {
  // A working folder whose path has 60 characters: longer than the field.
  std::string folder = dir.path() + "/";
  folder += std::string(std::max<std::size_t>(10, 60 - std::min<std::size_t>(folder.size(), 50)), 'f');
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  writeBytes(folder + "/INSIDE.MQP", 1278);
  cwd = folder;
  auto t = startDirectory();
  // The heading shows the end of the folder, marked as cut.
  ASSERT_TRUE(t->waitForRow(7, heading(folder))) << t->last().dump();
  EXPECT_EQ(t->last().text(7, 25, 1), "<");
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  // The field shows the path's start, marked as going on to the right.
  EXPECT_EQ(t->last().text(DIR_FIELD_ROW, DIR_FIELD_COL, DIR_FIELD_WIDTH),
            folder.substr(0, DIR_FIELD_WIDTH - 1) + ">");
  std::vector<std::string> before = foldersBelow(dir.path());
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Dir doesn't exist"));
  EXPECT_EQ(foldersBelow(dir.path()), before);  // nothing created
  EXPECT_TRUE(t->waitForRow(7, heading(folder)));
  EXPECT_TRUE(t->waitFor("INSIDE"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  EXPECT_TRUE(readSettings(folder + "/mrqp.ovr").has_value());
}

TEST_F(Menu, ChangeDirectoryAcceptsAnExistingFolderWhateverItsNameAndJudgesOnlyNewOnes) {
  std::string home = dir.file("technician");
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(dir.file("old.stuff").c_str(), 0700), 0);
  cwd = home;
  auto t = startDirectory();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("F1");  // the folder the program runs in, untouched
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("too many chars"));
  EXPECT_EQ(foldersBelow(dir.path()), (std::vector<std::string>{"old.stuff", "technician"}));

  // A folder to be made keeps the name rules; the existing folders above it are not judged.
  struct Case {
    std::string text;
    const char* message;
  } refused[] = {
      {home + "/TOOLONGNAME", "Directory name invalid, too many chars."},
      {dir.file("old.stuff") + "/NEW.ONE", "Multiple periods not allowed"},
      {home + "/NEW1/../X", "Multiple periods not allowed"},
  };
  for (const Case& c : refused) {
    t->keys({"F3"});
    ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
    t->key("C-x");
    t->type(c.text);
    t->key("F1");
    ASSERT_TRUE(t->waitFor(c.message)) << c.text << "\n" << t->last().dump();
    t->key("Enter");
    ASSERT_TRUE(t->waitForGone(c.message));
    t->key("F10");
    ASSERT_TRUE(t->waitForGone("Change Directory"));
  }
  EXPECT_EQ(foldersBelow(dir.path()), (std::vector<std::string>{"old.stuff", "technician"}));
  // An existing folder with a period in its name is taken as it is.
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory"));
  t->key("C-x");
  t->type(dir.file("old.stuff"));
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(7, heading(dir.file("old.stuff"))));
  // A new folder inside it follows the rules and is made after Y.
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory"));
  t->key("C-x");
  t->type(home + "/SHOP/NEW");
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Dir doesn't exist")) << t->last().dump();
  t->key("y");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(dirExists(home + "/SHOP/NEW"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, ChangeDirectoryScrollsALongTypedPathAndEntersIt) {
  std::string target = dir.file(std::string(30, 'a') + "/" + std::string(30, 'b'));
  ASSERT_TRUE(std::filesystem::create_directories(target));
  auto t = startDirectory();
  t->keys({"F3", "F3"});
  ASSERT_TRUE(t->waitFor("Change Directory"));
  t->key("C-x");
  t->type(target);
  // The end of what was typed is in view, the start marked as cut.
  std::string shown = "<" + target.substr(target.size() - (DIR_FIELD_WIDTH - 2)) + " ";
  ASSERT_TRUE(t->waitUntil([&](const Screen& s) {
    return s.text(DIR_FIELD_ROW, DIR_FIELD_COL, DIR_FIELD_WIDTH) == shown;
  })) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Change Directory")) << t->last().dump();
  EXPECT_TRUE(t->waitForRow(7, heading(target))) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
  EXPECT_TRUE(readSettings(target + "/mrqp.ovr").has_value());
}

// --- Robustness -------------------------------------------------------------------------------

TEST_F(Menu, OddNamesInTheFolderAreShownWithinTheirCells) {
  writeBytes(dir.file(".hidden.MQP"), 1278);
  writeBytes(dir.file("AVERYLONGPERSONALITYNAMEINDEED.MQP"), 1278);
  writeBytes(dir.file("Funk\xc3\xa4r.MQP"), 1278);
  writeBytes(dir.file("ctl\x1b[2J.MQP"), 1278);
  writeBytes(dir.file("lower.mqp"), 1278);
  ASSERT_EQ(::mkdir(dir.file("FOLDER.MQP").c_str(), 0700), 0);
  auto t = start(100, 30);
  ASSERT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
  Screen s = t->capture();
  EXPECT_FALSE(s.contains("hidden"));
  EXPECT_FALSE(s.contains("FOLDER"));
  // A name that cannot be opened by what a cell shows is left out, and the user is told.
  EXPECT_FALSE(s.contains("AVERYLON"));
  EXPECT_FALSE(s.contains("Funk"));
  EXPECT_FALSE(s.contains("ctl"));
  EXPECT_EQ(s.text(19, 3, 19), "3 files not listed:");
  EXPECT_TRUE(s.contains("lower"));
  // Nothing is drawn outside the 80 x 25 screen.
  for (int r = 0; r < s.rows(); ++r)
    for (int c = 0; c < s.cols(); ++c)
      if (r >= 25 || c >= 80) {
        ASSERT_EQ(s.cell(r, c).ch, U' ') << "at " << r << "," << c;
      }
  // Every cell can be selected and opened without harm.
  for (int i = 0; i < 4; ++i) {
    t->key("F2");
    ASSERT_TRUE(t->waitFor("Change/Edit a File")) << i << "\n" << t->last().dump();
    t->key("F1");
    ASSERT_TRUE(t->waitUntil([&](const Screen& x) {
      return x.contains("File does not exist.") || x.contains("File is not correct type.") ||
             !x.contains("Change/Edit a File");
    })) << t->last().dump();
    Screen after = t->capture();
    if (after.contains("File does not exist.") || after.contains("File is not correct type.")) {
      t->key("Enter");
      ASSERT_TRUE(t->waitFor("Change/Edit a File"));
      t->key("F10");
    } else {
      // an opened record is left again without saving
      ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
      t->key("F10");
      ASSERT_TRUE(t->waitFor("Save Personality")) << t->last().dump();
      t->key("F2");
    }
    ASSERT_TRUE(t->waitForGone("Change/Edit a File")) << t->last().dump();
    t->key("Right");
  }
  EXPECT_TRUE(t->running());
  quit(*t);
}

TEST_F(Menu, ASmallTerminalWaitsAndAResizeRedraws) {
  writeBytes(dir.file("RADIO1.MQP"), 1278);
  auto t = start(60, 20);
  // The program runs, but draws nothing of its screen into a terminal that cannot hold it.
  EXPECT_TRUE(t->waitUntil([](const Screen& s) { return !s.contains("Current Personalities"); }));
  EXPECT_TRUE(t->running());
  t->resize(80, 25);
  ASSERT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
  EXPECT_TRUE(t->waitFor("RADIO1"));
  t->resize(70, 22);
  EXPECT_TRUE(t->running());
  t->resize(90, 30);
  ASSERT_TRUE(t->waitFor("RADIO1")) << t->last().dump();
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  quit(*t);
}

TEST_F(Menu, RunsWithoutColours) {
  writeBytes(dir.file("RADIO1.MQP"), 1278);
  auto t = start(80, 25, "xterm-mono");
  ASSERT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
  EXPECT_TRUE(t->waitFor("RADIO1"));
  // tmux sends function keys in its own form, which this terminal type does not name; Esc and
  // a digit work on every terminal.
  t->keys({"Escape", "1"});
  ASSERT_TRUE(t->waitFor("Frequency Range")) << t->last().dump();
  // The chosen size under the cursor is shown in reverse video.
  EXPECT_TRUE(t->waitUntil([](const Screen& s) { return s.cell(9, 10).reverse; }))
      << t->last().dump();
  t->keys({"Escape", "0"});
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  t->keys({"Escape", "0"});
  expectEnded(*t);
}

}  // namespace
}  // namespace mrqp
