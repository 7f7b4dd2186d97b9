/*
 * Checks the printing functions without a real printer: temporary files, small shell scripts,
 * /dev/null and /dev/full take its place. EnvVar pins the port variables so that the settings of
 * the machine running the tests do not alter the results. Most tests walk a table of inputs and
 * expected results, while the SendReport tests run sendReport against files and scripts and then
 * compare what arrived or which SendResult came back. The hanging-command test also looks in
 * /proc, so it needs Linux.
 */
#include "printing.h"

#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "screen.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

// Sets an environment variable for the life of the object (unset when value is nullopt).
class EnvVar {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may not stay valid
  // after the environment changes.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is unset again, not left empty. Objects in one scope are
  // undone in reverse order, so nesting on the same name restores correctly.
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

void writeScript(const std::string& path, const std::string& body) {
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before it is made executable and run.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  // A failed ASSERT here returns from this helper only; the calling test goes on with the failure
  // recorded.
  ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
}

// Built from the byte range, so carriage returns, form feeds and zero bytes are compared as they
// were written.
std::string readText(const std::string& path) {
  std::vector<std::uint8_t> b = test::readBytes(path);
  return std::string(b.begin(), b.end());
}

// --- Destinations ----------------------------------------------------------------------------

TEST(PrintDestination, TabCyclesPrinterScreenFileAndRoundAgain) {
  EXPECT_STREQ(DESTINATION_NAMES[nextDestination(DEST_PRINTER)], "Screen");
  EXPECT_STREQ(DESTINATION_NAMES[nextDestination(DEST_SCREEN)], "File");
  EXPECT_STREQ(DESTINATION_NAMES[nextDestination(DEST_FILE)], "Printer");
  EXPECT_STREQ(DESTINATION_NAMES[DEST_COUNT], "");
  // Indexes outside the table fall back to the first destination instead of reading past it.
  EXPECT_EQ(nextDestination(7), DEST_PRINTER);
  EXPECT_EQ(nextDestination(-1), DEST_PRINTER);
}

// The expected attributes are plain numbers, so a changed colour constant shows up here as well as
// a changed table row. Printer shows the number and port lines, Screen none of these fields, File
// just the path.
TEST(PrintDestination, EachShowsOnlyTheFieldsItUses) {
  struct Case {
    int index;
    bool fileHidden;
    std::uint8_t fileAttr, fileOr, numberLabel;
    bool numberHidden;
    std::uint8_t numberAttr, numberOr, ports;
  };
  const Case cases[] = {
      {DEST_PRINTER, true, 0, 0, 2, false, 6, 8, 2},
      {DEST_SCREEN, true, 0, 0, 0, true, 0, 0, 0},
      {DEST_FILE, false, 6, 8, 0, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DESTINATION_NAMES[c.index]);
    const DestinationLook& l = destinationLook(c.index);
    EXPECT_EQ(l.filePath.hidden, c.fileHidden);
    EXPECT_EQ(l.filePath.attr, c.fileAttr);
    EXPECT_EQ(l.filePath.attr_or, c.fileOr);
    EXPECT_EQ(l.numberLabel, c.numberLabel);
    EXPECT_EQ(l.number.hidden, c.numberHidden);
    EXPECT_EQ(l.number.attr, c.numberAttr);
    EXPECT_EQ(l.number.attr_or, c.numberOr);
    EXPECT_EQ(l.portLabels, c.ports);
  }
}

TEST(ProposedReportPath, IsTheFolderTheNameAndLst) {
  EXPECT_EQ(proposedReportPath("/shop/fleet", "PATROL"), "/shop/fleet/PATROL.LST");
  // A folder that already ends in a slash must not give a doubled one; the root folder below is
  // the same case.
  EXPECT_EQ(proposedReportPath("/shop/fleet/", "PATROL"), "/shop/fleet/PATROL.LST");
  EXPECT_EQ(proposedReportPath("/", "FIRE1"), "/FIRE1.LST");
}

TEST(CreatedFilePath, NameRulesHoldForTheFileAndAnExistingFolderIsTakenAsItIs) {
  test::TempDir dir;
  const std::string odd = dir.file("old.reports");  // a folder name the rules would refuse
  ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
  struct Case {
    std::string path;
    // A view is enough because the messages are literals, while the paths are built at run time
    // and need owning strings.
    std::string_view error;
  };
  // The rows in the odd folder show that only the part after the last slash is judged once the
  // folder exists: a trailing slash leaves an empty name. The last row has an acceptable name, so
  // the folder message comes through.
  const Case cases[] = {
      {odd + "/PATROL.LST", ""},
      {dir.path() + "/patrol.lst", ""},
      {"PATROL.LST", ""},
      {odd + "/TOOLONGNAME.LST", "File name invalid, too many chars."},
      {odd + "/MY.FILE.LST", "Multiple periods not allowed"},
      {odd + "/A.LONG", "Extension invalid, too many chars."},
      {odd + "/", "Must specify a file name"},
      {"", "Must specify a file name"},
      {odd + "/A B.LST", "Invalid characters in file name."},
      {odd + "/LPT1.LST", "Invalid file name."},
      {dir.file("missing") + "/PATROL.LST", "Invalid path specified."},
  };
  for (const Case& c : cases) EXPECT_EQ(createdFilePathError(c.path), c.error) << c.path;
}

// --- Printers --------------------------------------------------------------------------------

TEST(PrinterNumber, OneToFourOnly) {
  EXPECT_EQ(printerNumber("1"), 1);
  EXPECT_EQ(printerNumber("4"), 4);
  EXPECT_EQ(printerNumber(" 2 "), 2);
  // "12" and "-1" fail on length, the empty text too, and "5", "0" and "a" on the range.
  for (const char* bad : {"5", "0", "", "a", "12", "-1"}) EXPECT_EQ(printerNumber(bad), 0) << bad;
}

// Several rows set more than one bit to pin the order of the tests. 0x09 has both error and
// time-out and must name the time-out; 0x88 is not busy but also not selected, so it is not ready
// and ends at the error bit.
TEST(PrinterStatus, EveryMessageInItsOrder) {
  struct Case {
    std::uint8_t status;
    std::string_view message;
  };
  const Case cases[] = {
      {0x90, ""},                                      // not busy and selected
      {0xD0, ""},
      {0xB8, ""},                                      // ready wins over paper and error
      {0x10, "Printer not on line."},                  // selected, busy, no I/O error
      {0x30, "Printer not on line."},
      {0x28, "Out of paper."},
      {0x39, "Out of paper."},                         // selected with an error: paper first
      {0x09, "Printer timed out."},
      {0x18, "Printer busy."},
      {0x02, "Device not present."},
      {0x08, "Printer off line."},
      {0x88, "Printer off line."},
      {0x00, "Printer error - printer not on line."},
      {0x80, "Printer error - printer not on line."},
      {0x06, "Printer error - printer not on line."},  // 2 only when alone
  };
  // The cast to int makes a failing status print as a hex number and not as a character.
  for (const Case& c : cases)
    EXPECT_EQ(printerStatusMessage(c.status), c.message) << std::hex << int{c.status};
}

TEST(PrinterStatus, PortLinesBecomeThePcStatus) {
  // Ready printer: not busy (0x80), acknowledge idle (0x40), selected (0x10), no error (0x08
  // high): the PC reads 0x90.
  EXPECT_EQ(pcStatusFromPort(0xD8), 0x90);
  // 0xDF & 0xF8 is 0xD8, and flipping 0x48 gives 0x90. In the same way 0x00 below becomes 0x48,
  // whose 0x08 bit means off line, and 0x30 becomes 0x78, where the paper bit is tested before the
  // busy message.
  EXPECT_EQ(pcStatusFromPort(0xDF), 0x90);  // the three low lines carry no status
  // Switched off: every line low, so the error line is active.
  EXPECT_EQ(printerStatusMessage(pcStatusFromPort(0x00)), "Printer off line.");
  // Out of paper, busy, error active.
  EXPECT_EQ(printerStatusMessage(pcStatusFromPort(0x30)), "Out of paper.");
}

// Each block sets or clears the variables it depends on, and printerPort reads them when called,
// so the calls must stay inside the block of their EnvVar objects.
TEST(PrinterPort, LptFromItsVariableOrDefaultComFromTheSerialDevices) {
  {
    EnvVar a("MRQP_LPT1", std::nullopt);
    EnvVar b("MRQP_LPT2", std::nullopt);
    EXPECT_EQ(printerPort(1).device, "/dev/lp0");
    EXPECT_EQ(printerPort(2).device, "/dev/lp1");
    EXPECT_FALSE(printerPort(1).isCommand);
    // A message names the device and the variable that did not choose another.
    EXPECT_EQ(printerPort(1).choice, "/dev/lp0 (MRQP_LPT1 not set)");
    EXPECT_EQ(printerPort(2).choice, "/dev/lp1 (MRQP_LPT2 not set)");
  }
  {
    // The double blank and the tab check that separators of either kind and any length split words
    // without leaving empty ones; the choice text further down still keeps them exactly as set.
    EnvVar a("MRQP_LPT1", "|lp -d  front\tdesk");
    EnvVar b("MRQP_LPT2", "/dev/usb/lp0");
    PrinterPort one = printerPort(1);
    EXPECT_TRUE(one.isCommand);
    EXPECT_EQ(one.command, (std::vector<std::string>{"lp", "-d", "front", "desk"}));
    EXPECT_EQ(printerPort(2).device, "/dev/usb/lp0");
    EXPECT_EQ(one.choice, "MRQP_LPT1=|lp -d  front\tdesk");
    EXPECT_EQ(printerPort(2).choice, "MRQP_LPT2=/dev/usb/lp0");
  }
  {
    EnvVar c("MRQP_COM1", std::nullopt);
    EnvVar d("MRQP_COM2", std::nullopt);
    EXPECT_EQ(printerPort(3).choice, "/dev/ttyS0 (MRQP_COM1 not set)");
    EXPECT_EQ(printerPort(4).choice, "/dev/ttyS1 (MRQP_COM2 not set)");
  }
  EnvVar c("MRQP_COM1", "/dev/ttyUSB0");
  EnvVar d("MRQP_COM2", "/dev/ttyUSB1");
  EXPECT_EQ(printerPort(3).device, "/dev/ttyUSB0");
  EXPECT_EQ(printerPort(4).device, "/dev/ttyUSB1");
  EXPECT_EQ(printerPort(4).choice, "MRQP_COM2=/dev/ttyUSB1");
}

TEST(PrinterPort, StatusOfCommandsDevicesAndFiles) {
  test::TempDir dir;
  // An existing plain file serves as a printer that is ready, since its status is not asked for.
  ASSERT_TRUE(test::writeBytes(dir.file("printer"), {}));
  EXPECT_EQ(printerPortStatus(printerPortFromText("|sh -c true")), PRINTER_READY);
  EXPECT_EQ(printerPortStatus(printerPortFromText("|no-such-spooler -d x")), PRINTER_ABSENT);
  // A bar with nothing after it is a command without words, which must count as absent and not
  // index an empty list.
  EXPECT_EQ(printerPortStatus(printerPortFromText("|")), PRINTER_ABSENT);
  EXPECT_EQ(printerPortStatus(printerPortFromText(dir.file("no-such-device"))), PRINTER_ABSENT);
  EXPECT_EQ(printerPortStatus(printerPortFromText(dir.file("printer"))), PRINTER_READY);
  // A character device without a parallel port's status lines.
  EXPECT_EQ(printerPortStatus(printerPortFromText("/dev/null")), PRINTER_READY);
}

TEST(SendReport, TheDeviceOrTheCommandGetsExactlyTheReport) {
  test::TempDir dir;
  std::string report;
  // The report is longer than one 80-byte block and not a multiple of it, so both full and short
  // reads are exercised. The line ends and the form feed show that nothing is translated on the
  // way.
  for (int i = 0; i < 23; ++i) report += "line " + std::to_string(i) + " of the report\r\n";
  report += '\f';  // 16 blocks of 80 bytes and a short one
  ASSERT_TRUE(test::writeBytes(dir.file("report"), std::vector<std::uint8_t>(report.begin(), report.end())));
  // sendReport does not create the device file, so it has to exist beforehand; it starts empty
  // because sending appends.
  ASSERT_TRUE(test::writeBytes(dir.file("device"), {}));
  EXPECT_EQ(sendReport(dir.file("report"), printerPortFromText(dir.file("device"))),
            SendResult::SENT);
  EXPECT_EQ(readText(dir.file("device")), report);

  // The script gets "-o" as $1 and the target file as $2, and cat reads the report from standard
  // input. Its last command succeeds, so the exit status is 0 and the result is SENT.
  writeScript(dir.file("spool"), "cat > \"$2\"\necho queued\n");
  EXPECT_EQ(sendReport(dir.file("report"),
                       printerPortFromText("|" + dir.file("spool") + " -o " + dir.file("spooled"))),
            SendResult::SENT);
  EXPECT_EQ(readText(dir.file("spooled")), report);
}

TEST(SendReport, FailuresAreToldApart) {
  test::TempDir dir;
  ASSERT_TRUE(test::writeBytes(dir.file("report"), {'x'}));
  ASSERT_TRUE(test::writeBytes(dir.file("device"), {}));
  EXPECT_EQ(sendReport(dir.file("missing"), printerPortFromText(dir.file("device"))),
            SendResult::NO_REPORT);
  // The parent folder does not exist, so opening the device fails before a byte is sent.
  EXPECT_EQ(sendReport(dir.file("report"), printerPortFromText(dir.file("gone/lp0"))),
            SendResult::NO_PORT);
  // The port opened, or the command ran: what failed is the printing itself.
  writeScript(dir.file("refuse"), "exit 1\n");
  EXPECT_EQ(sendReport(dir.file("report"), printerPortFromText("|" + dir.file("refuse"))),
            SendResult::FAILED);
  // /dev/full can be opened but refuses every write for lack of space, which sets a failed write
  // apart from a failed open.
  EXPECT_EQ(sendReport(dir.file("report"), printerPortFromText("/dev/full")), SendResult::FAILED);
  EXPECT_EQ(sendReport(dir.file("report"), printerPortFromText("|no-such-spooler")),
            SendResult::NO_PORT);
}

// True while the process runs (a zombie waiting for its reaper has ended).
bool running(pid_t pid) {
  // Polls for about two seconds, because a process that was just killed may take a moment to
  // disappear.
  for (int waited = 0; waited < 2000; waited += 20) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No readable stat entry means the process is gone.
    if (!std::getline(stat, line)) return false;
    // The command name stands in parentheses and may itself contain blanks or brackets, so the
    // search starts from the last one; the state letter follows after one blank, as in "12 (sleep)
    // Z".
    std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
      return false;
    ::usleep(20000);
  }
  return true;
}

