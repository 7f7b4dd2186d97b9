/*
 * Sorts the listed units by what the log says of them: those it finds current are counted, and the
 * rest are kept for programming. A log that is missing or empty means that no unit is held, but
 * any other failure ends with an error and no units, so that an unreadable log is not mistaken for
 * an empty one.
 */
#include "fleetresume.h"

#include "fleetstate.h"
#include "runlog.h"

namespace mrqp {

std::string resumeLine(std::size_t held, std::size_t total) {
  const std::string of = std::to_string(held) + " of " + std::to_string(total) +
                         (total == 1 ? " unit" : " units");
  const std::string hold = " hold";
  if (held == total) return of + hold + " this master already; nothing to program.";
  // held must not be above total, as the subtraction is unsigned. 12 of 30 leaves 18.
  return of + hold + " this master already; programming the other " +
         std::to_string(total - held) + ".";
}

ResumePlan resumePlan(const std::optional<std::string>& log_path, const Personality& master,
                      const std::vector<int>& units) {
  ResumePlan plan;
  if (!log_path) {
    plan.error = "--resume needs the fleet log (MRQP_LOG is off)";
    return plan;
  }
  RunLog log;
  std::vector<UnitVerdict> verdicts;
  if (log.open(*log_path, false)) {
    std::string why;
    if (!fleetStates(log, master, units, verdicts, why)) {
      plan.error = "--resume cannot read the log " + *log_path + ": " + why;
      return plan;
    }
  } else if (log.error() != MSG_NO_LOG && log.error() != MSG_EMPTY_LOG) {
    plan.error = "--resume cannot open the log " + *log_path + ": " + log.error();
    return plan;
  }
  std::size_t held = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Verdicts match units by position. With no log the list is empty, and the size test sends
    // every unit to be programmed.
    if (i < verdicts.size() && verdicts[i].state == UnitState::CURRENT) {
      ++held;
    } else {
      plan.units.push_back(units[i]);
    }
  }
  plan.line = resumeLine(held, units.size());
  return plan;
}

}  // namespace mrqp
