#pragma once
// Code page 437, the character set of the suite's texts, shown on UTF-8 terminals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mrqp {

// The Unicode character of a CP437 byte.
char32_t cp437ToUnicode(std::uint8_t c);

// The CP437 byte (0x80..0xFF) that shows c, for a character beyond ASCII; none when code
// page 437 has no such character.
std::optional<std::uint8_t> unicodeToCp437(char32_t c);

// Appends the UTF-8 form of c.
void appendUtf8(std::string& out, char32_t c);

// The character of UTF-8 text that starts at byte i, and i moved past it. A byte that does
// not start a whole, shortest-form character is one character of its own: U+FFFD.
char32_t nextUtf8(std::string_view text, std::size_t& i);
// The number of characters of UTF-8 text (as nextUtf8 counts them).
int utf8Length(std::string_view text);
// The byte where character n of UTF-8 text starts (the text's size for n at or past the end).
std::size_t utf8Offset(std::string_view text, int n);

// CP437 text as UTF-8, as the screen draws it: the control range as its symbols.
std::string cp437ToUtf8(std::string_view text);

// The record's CP437 text as UTF-8 for files, pipes and other programs: ASCII as it is (a
// line feed stays a line feed), the upper half as the characters it stands for.
std::string cp437TextToUtf8(std::string_view text);

}  // namespace mrqp
