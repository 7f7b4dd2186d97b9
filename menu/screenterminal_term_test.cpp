// The screen programs on the terminals people have: 80 x 24 with the hint line left out, a
// smaller terminal's notice and the keys that leave it, Esc and a digit typed at human speed,
// key sequences the terminal description does not list, a monochrome terminal, and a
// terminal that goes away under the program.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::Terminal;
using test::TerminalOptions;

const std::string BIN = std::string(MRQP_BIN_DIR);
const std::string MENU = BIN + "/mrqpmenu";
constexpr const char* HINT = "Press F9 for field help";
constexpr const char* TOO_SMALL = "Terminal too small.";

void writeZeros(const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(1278, '\0'); }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The rows 0..23 of a screen, for comparing a 24-row terminal with a 25-row one.
std::vector<std::string> topRows(const Screen& s) {
  std::vector<std::string> rows;
  for (int r = 0; r < 24; ++r) rows.push_back(s.row(r));
  return rows;
}

// True once the process has ended (gone, or a zombie nobody has reaped yet).
bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class ScreenTerminal : public ::testing::Test {
 protected:
  std::unique_ptr<Terminal> start(std::vector<std::string> argv, int cols = 80, int rows = 25,
                                  std::string term = "") {
    TerminalOptions o;
    o.argv = std::move(argv);
    o.cwd = dir.path();
    o.cols = cols;
    o.rows = rows;
    o.env = env;
    if (!term.empty()) o.term = term;
    auto t = std::make_unique<Terminal>(o);
    EXPECT_TRUE(t->started());
    return t;
  }
  std::unique_ptr<Terminal> directory(int rows = 25, std::string term = "") {
    auto t = start({MENU}, 80, rows, term);
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    EXPECT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
    return t;
  }
  // F4 New from the directory: the channel screen of a New record.
  static void openNew(Terminal& t) {
    t.key("F4");
    ASSERT_TRUE(t.waitFor("Channel Data Screen")) << t.last().dump();
  }
  static void expectStatus(Terminal& t, int status) {
    EXPECT_EQ(t.waitExit(10000), status) << t.last().dump();
  }

  test::TempDir dir;
  std::vector<std::pair<std::string, std::string>> env;
};

// --- 80 x 24 ----------------------------------------------------------------------------------

TEST_F(ScreenTerminal, TwentyFourRowsShowEveryRowButTheHintLine) {
  struct Scene {
    const char* what;
    std::vector<std::string> keys;  // from the scene before
    const char* shows;
  };
  const Scene scenes[] = {
      {"the directory", {}, "Current Personalities -"},
      {"field help", {"F9"}, "PgDn"},
      {"a message box", {"F10", "F2", "F1"}, "File does not exist."},
      {"the channel screen", {"Enter", "F10", "F4"}, "Channel Data Screen"},
      {"help over the channel screen", {"F9"}, "PgDn"},
  };
  auto full = directory(25);
  auto small = directory(24);
  for (const Scene& scene : scenes) {
    for (Terminal* t : {full.get(), small.get()}) {
      for (const std::string& k : scene.keys) {
        t->key(k);
        sleepMs(150);
      }
      ASSERT_TRUE(t->waitFor(scene.shows)) << scene.what << "\n" << t->last().dump();
    }
    const Screen at25 = full->capture(), at24 = small->capture();
    ASSERT_EQ(at24.rows(), 24);
    EXPECT_EQ(topRows(at24), topRows(at25)) << scene.what << "\n" << at24.dump() << at25.dump();
    EXPECT_FALSE(at24.contains(TOO_SMALL)) << scene.what;
    if (at25.row(24).find(HINT) != std::string::npos) {
      EXPECT_FALSE(at24.contains(HINT)) << scene.what;
    }
  }
  EXPECT_NE(full->capture().row(24).find(HINT), std::string::npos) << full->last().dump();
}

TEST_F(ScreenTerminal, TheRadioProgramsAtTwentyFourRows) {
  env = {{"MRQP_COM1", dir.file("nocable")}, {"MRQP_COM2", dir.file("nocable")}};
  writeZeros(dir.file("RADIO1.MQP"));
  const std::vector<std::vector<std::string>> programs = {
      {BIN + "/mrqpwt", "RADIO1.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"},
      {BIN + "/mrqprd", "BACK.MQP"},
  };
  for (const auto& argv : programs) {
    auto full = start(argv, 80, 25);
    auto small = start(argv, 80, 24);
    for (Terminal* t : {full.get(), small.get()})
      ASSERT_TRUE(t->waitFor("Press enter to continue.")) << argv[0] << "\n" << t->last().dump();
    EXPECT_EQ(topRows(small->capture()), topRows(full->capture())) << argv[0];
  }
}

