// Any file contents, of any length, as a personality file given to the report: the report
// must come out whole, with nothing read outside the record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "personality.h"
#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> contents(data, size);
  std::string text = mrqp::reportForFileBytes(contents, "FUZZ.MQP");
  if (text.empty()) __builtin_trap();

  // Most inputs are not 1278 bytes long; read every one as a record as well, cut or padded.
  mrqp::PersonalityBytes record{};
  std::memcpy(record.data(), data, size < record.size() ? size : record.size());
  std::string full = mrqp::reportForFileBytes(record, "FUZZ.MQP");
  if (full.empty() || full.back() != '\f') __builtin_trap();
  if (mrqp::encodePersonality(mrqp::decodePersonality(record)) != record) __builtin_trap();
  return 0;
}
