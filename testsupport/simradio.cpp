/*
 * Runs mrqpsim as a child process in one of two ways: on its own pseudo-terminal, whose name is
 * read from its output through a pipe, or in a folder where a link to its device is awaited. Both
 * constructors start it through spawnSim() and fill device_ only on success, which is what
 * started() reports. Afterwards wait(), stop() and finish() end the child and reset pid_ to -1, so
 * later calls find nothing to do. The files behind memory() and log() are named only by the folder
 * constructor.
 */
#include "simradio.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testfiles.h"

extern char** environ;

namespace mrqp::test {

namespace {

// Follows the shell convention for a child ended by a signal: SIGTERM, number 15, gives 143.
int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Starts mrqpsim with args and the given standard output; -1 when it could not be started.
pid_t spawnSim(std::vector<std::string> args, posix_spawn_file_actions_t* actions) {
  // args is a copy, so the program path can go in front as argv[0] and the strings can be passed
  // as writable pointers.
  const std::string path = binPath("mrqpsim");
  args.insert(args.begin(), path);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, path.c_str(), actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

std::string binPath(const std::string& program) { return std::string(MRQP_BIN_DIR) + "/" + program; }

SimRadio::SimRadio(const std::vector<std::string>& args) {
  int out[2];
  // Close-on-exec keeps the child from inheriting the pipe ends themselves; its copy on descriptor
  // 1, made by dup2, stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_ = spawnSim(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (pid_ < 0) {
    ::close(out[0]);
    return;
  }
  // The first line of its output is the device; a loaded machine gets plenty of time.
  std::string line;
  // Reads one byte at a time up to the first newline. The 20 seconds apply to each byte, not to
  // the whole line. With the parent's write end closed, a simulator that exits early gives end of
  // file here, and device_ stays empty.
  for (;;) {
    pollfd fd{out[0], POLLIN, 0};
    if (::poll(&fd, 1, 20000) <= 0) break;
    char c;
    if (::read(out[0], &c, 1) != 1) break;
    if (c == '\n') {
      device_ = line;
      break;
    }
    line += c;
  }
  ::close(out[0]);
}

SimRadio::SimRadio(const std::string& folder, const std::vector<std::string>& options)
    : memory_out_(folder + "/radio.out"), log_(folder + "/sim.log") {
  const std::string link = folder + "/COM1";
  std::vector<std::string> args = {"--link", link, "--log", log_, "--memory-out", memory_out_,
                                   "--exit-on-close"};
  args.insert(args.end(), options.begin(), options.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string out = folder + "/sim.stdout";
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_ = spawnSim(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The device is ready once its link exists.
  for (int i = 0; pid_ >= 0 && i < 500; ++i) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0) {
      device_ = link;
      return;
    }
    int status = 0;
    if (reap(0, status)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SimRadio::~SimRadio() { finish(0); }

bool SimRadio::reap(int timeout_ms, int& status) {
  // Without this check waitpid would be given -1, which means any child of the test process.
  if (pid_ < 0) return true;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
      // ECHILD means the exit status can no longer be had, so -1 stands in for it.
      status = done == pid_ ? statusOf(raw) : -1;
      pid_ = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int SimRadio::wait(int timeout_seconds) {
  if (pid_ < 0) return -1;
  int status = -1;
  if (!reap(timeout_seconds * 1000, status)) {
    // The status from stop() is dropped so that a forced end gives -1 and is not taken for the
    // simulator's own exit.
    stop();
    return -1;
  }
  return status;
}

int SimRadio::stop() {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would be left unreaped and status
  // would still be 0.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return statusOf(status);
}

void SimRadio::finish(int timeout_ms) {
  int status = 0;
  // reap() also returns true when there is no child, so calling this again, as the destructor
  // does, is harmless.
  if (!reap(timeout_ms, status)) stop();
}

std::vector<std::uint8_t> SimRadio::memory() const { return readBytes(memory_out_); }

std::string SimRadio::log() const {
  std::ifstream in(log_);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SimRadio::commands() const {
  std::vector<std::string> out;
  std::istringstream in(log());
  std::string line;
  while (std::getline(in, line)) {
    // Lines without the marker are skipped; the offset of 4 drops the marker itself.
    std::size_t p = line.find("] > ");
    if (p != std::string::npos) out.push_back(line.substr(p + 4));
  }
  return out;
}

}  // namespace mrqp::test