// A print command that never ends is ended when its time is up, or when the wait is stopped,
// with the commands it started itself; the wait says which.
TEST(SendReport, AHangingCommandIsEndedByItsTimeOrAStop) {
  test::TempDir dir;
  ASSERT_TRUE(test::writeBytes(dir.file("report"), {'x'}));
  // The script starts a child in the background, writes the child's process number to $1 and waits
  // for it, so ending the script alone would leave the sleep running.
  writeScript(dir.file("hang"), "sleep 1000 &\necho $! > \"$1\"\nwait\n");
  const PrinterPort hang = printerPortFromText("|" + dir.file("hang") + " " + dir.file("pid"));
  PrintWait timed;
  timed.timeout_seconds = 1;
  EXPECT_EQ(sendReport(dir.file("report"), hang, timed), SendResult::TIMED_OUT);
  const std::string sleeper = readText(dir.file("pid"));
  // std::stoi throws on empty text, so the test has to stop here if the script never wrote the
  // number.
  ASSERT_FALSE(sleeper.empty());
  EXPECT_FALSE(running(std::stoi(sleeper))) << "the command's own child is still running";

  PrintWait stopped;
  // Long enough that the step, not the time limit, ends this run.
  stopped.timeout_seconds = 600;
  int steps = 0;
  stopped.step = [&] {
    ::usleep(100000);
    // Returns true four times and false on the fifth call, roughly half a second in.
    return ++steps < 5;
  };
  EXPECT_EQ(sendReport(dir.file("report"), hang, stopped), SendResult::STOPPED);
  // Exactly five calls: the wait ends at the first false and does not ask again.
  EXPECT_EQ(steps, 5);
}

