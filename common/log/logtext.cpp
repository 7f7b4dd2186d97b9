/*
 * Turns run records into text for three uses: an aligned table, a full listing of one run and a
 * CSV export. The listing and the CSV take their names, values and order from the same fields
 * list, and each adds the image itself at the end. Logged text passes through escaped, which also
 * hides control characters for the screen but keeps them for CSV, where csvCell then deals with
 * formulas and quoting. The functions keep no state between calls.
 */
#include "logtext.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace mrqp {

namespace {

// Characters in UTF-8 text: every byte that does not continue a sequence.
std::size_t textWidth(const std::string& s) {
  // "é" is stored as C3 A9; only C3 is counted, giving a width of 1.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The length of the valid UTF-8 sequence at s[i] (no overlong form, no surrogate, at most
// U+10FFFF); 0 when the byte there does not begin one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  // Four lead bytes narrow this range. After E0 a second byte below A0 would be an overlong form,
  // as would one below 90 after F0; ED A0 would begin a surrogate, and F4 90 would pass U+10FFFF.
  // C0 and C1 are refused as lead bytes because they could only encode ASCII in two bytes.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text counts as invalid.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

void appendHexByte(std::string& out, unsigned char c) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  out += "\\x";
  out += DIGITS[c >> 4];
  out += DIGITS[c & 15];
}

// Text as valid UTF-8: a byte that is not part of a UTF-8 character becomes \xHH and a
// backslash \\, so that every text reads back one way; with controls set, control
// characters (C0, DEL and C1) are escaped too (\n, \t, \r, \xHH, \u0080...).
std::string escaped(std::string_view s, bool controls) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = utf8Length(s, i);
    if (n == 0) {
      // Moves on by one byte only, so a valid character right after a bad byte is kept: E2 41
      // becomes \xE2 followed by A.
      appendHexByte(out, c);
      ++i;
      continue;
    }
    if (c == '\\') {
      // Doubled in both modes. Otherwise the four typed characters \xFF would look the same as an
      // escaped byte FF.
      out += "\\\\";
    } else if (controls && c == '\n') {
      out += "\\n";
    } else if (controls && c == '\t') {
      out += "\\t";
    } else if (controls && c == '\r') {
      out += "\\r";
    } else if (controls && (c < 0x20 || c == 0x7F)) {
      appendHexByte(out, c);
    } else if (controls && n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(s[i + 1]));
      out += code;
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string optionalText(const std::optional<int>& v) {
  // A missing value gives an empty text, which stays distinct from a logged 0.
  return v ? std::to_string(*v) : std::string();
}

std::string hexWord(int value, int digits) {
  char text[16];
  // digits is a minimum: 0x1F3 with 4 gives 0x01F3, while a larger value is written in full.
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

std::string hexText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += DIGITS[b >> 4];
    s += DIGITS[b & 15];
  }
  return s;
}

// The fields every full view gives, in order: name and value.
std::vector<std::pair<std::string, std::string>> fields(const RunRecord& r) {
  // The order here is the order of the CSV columns and of the lines in runDetails, so a field
  // added here appears in both. runDetails looks for the name "questions", so renaming that entry
  // means changing the test there too. A link_variant of 0 is given as empty.
  return {
      {"id", std::to_string(r.id)},
      {"time", r.started},
      {"duration_ms", std::to_string(r.duration_ms)},
      {"user", r.user},
      {"host", r.host},
      {"device", r.device},
      {"program", r.program},
      {"operation", std::string(operationText(r.operation))},
      {"model", r.model},
      {"link_variant", r.link_variant ? std::to_string(r.link_variant) : std::string()},
      {"model_code", r.model_code ? hexWord(*r.model_code, 2) : std::string()},
      {"version_byte", r.version_byte ? hexWord(*r.version_byte, 2) : std::string()},
      {"sw_version", r.sw_version},
      {"file", r.file},
      {"sha256_before", r.sha_before.value_or("")},
      {"sha256_after", r.sha_after},
      {"ani", optionalText(r.ani)},
      {"questions", questionsText(r.questions)},
      {"outcome", std::string(outcomeText(r.outcome))},
      {"verify_address", r.verify_address ? hexWord(*r.verify_address, 4) : std::string()},
      {"status", optionalText(r.status)},
      {"role", std::string(roleText(r.role))},
      {"session", r.session ? std::to_string(*r.session) : std::string()},
      {"unit", optionalText(r.unit)},
      {"ani_before", optionalText(r.ani_before)},
      {"link_address", r.link_address ? hexWord(*r.link_address, 4) : std::string()},
  };
}

}  // namespace

