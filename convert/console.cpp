#include "console.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "consolekeys.h"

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
  unsigned char key = 0;
  bool got = false;
  termios saved{};
  {
    // One byte, no echo; the interrupt and quit keys are read as bytes here so that the
    // terminal can be restored before the program stops. A signal that ends the program
    // meanwhile gives the terminal back as well.
    ConsoleKeys keys(true);
    if (!keys.active()) return;
    saved = keys.saved();
    got = keys.readByte(key);
    keys.dropTypeAhead();
  }
  // The line end the Enter key would have echoed, so that the run starts on a new line.
  if (got && ::isatty(STDOUT_FILENO) != 0) {
    std::fputs("\n", stdout);
    std::fflush(stdout);
  }
  if (got && saved.c_cc[VINTR] != _POSIX_VDISABLE && key == saved.c_cc[VINTR]) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
  if (got && saved.c_cc[VQUIT] != _POSIX_VDISABLE && key == saved.c_cc[VQUIT]) {
    std::signal(SIGQUIT, SIG_DFL);
    std::raise(SIGQUIT);
  }
}

}  // namespace mrqp
