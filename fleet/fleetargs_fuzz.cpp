// mrqpfleet's command line on any words (split at NUL bytes): parsed or refused with a
// reason, never a crash; an accepted unit list is never empty and holds no unit twice.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fleetargs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  mrqp::FleetArgsResult r = mrqp::parseFleetArgs(words);
  if (!r.args && r.error.empty()) __builtin_trap();
  if (r.args) {
    const std::vector<int>& units = r.args->units;
    if (units.empty()) __builtin_trap();
    if (std::set<int>(units.begin(), units.end()).size() != units.size()) __builtin_trap();
    mrqp::Personality p;
    p.plus_installed = 1;
    (void)mrqp::checkUnits(p, units);
    (void)mrqp::connectPrompt(1, static_cast<int>(units.size()), units.front());
  }
  return 0;
}