std::string outcomeLine(const RunRecord& r) {
  std::string text(outcomeText(r.outcome));
  if (r.outcome == RunOutcome::VERIFY_FAILED && r.verify_address)
    text += " at " + hexWord(*r.verify_address, 4);
  if (r.outcome == RunOutcome::LINK_LOST && r.link_address)
    text += " at " + hexWord(*r.link_address, 4);
  return text;
}

std::string runTable(const std::vector<RunRecord>& runs, bool narrow) {
  constexpr std::size_t COLUMNS = 7;
  std::vector<std::array<std::string, COLUMNS>> rows;
  rows.push_back({"ID", "TIME (UTC)", "OPERATION", "FILE", "MODEL", "A.N.I.", "OUTCOME"});
  for (const RunRecord& r : runs) {
    std::string time = r.started;
    // Takes the date and, after skipping the separator at index 10, the hours and minutes. The
    // length test keeps substr within range; a shorter time is shown unchanged.
    if (narrow && time.size() >= 16) time = time.substr(0, 10) + " " + time.substr(11, 5);
    std::string file = r.file;
    if (narrow && file.rfind('/') != std::string::npos) file = file.substr(file.rfind('/') + 1);
    // Cells are escaped before the widths are measured, because an escape takes more columns than
    // the character it replaces.
    rows.push_back({std::to_string(r.id), time, std::string(operationText(r.operation)),
                    shownText(file), shownText(r.model), optionalText(r.ani), outcomeLine(r)});
  }
  std::array<std::size_t, COLUMNS> width{};
  for (const auto& row : rows)
    for (std::size_t c = 0; c < COLUMNS; ++c) width[c] = std::max(width[c], textWidth(row[c]));
  const std::size_t gap = narrow ? 1 : 2;
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = narrow ? 1 : 0; c < COLUMNS; ++c) {
      line += row[c];
      // Padding is added by hand because it must count characters, not bytes. The subtraction
      // cannot go below zero, as width holds the column's maximum. The last column needs no
      // padding.
      if (c + 1 < COLUMNS) line += std::string(width[c] - textWidth(row[c]) + gap, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

std::string hexDump(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  // 17 bytes give two lines, the second being "0010:" with one byte; no bytes give an empty text.
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    char address[24];
    std::snprintf(address, sizeof address, "%04zX:", i);
    out += address;
    for (std::size_t j = i; j < i + 16 && j < bytes.size(); ++j) {
      char b[4];
      std::snprintf(b, sizeof b, " %02X", bytes[j]);
      out += b;
    }
    out += '\n';
  }
  return out;
}

std::string runDetails(const RunRecord& r) {
  std::string out;
  for (const auto& [name, value] : fields(r)) {
    // Questions are listed one per line from the record itself, not from the joined value in
    // fields. Each entry starts with its own line break, so the closing one is added only when
    // there are entries.
    if (name == "questions") {
      out += "questions:";
      if (r.questions.empty()) out += '\n';
      for (const Question& q : r.questions)
        out += std::string("\n  ") + shownText(q.text) + " = " + (q.answer ? "Y" : "N");
      if (!r.questions.empty()) out += '\n';
      continue;
    }
    out += name + ": " + shownText(value) + '\n';
  }
  out += "image:";
  out += r.image.empty() ? " none\n" : "\n" + hexDump(r.image);
  return out;
}

std::string shownText(std::string_view text) { return escaped(text, true); }

std::string utf8Text(std::string_view text) { return escaped(text, false); }

std::string csvCell(const std::string& text) {
  // The order of steps matters: escape, add the apostrophe, then quote. So =A1,"x" first becomes
  // '=A1,"x" and ends as "'=A1,""x""", with the apostrophe inside the quotes.
  std::string cell = utf8Text(text);
  if (!cell.empty() && std::string_view("=+-@\t\r|").find(cell[0]) != std::string_view::npos)
    cell.insert(cell.begin(), '\'');
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string runsCsv(const std::vector<RunRecord>& runs) {
  std::string out;
  // Only the field names of this blank record are used, which keeps the heading in step with the
  // rows; with no runs the heading is still written.
  RunRecord none;
  std::vector<std::pair<std::string, std::string>> heading = fields(none);
  for (std::size_t i = 0; i < heading.size(); ++i) out += (i ? "," : "") + heading[i].first;
  out += ",image\r\n";
  for (const RunRecord& r : runs) {
    std::vector<std::pair<std::string, std::string>> f = fields(r);
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + csvCell(f[i].second);
    out += "," + csvCell(hexText(r.image)) + "\r\n";
  }
  return out;
}

}  // namespace mrqp