TEST_F(ScreenTerminal, ShrinkingToTwentyFourRowsKeepsTheScreenAndTwentyThreeIsTooSmall) {
  auto t = directory(25);
  const std::vector<std::string> before = topRows(t->capture());
  t->resize(80, 24);
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.rows() == 24 && !s.contains(HINT); }));
  EXPECT_EQ(topRows(t->capture()), before);
  t->resize(80, 23);
  ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
  t->resize(80, 24);
  ASSERT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
  EXPECT_EQ(topRows(t->capture()), before);
  t->key("F10");
  expectStatus(*t, 0);
}

// --- The too-small notice ---------------------------------------------------------------------

TEST_F(ScreenTerminal, TheTooSmallNoticeIsLeftWithF10EscQOrCtrlC) {
  // The menu, and the radio programs at their first notice (no port: nothing was done).
  env = {{"MRQP_COM1", dir.file("nocable")}, {"MRQP_COM2", dir.file("nocable")}};
  writeZeros(dir.file("RADIO1.MQP"));
  const std::vector<std::vector<std::string>> programs = {
      {MENU},
      {BIN + "/mrqpwt", "RADIO1.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"},
      {BIN + "/mrqprd", "BACK.MQP"},
  };
  for (const auto& argv : programs) {
    for (const char* key : {"F10", "Escape", "q", "C-c"}) {
      auto t = start(argv, 60, 20);
      ASSERT_TRUE(t->waitFor(TOO_SMALL)) << argv[0] << "\n" << t->last().dump();
      EXPECT_TRUE(t->capture().contains("F10 or Esc quits."));
      EXPECT_TRUE(t->last().contains("to 80 x 24 or more.")) << argv[0];  // the size that works
      t->key(key);
      EXPECT_EQ(t->waitExit(5000), 0) << argv[0] << " " << key << "\n" << t->last().dump();
      // The terminal is given back: the program's alternate screen is gone.
      EXPECT_EQ(t->paneInfo("#{alternate_on}"), "0") << argv[0] << " " << key;
    }
  }
  EXPECT_FALSE(std::ifstream(dir.file("BACK.MQP")).good());
}

TEST_F(ScreenTerminal, LeavingTheTooSmallNoticeRemovesTheReportOnScreen) {
  const std::string tmp = dir.file("tmp");
  ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
  env = {{"TMPDIR", tmp}};
  writeZeros(dir.file("FLEET1.MQP"));
  auto t = directory();
  ASSERT_TRUE(t->waitFor("FLEET1"));
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F6");
  ASSERT_TRUE(t->waitFor("Print Personality")) << t->last().dump();
  t->keys({"Tab", "Tab"});
  ASSERT_TRUE(t->waitFor("Output to:  Screen")) << t->last().dump();
  t->key("F1");
  // The report is on the screen from a temporary file.
  auto files = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp)) n += e.is_regular_file();
    return n;
  };
  for (int k = 0; k < 200 && files() == 0; ++k) sleepMs(25);
  ASSERT_EQ(files(), 1) << t->last().dump();
  ASSERT_TRUE(t->waitForGone("Print Personality")) << t->last().dump();
  t->resize(60, 20);
  ASSERT_TRUE(t->waitFor(TOO_SMALL)) << t->last().dump();
  t->key("q");
  EXPECT_EQ(t->waitExit(5000), 0) << t->last().dump();
  EXPECT_EQ(files(), 0);
}

TEST_F(ScreenTerminal, OtherKeysOnTheTooSmallNoticeAreDropped) {
  auto t = start({MENU}, 60, 20);
  ASSERT_TRUE(t->waitFor(TOO_SMALL));
  t->type("x4");
  t->keys({"F4", "Enter"});
  sleepMs(300);
  EXPECT_TRUE(t->running());
  t->resize(80, 25);
  ASSERT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Channel Data Screen"));
  t->key("F10");
  expectStatus(*t, 0);
}

// --- Esc and a digit at human speed -----------------------------------------------------------

