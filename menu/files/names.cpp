/*
 * Judges typed paths, folder names and plain file names by short-name rules: up to eight
 * characters for a name and three for an extension. The path and folder checks measure lengths
 * first, then scan the characters from left to right, and return the message of the first failure
 * or an empty view. They accept different characters from the plain name check, which gives just
 * yes or no. No state is kept between calls.
 */
#include "names.h"

#include <array>
#include <string>

namespace mrqp {

namespace {

// Plain ASCII ranges, whatever the locale: the bytes of an accented UTF-8 letter count as neither
// letter nor digit.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = upperAscii(c);
  return s;
}

// The old system's device names; no such files may be created or named.
constexpr std::array<std::string_view, 7> DEVICE_NAMES = {"CON", "PRN", "COM1", "COM2",
                                                          "LPT1", "LPT2", "AUX"};

// A device name followed by "." anywhere in the text (so "FALCON.MQP" counts, as it always has).
bool holdsDeviceName(std::string_view text) {
  // The device name needs its "." to be found, so "CONSOLE.MQP" and a bare "AUX" pass here, while
  // isBadName refuses "AUX".
  std::string up = upperText(text);
  for (std::string_view d : DEVICE_NAMES) {
    std::string probe(d);
    probe += '.';
    if (up.find(probe) != std::string::npos) return true;
  }
  return false;
}

// These views point at string literals, so a returned message stays valid for the whole run.
constexpr std::string_view MSG_NO_FILE_NAME = "Must specify a file name";
constexpr std::string_view MSG_NAME_TOO_LONG = "File name invalid, too many chars.";
constexpr std::string_view MSG_EXT_TOO_LONG = "Extension invalid, too many chars.";
constexpr std::string_view MSG_PERIODS = "Multiple periods not allowed";
constexpr std::string_view MSG_DRIVE = "Invalid drive specified.";
constexpr std::string_view MSG_PATH = "Invalid path specified.";
constexpr std::string_view MSG_CHARS = "Invalid characters in file name.";
constexpr std::string_view MSG_DEVICE = "Invalid file name.";
constexpr std::string_view MSG_NO_DIR = "Must specify a directory";
constexpr std::string_view MSG_DIR_TOO_LONG = "Directory name invalid, too many chars.";

}  // namespace

std::string_view filePathError(std::string_view text) {
  if (text.empty()) return MSG_NO_FILE_NAME;

  std::size_t lastSep = text.rfind('/');
  std::size_t nameStart = lastSep == std::string_view::npos ? 0 : lastSep + 1;
  // Searched in the whole text, folders included. In "/shop/OLD.DIR/NAME.MQP" the first "." is at
  // 9 and the name starts at 14, so the length is taken as 0 and the path is refused for having no
  // name.
  std::size_t firstDot = text.find('.');
  std::size_t nameEnd = firstDot == std::string_view::npos ? text.size() : firstDot;
  std::size_t nameLen = nameEnd > nameStart ? nameEnd - nameStart : 0;
  if (nameLen > 8) return MSG_NAME_TOO_LONG;
  if (nameLen == 0) return MSG_NO_FILE_NAME;

  // The extension is measured from the last ".", so that a name with two periods is
  // reported as such below rather than as a long extension.
  std::size_t lastDot = text.rfind('.');
  // The difference counts the "." itself, so 4 means three characters after it: "A.MQPX" gives 6 -
  // 1 = 5 and is refused, "A." gives 1 and passes.
  if (lastDot != std::string_view::npos && text.size() - lastDot > 4) return MSG_EXT_TOO_LONG;

  bool seenDot = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isLetter(c) || isDigit(c) || c == '_' || c == '-') continue;
    if (c == '.') {
      if (seenDot) return MSG_PERIODS;
      seenDot = true;
      continue;
    }
    if (c == ':') return MSG_DRIVE;
    if (c == '/') {
      if (seenDot || (i + 1 < text.size() && text[i + 1] == '/')) return MSG_PATH;
      continue;
    }
    return MSG_CHARS;
  }

  if (holdsDeviceName(text)) return MSG_DEVICE;
  return {};
}

std::string_view dirNameError(std::string_view text) {
  if (text.empty()) return MSG_NO_DIR;

  std::size_t lastSep = text.rfind('/');
  std::size_t lastStart = lastSep == std::string_view::npos ? 0 : lastSep + 1;
  // Just the part after the last "/" is measured. A "/" at the end leaves length 0, so
  // "/home/shop/" passes this check.
  if (text.size() - lastStart > 8) return MSG_DIR_TOO_LONG;

  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isLetter(c) || isDigit(c) || c == '_' || c == '-') continue;
    if (c == '.') return MSG_PERIODS;
    if (c == ':') return MSG_DRIVE;
    if (c == '/') {
      if (i + 1 < text.size() && text[i + 1] == '/') return MSG_PATH;
      continue;
    }
    return MSG_CHARS;
  }

  if (holdsDeviceName(text)) return MSG_DEVICE;
  return {};
}

std::string_view newFoldersError(std::string_view missing) {
  std::size_t start = 0;
  while (start < missing.size()) {
    std::size_t end = missing.find('/', start);
    if (end == std::string_view::npos) end = missing.size();
    if (end == start) return MSG_PATH;  // two "/" in a row, or a leading one
    std::string_view e = dirNameError(missing.substr(start, end - start));
    if (!e.empty()) return e;
    // For "B/C/" the start goes 0, 2, 4; 4 is the size, so the loop ends without taking the end
    // for an empty name.
    start = end + 1;
  }
  return {};
}

bool isBadName(std::string_view name) {
  // Compared as a whole, in upper case: "con" is bad, but "CONX" and "CON.MQP" are not. A caller
  // must therefore cut the extension off first, as isListableName does.
  std::string up = upperText(name);
  for (std::string_view d : DEVICE_NAMES)
    if (up == d) return true;
  for (char c : up) {
    if (isLetter(c) || isDigit(c)) continue;
    if (c == ':' || c == '\\' || c == '/' || c == '.' || c == '_' || c == '-') continue;
    return true;  // a blank, a control character, any other byte
  }
  return false;
}

bool isValidExtension(std::string_view ext) {
  for (char c : ext)
    if (!isLetter(c) && !isDigit(c)) return false;
  return true;
}

}  // namespace mrqp
