/*
 * Runs mrqpsim as a child process in a test's folder and reads back the files it leaves there. The
 * constructor spawns it and polls until its device link appears; finish() waits for it to exit or
 * forces it to, and the destructor does the same without waiting first. All of them share pid_,
 * where -1 means there is no child left to wait for or signal. Read the memory and the log after
 * finish(), since a running simulator may still add to them.
 */
#include "simradio.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace mrqp::test {

namespace {

// Polls with WNOHANG because waitpid has no timeout of its own. A timeout of 0 still checks once.
// ECHILD counts as ended, since there is no such child left to wait for.
bool exited(pid_t pid, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int st = 0;
    pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

SimRadio::SimRadio(const std::string& folder, const std::vector<std::string>& options)
    : folder_(folder),
      link_(folder + "/COM1"),
      memory_out_(folder + "/radio.out"),
      log_(folder + "/sim.log") {
  std::vector<std::string> args = {std::string(MRQP_BIN_DIR) + "/mrqpsim", "--link", link_,
                                   "--log", log_, "--memory-out", memory_out_, "--exit-on-close"};
  args.insert(args.end(), options.begin(), options.end());
  // These pointers lead into the strings of args, so args must not change between here and the
  // spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string out = folder + "/sim.stdout";
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    // A failed spawn leaves the pid unspecified, so it is reset to keep finish() from signalling
    // another process.
    pid_ = -1;
    return;
  }
  // The device is ready once its link exists.
  for (int i = 0; i < 500; ++i) {
    struct stat st {};
    if (::lstat(link_.c_str(), &st) == 0) {
      started_ = true;
      return;
    }
    if (exited(pid_, 0)) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SimRadio::~SimRadio() { finish(0); }

void SimRadio::finish(int timeout_ms) {
  if (pid_ < 0) return;
  if (!exited(pid_, timeout_ms)) {
    ::kill(pid_, SIGTERM);
    // SIGTERM gets 10 seconds to work before SIGKILL; the last call then reaps the killed child.
    if (!exited(pid_, 10000)) {
      ::kill(pid_, SIGKILL);
      exited(pid_, 10000);
    }
  }
  pid_ = -1;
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
    // The marker is 4 characters long, so a line ending in "] > G2" yields "G2".
    std::size_t p = line.find("] > ");
    if (p != std::string::npos) out.push_back(line.substr(p + 4));
  }
  return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace mrqp::test
