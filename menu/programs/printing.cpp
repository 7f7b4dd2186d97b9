/*
 * Turns a printer number into a device or a print command, judges whether it is ready and copies a
 * finished report to it; the rest picks field looks, checks paths and measures free space. LPT
 * port text goes from the environment or a default through printerPortFromText into a PrinterPort,
 * and printerPortStatus and sendReport both branch on its isCommand. Status bytes and SendResult
 * values become user text in separate functions, where empty text means there is nothing to
 * report.
 */
#include "printing.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files.h"
#include "launch.h"
#include "names.h"
#include "screen.h"
#include "serialport.h"

namespace mrqp {

// --- Destinations ----------------------------------------------------------------------------

int nextDestination(int index) {
  // Any index outside the table, negative ones included, restarts at Printer; from File, 2 + 1 is
  // not below 3, so it wraps.
  return index >= 0 && index + 1 < DEST_COUNT ? index + 1 : DEST_PRINTER;
}

namespace {

constexpr FieldLook HIDDEN{true, 0, 0};
constexpr FieldLook SHOWN{false, PC_BROWN, PC_BRIGHT};

// Indexed by the DEST_ constants, so the rows must stay in their order.
constexpr DestinationLook LOOKS[DEST_COUNT] = {
    // file path, "Printer No:", number, port lines
    {HIDDEN, PC_GREEN, SHOWN, PC_GREEN},  // Printer
    {HIDDEN, 0, HIDDEN, 0},               // Screen
    {SHOWN, 0, HIDDEN, 0},                // File
};

}  // namespace

const DestinationLook& destinationLook(int index) {
  return LOOKS[index >= 0 && index < DEST_COUNT ? index : DEST_PRINTER];
}

std::string proposedReportPath(std::string_view folder, std::string_view name) {
  return joinPath(folder, std::string(name) + ".LST");
}

std::string_view createdFilePathError(std::string_view path) {
  std::size_t sep = path.rfind('/');
  if (sep == std::string_view::npos) return filePathError(path);
  // For a file directly under the root the separator is at 0, and the folder must stay "/" instead
  // of becoming empty.
  std::string folder(path.substr(0, sep == 0 ? 1 : sep));
  if (dirExists(folder)) return filePathError(path.substr(sep + 1));
  // With no such folder the whole path is checked first, so a naming error is reported in
  // preference to the folder message.
  std::string_view e = filePathError(path);
  return e.empty() ? std::string_view("Invalid path specified.") : e;
}

// --- Printers --------------------------------------------------------------------------------

int printerNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() != 1 || text[0] < '1' || text[0] > '4') return 0;
  return text[0] - '0';
}

// The order of the tests decides the message when several bits are set. Past the first test a
// selected printer is known to be busy, so 0x30 gives "Printer not on line." although the paper
// bit is set, while 0x39 also has the error bit and reaches "Out of paper."
std::string_view printerStatusMessage(std::uint8_t s) {
  if ((s & 0x90) == 0x90) return {};
  if ((s & 0x10) && !(s & 0x08)) return "Printer not on line.";
  if (s & 0x20) return "Out of paper.";
  if (s & 0x01) return "Printer timed out.";
  if (s & 0x10) return "Printer busy.";
  // Compared as a whole value, not as a bit: 0x06 falls through to the last message.
  if (s == PRINTER_ABSENT) return "Device not present.";
  if (s & 0x08) return "Printer off line.";
  return "Printer error - printer not on line.";
}

std::uint8_t pcStatusFromPort(int portStatus) {
  // The mask drops the three low bits and the XOR flips 0x40 and 0x08: 0xD8 becomes 0x90. The
  // result can never equal PRINTER_ABSENT, whose bit is masked off.
  return static_cast<std::uint8_t>((portStatus & 0xF8) ^ 0x48);
}

std::vector<std::string> commandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      // Runs of blanks add no empty words. There is no quoting, so a word cannot contain a blank.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

PrinterPort printerPortFromText(std::string_view text) {
  PrinterPort p;
  if (!text.empty() && text.front() == '|') {
    p.isCommand = true;
    p.command = commandWords(text.substr(1));
  } else {
    p.device = std::string(text);
  }
  return p;
}

PrinterPort printerPort(int number) {
  if (number == 3 || number == 4) {
    PrinterPort p;
    p.device = comDevicePath(number == 4 ? 2 : 1);
    p.choice = comDeviceChoice(number == 4 ? 2 : 1);
    return p;
  }
  const char* name = number == 2 ? "MRQP_LPT2" : "MRQP_LPT1";
  const char* value = std::getenv(name);
  const char* fallback = number == 2 ? "/dev/lp1" : "/dev/lp0";
  // A variable set to nothing counts as unset and gets the default device.
  PrinterPort p = printerPortFromText(value && *value ? value : fallback);
  p.choice = deviceChoiceText(name, value, fallback);
  return p;
}

