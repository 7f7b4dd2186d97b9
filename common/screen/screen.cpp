#include "screen.h"

#include <langinfo.h>
#include <termcap.h>  // tgetent: is the terminal type known, before curses starts
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cp437.h"
#include "keyreader.h"

namespace mrqp {

namespace {

struct Placement {
  int top;
  int left;
  std::uint8_t attr;
};

// Program-wide state of the screen layer.
struct ScreenState {
  SCREEN* term = nullptr;
  WINDOW* image = nullptr;  // the 80 x 25 screen image
  std::unique_ptr<KeyDecoder> keys;  // the keyboard, read from standard input
  bool colour = false;
  bool utf8 = false;
  bool tooSmall = false;
  bool askingQuit = false;  // the too-small notice asks whether to quit with changes unsaved
  QuitGuard quitGuard = nullptr;
  bool manyPairs = false;
  bool linuxConsole = false;  // Shift-F1..F10 come as F11..F20
  ResizeHook hook = nullptr;
  std::unordered_map<WINDOW*, Placement> windows;
  std::string startError;  // why the screen could not be started
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

// What a killing signal needs to give the terminal back while curses is up: the terminal's
// modes from before curses, and the terminal's own sequences that end curses' screen (plain
// attributes, the cursor shown, cursor keys back to normal, the normal screen). The handler
// only writes these out and resets the modes, both safe inside a signal handler.
struct TerminalRestore {
  termios modes{};
  bool haveModes = false;
  char leave[256] = {};
  std::size_t leaveLen = 0;
  volatile sig_atomic_t cursesUp = 0;
};

TerminalRestore& restoreInfo() {
  static TerminalRestore r;
  return r;
}

void appendCapability(TerminalRestore& r, const char* name) {
  char* cap = tigetstr(name);
  if (!cap || cap == reinterpret_cast<char*>(-1)) return;
  std::size_t n = std::strlen(cap);
  if (r.leaveLen + n > sizeof r.leave) return;
  std::memcpy(r.leave + r.leaveLen, cap, n);
  r.leaveLen += n;
}

void onKillingSignal(int sig) {
  TerminalRestore& r = restoreInfo();
  if (r.cursesUp) {
    r.cursesUp = 0;
    std::size_t done = 0;
    while (done < r.leaveLen) {
      ssize_t n = write(STDOUT_FILENO, r.leave + done, r.leaveLen - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (r.haveModes) tcsetattr(STDOUT_FILENO, TCSANOW, &r.modes);
  }
  // Die of the signal as if there had been no handler.
  signal(sig, SIG_DFL);
  raise(sig);
}

// Installed once, before curses starts (so curses keeps its own hands off these signals: its
// own interrupt handler would end the program with a status that means success), and
// only where the program has not chosen otherwise (a hang-up ignored under nohup stays so).
void catchKillingSignals() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old{};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction act{};
    act.sa_handler = onKillingSignal;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
  }
}

// PC colour number to curses colour number.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short pairFor(int fg, int bg) {
  int index = bg * 8 + fg;
  return static_cast<short>(state().manyPairs ? index + 1 : index);
}

void cursesAttr(std::uint8_t pc, attr_t& attrs, short& pair) {
  ScreenState& s = state();
  std::uint8_t a = effectiveAttr(pc, s.colour);
  attrs = A_NORMAL;
  pair = 0;
  if (a & 0x08) attrs |= A_BOLD;
  if (s.colour) {
    pair = pairFor(a & 7, (a >> 4) & 7);
  } else if (a & 0x70) {
    attrs |= A_REVERSE;
  }
}

cchar_t makeCell(char32_t ch, std::uint8_t pc) {
  ScreenState& s = state();
  if ((!s.colour || !s.manyPairs) && (effectiveAttr(pc, s.colour) & 0x7F) == 0) {
    // Black on black hides what the screens keep out of sight. Without colours it has no
    // form (it would be plain text), and with only 64 pairs it would need pair 0, the
    // terminal's default colours: a blank shows the same.
    ch = U' ';
    pc = 0x07;
  }
  attr_t attrs;
  short pair;
  cursesAttr(pc, attrs, pair);
  wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attrs, pair, nullptr);
  return cell;
}

// The character a CP437 byte shows as on this terminal.
char32_t glyph(std::uint8_t c) {
  if (state().utf8) return cp437ToUnicode(c);
  if (c >= 32 && c < 127) return c;
  return c == 0 ? U' ' : U'?';
}

bool sizeFits() { return LINES >= SCREEN_MIN_ROWS && COLS >= SCREEN_COLS; }

// The rows of the screen image the terminal shows: all 25, or at 24 rows all but the bottom
// hint line.
int shownRows() { return LINES < SCREEN_ROWS ? SCREEN_MIN_ROWS : SCREEN_ROWS; }

// Follows the terminal's real size, also between key reads (a long transfer with a progress
// box reads no keys).
void syncTerminalSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row != LINES || ws.ws_col != COLS) resize_term(ws.ws_row, ws.ws_col);
}

