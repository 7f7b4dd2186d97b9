#include "tempfile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mrqp {

namespace {

// The live temporary files, for a killing signal (the terminal closed, a SIGTERM while a child
// runs) to remove before the program dies. Plain slots: the handler only reads them and
// unlinks.
struct Slot {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
constexpr int SLOT_COUNT = 4;
Slot slots[SLOT_COUNT];

constexpr int KILLING_SIGNALS[2] = {SIGTERM, SIGHUP};
struct sigaction previous[2];

void removeAll();

void removeOnKill(int sig) {
  removeAll();
  const struct sigaction& before = previous[sig == SIGTERM ? 0 : 1];
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
      !(before.sa_flags & SA_SIGINFO)) {
    before.sa_handler(sig);  // the screen's own handler gives the terminal back and dies
    return;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// A program that ends at once (its user leaving the too-small notice) removes them too.
void removeAll() {
  for (Slot& s : slots)
    if (s.used) ::unlink(s.path);
}

// Installed once, in front of whatever handles the signals already; an ignored signal stays
// ignored.
void catchKillingSignals() {
  static bool done = false;
  if (done) return;
  done = true;
  std::at_quick_exit(removeAll);
  for (int i = 0; i < 2; ++i) {
    struct sigaction old {};
    if (::sigaction(KILLING_SIGNALS[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
      continue;
    previous[i] = old;
    struct sigaction act {};
    act.sa_handler = removeOnKill;
    sigemptyset(&act.sa_mask);
    ::sigaction(KILLING_SIGNALS[i], &act, nullptr);
  }
}

Slot* takeSlot(const std::string& path) {
  if (path.size() >= PATH_MAX) return nullptr;
  for (Slot& s : slots) {
    if (s.used) continue;
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    s.used = 1;
    return &s;
  }
  return nullptr;
}

}  // namespace

std::string tempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

TempFile::TempFile() {
  std::string folder = tempFolder();
  if (folder.back() != '/') folder += '/';
  std::string pattern = folder + "mrqp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return;
  ::close(fd);
  path_ = name.data();
  catchKillingSignals();
  slot_ = takeSlot(path_);
}

TempFile::~TempFile() { remove(); }

void TempFile::remove() {
  if (path_.empty()) return;
  if (slot_) static_cast<Slot*>(slot_)->used = 0;
  slot_ = nullptr;
  ::unlink(path_.c_str());
  path_.clear();
}

bool TempFile::write(const std::uint8_t* data, std::size_t size) {
  if (path_.empty()) return false;
  int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool closed = ::close(fd) == 0;
  return closed && done == size;
}

}  // namespace mrqp
