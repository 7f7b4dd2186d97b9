/*
 * Turns the fleet command line into a master file, a range of unit numbers and options, and checks
 * that range against the master's radio. parseFleetArgs stops at the first word it cannot accept
 * and fills args only when the whole line is good. It judges just the form of the range;
 * checkUnitRange applies the radio's limits.
 */
#include "fleetargs.h"

#include <charconv>

#include "optionchecks.h"

namespace mrqp {

namespace {

// The whole text must be a number: trailing characters, a value too large for int and a negative
// one are all refused.
std::optional<int> numberFrom(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < 0) return std::nullopt;
  return v;
}

}  // namespace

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
      const std::string& v = words[++i];
      if (w == "--port") {
        if (v != "1" && v != "2") {
          r.error = "--port is 1 or 2";
          return r;
        }
        a.port = v == "1" ? 1 : 2;
        continue;
      }
      // Without a dash, "7" is both first and last. "-5" has its dash at 0, so the first number is
      // empty and refused; "1-2-3" leaves "2-3" as the last, which is not a number.
      std::size_t dash = v.find('-');
      std::optional<int> first = numberFrom(std::string_view(v).substr(0, dash));
      std::optional<int> last =
          dash == std::string::npos ? first : numberFrom(std::string_view(v).substr(dash + 1));
      if (!first || !last || *last < *first) {
        r.error = "--ani takes FIRST-LAST, the first no larger than the last: " + v;
        return r;
      }
      a.first_ani = *first;
      a.last_ani = *last;
      have_range = true;
    } else if (w == "--backup") {
      a.backup = true;
    } else if (w.rfind("--", 0) == 0) {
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
    r.error = "no unit numbers (--ani FIRST-LAST)";
    return r;
  }
  r.args = a;
  return r;
}

std::string checkUnitRange(const Personality& master, int first, int last) {
  Verdict available = aniAvailable(master);
  if (!available.accepted) return std::string(available.message);
  if (first < 1) return "A.N.I. codes start at 1";
  // Must precede the cast below, where 65537 would wrap to 1 and pass. Checking last covers the
  // upper limit for the whole range, as first is no larger.
  if (last > 65535) return std::string(MSG_ANI_CODE_MAX);
  Verdict code = aniCodeCheck(static_cast<std::uint16_t>(last));
  if (!code.accepted) return std::string(code.message);
  return {};
}

std::string connectPrompt(int index, int count, int ani) {
  return "Connect radio " + std::to_string(index) + " of " + std::to_string(count) +
         " (A.N.I. " + std::to_string(ani) + ") and press Enter";
}

}  // namespace mrqp
