// The screen layer and the message box in a real terminal, through the screendemo program.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "messagebox.h"
#include "screen.h"
#include "tempdir.h"
#include "terminal.h"

namespace mrqp {
namespace {

using test::Screen;
using test::Terminal;
using test::TerminalOptions;

std::unique_ptr<Terminal> startDemo(std::vector<std::string> args, const std::string& term = "tmux-256color") {
  TerminalOptions o;
  o.argv = {std::string(MRQP_BIN_DIR) + "/screendemo"};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.term = term;
  auto t = std::make_unique<Terminal>(o);
  EXPECT_TRUE(t->started());
  return t;
}

TEST(MessageBox, GeometryColoursAndPrompt) {
  const std::string text = "Twenty characters!!!";  // 20 characters: box column 20
  auto t = startDemo({"box", "0", text});
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(12, 30, 20), text);
  EXPECT_EQ(s.cell(12, 30).pcAttr(), 0x0E);
  EXPECT_EQ(s.text(14, 27, 24), "Press enter to continue.");
  EXPECT_EQ(s.cell(14, 27).pcAttr(), 0x0E);
  EXPECT_EQ(s.text(10, 10, 1), "\u250C");  // single frame, rows 10-16, columns 10-70
  EXPECT_EQ(s.text(10, 70, 1), "\u2510");
  EXPECT_EQ(s.text(16, 10, 1), "\u2514");
  EXPECT_EQ(s.text(16, 70, 1), "\u2518");
  EXPECT_EQ(s.text(13, 10, 1), "\u2502");
  EXPECT_EQ(s.cell(10, 10).pcAttr(), 0x4F);
  EXPECT_EQ(s.cell(16, 40).pcAttr(), 0x4F);
  EXPECT_EQ(s.text(11, 11, 59), std::string(59, ' '));  // the inside is blank
  EXPECT_EQ(s.cell(11, 11).pcAttr(), 0x07);
  EXPECT_EQ(s.text(17, 10, 61), std::string(61, '.'));  // nothing below the box
  EXPECT_EQ(s.text(9, 10, 61), std::string(61, '.'));
  EXPECT_TRUE(t->waitForBells(1));
}

TEST(MessageBox, SecondLineStartsInTheFirstLinesColumn) {
  auto t = startDemo({"box", "0", "Twenty characters!!!", "A second line that is rather longer"});
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  const Screen& s = t->last();
  EXPECT_EQ(s.text(13, 30, 35), "A second line that is rather longer");
  EXPECT_EQ(s.text(15, 27, 24), "Press enter to continue.");
  EXPECT_EQ(s.text(17, 10, 1), "\u2514");  // 8 lines high
  EXPECT_EQ(s.text(18, 10, 61), std::string(61, '.'));
}

TEST(MessageBox, KindsPromptsAndBeeps) {
  struct Case {
    const char* kind;
    const char* prompt;
    int column;
    int bells;
  } cases[] = {
      {"1", "Please Stand By.", 32, 0},
      {"2", "Please enter choice.", 32, 1},
      {"3", "Press 'Y' to continue, 'N' to return.", 22, 1},
      {"7", "Please Stand By.", 32, 0},  // any other kind stands by
  };
  for (const Case& c : cases) {
    auto t = startDemo({"box", c.kind, "Reading radio personality."});
    ASSERT_TRUE(t->waitFor(c.prompt)) << c.kind << "\n" << t->last().dump();
    std::string prompt = c.prompt;
    EXPECT_EQ(t->last().text(14, c.column, static_cast<int>(prompt.size())), prompt) << c.kind;
    // "Reading radio personality." has 26 characters: box column 17, screen column 27.
    EXPECT_EQ(t->last().text(12, 27, 26), "Reading radio personality.");
    // The box did not wait: the demo already reads the next key with the box still shown.
    t->key("y");
    ASSERT_TRUE(t->waitForRow(0, "after: 121 shown: 1")) << t->last().dump();
    EXPECT_FALSE(t->last().contains(c.prompt)) << "the next update removes the box";
    EXPECT_EQ(t->last().text(12, 10, 61), std::string(61, '.'));
    EXPECT_EQ(t->bells(), c.bells) << c.kind;
    t->key("Enter");
    EXPECT_EQ(t->waitExit(), 0);
  }
}

TEST(MessageBox, WaitIsClosedByAnyKeyAndSwallowsIt) {
  auto t = startDemo({"box", "0", "File does not exist."});
  ASSERT_TRUE(t->waitFor("Press enter to continue."));
  t->key("x");
  t->key("z");
  ASSERT_TRUE(t->waitForRow(0, "after: 122 ")) << t->last().dump();  // "z", not "x"
  t->key("Enter");
  EXPECT_EQ(t->waitExit(), 0);
}

TEST(MessageBox, ATextTooLongForTheBoxIsNotShown) {
  std::string text(62, 'L');
  auto t = startDemo({"box", "1", text, "second"});
  ASSERT_TRUE(t->waitFor("Please Stand By.")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("LLLL"));
  EXPECT_FALSE(t->last().contains("second"));  // it would start left of the box as well
}

TEST(MessageBox, ProgressShowsTheBarAndTheCount) {
  auto t = startDemo({"progress", "256", "512"});
  ASSERT_TRUE(t->waitFor("Please Stand By.")) << t->last().dump();
  EXPECT_TRUE(t->last().contains("Reading radio personality."));
  std::string bar;
  for (int i = 0; i < 16; ++i) bar += "\u2588";
  for (int i = 0; i < 16; ++i) bar += "\u2591";
  EXPECT_TRUE(t->last().contains(bar + " 256 of 512")) << t->last().dump();
  EXPECT_EQ(t->bells(), 0);
}

TEST(MessageBox, WithoutColoursTheFrameIsReverseVideo) {
  auto t = startDemo({"box", "0", "File is not correct type."}, "xterm-mono");
  ASSERT_TRUE(t->waitFor("Press enter to continue.")) << t->last().dump();
  EXPECT_TRUE(t->last().cell(10, 10).reverse);
  EXPECT_FALSE(t->last().cell(12, 30).reverse);
  EXPECT_TRUE(t->last().cell(12, 30).bold);  // 14: the bright bit as bold
}

// Every key that answers a Y/N question: Esc and F10 (Esc 0 too) answer No, like N.
TEST(YesNoQuestion, EscAndF10AnswerNoAndOtherKeysAreIgnored) {
  struct Case {
    std::vector<std::string> keys;
    const char* answer;
  } cases[] = {
      {{"y"}, "answer: 1"},         {{"Y"}, "answer: 1"},
      {{"n"}, "answer: 0"},         {{"N"}, "answer: 0"},
      {{"Escape"}, "answer: 0"},    {{"F10"}, "answer: 0"},
      {{"Escape", "0"}, "answer: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.back());
    auto t = startDemo({"ask", "2", "Press 'Y' to Delete, 'N' to quit."});
    ASSERT_TRUE(t->waitFor("Please enter choice.")) << t->last().dump();
    // Keys that do not answer leave the question waiting.
    t->keys({"x", "Enter", "F1"});
    for (const std::string& k : c.keys) t->key(k);
    ASSERT_TRUE(t->waitForRow(0, c.answer)) << t->last().dump();
    EXPECT_FALSE(t->last().contains("Please enter choice."));
    t->keys({"Enter", "Enter"});
    EXPECT_EQ(t->waitExit(), 0);
  }
}

TEST(YesNoQuestion, AResizeDrawsTheQuestionAgainAndAYTypedWhileItIsNotShownIsDropped) {
  for (const char* kind : {"2", "3"}) {
    SCOPED_TRACE(kind);
    auto t = startDemo({"ask", kind, "Radio/personality mismatch. Only 2 chans active"});
    const std::string prompt(messagePrompt(std::atoi(kind)));
    ASSERT_TRUE(t->waitFor(prompt)) << t->last().dump();
    t->resize(60, 20);
    ASSERT_TRUE(t->waitFor("Terminal too small.")) << t->last().dump();
    t->key("y");  // typed at the notice: the question cannot be seen
    t->resize(80, 25);
    ASSERT_TRUE(t->waitFor(prompt)) << t->last().dump();
    EXPECT_TRUE(t->last().contains("Radio/personality mismatch. Only 2 chans active"));
    EXPECT_EQ(t->last().row(0).find("answer:"), std::string::npos) << t->last().dump();
    t->key("n");
    ASSERT_TRUE(t->waitForRow(0, "answer: 0")) << t->last().dump();
    t->keys({"Enter", "Enter"});
    EXPECT_EQ(t->waitExit(), 0);
  }
}

TEST(YesNoQuestion, AnswerOfEachKey) {
  EXPECT_EQ(yesNoAnswer('y'), std::optional<bool>(true));
  EXPECT_EQ(yesNoAnswer('Y'), std::optional<bool>(true));
  for (int k : {int('n'), int('N'), PK_ESC, PK_F10}) EXPECT_EQ(yesNoAnswer(k), std::optional<bool>(false)) << k;
  for (int k : {int('x'), PK_ENTER, PK_F1, PK_F2, PK_NONE}) EXPECT_EQ(yesNoAnswer(k), std::nullopt) << k;
}

// Attribute 0 is black on black: text in it cannot be seen (the screens hide labels so), also
// on terminals with only 64 colour pairs, where pair 0 is the terminal's own default colours.
TEST(Screen, AttributeZeroHidesTextOnEveryColourTerminal) {
  for (const char* term : {"tmux-256color", "xterm"}) {
    auto t = startDemo({"text", "0", "HIDDEN"}, term);
    ASSERT_TRUE(t->waitForRow(1, "....")) << term << "\n" << t->last().dump();
    const Screen& s = t->last();
    for (int c = 10; c < 16; ++c) {
      const test::Cell& cell = s.cell(2, c);
      EXPECT_EQ(cell.bg, 0) << term << " column " << c;  // black, not the default background
      EXPECT_TRUE(cell.ch == U' ' || cell.fg == 0) << term << " column " << c;
    }
    t->key("Enter");
    t->key("Enter");
    EXPECT_EQ(t->waitExit(), 0);
  }
}

TEST(Screen, AChildProgramGetsTheTerminalAndTheScreenComesBack) {
  auto t = startDemo({"child", "-"});
  ASSERT_TRUE(t->waitFor("CHILD RAN")) << t->last().dump();
  EXPECT_FALSE(t->last().contains("....."));
  t->key("Enter");
  ASSERT_TRUE(t->waitForRow(12, std::string(80, '.'))) << t->last().dump();
  EXPECT_FALSE(t->last().contains("CHILD RAN"));
  t->key("a");
  ASSERT_TRUE(t->waitForRow(0, "after: 97 shown: 1")) << t->last().dump();
  t->key("Enter");
  EXPECT_EQ(t->waitExit(), 0);
}

bool hasMode(const std::string& modes, const std::string& mode) {
  std::string all = " " + modes;
  for (char before : {' ', '\n'})
    for (char after : {' ', '\n'})
      if (all.find(before + mode + after) != std::string::npos) return true;
  return false;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A screen program killed while its screen is up gives the terminal back as it found it
// (line editing, echo, the normal screen and the cursor) and still dies of the signal.
TEST(Screen, AKillingSignalGivesTheTerminalBack) {
  struct Case {
    int sig;
    int status;
  } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
  for (const Case& c : cases) {
    test::TempDir dir;
    TerminalOptions o;
    // The program runs under a shell that keeps its pid and, once it has died, the terminal's
    // modes; then it waits for Enter, so that the terminal can be looked at before it goes.
    o.argv = {"/bin/sh", "-c",
              "exec 3<&0; \"$@\" <&3 3<&- & p=$!; echo $p > \"$0/pid\"; wait $p; s=$?; "
              "stty -a > \"$0/modes.tmp\"; mv \"$0/modes.tmp\" \"$0/modes\"; read -r _; exit $s",
              dir.path(), std::string(MRQP_BIN_DIR) + "/screendemo", "box", "0",
              "Killed while shown."};
    Terminal t(o);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Press enter to continue.")) << t.last().dump();
    int pid = 0;
    std::ifstream(dir.file("pid")) >> pid;
    ASSERT_GT(pid, 1);
    ASSERT_EQ(kill(pid, c.sig), 0);
    std::string modes;
    for (int k = 0; k < 800 && modes.empty(); ++k) {
      if (k) usleep(25000);
      modes = readAll(dir.file("modes"));
    }
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
      EXPECT_TRUE(hasMode(modes, mode)) << c.sig << " " << mode << "\n" << modes;
    // The normal screen, the cursor shown, cursor keys in their normal mode (tmux may still be
    // reading the last bytes the program wrote).
    const std::string wanted = "0 1 0";
    std::string flags;
    for (int k = 0; k < 400 && flags != wanted; ++k) {
      if (k) usleep(25000);
      flags = t.paneInfo("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}");
    }
    EXPECT_EQ(flags, wanted) << c.sig;
    t.key("Enter");
    EXPECT_EQ(t.waitExit(), c.status) << c.sig;
  }
}

// The terminal window is closed while a box waits for a key, and the program ignores the
// hang-up signal: it must still end instead of spinning on a keyboard that has gone.
TEST(Screen, AClosedTerminalEndsTheProgram) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  std::string slave = ::ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
  std::string prog = std::string(MRQP_BIN_DIR) + "/screendemo";
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(master);
    ::setsid();
    int fd = ::open(slave.c_str(), O_RDWR);
    if (fd < 0) ::_exit(100);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::signal(SIGHUP, SIG_IGN);
    ::setenv("TERM", "xterm", 1);
    ::execl(prog.c_str(), prog.c_str(), "box", "0", "Waiting for a key", static_cast<char*>(nullptr));
    ::_exit(101);
  }
  // Wait until the box is drawn, then close the terminal.
  std::string seen;
  for (int i = 0; i < 200 && seen.find("Press enter") == std::string::npos; ++i) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<std::size_t>(n));
    }
  }
  ASSERT_NE(seen.find("Press enter"), std::string::npos);
  ::close(master);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 300 && done == 0; ++i) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the program kept running after its terminal closed";
  }
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

