#pragma once
// Starting the radio programs, the report program and a print command as child processes
// and waiting for them. No shell is involved.

#include <functional>
#include <string>
#include <vector>

namespace mrqp {

// Runs program with args as its arguments 1..n; its argument 0 is emptyArg0 ? "" : program.
// Waits for it to end. Returns CHILD_NOT_STARTED (-1) when it could not be started, else its
// exit status (a child ended by a signal counts as started: 128 + the signal number).
int runChild(const std::string& program, const std::vector<std::string>& args, bool emptyArg0);

// Results of runProgram besides an exit status.
inline constexpr int CHILD_NOT_STARTED = -1;
inline constexpr int CHILD_TIMED_OUT = -2;  // ended by the menu when its time was up
inline constexpr int CHILD_STOPPED = -3;    // ended by the menu when the user stopped the wait

// Called about every tenth of a second while a child runs under a time-out or may be
// stopped; it may block for that long (reading a key, say). False stops the wait.
using WaitStep = std::function<bool()>;

// How a child's standard files are set up by runProgram, and how it is waited for.
struct ChildIo {
  std::string input;   // a file for standard input; empty: the menu's own
  bool quiet = false;  // standard output and error go to /dev/null (the screen stays intact)
  // A child that may be ended by the menu (a time-out, a stop) runs in a process group of
  // its own, which is ended as a whole: a print command's own children go with it.
  int timeout_seconds = 0;  // 0: no time-out
  WaitStep step;            // empty: the wait cannot be stopped
};

// Runs program with the whole argument list argv (argument 0 included) and waits for it; the
// result as for runChild, or CHILD_TIMED_OUT or CHILD_STOPPED. Keyboard interrupt and quit
// signals are ignored by the menu while it waits (the child gets them as usual), so that an
// interrupted child never takes the menu with it. A SIGTERM or SIGHUP meanwhile is passed on
// to the child; once the child has ended, the terminal's modes are put back as they were
// when it started and the menu dies of that signal through its own handlers (its temporary
// files removed, the terminal given back), so nothing of the suite is left running.
int runProgram(const std::string& program, const std::vector<std::string>& argv,
               const ChildIo& io = {});

// True when program is a file this process may run.
bool isStartable(const std::string& program);

// The program a command word names: itself when it holds a "/", else the first runnable file
// of that name in the folders of $PATH; empty when there is none.
std::string findCommand(const std::string& word);

// The path of a suite program beside this one.
std::string suiteProgram(const std::string& homeDir, const std::string& name);

}  // namespace mrqp
