/*
 * Runs the suite's programs against a simulated radio and lets a test wait for what they show,
 * answer it and collect their exit status. runProgram wraps the program in a shell that writes the
 * status to a file, which exitStatus polls, and it restarts the beep count that respond advances.
 * Both therefore refer to the latest run. The radio has to be started before the program, because
 * its device path goes into the environment at launch. The free functions build radio memories,
 * search files and screens, and run console programs without a terminal.
 */
#include "radiotestutil.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace mrqp::test {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int occurrences(const std::string& path, const std::string& text) {
  std::string all = fileText(path);
  int n = 0;
  // The search resumes one character further on, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
  return n;
}

bool eventually(const std::function<bool()>& cond, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look, so a condition that came true during the final sleep still counts and a timeout
  // of 0 still tests it once.
  return cond();
}

Personality recordWithOneChannel(int radio_type, int plus) {
  Personality p = newPersonality(static_cast<std::uint16_t>(radio_type),
                                 static_cast<std::uint8_t>(plus), 1);
  ChannelEntry& c = p.channels[0];
  c.rx_mhz = 151.805;
  c.tx_mhz = 151.805;
  c.rx_5k_raster = 1;
  c.tx_5k_raster = 1;
  return p;
}

std::vector<std::uint8_t> fullMemory() {
  std::vector<std::uint8_t> m(512, 0);
  m[0x01] = 0x03;
  m[0x06] = 0x10;
  m[0x0A] = 1;  // band
  m[0x14] = 1;  // channels in use
  // Channel 1 starts at 0x20: the receive word fills 0x20 to 0x23 and the transmit word 0x27 to
  // 0x2A. The Tonegate bytes at +4, +5, +11 and +12 stay zero until a test sets them.
  for (std::size_t i = 0; i < 4; ++i) {
    m[0x20 + i] = RX_151805[i];
    m[0x27 + i] = TX_151805[i];
  }
  m[0x20 + 13] = 1;  // high power
  return m;
}

std::vector<std::uint8_t> standardMemory() {
  std::vector<std::uint8_t> m(512, 0);
  m[0x01] = 0x04;
  m[0x02] = 1;  // channels in use
  m[0x05] = 1;  // band
  // Same offsets within the channel as in fullMemory, but the channel starts at 0x10.
  for (std::size_t i = 0; i < 4; ++i) {
    m[0x10 + i] = RX_151805[i];
    m[0x17 + i] = TX_151805[i];
  }
  m[0x10 + 13] = 1;
  return m;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& m, std::size_t offset,
                                std::size_t size) {
  // A range that runs past the end gives an empty vector, not a shortened one; ending exactly at
  // the last byte is allowed.
  if (offset + size > m.size()) return {};
  return std::vector<std::uint8_t>(m.begin() + static_cast<std::ptrdiff_t>(offset),
                                   m.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

std::string sentText(const SimRadio& sim) {
  std::string out;
  for (std::string c : sim.commands()) {
    for (const char* prefix : {"ignored ", "incomplete ", "unknown "}) {
      if (c.rfind(prefix, 0) == 0) c = c.substr(std::string(prefix).size());
    }
    out += c;
  }
  return out;
}

bool progressPartWay(const Screen& s, const std::string& box_text) {
  if (!s.contains(box_text)) return false;
  for (int r = 0; r < s.rows(); ++r) {
    std::string row = s.row(r);
    std::size_t at = row.find(" of 512");
    if (at == std::string::npos || at == 0) continue;
    // In "  128 of 512" the match is at 5 and the space before the number at 1, so three
    // characters from 2 are read: 128. Text that is no number reads as 0 and is passed over.
    std::size_t start = row.rfind(' ', at - 1);
    if (start == std::string::npos) continue;
    int done = std::atoi(row.substr(start + 1, at - start - 1).c_str());
    if (done > 0 && done < 512) return true;
  }
  return false;
}

std::string todayMmDdYy() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  return text;
}

ConsoleRun runConsoleProgram(const std::string& folder, const std::string& program,
                             const std::string& argv0, const std::vector<std::string>& args,
                             const std::string& logs) {
  const std::string bin = std::string(MRQP_BIN_DIR) + "/" + program;
  std::vector<std::string> all = {argv0};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of all, which must stay unchanged until execv has used
  // them.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = logs + "/run.out", err = logs + "/run.err";
  // Output goes to files rather than pipes, so the parent can simply wait: the child cannot block
  // on a full pipe.
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The logs are opened before chdir, so a relative logs path still refers to the caller's
    // folder. _exit keeps the forked copy of the test from running exit handlers or flushing
    // inherited buffers.
    if (in < 0 || o < 0 || e < 0 || ::chdir(folder.c_str()) != 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::execv(bin.c_str(), argv.data());
    ::_exit(126);
  }
  ConsoleRun r;
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid)
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  std::vector<std::uint8_t> o = readBytes(out), e = readBytes(err);
  r.out.assign(o.begin(), o.end());
  r.err.assign(e.begin(), e.end());
  return r;
}

void RadioProgramTest::startRadio(const std::vector<std::string>& options) {
  // The old simulator is destroyed first; assignment alone would construct the new one while the
  // old still ran.
  sim.reset();
  sim = std::make_unique<SimRadio>(dir->path(), options);
  ASSERT_TRUE(sim->started()) << "mrqpsim did not start";
}

