// The converter program itself: run in a folder of its own, once with standard input that is
// not a terminal, and once in a terminal (tmux on a pseudo-terminal) where it waits for a key.

#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tempdir.h"

namespace {

using mrqp::test::TempDir;

// MRQP_BIN_DIR has to be defined by the build as a string literal naming the folder of the built
// program.
const std::string BIN = std::string(MRQP_BIN_DIR) + "/mrqpconv";

// Ends in two spaces: one closes the last line of printWelcome, the other is written by main after
// waitForKey returns.
const char* const WELCOME =
    "\n\n\n Welcome to HKT's MRQ Plus Programmer file converter Version 2.0\n\n "
    "This program will take all the files with  '.MQS' or '.MRQ' extensions in the\n "
    "current directory and write them to a file with a '.MQP' extension which can\n "
    "be used by the new MRQ Plus Programmer.  The old file will not be disturbed,\n "
    "and can still be used by the old PC programmer.\n\n\n "
    "If for some reason you want to bail out of the program at any time,\n "
    "type in Control-c and it will stop.  Note that any files already\n "
    "converted will stay that way...\n\n\n "
    "Type Enter to continue\n\n  ";

// The content is all zeros, because these tests depend on the size of an .MQS file and not on what
// it holds.
void writeFile(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, '\0');
}

// A missing file reads as an empty string, so the size checks below fail for it just as they do
// for an empty one.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Result {
  // Stays -1 when the fork or the wait fails or a signal ended the program, which no expected
  // status matches.
  int status = -1;
  std::string out;
};

// Runs the program in `dir` with standard input from /dev/null.
Result runIn(const std::string& dir, const std::string& out_path) {
  // A child process is needed because the program works on its current folder: chdir in the child
  // leaves the test's own folder as it was.
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 125 and 126 differ from the program's own 0 and 1, so a failed setup or exec cannot pass for
    // a result. _exit leaves without flushing stdio buffers copied from the parent, which would
    // otherwise print test output twice.
    if (in < 0 || out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::execl(BIN.c_str(), "mrqpconv", static_cast<char*>(nullptr));
    ::_exit(126);
  }
  Result r;
  int st = 0;
  // The output file is read after this wait, when the program has ended and written everything.
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = readText(out_path);
  return r;
}

