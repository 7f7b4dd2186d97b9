#pragma once
// mrqpfleet's command line: MASTER.MQP --ani FIRST-LAST [--port 1|2] [--backup], and the
// check of the unit numbers against what the master's radio can hold.

#include <optional>
#include <string>
#include <vector>

#include "personality.h"

namespace mrqp {

struct FleetArgs {
  std::string master;
  int first_ani = 0;
  int last_ani = 0;
  std::optional<int> port;  // 1 or 2; none: the settings file's port
  bool backup = false;
};

struct FleetArgsResult {
  std::optional<FleetArgs> args;
  std::string error;  // why the command line was refused
};

FleetArgsResult parseFleetArgs(const std::vector<std::string>& words);

// Empty when every unit number of the range is an A.N.I. code the master's radio can hold;
// else why not (the A.N.I. screen's rules: a radio with A.N.I., codes 1 to 16383).
std::string checkUnitRange(const Personality& master, int first, int last);

// "Connect radio 7 of 30 (A.N.I. 1007) and press Enter"
std::string connectPrompt(int index, int count, int ani);

}  // namespace mrqp
