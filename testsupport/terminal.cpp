/*
 * Runs a program inside a detached tmux server so that a test can type at it and look at what it
 * shows. The constructor starts tmux with a small waiting shell, connects a log of the pane's
 * output and only then releases the program. Keys, captures and cursor queries are separate tmux
 * commands run through spawnAndWait. A capture goes through parseCapture into cells with colours
 * and attributes, and the screen waits poll such captures until a condition holds on a still
 * screen. Bells and the exit status come from files in the temporary folder instead.
 */
#include "terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "cp437.h"
#include "tempdir.h"

extern char** environ;

namespace mrqp::test {

namespace {

// One UTF-8 character from text at i (advancing i); U+FFFD for a bad sequence.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  // The caller must pass i inside text. The lead byte gives the number of continuation bytes and
  // the mask keeps its payload bits: E2 94 98 starts as 2, becomes 0x94 and ends as U+2518. A byte
  // that breaks the sequence is left unread, so the next call starts on it.
  auto b = static_cast<unsigned char>(text[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c;
}

// Applies one SGR parameter list to the pen. An empty parameter counts as 0, so a bare ESC[m
// resets everything, and codes without a branch change nothing.
void applySgr(Cell& pen, std::string_view params) {
  std::vector<int> p;
  std::size_t i = 0;
  while (i <= params.size()) {
    std::size_t j = params.find_first_of(";:", i);
    if (j == std::string_view::npos) j = params.size();
    p.push_back(j > i ? std::atoi(std::string(params.substr(i, j - i)).c_str()) : 0);
    i = j + 1;
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    int v = p[k];
    if (v == 0) pen = Cell{};
    else if (v == 1) pen.bold = true;
    else if (v == 4) pen.underline = true;
    else if (v == 7) pen.reverse = true;
    else if (v == 22) pen.bold = false;
    else if (v == 24) pen.underline = false;
    else if (v == 27) pen.reverse = false;
    else if (v >= 30 && v <= 37) pen.fg = v - 30;
    else if (v == 39) pen.fg = -1;
    else if (v >= 40 && v <= 47) pen.bg = v - 40;
    else if (v == 49) pen.bg = -1;
    else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = p[k + 2];
      // Steps over the 5 and the index: in 38;5;1 the last 1 selects colour 1 and must not switch
      // on bold as well.
      k += 2;
    } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
      k += 4;  // direct colour: not used by the suite
    }
  }
}

// The VT100 line-drawing set, which tmux reports between SO and SI.
char32_t lineDrawing(char32_t c) {
  switch (c) {
    case 'j': return U'\u2518';
    case 'k': return U'\u2510';
    case 'l': return U'\u250C';
    case 'm': return U'\u2514';
    case 'n': return U'\u253C';
    case 'q': return U'\u2500';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'v': return U'\u2534';
    case 'w': return U'\u252C';
    case 'x': return U'\u2502';
    case 'a': return U'\u2592';
    case '`': return U'\u25C6';
    case 'f': return U'\u00B0';
    case 'g': return U'\u00B1';
    case '~': return U'\u00B7';
    case '0': return U'\u2588';
    default: return c;
  }
}

// The status is the exit code, 128 plus the signal number for a killed child, or -1 when the pipe
// or the spawn failed.
struct Spawned {
  int status = -1;
  std::string out;
};

Spawned spawnAndWait(const std::vector<std::string>& args) {
  Spawned result;
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The copy made by dup2 stays open across exec, while the original pipe ends are close-on-exec
  // and vanish from the child.
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // While the parent held its own write end, the read loop below would never see end of file.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    return result;
  }
  // The pipe is drained before waitpid, since a child with much output would block on a full pipe
  // and never exit.
  char buf[4096];
  for (;;) {
    ssize_t n = read(pipefd[0], buf, sizeof buf);
    if (n > 0) result.out.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(pipefd[0]);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return result;
}

// Single-quotes s for a shell. An inner quote closes the string, adds an escaped quote and reopens
// it, so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::uint8_t Cell::pcAttr() const {
  // curses colour number to PC colour number
  static constexpr int PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Both indexes keep only the low three bits, and brightness returns as bit 3 of the foreground.
  // Bright blue (12) on the default background gives PC[4] = 1, then 9, so the attribute is 0x09.
  // A bright background loses its brightness, which leaves bit 7 clear.
  int f = fg < 0 ? 7 : PC[fg & 7];
  int b = bg < 0 ? 0 : PC[bg & 7];
  if (bold || (fg >= 8 && fg < 16)) f |= 8;
  return static_cast<std::uint8_t>((b << 4) | f);
}

