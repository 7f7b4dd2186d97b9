// The menu's Read and Program dialogs end to end: mrqpmenu in a terminal starts the real
// reader and writer, which talk to mrqpsim.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* DIRECTORY_HEADING = "Current Personalities -";

class MenuRadioTest : public RadioProgramTest {
 protected:
  // The menu in the test folder, waited for until its directory shows.
  std::unique_ptr<Terminal> startMenu() {
    auto t = runProgram("mrqpmenu", {});
    menuBells = 0;
    expectScreen(*t, DIRECTORY_HEADING);
    EXPECT_TRUE(t->waitForRow(2, "Directory")) << t->last().dump();
    return t;
  }
  // A copy of the menu alone in a folder of its own: it finds no radio programs beside it.
  std::unique_ptr<Terminal> startLonelyMenu() {
    const std::string copy = lonely.file("mrqpmenu");
    fs::copy_file(binPath("mrqpmenu"), copy);
    return startMenuAt(copy);
  }
  // The menu at program, its temporary files in the folder temps.
  std::unique_ptr<Terminal> startMenuAt(const std::string& program) {
    TerminalOptions o;
    o.argv = {program};
    o.cwd = dir->path();
    o.env = {{"MRQP_COM1", sim ? sim->device() : dir->file("no-such-device")},
             {"TMPDIR", tmpdir}};
    auto t = std::make_unique<Terminal>(o);
    menuBells = 0;
    EXPECT_TRUE(t->started());
    expectScreen(*t, DIRECTORY_HEADING);
    return t;
  }
  // F4 New, channel 1 on 151.805 MHz, then F5 Progrm.
  void editAndProgram(Terminal& t) {
    t.key("F4");
    expectScreen(t, "Channel Data Screen");
    t.type("151.805");
    t.key("Enter");
    expectScreen(t, "151.80500 151.80500");
    t.key("F5");
    expectScreen(t, "Are you sure: Yes - Press F1");
    EXPECT_TRUE(t.waitForRow(2, "L2-B")) << t.last().dump();
  }
  // Back in the channel screen from its dialog.
  static bool inEditor(Terminal& t) {
    return t.waitUntil([](const Screen& s) {
      return s.row(2).find("New") != std::string::npos && s.contains("Channel Data Screen") &&
             !s.contains("Are you sure");
    });
  }
  // Nothing left in the folders temporary files may go to.
  void expectNoTemporaryFiles() {
    EXPECT_TRUE(fs::is_empty(tmpdir));
    for (const auto& e : fs::directory_iterator(dir->path())) {
      std::string name = e.path().filename().string();
      EXPECT_NE(name.substr(0, 4) == "temp" || name.substr(0, 4) == "TEMP", true) << name;
    }
  }
  // Waits for a box that beeps with the text, then presses the key (respond for the menu
  // terminals started here).
  void answer(Terminal& t, const std::string& text, const std::string& key = "Enter") {
    expectScreen(t, text, 60000);
    ++menuBells;
    EXPECT_TRUE(t.waitForBells(menuBells, 60000)) << "no beep for \"" << text << "\"";
    if (key.size() == 1) t.type(key);
    else t.key(key);
  }
  void quit(Terminal& t) {
    t.key("F10");
    EXPECT_EQ(exitStatus(t), 0);
  }
  static void quitLonely(Terminal& t) {
    t.key("F10");
    int status = t.waitExit();
    EXPECT_TRUE(status == 0 || (status == -1 && !t.running())) << t.last().dump();
  }
  // Opens the Read dialog, types the name and answers Yes.
  void readInto(Terminal& t, const std::string& name) {
    t.key("F6");
    expectScreen(t, "Read Radio into File");
    t.type(name);
    t.key("F1");
  }
  static bool dialogClosed(Terminal& t) {
    return t.waitUntil([](const Screen& s) {
      return s.row(2).find("Directory") != std::string::npos &&
             !s.contains("Are you sure");
    });
  }
  int menuBells = 0;
  TempDir lonely;
  TempDir temps;
  std::string tmpdir = temps.path();
};

// A record whose image is easy to write down by hand: a scan radio on band 1 with only
// channel 1 (151.805 MHz both ways, 5 kHz steps, high power) and A.N.I. code 12345;
// everything else 0.
Personality plainScanRecord() {
  Personality p;
  p.radio_type = 2;
  p.plus_installed = 1;
  p.band = 1;
  p.ani_code = 12345;
  ChannelEntry& c = p.channels[0];
  c.rx_mhz = 151.805;
  c.tx_mhz = 151.805;
  c.rx_5k_raster = 1;
  c.tx_5k_raster = 1;
  return p;
}