// Has a row for each SendResult value; a new value needs one here and a case in sendResultMessage,
// which otherwise returns empty text.
TEST(SendReport, EachFailureHasItsMessage) {
  const std::pair<SendResult, std::string_view> cases[] = {
      {SendResult::SENT, ""},
      {SendResult::NO_REPORT, "Could not open temporary file."},
      {SendResult::NO_PORT, "Could not open port."},
      {SendResult::FAILED, "Printing failed."},
      {SendResult::TIMED_OUT, "Printer not responding."},
      {SendResult::STOPPED, "Printing stopped."},
  };
  for (const auto& [result, message] : cases) EXPECT_EQ(sendResultMessage(result), message);
}

// 86400 is the last value accepted. 86401 is refused by the range check after the loop, while the
// twenty-digit number is refused inside it, before it could overflow. A sign, a blank or a unit is
// not a digit and gives the default.
TEST(PrintTimeout, IsAWholeNumberOfSecondsOrSixty) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, 60}, {"", 60},   {"5", 5},   {"86400", 86400}, {"86401", 60},
      {"0", 60},     {"-5", 60}, {"5s", 60}, {" 5", 60},       {"99999999999999999999", 60},
  };
  for (const auto& [text, seconds] : cases)
    EXPECT_EQ(printTimeoutSeconds(text), seconds) << (text ? text : "(unset)");
}

