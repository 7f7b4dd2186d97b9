// Field texts are typed by the user: storing any text into any value type and showing the
// value again must stay within the field; a path field's edit keeps the cursor shown and never
// under a cut mark.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cp437.h"
#include "forms.h"

// The first byte picks the value type and the second the width, 1 to FIELD_MAX_WIDTH; the rest is
// the text. That text is the value to store, the key script for EditBuffer, and both path and key
// script for PathEdit. A broken rule ends in a trap, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char types[] = {'B', 'C', 'D', 'F', 'I', 'U'};
  const char type = types[data[0] % 6];
  const int width = 1 + data[1] % mrqp::FIELD_MAX_WIDTH;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  // Cut at the first NUL, since storeField receives a C string; without one, find gives npos and
  // substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  union {
    std::uint8_t b;
    std::int16_t i;
    std::uint16_t u;
    float f;
    double d;
    char c[mrqp::FIELD_MAX_WIDTH];
  } value;
  std::memset(&value, 0, sizeof value);
  mrqp::storeField(&value, text.c_str(), type, width);
  mrqp::FormField field{.width = static_cast<std::uint8_t>(width), .type = type, .value = &value};
  std::string shown = mrqp::fieldText(field);
  if (shown.size() > static_cast<std::size_t>(width)) __builtin_trap();
  // The edit buffer never writes beyond width + 1 characters.
  char buf[mrqp::FIELD_MAX_WIDTH + 1] = {};
  std::memcpy(buf, shown.data(), shown.size());
  mrqp::EditBuffer eb(buf, width);
  for (char c : text) {
    switch (static_cast<unsigned char>(c) % 7) {
      case 0: eb.insert = !eb.insert; break;
      case 1: eb.backspace(); break;
      case 2: eb.deleteChar(); break;
      case 3: eb.pos = eb.pos > 0 ? eb.pos - 1 : 0; break;
      case 4: eb.pos = eb.pos < eb.len ? eb.pos + 1 : eb.pos; break;
      default: eb.type(c); break;
    }
    if (eb.len > width || eb.pos > width || std::strlen(buf) != static_cast<std::size_t>(eb.len)) __builtin_trap();
  }

  std::string path = text;
  mrqp::FormField pathField{.width = static_cast<std::uint8_t>(width), .type = 'P', .value = &path};
  if (mrqp::utf8Length(mrqp::fieldText(pathField)) > width) __builtin_trap();
  mrqp::PathEdit pe(text, width);
  for (char c : text) {
    switch (static_cast<unsigned char>(c) % 9) {
      case 0: pe.insert = !pe.insert; break;
      case 1: pe.backspace(); break;
      case 2: pe.deleteChar(); break;
      case 3: pe.moveTo(pe.pos - 1); break;
      case 4: pe.moveTo(pe.pos + 1); break;
      // Residue 5 reaches both ends of the path: 5 is odd and goes to the start, 14 is even and
      // goes to the end.
      case 5: pe.moveTo(static_cast<unsigned char>(c) % 2 ? 0 : pe.len()); break;
      case 6: pe.trim(); break;
      default: pe.type(static_cast<unsigned char>(c)); break;
    }
    const int col = pe.cursorColumn();
    if (pe.len() > mrqp::PATH_FIELD_MAX || pe.pos < 0 || pe.pos > pe.len()) __builtin_trap();
    if (mrqp::utf8Length(pe.view()) > width || col < 0 || col >= width) __builtin_trap();
    if (width >= 3 && pe.offset > 0 && col < 1) __builtin_trap();
    // Text beyond the view puts a cut mark in the last column, so the cursor stops one before it:
    // with width 5, offset 0 and 10 characters, column 3 is the limit. Widths 1 and 2 are exempt,
    // being too narrow for marks.
    if (width >= 3 && pe.offset + width < pe.len() && col > width - 2) __builtin_trap();
  }
  return 0;
}