// Keys typed while the too-small notice was up were typed at nothing: they are dropped
// (but the ones that leave the notice, read while it shows).
void dropTypeAhead() { tcflush(STDIN_FILENO, TCIFLUSH); }

void showTooSmall() {
  werase(stdscr);
  const char* lines[] = {"Terminal too small.", "Please enlarge it", "to 80 x 24 or more.",
                         state().askingQuit ? "Changes not saved. Y quits, N waits."
                                            : "F10 or Esc quits."};
  for (int i = 0; i < 4 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i], COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void redrawAll() {
  ScreenState& s = state();
  werase(stdscr);
  wnoutrefresh(stdscr);
  touchwin(s.image);
  clearok(curscr, TRUE);
  pnoutrefresh(s.image, 0, 0, 0, 0, shownRows() - 1, SCREEN_COLS - 1);
  doupdate();
}

// After the terminal changed size: a notice while it is too small, the whole screen when it
// is large enough again.
void handleResize() {
  ScreenState& s = state();
  syncTerminalSize();
  if (!sizeFits()) {
    s.tooSmall = true;
    showTooSmall();
    return;
  }
  if (s.tooSmall) dropTypeAhead();
  s.tooSmall = false;
  s.askingQuit = false;
  redrawAll();
  if (s.hook) s.hook();
}

// The terminal's key capabilities and the PC keys they give.
struct KeyCapability {
  const char* name;
  int pcKey;
};

constexpr KeyCapability KEY_CAPABILITIES[] = {
    {"kcuu1", PK_UP},    {"kcud1", PK_DOWN},  {"kcub1", PK_LEFT},        {"kcuf1", PK_RIGHT},
    {"khome", PK_HOME},  {"kend", PK_END},    {"kfnd", PK_HOME},         {"kslt", PK_END},
    {"kpp", PK_PGUP},    {"knp", PK_PGDN},    {"kich1", PK_INS},         {"kdch1", PK_DEL},
    {"kcbt", PK_BACKTAB}, {"kent", PK_ENTER}, {"kLFT5", PK_CTRL_LEFT},   {"kRIT5", PK_CTRL_RIGHT},
    {"kEND5", PK_CTRL_END},
};

const char* capability(const char* name) {
  char* cap = tigetstr(name);
  return cap && cap != reinterpret_cast<char*>(-1) ? cap : nullptr;
}

// The key sequences of the terminal description, for the keyboard decoder.
std::vector<KeySequence> terminalSequences(bool linuxConsole) {
  std::vector<KeySequence> out;
  auto add = [&](const char* name, int pcKey) {
    const char* cap = capability(name);
    if (cap && cap[0] == 27 && cap[1] != '\0' && pcKey != PK_NONE) out.push_back({cap, pcKey});
  };
  for (const KeyCapability& k : KEY_CAPABILITIES) add(k.name, k.pcKey);
  for (int n = 1; n <= 63; ++n) {
    std::string name = "kf" + std::to_string(n);
    add(name.c_str(), pcKeyForFunctionKey(n, linuxConsole));
  }
  return out;
}

int backspaceByte() {
  const char* cap = capability("kbs");
  return cap && cap[0] != '\0' && cap[1] == '\0' ? static_cast<unsigned char>(cap[0]) : 0;
}

constexpr int TOO_SMALL_RECHECK_MS = 250;

// The terminal is gone: give it back as well as can be and end as a hang-up ends a program.
[[noreturn]] void endOnHangUp() {
  // The program's own hang-up handling (its temporary files, the terminal's modes) runs and
  // the program dies of the signal, unless the signal is ignored (under nohup): then it dies
  // of it all the same, for a keyboard that has gone never comes back.
  raise(SIGHUP);
  endScreen();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

// A resize signal wakes the keyboard's wait through this pipe.
int resizePipe[2] = {-1, -1};

void onResize(int) {
  const int saved = errno;
  char b = 0;
  if (resizePipe[1] >= 0) (void)!write(resizePipe[1], &b, 1);
  errno = saved;
}

void catchResizes() {
  if (resizePipe[0] >= 0) return;
  if (pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    resizePipe[0] = resizePipe[1] = -1;
    return;
  }
  struct sigaction act{};
  act.sa_handler = onResize;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &act, nullptr);
}

void drainResizes() {
  char buf[64];
  while (resizePipe[0] >= 0 && read(resizePipe[0], buf, sizeof buf) > 0) {
  }
}

// The keyboard's bytes: standard input, waited for in poll together with the resize pipe,
// so a resize redraws the screen during any wait. An end of input or a read error means the
// terminal has gone.
class TerminalKeyBytes final : public KeyBytes {
 public:
  std::optional<unsigned char> next(int timeoutMs) override {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      ScreenState& s = state();
      int wait = -1;
      if (timeoutMs >= 0) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        wait = left < 0 ? 0 : static_cast<int>(left);
      }
      // While the terminal is too small its size is looked at every quarter second as well.
      if (s.tooSmall && (wait < 0 || wait > TOO_SMALL_RECHECK_MS)) wait = TOO_SMALL_RECHECK_MS;
      pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {resizePipe[0], POLLIN, 0}};
      int n = poll(p, resizePipe[0] >= 0 ? 2 : 1, wait);
      if (n < 0 && errno != EINTR) endOnHangUp();
      if (n > 0 && (p[1].revents & POLLIN)) {
        drainResizes();
        handleResize();
      }
      if (n > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
        unsigned char b = 0;
        ssize_t r = read(STDIN_FILENO, &b, 1);
        if (r == 1) return b;
        if (r == 0 || (errno != EINTR && errno != EAGAIN)) endOnHangUp();
      }
      if (s.tooSmall) {
        syncTerminalSize();
        if (sizeFits()) handleResize();
      }
      if (timeoutMs >= 0 && Clock::now() >= end) return std::nullopt;
    }
  }
};

