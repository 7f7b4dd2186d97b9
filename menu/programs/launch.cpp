#include "launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files.h"

extern char** environ;

namespace mrqp {

namespace {

// Ignores SIGINT and SIGQUIT while it lives, as a waiting parent should.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& argvIn,
               const ChildIo& io) {
  if (!isStartable(program)) return -1;
  std::vector<std::string> all = argvIn;
  if (all.empty()) all.push_back(program);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!io.input.empty())
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, io.input.c_str(), O_RDONLY, 0);
  if (io.quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  // The child starts with the usual handling of the interrupt signals the menu ignores.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  IgnoreInterrupts waiting;
  pid_t pid = 0;
  int started = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (started != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;  // started, but its end could not be seen
  }
  if (WIFEXITED(status)) {
    // posix_spawn reports a failed exec as exit status 127 on some C libraries.
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

int runChild(const std::string& program, const std::vector<std::string>& args, bool emptyArg0) {
  std::vector<std::string> all;
  all.reserve(args.size() + 1);
  all.push_back(emptyArg0 ? std::string() : program);
  all.insert(all.end(), args.begin(), args.end());
  return runProgram(program, all);
}

bool isStartable(const std::string& program) {
  return !program.empty() && fileExists(program) && ::access(program.c_str(), X_OK) == 0;
}

std::string findCommand(const std::string& word) {
  if (word.empty()) return {};
  if (word.find('/') != std::string::npos) return isStartable(word) ? word : std::string();
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
    std::string candidate = joinPath(folder.empty() ? "." : folder, word);
    if (isStartable(candidate)) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

std::string suiteProgram(const std::string& homeDir, const std::string& name) {
  return joinPath(homeDir, name);
}

}  // namespace mrqp
