#include "consolekeys.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace mrqp {

namespace {

constexpr int KILLING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// What a killing signal needs while the modes are changed; the handler only resets them.
termios restore_modes{};
volatile sig_atomic_t modes_changed = 0;
struct sigaction previous[3]{};
bool replaced[3]{};

void onKillingSignal(int sig) {
  if (modes_changed) {
    modes_changed = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &restore_modes);
  }
  // Die of the signal as if there had been no handler.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

ConsoleKeys::ConsoleKeys(bool bytes_for_signals) {
  if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  restore_modes = saved_;
  // Signals the program ignores (a hang-up under nohup) stay ignored.
  for (int i = 0; i < 3; ++i) {
    replaced[i] = false;
    struct sigaction old{};
    if (::sigaction(KILLING_SIGNALS[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
      continue;
    struct sigaction act{};
    act.sa_handler = onKillingSignal;
    sigemptyset(&act.sa_mask);
    for (int s : KILLING_SIGNALS) sigaddset(&act.sa_mask, s);
    replaced[i] = ::sigaction(KILLING_SIGNALS[i], &act, &previous[i]) == 0;
  }
  termios one = saved_;
  one.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  if (bytes_for_signals) one.c_lflag &= static_cast<tcflag_t>(~ISIG);
  one.c_cc[VMIN] = 1;
  one.c_cc[VTIME] = 0;
  modes_changed = 1;
  active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &one) == 0;
}

ConsoleKeys::~ConsoleKeys() {
  if (modes_changed) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    modes_changed = 0;
  }
  for (int i = 0; i < 3; ++i) {
    if (replaced[i]) ::sigaction(KILLING_SIGNALS[i], &previous[i], nullptr);
    replaced[i] = false;
  }
}

bool ConsoleKeys::readByte(unsigned char& byte) {
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

void ConsoleKeys::dropTypeAhead() {
  if (active_) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace mrqp
