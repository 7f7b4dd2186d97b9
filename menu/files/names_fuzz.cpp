// The name rules take whatever is typed into a dialog field.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "directory.h"
#include "names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)mrqp::filePathError(text);
  (void)mrqp::dirNameError(text);
  (void)mrqp::isBadName(text);
  (void)mrqp::isValidExtension(text);
  (void)mrqp::cellText(text, false);
  (void)mrqp::cellText(text, true);
  return 0;
}
