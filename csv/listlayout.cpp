/*
 * Translates rows of a channel list, where several columns together describe one field, into the
 * texts and toggles of RowKeys. A pass over the whole file comes first, because a power in watts
 * only becomes Hi or Lo against the file's highest wattage. Each row then goes through
 * frequencies, tonegates and the Power cell, in that order. Text slots 0 and 1 are the transmit
 * and receive frequency, 2 and 3 the transmit and receive Tonegate. Troubles are collected as
 * findings while the rest of the row is still read.
 */
#include "listlayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mrqp {

namespace {

// The placeholder tone such lists keep in a tone column they do not use.
constexpr double PLACEHOLDER_TONE = 88.5;

// Pads a code to three digits and marks inversion with a leading I: 23 becomes 023, or I023 when
// inverted. The length check refuses longer cells before atoi and also keeps the result within
// buf.
std::optional<std::string> codeEntry(const std::string& digits, bool inverted) {
  if (!allDigits(digits) || digits.size() > 3) return std::nullopt;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%s%03d", inverted ? "I" : "", std::atoi(digits.c_str()));
  return std::string(buf);
}

// Takes digits with at most one point, so .5 and 5. pass, while a sign, an exponent, a unit or an
// empty text does not. Callers check this before strtod, which would otherwise quietly read just
// the leading part of a text such as 0.6x.
bool plainNumber(std::string_view s) {
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.' && !point) point = true;
    else if (c >= '0' && c <= '9') digit = true;
    else return false;
  }
  return digit;
}

// Rounds to six decimals, which hides binary noise from adding an offset, then drops trailing
// zeros: 147.540000 becomes 147.54 and 146.000000 becomes 146. The point written by %.6f stops the
// loop before it can eat zeros of the whole part.
std::string mhzText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Frequency is the receive side; Duplex decides how the transmit side is derived. A side whose
// text stays unset has either been reported here or has no frequency given.
void frequencies(const TableHeader& h, const CsvRecord& r, const CellRules& rules, RowKeys& k, Findings& f) {
  const int line = r.line;
  const std::string freqCell = h.cell(r, "Frequency");
  const std::string freq = numberText(freqCell, rules, "mhz");
  const std::string duplexCell = h.cell(r, "Duplex");
  const std::string duplex = lower(duplexCell);
  const std::string offsetCell = h.cell(r, "Offset");
  const std::string offset = numberText(offsetCell, rules, "mhz");
  const std::string frequencyColumn = h.spelled("Frequency");
  const std::string offsetColumn = h.spelled("Offset");
  k.textColumns[1] = frequencyColumn + " (receive)";
  k.cells[1] = freqCell;
  if (!freq.empty()) k.texts[1] = frequencyEntry(freq, rules);
  if (duplex.empty()) {
    // One cell gives both sides: its message is given once.
    k.textColumns[0] = k.textColumns[1] = frequencyColumn + " (transmit and receive)";
    k.cells[0] = freqCell;
    if (!freq.empty()) k.texts[0] = k.texts[1];
  } else if (duplex == "+" || duplex == "-") {
    // The column name spells out the sum, for example "Offset (transmit 146.94 - 600)", so a
    // message about the computed value shows where it came from. A part that is not a plain number
    // is shown as its raw cell.
    k.textColumns[0] = offsetColumn + " (transmit " +
                       (plainNumber(freq) ? mhzText(std::strtod(freq.c_str(), nullptr)) : freqCell) + " " + duplex +
                       " " + (plainNumber(offset) ? mhzText(std::strtod(offset.c_str(), nullptr)) : offsetCell) + ")";
    k.cells[0] = offsetCell;
    if (!plainNumber(freq)) {
      if (!freq.empty()) k.texts[0] = k.texts[1];  // refused by the frequency check itself
    } else if (!plainNumber(offset)) {
      f.error(line, offsetColumn, quoted(offsetCell) + ": Invalid data. Please enter numeric data.");
    } else {
      // With 146.94 and an Offset of 0.6, minus gives 146.34. With 600 it gives -453.06, which is
      // refused here; a positive result is passed on as text even when it may be out of range.
      const double rx = std::strtod(freq.c_str(), nullptr);
      const double o = std::strtod(offset.c_str(), nullptr);
      const double tx = duplex == "+" ? rx + o : rx - o;
      // Filled before the check because the error below quotes it.
      k.hints[0] = "the transmit frequency comes to " + mhzText(tx) + " MHz";
      if (tx <= 0.0)  // no text the field takes: the editor's own refusal of it
        f.error(line, k.textColumns[0],
                quoted(offsetCell) + ": " + k.hints[0] + ": " + std::string(MSG_OUT_OF_RANGE) +
                    " An Offset is in MHz (600 kHz is 0.6).");
      else
        k.texts[0] = mhzText(tx);
    }
  } else if (duplex == "split") {
    k.textColumns[0] = offsetColumn + " (transmit)";
    k.cells[0] = offsetCell;
    // Empty and zero are both caught, however the zero is written (0.000000 too). An Offset that
    // is not a plain number goes on to frequencyEntry instead.
    if (offset.empty() || (plainNumber(offset) && std::strtod(offset.c_str(), nullptr) == 0.0))
      f.error(line, offsetColumn,
              quoted(offsetCell) + ": Duplex split takes the transmit frequency from Offset; without one the "
                                   "channel would be receive only (Duplex off says that)");
    else
      k.texts[0] = frequencyEntry(offset, rules);
  } else if (duplex == "off") {
    // The transmit text stays unset on purpose: off means receive only.
    k.textColumns[0] = h.spelled("Duplex");
  } else {
    k.textColumns[0] = h.spelled("Duplex");
    f.error(line, h.spelled("Duplex"), quoted(duplexCell) + " is not empty, +, -, split or off");
  }
}