std::uint8_t printerPortStatus(const PrinterPort& port) {
  if (port.isCommand) {
    // Only looks the first word up; the command is not run.
    return !port.command.empty() && !findCommand(port.command[0]).empty() ? PRINTER_READY
                                                                          : PRINTER_ABSENT;
  }
  struct stat st {};
  if (port.device.empty() || ::stat(port.device.c_str(), &st) != 0) return PRINTER_ABSENT;
  if (!S_ISCHR(st.st_mode)) return PRINTER_READY;
  // O_NONBLOCK keeps the status check from hanging in open, and O_NOCTTY keeps a terminal device
  // from becoming the controlling terminal.
  int fd = ::open(port.device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return PRINTER_ABSENT;
  int status = 0;
  int r = ::ioctl(fd, LPGETSTATUS, &status);
  ::close(fd);
  if (r != 0) return PRINTER_READY;  // a device without a parallel port's status lines
  return pcStatusFromPort(status);
}

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure; otherwise the loop could spin without progress.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string_view sendResultMessage(SendResult result) {
  switch (result) {
    case SendResult::SENT: return {};
    case SendResult::NO_REPORT: return "Could not open temporary file.";
    case SendResult::NO_PORT: return "Could not open port.";
    case SendResult::FAILED: return "Printing failed.";
    case SendResult::TIMED_OUT: return "Printer not responding.";
    case SendResult::STOPPED: return "Printing stopped.";
  }
  return {};
}

int printTimeoutSeconds(const char* text) {
  if (text == nullptr || *text == '\0') return PRINT_TIMEOUT_DEFAULT;
  long seconds = 0;
  for (const char* c = text; *c; ++c) {
    // The limit is tested before the next digit is added, so seconds stays below 864010 and cannot
    // overflow however long the text is.
    if (*c < '0' || *c > '9' || seconds > 86400) return PRINT_TIMEOUT_DEFAULT;
    seconds = seconds * 10 + (*c - '0');
  }
  return seconds >= 1 && seconds <= 86400 ? static_cast<int>(seconds) : PRINT_TIMEOUT_DEFAULT;
}

SendResult sendReport(const std::string& report, const PrinterPort& port, const PrintWait& wait) {
  // Opened for a command too, so that an unreadable report gives NO_REPORT before the port is
  // looked at; the child gets the path, not this descriptor.
  int in = ::open(report.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return SendResult::NO_REPORT;
  if (port.isCommand) {
    ::close(in);
    if (port.command.empty()) return SendResult::NO_PORT;
    std::string program = findCommand(port.command[0]);
    if (program.empty()) return SendResult::NO_PORT;
    ChildIo io;
    io.input = report;
    io.quiet = true;
    io.timeout_seconds = wait.timeout_seconds;
    io.step = wait.step;
    switch (runProgram(program, port.command, io)) {
      case 0: return SendResult::SENT;
      case CHILD_NOT_STARTED: return SendResult::NO_PORT;
      case CHILD_TIMED_OUT: return SendResult::TIMED_OUT;
      case CHILD_STOPPED: return SendResult::STOPPED;
      default: return SendResult::FAILED;
    }
  }
  // Opened without waiting for a modem line; written to in the usual blocking way.
  int out = ::open(port.device.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (out < 0) {
    ::close(in);
    return SendResult::NO_PORT;
  }
  int flags = ::fcntl(out, F_GETFL);
  // Left non-blocking, a slow printer could make write fail with EAGAIN, which writeAll would take
  // for a failed print.
  if (flags >= 0) ::fcntl(out, F_SETFL, flags & ~O_NONBLOCK);
  bool ok = true;
  char block[80];
  for (;;) {
    ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (!writeAll(out, block, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // An error in writing may surface only at close, so it counts as a failed print.
  if (::close(out) != 0) ok = false;
  return ok ? SendResult::SENT : SendResult::FAILED;
}

// --- Free space ------------------------------------------------------------------------------

SpaceResult freeSpace(const std::string& folder) {
  struct statvfs fs {};
  // statvfs also answers for a plain file, so the folder test has to come first.
  if (folder.empty() || !dirExists(folder) || ::statvfs(folder.c_str(), &fs) != 0)
    return SpaceResult::INVALID;
  // Widened before the multiplication so that the product is computed in the larger type; f_bavail
  // counts the blocks open to unprivileged users.
  unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return bytes < SPACE_NEEDED ? SpaceResult::LOW : SpaceResult::ENOUGH;
}

std::string folderOf(const std::string& path) {
  std::size_t sep = path.rfind('/');
  if (sep == std::string::npos) return ".";
  return sep == 0 ? "/" : path.substr(0, sep);
}

}  // namespace mrqp