// The full-layout memory a 16 Channel Scan radio must hold after plainScanRecord was
// programmed on the given date.
std::vector<std::uint8_t> plainScanImage(const std::string& date) {
  std::vector<std::uint8_t> m(512, 0);
  m[0x01] = 0x03;
  m[0x06] = 0x10;
  m[0x0A] = 0x01;  // band 1
  for (std::size_t i = 0; i < 8; ++i) m[0x0B + i] = static_cast<std::uint8_t>(date[i]);
  m[0x14] = 1;  // one channel in use
  // A.N.I. word of 12345: 0x70, 0x39, 0xC0, 0x5D.
  m[0x15] = 0x70, m[0x16] = 0x39, m[0x17] = 0xC0, m[0x18] = 0x5D;
  m[0x1C] = 0x60;  // radio type 2 in bits 5-4, PLUS in bit 6
  // Channel 1: receive word, transmit word, high power; the checksum makes the 16 bytes add
  // up to 0: 0x28+0x02+0x67+0x03+0x28+0x01+0xDA+0x33+0x01 = 0x1CB, so 0x35.
  const std::uint8_t ch1[16] = {0x28, 0x02, 0x67, 0x03, 0, 0, 0, 0x28,
                                0x01, 0xDA, 0x33, 0,    0, 1, 0, 0x35};
  for (std::size_t i = 0; i < 16; ++i) m[0x20 + i] = ch1[i];
  // Channels 2 to 16: no frequencies, high power, checksum 0xFF.
  for (std::size_t c = 1; c < 16; ++c) {
    m[0x20 + 16 * c + 13] = 1;
    m[0x20 + 16 * c + 15] = 0xFF;
  }
  return m;
}

TEST_F(MenuRadioTest, ReadIntoANewNameSavesWhatTheReaderSavesAndListsIt) {
  ASSERT_TRUE(writeBytes(path("radio.in"), fullMemory()));
  // What the reader itself saves for this memory.
  startRadio({"--model", "Scan16", "--memory", path("radio.in")});
  auto direct = runProgram("mrqprd", {"DIRECT.MQP"});
  EXPECT_EQ(exitStatus(*direct), 1);
  std::vector<std::uint8_t> expected = readBytes(path("DIRECT.MQP"));
  ASSERT_EQ(expected.size(), PERSONALITY_SIZE);
  direct.reset();
  fs::remove(path("DIRECT.MQP"));

  startRadio({"--model", "Scan16", "--memory", path("radio.in")});
  auto t = startMenu();
  // A file that appears meanwhile is listed once the directory is read again.
  ASSERT_TRUE(savePersonality(path("LATE.MQP"), recordWithOneChannel(2, 1)));
  readInto(*t, "fleet2");
  ASSERT_TRUE(t->waitFor("FLEET2", 60000)) << t->last().dump();
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("LATE"));
  EXPECT_EQ(readBytes(path("FLEET2.MQP")), expected);
  quit(*t);
}

TEST_F(MenuRadioTest, ReadWithAnEmptyNameIsRefusedAndStartsNothing) {
  startRadio({"--model", "Scan16"});
  auto t = startMenu();
  readInto(*t, "");
  answer(*t, "Must specify a file name");
  EXPECT_TRUE(t->waitForGone("Must specify a file name")) << t->last().dump();
  EXPECT_TRUE(t->capture().contains("Read Radio into File"));  // still in the dialog
  t->key("F2");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  quit(*t);
  sim->finish(2000);
  EXPECT_TRUE(sim->commands().empty()) << sentText(*sim);
}

TEST_F(MenuRadioTest, ReadRemembersTheLastNameTyped) {
  auto t = startMenu();
  t->key("F6");
  expectScreen(*t, "Read Radio into File");
  t->type("unit7");
  t->key("F2");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  t->key("F6");
  expectScreen(*t, "Read Radio into File");
  EXPECT_TRUE(t->waitUntil([](const Screen& s) { return s.text(12, 46, 8) == "UNIT7   "; }))
      << t->last().dump();
  t->key("F10");
  EXPECT_TRUE(dialogClosed(*t));
  quit(*t);
}