// Tone selects which of the other columns count; cells of columns it does not select are not
// checked for validity.
void tonegates(const TableHeader& h, const CsvRecord& r, const CellRules& rules, RowKeys& k, Findings& f) {
  const int line = r.line;
  const std::string tone = lower(h.cell(r, "Tone"));
  const std::string polarity = lower(h.cell(r, "DtcsPolarity"));
  bool txInverted = false, rxInverted = false;
  auto checkPolarity = [&]() -> bool {
    // The first letter is the transmit side and the second the receive side, r meaning inverted;
    // RN inverts transmit only. An empty cell counts as NN. The flags change only when both
    // letters are valid.
    std::string p = polarity.empty() ? "nn" : polarity;
    if (p.size() != 2 || (p[0] != 'n' && p[0] != 'r') || (p[1] != 'n' && p[1] != 'r')) {
      f.error(line, h.spelled("DtcsPolarity"), quoted(h.cell(r, "DtcsPolarity")) + " is not NN, NR, RN or RR");
      return false;
    }
    txInverted = p[0] == 'r';
    rxInverted = p[1] == 'r';
    return true;
  };
  // Both sides are typed, an empty field for none.
  k.texts[2] = std::string();
  k.texts[3] = std::string();
  k.textColumns[2] = k.textColumns[3] = h.spelled("Tone");
  auto code = [&](const char* column, bool inverted, std::size_t side) {
    k.textColumns[side] = h.spelled(column);
    k.cells[side] = h.cell(r, column);
    std::optional<std::string> entry = codeEntry(k.cells[side], inverted);
    // A refused code leaves the side with the empty text set above, so the error is what tells it
    // apart from a channel without a Tonegate.
    if (!entry) {
      f.error(line, k.textColumns[side], quoted(k.cells[side]) + ": Invalid tonegate entered");
      return;
    }
    k.texts[side] = entry;
  };
  // Reports nothing itself: whatever toneEntry returns is stored as the side's text.
  auto toneFrom = [&](const char* column, std::size_t side) {
    k.textColumns[side] = h.spelled(column);
    k.cells[side] = h.cell(r, column);
    k.texts[side] = toneEntry(k.cells[side], rules);
  };
  if (tone.empty()) {
  } else if (tone == "tone") {
    toneFrom("rToneFreq", 2);
  } else if (tone == "tsql") {
    toneFrom("cToneFreq", 2);
    toneFrom("cToneFreq", 3);
    // Tones are compared as numbers, so 123 and 123.0 are the same. The dereference of texts[2]
    // relies on toneFrom having just filled it.
    const std::string rTone = toneEntry(h.cell(r, "rToneFreq"), rules);
    const double rValue = std::strtod(rTone.c_str(), nullptr), cValue = std::strtod(k.texts[2]->c_str(), nullptr);
    if (!rTone.empty() && rValue != PLACEHOLDER_TONE && cValue != PLACEHOLDER_TONE && rValue != cValue)
      f.warning(line, h.spelled("cToneFreq"),
                "TSQL with rToneFreq " + h.cell(r, "rToneFreq") + " and cToneFreq " + h.cell(r, "cToneFreq") +
                    ": the channel takes cToneFreq " + h.cell(r, "cToneFreq") + " both ways");
  } else if (tone == "dtcs") {
    if (checkPolarity()) {
      // One code serves both sides, each with its own polarity: 23 with NR gives 023 to transmit
      // and I023 to receive.
      code("DtcsCode", txInverted, 2);
      code("DtcsCode", rxInverted, 3);
    }
  } else if (tone == "cross") {
    const std::string cross = lower(h.cell(r, "CrossMode"));
    // The part before the arrow is transmit and the part after it receive, so Tone->DTCS gives
    // "tone" and "dtcs". Either may be empty, as in ->Tone, which leaves that side without a
    // Tonegate, but not both. Without an arrow the "?" fails the known check.
    const std::size_t arrow = cross.find("->");
    const std::string txKind = arrow == std::string::npos ? "?" : cross.substr(0, arrow);
    const std::string rxKind = arrow == std::string::npos ? "?" : cross.substr(arrow + 2);
    auto known = [](const std::string& s) { return s.empty() || s == "tone" || s == "dtcs"; };
    if (!known(txKind) || !known(rxKind) || (txKind.empty() && rxKind.empty())) {
      f.error(line, h.spelled("CrossMode"), quoted(h.cell(r, "CrossMode")) + " is not a cross mode");
    } else if ((txKind != "dtcs" && rxKind != "dtcs") || checkPolarity()) {
      // Polarity has been checked only if a side uses a code, so a bad DtcsPolarity does not
      // refuse Tone->Tone. Here the receive code comes from RxDtcsCode, unlike plain DTCS.
      if (txKind == "tone") toneFrom("rToneFreq", 2);
      if (txKind == "dtcs") code("DtcsCode", txInverted, 2);
      if (rxKind == "tone") toneFrom("cToneFreq", 3);
      if (rxKind == "dtcs") code("RxDtcsCode", rxInverted, 3);
    }
  } else {
    f.error(line, h.spelled("Tone"), quoted(h.cell(r, "Tone")) + " is not empty, Tone, TSQL, DTCS or Cross");
  }
}

}  // namespace