// The keys that leave the too-small notice: F10, Esc, q and Ctrl-C.
bool quitsTooSmall(int pcKey) {
  return pcKey == PK_F10 || pcKey == PK_ESC || pcKey == 'q' || pcKey == 'Q' || pcKey == 3;
}

// The user left the too-small notice: the terminal back as it was, and the program ends as
// one that did nothing more.
[[noreturn]] void quitFromTooSmall() {
  endScreen();
  std::fflush(nullptr);
  std::quick_exit(0);
}

// One key from the terminal, waiting at most timeoutMs (negative: for ever). -1 when none.
int readRaw(int timeoutMs) {
  ScreenState& s = state();
  TerminalKeyBytes bytes;
  for (;;) {
    // At the too-small notice Esc quits at once: no digit after it means anything there.
    const int escWait = s.keys->escWait();
    if (s.tooSmall && escWait > SEQUENCE_GAP_MS) s.keys->setEscWait(SEQUENCE_GAP_MS);
    int key = s.keys->read(bytes, timeoutMs);
    s.keys->setEscWait(escWait);
    if (key == KEY_TIMED_OUT) return -1;
    if (s.tooSmall) {
      // Keys typed while nothing can be seen are dropped, but the way out. With changes not
      // saved the way out asks first, in the notice: Y quits, N goes back to waiting.
      if (s.askingQuit) {
        if (key == 'y' || key == 'Y') quitFromTooSmall();
        if (key == 'n' || key == 'N') {
          s.askingQuit = false;
          showTooSmall();
        }
      } else if (quitsTooSmall(key)) {
        if (!s.quitGuard || !s.quitGuard()) quitFromTooSmall();
        s.askingQuit = true;
        showTooSmall();
      }
      if (timeoutMs >= 0) return -1;
      continue;
    }
    if (key == KEY_UNKNOWN_SEQUENCE) {
      errorBeep();
      if (timeoutMs >= 0) return -1;
      continue;
    }
    return key;
  }
}

