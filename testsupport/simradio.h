#pragma once
// A simulated radio (the built mrqpsim) for one test, stopped at the end at the latest.
// Started either on its own pseudo-terminal (device() is the slave it printed) or in a test's
// folder, its device linked as <folder>/COM1, its traffic logged and its memory saved when
// the program under test closes the device.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mrqp::test {

class SimRadio {
 public:
  // mrqpsim with exactly args; device() is empty when it did not come up.
  explicit SimRadio(const std::vector<std::string>& args);
  // mrqpsim in folder with the given options, plus --link, --log, --memory-out and
  // --exit-on-close, which this adds; started() tells whether its device appeared.
  SimRadio(const std::string& folder, const std::vector<std::string>& options);
  ~SimRadio();
  SimRadio(const SimRadio&) = delete;
  SimRadio& operator=(const SimRadio&) = delete;

  bool started() const { return !device_.empty(); }
  // The device to open (the pseudo-terminal or its link) for MRQP_COM1.
  const std::string& device() const { return device_; }

  // Waits up to timeout_seconds for the simulator to end by itself (--sessions, a vanished
  // device); its exit status, or -1 when it was still running (it is then stopped).
  int wait(int timeout_seconds);
  // SIGTERM and wait; the exit status.
  int stop();
  // Waits up to timeout_ms for the simulator to end by itself, else stops it; either way its
  // memory file and log are complete afterwards.
  void finish(int timeout_ms = 20000);

  // Folder form only: the memory as saved at the end (empty when it was never saved), the
  // traffic log, and the commands the radio took in order ("WAKE", "U", "G2", "G1200000...").
  std::vector<std::uint8_t> memory() const;
  std::string log() const;
  std::vector<std::string> commands() const;

 private:
  // True once the simulator has ended (within timeout_ms), with its exit status.
  bool reap(int timeout_ms, int& status);

  pid_t pid_ = -1;
  std::string device_;
  std::string memory_out_;
  std::string log_;
};

// Path of a built program of the suite.
std::string binPath(const std::string& program);

}  // namespace mrqp::test
