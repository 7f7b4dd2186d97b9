#pragma once
// A simulated radio (the built mrqpsim) for one test: started on its own pseudo-terminal,
// stopped with SIGTERM at the end.

#include <sys/types.h>

#include <string>
#include <vector>

namespace mrqp::test {

class SimRadio {
 public:
  // Starts mrqpsim with args; device() is empty when it did not come up.
  explicit SimRadio(const std::vector<std::string>& args);
  ~SimRadio();
  SimRadio(const SimRadio&) = delete;
  SimRadio& operator=(const SimRadio&) = delete;

  // The pseudo-terminal the radio answers on.
  const std::string& device() const { return device_; }
  // Waits up to timeout_seconds for the simulator to end by itself (--sessions, a vanished
  // device); its exit status, or -1 when it was still running (it is then stopped).
  int wait(int timeout_seconds);
  // SIGTERM and wait; the exit status.
  int stop();

 private:
  pid_t pid_ = -1;
  std::string device_;
};

// Path of a built program of the suite.
std::string binPath(const std::string& program);

}  // namespace mrqp::test