std::string termTypeText();

// The terminal's keypad mode, in which its keys send the sequences its description lists.
void sendKeypadMode(bool on) {
  const char* cap = capability(on ? "smkx" : "rmkx");
  for (std::size_t done = 0, len = cap ? std::strlen(cap) : 0; done < len;) {
    ssize_t n = write(STDOUT_FILENO, cap + done, len - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

// Why the terminal cannot carry the screen, or an empty text: both ends must be terminals,
// and TERM must name a terminal description that can place the cursor (TERM=dumb cannot;
// its screen would be garbage).
std::string terminalUnusable() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  const char* name = std::getenv("TERM");
  if (!name || !*name) return "TERM is not set";
  int found = tgetent(nullptr, name);
  if (found < 0) return "no terminal descriptions were found";
  if (found == 0) return termTypeText() + " is unknown";
  char* cup = tigetstr("cup");
  if (!cup || cup == reinterpret_cast<char*>(-1)) return termTypeText() + " cannot place the cursor";
  return {};
}

// "the terminal type "NAME"", the name printable and short.
std::string termTypeText() {
  std::string out = "the terminal type \"";
  const char* name = std::getenv("TERM");
  for (const char* p = name ? name : ""; *p && out.size() < 60; ++p)
    out += (*p >= 32 && *p < 127) ? *p : '?';
  return out + "\"";
}

}  // namespace

std::uint8_t effectiveAttr(std::uint8_t pc, bool colour) {
  if (!colour && (pc & 0x70)) return 0x70;
  return pc;
}

bool startScreen() {
  ScreenState& s = state();
  if (s.term) return true;
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  s.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
  s.startError = terminalUnusable();
  if (!s.startError.empty()) return false;
  TerminalRestore& r = restoreInfo();
  r.haveModes = tcgetattr(STDOUT_FILENO, &r.modes) == 0;
  catchKillingSignals();
  s.term = newterm(nullptr, stdout, stdin);
  if (!s.term) {
    s.startError = termTypeText() + " could not be set up";
    return false;
  }
  set_term(s.term);
  s.linuxConsole = isLinuxConsole(termname() ? termname() : "");
  r.leaveLen = 0;
  for (const char* cap : {"sgr0", "op", "rmkx", "rmcup", "cnorm"}) appendCapability(r, cap);
  raw();
  noecho();
  nonl();
  // The keyboard is read by the suite's own decoder, not by curses, so curses must not hold
  // back its output for keys waiting to be read.
  typeahead(-1);
  s.image = newpad(SCREEN_ROWS, SCREEN_COLS);
  if (!s.image) {
    endScreen();
    s.startError = "the screen's memory could not be had";
    return false;
  }
  s.keys = std::make_unique<KeyDecoder>(terminalSequences(s.linuxConsole),
                                        escWaitFromText(std::getenv("MRQP_ESC_MS")),
                                        backspaceByte(), s.utf8);
  catchResizes();
  sendKeypadMode(true);
  s.colour = has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64;
  if (s.colour) {
    s.manyPairs = COLOR_PAIRS >= 65;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg) {
        short p = pairFor(fg, bg);
        if (p > 0) init_pair(p, CURSES_COLOUR[fg], CURSES_COLOUR[bg]);
      }
  }
  cchar_t blank = makeCell(U' ', 0x07);
  wbkgrndset(s.image, &blank);
  werase(s.image);
  curs_set(1);
  syncTerminalSize();
  s.tooSmall = !sizeFits();
  if (s.tooSmall) showTooSmall(); else redrawAll();
  r.cursesUp = 1;
  return true;
}

