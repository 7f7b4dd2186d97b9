/*
 * Reads and writes whole files as raw bytes and lists folders in an order tests can compare.
 */
#include "testfiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace mrqp::test {

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Stream buffer iterators take each byte as it is, whitespace included.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  // The iteration order is unspecified and "." and ".." are skipped; a missing folder throws.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Plain string order: "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mrqp::test
