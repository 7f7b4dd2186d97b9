// Whatever a radio sends, every link operation ends with a result in range and stays inside
// its buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "radiolink.h"
#include "scriptedport.h"

// Plays arbitrary bytes as a radio's replies to one RadioLink operation and aborts on a result
// outside the operation's own set. Bit 0 of the first byte picks the variant, the next two bits
// the operation, and the remaining bytes are the reply script. A first byte of 5, for example,
// runs writeRadio over variant 15.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int variant = (data[0] & 1) != 0 ? mrqp::LINK_VARIANT_15 : mrqp::LINK_VARIANT_6;
  mrqp::ScriptedPort port(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  mrqp::SilentLinkUi ui;
  mrqp::RadioLink link(port, ui);
  std::array<std::uint8_t, mrqp::RADIO_MEMORY_SIZE> image{};
  std::array<std::uint8_t, mrqp::RADIO_MEMORY_SIZE> back{};
  int r = 0;
  switch ((data[0] >> 1) % 4) {
    case 0:
      r = link.readRadio(image, variant);
      // LINK_BAD_VARIANT also aborts, since the variant here is 6 or 15.
      if (r != 512 && r != -2 && r != -3) std::abort();
      break;
    case 1:
      r = link.prepareRadio(image, variant);
      if (r != 16 && r != -2 && r != -3) std::abort();
      break;
    case 2:
      r = link.writeRadio(image, variant);
      if (r != 1 && r != -2 && r != -3) std::abort();
      break;
    default:
      r = link.verifyRadio(image, back, variant);
      if (r != 0 && r != 1) std::abort();
      break;
  }
  return 0;
}