void endScreen() {
  ScreenState& s = state();
  if (!s.term) return;
  restoreInfo().cursesUp = 0;
  for (auto& [win, place] : s.windows) delwin(win);
  s.windows.clear();
  if (s.image) delwin(s.image);
  s.image = nullptr;
  s.keys.reset();
  curs_set(1);
  sendKeypadMode(false);
  endwin();
  delscreen(s.term);
  s.term = nullptr;
}

bool screenActive() { return state().term != nullptr; }

const std::string& screenStartError() { return state().startError; }

void reportScreenStartError(std::string_view program) {
  const int n = static_cast<int>(program.size());
  std::fprintf(stderr, "%.*s: cannot start the screen: %s.\n", n, program.data(),
               state().startError.c_str());
  std::fprintf(stderr,
               "%.*s: it needs a terminal with cursor addressing of at least 80 x 24 "
               "(TERM=xterm, for example).\n",
               n, program.data());
}

void leaveScreenForChild() {
  if (!screenActive()) return;
  restoreInfo().cursesUp = 0;
  def_prog_mode();
  sendKeypadMode(false);
  endwin();
}

void returnFromChild() {
  if (!screenActive()) return;
  reset_prog_mode();
  sendKeypadMode(true);
  restoreInfo().cursesUp = 1;
  syncTerminalSize();
  handleResize();
}

bool colourMode() { return state().colour; }

WINDOW* createWindow(int lines, int cols, int top, int left) {
  ScreenState& s = state();
  if (!s.term || lines <= 0 || cols <= 0 || top < 0 || left < 0 || top + lines > SCREEN_ROWS ||
      left + cols > SCREEN_COLS)
    return nullptr;
  WINDOW* win = newpad(lines, cols);
  if (!win) return nullptr;
  cchar_t blank = makeCell(U' ', 0x07);
  wbkgrndset(win, &blank);
  werase(win);
  s.windows[win] = Placement{top, left, 0x07};
  setAttr(win, 0);
  return win;
}

void deleteWindow(WINDOW* win) {
  if (!win) return;
  state().windows.erase(win);
  delwin(win);
}

int windowTop(WINDOW* win) {
  auto it = state().windows.find(win);
  return it == state().windows.end() ? 0 : it->second.top;
}

int windowLeft(WINDOW* win) {
  auto it = state().windows.find(win);
  return it == state().windows.end() ? 0 : it->second.left;
}

void copyToScreen(WINDOW* win) {
  ScreenState& s = state();
  if (!s.image || !win) return;
  auto it = s.windows.find(win);
  if (it == s.windows.end()) return;
  int top = it->second.top, left = it->second.left;
  copywin(win, s.image, 0, 0, top, left, top + getmaxy(win) - 1, left + getmaxx(win) - 1, FALSE);
  wmove(s.image, top + getcury(win), left + getcurx(win));
}

