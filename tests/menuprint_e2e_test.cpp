// The menu's print dialog end to end: mrqpmenu in a terminal runs the real report program
// and sends its report to the screen, a file or a printer (a device or a print command).

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

const char* const OVERWRITE = "The file already exists!...Overwrite?! (Y/N)";

class MenuPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::canonical(dir.path()).string();
    ASSERT_TRUE(savePersonality(folder + "/PATROL.MQP", recordWithOneChannel(2, 1)));
  }
  // The menu in the folder with extra variables, its temporary files in temps; argv as given
  // (the menu itself when empty).
  std::unique_ptr<Terminal> startMenu(std::vector<std::pair<std::string, std::string>> vars = {},
                                      std::vector<std::string> argv = {}) {
    TerminalOptions o;
    o.argv = argv.empty() ? std::vector<std::string>{binPath("mrqpmenu")} : argv;
    o.cwd = folder;
    o.env = {{"TMPDIR", temps.path()}, {"MRQP_COM1", folder + "/no-such-device"},
             {"MRQP_COM2", folder + "/no-such-device"}};
    o.env.insert(o.env.end(), vars.begin(), vars.end());
    auto t = std::make_unique<Terminal>(o);
    bells = 0;
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Current Personalities -")) << t->last().dump();
    return t;
  }
  // Utility menu, F6 Print on the selected cell.
  void openPrint(Terminal& t) {
    if (!t.capture().contains(" Port ")) {
      t.key("F3");
      EXPECT_TRUE(t.waitForRow(2, "Utility")) << t.last().dump();
    }
    t.key("F6");
    EXPECT_TRUE(t.waitFor("Print Personality")) << t.last().dump();
    EXPECT_TRUE(t.waitForRow(2, "L2-J")) << t.last().dump();
  }
  // From the destination field: Tab steps to the next destination and moves the cursor on;
  // from Screen it comes round to the name field, so one more Tab is needed to reach the
  // destination again.
  void chooseFile(Terminal& t) {
    t.key("Tab");
    EXPECT_TRUE(t.waitFor("Output to:  Screen")) << t.last().dump();
    t.key("Tab");
    t.key("Tab");
    EXPECT_TRUE(t.waitFor("Output to:  File")) << t.last().dump();
  }
  // A beeping box with the text, answered with the key.
  void answer(Terminal& t, const std::string& text, const std::string& key = "Enter") {
    EXPECT_TRUE(t.waitFor(text)) << "waiting for \"" << text << "\"\n" << t.last().dump();
    ++bells;
    EXPECT_TRUE(t.waitForBells(bells)) << "no beep for \"" << text << "\"";
    if (key.size() == 1) t.type(key);
    else t.key(key);
  }
  static bool backInUtility(Terminal& t) {
    return t.waitUntil([](const Screen& s) {
      return s.row(2).find("Utility") != std::string::npos && !s.contains("Print Personality");
    });
  }
  // What the report program itself writes for the personality the dialog prints.
  std::vector<std::uint8_t> expectedReport() {
    const std::string out = dir.file("expected.txt");
    const std::string cmd =
        binPath("mrqppt") + " '" + folder + "/PATROL.MQP' '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return readBytes(out);
  }
  void expectNoTemporaryFiles() { EXPECT_TRUE(fs::is_empty(temps.path())); }

  TempDir dir;
  TempDir temps;
  std::string folder;
  int bells = 0;
};

TEST_F(MenuPrintTest, ScreenShowsTheReportInTheWideWindowAndLeavesNoTemporaryFile) {
  auto t = startMenu();
  openPrint(*t);
  t->key("Tab");
  ASSERT_TRUE(t->waitFor("Output to:  Screen")) << t->last().dump();
  t->key("F1");
  ASSERT_TRUE(t->waitFor("Personality: " + folder + "/PATROL.MQP")) << t->last().dump();
  Screen s = t->capture();
  EXPECT_TRUE(s.contains("Active: [F10-Back]"));
  EXPECT_EQ(s.text(5, 0, 1), "╔");  // the full-width frame
  EXPECT_EQ(s.text(5, 79, 1), "╗");
  EXPECT_FALSE(fs::is_empty(temps.path()));  // the report, while it is shown
  t->key("F10");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  expectNoTemporaryFiles();
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_NE(e.path().extension(), ".LST") << e.path();
}

