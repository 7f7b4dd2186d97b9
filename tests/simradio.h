#pragma once
// A simulated radio for the end-to-end tests: mrqpsim started in a test's own folder, its
// device linked as <folder>/COM1, its traffic logged and its memory saved when it ends.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mrqp::test {

class SimRadio {
 public:
  // Starts mrqpsim with the given options (besides --link, --log, --memory-out and
  // --exit-on-close, which the helper adds). started() tells whether its device appeared.
  SimRadio(const std::string& folder, const std::vector<std::string>& options);
  ~SimRadio();  // stops it if still running
  SimRadio(const SimRadio&) = delete;
  SimRadio& operator=(const SimRadio&) = delete;

  bool started() const { return started_; }
  // The device path for MRQP_COM1.
  const std::string& device() const { return link_; }

  // Waits for the simulator to end by itself (the program closed the device), else stops it;
  // either way its memory file and log are complete afterwards.
  void finish(int timeout_ms = 20000);

  // The radio's memory as saved at the end (empty when it was never saved).
  std::vector<std::uint8_t> memory() const;
  // The traffic log; commands the radio took are the lines with "] > ".
  std::string log() const;
  // Commands taken, in order ("WAKE", "U", "G2", "G7", "G1200000...", "G9").
  std::vector<std::string> commands() const;

 private:
  std::string folder_;
  std::string link_;
  std::string memory_out_;
  std::string log_;
  pid_t pid_ = -1;
  bool started_ = false;
};

// Whole-file helpers.
std::vector<std::uint8_t> readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace mrqp::test
