// Any two 1278-byte records compared: a record equals itself, and every change names its
// field and differs on its two sides.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "personality.h"
#include "recorddiff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrqp::PersonalityBytes first{}, second{};
  std::memcpy(first.data(), data, size < first.size() ? size : first.size());
  if (size > first.size()) {
    const std::size_t rest = size - first.size();
    std::memcpy(second.data(), data + first.size(), rest < second.size() ? rest : second.size());
  }
  const mrqp::Personality a = mrqp::decodePersonality(first);
  const mrqp::Personality b = mrqp::decodePersonality(second);
  if (!mrqp::diffRecords(a, a, mrqp::DiffScope::ALL).empty()) __builtin_trap();
  for (const mrqp::FieldChange& c : mrqp::diffRecords(a, b, mrqp::DiffScope::ALL)) {
    if (c.label.empty() || c.before == c.after) __builtin_trap();
    if (mrqp::changeLine(c).empty()) __builtin_trap();
  }
  return 0;
}