TEST_F(ScreenTerminal, EscAndADigitTypedByHandInTheDirectoryAndTheChannelScreen) {
  auto t = directory();
  // Plain F9 first, for the field help's screen.
  t->key("F9");
  ASSERT_TRUE(t->waitFor("PgDn")) << t->last().dump();
  const Screen help = t->capture();
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PgDn"));

  t->key("Escape");
  sleepMs(300);
  t->type("9");
  ASSERT_TRUE(t->waitFor("PgDn")) << t->last().dump();
  EXPECT_EQ(t->capture().dump(), help.dump());
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PgDn"));

  // Esc 4 is F4 (New), never the end of the program with "4" left over.
  t->key("Escape");
  sleepMs(800);
  t->type("4");
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  EXPECT_TRUE(t->running());

  // In the channel screen Esc 9 is the field help, not the save dialog.
  t->key("Escape");
  sleepMs(300);
  t->type("9");
  ASSERT_TRUE(t->waitFor("PgDn")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Exit with save"));
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PgDn"));
  // Esc 4 is F4, the text window.
  t->key("Escape");
  sleepMs(800);
  t->type("4");
  ASSERT_TRUE(t->waitFor("User Defined Text:")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Exit with save"));
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("User Defined Text:"));

  // A lone Esc acts once the second has passed: the save dialog.
  t->key("Escape");
  sleepMs(500);
  EXPECT_FALSE(t->capture().contains("Exit with save")) << "Esc acted before its wait";
  ASSERT_TRUE(t->waitFor("Exit with save:  Press F1", 3000)) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();

  // A digit later than the wait is a digit: Esc has ended the program by then.
  t->key("Escape");
  sleepMs(1500);
  expectStatus(*t, 0);
}

TEST_F(ScreenTerminal, EscEscActsAtOnceAndTheWaitFollowsMrqpEscMs) {
  env = {{"MRQP_ESC_MS", "4000"}};
  {
    auto t = directory();
    t->keys({"F4"});
    ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
    // Esc Esc gives the save dialog at once, though a lone Esc would wait four seconds.
    t->key("Escape");
    sleepMs(300);
    t->key("Escape");
    ASSERT_TRUE(t->waitFor("Exit with save:  Press F1", 2000)) << t->last().dump();
    t->key("F2");
    ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
    // A digit two seconds after Esc still counts.
    t->key("Escape");
    sleepMs(2000);
    t->type("3");
    ASSERT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
    // A lone Esc waits: after a second the menu is still there.
    t->key("Escape");
    sleepMs(1000);
    EXPECT_TRUE(t->capture().row(2).find("Utility") != std::string::npos);
    ASSERT_TRUE(t->waitForRow(2, "Directory", 6000)) << t->last().dump();
    t->keys({"Escape", "Escape"});
    expectStatus(*t, 0);
  }
  env = {{"MRQP_ESC_MS", "200"}};
  auto t = directory();
  // With a short wait, a digit typed after it is typed: Esc has already left the menu.
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("Escape");
  sleepMs(600);
  t->type("3");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  t->key("F10");
  expectStatus(*t, 0);
}

// --- Key sequences the terminal description does not list -------------------------------------

// The directory and the channel screen's first field after each key: nothing ends, nothing is
// typed, and the screen stays as it was.
void expectNothingHappens(Terminal& t, const std::vector<std::string>& keys, bool bells) {
  for (const std::string& k : keys) {
    const Screen before = t.capture();
    const int rang = t.bells();
    t.key(k);
    if (bells) {
      EXPECT_TRUE(t.waitForBells(rang + 1, 5000)) << k;
    }
    sleepMs(bells ? 200 : 600);
    EXPECT_TRUE(t.running()) << k;
    EXPECT_EQ(t.capture().dump(), before.dump()) << k;
  }
}

TEST_F(ScreenTerminal, ShiftF9AndCtrlEndUnderTheTerminalTypeScreen) {
  auto t = directory(25, "screen");
  t->key("S-F9");
  ASSERT_TRUE(t->waitForRow(6, "PERSONALITY DIRECTORY")) << t->last().dump();
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PERSONALITY DIRECTORY"));
  expectNothingHappens(*t, {"C-End"}, false);
  openNew(*t);
  t->type("151.805");
  const std::string field = t->capture().text(11, 6, 10);
  expectNothingHappens(*t, {"C-End"}, false);
  EXPECT_EQ(t->capture().text(11, 6, 10), field);
  t->key("S-F9");
  ASSERT_TRUE(t->waitFor("PgDn")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("Exit with save"));
  t->key("F10");
  ASSERT_TRUE(t->waitForGone("PgDn"));
  EXPECT_FALSE(t->capture().contains("[20;2~"));
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Exit without save:  Press F2")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("[20;2~"));
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  t->key("F10");
  expectStatus(*t, 0);
}

TEST_F(ScreenTerminal, KeypadFiveAndAltXUnderTmuxAreDroppedWithTheBell) {
  auto t = directory(25, "tmux-256color");
  expectNothingHappens(*t, {"KP5", "M-x"}, true);
  openNew(*t);
  t->type("151.805");
  expectNothingHappens(*t, {"KP5", "M-x"}, true);
  // A sequence of no key at all, read whole.
  const Screen before = t->capture();
  t->type("\033[99;99;99z");
  ASSERT_TRUE(t->waitForBells(t->bells(), 2000));
  sleepMs(300);
  EXPECT_EQ(t->capture().dump(), before.dump());
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Exit without save:  Press F2")) << t->last().dump();
  t->key("F2");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  t->key("F10");
  expectStatus(*t, 0);
}

// --- Monochrome -------------------------------------------------------------------------------

TEST_F(ScreenTerminal, ATwoChannelRecordWithoutColoursShowsNoHiddenRows) {
  writeZeros(dir.file("TWOCH.MQP"));  // a zero record is a 2-channel radio's
  auto t = start({MENU}, 80, 25, "xterm-mono");
  ASSERT_TRUE(t->waitFor("TWOCH")) << t->last().dump();
  t->keys({"Escape", "2"});
  ASSERT_TRUE(t->waitFor("Change/Edit a File")) << t->last().dump();
  t->key("C-x");
  t->type("TWOCH");
  t->keys({"Escape", "1"});
  ASSERT_TRUE(t->waitFor("Channel Data Screen")) << t->last().dump();
  const Screen s = t->capture();
  // Channels 1 and 2 are shown; the rows of channels 3 to 8 (screen rows 13 to 18) are blank
  // inside the frame.
  EXPECT_NE(s.text(11, 1, 4).find('1'), std::string::npos) << s.dump();
  EXPECT_NE(s.text(12, 1, 4).find('2'), std::string::npos) << s.dump();
  for (int row = 13; row <= 18; ++row)
    EXPECT_EQ(s.text(row, 1, 78), std::string(78, ' ')) << "row " << row << "\n" << s.dump();
  t->keys({"Escape", "0"});
  ASSERT_TRUE(t->waitFor("Exit without save:  Press F2")) << t->last().dump();
  t->keys({"Escape", "2"});
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  t->keys({"Escape", "0"});
  expectStatus(*t, 0);
}

// --- A terminal that goes away ----------------------------------------------------------------

TEST_F(ScreenTerminal, AClosedTerminalEndsTheProgramWithinASecond) {
  // The hang-up signal ignored (as under nohup): the program sees the end of its keyboard.
  env = {{"MRQP_COM1", dir.file("nocable")}, {"MRQP_COM2", dir.file("nocable")}};
  const std::string pidFile = dir.file("pid");
  const std::vector<std::pair<std::vector<std::string>, const char*>> programs = {
      {{MENU}, "Current Personalities -"},
      {{BIN + "/mrqprd", "BACK.MQP"}, "Press enter to continue."},
  };
  for (const auto& [argv, shows] : programs) {
    std::vector<std::string> wrapped = {"/bin/sh", "-c",
                                        "echo $$ > \"$0\"; trap '' HUP; exec \"$@\"", pidFile};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    for (bool ignoreHangUp : {true, false}) {
      if (!ignoreHangUp) wrapped[2] = "echo $$ > \"$0\"; exec \"$@\"";
      auto t = start(wrapped);
      ASSERT_TRUE(t->waitFor(shows)) << argv[0] << "\n" << t->last().dump();
      pid_t pid = 0;
      std::ifstream(pidFile) >> pid;
      ASSERT_GT(pid, 0);
      t->hangUp();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      while (!processEnded(pid) && std::chrono::steady_clock::now() < end) sleepMs(20);
      EXPECT_TRUE(processEnded(pid)) << argv[0] << (ignoreHangUp ? " (hang-up ignored)" : "");
      if (!processEnded(pid)) {
        ::kill(pid, SIGKILL);
      }
    }
  }
}

}  // namespace
}  // namespace mrqp