TEST(MessageBoxLayout, Columns) {
  EXPECT_EQ(messageTextColumn(std::string(20, 'x')), 20);
  EXPECT_EQ(messageTextColumn(std::string(59, 'x')), 1);
  EXPECT_EQ(messageTextColumn(std::string(61, 'x')), 0);
  EXPECT_EQ(messageTextColumn(std::string(62, 'x')), -1);
  EXPECT_EQ(messagePromptColumn(MB_WAIT), 17);
  EXPECT_EQ(messagePromptColumn(MB_STANDBY), 22);
  EXPECT_EQ(messagePromptColumn(MB_CHOICE), 22);
  EXPECT_EQ(messagePromptColumn(MB_YES_NO), 12);
  EXPECT_EQ(messagePrompt(9), "Please Stand By.");
}

TEST(Attributes, MonochromeRule) {
  EXPECT_EQ(effectiveAttr(0x4F, false), 0x70);
  EXPECT_EQ(effectiveAttr(0x30, false), 0x70);
  EXPECT_EQ(effectiveAttr(0x0E, false), 0x0E);
  EXPECT_EQ(effectiveAttr(0x4F, true), 0x4F);
  EXPECT_EQ(effectiveAttr(0x00, false), 0x00);
}

}  // namespace
}  // namespace mrqp
