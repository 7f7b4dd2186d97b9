#include "screen.h"

#include <langinfo.h>
#include <termcap.h>  // tgetent: is the terminal type known, before curses starts
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

#include "cp437.h"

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
  WINDOW* input = nullptr;  // keyboard reads go through this never-drawn pad
  bool colour = false;
  bool utf8 = false;
  bool tooSmall = false;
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
  if (s.colour && !s.manyPairs && (effectiveAttr(pc, true) & 0x7F) == 0) {
    // Black on black would need pair 0, which is the terminal's default colours when there
    // are only 64 pairs: a blank on black shows the same.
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

bool sizeFits() { return LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS; }

// Follows the terminal's real size, also between key reads (a long transfer with a progress
// box reads no keys).
void syncTerminalSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row != LINES || ws.ws_col != COLS) resize_term(ws.ws_row, ws.ws_col);
}

void showTooSmall() {
  werase(stdscr);
  const char* lines[] = {"Terminal too small.", "Please enlarge it", "to 80 x 25 or more."};
  for (int i = 0; i < 3 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i], COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void redrawAll() {
  ScreenState& s = state();
  werase(stdscr);
  wnoutrefresh(stdscr);
  touchwin(s.image);
  clearok(curscr, TRUE);
  pnoutrefresh(s.image, 0, 0, 0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1);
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
  s.tooSmall = false;
  redrawAll();
  if (s.hook) s.hook();
}

int pcKeyFromCursesCode(wint_t code) {
  switch (code) {
    case KEY_HOME:
    case KEY_FIND:
      return PK_HOME;
    case KEY_END:
    case KEY_SELECT:
      return PK_END;
    case KEY_UP: return PK_UP;
    case KEY_DOWN: return PK_DOWN;
    case KEY_LEFT: return PK_LEFT;
    case KEY_RIGHT: return PK_RIGHT;
    case KEY_PPAGE: return PK_PGUP;
    case KEY_NPAGE: return PK_PGDN;
    case KEY_IC: return PK_INS;
    case KEY_DC: return PK_DEL;
    case KEY_BTAB: return PK_BACKTAB;
    case KEY_BACKSPACE: return PK_BACKSPACE;
    case KEY_ENTER: return PK_ENTER;
    default: break;
  }
  int c = static_cast<int>(code);
  if (c >= KEY_F(1) && c <= KEY_F(63)) return pcKeyForFunctionKey(c - KEY_F(0), state().linuxConsole);
  if (c > KEY_MAX) {
    // Keys the terminal description names beyond the standard set (xterm's modifiers).
    const char* name = keyname(c);
    if (name) {
      if (std::strcmp(name, "kLFT5") == 0) return PK_CTRL_LEFT;
      if (std::strcmp(name, "kRIT5") == 0) return PK_CTRL_RIGHT;
      if (std::strcmp(name, "kEND5") == 0) return PK_CTRL_END;
    }
  }
  return PK_NONE;
}

constexpr int TOO_SMALL_RECHECK_MS = 250;

// True when the keyboard's terminal has gone (its window closed, the line hung up): curses
// then returns at once, with no key, for ever.
bool inputGone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The terminal is gone: give it back as well as can be and end as a hang-up ends a program.
[[noreturn]] void endOnHangUp() {
  onKillingSignal(SIGHUP);  // dies here unless the hang-up signal is ignored
  endScreen();
  std::_Exit(128 + SIGHUP);
}

// One key from the terminal, waiting at most timeoutMs (negative: for ever). -1 when none.
int readRaw(int timeoutMs) {
  ScreenState& s = state();
  for (;;) {
    // While the terminal is too small, look at its size again every quarter second as well:
    // a resize signal that arrives while curses is busy drawing can be missed.
    wtimeout(s.input, s.tooSmall ? TOO_SMALL_RECHECK_MS : timeoutMs);
    wint_t ch = 0;
    int r = wget_wch(s.input, &ch);
    if (r == ERR) {
      if (inputGone()) endOnHangUp();
      if (s.tooSmall) {
        syncTerminalSize();
        if (sizeFits()) handleResize();
        continue;
      }
      if (timeoutMs >= 0) return -1;
      continue;  // interrupted by a signal
    }
    if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
      handleResize();
      continue;
    }
    if (s.tooSmall) continue;  // keys typed while nothing can be seen are dropped
    if (r == KEY_CODE_YES) return pcKeyFromCursesCode(ch);
    if (ch == 27) {
      // Esc followed at once by a digit is a function key, by "!" Shift-F9 (for terminals
      // that keep such keys for themselves); Esc alone has already waited out ESCDELAY.
      wtimeout(s.input, 0);
      wint_t next = 0;
      int r2 = wget_wch(s.input, &next);
      if (r2 == OK && next < 128 && pcKeyAfterEsc(static_cast<int>(next)) != PK_NONE)
        return pcKeyAfterEsc(static_cast<int>(next));
      if (r2 == OK) unget_wch(static_cast<wchar_t>(next));
      if (r2 == KEY_CODE_YES) ungetch(static_cast<int>(next));
      return PK_ESC;
    }
    if (ch == '\n' || ch == '\r') return PK_ENTER;
    if (ch >= 1 && ch < 128) return static_cast<int>(ch);
    // A character of the upper half of CP437 comes as its byte, as the PC gives it; one that
    // CP437 lacks cannot be stored anywhere and is refused here.
    if (ch >= 128) {
      if (std::optional<std::uint8_t> b = unicodeToCp437(static_cast<char32_t>(ch)); b && *b >= 128)
        return *b;
      errorBeep();
    }
    return PK_NONE;
  }
}

std::string termTypeText();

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
  set_escdelay(100);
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
  s.image = newpad(SCREEN_ROWS, SCREEN_COLS);
  s.input = newpad(1, 1);
  if (!s.image || !s.input) {
    endScreen();
    s.startError = "the screen's memory could not be had";
    return false;
  }
  keypad(s.input, TRUE);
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
  if (s.input) delwin(s.input);
  s.image = s.input = nullptr;
  curs_set(1);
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
               "%.*s: it needs a terminal with cursor addressing of at least 80 x 25 "
               "(TERM=xterm, for example).\n",
               n, program.data());
}

void leaveScreenForChild() {
  if (!screenActive()) return;
  restoreInfo().cursesUp = 0;
  def_prog_mode();
  endwin();
}

void returnFromChild() {
  if (!screenActive()) return;
  reset_prog_mode();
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
    s.tooSmall = false;
    redrawAll();
    return;
  }
  pnoutrefresh(s.image, 0, 0, 0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1);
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

void pauseHundredths(int hundredths) {
  if (hundredths <= 0) return;
  timespec ts{hundredths / 100, static_cast<long>(hundredths % 100) * 10000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace mrqp
