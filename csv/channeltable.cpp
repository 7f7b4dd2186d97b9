/*
 * Writes a personality's channels as a CSV table and types such a table back into a channel entry
 * session. Import picks one of two layouts from the header, reduces each row to a RowKeys, empties
 * the session's channels and then enters the rows in channel order through typeChannelField and
 * setChannelToggle. Problems gather in one Findings list instead of stopping the import at the
 * first, and a single error refuses the whole table. The session may already be changed by then,
 * so a caller must look at the result's accepted flag before using it.
 */
#include "channeltable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "csvfile.h"

namespace mrqp {

namespace {

// The text fields are the first ones of ChannelField and the toggles follow. typeRow turns array
// indexes into fields by casting, so the arrays of RowKeys and EXPORT_TOGGLES must keep that
// order.
constexpr int TEXT_FIELDS = 4;
constexpr int TOGGLE_FIELDS = CHANNEL_FIELD_COUNT - TEXT_FIELDS;

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7F can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces and tabs at both ends; a cell of nothing else becomes empty, as b then reaches e.
std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// False for an empty string, so callers that cut a prefix off need no separate check that
// something is left.
bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Five decimals: 155.125 is written 155.12500, nine characters, which is the length frequencyEntry
// trims to. Zero means no frequency and gives an empty cell, which import leaves untyped.
std::string frequencyText(double mhz) {
  if (mhz == 0.0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", mhz);
  return buf;
}

// --- Export ----------------------------------------------------------------------------

const char* yesNo(bool on) { return on ? "Yes" : "No"; }

// The Tonegate text of a channel side as exported. A side without a Tonegate whose text reads
// as a code in a table (N023: the editor took it for none, a table's n023 is code 023) is
// written none, so that the table means what the channel holds.
std::string exportedTonegate(const std::string& shown, std::int16_t kind) {
  // The size test leaves a lone "N" as it is, and "none" stays too because "one" is not digits.
  if (kind == TG_NONE && shown.size() > 1 && (shown[0] == 'n' || shown[0] == 'N') &&
      allDigits(std::string_view(shown).substr(1)))
    return "none";
  return shown;
}

}  // namespace

// Works on a session opened from the personality, so the cells hold what shownChannel shows rather
// than the stored values. The cells must stand in the order of EXPORT_COLUMNS, since import finds
// them by the header name above them. Channels are numbered from 1 here and from 0 inside.
std::string exportChannelTable(const Personality& p) {
  ChannelEntrySession s;
  startOpenedEntry(s, p);
  std::string out = csvLine(std::vector<std::string>(std::begin(EXPORT_COLUMNS), std::end(EXPORT_COLUMNS)));
  const int count = radioChannelCount(s.p.radio_type);
  for (int c = 0; c < count; ++c) {
    ShownChannel ch = shownChannel(s, c);
    const ChannelEntry& entry = s.p.channels[static_cast<std::size_t>(c)];
    out += csvLine({std::to_string(c + 1), frequencyText(ch.tx_mhz), frequencyText(ch.rx_mhz),
                    exportedTonegate(ch.tx_tg, entry.tx_tg_kind), exportedTonegate(ch.rx_tg, entry.rx_tg_kind),
                    ch.low ? "Lo" : "Hi", yesNo(ch.ste), yesNo(ch.dtmf), yesNo(ch.ani),
                    yesNo(ch.busy), ch.table2 ? "2" : "1", yesNo(ch.individual), yesNo(ch.group),
                    yesNo(ch.super), yesNo(ch.quick)});
  }
  return out;
}

namespace {

// --- Import: from cells to the keys of a row --------------------------------------------

// What one row types into its channel: a text for each text field (none: the field is
// passed without typing) and the toggles to set, each with the column it came from.
struct RowKeys {
  // The row's line in the file, by which its findings are reported and later counted.
  int line = 0;
  int channel = 0;  // 0-based
  std::array<std::optional<std::string>, TEXT_FIELDS> texts;
  std::array<std::string, TEXT_FIELDS> textColumns;
  std::array<bool, TOGGLE_FIELDS> toggles{};
  std::array<std::string, TOGGLE_FIELDS> toggleColumns;
};

class Findings {
 public:
  void error(int line, std::string column, std::string message) {
    list_.push_back({line, std::move(column), std::move(message), true});
  }
  void warning(int line, std::string column, std::string message) {
    list_.push_back({line, std::move(column), std::move(message), false});
  }
  bool errorOn(int line) const {
    return std::any_of(list_.begin(), list_.end(), [&](const ImportFinding& f) { return f.error && f.line == line; });
  }
  bool warningOn(int line) const {
    return std::any_of(list_.begin(), list_.end(), [&](const ImportFinding& f) { return !f.error && f.line == line; });
  }
  bool anyError() const {
    return std::any_of(list_.begin(), list_.end(), [](const ImportFinding& f) { return f.error; });
  }
  std::vector<ImportFinding> sorted() const {
    std::vector<ImportFinding> out = list_;
    // Errors come first, then lower lines. The sort is stable, so findings of one kind on one line
    // stay in the order they were recorded.
    std::stable_sort(out.begin(), out.end(), [](const ImportFinding& a, const ImportFinding& b) {
      if (a.error != b.error) return a.error;
      return a.line < b.line;
    });
    return out;
  }