void updateScreen() {
  ScreenState& s = state();
  if (!s.image) return;
  syncTerminalSize();
  if (!sizeFits()) {
    if (!s.tooSmall) {
      s.tooSmall = true;
      showTooSmall();
    }
    return;
  }
  if (s.tooSmall) {
    dropTypeAhead();
    s.tooSmall = false;
    s.askingQuit = false;
    redrawAll();
    return;
  }
  pnoutrefresh(s.image, 0, 0, 0, 0, shownRows() - 1, SCREEN_COLS - 1);
  doupdate();
}

void refreshWindow(WINDOW* win) {
  copyToScreen(win);
  updateScreen();
}

void eraseScreen() {
  if (state().image) werase(state().image);
}

SavedScreen::SavedScreen() {
  ScreenState& s = state();
  if (!s.image) return;
  copy_ = newpad(SCREEN_ROWS, SCREEN_COLS);
  if (copy_) copywin(s.image, copy_, 0, 0, 0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, FALSE);
}

SavedScreen::~SavedScreen() { restore(); }

void SavedScreen::restore() {
  ScreenState& s = state();
  if (!copy_) return;
  if (s.image) {
    copywin(copy_, s.image, 0, 0, 0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, FALSE);
    touchwin(s.image);
  }
  delwin(copy_);
  copy_ = nullptr;
}

void setAttr(WINDOW* win, std::uint8_t pc) {
  if (!win) return;
  attr_t attrs;
  short pair;
  cursesAttr(pc, attrs, pair);
  wattr_set(win, attrs, pair, nullptr);
  auto it = state().windows.find(win);
  if (it != state().windows.end()) it->second.attr = pc;
}

std::uint8_t windowAttr(WINDOW* win) {
  auto it = state().windows.find(win);
  return it == state().windows.end() ? std::uint8_t{0} : it->second.attr;
}

void putChar(WINDOW* win, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (!win || row < 0 || col < 0 || row >= getmaxy(win) || col >= getmaxx(win)) return;
  cchar_t cell = makeCell(glyph(ch), attr);
  mvwadd_wch(win, row, col, &cell);
}

void putText(WINDOW* win, int row, int col, std::string_view text, std::uint8_t attr) {
  if (!win) return;
  for (std::size_t i = 0; i < text.size(); ++i)
    putChar(win, row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
  wmove(win, row, std::min(col + static_cast<int>(text.size()), getmaxx(win) - 1));
}

void putUtf8Text(WINDOW* win, int row, int col, std::string_view text, std::uint8_t attr) {
  if (!win || row < 0 || row >= getmaxy(win)) return;
  int x = col;
  for (std::size_t i = 0; i < text.size() && x < getmaxx(win); ++x) {
    char32_t c = nextUtf8(text, i);
    const bool shows = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != U'\uFFFD' &&
                       (c < 0x80 || (state().utf8 && wcwidth(static_cast<wchar_t>(c)) == 1));
    if (x < 0) continue;
    cchar_t cell = makeCell(shows ? c : U'?', attr);
    mvwadd_wch(win, row, x, &cell);
  }
  wmove(win, row, std::min(x, getmaxx(win) - 1));
}

void putBlanks(WINDOW* win, int row, int col, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) putChar(win, row, col + i, ' ', attr);
}

bool addText(WINDOW* win, std::string_view text) {
  if (!win) return false;
  int rows = getmaxy(win), cols = getmaxx(win);
  int y = getcury(win), x = getcurx(win);
  std::uint8_t attr = windowAttr(win);
  for (char c : text) {
    if (y >= rows) return false;
    switch (c) {
      case '\n':
        putBlanks(win, y, x, cols - x, attr);
        ++y;
        x = 0;
        break;
      case '\r':
        x = 0;
        break;
      case '\b':
        if (x > 0) --x;
        break;
      case '\t':
        do {
          putChar(win, y, x, ' ', attr);
          ++x;
        } while (x % 8 != 0 && x < cols);
        break;
      default:
        putChar(win, y, x, static_cast<std::uint8_t>(c), attr);
        ++x;
        break;
    }
    if (x >= cols) {
      x = 0;
      ++y;
    }
  }
  if (y >= rows) {
    wmove(win, rows - 1, cols - 1);
    return y == rows && x == 0;
  }
  wmove(win, y, x);
  return true;
}

