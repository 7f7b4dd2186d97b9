#pragma once
// Building blocks of the radio programs' end-to-end tests: a test folder with a simulated
// radio, the programs run in a terminal against it, personalities and memories made by hand.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "personality.h"
#include "runlog.h"
#include "simradio.h"
#include "testfiles.h"
#include "tempdir.h"
#include "terminal.h"

namespace mrqp::test {

// The receive and transmit synthesizer words of 151.805 MHz on band 1, 5 kHz raster,
// standard reference: R 0x0A00, N 615, A 1 and N 474, A 25.
inline const std::vector<std::uint8_t> RX_151805 = {0x28, 0x02, 0x67, 0x03};
inline const std::vector<std::uint8_t> TX_151805 = {0x28, 0x01, 0xDA, 0x33};

// A record for the set-up screens' choices with channel 1 on 151.805 MHz (band 1).
Personality recordWithOneChannel(int radio_type, int plus);

// Memories as a radio holds them: channel 1 on 151.805 MHz, band 1, one channel in use.
std::vector<std::uint8_t> fullMemory();
std::vector<std::uint8_t> standardMemory();

// Bytes [offset, offset + size) of a memory.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& m, std::size_t offset,
                                std::size_t size);

// Everything the radio was sent, commands and ignored characters run together ("G9" for a
// lone closing "G9" that the radio ignores outside a link).
std::string sentText(const SimRadio& sim);

// True when the stand-by box with the text shows a count "N of 512" part of the way.
bool progressPartWay(const Screen& s, const std::string& box_text);

// Today's MM/DD/YY as the writer stamps it.
std::string todayMmDdYy();

// The file's text; empty when it cannot be read.
std::string fileText(const std::string& path);
// How many times text occurs in the file.
int occurrences(const std::string& path, const std::string& text);
// Polls until the condition holds or the time is up; the condition's last answer.
bool eventually(const std::function<bool()>& cond, int timeout_ms);

// A console program's run: exit status (128 + signal when it died of one), standard output
// and standard error.
struct ConsoleRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a built program of the suite in folder, standard input from /dev/null, argv0 as its
// caller gives it (the menu starts mrqpwt and mrqprd with an empty one); logs is a folder for
// the program's output.
ConsoleRun runConsoleProgram(const std::string& folder, const std::string& program,
                             const std::string& argv0, const std::vector<std::string>& args,
                             const std::string& logs);

class RadioProgramTest : public ::testing::Test {
 protected:
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  std::unique_ptr<SimRadio> sim;

  // A new empty test folder (for the next case of a table), the radio stopped.
  void freshFolder() {
    sim.reset();
    dir = std::make_unique<TempDir>();
  }

  // Starts the simulated radio (options of mrqpsim).
  void startRadio(const std::vector<std::string>& options);
  // Runs a radio program (mrqpwt or mrqprd) in a terminal in the test folder, COM1 the
  // simulated radio (or a device that does not exist when no radio was started).
  // com_port 2 puts the radio behind MRQP_COM2 instead (COM1 then names no device).
  // shell_setup is a shell command run first in the program's shell ("ulimit -f 0").
  std::unique_ptr<Terminal> runProgram(const std::string& program,
                                       const std::vector<std::string>& args, int com_port = 1,
                                       const std::string& shell_setup = "");
  // Waits for the text, failing the test with the screen when it does not come.
  static void expectScreen(Terminal& t, const std::string& text, int timeout_ms = 30000);
  // Waits for a box that beeps (a notice or a Y/N question) with the text, and for its beep,
  // then presses the key. A box stays on the screen until something else is drawn, so the
  // beeps tell one box from the next one with the same text.
  void respond(Terminal& t, const std::string& text, const std::string& key = "Enter");
  // Waits for the program to end; its exit status.
  int exitStatus(Terminal& t, int timeout_ms = 60000);
  // The process id of the program runProgram started (mrqpwt, say); -1 when it is not
  // running.
  static pid_t programPid(Terminal& t, const std::string& program);

  // A shell command run in the program's shell after it ends, before its status is written
  // (the terminal modes saved with "stty -a > FILE", say). Empty: none.
  std::string after_run;

  // mrqpfleet started by a shell command in a 40x100 terminal in the test folder ("$0" is the
  // built mrqpfleet), COM1 the simulated radio.
  std::unique_ptr<Terminal> fleetTerminal(const std::string& shell_command) const;
  // The rows of the folder's log that the filter selects, oldest first, with their images.
  std::vector<RunRecord> rows(const RunFilter& filter = {},
                              const std::string& log_name = "mrqplog.db") const;
  // The one row the folder's log holds.
  RunRecord onlyRow() const;

  std::string path(const std::string& name) const { return dir->file(name); }

 private:
  std::string status_file_;
  int runs_ = 0;
  int bells_ = 0;  // beeps answered in the current run
};

}  // namespace mrqp::test
