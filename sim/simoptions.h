#pragma once
// The command line of mrqpsim.

#include <optional>
#include <string>
#include <vector>

#include "radiosim.h"

namespace mrqp::sim {

struct SimOptions {
  SimConfig config;
  std::string memory_in;   // 512-byte file to start from; empty = all zero
  std::string memory_out;  // where the memory is saved at each "G9" and at the end
  std::optional<std::string> own_bytes;  // 32 hex digits for 0x120-0x12F
  std::string link;        // symlink to create to the device
  std::string log;         // traffic log file, "-" = standard error
  bool pace = false;       // replies at the real 1200 baud
  int sessions = 0;        // > 0: exit when this many sessions have ended
  long vanish_after_sent = -1;      // the device vanishes after so many characters sent
  long vanish_after_received = -1;  // ... or received
  bool help = false;
};

struct ParseResult {
  std::optional<SimOptions> options;
  std::string error;  // for a bad command line
};

ParseResult parseSimOptions(const std::vector<std::string>& args);

// The text of --help.
const char* simUsage();

}  // namespace mrqp::sim
