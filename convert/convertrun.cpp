#include "convertrun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "converter.h"
#include "files.h"
#include "personality.h"

namespace mrqp {

namespace {

constexpr std::array<const char*, 10> WELCOME = {
    "\n\n\n ",
    "Welcome to HKT's MRQ Plus Programmer file converter Version 2.0\n\n ",
    "This program will take all the files with  '.MQS' or '.MRQ' extensions in the\n ",
    "current directory and write them to a file with a '.MQP' extension which can\n ",
    "be used by the new MRQ Plus Programmer.  The old file will not be disturbed,\n ",
    "and can still be used by the old PC programmer.\n\n\n ",
    "If for some reason you want to bail out of the program at any time,\n ",
    "type in Control-c and it will stop.  Note that any files already\n ",
    "converted will stay that way...\n\n\n ",
    "Type Enter to continue\n\n ",
};

// A file name as it may be shown on the console: control characters in a name would be
// taken by the terminal as commands, so they are shown as '?'.
std::string shownName(const std::string& name) {
  std::string s = name;
  for (char& c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return s;
}

void say(ConvertRun& run, const char* format, const std::string& name) {
  std::fprintf(run.out, format, shownName(name).c_str());
  std::fflush(run.out);
}

// Up to `limit` bytes of a regular file; nullopt when it cannot be opened or read. A name
// that no longer is a regular file (a pipe put in its place, say) is not opened for reading,
// so it can never make the run wait.
std::optional<std::vector<std::uint8_t>> readFileStart(const std::string& path,
                                                       std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(limit);
  std::size_t got = 0;
  while (got < limit) {
    ssize_t n = ::read(fd, data.data() + got, limit - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

std::string pathIn(const ConvertRun& run, const std::string& name) {
  return joinPath(run.dir, name);
}

// Writes the converted record next to its source. An existing file of the new name in any
// case is the one replaced, as the suite's other programs find names.
bool saveResult(ConvertRun& run, const std::string& old_name, const Personality& p) {
  std::string target = convertedFileName(old_name);
  std::optional<std::string> existing =
      run.names ? run.names->findNoCase(target) : findNameNoCase(run.dir, target);
  if (existing) target = *existing;
  const bool saved = savePersonality(pathIn(run, target), p);
  if (saved && run.names) run.names->add(target);
  if (!saved) {
    std::fputs(" Save of new file failed\n ", run.out);
    std::fflush(run.out);
    return false;
  }
  return true;
}

}  // namespace

void printWelcome(std::FILE* out) {
  for (const char* line : WELCOME) std::fputs(line, out);
  std::fflush(out);
}

bool convertMqsFile(ConvertRun& run, const std::string& name) {
  say(run, "Converting %s\n ", name);
  std::optional<std::vector<std::uint8_t>> data = readFileStart(pathIn(run, name), MQS_MAX_SIZE + 1);
  if (!data) {
    say(run, " Initial file opening for %s failed\n ", name);
    return false;
  }
  std::optional<Personality> p = convertMqs(*data);
  if (!p) {
    say(run, " Invalid file size for %s \n ", name);
    return false;
  }
  return saveResult(run, name, *p);
}

bool convertMrqFile(ConvertRun& run, const std::string& name) {
  bool first = run.first_mrq;
  run.first_mrq = false;
  say(run, first ? "Converting %s\n " : "Converting %s\n", name);
  std::optional<std::vector<std::uint8_t>> data = readFileStart(pathIn(run, name), MRQ_RECORD_SIZE);
  if (!data) {
    say(run, first ? " Initial file opening for %s failed\n " : " File opening failed for %s\n ",
        name);
    return false;
  }
  return saveResult(run, name, convertMrq(*data));
}

int convertFolder(ConvertRun& run) {
  // The folder is read once; the names the run makes are added as it goes.
  FolderNames names(run.dir);
  run.names = &names;
  for (const std::string& name : names.filesWithExtension("MQS"))
    ++(convertMqsFile(run, name) ? run.converted : run.failed);
  for (const std::string& name : names.filesWithExtension("MRQ"))
    ++(convertMrqFile(run, name) ? run.converted : run.failed);
  run.names = nullptr;

  if (run.failed == 0) {
    std::fputs("\n\nAll files converted successfully\n ", run.out);
  } else {
    std::fprintf(run.out, "\n\n%d of %d files could not be converted\n ", run.failed,
                 run.failed + run.converted);
  }
  std::fflush(run.out);
  return run.failed == 0 ? 0 : 1;
}

}  // namespace mrqp