std::string Screen::row(int r) const {
  std::string out;
  if (r < 0 || r >= rows()) return out;
  for (const Cell& c : cells[static_cast<std::size_t>(r)]) appendUtf8(out, c.ch);
  return out;
}

std::string Screen::text(int r, int c, int len) const {
  std::string out;
  if (r < 0 || r >= rows()) return out;
  // Columns outside the screen are skipped, so the result can be shorter than len.
  for (int k = c; k < c + len && k < cols(); ++k)
    if (k >= 0) appendUtf8(out, cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)].ch);
  return out;
}

const Cell& Screen::cell(int r, int c) const {
  // Static, so the reference returned for a position off the screen stays valid; it reads as a
  // default blank.
  static const Cell outside{};
  if (r < 0 || r >= rows() || c < 0 || c >= cols()) return outside;
  return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

// Searches row by row, so text that wraps onto the next row is not found.
bool Screen::contains(std::string_view utf8) const {
  for (int r = 0; r < rows(); ++r)
    if (row(r).find(utf8) != std::string::npos) return true;
  return false;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 0; r < rows(); ++r) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + row(r) + "|\n";
  }
  return out;
}

// Replays the capture into a grid that starts out blank. The pen and the line-drawing state carry
// over line ends, because only their own control codes change them. Characters past the last
// column are dropped, and so are lines past the last row.
Screen parseCapture(std::string_view text, int rows, int cols) {
  Screen s;
  s.cells.assign(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(cols)));
  Cell pen;
  bool lines = false;  // inside SO ... SI: the line-drawing set
  int r = 0, c = 0;
  std::size_t i = 0;
  while (i < text.size() && r < rows) {
    char ch = text[i];
    if (ch == '\x0E' || ch == '\x0F') {
      lines = ch == '\x0E';
      ++i;
      continue;
    }
    if (ch == '\n') {
      ++r;
      c = 0;
      ++i;
      continue;
    }
    if (ch == '\033') {
      if (i + 1 < text.size() && text[i + 1] == '[') {
        // Parameters run up to a final byte in 0x40..0x7E. Only the final m has an effect; other
        // sequences are consumed so that their bytes don't land in cells.
        std::size_t j = i + 2;
        while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
        if (j < text.size() && text[j] == 'm') applySgr(pen, text.substr(i + 2, j - i - 2));
        i = j + 1;
      } else if (i + 1 < text.size() && text[i + 1] == ']') {
        std::size_t j = text.find('\a', i);  // an OSC sequence, skipped
        i = j == std::string_view::npos ? text.size() : j + 1;
      } else {
        i += 2;
      }
      continue;
    }
    char32_t u = decodeUtf8(text, i);
    if (lines) u = lineDrawing(u);
    if (c < cols) {
      Cell cell = pen;
      cell.ch = u;
      s.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell;
    }
    ++c;
  }
  return s;
}