TEST(MrqpconvProgram, AllConverted) {
  // The captured output goes to a second folder, so that it does not lie among the files being
  // converted.
  TempDir dir, logs;
  writeFile(dir.file("OLD.MQS"), 1424);
  writeFile(dir.file("NEW.mrq"), 796);
  Result r = runIn(dir.path(), logs.file("out"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(WELCOME) +
                       "Converting OLD.MQS\n Converting NEW.mrq\n "
                       "\n\nAll files converted successfully\n ");
  EXPECT_EQ(readText(dir.file("OLD.MQP")).size(), 1278u);
  EXPECT_EQ(readText(dir.file("NEW.MQP")).size(), 1278u);
}

TEST(MrqpconvProgram, AFailedFileGivesStatusOne) {
  TempDir dir, logs;
  writeFile(dir.file("GOOD.MQS"), 1434);
  // 1420 bytes is between accepted sizes (1408 and 1434 convert), so this file is refused for not
  // matching a format, not for being too large.
  writeFile(dir.file("WRONG.MQS"), 1420);
  Result r = runIn(dir.path(), logs.file("out"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(WELCOME) +
                       "Converting GOOD.MQS\n "
                       "Converting WRONG.MQS\n  Invalid file size for WRONG.MQS \n "
                       "\n\n1 of 2 files could not be converted\n ");
  EXPECT_EQ(readText(dir.file("GOOD.MQP")).size(), 1278u);
  EXPECT_FALSE(std::ifstream(dir.file("WRONG.MQP")).good());
}

// --- in a terminal ------------------------------------------------------------------------

class Tmux {
 public:
  // Starts a tmux server of its own. The process id and the counter make the socket name differ
  // between test processes and between objects in one process, and -f /dev/null keeps a user's
  // settings out.
  explicit Tmux(const std::string& command)
      : socket_("mrqpconv-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter_++)) {
    std::string cmd = "tmux -L " + socket_ + " -f /dev/null new-session -d -x 80 -y 25 " +
                      quoted(command);
    started_ = run(cmd) == 0;
  }
  // Ends the server and with it the pane, including the long sleep that closes the command of each
  // test.
  ~Tmux() { run("tmux -L " + socket_ + " kill-server 2>/dev/null"); }
  bool started() const { return started_; }

  std::string screen() {
    std::string cmd = "tmux -L " + socket_ + " capture-pane -p 2>/dev/null";
    std::string text;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
      ::pclose(p);
    }
    return text;
  }
  // Polls the screen until it shows `what`, for up to 30 seconds.
  bool waitFor(const std::string& what) {
    for (int i = 0; i < 300; ++i) {
      if (screen().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The text goes to send-keys unquoted, so it may be a tmux key name: "C-c" is the interrupt key,
  // "x" a plain letter.
  void keys(const std::string& k) {
    run("tmux -L " + socket_ + " send-keys " + k);
  }
  // The process id of the program the pane's shell runs; -1 when there is none.
  int childPid() {
    std::string cmd = "tmux -L " + socket_ + " display -p '#{pane_pid}' 2>/dev/null";
    int shell = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      if (std::fscanf(p, "%d", &shell) != 1) shell = -1;
      ::pclose(p);
    }
    if (shell <= 0) return -1;
    // The kernel lists the children of the shell's main thread here, separated by spaces, and the
    // first is taken. At the prompt that is the converter, since cd is built into the shell and
    // starts no process.
    std::ifstream in("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                     "/children");
    int pid = -1;
    if (!(in >> pid)) return -1;
    return pid;
  }

  static int run(const std::string& cmd) { return std::system(cmd.c_str()); }

  // Quotes a string for the shell. A quote inside closes the string, adds an escaped quote and
  // opens it again: a'b becomes 'a'\''b'.
  static std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

 private:
  static inline int counter_ = 0;
  std::string socket_;
  bool started_ = false;
};

std::vector<std::string> lines(const std::string& screen) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The test is <= so that text after the last line break counts as a row even when empty: "a\n"
  // gives "a" and "".
  while (start <= screen.size()) {
    std::size_t nl = screen.find('\n', start);
    if (nl == std::string::npos) nl = screen.size();
    out.push_back(screen.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

TEST(MrqpconvTerminal, ClearsTheScreenAndWaitsForOneKey) {
  TempDir dir, logs;
  writeFile(dir.file("OLD.MQS"), 1408);
  // EARLIER-OUTPUT is printed first to prove that the screen gets cleared. The sleep keeps the
  // pane alive, since its screen could not be captured once the command had ended.
  Tmux t("cd " + Tmux::quoted(dir.path()) + " && echo EARLIER-OUTPUT && " + Tmux::quoted(BIN) +
         "; echo STATUS=$?; stty -a > " + Tmux::quoted(logs.file("stty")) + "; sleep 120");
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.waitFor("Type Enter to continue"));
  std::vector<std::string> rows = lines(t.screen());
  ASSERT_GT(rows.size(), 4u);
  // The welcome text opens with three line breaks, so on a cleared screen its first words are on
  // row 3.
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[3], " Welcome to HKT's MRQ Plus Programmer file converter Version 2.0");
  EXPECT_EQ(t.screen().find("EARLIER-OUTPUT"), std::string::npos);
  // Nothing is converted before the key.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::ifstream(dir.file("OLD.MQP")).good());

  t.keys("x");  // any key will do
  ASSERT_TRUE(t.waitFor("STATUS=0"));
  rows = lines(t.screen());
  EXPECT_NE(std::find(rows.begin(), rows.end(), " Converting OLD.MQS"), rows.end()) << t.screen();
  EXPECT_NE(t.screen().find("All files converted successfully"), std::string::npos);
  EXPECT_EQ(t.screen().find("Type Enter to continuex"), std::string::npos);  // not echoed
  EXPECT_EQ(readText(dir.file("OLD.MQP")).size(), 1278u);
}

TEST(MrqpconvTerminal, InterruptKeyStopsAndRestoresTheTerminal) {
  TempDir dir, logs;
  writeFile(dir.file("OLD.MQS"), 1408);
  // STTY-SAVED is echoed after stty has finished, so waiting for it ensures that the settings file
  // is complete.
  Tmux t("cd " + Tmux::quoted(dir.path()) + " && " + Tmux::quoted(BIN) +
         "; echo STATUS=$?; stty -a > " + Tmux::quoted(logs.file("stty")) +
         "; echo STTY-SAVED; sleep 120");
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.waitFor("Type Enter to continue"));
  t.keys("C-c");
  ASSERT_TRUE(t.waitFor("STTY-SAVED"));
  EXPECT_NE(t.screen().find("STATUS=130"), std::string::npos);  // ended by the interrupt
  std::string stty = readText(logs.file("stty"));
  // stty -a writes a minus before a setting that is off. The space after "-echo" keeps it from
  // matching longer names such as "-echonl".
  for (const char* off : {"-icanon", "-echo ", "-isig"})
    EXPECT_EQ(stty.find(off), std::string::npos) << off << " in\n" << stty;
  EXPECT_FALSE(std::ifstream(dir.file("OLD.MQP")).good());
}

// A termination or hang-up signal at the prompt (from a supervising program, say) gives the
// terminal back just as the interrupt key does.
TEST(MrqpconvTerminal, SignalAtThePromptRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    TempDir dir, logs;
    writeFile(dir.file("OLD.MQS"), 1408);
    Tmux t("cd " + Tmux::quoted(dir.path()) + " && " + Tmux::quoted(BIN) +
           "; echo STATUS=$?; stty -a > " + Tmux::quoted(logs.file("stty")) +
           "; echo STTY-SAVED; sleep 120");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Type Enter to continue"));
    int pid = t.childPid();
    ASSERT_GT(pid, 0);
    // The signal goes to the converter itself, not to its shell, which must live on to print the
    // status and record the settings.
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_TRUE(t.waitFor("STTY-SAVED"));
    // A shell reports a program ended by a signal as 128 plus its number: 143 for SIGTERM, 129 for
    // SIGHUP, 130 for SIGINT.
    EXPECT_NE(t.screen().find("STATUS=" + std::to_string(128 + sig)), std::string::npos)
        << t.screen();
    std::string stty = readText(logs.file("stty"));
    for (const char* off : {"-icanon", "-echo ", "-isig"})
      EXPECT_EQ(stty.find(off), std::string::npos) << off << " in\n" << stty;
    EXPECT_FALSE(std::ifstream(dir.file("OLD.MQP")).good());
  }
}

}  // namespace