// --- Free space ------------------------------------------------------------------------------

TEST(FreeSpace, AFolderThatIsNotThereIsAnInvalidDrive) {
  test::TempDir dir;
  // Needs at least SPACE_NEEDED bytes, 10000, free where the temporary folder lies.
  EXPECT_EQ(freeSpace(dir.path()), SpaceResult::ENOUGH);
  EXPECT_EQ(freeSpace(dir.file("missing")), SpaceResult::INVALID);
  ASSERT_TRUE(test::writeBytes(dir.file("plain"), {}));
  // The path exists but is no folder, so it must be refused even though its file system could be
  // measured.
  EXPECT_EQ(freeSpace(dir.file("plain")), SpaceResult::INVALID);
  EXPECT_EQ(freeSpace(""), SpaceResult::INVALID);
}

TEST(FolderOf, IsThePartBeforeTheLastSlash) {
  EXPECT_EQ(folderOf("/shop/FLEET.LST"), "/shop");
  // The slash at position 0 is itself the folder; cutting before it would leave an empty path,
  // which freeSpace calls invalid.
  EXPECT_EQ(folderOf("/FLEET.LST"), "/");
  EXPECT_EQ(folderOf("FLEET.LST"), ".");
  EXPECT_EQ(folderOf("out/FLEET.LST"), "out");
}

}  // namespace
}  // namespace mrqp
