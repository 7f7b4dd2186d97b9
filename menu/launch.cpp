/*
 * Starts a program with posix_spawn, waits for it and folds its end into one int, after
 * isStartable has ruled out names that cannot run.
 */
#include "launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "files.h"

extern char** environ;

namespace mrqp {

int runChild(const std::string& program, const std::vector<std::string>& args, bool emptyArg0) {
  if (!isStartable(program)) return -1;
  std::vector<std::string> all;
  all.reserve(args.size() + 1);
  all.push_back(emptyArg0 ? std::string() : program);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so all must be complete here and outlive the spawn;
  // another push_back could move them.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;  // started, but its end could not be seen
  }
  if (WIFEXITED(status)) {
    // posix_spawn reports a failed exec as exit status 127 on some C libraries.
    return WEXITSTATUS(status);
  }
  // A child ended by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

bool isStartable(const std::string& program) {
  return !program.empty() && fileExists(program) && ::access(program.c_str(), X_OK) == 0;
}

std::string suiteProgram(const std::string& homeDir, const std::string& name) {
  return joinPath(homeDir, name);
}

}  // namespace mrqp
