#pragma once
// mrqplog's fleet and report commands: the state of each unit of a list for a master, as a
// table, as CSV or as a page to print. Status 0 when every unit holds the master, 1 when one
// does not, 2 for trouble.

#include <optional>
#include <string>
#include <vector>

#include "logcommands.h"

namespace mrqp {

// words are those after "fleet" or "report".
LogCommandResult runFleetCommand(const std::string& command, const std::vector<std::string>& words,
                                 const std::optional<std::string>& log_path);

}  // namespace mrqp