std::string wattsNotice(const std::vector<std::string>& cells) {
  std::vector<std::pair<double, std::string>> watts;
  for (const std::string& c : cells) {
    PowerCell p = powerCell(c);
    if (p.kind != PowerCell::WATTS) continue;
    bool known = false;
    // Duplicates are told by value, so one wattage spelled two ways is listed once, in the
    // spelling met first.
    for (const auto& w : watts) known = known || w.first == p.watts;
    if (!known) watts.emplace_back(p.watts, c);
  }
  if (watts.empty()) return {};
  std::stable_sort(watts.begin(), watts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string out = "power in watts: the radio has Hi and Lo only; the file's highest, " + watts[0].second + ", is Hi";
  if (watts.size() > 1) {
    std::string lower;
    // For 5.0W, 1.0W and 0.5W this builds "1.0W, 0.5W", and the plural "are" follows from there
    // being more than two wattages in all.
    for (std::size_t i = 1; i < watts.size(); ++i) lower += (i > 1 ? ", " : "") + watts[i].second;
    out += ", and " + lower + (watts.size() > 2 ? " are" : " is") + " Lo";
  }
  return out;
}

namespace {

void listLayoutRow(const TableHeader& h, const CsvRecord& r, const CellRules& rules, const LayoutFile& file,
                   RowKeys& k, Findings& f) {
  frequencies(h, r, rules, k, f);
  tonegates(h, r, rules, k, f);
  const char* toggles[TOGGLE_FIELDS] = {"Power", "STE", "DTMF", "ANI", "Busy", "Table", "Ind", "Grp", "Spr", "Qck"};
  // Names are set for all toggles before the early return below, but only Power can get a cell or
  // a value in this layout.
  for (std::size_t i = 0; i < TOGGLE_FIELDS; ++i) k.toggleColumns[i] = toggles[i];
  k.toggleColumns[0] = h.spelled("Power");
  if (!h.has("Power")) return;  // the field keeps what it holds
  const std::string cell = h.cell(r, "Power");
  k.toggleCells[0] = cell;
  const PowerCell p = powerCell(cell);
  switch (p.kind) {
    case PowerCell::HIGH: break;
    case PowerCell::LOW: k.toggles[0] = true; break;
    case PowerCell::MID:
      k.toggles[0] = true;
      f.warning(r.line, k.toggleColumns[0], quoted(cell) + " is taken as Lo: the radio has Hi and Lo only");
      break;
    // The comparison is strict, so the highest wattage itself gives false, which is Hi. With a top
    // of 5.0, 1.0 becomes Lo; if all wattages are equal, all are Hi. It needs topWatts from
    // wholeFile over the same file.
    case PowerCell::WATTS: k.toggles[0] = p.watts < file.topWatts; break;
    case PowerCell::BAD:
      f.error(r.line, k.toggleColumns[0], quoted(cell) + " is not High, Low, Mid or a power in watts (5.0W)");
      break;
  }
}

bool recognised(const TableHeader& h) { return h.has("Frequency"); }

// The highest wattage of the file's Power cells: that one is Hi, every lower one Lo.
LayoutFile wholeFile(const TableHeader& h, const std::vector<const CsvRecord*>& rows, int headLine, Findings& f) {
  LayoutFile file;
  std::vector<std::string> cells;
  for (const CsvRecord* r : rows) {
    cells.push_back(h.cell(*r, "Power"));
    PowerCell p = powerCell(cells.back());
    if (p.kind == PowerCell::WATTS) file.topWatts = std::max(file.topWatts, p.watts);
  }
  // One notice on the header line covers the whole file, so rows with watts get no warning of
  // their own.
  if (std::string watts = wattsNotice(cells); !watts.empty()) f.warning(headLine, h.spelled("Power"), watts);
  return file;
}

}  // namespace

// Frequency, Duplex and Offset give both frequencies, Tone and the columns it names both
// Tonegates; the options after Power have no column.
const TableLayout LIST_LAYOUT = {
    recognised,
    LIST_COLUMNS,
    UNPLACED_LIST_COLUMNS,
    {"Frequency", "Frequency", "Tone", "Tone", "Power", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    nullptr,
    "Location",
    wholeFile,
    listLayoutRow};

}  // namespace mrqp
