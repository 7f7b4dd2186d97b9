#pragma once
// mrqpfleet's command line: MASTER.MQP --ani LIST [--port 1|2] [--backup] [--resume]
// [--report FILE.csv], and the check of the unit numbers against what the master's radio can
// hold.

#include <optional>
#include <string>
#include <vector>

#include "personality.h"

namespace mrqp {

struct FleetArgs {
  std::string master;
  std::vector<int> units;  // the A.N.I. codes, in the order given (1001-1010,1015)
  std::optional<int> port;  // 1 or 2; none: the settings file's port
  bool backup = false;
  bool resume = false;     // leave out the units that hold the master already
  std::string report;      // the closing table as CSV; empty for none
};

struct FleetArgsResult {
  std::optional<FleetArgs> args;
  std::string error;  // why the command line was refused
};

FleetArgsResult parseFleetArgs(const std::vector<std::string>& words);

// Empty when every unit number is an A.N.I. code the master's radio can hold; else why not,
// naming the first unit refused (the A.N.I. screen's rules: a radio with A.N.I., codes 1 to
// 16383).
std::string checkUnits(const Personality& master, const std::vector<int>& units);

// "Connect radio 7 of 30 (A.N.I. 1007) and press Enter"
std::string connectPrompt(int index, int count, int ani);

}  // namespace mrqp
