#include "console.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace mrqp {

void clearScreen() {
  if (::isatty(STDOUT_FILENO) == 0) return;
  int err = 0;
  if (::setupterm(nullptr, STDOUT_FILENO, &err) != OK) return;
  char* seq = ::tigetstr(const_cast<char*>("clear"));
  if (seq != nullptr && seq != reinterpret_cast<char*>(-1)) {
    std::fflush(stdout);
    ::putp(seq);
    std::fflush(stdout);
  }
  ::del_curterm(cur_term);
}

void waitForKey() {
  std::fflush(stdout);
  if (::isatty(STDIN_FILENO) == 0) return;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // One byte, no echo; the interrupt and quit keys are read as bytes here so that the
  // terminal can be restored before the program stops.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
  unsigned char key = 0;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &key, 1);
  } while (n < 0 && errno == EINTR);
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  // The line end the Enter key would have echoed, so that the run starts on a new line.
  if (n == 1 && ::isatty(STDOUT_FILENO) != 0) {
    std::fputs("\n", stdout);
    std::fflush(stdout);
  }
  if (n == 1 && saved.c_cc[VINTR] != _POSIX_VDISABLE && key == saved.c_cc[VINTR]) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
  if (n == 1 && saved.c_cc[VQUIT] != _POSIX_VDISABLE && key == saved.c_cc[VQUIT]) {
    std::signal(SIGQUIT, SIG_DFL);
    std::raise(SIGQUIT);
  }
}

}  // namespace mrqp
