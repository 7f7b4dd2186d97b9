// Any 1278 bytes opened in the editor: the mending of values it cannot hold never reads out
// of bounds or crashes, leaves every frequency and tone a number, needs no second pass, and
// its notice fits the box.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "loadrepair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[mrqp::PERSONALITY_SIZE] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  mrqp::Personality p = mrqp::decodePersonality(std::span<const std::uint8_t, mrqp::PERSONALITY_SIZE>(bytes));
  mrqp::RepairNotice n = mrqp::repairNotice(mrqp::repairLoadedRecord(p));
  if (n.first.size() > mrqp::REPAIR_LINE_WIDTH || n.second.size() > mrqp::REPAIR_LINE_WIDTH) __builtin_trap();
  for (const mrqp::ChannelEntry& ch : p.channels)
    if (!std::isfinite(ch.tx_mhz) || !std::isfinite(ch.rx_mhz)) __builtin_trap();
  for (const auto* table : {&p.tq4_table1_tones, &p.tq4_table2_tones})
    for (double t : *table)
      if (!std::isfinite(t)) __builtin_trap();
  if (!mrqp::repairLoadedRecord(p).empty()) __builtin_trap();
  return 0;
}
