#pragma once
// A program running in a real terminal for tests: a detached tmux session of a given size on
// its own server socket, so parallel tests never meet. Keys are typed with tmux's key names,
// the screen is read back as text rows and as cells with their colours, and the program's
// exit status and terminal bells are available.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tempdir.h"

namespace mrqp::test {

// One character cell as the terminal shows it. Colours are curses colour numbers 0..7
// (black, red, green, yellow, blue, magenta, cyan, white), 8..15 for the bright ones, -1 the
// terminal's default.
struct Cell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;

  // The PC attribute this cell shows (default colours read as light grey on black, bold as the
  // bright bit); reverse video is not folded in.
  std::uint8_t pcAttr() const;
};

struct Screen {
  std::vector<std::vector<Cell>> cells;  // rows x columns

  int rows() const { return static_cast<int>(cells.size()); }
  int cols() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
  // Row r as UTF-8 (trailing blanks kept); empty outside the screen.
  std::string row(int r) const;
  // len characters from (r, c) as UTF-8.
  std::string text(int r, int c, int len) const;
  const Cell& cell(int r, int c) const;
  bool contains(std::string_view utf8) const;
  // The whole screen, one line per row, for failure messages.
  std::string dump() const;
};

struct TerminalOptions {
  std::vector<std::string> argv;  // argv[0] is the program path
  std::vector<std::pair<std::string, std::string>> env;  // added to the test's environment
  std::string cwd;                // working folder (empty: the test's own)
  int cols = 80;
  int rows = 25;
  std::string term = "tmux-256color";  // TERM inside; "xterm-mono" gives no colours
};

class Terminal {
 public:
  explicit Terminal(const TerminalOptions& options);
  ~Terminal();  // ends the program and the tmux server
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return started_; }

  // Keys by tmux name ("F1", "Enter", "Escape", "Tab", "BTab", "S-F9", "C-Left", "PPage",
  // "NPage", "BSpace", "DC", "IC", "Up", "C-x", ...), sent in one go.
  void keys(std::initializer_list<std::string_view> names);
  void key(std::string_view name) { keys({name}); }
  // Literal text typed as it is.
  void type(std::string_view text);

  Screen capture();
  // Polls until pred holds for the screen and the screen has stopped changing; false after
  // timeoutMs.
  bool waitUntil(const std::function<bool(const Screen&)>& pred, int timeoutMs = 20000);
  bool waitFor(std::string_view text, int timeoutMs = 20000);
  bool waitForRow(int row, std::string_view text, int timeoutMs = 20000);  // row contains text
  // Polls until text is gone from the screen.
  bool waitForGone(std::string_view text, int timeoutMs = 20000);
  // The last screen captured by a wait (for failure messages).
  const Screen& last() const { return last_; }

  void resize(int cols, int rows);

  // Cursor position (row, column) and whether it is shown.
  std::pair<int, int> cursor();
  bool cursorVisible();

  // BEL characters the program has written so far; waitForBells polls until at least n.
  int bells();
  bool waitForBells(int n, int timeoutMs = 20000);

  // Every byte the program has written to the terminal so far.
  std::string output();

  // A tmux format of the pane ("#{pane_tty}", "#{alternate_on}", ...).
  std::string paneInfo(const std::string& format) { return display(format); }

  // Closes the pseudo-terminal under the program, as closing a terminal window does (the
  // tmux server ends).
  void hangUp();

  bool running();
  // Waits until the program has ended; its exit status (or 128 + signal), -1 on time-out.
  int waitExit(int timeoutMs = 20000);

 private:
  int tmux(const std::vector<std::string>& args, std::string* out = nullptr);
  std::string display(const std::string& format);

  TempDir tmp_;  // configuration, output log and exit status
  std::string socketFlag_;
  std::string socket_;
  std::string dir_;
  std::string target_;
  bool started_ = false;
  Screen last_;
};

// Parses the output of "tmux capture-pane -p -e -N" for a pane of the given size.
Screen parseCapture(std::string_view text, int rows, int cols);

}  // namespace mrqp::test