TEST_F(MenuRadioTest, ProgramSendsTheSelectedFilesImage) {
  startRadio({"--model", "Scan16"});
  ASSERT_TRUE(savePersonality(path("AAA.MQP"), recordWithOneChannel(2, 1)));
  ASSERT_TRUE(savePersonality(path("PLAIN.MQP"), plainScanRecord()));
  auto t = startMenu();
  t->key("Right");  // AAA, PLAIN
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  EXPECT_TRUE(t->waitUntil([](const Screen& s) { return s.text(12, 44, 8) == "PLAIN   "; }))
      << t->last().dump();
  t->key("F1");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  quit(*t);
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  std::vector<std::uint8_t> want = plainScanImage(todayMmDdYy());
  for (std::size_t i = 0; i < 512; ++i) {
    if (i >= 0x120 && i < 0x130) continue;  // the radio's own bytes
    EXPECT_EQ(m[i], want[i]) << "byte " << i;
  }
  // The writer stamped the file it programmed.
  Personality saved;
  ASSERT_EQ(loadPersonality(path("PLAIN.MQP"), saved), LoadResult::LOADED);
  EXPECT_EQ(std::string(fieldText(saved.last_programmed)), todayMmDdYy());
}

TEST_F(MenuRadioTest, NoAndBackStartNothing) {
  const char* const DIALOG_KEYS[] = {"F6", "F5"};
  const char* const LEAVE_KEYS[] = {"F2", "F10"};
  startRadio({"--model", "Scan16"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(2, 1)));
  auto t = startMenu();
  for (const char* open : DIALOG_KEYS) {
    for (const char* leave : LEAVE_KEYS) {
      SCOPED_TRACE(std::string(open) + " then " + leave);
      t->key(open);
      expectScreen(*t, "Are you sure");
      if (std::string(open) == "F6") t->type("gone");
      t->key(leave);
      EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
    }
  }
  quit(*t);
  sim->finish(2000);
  EXPECT_TRUE(sim->commands().empty()) << sentText(*sim);
  EXPECT_FALSE(fs::exists(path("GONE.MQP")));
  EXPECT_FALSE(fs::exists(path("mrqpper.dat")));
}

TEST_F(MenuRadioTest, MissingRadioProgramsGiveTheirMessagesAndTheDirectoryStaysAsItWas) {
  startRadio({"--model", "Scan16"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(2, 1)));
  auto t = startLonelyMenu();
  ASSERT_TRUE(savePersonality(path("LATE.MQP"), recordWithOneChannel(2, 1)));
  readInto(*t, "new1");
  answer(*t, "Problem with read");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  answer(*t, "Problem with write");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  EXPECT_FALSE(t->capture().contains("LATE")) << t->last().dump();
  quitLonely(*t);
  sim->finish(2000);
  EXPECT_TRUE(sim->commands().empty()) << sentText(*sim);
  EXPECT_FALSE(fs::exists(path("NEW1.MQP")));
}

TEST_F(MenuRadioTest, ProgramFromTheEditorSendsTheRecordAndLeavesNoTemporaryFile) {
  startRadio({"--model", "Scan16"});
  auto t = startMenuAt(binPath("mrqpmenu"));
  editAndProgram(*t);
  t->key("F1");
  answer(*t, "WARNING: Non-scan personality going to scan radio", "y");
  EXPECT_TRUE(inEditor(*t)) << t->last().dump();
  sim->finish();
  std::vector<std::uint8_t> m = sim->memory();
  ASSERT_EQ(m.size(), 512u);
  EXPECT_EQ(slice(m, 0x20, 4), RX_151805);
  EXPECT_EQ(slice(m, 0x27, 4), TX_151805);
  expectNoTemporaryFiles();
  // The record was programmed as it is, not saved anywhere.
  for (const auto& e : fs::directory_iterator(dir->path()))
    EXPECT_NE(e.path().extension(), ".MQP") << e.path();
}

