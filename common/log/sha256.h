#pragma once
// SHA-256 (FIPS 180-4) of a block of bytes: what the log keeps of a personality file before
// and after a run, so that a file can later be matched with the run that wrote it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace mrqp {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> data);

// The digest as 64 lower-case hex digits.
std::string sha256Hex(std::span<const std::uint8_t> data);

}  // namespace mrqp