Terminal::Terminal(const TerminalOptions& options) {
  dir_ = tmp_.path();
  // The server's socket lives in the test's own folder, so it goes with it; a folder whose path
  // is too long for a socket name falls back to a unique name in tmux's own folder.
  if (dir_.size() + 5 < 100) {
    // The 5 is the length of "/sock": a 94-character folder gives a 99-character path and still
    // fits, one of 95 takes the fallback.
    socketFlag_ = "-S";
    socket_ = dir_ + "/sock";
  } else {
    // The counter separates terminals within one process and the process id separates test
    // processes running side by side.
    static std::atomic<int> counter{0};
    socketFlag_ = "-L";
    socket_ = "mrqp-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
  }
  std::ofstream conf(dir_ + "/tmux.conf");
  // remain-on-exit keeps the pane after the program ends, so its last screen can still be
  // captured.
  conf << "set -g status off\n"
          "set -g remain-on-exit on\n"
          "set -g default-terminal " << options.term << "\n"
          "set -g history-limit 100\n"
          "set -g escape-time 10\n";
  // Closing flushes the file, which has to be complete before tmux reads it.
  conf.close();
  // The 0 keeps an LC_ALL that is already set; tmux inherits the value through environ.
  setenv("LC_ALL", "C.UTF-8", 0);

  // The program starts only after the output pipe is in place, so every byte it writes
  // (bells included) is seen: a small shell waits for one line first.
  std::vector<std::string> args = {"-f", dir_ + "/tmux.conf", "new-session", "-d", "-s", "t",
                                   "-x", std::to_string(options.cols), "-y",
                                   std::to_string(options.rows)};
  if (!options.cwd.empty()) {
    args.push_back("-c");
    args.push_back(options.cwd);
  }
  // The shell also keeps the program's exit status in a file: tmux reports a dead pane's
  // status only once it has reaped the child, which it does not always do promptly.
  args.insert(args.end(), {"/bin/sh", "-c",
                           "stty -echo; read -r _; stty echo; \"$@\"; s=$?; "
                           "echo $s > " + quote(dir_ + "/status.tmp") + "; mv " +
                               quote(dir_ + "/status.tmp") + " " + quote(dir_ + "/status"),
                           "sh",
                           "/usr/bin/env", "TERM=" + options.term, "LC_ALL=C.UTF-8"});
  // Everything after the word sh becomes the shell's "$@", so spaces and quotes in these values
  // reach the program untouched. env takes assignments in order, so an entry here overrides the
  // TERM or LC_ALL before it.
  for (const auto& [k, v] : options.env) args.push_back(k + "=" + v);
  args.insert(args.end(), options.argv.begin(), options.argv.end());
  target_ = "t:0.0";
  // started_ stays false on failure, and the destructor then has no server to end.
  if (tmux(args) != 0) return;
  tmux({"pipe-pane", "-t", target_, "cat >> " + quote(dir_ + "/output")});
  // The pipe is open once tmux has started its command; then let the program start.
  for (int k = 0; k < 200 && display("#{pane_pipe}") != "1"; ++k) sleepMs(10);
  sleepMs(20);
  // This Enter is the line the shell's read waits for; echo is off, so it leaves no mark on the
  // screen.
  tmux({"send-keys", "-t", target_, "Enter"});
  started_ = true;
}

Terminal::~Terminal() {
  // The destructor body runs before tmp_ is destroyed, so the server is told to end before its
  // folder is removed.
  if (started_) tmux({"kill-server"});
}

int Terminal::tmux(const std::vector<std::string>& args, std::string* out) {
  std::vector<std::string> full = {"tmux", socketFlag_, socket_};
  full.insert(full.end(), args.begin(), args.end());
  Spawned r = spawnAndWait(full);
  if (out) *out = r.out;
  return r.status;
}

