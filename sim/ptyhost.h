#pragma once
// Runs the simulated radio on a pseudo-terminal: the device that the radio programs open,
// the pacing of the replies, the traffic log, the vanishing device, the sessions and the
// memory file.

#include <string>

#include "simoptions.h"

namespace mrqp::sim {

// Loads the memory a radio starts with: the file (exactly 512 bytes) or zeros, then the own
// bytes. On failure returns false with a message in error.
bool loadSimMemory(const SimOptions& options, SimMemory& memory, std::string& error);

// Runs until a signal, the last session or the vanishing of the device; the exit status.
int runSimulator(const SimOptions& options);

}  // namespace mrqp::sim
