// Converts arbitrary bytes as an old personality file. The first byte picks the format: even
// values take the rest as an .MRQ file of any length, odd ones pad or cut the rest to the
// size of one of the four .MQS formats (or leave it as it is, to be refused by its size). The
// record must then survive the file form.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "converter.h"
#include "personality.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mrqp;
  if (size == 0) return 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  Personality p;
  if ((data[0] & 1) == 0) {
    p = convertMrq(rest);
  } else {
    static constexpr std::size_t SIZES[] = {MQS_SIZE_A, MQS_SIZE_B, MQS_SIZE_C, MQS_SIZE_D};
    std::size_t pick = (data[0] >> 1) % 5;
    std::vector<std::uint8_t> file(rest.begin(), rest.end());
    if (pick < 4) file.resize(SIZES[pick], 0);
    std::optional<Personality> q = convertMqs(file);
    if (!q) {
      if (mqsFormatForSize(file.size())) __builtin_trap();
      return 0;
    }
    p = *q;
  }
  for (const ChannelEntry& c : p.channels) {
    if (fieldText(c.tx_tg_text).size() >= c.tx_tg_text.size()) __builtin_trap();
    if (fieldText(c.rx_tg_text).size() >= c.rx_tg_text.size()) __builtin_trap();
    if ((c.tx_tg_value & ~TG_VALUE_MASK) != 0 || (c.rx_tg_value & ~TG_VALUE_MASK) != 0)
      __builtin_trap();
  }
  if (fieldText(p.last_programmed).size() >= p.last_programmed.size()) __builtin_trap();
  if (fieldText(p.software_rev).size() >= p.software_rev.size()) __builtin_trap();
  PersonalityBytes bytes = encodePersonality(p);
  if (encodePersonality(decodePersonality(bytes)) != bytes) __builtin_trap();
  return 0;
}
