#pragma once
// A list of fleet units as a shop writes it: ranges and single unit numbers separated by
// commas ("1001-1010,1015,1020-1022"), kept in the order given. The same unit twice and a
// range whose first number is above its last are refused, naming where in the text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrqp {

// The highest unit number a list may hold (the largest A.N.I. code a log can keep).
inline constexpr int UNIT_LIST_MAX = 65535;

struct UnitListResult {
  std::vector<int> units;  // in the order given; empty when refused
  std::string error;       // why the list was refused, with the character position (from 1)
};

UnitListResult parseUnitList(std::string_view text);

// The units as a list in that syntax, runs of consecutive numbers as ranges:
// {1001, 1002, 1003, 1015} gives "1001-1003,1015".
std::string unitListText(const std::vector<int>& units);

// Numbers with runs of consecutive ones as ranges, the items joined by separator:
// {1, 2, 3, 5} and ", " give "1-3, 5".
std::string rangesText(const std::vector<int>& numbers, std::string_view separator);

}  // namespace mrqp