TEST_F(MenuPrintTest, FileGetsTheReportAndAnExistingFileIsReplacedOnlyAfterYes) {
  const std::vector<std::uint8_t> expected = expectedReport();
  ASSERT_FALSE(expected.empty());
  auto t = startMenu();
  openPrint(*t);
  chooseFile(*t);
  EXPECT_TRUE(t->waitFor("PATROL.LST")) << t->last().dump();  // the proposed file
  t->key("F1");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_EQ(readBytes(folder + "/PATROL.LST"), expected);
  // Said in the directory's prompt row, until the next key.
  EXPECT_TRUE(t->waitForRow(20, "  Report written to PATROL.LST.")) << t->last().dump();
  t->key("Right");
  EXPECT_TRUE(t->waitForGone("Report written to")) << t->last().dump();

  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  ASSERT_TRUE(writeBytes(folder + "/PATROL.LST", old));
  openPrint(*t);
  chooseFile(*t);
  t->key("F1");
  answer(*t, OVERWRITE, "n");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_EQ(readBytes(folder + "/PATROL.LST"), old);
  EXPECT_FALSE(t->capture().contains("Report written to")) << t->last().dump();

  openPrint(*t);
  chooseFile(*t);
  t->key("F1");
  answer(*t, OVERWRITE, "x");  // other keys are ignored
  t->type("Y");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_EQ(readBytes(folder + "/PATROL.LST"), expected);
  expectNoTemporaryFiles();
}

