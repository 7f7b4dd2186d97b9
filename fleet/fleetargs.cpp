/*
 * Turns the words of the command line into a FleetArgs and, as a later step, checks the unit
 * numbers against the master. Parsing needs no personality, while checkUnits needs the decoded
 * one, so the two stay separate. The parser returns at the first fault with only the error set;
 * args is filled in at the very end.
 */
#include "fleetargs.h"

#include "optionchecks.h"
#include "unitlist.h"

namespace mrqp {

FleetArgsResult parseFleetArgs(const std::vector<std::string>& words) {
  FleetArgsResult r;
  FleetArgs a;
  bool have_range = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--ani" || w == "--port") {
      if (i + 1 >= words.size()) {
        r.error = w + " needs a value";
        return r;
      }
      // The next word is the value whatever it looks like, so --ani -5 is refused by the list
      // parser and not as an unknown option.
      const std::string& v = words[++i];
      if (w == "--port") {
        if (v != "1" && v != "2") {
          r.error = "--port is 1 or 2";
          return r;
        }
        a.port = v == "1" ? 1 : 2;
        continue;
      }
      UnitListResult list = parseUnitList(v);
      if (!list.error.empty()) {
        r.error = "--ani " + v + ": " + list.error;
        return r;
      }
      // A second --ani replaces the first list.
      a.units = std::move(list.units);
      have_range = true;
    } else if (w == "--backup") {
      a.backup = true;
    } else if (w == "--resume") {
      a.resume = true;
    } else if (w == "--report") {
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        r.error = "--report needs a file name";
        return r;
      }
      a.report = words[++i];
    } else if (w.rfind("--", 0) == 0) {
      // Only two dashes mark an option here; -x would be taken as the master's name.
      r.error = "unknown option " + w;
      return r;
    } else if (a.master.empty()) {
      a.master = w;
    } else {
      r.error = "one master personality only: " + w;
      return r;
    }
  }
  if (a.master.empty()) {
    r.error = "no master personality";
    return r;
  }
  if (!have_range) {
    r.error = "no unit numbers (--ani LIST)";
    return r;
  }
  r.args = a;
  return r;
}

// The radio is judged before any number, so a model without A.N.I. gets that message whatever the
// list holds.
std::string checkUnits(const Personality& master, const std::vector<int>& units) {
  Verdict available = aniAvailable(master);
  if (!available.accepted) return std::string(available.message);
  for (int unit : units) {
    Verdict code = aniCodeCheck(static_cast<std::uint16_t>(unit));
    if (!code.accepted) return "unit " + std::to_string(unit) + ": " + std::string(code.message);
  }
  return {};
}

std::string connectPrompt(int index, int count, int ani) {
  return "Connect radio " + std::to_string(index) + " of " + std::to_string(count) +
         " (A.N.I. " + std::to_string(ani) + ") and press Enter";
}

}  // namespace mrqp
