#include "launch.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "files.h"

extern char** environ;

namespace mrqp {

namespace {

// The child being waited for, for the handler that passes a killing signal on to it.
volatile sig_atomic_t childPid = 0;
volatile sig_atomic_t childOwnGroup = 0;  // the child leads a process group of its own
volatile sig_atomic_t passedSignal = 0;   // the killing signal that came meanwhile

void passOn(int sig) {
  passedSignal = sig;
  const pid_t pid = childPid;
  if (pid > 0) ::kill(childOwnGroup ? -pid : pid, sig);
}

constexpr int PASSED_ON[2] = {SIGTERM, SIGHUP};

// While it lives, SIGINT and SIGQUIT are ignored, as a waiting parent should, and SIGTERM
// and SIGHUP are passed on to the child (unless the program ignores them, as under nohup).
class WaitingSignals {
 public:
  WaitingSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    struct sigaction pass {};
    pass.sa_handler = passOn;
    sigemptyset(&pass.sa_mask);
    for (int i = 0; i < 2; ++i) {
      sigaction(PASSED_ON[i], nullptr, &oldKill_[i]);
      if (oldKill_[i].sa_handler != SIG_IGN) sigaction(PASSED_ON[i], &pass, nullptr);
    }
  }
  ~WaitingSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
    for (int i = 0; i < 2; ++i) sigaction(PASSED_ON[i], &oldKill_[i], nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
  struct sigaction oldKill_[2] {};
};

// SIGTERM and SIGHUP held back while it lives: one that comes while the child is being
// started is passed on once its process id is known.
class HoldKillingSignals {
 public:
  HoldKillingSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : PASSED_ON) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &old_);
  }
  ~HoldKillingSignals() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  HoldKillingSignals(const HoldKillingSignals&) = delete;
  HoldKillingSignals& operator=(const HoldKillingSignals&) = delete;
  const sigset_t& before() const { return old_; }

 private:
  sigset_t old_{};
};

void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// True when the child has ended; it is left to be reaped, so that its process group cannot
// meanwhile be taken by another.
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno != EINTR;
  return info.si_pid == pid;
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;  // started, but its end could not be seen
  }
  // posix_spawn reports a failed exec as exit status 127 on some C libraries.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

constexpr int STEP_MS = 100;
constexpr int END_GRACE_MS = 2000;  // between the request to end and the kill

// Ends a child that leads its own process group, with everything in that group: asked to
// end first, killed when it has not after the grace time.
void endGroup(pid_t pid) {
  ::kill(-pid, SIGTERM);
  for (int waited = 0; waited < END_GRACE_MS && !hasEnded(pid); waited += STEP_MS / 5)
    sleepMs(STEP_MS / 5);
  ::kill(-pid, SIGKILL);
}

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& argvIn,
               const ChildIo& io) {
  if (!isStartable(program)) return CHILD_NOT_STARTED;
  std::vector<std::string> all = argvIn;
  if (all.empty()) all.push_back(program);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const bool endable = io.timeout_seconds > 0 || io.step;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!io.input.empty())
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, io.input.c_str(), O_RDONLY, 0);
  if (io.quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  HoldKillingSignals holding;
  // The child starts with the usual handling of the interrupt signals the menu ignores, and
  // with no signal held back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &holding.before());
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (endable) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags = static_cast<short>(flags | POSIX_SPAWN_SETPGROUP);
  }
  posix_spawnattr_setflags(&attr, flags);

  termios modes{};
  const bool haveModes = ::tcgetattr(STDIN_FILENO, &modes) == 0;
  int result = 0;
  int passed = 0;
  {
    WaitingSignals waiting;
    passedSignal = 0;
    pid_t pid = 0;
    int started = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (started != 0) return CHILD_NOT_STARTED;
    childOwnGroup = endable ? 1 : 0;
    childPid = pid;
    pthread_sigmask(SIG_SETMASK, &holding.before(), nullptr);  // a held signal is passed on now

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::seconds(io.timeout_seconds > 0 ? io.timeout_seconds : 0);
    int ended = 0;
    while (endable && ended == 0 && passedSignal == 0 && !hasEnded(pid)) {
      if (io.timeout_seconds > 0 && std::chrono::steady_clock::now() >= deadline) {
        ended = CHILD_TIMED_OUT;
      } else if (io.step ? !io.step() : (sleepMs(STEP_MS), false)) {
        ended = CHILD_STOPPED;
      }
    }
    // A child the menu may end is not waited for beyond the grace time once a killing signal
    // has come either: a print command that ignores it must not keep the menu alive.
    if (ended != 0 || (endable && passedSignal != 0)) endGroup(pid);
    result = reap(pid);
    if (ended != 0) result = ended;
    childPid = 0;
    passed = passedSignal;
  }
  if (passed != 0) {
    // The child has ended of the signal the menu was given: the menu follows it, through the
    // handlers it had before (its temporary files, its screen).
    if (haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    ::raise(passed);
  }
  return result;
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
