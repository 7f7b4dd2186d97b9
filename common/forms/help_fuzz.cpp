// Help files come from disk: any bytes must page without reading outside the text, in both
// frames, whatever keys are pressed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "help.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::uint8_t keys = data[0];
  for (int width : {37, 76}) {
    mrqp::HelpPager pager(mrqp::helpTextFromFile(bytes), 13, width);
    for (int k = 0; k < 16; ++k) {
      switch ((keys >> (k % 8)) & 3) {
        case 0: pager.pageDown(); break;
        case 1: pager.pageUp(); break;
        case 2: pager.end(); break;
        default: pager.home(); break;
      }
      if (pager.page().lines.size() != 13 || pager.textPos() > bytes.size()) __builtin_trap();
      for (const std::string& line : pager.page().lines)
        if (line.size() != static_cast<std::size_t>(width)) __builtin_trap();
    }
  }
  return 0;
}
