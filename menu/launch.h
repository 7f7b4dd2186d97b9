#pragma once
// Starting the radio programs as child processes and waiting for them.

#include <string>
#include <vector>

namespace mrqp {

// Runs program with args as its arguments 1..n; its argument 0 is emptyArg0 ? "" : program.
// Waits for it to end. Returns -1 when it could not be started, else its exit status (a child
// ended by a signal counts as started: 128 + the signal number).
int runChild(const std::string& program, const std::vector<std::string>& args, bool emptyArg0);

// True when program is a file this process may run.
bool isStartable(const std::string& program);

// The path of a suite program beside this one.
std::string suiteProgram(const std::string& homeDir, const std::string& name);

}  // namespace mrqp