std::unique_ptr<Terminal> RadioProgramTest::runProgram(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       int com_port,
                                                       const std::string& shell_setup) {
  TerminalOptions o;
  // The program's exit status goes to a file as well: tmux may report a pane as dead
  // before it knows the status.
  status_file_ = dir->file("exit-status-" + std::to_string(++runs_));
  bells_ = 0;
  // The parentheses confine shell_setup to a subshell. Without them "ulimit -f 0" would also stop
  // the outer shell from writing the status file. Passing the program as $0 and its arguments as
  // $@ spares them any quoting.
  const std::string setup = shell_setup.empty() ? "" : "(" + shell_setup + "; \"$0\" \"$@\")";
  o.argv = {"/bin/sh", "-c",
            (setup.empty() ? "\"$0\" \"$@\"" : setup) + "; rc=$?; " +
                (after_run.empty() ? "" : after_run + "; ") + "echo $rc > " + status_file_ +
                "; exit $rc",
            std::string(MRQP_BIN_DIR) + "/" + program};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  const std::string radio = sim ? sim->device() : dir->file("no-such-device");
  const std::string none = dir->file("no-such-device");
  o.env = {{"MRQP_COM1", com_port == 2 ? none : radio}, {"MRQP_COM2", com_port == 2 ? radio : none}};
  o.cwd = dir->path();
  auto t = std::make_unique<Terminal>(o);
  EXPECT_TRUE(t->started());
  return t;
}

void RadioProgramTest::expectScreen(Terminal& t, const std::string& text, int timeout_ms) {
  EXPECT_TRUE(t.waitFor(text, timeout_ms)) << "waiting for \"" << text << "\"\n"
                                           << t.last().dump();
}

void RadioProgramTest::respond(Terminal& t, const std::string& text, const std::string& key) {
  expectScreen(t, text, 60000);
  // Only this function advances the count, so a beeping box answered directly through the terminal
  // is not included in it.
  ++bells_;
  EXPECT_TRUE(t.waitForBells(bells_, 60000)) << "no beep for \"" << text << "\"";
  if (key.size() == 1) {
    t.type(key);
  } else {
    t.key(key);
  }
}

pid_t RadioProgramTest::programPid(Terminal& t, const std::string& program) {
  // The pane's shell starts the test's shell, which starts the program: the first process
  // below the pane whose executable is the program.
  std::vector<int> pending = {std::atoi(t.paneInfo("#{pane_pid}").c_str())};
  // Walks down the process tree. A process that has gone, or whose executable cannot be read,
  // gives no match and the search continues.
  while (!pending.empty()) {
    const int pid = pending.back();
    pending.pop_back();
    if (pid <= 0) continue;
    const std::string proc = "/proc/" + std::to_string(pid);
    char exe[4096];
    const ssize_t n = ::readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
    if (n > 0) {
      const std::string path(exe, static_cast<std::size_t>(n));
      // The slash makes the whole file name match: "/bin/mrqpwt" fits mrqpwt, "/bin/xmrqpwt" does
      // not. The size test keeps the subtraction from wrapping.
      if (path.size() > program.size() &&
          path.compare(path.size() - program.size() - 1, std::string::npos, "/" + program) == 0)
        return pid;
    }
    std::ifstream in(proc + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    while (in >> child) pending.push_back(child);
  }
  return -1;
}

int RadioProgramTest::exitStatus(Terminal& t, int timeout_ms) {
  int status = -1;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(status_file_);
    std::string line;
    // The shell creates the file before echo fills it, so an empty file means "not yet" and is
    // polled again.
    if (in && std::getline(in, line) && !line.empty()) {
      status = std::atoi(line.c_str());
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_GE(status, 0) << "the program did not end\n" << t.capture().dump();
  return status;
}

// No status file is written here, so exitStatus cannot be used on this terminal. The port is the
// fixed name COM1 in the test folder, whether or not sim is set.
std::unique_ptr<Terminal> RadioProgramTest::fleetTerminal(const std::string& shell_command) const {
  TerminalOptions o;
  o.argv = {"/bin/sh", "-c", shell_command, binPath("mrqpfleet")};
  o.env = {{"MRQP_COM1", path("COM1")}};
  o.cwd = dir->path();
  o.rows = 40;
  o.cols = 100;
  return std::make_unique<Terminal>(o);
}

std::vector<RunRecord> RadioProgramTest::rows(const RunFilter& filter,
                                              const std::string& log_name) const {
  RunLog log;
  std::vector<RunRecord> out;
  EXPECT_TRUE(log.open(path(log_name), false)) << log.error();
  EXPECT_TRUE(log.list(filter, out)) << log.error();
  // Each listed row is fetched again by its id for the full record; if that finds nothing, the
  // listed row is kept.
  for (RunRecord& r : out) r = log.find(r.id).value_or(r);
  std::reverse(out.begin(), out.end());  // oldest first
  return out;
}

RunRecord RadioProgramTest::onlyRow() const {
  std::vector<RunRecord> all = rows();
  EXPECT_EQ(all.size(), 1u);
  // The size check above does not stop the test, so an empty log yields a default record instead
  // of an access out of range.
  return all.empty() ? RunRecord{} : all[0];
}

}  // namespace mrqp::test