// --- Names in the user's locale ---------------------------------------------------------------

namespace mrqp {
namespace {

class LocaleNames : public ScreenTerminal {
 protected:
  void SetUp() override {
    cafe = dir.file("café");
    ASSERT_EQ(::mkdir(cafe.c_str(), 0755), 0);
  }
  std::string cafe;
};

TEST_F(LocaleNames, TheSaveDialogRefusesAnUnDosNameAndSavesIntoAFolderNamedCafe) {
  auto t = directory();
  openNew(*t);
  t->key("F10");
  ASSERT_TRUE(t->waitFor("Exit with save:  Press F1")) << t->last().dump();
  t->key("C-x");
  t->type("ÄBÇ");
  // Every character stays in the name (nothing dropped), for the name rule to refuse.
  ASSERT_TRUE(t->waitUntil([](const Screen& s) { return s.contains("ÄBÇ"); })) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Invalid characters in file name.")) << t->last().dump();
  t->key("Enter");
  ASSERT_TRUE(t->waitForGone("Invalid characters in file name."));
  EXPECT_FALSE(std::ifstream(dir.file("B.MQP")).good());
  EXPECT_FALSE(std::ifstream(dir.file("ÄBÇ.MQP")).good());

  // The folder field takes "é" and shows it.
  t->key("C-x");
  t->type("FLEET1");
  t->key("Up");
  t->key("C-x");
  t->type(cafe);
  ASSERT_TRUE(t->waitFor("café")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
  EXPECT_TRUE(std::ifstream(cafe + "/FLEET1.MQP").good());
  t->key("F10");
  expectStatus(*t, 0);
}

TEST_F(LocaleNames, AWorkingFolderNamedCafeInTheHeadingChangeDirectoryAndThePrintDialog) {
  writeZeros(cafe + "/FLEET1.MQP");
  auto t = directory();
  // Change Directory (Utility, F3) takes the folder's name as typed.
  t->key("F3");
  ASSERT_TRUE(t->waitForRow(2, "Utility"));
  t->key("F3");
  ASSERT_TRUE(t->waitFor("Change Directory")) << t->last().dump();
  t->key("C-x");
  t->type(cafe);
  ASSERT_TRUE(t->waitFor("café")) << t->last().dump();
  t->key("F1");
  // The heading shows the name as the terminal shows it (the end of a long path, cut).
  ASSERT_TRUE(t->waitForRow(7, "café")) << t->last().dump();
  ASSERT_TRUE(t->waitFor("FLEET1")) << t->last().dump();

  // The print dialog proposes a report in that folder and writes it there.
  t->key("F6");
  ASSERT_TRUE(t->waitFor("Print Personality")) << t->last().dump();
  // Tab leaves the name for the destination, then switches it: Printer, Screen, File.
  t->key("Tab");
  t->key("Tab");
  ASSERT_TRUE(t->waitFor("Output to:  Screen")) << t->last().dump();
  t->key("Tab");
  ASSERT_TRUE(t->waitFor("Output to:  File")) << t->last().dump();
  ASSERT_TRUE(t->waitFor("/café/FLEET1.")) << t->last().dump();  // the field opens at its start
  // A path typed into the field, "é" and all.
  t->key("C-x");
  t->type(cafe + "/REPORT.LST");
  ASSERT_TRUE(t->waitFor("café/REPORT.LST")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitForGone("Print Personality")) << t->last().dump();
  EXPECT_TRUE(std::ifstream(cafe + "/REPORT.LST").good());
  t->key("F10");
  ASSERT_TRUE(t->waitForRow(2, "Directory"));
  t->key("F10");
  expectStatus(*t, 0);
}

TEST_F(LocaleNames, TheHeadingOfAMenuStartedInCafe) {
  TerminalOptions o;
  o.argv = {MENU};
  o.cwd = cafe;
  Terminal t(o);
  ASSERT_TRUE(t.waitFor("Current Personalities -")) << t.last().dump();
  EXPECT_TRUE(t.waitForRow(7, "café")) << t.last().dump();
  EXPECT_FALSE(t.capture().contains("caf├")) << t.last().dump();
  t.key("F10");
  EXPECT_EQ(t.waitExit(10000), 0);
}

}  // namespace
}  // namespace mrqp