TEST_F(MenuRadioTest, ProgramFromTheEditorWithoutTheWriterOrARoomForTheFile) {
  startRadio({"--model", "Scan16"});
  {
    auto t = startLonelyMenu();
    editAndProgram(*t);
    t->key("F1");
    answer(*t, "Problem with write");
    EXPECT_TRUE(inEditor(*t)) << t->last().dump();
    expectNoTemporaryFiles();
  }
  tmpdir = dir->file("no-such-folder");
  auto t = startMenuAt(binPath("mrqpmenu"));
  editAndProgram(*t);
  t->key("F1");
  answer(*t, "Not enough room to create temporary file");
  EXPECT_TRUE(inEditor(*t)) << t->last().dump();
  // F2 and F10 leave the dialog without a word.
  for (const char* leave : {"F2", "F10"}) {
    t->key("F5");
    expectScreen(*t, "Are you sure: Yes - Press F1");
    t->key(leave);
    EXPECT_TRUE(inEditor(*t)) << leave << "\n" << t->last().dump();
  }
  t.reset();
  sim->finish(2000);
  EXPECT_TRUE(sim->commands().empty()) << sentText(*sim);
}

// SIGTERM or SIGHUP to the menu while the writer it started waits at a question or is part
// way through the transfer: the writer is ended by the same signal, the menu dies of it once
// the writer is gone, the terminal's modes are the shell's again, the menu's temporary file is
// gone, and the port is free at once for the next program.
TEST_F(MenuRadioTest, AKilledMenuTakesItsRunningWriterWithIt) {
  struct Stage {
    const char* name;
    bool from_editor;  // program the record being edited (through a temporary file)
  } stages[] = {{"at the writer's question", false}, {"during the transfer", true}};
  for (int sig : {SIGTERM, SIGHUP}) {
    for (const Stage& stage : stages) {
      SCOPED_TRACE(std::string(stage.name) + (sig == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
      freshFolder();
      fs::remove_all(tmpdir);
      fs::create_directory(tmpdir);
      // The radio keeps its device through every session, as a real cable does.
      sim = std::make_unique<SimRadio>(std::vector<std::string>{"--model", "Scan16", "--pace"});
      ASSERT_TRUE(sim->started());
      ASSERT_TRUE(savePersonality(path("TWOCH.MQP"), recordWithOneChannel(0, 0)));
      after_run = "stty -a > " + path("stty-after");
      auto t = runProgram("mrqpmenu", {}, 1, "TMPDIR=" + tmpdir + "; export TMPDIR");
      expectScreen(*t, DIRECTORY_HEADING);
      menuBells = 0;
      if (stage.from_editor) {
        editAndProgram(*t);
        t->key("F1");
        answer(*t, "WARNING: Non-scan personality going to scan radio", "y");
        ASSERT_TRUE(t->waitUntil(
            [](const Screen& s) { return progressPartWay(s, "verifying the write."); },
            60000))
            << t->last().dump();
        EXPECT_FALSE(fs::is_empty(tmpdir));  // the record handed to the writer
      } else {
        t->key("F5");
        expectScreen(*t, "Selected Filename:");
        t->key("F1");
        expectScreen(*t, "WARNING: Non-scan personality going to scan radio", 60000);
      }
      const pid_t writer = programPid(*t, "mrqpwt");
      ASSERT_GT(writer, 0) << "the writer is not running";
      ASSERT_EQ(::kill(programPid(*t, "mrqpmenu"), sig), 0);
      EXPECT_EQ(exitStatus(*t), 128 + sig) << t->capture().dump();
      EXPECT_NE(::kill(writer, 0), 0) << "the writer is still running";
      std::vector<std::uint8_t> bytes = readBytes(path("stty-after"));
      const std::string stty(bytes.begin(), bytes.end());
      ASSERT_FALSE(stty.empty()) << "stty did not run";
      for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-opost"})
        EXPECT_EQ(stty.find(off), std::string::npos) << off << " in\n" << stty;
      EXPECT_TRUE(fs::is_empty(tmpdir));
      // The port is free: the next program opens it and the radio answers.
      after_run.clear();
      auto next = runProgram("mrqpwt", {"NONE", "RADIO_VER_ID", "FFFFFFFFFFFFFFFF"});
      respond(*next, "16 Channel Scan - SW Version 5");
      EXPECT_EQ(exitStatus(*next), 0) << next->capture().dump();
    }
  }
}

// A program-and-verify run and a read are said in the directory's prompt row once the child
// has told its success by its exit status; the line needs no key and goes at the next one,
// the hint back in its place. A run that failed says nothing of the kind, and a radio that
// does not answer gets the writer's stand-by box at once.
TEST_F(MenuRadioTest, SuccessIsSaidInThePromptRowOnlyAfterItHappened) {
  constexpr int PROMPT_ROW = 20;
  const std::string HINT = "Use the cursor keys to select personality";
  auto promptRowIs = [&](Terminal& t, const std::string& text) {
    return t.waitUntil([&](const Screen& s) {
      return s.text(PROMPT_ROW, 3, static_cast<int>(text.size()) + 1) == text + " " &&
             !s.contains("Are you sure");
    });
  };
  startRadio({"--model", "Scan16"});
  ASSERT_TRUE(savePersonality(path("FLEET1.MQP"), recordWithOneChannel(2, 1)));
  auto t = startMenu();
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  EXPECT_TRUE(promptRowIs(*t, "FLEET1 programmed and verified.")) << t->last().dump();
  t->key("Right");  // any key: the notice goes, the key acts as ever
  EXPECT_TRUE(promptRowIs(*t, HINT)) << t->last().dump();
  EXPECT_FALSE(t->last().contains("programmed and verified"));

  sim->finish();
  startRadio({"--model", "Scan16"});  // the same device again, for the next session
  readInto(*t, "back1");
  EXPECT_TRUE(promptRowIs(*t, "Radio read into BACK1.MQP.")) << t->last().dump();
  EXPECT_TRUE(t->last().contains("BACK1"));  // listed as well
  t->key("Left");
  EXPECT_TRUE(promptRowIs(*t, HINT)) << t->last().dump();
  quit(*t);
  t.reset();

  // The radio is silent: the stand-by box shows before the long handshakes are over, and
  // neither run ends with a success line.
  freshFolder();
  startRadio({"--model", "Scan16", "--silent"});
  ASSERT_TRUE(savePersonality(path("FLEET1.MQP"), recordWithOneChannel(2, 1)));
  t = startMenu();
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  EXPECT_TRUE(t->waitFor("Beginning radio handshake sequence.", 3000)) << t->last().dump();
  answer(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_TRUE(promptRowIs(*t, HINT)) << t->last().dump();
  sim->finish();
  startRadio({"--model", "Scan16", "--silent"});
  readInto(*t, "back2");
  answer(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_TRUE(promptRowIs(*t, HINT)) << t->last().dump();
  EXPECT_FALSE(t->last().contains("Radio read into"));
  EXPECT_FALSE(t->last().contains("programmed and verified"));
  quit(*t);
}

// After Program the file programmed stays selected while a file listed before it appears;
// after Read the file read is selected (not the cell the old selection was in).
TEST_F(MenuRadioTest, TheSelectionFollowsTheFileProgrammedOrRead) {
  auto selectedIs = [](Terminal& t, const std::string& name) {
    return t.waitUntil([&](const Screen& s) {
      auto [row, col] = t.cursor();
      std::string cell = s.text(row, col, 8);
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      return cell == name && !s.contains("Are you sure");
    });
  };
  startRadio({"--model", "Scan16"});
  ASSERT_TRUE(savePersonality(path("FIRE1.MQP"), recordWithOneChannel(2, 1)));
  ASSERT_TRUE(savePersonality(path("FLEET1.MQP"), recordWithOneChannel(2, 1)));
  auto t = startMenu();
  t->key("Right");
  ASSERT_TRUE(selectedIs(*t, "FLEET1")) << t->last().dump();
  ASSERT_TRUE(savePersonality(path("AAA.MQP"), recordWithOneChannel(2, 1)));
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  expectScreen(*t, "FLEET1 programmed and verified.", 60000);
  EXPECT_TRUE(t->waitFor("AAA")) << t->last().dump();
  EXPECT_TRUE(selectedIs(*t, "FLEET1")) << t->last().dump();
  sim->finish();

  startRadio({"--model", "Scan16"});
  readInto(*t, "back1");
  expectScreen(*t, "Radio read into BACK1.MQP.", 60000);
  EXPECT_TRUE(selectedIs(*t, "BACK1")) << t->last().dump();
  quit(*t);
}

// A Read or Program whose child ran lists the folder again whatever the child's outcome: a
// radio that does not answer fails both runs, and the files that appeared meanwhile are
// listed all the same.
TEST_F(MenuRadioTest, ARunThatFailedListsTheFolderAgainAsASuccessfulOneDoes) {
  startRadio({"--model", "Scan16", "--silent"});
  ASSERT_TRUE(savePersonality(path("FLEET1.MQP"), recordWithOneChannel(2, 1)));
  auto t = startMenu();
  ASSERT_TRUE(savePersonality(path("LATE.MQP"), recordWithOneChannel(2, 1)));
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  answer(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  EXPECT_TRUE(t->waitFor("LATE")) << t->last().dump();
  sim->finish();

  startRadio({"--model", "Scan16", "--silent"});
  ASSERT_TRUE(savePersonality(path("LATER.MQP"), recordWithOneChannel(2, 1)));
  readInto(*t, "back2");
  answer(*t, "Error - Check Connections. Recycle power on radio.");
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  EXPECT_TRUE(t->waitFor("LATER")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("BACK2")) << t->last().dump();
  quit(*t);
  EXPECT_FALSE(fs::exists(path("BACK2.MQP")));
}

// After "Yes" in the transmit Tonegate default window of channel 1 (and "No" for channel 2),
// programming from the editor hands the writer the record's own temporary file, the mode word
// NO_TXTGSW_FIX and the override string with "O" for channel 1 alone.
TEST_F(MenuRadioTest, ProgramFromTheEditorPassesTheModeWordAndTheOverrides) {
  const std::string args = dir->file("writer-args");
  const std::string writer = lonely.file("mrqpwt");
  {
    std::ofstream(writer) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args << "'\nexit 1\n";
  }
  ASSERT_EQ(::chmod(writer.c_str(), 0700), 0);
  auto t = startLonelyMenu();  // the default set-up: a 2-channel radio with PLUS
  t->key("F4");
  expectScreen(*t, "Channel Data Screen");
  t->type("151.805");
  t->keys({"Enter", "Enter", "Enter"});  // no transmit Tonegate on channel 1
  expectScreen(*t, "TX TG DEFAULT SETTING");
  t->keys({"Tab", "F10"});  // Override Default: Yes
  EXPECT_TRUE(t->waitForGone("TX TG DEFAULT SETTING")) << t->last().dump();
  t->keys({"Home", "Down"});
  t->type("151.81");
  t->keys({"Enter", "Enter", "Enter"});
  expectScreen(*t, "TX TG DEFAULT SETTING");
  t->key("F10");  // No
  EXPECT_TRUE(t->waitForGone("TX TG DEFAULT SETTING")) << t->last().dump();
  t->key("F5");
  expectScreen(*t, "Are you sure: Yes - Press F1");
  t->key("F1");
  EXPECT_TRUE(inEditor(*t)) << t->last().dump();
  std::vector<std::uint8_t> bytes = readBytes(args);
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  ASSERT_EQ(lines.size(), 4u) << std::string(bytes.begin(), bytes.end());
  EXPECT_EQ(lines[0].rfind(tmpdir + "/", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "NO_TXTGSW_FIX");
  EXPECT_EQ(lines[2], "OFFFFFFFFFFFFFFF");
  EXPECT_EQ(lines[3], "New");  // the name the log keeps: a record not yet saved
  expectNoTemporaryFiles();
}

// The real menu, with its screen's own handling of the killing signals, killed by SIGTERM
// while a report is on the screen: the report's temporary file goes with it.
TEST_F(MenuRadioTest, AMenuKilledWhileAReportIsShownLeavesNoTemporaryFile) {
  ASSERT_TRUE(savePersonality(path("PATROL.MQP"), recordWithOneChannel(2, 1)));
  auto t = runProgram("mrqpmenu", {}, 1, "TMPDIR=" + tmpdir + "; export TMPDIR");
  expectScreen(*t, DIRECTORY_HEADING);
  t->key("F3");
  EXPECT_TRUE(t->waitForRow(2, "Utility")) << t->last().dump();
  t->key("F6");
  expectScreen(*t, "Print Personality");
  t->key("Tab");
  expectScreen(*t, "Output to:  Screen");
  t->key("F1");
  expectScreen(*t, "Active: [F10-Back]");
  ASSERT_FALSE(fs::is_empty(tmpdir));  // the report, while it is shown
  ASSERT_EQ(::kill(programPid(*t, "mrqpmenu"), SIGTERM), 0);
  EXPECT_EQ(exitStatus(*t), 128 + SIGTERM);
  EXPECT_TRUE(fs::is_empty(tmpdir));
}

// The Alt REF.OSC question of program-from-editor is a question: the choice prompt and its
// beep, no stand-by line under it; N leaves the radio alone and returns to the editor.
TEST_F(MenuRadioTest, TheAltRefOscQuestionOfProgramFromTheEditorLooksLikeAQuestion) {
  startRadio({"--model", "Plus8"});
  Personality p = recordWithOneChannel(1, 1);
  p.alt_ref_osc = 1;
  ASSERT_TRUE(savePersonality(path("ALTREF.MQP"), p));
  auto t = startMenu();
  t->key("F2");
  expectScreen(*t, "Change/Edit a File");
  t->key("F1");
  expectScreen(*t, "Channel Data Screen");
  t->key("F5");
  expectScreen(*t, "Are you sure: Yes - Press F1");
  t->key("F1");
  answer(*t, "Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort", "n");
  EXPECT_TRUE(t->last().contains("Please enter choice.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("Please Stand By.")) << t->last().dump();
  EXPECT_TRUE(t->waitUntil([](const Screen& s) {
    return s.contains("Channel Data Screen") && !s.contains("Are you sure") &&
           !s.contains("Alt. REF.OSC");
  })) << t->last().dump();
  sim->finish(2000);
  EXPECT_FALSE(sentText(*sim).find("G1") != std::string::npos) << sentText(*sim);
}

TEST_F(MenuRadioTest, DialogsShowThePortOfTheSettingsFileAsItIsNow) {
  auto t = startMenu();
  Settings s;
  s.com_port = 2;
  ASSERT_TRUE(saveSettings(s, dir->path()));
  t->key("F6");
  expectScreen(*t, "to COMM2 and that");
  t->key("F2");
  EXPECT_TRUE(dialogClosed(*t));
  // Without a settings file the radio programs use COM1, and the dialogs say so.
  fs::remove(path("mrqp.ovr"));
  t->key("F5");
  expectScreen(*t, "to COMM1 and that");
  t->key("F2");
  EXPECT_TRUE(dialogClosed(*t));
  quit(*t);
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// A child's messages are seen while the menu runs, in the child's own boxes, and nothing of
// them is left on the terminal once the menu has ended: in an empty folder with no radio,
// Program (F5, F1) and Read (F6, a name, F1).
TEST_F(MenuRadioTest, AChildsMessagesAreSeenInItsBoxesAndNotLeftInTheShell) {
  // The test folder's long path goes on the box's second line, the advice into a box of its
  // own.
  const std::string device = path("no-such-device") + ".";
  const std::string advice = "Set MRQP_COM1 to the programming cable's device.";
  auto t = startMenu();
  // Enter on the box that shows text, once it has beeped.
  auto box = [&](const std::string& text) {
    answer(*t, text);
    EXPECT_TRUE(t->waitForGone(text)) << t->last().dump();
  };
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  box("There is no such serial device.");
  box("File does not exist - Cannot Continue.");
  box(device);
  box(advice);
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();

  readInto(*t, "BACK1");
  box("There is no such serial device.");
  box("Error - Check Connections. Recycle power on radio.");
  box(device);
  box(advice);
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();

  t->key("F10");
  EXPECT_EQ(exitStatus(*t), 0);
  const Screen after = t->capture();
  for (const char* left : {"Cannot Continue", "serial device", "mrqpwt", "mrqprd"})
    EXPECT_FALSE(after.contains(left)) << left << "\n" << after.dump();
}

}  // namespace
}  // namespace mrqp::test

namespace mrqp::test {
namespace {

// The writer's one line for the terminal (its debug image could not be written) goes into a
// box under the menu, and is not left behind when the menu ends.
TEST_F(MenuRadioTest, TheWritersTerminalLineIsABoxUnderTheMenu) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
  auto t = runProgram("mrqpmenu", {}, 1, "ulimit -f 0");
  expectScreen(*t, DIRECTORY_HEADING);
  t->key("F5");
  expectScreen(*t, "Selected Filename:");
  t->key("F1");
  expectScreen(*t, "debug file mrqpper.dat write failure", 60000);
  EXPECT_TRUE(t->last().contains("Press enter to continue.")) << t->last().dump();
  t->key("Enter");
  // The record and the log cannot be written either; each box is answered.
  for (const char* box : {"Could not save record.", "Run not logged:"}) {
    expectScreen(*t, box, 60000);
    t->key("Enter");
    EXPECT_TRUE(t->waitForGone(box)) << t->last().dump();
  }
  EXPECT_TRUE(dialogClosed(*t)) << t->last().dump();
  t->key("F10");
  EXPECT_EQ(exitStatus(*t), 0);
  EXPECT_FALSE(t->capture().contains("debug file")) << t->last().dump();
}

}  // namespace
}  // namespace mrqp::test
