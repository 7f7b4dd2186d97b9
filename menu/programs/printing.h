#pragma once
// The print dialog's work apart from the screen: where a report goes (printer, screen, file)
// and how each destination looks on the form, the printer numbers and their ports, a
// parallel printer's status and its messages, sending a report to a printer, and the free
// space check.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launch.h"

namespace mrqp {

// --- Destinations ----------------------------------------------------------------------------

inline constexpr int DEST_PRINTER = 0;
inline constexpr int DEST_SCREEN = 1;
inline constexpr int DEST_FILE = 2;
inline constexpr int DEST_COUNT = 3;
// The destination names in cycle order, closed by an empty entry.
inline constexpr const char* DESTINATION_NAMES[DEST_COUNT + 1] = {"Printer", "Screen", "File",
                                                                  ""};

// The destination after index: Printer, Screen, File and round again.
int nextDestination(int index);

// How a field of the print form looks for a destination: hidden fields are display only.
struct FieldLook {
  bool hidden;
  std::uint8_t attr;
  std::uint8_t attr_or;
};
struct DestinationLook {
  FieldLook filePath;      // the output file's path
  std::uint8_t numberLabel;  // "Printer No:"
  FieldLook number;        // the printer number
  std::uint8_t portLabels;   // the two lines naming the printer ports
};
const DestinationLook& destinationLook(int index);

// The report file proposed for File: the folder, the personality name and ".LST".
std::string proposedReportPath(std::string_view folder, std::string_view name);

// The refusal message for a file the suite is to create at path (a report, or the
// personality path checked before printing), or empty when it is acceptable. The name rules
// hold for the file's own name; a folder that exists is accepted whatever its name. A folder
// that does not exist is refused.
std::string_view createdFilePathError(std::string_view path);

// --- Printers --------------------------------------------------------------------------------

inline constexpr std::string_view MSG_BAD_PRINTER_NUMBER = "Invalid Device Number";

// The printer number typed (1 LPT1, 2 LPT2, 3 COM1, 4 COM2), or 0 when it is none of them.
int printerNumber(std::string_view text);

// Printer status in the PC's form: 0x80 not busy, 0x40 acknowledge, 0x20 out of paper,
// 0x10 selected, 0x08 I/O error, 0x01 time-out; 2 alone when there is no device.
inline constexpr std::uint8_t PRINTER_READY = 0x90;
inline constexpr std::uint8_t PRINTER_ABSENT = 0x02;

// The message for a printer that is not ready, or empty when it is ready.
std::string_view printerStatusMessage(std::uint8_t status);

// The Linux parallel-port driver gives the port's status lines as they are; the PC's status
// has the error and acknowledge lines inverted.
std::uint8_t pcStatusFromPort(int portStatus);

// Where a printer number prints to: a device, or a print command that reads the report from
// its standard input.
struct PrinterPort {
  bool isCommand = false;
  std::string device;                // device path
  std::vector<std::string> command;  // command words
  // The device or command and the variable that chose it, for a message:
  // "/dev/lp0 (MRQP_LPT1 not set)", "MRQP_LPT2=|lp -d shop".
  std::string choice;
};

// LPT1/LPT2 are named by MRQP_LPT1/MRQP_LPT2 (defaults /dev/lp0, /dev/lp1): a device path, or
// a command written "|lp -d NAME". COM1/COM2 are the suite's serial devices.
PrinterPort printerPort(int number);
// A port given as text, as those variables hold it.
PrinterPort printerPortFromText(std::string_view text);

// The words of a print command, split at blanks and tabs.
std::vector<std::string> commandWords(std::string_view text);

// The status of an LPT port: a command is ready when it can be found, else absent; a device
// that does not exist is absent; a parallel-printer device gives its driver's status; any
// other device or file that exists is ready.
std::uint8_t printerPortStatus(const PrinterPort& port);

enum class SendResult {
  SENT,
  NO_REPORT,  // "Could not open temporary file."
  NO_PORT,    // "Could not open port." (a device that cannot be opened, a command not found)
  FAILED,     // "Printing failed." (the device refused the data, the command failed)
  TIMED_OUT,  // "Printer not responding." (the command was ended when its time was up)
  STOPPED,    // "Printing stopped." (the user stopped the wait; the command was ended)
};

// The message for a result other than SENT; empty for SENT.
std::string_view sendResultMessage(SendResult result);

// How long a print command may run: MRQP_PRINT_TIMEOUT in seconds (a whole number from 1 to
// 86400), 60 when it is not set or holds anything else.
inline constexpr int PRINT_TIMEOUT_DEFAULT = 60;
int printTimeoutSeconds(const char* text);

// How a print command is waited for: its time and a step that may stop the wait (see
// runProgram). Writes to a device are not timed.
struct PrintWait {
  int timeout_seconds = 0;  // 0: no time-out
  WaitStep step;
};

// Sends the report file to the port.
SendResult sendReport(const std::string& report, const PrinterPort& port,
                      const PrintWait& wait = {});

// --- Free space ------------------------------------------------------------------------------

inline constexpr unsigned long long SPACE_NEEDED = 10000;

enum class SpaceResult {
  ENOUGH,
  INVALID,  // "Invalid Drive Specification"
  LOW,      // "Insufficient Space on Specified Drive."
};
// Whether the file system of folder has at least SPACE_NEEDED bytes free for the user.
SpaceResult freeSpace(const std::string& folder);

// The folder a file path lies in ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace mrqp