TEST_F(MenuPrintTest, FilePathKeepsItsCaseAndABadNameKeepsTheDialogOpen) {
  auto t = startMenu();
  openPrint(*t);
  chooseFile(*t);
  t->key("C-x");  // clear the field: the cursor is in it
  t->type(folder + "/Mixed.lst");
  t->key("F1");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(fs::exists(folder + "/Mixed.lst"));

  openPrint(*t);
  chooseFile(*t);
  t->key("C-x");
  t->type(folder + "/MY.OLD.LST");
  t->key("F1");
  answer(*t, "Multiple periods not allowed");
  EXPECT_TRUE(t->waitForGone("Multiple periods not allowed")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Print Personality"));
  t->key("F2");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
}

TEST_F(MenuPrintTest, PrintersGetExactlyTheReportFromACommandOrADevice) {
  const std::vector<std::uint8_t> expected = expectedReport();
  const std::string spool = dir.file("spool");
  {
    std::ofstream(spool) << "#!/bin/sh\ncat > \"$1\"\necho request queued\n";
  }
  ASSERT_EQ(::chmod(spool.c_str(), 0700), 0);
  const std::string device = dir.file("lp1");
  ASSERT_TRUE(writeBytes(device, {}));
  auto t = startMenu({{"MRQP_LPT1", "|" + spool + " " + dir.file("spooled")},
                      {"MRQP_LPT2", device}});
  openPrint(*t);
  t->key("F1");  // Printer 1
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_EQ(readBytes(dir.file("spooled")), expected);
  EXPECT_FALSE(t->capture().contains("request queued"));  // the command's words stay off screen

  openPrint(*t);
  t->key("Enter");  // on to the printer number
  t->type("2");
  t->key("F1");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_EQ(readBytes(device), expected);
  expectNoTemporaryFiles();
}

// The radio text "café" (CP437 0x82 for the e acute): the report viewer shows it, a file
// and a print command get it in UTF-8, and only a printer device gets the CP437 byte.
TEST_F(MenuPrintTest, RadioTextIsUtf8ExceptOnAPrinterDevice) {
  Personality p = recordWithOneChannel(2, 1);
  setFieldText(p.user_text[0], "CITY caf\x82");
  ASSERT_TRUE(savePersonality(folder + "/PATROL.MQP", p));
  const std::string spool = dir.file("spool");
  {
    std::ofstream(spool) << "#!/bin/sh\ncat > \"$1\"\n";
  }
  ASSERT_EQ(::chmod(spool.c_str(), 0700), 0);
  const std::string device = dir.file("lp1");
  ASSERT_TRUE(writeBytes(device, {}));
  auto t = startMenu({{"MRQP_LPT1", "|" + spool + " " + dir.file("spooled")},
                      {"MRQP_LPT2", device}});
  auto holds = [](const std::vector<std::uint8_t>& bytes, const std::string& text) {
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
  };

  openPrint(*t);
  t->key("Tab");
  ASSERT_TRUE(t->waitFor("Output to:  Screen")) << t->last().dump();
  t->key("F1");
  EXPECT_TRUE(t->waitFor("CITY caf\u00E9")) << t->last().dump();
  t->key("F10");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();

  openPrint(*t);
  chooseFile(*t);
  t->key("F1");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(holds(readBytes(folder + "/PATROL.LST"), "\r\n   CITY caf\u00E9\r\n"));

  openPrint(*t);
  t->key("F1");  // Printer 1, the print command
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(holds(readBytes(dir.file("spooled")), "\r\n   CITY caf\u00E9\r\n"));

  openPrint(*t);
  t->key("Enter");
  t->type("2");  // Printer 2, the device
  t->key("F1");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(holds(readBytes(device), "\r\n   CITY caf\x82\r\n"));
  EXPECT_FALSE(holds(readBytes(device), "\u00E9"));
  expectNoTemporaryFiles();
}

// A print command that hangs is ended when its time is up or at Esc, with what it started
// itself, and the notice says which; a device that refuses the data or a command that fails
// is a failed printing, not a port that could not be opened. The keys typed meanwhile are
// dropped (two F10 would leave the menu), and the menu goes on.
TEST_F(MenuPrintTest, APrinterThatHangsOrFailsIsToldAndTheMenuGoesOn) {
  const std::string hang = dir.file("hang");
  {
    std::ofstream(hang) << "#!/bin/sh\nsleep 1000 &\necho $! > \"$1\"\nwait\n";
  }
  ASSERT_EQ(::chmod(hang.c_str(), 0700), 0);
  struct Case {
    const char* name;
    std::string printer;  // MRQP_LPT1
    const char* timeout;  // MRQP_PRINT_TIMEOUT; nullptr: not set (60 s)
    bool escape;          // Esc while it waits
    const char* message;
  } cases[] = {
      {"time-out", "|" + hang + " " + dir.file("pid1"), "2", false, "Printer not responding."},
      {"Esc", "|" + hang + " " + dir.file("pid2"), nullptr, true, "Printing stopped."},
      {"device refuses the data", "/dev/full", nullptr, false, "Printing failed."},
      {"command fails", "|false", nullptr, false, "Printing failed."},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++run;
    std::vector<std::pair<std::string, std::string>> vars = {{"MRQP_LPT1", c.printer}};
    if (c.timeout) vars.emplace_back("MRQP_PRINT_TIMEOUT", c.timeout);
    auto t = startMenu(vars);
    openPrint(*t);
    t->key("F1");  // Printer 1
    const bool hangs = c.printer.rfind("|" + hang, 0) == 0;
    if (hangs) {
      EXPECT_TRUE(t->waitFor("Esc stops the printing.")) << t->last().dump();
      t->keys({"F10", "F10"});
      if (c.escape) t->key("Escape");
    }
    answer(*t, c.message);
    EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
    EXPECT_FALSE(t->capture().contains("Could not open port.")) << t->last().dump();
    if (hangs) {
      const std::vector<std::uint8_t> pid = readBytes(dir.file("pid" + std::to_string(run)));
      ASSERT_FALSE(pid.empty());
      const pid_t sleeper = std::atoi(std::string(pid.begin(), pid.end()).c_str());
      bool gone = false;
      for (int waited = 0; waited < 3000 && !gone; waited += 50) {
        std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
        std::string line;
        gone = !std::getline(stat, line) || line.find(") Z") != std::string::npos;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_TRUE(gone) << "the print command's child is still running";
    }
    // The menu answers the next key, and only that one.
    t->key("F10");
    EXPECT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
    EXPECT_TRUE(t->running());
    expectNoTemporaryFiles();
  }
}

TEST_F(MenuPrintTest, BadPrinterNumbersAndAMissingPrinterAreRefused) {
  const std::string device = dir.file("lp0");
  ASSERT_TRUE(writeBytes(device, {}));
  auto t = startMenu({{"MRQP_LPT1", device}, {"MRQP_LPT2", dir.file("no-lp1")}});
  openPrint(*t);
  t->key("Enter");
  t->type("5");
  t->key("F1");
  answer(*t, "Invalid Device Number");
  EXPECT_TRUE(t->waitForGone("Invalid Device Number")) << t->last().dump();
  t->type("3");  // COM1 names no device here
  t->key("F1");
  // Each refusal names the device it looked at and the variable that chose it.
  EXPECT_TRUE(t->waitFor("MRQP_COM1=" + folder + "/no-such-device")) << t->last().dump();
  answer(*t, "  Invalid port entered");
  EXPECT_TRUE(t->waitForGone("Invalid port entered")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Print Personality"));
  t->type("2");
  t->key("F1");
  EXPECT_TRUE(t->waitFor("MRQP_LPT2=" + dir.file("no-lp1"))) << t->last().dump();
  answer(*t, "Device not present.");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  EXPECT_TRUE(readBytes(device).empty());
  expectNoTemporaryFiles();
}

// Printer 3 is COM1 and printer 4 COM2: each is judged by its own port, with one port there
// and the other missing, both ways round.
TEST_F(MenuPrintTest, PrintersThreeAndFourAreCheckedAgainstTheirOwnPorts) {
  SimRadio radio(std::vector<std::string>{"--model", "Scan16"});  // a serial device that is there
  ASSERT_TRUE(radio.started());
  const std::string missing = folder + "/no-such-device";
  struct Case {
    const char* present;  // the port that is there
    const char* accepted;
    const char* refused;
    std::string com1, com2;
  } cases[] = {{"COM1", "3", "4", radio.device(), missing},
               {"COM2", "4", "3", missing, radio.device()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    auto t = startMenu({{"MRQP_COM1", c.com1}, {"MRQP_COM2", c.com2}});
    openPrint(*t);
    t->key("Enter");  // on to the printer number
    t->type(c.refused);
    t->key("F1");
    answer(*t, "  Invalid port entered");
    EXPECT_TRUE(t->waitForGone("Invalid port entered")) << t->last().dump();
    EXPECT_TRUE(t->capture().contains("Print Personality"));
    t->type(c.accepted);
    t->key("F1");
    EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
    EXPECT_FALSE(t->capture().contains("Invalid port entered"));
    expectNoTemporaryFiles();
  }
}

TEST_F(MenuPrintTest, AMissingPersonalityIsReportedAndTheDialogStays) {
  auto t = startMenu();
  openPrint(*t);
  t->key("Up");  // back to the name
  t->key("C-x");
  t->type("nosuch");
  t->key("F1");
  answer(*t, "File does not exist.");
  EXPECT_TRUE(t->waitForGone("File does not exist.")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Print Personality"));
  t->key("F10");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
}

TEST_F(MenuPrintTest, WithoutTheReportProgramNothingIsPrinted) {
  TempDir home;  // a copy of the menu alone: no report program beside it
  const std::string menu = home.file("mrqpmenu");
  fs::copy_file(binPath("mrqpmenu"), menu);
  auto t = startMenu({}, {menu});
  openPrint(*t);
  t->key("Tab");  // Screen
  t->key("F1");
  answer(*t, "Problem with Print");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  expectNoTemporaryFiles();
}

// A file system with less than 10000 bytes free: a small tmpfs mounted for the menu alone in
// a mount namespace of its own.
TEST_F(MenuPrintTest, TooLittleFreeSpacePrintsNothing) {
  if (std::system("unshare -rm sh -c 'mount -t tmpfs -o size=8k mrqp-small /mnt' "
                  ">/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no user and mount namespaces here to make a small file system";
  const std::string small = folder + "/small";
  ASSERT_TRUE(fs::create_directory(small));
  const std::string device = dir.file("lp0");
  ASSERT_TRUE(writeBytes(device, {}));
  // The menu's temporary files and the report file both go to the small file system.
  auto t = startMenu({{"MRQP_LPT1", device}, {"TMPDIR", small}},
                     {"unshare", "-rm", "sh", "-c",
                      "mount -t tmpfs -o size=8k mrqp-small \"$0\" && exec \"$1\"", small,
                      binPath("mrqpmenu")});
  for (const char* destination : {"Printer", "Screen", "File"}) {
    SCOPED_TRACE(destination);
    openPrint(*t);
    if (std::string(destination) == "Screen") t->key("Tab");
    if (std::string(destination) == "File") {
      chooseFile(*t);
      t->key("C-x");
      t->type(small + "/PATROL.LST");
    }
    t->key("F1");
    answer(*t, "Insufficient Space on Specified Drive.");
    EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
  }
  EXPECT_TRUE(readBytes(device).empty());
  t->key("F10");
  t->key("F10");
  t->waitExit();
}

TEST_F(MenuPrintTest, TheProposedFileFollowsTheNameEachTimeFileIsChosen) {
  auto t = startMenu();
  openPrint(*t);
  chooseFile(*t);
  EXPECT_TRUE(t->waitFor(folder.substr(folder.size() > 20 ? folder.size() - 20 : 0) +
                         "/PATROL.LST"))
      << t->last().dump();
  t->key("Up");  // the destination
  t->key("Up");  // the name
  t->key("C-x");
  t->type("other");
  t->key("Tab");  // back on the destination: File
  t->key("Tab");  // Printer, cursor on the number
  EXPECT_TRUE(t->waitFor("Output to:  Printer")) << t->last().dump();
  t->key("Up");
  t->key("Tab");  // Screen, cursor round to the name
  t->key("Tab");
  t->key("Tab");  // File again
  EXPECT_TRUE(t->waitFor("/OTHER.LST")) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("PATROL.LST"));
  t->key("F2");
  EXPECT_TRUE(backInUtility(*t)) << t->last().dump();
}

}  // namespace
}  // namespace mrqp::test
