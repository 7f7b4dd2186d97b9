#pragma once
// The channel table tests' import: a table imported into a new record of the set-up screens'
// choices, with the messages it got as one line each.

#include <string>
#include <vector>

#include "channeltable.h"

namespace mrqp::test {

struct Imported {
  ImportResult result;
  Personality p;
  const ChannelEntry& ch(int n) const { return p.channels[static_cast<std::size_t>(n - 1)]; }
  // "LINE error|warning COLUMN: MESSAGE" for each finding, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const ImportFinding& f : result.findings)
      out.push_back(std::to_string(f.line) + (f.error ? " error " : " warning ") + f.column +
                    ": " + f.message);
    return out;
  }
};

inline Imported importNew(const SetupChoices& setup, const std::string& csv,
                          ImportOptions o = {}) {
  ChannelEntrySession s;
  startNewEntry(s, setup);
  Imported out;
  out.result = importChannelTable(csv, s, o);
  out.p = s.p;
  return out;
}

}  // namespace mrqp::test
