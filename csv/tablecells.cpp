/*
 * Turns the cells of a channel table into the text its fields take, and collects the complaints
 * raised along the way. A TableHeader maps column names to positions and hands out a row's cells
 * already trimmed. Frequencies and tones then pass through numberText, which drops the unit and
 * settles the decimal comma, before they are shaped to the width of their field. The cell
 * functions share no state, and text they cannot interpret is mostly passed on unchanged; only
 * whole-number Tonegate cells, yes/no cells and power cells are turned down here. Findings is the
 * one part that accumulates anything between calls.
 */
#include "tablecells.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "codetables.h"
#include "cp437.h"

namespace mrqp {

// Finds a repeat by walking the line's own chain: l.last is its newest entry and before_[i] the
// one before that, until npos. list_ and before_ share their indexes, so they must grow together
// and never be reordered. The same text as an error and as a warning counts as two findings.
void Findings::add(int line, std::string column, std::string message, bool error) {
  auto [it, fresh] = lines_.try_emplace(line);
  Line& l = it->second;
  std::size_t previous = std::string::npos;
  if (!fresh) {
    for (std::size_t i = l.last; i != std::string::npos; i = before_[i]) {
      const ImportFinding& x = list_[i];
      if (x.error == error && x.column == column && x.message == message) return;
    }
    previous = l.last;
  }
  // This is the index the new entry is about to get, so it must be taken before the push_back.
  l.last = list_.size();
  (error ? l.error : l.warning) = true;
  anyError_ = anyError_ || error;
  before_.push_back(previous);
  list_.push_back({line, std::move(column), std::move(message), error});
}

bool Findings::errorOn(int line) const {
  auto it = lines_.find(line);
  return it != lines_.end() && it->second.error;
}

bool Findings::warningOn(int line) const {
  auto it = lines_.find(line);
  return it != lines_.end() && it->second.warning;
}

void Findings::error(int line, std::string column, std::string message) {
  add(line, std::move(column), std::move(message), true);
}

void Findings::warning(int line, std::string column, std::string message) {
  add(line, std::move(column), std::move(message), false);
}

std::vector<ImportFinding> Findings::sorted() const {
  std::vector<ImportFinding> out = list_;
  // The sort must be stable so that findings of one kind on one line keep the order they were
  // added in.
  std::stable_sort(out.begin(), out.end(), [](const ImportFinding& a, const ImportFinding& b) {
    if (a.error != b.error) return a.error;
    return a.line < b.line;
  });
  return out;
}

TableHeader::TableHeader(const std::vector<std::string>& cells) : names_(cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string name = lower(trimmed(cells[i]));
    // emplace leaves an existing key alone, so of two columns with the same name the first is the
    // one found.
    if (!name.empty()) index_.emplace(std::move(name), i);
  }
}

std::optional<std::size_t> TableHeader::find(std::string_view name) const {
  auto it = index_.find(lower(name));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::string TableHeader::spelled(std::string_view name) const {
  auto i = find(name);
  return i ? trimmed(names_[*i]) : std::string(name);
}

std::string TableHeader::cell(const CsvRecord& r, std::string_view name) const {
  auto i = find(name);
  // A row shorter than the header gives an empty text, just as a missing column does.
  return i && *i < r.cells.size() ? trimmed(r.cells[*i]) : std::string();
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for the negative values that bytes above 0x7F
  // have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string quoted(std::string_view cell) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < cell.size()) {
    const std::size_t start = i;
    const char32_t c = nextUtf8(cell, i);
    // A byte that starts no whole character comes back as U+FFFD, one byte long.
    if (c == 0xFFFD && i == start + 1) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(cell[start]));
      out += buf;
    } else {
      out.append(cell.substr(start, i - start));
    }
  }
  return out + "\"";
}

std::string numberText(std::string_view text, const CellRules& rules, std::string_view unit) {
  std::string t(text);
  if (!unit.empty() && t.size() > unit.size() && lower(t.substr(t.size() - unit.size())) == unit) {
    t.resize(t.size() - unit.size());
    t = trimmed(t);
  }
  if (rules.separator == ';') std::replace(t.begin(), t.end(), ',', '.');
  return t;
}

std::string frequencyEntry(std::string_view text, const CellRules& rules) {
  std::string t = numberText(text, rules, "mhz");
  // Only a text with a point is shortened, since dropping zeros from a whole number would change
  // its value.
  if (t.find('.') != std::string::npos)
    while (t.size() > 9 && t.back() == '0') t.pop_back();
  return t;
}

