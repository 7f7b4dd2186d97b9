#pragma once
// Code page 437, the character set of the suite's texts, shown on UTF-8 terminals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mrqp {

// The Unicode character of a CP437 byte.
char32_t cp437ToUnicode(std::uint8_t c);

// The CP437 byte of a typed character: ASCII as itself, a character of the upper half
// (é, °, ½, box lines) as its byte 128..255; nullopt for a character CP437 lacks.
std::optional<std::uint8_t> unicodeToCp437(char32_t c);

// Appends the UTF-8 form of c.
void appendUtf8(std::string& out, char32_t c);

// CP437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);

}  // namespace mrqp
