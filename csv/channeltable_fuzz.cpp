// The export of any 1278 bytes, and its import back into the same record: no crash, no read
// out of bounds, and the export's own table always reads as a channel table.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "channeltable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrqp::PersonalityBytes bytes{};
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
  mrqp::Personality p = mrqp::decodePersonality(bytes);
  std::string csv = mrqp::exportChannelTable(p);
  mrqp::ChannelEntrySession s;
  mrqp::startOpenedEntry(s, p);
  mrqp::ImportOptions o;
  o.extended = size % 2 == 1;
  o.original = &p;
  mrqp::ImportResult r = mrqp::importChannelTable(csv, s, o);
  for (const mrqp::ImportFinding& f : r.findings)
    if (f.line == 1) __builtin_trap();  // the header the export writes is never refused
  return 0;
}
