// Any 1278 bytes as a personality file given to the whole-record check: every finding comes
// out with a field and a message, nothing is read outside the record, and the check never
// changes the record it judges.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "personality.h"
#include "recordcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrqp::PersonalityBytes bytes{};
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  const mrqp::Personality p = mrqp::decodePersonality(bytes);
  const std::vector<mrqp::Finding> findings = mrqp::checkRecord(p);
  for (const mrqp::Finding& f : findings) {
    if (f.field.empty() || f.text.empty()) __builtin_trap();
    if ((f.channel == 0) == f.screen.empty()) __builtin_trap();
    if (mrqp::findingLine(f).empty()) __builtin_trap();
  }
  if (mrqp::encodePersonality(p) != bytes) __builtin_trap();
  return 0;
}
