#pragma once
// Whole-file helpers for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace mrqp::test {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> readBytes(const std::string& path);
// Replaces the file with bytes; false when it cannot be written.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The names in a folder, sorted.
std::vector<std::string> folderNames(const std::string& folder);

}  // namespace mrqp::test
