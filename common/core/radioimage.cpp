/*
 * Computes the image's byte checksum and converts synthesizer dividers to and from their four-byte
 * load word.
 */
#include "radioimage.h"

namespace mrqp {

std::uint8_t imageChecksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  // Bytes 0x03 and 0x10 sum to 0x13 and give 0xED; a sum of 0 gives 0x100, masked to 0.
  return static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
}

SynthBytes packSynthWord(const SynthWord& w) {
  // Bit 0 is set in every packed word, so none can equal the four zero bytes of "no frequency".
  std::uint32_t v = (static_cast<std::uint32_t>(w.r & 0x3FFF) << 18) |
                    (static_cast<std::uint32_t>(w.n & 0x3FF) << 8) |
                    (static_cast<std::uint32_t>(w.a & 0x7F) << 1) | 1u;
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

SynthWord unpackSynthWord(std::span<const std::uint8_t, SYNTH_WORD_SIZE> b) {
  SynthWord w;
  w.r = static_cast<std::uint16_t>((b[0] << 6) + (b[1] >> 2));
  w.n = static_cast<std::uint16_t>(((b[1] & 3) << 8) + b[2]);
  w.a = static_cast<std::uint8_t>(b[3] >> 1);
  return w;
}

}  // namespace mrqp