void drawFrame(WINDOW* win, int top, int left, int height, int width, std::uint8_t attr,
               FrameStyle style) {
  if (!win || height < 2 || width < 2) return;
  bool dbl = style == FrameStyle::Double;
  // CP437 frame characters: corners, horizontal, vertical.
  std::uint8_t tl = dbl ? 0xC9 : 0xDA, tr = dbl ? 0xBB : 0xBF, bl = dbl ? 0xC8 : 0xC0,
               br = dbl ? 0xBC : 0xD9, h = dbl ? 0xCD : 0xC4, v = dbl ? 0xBA : 0xB3;
  int bottom = top + height - 1, right = left + width - 1;
  if (state().utf8) {
    putChar(win, top, left, tl, attr);
    putChar(win, top, right, tr, attr);
    putChar(win, bottom, left, bl, attr);
    putChar(win, bottom, right, br, attr);
    for (int x = left + 1; x < right; ++x) {
      putChar(win, top, x, h, attr);
      putChar(win, bottom, x, h, attr);
    }
    for (int y = top + 1; y < bottom; ++y) {
      putChar(win, y, left, v, attr);
      putChar(win, y, right, v, attr);
    }
    return;
  }
  // Without UTF-8 the terminal's own line-drawing set, single lines only.
  attr_t attrs;
  short pair;
  cursesAttr(attr, attrs, pair);
  auto put = [&](int y, int x, chtype c) {
    if (y < 0 || x < 0 || y >= getmaxy(win) || x >= getmaxx(win)) return;
    mvwaddch(win, y, x, c | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  };
  put(top, left, ACS_ULCORNER);
  put(top, right, ACS_URCORNER);
  put(bottom, left, ACS_LLCORNER);
  put(bottom, right, ACS_LRCORNER);
  for (int x = left + 1; x < right; ++x) {
    put(top, x, ACS_HLINE);
    put(bottom, x, ACS_HLINE);
  }
  for (int y = top + 1; y < bottom; ++y) {
    put(y, left, ACS_VLINE);
    put(y, right, ACS_VLINE);
  }
}

void errorBeep() {
  if (screenActive()) beep();
}

void setCursorShape(CursorShape shape) {
  if (!screenActive()) return;
  curs_set(shape == CursorShape::Hidden ? 0 : shape == CursorShape::Underline ? 1 : 2);
}

void setResizeHook(ResizeHook hook) { state().hook = hook; }

QuitGuard setQuitGuard(QuitGuard guard) {
  QuitGuard old = state().quitGuard;
  state().quitGuard = guard;
  return old;
}

int readPcKey() {
  if (!screenActive()) return PK_NONE;
  int k = readRaw(-1);
  return k < 0 ? PK_NONE : k;
}

int readPcKeyTimed(int hundredths) {
  if (!screenActive()) return PK_NONE;
  int k = readRaw(hundredths < 0 ? 0 : hundredths * 10);
  return k < 0 ? PK_NONE : k;
}

int pollPcKey() {
  ScreenState& s = state();
  if (!screenActive()) return PK_NONE;
  const int escWait = s.keys->escWait();
  if (escWait > SEQUENCE_GAP_MS) s.keys->setEscWait(SEQUENCE_GAP_MS);
  const int k = readRaw(0);
  s.keys->setEscWait(escWait);
  return k < 0 ? PK_NONE : k;
}

void pauseHundredths(int hundredths) {
  if (hundredths <= 0) return;
  timespec ts{hundredths / 100, static_cast<long>(hundredths % 100) * 10000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace mrqp
