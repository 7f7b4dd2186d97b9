#pragma once
// mrqpfleet --resume: the units of the list that the log does not find holding the master
// already (the state mrqplog fleet gives), and the one line that says so.

#include <optional>
#include <string>
#include <vector>

#include "personality.h"

namespace mrqp {

struct ResumePlan {
  std::vector<int> units;  // those still to program, in the order given
  // "12 of 30 units hold this master already; programming the other 18."
  std::string line;
  std::string error;  // why the log could not be asked; units is then empty
};

// log_path as logPathFromEnvironment gives it (nullopt: logging off, which --resume cannot
// do without). A log that is not there yet holds no unit.
ResumePlan resumePlan(const std::optional<std::string>& log_path, const Personality& master,
                      const std::vector<int>& units);

// The line for held of total units held already.
std::string resumeLine(std::size_t held, std::size_t total);

}  // namespace mrqp
