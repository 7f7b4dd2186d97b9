#pragma once
// The reader's command line and the software revision text it takes from the identity reply.

#include <array>
#include <cstdint>
#include <string>

namespace mrqp {

struct ReaderArgs {
  std::string output_name;
  // "/H" in any case as the second argument: save the memory as received.
  bool raw_dump = false;
};

ReaderArgs parseReaderArgs(int argc, const char* const* argv);

// software_rev after a variant-15 identity: '0' + low nibble, then '0' + high nibble.
std::array<char, 3> softwareRevVariant15(std::uint8_t version);
// software_rev after a variant-6 identity: '0' + high nibble, then '0' + low nibble.
std::array<char, 3> softwareRevVariant6(std::uint8_t version);

}  // namespace mrqp