std::string Terminal::display(const std::string& format) {
  std::string out;
  tmux({"display-message", "-p", "-t", target_, format}, &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void Terminal::keys(std::initializer_list<std::string_view> names) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  for (std::string_view n : names) args.emplace_back(n);
  tmux(args);
}

void Terminal::type(std::string_view text) {
  // The -l flag turns off key-name lookup: "Enter" arrives as five letters, not as a key press.
  tmux({"send-keys", "-t", target_, "-l", std::string(text)});
}

Screen Terminal::capture() {
  std::string size = display("#{pane_height} #{pane_width}");
  // If the size query yields nothing, both stay 0 and the result is a screen without rows.
  int rows = 0, cols = 0;
  std::sscanf(size.c_str(), "%d %d", &rows, &cols);
  std::string out;
  tmux({"capture-pane", "-p", "-e", "-N", "-t", target_}, &out);
  last_ = parseCapture(out, rows, cols);
  return last_;
}

// The condition is tested before the clock, so even a timeout of 0 looks at the screen once.
bool Terminal::waitUntil(const std::function<bool(const Screen&)>& pred, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (pred(capture())) {
      // The terminal may be in the middle of an update: take the screen once it is still.
      std::string seen = last_.dump();
      sleepMs(30);
      // Success needs the condition to hold in two captures 30 ms apart with the same text. Once
      // the deadline has passed, the second hold is enough, so a screen that keeps changing can't
      // stall the wait. dump() holds characters only, so a change of colour alone doesn't count as
      // movement.
      if (pred(capture()) && (last_.dump() == seen || std::chrono::steady_clock::now() >= end))
        return true;
      continue;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    sleepMs(25);
  }
}

bool Terminal::waitFor(std::string_view text, int timeoutMs) {
  return waitUntil([&](const Screen& s) { return s.contains(text); }, timeoutMs);
}

bool Terminal::waitForRow(int row, std::string_view text, int timeoutMs) {
  return waitUntil([&](const Screen& s) { return s.row(row).find(text) != std::string::npos; },
                   timeoutMs);
}

bool Terminal::waitForGone(std::string_view text, int timeoutMs) {
  return waitUntil([&](const Screen& s) { return !s.contains(text); }, timeoutMs);
}

void Terminal::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "t:0", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::pair<int, int> Terminal::cursor() {
  std::string s = display("#{cursor_y} #{cursor_x}");
  // Both stay -1 when tmux gives no answer.
  int r = -1, c = -1;
  std::sscanf(s.c_str(), "%d %d", &r, &c);
  return {r, c};
}

bool Terminal::cursorVisible() { return display("#{cursor_flag}") == "1"; }

std::string Terminal::output() {
  std::ifstream in(dir_ + "/output", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Terminal::bells() {
  std::string data = output();
  int n = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\a') continue;
    // A BEL that ends an operating-system command is not a bell.
    std::size_t osc = data.rfind("\033]", i);
    std::size_t end = data.rfind('\a', i == 0 ? 0 : i - 1);
    // A BEL closes an OSC if one began before it with no other BEL or ESC in between. In ESC]0;t
    // BEL BEL the first ends the title and the second counts, because the nearest earlier BEL lies
    // after the OSC start. An ESC in between means the OSC was already over, as with ESC \.
    bool inOsc = osc != std::string::npos && (end == std::string::npos || end < osc || i == 0) &&
                 data.find('\033', osc + 2) > i;
    if (!inOsc) ++n;
  }
  return n;
}

bool Terminal::waitForBells(int n, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (bells() < n) {
    if (std::chrono::steady_clock::now() >= end) return false;
    sleepMs(25);
  }
  return true;
}

void Terminal::hangUp() {
  if (started_) tmux({"kill-server"});
  // Keeps the destructor from ending the server a second time and makes running() false.
  started_ = false;
}

bool Terminal::running() {
  // The shell writes status.tmp and renames it, so once this file exists it already holds the
  // whole number.
  std::ifstream in(dir_ + "/status");
  return started_ && !in;
}

int Terminal::waitExit(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::ifstream in(dir_ + "/status");
    int status = -1;
    if (in >> status) return status;
    if (std::chrono::steady_clock::now() >= end) return -1;
    sleepMs(25);
  }
}

}  // namespace mrqp::test
