// Any text as a list of fleet units: the parse never crashes or reads out of bounds, and a
// list it accepts holds each unit once, every one from 1 to the highest unit number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "unitlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mrqp::UnitListResult r = mrqp::parseUnitList(text);
  if (r.error.empty() == r.units.empty()) std::abort();
  std::set<int> once(r.units.begin(), r.units.end());
  if (once.size() != r.units.size()) std::abort();
  for (int u : r.units)
    if (u < 1 || u > mrqp::UNIT_LIST_MAX) std::abort();
  return 0;
}