 private:
  std::vector<ImportFinding> list_;
};

// The header's columns by lower-case name.
class Header {
 public:
  explicit Header(const std::vector<std::string>& cells) : names_(cells) {
    // Names are trimmed and lower-cased on the way in and lower-cased again in find, so " txmhz"
    // in a file answers to "TxMHz".
    for (std::size_t i = 0; i < cells.size(); ++i) index_.emplace(lower(trimmed(cells[i])), i);
  }
  std::optional<std::size_t> find(std::string_view name) const {
    auto it = index_.find(lower(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  bool has(std::string_view name) const { return find(name).has_value(); }
  // The column's name as the file spells it (name itself when the file has no such column).
  std::string spelled(std::string_view name) const {
    auto i = find(name);
    return i ? trimmed(names_[*i]) : std::string(name);
  }
  // A column the file lacks and an empty cell both read as an empty string. That is why optional
  // columns need no special case: their cells simply take the default.
  std::string cell(const CsvRecord& r, std::string_view name) const {
    auto i = find(name);
    return i && *i < r.cells.size() ? trimmed(r.cells[*i]) : std::string();
  }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::multimap<std::string, std::size_t> index_;
};

// A number cell: a decimal comma becomes a point when the file separates with semicolons.
std::string numberText(std::string text, char separator) {
  // In a semicolon file 155,125 becomes 155.125. With another separator the text is left alone,
  // and a comma in it is for the later checks to judge.
  if (separator == ';') std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// A frequency as typed into a 9-character field: trailing zeros of the fraction that do not
// fit the field go, since they do not change the value.
std::string frequencyEntry(std::string text, char separator) {
  text = numberText(std::move(text), separator);
  // "155.1250000" has 11 characters and is cut to "155.12500". The point is required first, as
  // without it the zeros would be part of the whole number. A text still too long after this is
  // refused in typeRow.
  if (text.find('.') != std::string::npos)
    while (text.size() > 9 && text.back() == '0') text.pop_back();
  return text;
}

// A Tonegate cell as typed into the field. The spellings the field takes as they are (a tone,
// 023, I023, i023, N, none, empty) are typed unchanged; D023N, D023I, n023 and off become the
// field's own 023, I023, 023 and an empty field. An empty cell is typed too (the field
// cleared, Enter): it means no Tonegate, also on a receive side that the transmit entry has
// just filled in.
std::string tonegateEntry(std::string text, char separator) {
  text = numberText(std::move(text), separator);
  std::string l = lower(text);
  if (l == "off") return std::string();
  // D023N gives 023 and D023I gives I023: the digits between first and last letter are kept and
  // the last letter decides on the I.
  if (l.size() >= 3 && l[0] == 'd' && (l.back() == 'n' || l.back() == 'i') &&
      allDigits(std::string_view(l).substr(1, l.size() - 2))) {
    std::string digits = text.substr(1, text.size() - 2);
    return l.back() == 'i' ? "I" + digits : digits;
  }
  // n023 becomes 023. A single "n" and "none" do not get here, since digits must follow the
  // letter.
  if (l.size() >= 2 && l[0] == 'n' && allDigits(std::string_view(l).substr(1))) return text.substr(1);
  return text;
}

// A toggle cell: Yes/No (Y/N, any case); empty is No.
std::optional<bool> yesNoCell(std::string_view text) {
  std::string l = lower(text);
  if (l.empty() || l == "no" || l == "n") return false;
  if (l == "yes" || l == "y") return true;
  return std::nullopt;
}

constexpr std::array<const char*, TOGGLE_FIELDS> EXPORT_TOGGLES = {
    "Power", "STE", "DTMF", "ANI", "Busy", "Table", "Ind", "Grp", "Spr", "Qck"};

constexpr const char* UNPLACED_LIST_COLUMNS[] = {"Name", "Mode", "TStep", "Skip", "Comment"};
constexpr const char* LIST_COLUMNS[] = {
    "Location", "Name",  "Frequency", "Duplex", "Offset",       "Tone",       "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment"};

// Fills a RowKeys from a row in the export's own layout. An empty frequency stays without a text
// and is passed over, while a Tonegate is typed even when empty. A toggle cell that cannot be read
// is recorded as an error and left off, and the remaining cells are still read.
void exportRowKeys(const Header& h, const CsvRecord& r, char sep, RowKeys& k, Findings& f) {
  const char* textColumns[TEXT_FIELDS] = {"TxMHz", "RxMHz", "TxTonegate", "RxTonegate"};
  for (int i = 0; i < TEXT_FIELDS; ++i) {
    k.textColumns[static_cast<std::size_t>(i)] = h.spelled(textColumns[i]);
    std::string cell = h.cell(r, textColumns[i]);
    if (i < 2) {
      if (!cell.empty()) k.texts[static_cast<std::size_t>(i)] = frequencyEntry(cell, sep);
    } else {
      k.texts[static_cast<std::size_t>(i)] = tonegateEntry(cell, sep);
    }
  }
  for (int i = 0; i < TOGGLE_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::string name = h.spelled(EXPORT_TOGGLES[u]);
    k.toggleColumns[u] = name;
    std::string cell = h.cell(r, EXPORT_TOGGLES[u]);
    std::string l = lower(cell);
    std::optional<bool> on;
    // Two toggles are not Yes/No columns: index 0 is Power, on for Lo, and index 5 is Table, on
    // for 2. An empty cell turns neither on, which means Hi and table 1.
    if (i == 0) {
      if (l.empty() || l == "hi" || l == "h" || l == "high") on = false;
      else if (l == "lo" || l == "l" || l == "low") on = true;
    } else if (i == 5) {
      if (l.empty() || l == "1") on = false;
      else if (l == "2") on = true;
    } else {
      on = yesNoCell(cell);
    }
    if (!on) {
      const char* want = i == 0 ? "Hi or Lo" : i == 5 ? "1 or 2" : "Yes or No";
      f.error(r.line, name, "\"" + cell + "\" is not " + want);
      continue;
    }
    k.toggles[u] = *on;
  }
}

// A tone of the channel-list layout: a frequency in Hz, typed with its point.
std::string toneEntry(std::string text, char sep) {
  text = numberText(std::move(text), sep);
  // 100 becomes 100.0, because without a point it would have the same form as a code such as 023.
  if (!text.empty() && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::optional<std::string> codeEntry(const std::string& digits, bool inverted) {
  if (!allDigits(digits) || digits.size() > 3) return std::nullopt;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%s%03d", inverted ? "I" : "", std::atoi(digits.c_str()));
  return std::string(buf);
}

// Accepts digits with at most one point and at least one digit. Signs and exponents are refused,
// so strtod afterwards sees plain decimals and a negative offset cannot reverse the duplex
// direction.
bool plainNumber(std::string_view s) {
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.' && !point) point = true;
    else if (c >= '0' && c <= '9') digit = true;
    else return false;
  }
  return digit;
}

// Rounding to six decimals removes the binary noise of the sum: 146.94 - 0.6 is typed as 146.34. A
// point is always printed, so the loop stops there at the latest and 150 keeps its own zero; a
// bare point is then dropped.
std::string mhzText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Fills a RowKeys from the layout that gives a receive frequency, a duplex direction and a tone
// mode. The transmit frequency and both Tonegates have to be worked out from several cells, so
// each text also notes the column it came from, for the findings.
void listRowKeys(const Header& h, const CsvRecord& r, char sep, RowKeys& k, Findings& f) {
  const int line = r.line;
  const std::string freq = numberText(h.cell(r, "Frequency"), sep);
  const std::string duplex = lower(h.cell(r, "Duplex"));
  const std::string offset = numberText(h.cell(r, "Offset"), sep);
  // The transmit side is blamed on the cell that decides it: Frequency for simplex, Duplex for
  // off, otherwise Offset.
  k.textColumns[0] = h.spelled(duplex.empty() ? "Frequency" : duplex == "off" ? "Duplex" : "Offset");
  k.textColumns[1] = h.spelled("Frequency");
  if (!freq.empty()) k.texts[1] = frequencyEntry(freq, sep);
  auto offsetValue = [&]() -> std::optional<double> {
    if (!plainNumber(offset)) {
      f.error(line, h.spelled("Offset"), "Invalid data. Please enter numeric data.");
      return std::nullopt;
    }
    return std::strtod(offset.c_str(), nullptr);
  };
  if (duplex.empty()) {
    // No duplex means transmitting on the receive frequency, so both sides get the same text.
    if (!freq.empty()) k.texts[0] = k.texts[1];
  } else if (duplex == "+" || duplex == "-") {
    if (!plainNumber(freq)) {
      if (!freq.empty()) k.texts[0] = k.texts[1];  // refused by the frequency check itself
    } else if (auto o = offsetValue()) {
      double rx = std::strtod(freq.c_str(), nullptr);
      // With Frequency 146.94 and Offset 0.6, "-" gives 146.34 and "+" gives 147.54.
      k.texts[0] = mhzText(duplex == "+" ? rx + *o : rx - *o);
    }
  } else if (duplex == "split") {
    // For split the Offset cell holds the transmit frequency itself, not a difference.
    k.texts[0] = frequencyEntry(offset, sep);
  } else if (duplex != "off") {
    f.error(line, h.spelled("Duplex"), "\"" + h.cell(r, "Duplex") + "\" is not empty, +, -, split or off");
  }

  // Tonegates: both sides are typed, an empty field for none.
  const std::string tone = lower(h.cell(r, "Tone"));
  const std::string polarity = lower(h.cell(r, "DtcsPolarity"));
  bool txInverted = false, rxInverted = false;
  auto checkPolarity = [&]() -> bool {
    // The first letter is for transmit and the second for receive, R meaning inverted. An empty
    // cell counts as NN. With NR, code 23 is typed as 023 for transmit and I023 for receive.
    std::string p = polarity.empty() ? "nn" : polarity;
    if (p.size() != 2 || (p[0] != 'n' && p[0] != 'r') || (p[1] != 'n' && p[1] != 'r')) {
      f.error(line, h.spelled("DtcsPolarity"), "\"" + h.cell(r, "DtcsPolarity") + "\" is not NN, NR, RN or RR");
      return false;
    }
    txInverted = p[0] == 'r';
    rxInverted = p[1] == 'r';
    return true;
  };
  // Both sides start as an empty text, which is typed and means no Tonegate. The modes below
  // replace just the sides they use, so plain Tone leaves receive without one.
  std::optional<std::string> tx = std::string(), rx = std::string();
  std::string txColumn = h.spelled("Tone"), rxColumn = h.spelled("Tone");
  // Names the column first, so that the error of an unreadable code points to the cell it was read
  // from. The side is then nullopt.
  auto code = [&](const char* column, bool inverted, std::optional<std::string>& side, std::string& sideColumn) {
    sideColumn = h.spelled(column);
    side = codeEntry(h.cell(r, column), inverted);
    if (!side) f.error(line, sideColumn, "Invalid tonegate entered");
  };
  auto toneFrom = [&](const char* column, std::optional<std::string>& side, std::string& sideColumn) {
    sideColumn = h.spelled(column);
    side = toneEntry(h.cell(r, column), sep);
  };
  if (tone.empty()) {
  } else if (tone == "tone") {
    toneFrom("rToneFreq", tx, txColumn);
  } else if (tone == "tsql") {
    // TSQL uses the one tone of cToneFreq for both sides, whereas Tone above takes rToneFreq for
    // transmit.
    toneFrom("cToneFreq", tx, txColumn);
    toneFrom("cToneFreq", rx, rxColumn);
  } else if (tone == "dtcs") {
    if (checkPolarity()) {
      code("DtcsCode", txInverted, tx, txColumn);
      code("DtcsCode", rxInverted, rx, rxColumn);
    }
  } else if (tone == "cross") {
    const std::string cross = lower(h.cell(r, "CrossMode"));
    const std::size_t arrow = cross.find("->");
    // Text without an arrow gives "?" for both kinds, which known() rejects, so it ends in the
    // same error as a misspelt kind.
    const std::string txKind = arrow == std::string::npos ? "?" : cross.substr(0, arrow);
    const std::string rxKind = arrow == std::string::npos ? "?" : cross.substr(arrow + 2);
    auto known = [](const std::string& s) { return s.empty() || s == "tone" || s == "dtcs"; };
    // An empty kind is allowed on one side: "->Tone" sets receive alone and "DTCS->" transmit
    // alone. With both empty there is nothing to cross.
    if (!known(txKind) || !known(rxKind) || (txKind.empty() && rxKind.empty())) {
      f.error(line, h.spelled("CrossMode"), "\"" + h.cell(r, "CrossMode") + "\" is not a cross mode");
    } else if ((txKind != "dtcs" && rxKind != "dtcs") || checkPolarity()) {
      if (txKind == "tone") toneFrom("rToneFreq", tx, txColumn);
      if (txKind == "dtcs") code("DtcsCode", txInverted, tx, txColumn);
      if (rxKind == "tone") toneFrom("cToneFreq", rx, rxColumn);
      // Receive has a code column of its own here, unlike in plain DTCS mode, where DtcsCode
      // serves both sides.
      if (rxKind == "dtcs") code("RxDtcsCode", rxInverted, rx, rxColumn);
    }
  } else {
    f.error(line, h.spelled("Tone"), "\"" + h.cell(r, "Tone") + "\" is not empty, Tone, TSQL, DTCS or Cross");
  }
  // A code that could not be read is typed as an empty field. Its error is already recorded, so
  // the import is refused anyway and the later checks still run.
  k.texts[2] = tx ? tx : std::string();
  k.texts[3] = rx ? rx : std::string();
  k.textColumns[2] = txColumn;
  k.textColumns[3] = rxColumn;

  for (int i = 0; i < TOGGLE_FIELDS; ++i) k.toggleColumns[static_cast<std::size_t>(i)] = EXPORT_TOGGLES[static_cast<std::size_t>(i)];
  k.toggleColumns[0] = h.spelled("Power");
  const std::string power = lower(h.cell(r, "Power"));
  // A power that begins with L, in either case, is low; other texts and an empty cell leave the
  // channel high. This layout turns on no other toggle.
  k.toggles[0] = !power.empty() && power[0] == 'l';
}

std::string joined(const Notice& n) {
  std::string s(n.text);
  if (!n.second.empty()) s += " " + std::string(n.second);
  return s;
}

// The notices of a check: with an acceptance all advice; with a refusal the last one is the
// refusal and any before it advice (the receive frequency's REF.OSC advice comes first).
void report(const CheckResult& r, int line, const std::string& column, Findings& f) {
  if (r.accepted) {
    for (const Notice& n : r.notices) f.warning(line, column, joined(n));
    return;
  }
  // A refusal that brings no notice still needs a message, and the Tonegate one is used.
  if (r.notices.empty()) {
    f.error(line, column, std::string(MSG_BAD_TONEGATE));
    return;
  }
  for (std::size_t i = 0; i + 1 < r.notices.size(); ++i) f.warning(line, column, joined(r.notices[i]));
  f.error(line, column, joined(r.notices.back()));
}

// Enters one row the way a user would, field by field: frequencies, then Tonegates, then toggles.
// The order matters, as an entry is judged against what the channel holds at that moment. The
// channel must have been emptied beforehand, because texts that are absent and toggles that are
// off are not sent.
void typeRow(ChannelEntrySession& s, const RowKeys& k, bool extended, Findings& f) {
  const int c = k.channel;
  for (int i = 0; i < TEXT_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!k.texts[u]) continue;
    const auto field = static_cast<ChannelField>(i);
    const std::string& text = *k.texts[u];
    const int width = channelFieldWidth(field);
    // A text that is too long is refused whole and never cut, since a shortened frequency could be
    // a valid but different one.
    if (text.size() > static_cast<std::size_t>(width)) {
      f.error(k.line, k.textColumns[u],
              "\"" + text + "\" is longer than the field's " + std::to_string(width) + " characters");
      continue;
    }
    CheckResult r = typeChannelField(s, c, field, text, extended);
    report(r, k.line, k.textColumns[u], f);
    // A refused entry is taken back, so that what follows is judged without it.
    if (!r.accepted) typeChannelField(s, c, field, "", false);
  }
  for (int i = 0; i < TOGGLE_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!k.toggles[u]) continue;
    const auto field = static_cast<ChannelField>(TEXT_FIELDS + i);
    // Table comes before Spr and Qck in the toggles, so this is asked after the row's own table
    // has been chosen.
    if (!fieldReachable(s, c, field)) {
      f.error(k.line, k.toggleColumns[u],
              field == ChannelField::SPR
                  ? "the channel's table is not in KT format: the channel screen shows Qck, not Spr"
                  : "the channel's table is in KT format: the channel screen shows Spr, not Qck");
      continue;
    }
    CheckResult r = setChannelToggle(s, c, field, true);
    report(r, k.line, k.toggleColumns[u], f);
    // As with the texts, a refused toggle is switched back so that it does not influence the ones
    // after it.
    if (!r.accepted) setChannelToggle(s, c, field, false);
  }
}

}  // namespace

ImportResult importChannelTable(std::string_view csv, ChannelEntrySession& s, bool extended) {
  ImportResult result;
  Findings f;
  CsvReadResult read = readCsv(csv);
  const CsvTable& table = read.table;
  const char sep = table.separator;
  // A reading error does not end the import: the records that were read are still checked, so
  // their problems are reported in the same pass.
  if (read.error) f.error(read.error->line, {}, read.error->message);
  if (table.records.empty()) {
    if (!read.error) f.error(0, {}, "no header row: the file is empty");
    result.findings = f.sorted();
    return result;
  }

  const CsvRecord& headRecord = table.records.front();
  Header h(headRecord.cells);
  // The export layout wins when a header has columns of both kinds.
  const bool exportLayout = h.has("TxMHz") || h.has("RxMHz");
  const bool listLayout = !exportLayout && h.has("Frequency");
  if (!exportLayout && !listLayout) {
    f.error(headRecord.line, {}, "the header names neither TxMHz and RxMHz nor Frequency: not a channel table");
    result.findings = f.sorted();
    return result;
  }
  // Columns named twice, and columns the radio has no place for.
  std::vector<std::string> seen, unplaced;
  for (const std::string& raw : h.names()) {
    std::string name = trimmed(raw);
    std::string l = lower(name);
    if (std::find(seen.begin(), seen.end(), l) != seen.end()) {
      f.error(headRecord.line, name, "column named twice in the header");
      continue;
    }
    seen.push_back(l);
    bool known = false;
    if (exportLayout) {
      for (const char* c : EXPORT_COLUMNS) known = known || lower(c) == l;
    } else {
      for (const char* c : LIST_COLUMNS) known = known || lower(c) == l;
      // The second loop takes back what the first one granted: Name, for example, belongs to the
      // layout and yet is reported as having no place in the radio.
      for (const char* c : UNPLACED_LIST_COLUMNS) known = known && lower(c) != l;
    }
    if (!known) unplaced.push_back(name.empty() ? "(unnamed)" : name);
  }
  if (!unplaced.empty()) {
    std::string names;
    for (const std::string& n : unplaced) names += (names.empty() ? "" : ", ") + n;
    f.warning(headRecord.line, names,
              unplaced.size() == 1 ? "the radio has no place for this column; it is not imported"
                                   : "the radio has no place for these columns; they are not imported");
  }

  const int count = radioChannelCount(s.p.radio_type);
  // Channel numbers are read in the export layout alone. Without them, and in the other layout
  // whatever its Location says, rows fill the channels in file order.
  const bool numbered = exportLayout && h.has("Channel");
  std::vector<RowKeys> rows;
  std::map<int, int> lineOfChannel;
  int position = 0;
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const CsvRecord& r = table.records[i];
    ++result.rows;
    // Counted before the row is checked, so a refused row uses up its position and the rows after
    // it keep their channels.
    ++position;
    if (r.cells.size() != headRecord.cells.size()) {
      f.error(r.line, {}, std::to_string(r.cells.size()) + " cells where the header has " +
                              std::to_string(headRecord.cells.size()));
      continue;
    }
    RowKeys k;
    k.line = r.line;
    if (numbered) {
      std::string cell = h.cell(r, "Channel");
      // Text that is not one to three digits becomes 0 and fails the range check below. The length
      // limit keeps atoi from overflowing.
      int n = allDigits(cell) && cell.size() <= 3 ? std::atoi(cell.c_str()) : 0;
      if (n < 1 || n > count) {
        f.error(r.line, h.spelled("Channel"),
                "\"" + cell + "\" is not a channel of the radio (1-" + std::to_string(count) + ")");
        continue;
      }
      k.channel = n - 1;
    } else {
      if (position > count) {
        f.error(r.line, {}, "more rows than the radio has channels (" + std::to_string(count) + ")");
        continue;
      }
      k.channel = position - 1;
    }
    // Remembers the line that first claimed a channel, for the message about a second one and for
    // placing the save check's refusal further down.
    auto [it, fresh] = lineOfChannel.emplace(k.channel, r.line);
    if (!fresh) {
      f.error(r.line, numbered ? h.spelled("Channel") : std::string(),
              "channel " + std::to_string(k.channel + 1) + " is listed twice (first on line " +
                  std::to_string(it->second) + ")");
      continue;
    }
    // A cell refused here (a toggle spelled otherwise, an unknown tone mode) is left out and
    // the rest of the row is still typed, so that its other problems are found too.
    if (exportLayout) exportRowKeys(h, r, sep, k, f);
    else listRowKeys(h, r, sep, k, f);
    rows.push_back(k);
  }

  // The table replaces the whole channel list: a channel without a row ends up empty instead of
  // keeping its old entry.
  for (int c = 0; c < count; ++c) emptyChannel(s, c);
  // A channel occurs at most once in rows, so the order is fully determined and the sort need not
  // be stable.
  std::sort(rows.begin(), rows.end(), [](const RowKeys& a, const RowKeys& b) { return a.channel < b.channel; });
  for (const RowKeys& k : rows) typeRow(s, k, extended, f);

  // Runs once after the last row, since it judges the finished entry as a whole.
  CheckResult saved = finishEntry(s);
  if (!saved.accepted) {
    // The save check names no channel; the pair refusal belongs to the first channel with a
    // transmit and no receive frequency.
    int line = 0;
    std::string column;
    for (int c = 0; c < count && line == 0; ++c) {
      const ChannelEntry& ch = s.p.channels[static_cast<std::size_t>(c)];
      auto it = lineOfChannel.find(c);
      if (saved.notices.size() == 1 && saved.notices[0].text == MSG_PAIR && ch.tx_mhz > 0.0 &&
          ch.rx_mhz == 0.0 && it != lineOfChannel.end()) {
        line = it->second;
        for (const RowKeys& k : rows)
          if (k.channel == c) column = k.textColumns[1];
      }
    }
    if (line == 0 || !f.errorOn(line)) report(saved, line, column, f);
  }

  // Starts at 1 to leave out the header. A row with both errors and warnings counts as refused and
  // not as warned.
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    int line = table.records[i].line;
    if (f.errorOn(line)) ++result.refused;
    else if (f.warningOn(line)) ++result.warned;
  }
  result.accepted = !f.anyError();
  result.findings = f.sorted();
  return result;
}

}  // namespace mrqp
