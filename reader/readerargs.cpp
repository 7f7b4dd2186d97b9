#include "readerargs.h"

#include "files.h"

namespace mrqp {

ReaderArgs parseReaderArgs(int argc, const char* const* argv) {
  ReaderArgs a;
  if (argc > 1 && argv[1] != nullptr) a.output_name = argv[1];
  if (argc > 2 && argv[2] != nullptr) a.raw_dump = equalsNoCase(argv[2], "/H");
  return a;
}

std::array<char, 3> softwareRevVariant15(std::uint8_t version) {
  return {static_cast<char>(0x30 + (version & 0x0F)), static_cast<char>(0x30 + (version >> 4)),
          '\0'};
}

std::array<char, 3> softwareRevVariant6(std::uint8_t version) {
  return {static_cast<char>(0x30 + (version >> 4)), static_cast<char>(0x30 + (version & 0x0F)),
          '\0'};
}

}  // namespace mrqp
