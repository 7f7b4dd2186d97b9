#pragma once
// Starting the radio programs, the report program and a print command as child processes
// and waiting for them. No shell is involved.

#include <string>
#include <vector>

namespace mrqp {

// Runs program with args as its arguments 1..n; its argument 0 is emptyArg0 ? "" : program.
// Waits for it to end. Returns -1 when it could not be started, else its exit status (a child
// ended by a signal counts as started: 128 + the signal number).
int runChild(const std::string& program, const std::vector<std::string>& args, bool emptyArg0);

// How a child's standard files are set up by runProgram.
struct ChildIo {
  std::string input;   // a file for standard input; empty: the menu's own
  bool quiet = false;  // standard output and error go to /dev/null (the screen stays intact)
};

// Runs program with the whole argument list argv (argument 0 included) and waits for it; the
// result as for runChild. Keyboard interrupt and quit signals are ignored by the menu while
// it waits (the child gets them as usual), so that an interrupted child never takes the menu
// with it.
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