namespace {

// A tone's decimal zeros beyond the 5-character field go (100.00 is 100.0).
std::string toneText(std::string t) {
  // The point + 2 bound keeps one decimal: 1000.00 ends as 1000.0 even though that is still wider
  // than the field.
  const std::size_t point = t.find('.');
  if (point != std::string::npos)
    while (t.size() > TG_TEXT_WIDTH && t.back() == '0' && t.size() > point + 2) t.pop_back();
  return t;
}

}  // namespace

TonegateEntry tonegateEntry(std::string_view cell, const CellRules& rules) {
  std::string text = numberText(cell, rules, "hz");
  std::string l = lower(text);
  // An empty text is a value to type; nullopt is what marks a refusal.
  if (l == "off") return {std::string(), {}, {}};
  if (l.size() >= 3 && l[0] == 'd' && (l.back() == 'n' || l.back() == 'i') &&
      allDigits(std::string_view(l).substr(1, l.size() - 2))) {
    std::string digits = text.substr(1, text.size() - 2);
    return {l.back() == 'i' ? "I" + digits : digits, {}, {}};
  }
  // The size test lets a lone N fall through to the last return, which passes it on unchanged.
  if (l.size() >= 2 && l[0] == 'n' && allDigits(std::string_view(l).substr(1))) return {text.substr(1), {}, {}};
  // Three digits with a leading zero are a code as the editor takes it; a spreadsheet's
  // General format writes a tone 67.0 as 67 and drops the zero of a code 025.
  if (allDigits(text) && (text[0] != '0' || text.size() == 1)) {
    // Texts over four digits are not converted, so they cannot overflow; 100000 only has to lie
    // above both limits.
    const long n = text.size() <= 4 ? std::strtol(text.c_str(), nullptr, 10) : 100000;
    const long top = rules.extended ? 250 : 210;
    char code[8];
    // Puts the lost zeros back, so 25 reads as 025. The remainder keeps the result to three
    // digits.
    std::snprintf(code, sizeof code, "%03ld", n % 1000);
    const std::string codeForms =
        "a code is written " + (code != text ? std::string(code) + " or " : std::string()) + "D" + code + "N";
    const std::string hint = ". A spreadsheet drops leading zeros: format the column as text.";
    if (n >= 67 && n <= top) {
      std::string advice;
      // The editor reads three digits as a code; a spreadsheet makes 067 the number 67.
      if (code_to_value(static_cast<std::uint16_t>(n), false) != 0)
        advice = text + ": taken as the tone " + text + ".0 Hz; the code " + code + " is written " +
                 (code != text ? std::string(code) + " or D" + code + "N" + hint : "D" + std::string(code) + "N.");
      return {text + ".0", {}, advice};
    }
    std::string refusal = text + ": not a tone (67.0 to 210.7 Hz, to 250.3 with --extended); " +
                          (text.size() <= 3 ? codeForms : std::string("nor a code of three digits")) + hint;
    return {std::nullopt, refusal, {}};
  }
  if (text.find('.') != std::string::npos) return {toneText(text), {}, {}};
  return {text, {}, {}};
}

std::string toneEntry(std::string_view cell, const CellRules& rules) {
  std::string text = numberText(cell, rules, "hz");
  if (!text.empty() && text.find('.') == std::string::npos) text += ".0";
  return toneText(text);
}

std::optional<bool> yesNoCell(std::string_view text) {
  std::string l = lower(text);
  if (l.empty() || l == "no" || l == "n" || l == "false" || l == "0") return false;
  if (l == "yes" || l == "y" || l == "true" || l == "1") return true;
  return std::nullopt;
}

PowerCell powerCell(std::string_view text) {
  std::string l = lower(text);
  if (l.empty() || l == "hi" || l == "h" || l == "high") return {PowerCell::HIGH, 0.0};
  // The words must be tried before the watts, because "low" also ends in w and would otherwise
  // come out as BAD.
  if (l == "lo" || l == "l" || l == "low") return {PowerCell::LOW, 0.0};
  if (l == "mid" || l == "m" || l == "medium") return {PowerCell::MID, 0.0};
  if (l.size() >= 2 && l.back() == 'w') {
    std::string number = trimmed(std::string_view(l).substr(0, l.size() - 1));
    // Only digits and a single point pass, so strtod never meets a sign, an exponent or a decimal
    // comma.
    bool point = false, digit = false, ok = !number.empty();
    for (char c : number) {
      if (c == '.' && !point) point = true;
      else if (c >= '0' && c <= '9') digit = true;
      else ok = false;
    }
    if (ok && digit) return {PowerCell::WATTS, std::strtod(number.c_str(), nullptr)};
  }
  return {PowerCell::BAD, 0.0};
}

}  // namespace mrqp
