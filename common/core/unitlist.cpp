/*
 * Turns a shop's text such as "1001-1003,1015" into a vector of unit numbers and back.
 * parseUnitList cuts the text at its commas, has unitNumber read the one or two numbers of an
 * item, and stops at the first item it cannot take. The numbers go to the result after the last
 * item has passed, so a refused list leaves units empty and error filled.
 */
#include "unitlist.h"

#include <charconv>
#include <unordered_map>

namespace mrqp {

namespace {

// from_chars takes a leading minus, so "1--2" gives "-2" here and falls to the lower limit.
std::optional<int> unitNumber(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < 1 || v > UNIT_LIST_MAX)
    return std::nullopt;
  return v;
}

std::string at(std::size_t position) { return " at character " + std::to_string(position + 1); }

}  // namespace

UnitListResult parseUnitList(std::string_view text) {
  UnitListResult r;
  std::vector<int> units;
  // Where each unit was given, for the message about a repeat.
  std::unordered_map<int, std::size_t> seen;
  std::size_t start = 0;
  if (text.empty()) {
    r.error = "no unit numbers";
    return r;
  }
  for (;;) {
    std::size_t comma = text.find(',', start);
    std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos
                                                                               : comma - start);
    std::size_t dash = item.find('-');
    // Without a dash the substr takes the whole item.
    std::optional<int> first = unitNumber(item.substr(0, dash));
    std::optional<int> last = dash == std::string_view::npos
                                  ? first
                                  : unitNumber(item.substr(dash + 1));
    if (!first || !last) {
      r.error = "not a unit number or range (1 to " + std::to_string(UNIT_LIST_MAX) +
                ")" + at(start) + ": \"" + std::string(item) + "\"";
      return r;
    }
    if (*last < *first) {
      r.error = "the range " + std::string(item) + at(start) + " runs backwards";
      return r;
    }
    for (int u = *first; u <= *last; ++u) {
      // emplace leaves an existing entry alone, so it->second is where the unit first stood.
      auto [it, fresh] = seen.emplace(u, start);
      if (!fresh) {
        r.error = "unit " + std::to_string(u) + at(start) + " is already in the list" +
                  at(it->second);
        return r;
      }
      units.push_back(u);
    }
    if (comma == std::string_view::npos) break;
    // After a trailing comma start equals the text's size, which substr allows; the empty item is
    // then refused.
    start = comma + 1;
  }
  r.units = std::move(units);
  return r;
}

std::string rangesText(const std::vector<int>& numbers, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += separator;
    out += std::to_string(numbers[i]);
    if (j > i) out += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

std::string unitListText(const std::vector<int>& units) { return rangesText(units, ","); }

}  // namespace mrqp
