// mrqppt [--cp437] PERSONALITY [OUTPUT]: prints the report of a personality file to OUTPUT,
// or to standard output when no output is named. The record's text is UTF-8, except for a
// printer (a device that is not a terminal, or --cp437), which gets the record's CP437 bytes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "atomicfile.h"
#include "personality.h"
#include "progargs.h"
#include "report.h"

namespace {

constexpr int EXIT_REPORTED = 0;
constexpr int EXIT_FAILED = 1;

bool writeAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A file is replaced whole and only once the report is complete. A device or a pipe named
// as the output (a printer, /dev/stdout) is written to directly: there is no earlier file
// to keep.
bool writeOutput(const std::string& path, std::string_view text) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAllTo(fd, text);
    return (::close(fd) == 0) && ok;
  }
  return mrqp::saveFileAtomic(path, text);
}

// A printer device: a character device that is not a terminal (/dev/lp0, /dev/usb/lp0).
bool printerDevice(const struct stat& st, bool terminal) { return S_ISCHR(st.st_mode) && !terminal; }

bool outputIsPrinter(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  // Opened without waiting for a modem line, only to ask whether it is a terminal.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const bool terminal = fd >= 0 && ::isatty(fd) != 0;
  if (fd >= 0) ::close(fd);
  return printerDevice(st, terminal);
}

bool stdoutIsPrinter() {
  struct stat st {};
  return ::fstat(STDOUT_FILENO, &st) == 0 && printerDevice(st, ::isatty(STDOUT_FILENO) != 0);
}

const mrqp::ProgramUsage USAGE = {
    "mrqppt",
    "usage: mrqppt [--cp437] PERSONALITY [OUTPUT]\n",
    "Prints the report of the personality file to OUTPUT (a file, made whole or not at\n"
    "all, or a device), or to standard output. The radio text is written in UTF-8; a\n"
    "printer device (one that is not a terminal), or any output with --cp437, gets it\n"
    "in code page 437. Exit status: 0 after a report, 1 when the personality cannot be\n"
    "opened or the report cannot be written, 2 no personality named.\n",
};

}  // namespace

int main(int argc, char** argv) {
  const bool cp437 = argc >= 2 && std::strcmp(argv[1], "--cp437") == 0;
  if (cp437) {
    --argc;
    ++argv;
  } else if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) {
    return *answered;
  }
  if (argc < 2 || argv[1][0] == '\0') {
    std::fputs(USAGE.usage, stderr);
    return mrqp::EXIT_USAGE;
  }
  std::string path = argv[1];
  mrqp::Personality p;
  mrqp::LoadResult loaded = mrqp::loadPersonality(path, p);
  if (loaded == mrqp::LoadResult::CANNOT_OPEN) {
    std::fprintf(stderr, "mrqppt: cannot open the personality file %s\n", path.c_str());
    return EXIT_FAILED;
  }
  const bool printer = cp437 || (argc >= 3 ? outputIsPrinter(argv[2]) : stdoutIsPrinter());
  const mrqp::ReportText code = printer ? mrqp::ReportText::CP437 : mrqp::ReportText::UTF8;
  std::string text = loaded == mrqp::LoadResult::LOADED ? mrqp::personalityReport(p, path, code)
                                                    : mrqp::notAPersonalityReport(path);
  if (argc >= 3) {
    if (!writeOutput(argv[2], text)) {
      std::fprintf(stderr, "mrqppt: cannot write the report to %s: %s\n", argv[2],
                   std::strerror(errno));
      return EXIT_FAILED;
    }
    return EXIT_REPORTED;
  }
  if (!writeAllTo(STDOUT_FILENO, text)) {
    std::fprintf(stderr, "mrqppt: cannot write the report: %s\n", std::strerror(errno));
    return EXIT_FAILED;
  }
  return EXIT_REPORTED;
}
