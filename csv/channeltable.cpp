#include "channeltable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>

#include "cp437.h"
#include "encoder.h"
#include "csvfile.h"
#include "listlayout.h"

namespace mrqp {

namespace {

// Five decimals: 155.125 is written 155.12500, nine characters, which is the length frequencyEntry
// trims to. Zero means no frequency and gives an empty cell, which import leaves untyped.
std::string frequencyText(double mhz) {
  if (mhz == 0.0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", mhz);
  return buf;
}

const char* yesNo(bool on) { return on ? "Yes" : "No"; }

// The Tonegate text of a channel side as exported, in a form a spreadsheet keeps as it is: a
// code as D023N, an inverted code as D023I (a spreadsheet would make 023 the number 23), a
// tone as the screen shows it (156.7). A side without a Tonegate whose text reads as a code in
// a table (N023: the editor took it for none, a table's n023 is code 023) is written none, so
// that the table means what the channel holds. Record texts are code page 437.
std::string exportedTonegate(const std::string& shown, std::int16_t kind) {
  if (kind == TG_NONE && shown.size() > 1 && (shown[0] == 'n' || shown[0] == 'N') &&
      allDigits(std::string_view(shown).substr(1)))
    return "none";
  if (kind == TG_CODE && allDigits(shown)) return "D" + shown + "N";
  if (kind == TG_INVERTED_CODE && shown.size() > 1 && (shown[0] == 'I' || shown[0] == 'i') &&
      allDigits(std::string_view(shown).substr(1)))
    return "D" + shown.substr(1) + "I";
  return cp437ToUtf8(shown);
}

// The 10 Hz tone a 2- or 8-channel PLUS radio transmits on a channel without a transmit
// Tonegate: a record read from such a radio holds it, the editor saves none there.
bool placeholderTone(const Personality& p, int c, const ChannelEntry& e) {
  return p.radio_type < RT_SCAN && p.plus_installed != 0 && c < 8 && e.tx_tg_kind == TG_TONE &&
         (e.tx_tg_value & TG_VALUE_MASK) == 100;
}

// The cells the export writes for channel c of a session opened on the record.
std::vector<std::string> exportedCells(ChannelEntrySession& s, int c) {
  ShownChannel ch = shownChannel(s, c);
  const ChannelEntry& entry = s.p.channels[static_cast<std::size_t>(c)];
  return {std::to_string(c + 1), frequencyText(ch.tx_mhz), frequencyText(ch.rx_mhz),
          placeholderTone(s.p, c, entry) ? std::string() : exportedTonegate(ch.tx_tg, entry.tx_tg_kind),
          exportedTonegate(ch.rx_tg, entry.rx_tg_kind),
          ch.low ? "Lo" : "Hi", yesNo(ch.ste), yesNo(ch.dtmf), yesNo(ch.ani),
          yesNo(ch.busy), ch.table2 ? "2" : "1", yesNo(ch.individual), yesNo(ch.group),
          yesNo(ch.super), yesNo(ch.quick)};
}

}  // namespace

std::string exportChannelTable(const Personality& p) {
  ChannelEntrySession s;
  startOpenedEntry(s, p);
  std::string out = csvLine(std::vector<std::string>(std::begin(EXPORT_COLUMNS), std::end(EXPORT_COLUMNS)));
  const int count = radioChannelCount(s.p.radio_type);
  for (int c = 0; c < count; ++c) out += csvLine(exportedCells(s, c));
  return out;
}

namespace {

// UTF-8 text of a cell in the record's code page 437; none when a character has no place in it.
std::optional<std::string> cp437Text(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t c = nextUtf8(text, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == 0xFFFD && i == start + 1) {
      return std::nullopt;
    } else if (std::optional<std::uint8_t> b = unicodeToCp437(c)) {
      out += static_cast<char>(*b);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string joined(const Notice& n) {
  std::string s(n.text);
  if (!n.second.empty()) s += " " + std::string(n.second);
  return s;
}

// What a refusal of the editor adds under --extended: the range that then holds.
struct ExtendedRanges {
  bool on = false;
  BandLimits band;
};

std::string limitText(float mhz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(mhz));
  return buf;
}

std::string refusalText(const Notice& n, const ExtendedRanges& x) {
  std::string s = joined(n);
  if (!x.on) return s;
  if (n.text == MSG_OUT_OF_RANGE)
    s += " With --extended the band is " + limitText(x.band.lower - 10.0f) + " to " +
         limitText(x.band.upper + 10.0f) + " MHz.";
  else if (n.text == MSG_TONE_RANGE)
    s += " With --extended a tone is 67.0 to 250.3 Hz.";
  return s;
}

// The notices of a check on the cell shown (its text as the file wrote it, quoted; empty for
// a check of the whole record): with an acceptance all advice; with a refusal the last one is
// the refusal and any before it advice (the receive frequency's REF.OSC advice comes first).
// hint says why the value is what it is (a computed transmit frequency).
void report(const CheckResult& r, int line, const std::string& column, const std::string& shown,
            const std::string& hint, const ExtendedRanges& x, Findings& f) {
  const std::string cell = shown.empty() ? std::string() : shown + ": ";
  if (r.accepted) {
    for (const Notice& n : r.notices) f.warning(line, column, cell + joined(n));
    return;
  }
  const std::string before = cell + (hint.empty() ? std::string() : hint + ": ");
  const std::string after = hint.empty() ? std::string() : " An Offset is in MHz (600 kHz is 0.6).";
  if (r.notices.empty()) {
    f.error(line, column, before + std::string(MSG_BAD_TONEGATE) + after);
    return;
  }
  for (std::size_t i = 0; i + 1 < r.notices.size(); ++i) f.warning(line, column, cell + joined(r.notices[i]));
  f.error(line, column, before + refusalText(r.notices.back(), x) + after);
}

void typeRow(ChannelEntrySession& s, const RowKeys& k, bool extended, Findings& f) {
  const int c = k.channel;
  const ExtendedRanges x{extended, entryBandLimits(s)};
  for (int i = 0; i < TEXT_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!k.texts[u]) continue;
    const auto field = static_cast<ChannelField>(i);
    std::optional<std::string> text = i >= 2 ? cp437Text(*k.texts[u]) : k.texts[u];
    if (!text) {
      f.error(k.line, k.textColumns[u], quoted(*k.texts[u]) + ": a character the radio's texts cannot hold");
      continue;
    }
    const int width = channelFieldWidth(field);
    if (text->size() > static_cast<std::size_t>(width)) {
      f.error(k.line, k.textColumns[u],
              quoted(*k.texts[u]) + " is longer than the field's " + std::to_string(width) + " characters");
      continue;
    }
    CheckResult r = typeChannelField(s, c, field, *text, extended);
    report(r, k.line, k.textColumns[u], quoted(k.cells[u].empty() ? *k.texts[u] : k.cells[u]), k.hints[u], x, f);
    // A refused entry is taken back, so that what follows is judged without it.
    if (!r.accepted) typeChannelField(s, c, field, "", false);
  }
  for (int i = 0; i < TOGGLE_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!k.toggles[u]) continue;
    const auto field = static_cast<ChannelField>(TEXT_FIELDS + i);
    if (!fieldReachable(s, c, field)) {
      f.error(k.line, k.toggleColumns[u],
              quoted(k.toggleCells[u]) + ": " +
              (field == ChannelField::SPR
                  ? "the channel's table is not in KT format: the channel screen shows Qck, not Spr"
                  : "the channel's table is in KT format: the channel screen shows Spr, not Qck"));
      continue;
    }
    CheckResult r = setChannelToggle(s, c, field, true);
    report(r, k.line, k.toggleColumns[u], quoted(k.toggleCells[u]), {}, x, f);
    if (!r.accepted) setChannelToggle(s, c, field, false);
  }
}

bool blankRow(const CsvRecord& r) {
  return std::all_of(r.cells.begin(), r.cells.end(), [](const std::string& c) { return trimmed(c).empty(); });
}

std::string nameList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A Location cell as a number; none when it is not one.
std::optional<long> locationOf(const std::string& cell) {
  if (!allDigits(cell) || cell.size() > 6) return std::nullopt;
  return std::strtol(cell.c_str(), nullptr, 10);
}

// The fields of channel to that present marks absent, taken from from; whether any changed.
bool keepFields(ChannelEntry& to, const ChannelEntry& from, const std::array<bool, CHANNEL_FIELD_COUNT>& present) {
  const ChannelEntry before = to;
  auto absent = [&](ChannelField f) { return !present[static_cast<std::size_t>(f)]; };
  auto bit = [](std::uint8_t& t, std::uint8_t f, std::uint8_t mask) {
    t = static_cast<std::uint8_t>((t & ~mask) | (f & mask));
  };
  if (absent(ChannelField::TX_FREQ)) {
    to.tx_mhz = from.tx_mhz;
    to.tx_5k_raster = from.tx_5k_raster;
  }
  if (absent(ChannelField::RX_FREQ)) {
    to.rx_mhz = from.rx_mhz;
    to.rx_5k_raster = from.rx_5k_raster;
    bit(to.power_bits, from.power_bits, PWR_XTAL);  // the Xtal goes with the receive frequency
  }
  if (absent(ChannelField::TX_TG)) {
    to.tx_tg_text = from.tx_tg_text;
    to.tx_tg_kind = from.tx_tg_kind;
    to.tx_tg_value = from.tx_tg_value;
  }
  if (absent(ChannelField::RX_TG)) {
    to.rx_tg_text = from.rx_tg_text;
    to.rx_tg_kind = from.rx_tg_kind;
    to.rx_tg_value = from.rx_tg_value;
  }
  if (absent(ChannelField::POWER)) bit(to.power_bits, from.power_bits, PWR_LOW);
  const std::pair<ChannelField, std::uint8_t ChannelEntry::*> options[] = {
      {ChannelField::STE, &ChannelEntry::ste},           {ChannelField::DTMF, &ChannelEntry::dtmf},
      {ChannelField::ANI, &ChannelEntry::ani},           {ChannelField::BUSY, &ChannelEntry::busy_lockout},
      {ChannelField::TABLE, &ChannelEntry::tq4_table},   {ChannelField::IND, &ChannelEntry::tq4_individual},
      {ChannelField::GRP, &ChannelEntry::tq4_group},     {ChannelField::SPR, &ChannelEntry::tq4_super},
      {ChannelField::QCK, &ChannelEntry::tq4_quick}};
  for (const auto& [field, member] : options)
    if (absent(field)) to.*member = from.*member;
  return !(to == before);
}

// The layouts a table may have, the first that recognises the header taken.
const TableLayout* const LAYOUTS[] = {&EXPORT_LAYOUT, &LIST_LAYOUT};

struct Row {
  const CsvRecord* record = nullptr;
  std::optional<long> location;
};

}  // namespace

ImportResult importChannelTable(std::string_view csv, ChannelEntrySession& s, const ImportOptions& o) {
  ImportResult result;
  Findings f;
  CsvReadResult read = readCsv(csv);
  const CsvTable& table = read.table;
  const CellRules rules{table.separator, o.extended};
  if (read.error) f.error(read.error->line, {}, read.error->message);

  std::vector<const CsvRecord*> records;
  for (const CsvRecord& r : table.records)
    if (!blankRow(r)) records.push_back(&r);
  if (records.empty()) {
    if (read.error) result.refused = 1;
    else f.error(0, {}, "no header row: the file is empty");
    result.findings = f.sorted();
    return result;
  }

  const CsvRecord& headRecord = *records.front();
  const int headLine = headRecord.line;
  TableHeader h(headRecord.cells);
  const TableLayout* layout = nullptr;
  for (const TableLayout* l : LAYOUTS)
    if (!layout && l->recognises(h)) layout = l;
  if (!layout) {
    f.error(headLine, {}, "the header names neither TxMHz and RxMHz nor Frequency: not a channel table");
    result.refused = 1;
    result.findings = f.sorted();
    return result;
  }
  // Columns named twice, and columns the radio has no place for.
  std::unordered_set<std::string> seen;
  std::vector<std::string> unplaced;
  bool headerRefused = false;
  for (std::size_t i = 0; i < h.names().size(); ++i) {
    const std::string name = trimmed(h.names()[i]);
    const std::string l = lower(name);
    if (name.empty()) {
      unplaced.push_back("column " + std::to_string(i + 1));
      continue;
    }
    if (!seen.insert(l).second) {
      f.error(headLine, name, "column named twice in the header");
      headerRefused = true;
      continue;
    }
    bool known = false;
    for (const char* c : layout->columns) known = known || lower(c) == l;
    for (const char* c : layout->unplaced) known = known && lower(c) != l;
    if (!known) unplaced.push_back(name);
  }
  if (!unplaced.empty())
    f.warning(headLine, nameList(unplaced),
              unplaced.size() == 1 ? "the radio has no place for this column; it is not imported"
                                   : "the radio has no place for these columns; they are not imported");

  // A field whose column the file lacks keeps what the record holds.
  std::array<bool, CHANNEL_FIELD_COUNT> present;
  present.fill(true);
  std::vector<std::string> missing;
  for (std::size_t i = 0; i < present.size(); ++i) {
    // A field the layout has no column for is named only where it could have changed (a New
    // record holds the options off); a column that gives two fields is named once.
    const char* column = layout->fieldColumns[i];
    if (column && h.has(column)) continue;
    present[i] = false;
    const std::string name = column ? std::string(column) : o.original ? EXPORT_FIELD_COLUMNS[i] : "";
    if (!name.empty() && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
  }
  if (!missing.empty())
    f.warning(headLine, nameList(missing),
              std::string(missing.size() == 1 ? "no such column in the file: " : "no such columns in the file: ") +
                  (o.original ? "the listed channels keep these fields as they were"
                              : "the listed channels keep the New record's values for them, as the editor fills "
                                "them in"));

  const int count = radioChannelCount(s.p.radio_type);
  const Personality original = o.original ? *o.original : s.p;
  // A channel whose cells are what the export writes for it keeps its bytes (below).
  const bool exportLayout = layout == &EXPORT_LAYOUT;
  std::vector<std::vector<std::string>> originalCells;
  if (exportLayout) {
    ChannelEntrySession shown;
    startOpenedEntry(shown, original);
    for (int c = 0; c < count; ++c) originalCells.push_back(exportedCells(shown, c));
  }

  // The rows of the right shape, with their Locations.
  std::vector<Row> rows;
  const char* const locationColumn = layout->locationColumn;
  const bool located = locationColumn && h.has(locationColumn);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const CsvRecord& r = *records[i];
    ++result.rows;
    if (r.cells.size() != headRecord.cells.size()) {
      f.error(r.line, {}, std::to_string(r.cells.size()) + " cells where the header has " +
                              std::to_string(headRecord.cells.size()));
      continue;
    }
    Row row{&r, std::nullopt};
    if (located) row.location = locationOf(h.cell(r, locationColumn));
    rows.push_back(row);
  }

  // Locations: each once; by default the rows fill the channels in order, which is named when
  // the file's Locations say otherwise.
  long firstLocation = 1;
  if (located) {
    std::map<long, int> lineOf;
    bool fromZero = false;
    for (const Row& row : rows) {
      if (!row.location) continue;
      fromZero = fromZero || *row.location == 0;
      auto [it, fresh] = lineOf.emplace(*row.location, row.record->line);
      if (!fresh)
        f.error(row.record->line, h.spelled(locationColumn),
                "Location " + std::to_string(*row.location) + " is on line " + std::to_string(it->second) +
                    " and line " + std::to_string(row.record->line));
    }
    firstLocation = fromZero ? 0 : 1;
    if (o.byLocation)
      f.warning(headLine, h.spelled(locationColumn),
                fromZero ? "--by-location: the file's Locations start at 0, so Location N goes to channel N + 1"
                         : "--by-location: Location N goes to channel N");
  } else if (o.byLocation) {
    f.warning(headLine, {},
              "--by-location: the file has no Location column; " +
                  std::string(layout->channelColumn && h.has(layout->channelColumn)
                                  ? "the " + h.spelled(layout->channelColumn) + " column names each row's channel"
                                  : "the rows fill the channels in order"));
  }

  std::vector<RowKeys> keys;
  std::map<int, int> lineOfChannel;
  std::vector<int> beyond;  // lines of rows past the radio's channels
  std::vector<std::string> elsewhere;
  int elsewhereLine = 0;
  int position = 0;
  std::vector<const CsvRecord*> rowRecords;
  for (const Row& row : rows) rowRecords.push_back(row.record);
  const LayoutFile file = layout->readFile(h, rowRecords, headLine, f);
  const char* const channelColumn = layout->channelColumn;
  const bool numbered = channelColumn && h.has(channelColumn);
  for (const Row& row : rows) {
    const CsvRecord& r = *row.record;
    ++position;
    RowKeys k;
    k.line = r.line;
    if (numbered) {
      std::string cell = h.cell(r, channelColumn);
      int n = allDigits(cell) && cell.size() <= 3 ? std::atoi(cell.c_str()) : 0;
      if (n < 1 || n > count) {
        f.error(r.line, h.spelled(channelColumn),
                quoted(cell) + " is not a channel of the radio (1-" + std::to_string(count) + ")");
        continue;
      }
      k.channel = n - 1;
    } else if (located && o.byLocation) {
      const long n = row.location ? *row.location + (firstLocation == 0 ? 1 : 0) : 0;
      if (!row.location || n < 1 || n > count) {
        f.error(r.line, h.spelled(locationColumn),
                row.location ? "Location " + std::to_string(*row.location) + " goes to channel " +
                                   std::to_string(n) + ", which the radio does not have (1-" +
                                   std::to_string(count) + ")"
                             : quoted(h.cell(r, locationColumn)) + " is not a Location");
        continue;
      }
      k.channel = static_cast<int>(n - 1);
    } else {
      if (position > count) {
        beyond.push_back(r.line);
        continue;
      }
      k.channel = position - 1;
      if (located && (!row.location || *row.location != position - 1 + firstLocation)) {
        if (elsewhere.empty()) elsewhereLine = r.line;
        if (elsewhere.size() < 3)
          elsewhere.push_back((elsewhere.empty() ? "Location " : "") + h.cell(r, locationColumn) +
                              (elsewhere.empty() ? " goes to channel " : " to channel ") + std::to_string(position));
        else if (elsewhere.size() == 3)
          elsewhere.push_back("...");
      }
    }
    auto [it, fresh] = lineOfChannel.emplace(k.channel, r.line);
    if (!fresh) {
      f.error(r.line, numbered ? h.spelled(channelColumn) : std::string(),
              "channel " + std::to_string(k.channel + 1) + " is listed twice (first on line " +
                  std::to_string(it->second) + ")");
      continue;
    }
    // A cell refused here (a toggle spelled otherwise, an unknown tone mode) is left out and
    // the rest of the row is still typed, so that its other problems are found too.
    layout->row(h, r, rules, file, k, f);
    keys.push_back(k);
  }
  if (!beyond.empty()) {
    std::string message = "more rows than the radio has channels (" + std::to_string(count) + ")";
    if (beyond.size() > 1)
      message += ": lines " + std::to_string(beyond.front()) + " to " + std::to_string(beyond.back()) +
                 " (" + std::to_string(beyond.size()) + " rows)";
    f.error(beyond.front(), {}, message);
  }
  if (!elsewhere.empty())
    f.warning(elsewhereLine, h.spelled(locationColumn),
              nameList(elsewhere) + ": the rows fill the channels in order (--by-location puts Location N into channel N)");

  std::array<bool, CHANNEL_COUNT> listed{};
  for (const RowKeys& k : keys) listed[static_cast<std::size_t>(k.channel)] = true;
  for (int c = 0; c < count; ++c) {
    if (listed[static_cast<std::size_t>(c)]) emptyChannel(s, c, present);
    else emptyChannel(s, c);
  }
  std::sort(keys.begin(), keys.end(), [](const RowKeys& a, const RowKeys& b) { return a.channel < b.channel; });
  for (const RowKeys& k : keys) typeRow(s, k, o.extended, f);

  CheckResult saved = finishEntry(s);
  // Into a record, a field whose column the file lacks is as the record held it, whatever
  // typing the other cells filled in there (the editor fills an empty receive side in from
  // the transmit one); the transmit markers go as the editor's exit takes them out. A New
  // record's channel gets what the editor fills in.
  bool kept = false;
  if (o.original) {
    for (const RowKeys& k : keys) {
      const auto c = static_cast<std::size_t>(k.channel);
      kept = keepFields(s.p.channels[c], original.channels[c], present) || kept;
    }
    if (kept) cleanTxMarkers(s.p);
  }
  // A channel whose cells are what the export writes for it keeps its bytes, whatever
  // the typing made of them (a tone text the editor would write otherwise, a frequency's last
  // bit).
  bool restored = false;
  if (exportLayout) {
    for (const RowKeys& k : keys) {
      const CsvRecord& r = *std::find_if(rows.begin(), rows.end(), [&](const Row& x) { return x.record->line == k.line; })->record;
      const std::vector<std::string>& cells = originalCells[static_cast<std::size_t>(k.channel)];
      bool same = true;
      for (std::size_t col = 0; col < std::size(EXPORT_COLUMNS) && same; ++col)
        if (auto i = h.find(EXPORT_COLUMNS[col])) same = r.cells[*i] == cells[col];
      if (!same) continue;
      s.p.channels[static_cast<std::size_t>(k.channel)] = original.channels[static_cast<std::size_t>(k.channel)];
      restored = true;
    }
  }
  // Into a record, everything outside its radio's channels stays as the file holds it: what
  // the editor mends on opening (a scan hang time of 0.0 read from a radio, the texts of
  // Tonegates) is no part of the table.
  if (o.original) {
    Personality out = *o.original;
    for (int c = 0; c < count; ++c)
      out.channels[static_cast<std::size_t>(c)] = s.p.channels[static_cast<std::size_t>(c)];
    s.p = out;
  }
  if (restored || kept || o.original) saved = saveCheck(s.p);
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
        for (const RowKeys& k : keys)
          if (k.channel == c) column = k.textColumns[1];
      }
    }
    if (line == 0 || !f.errorOn(line)) report(saved, line, column, {}, {}, {}, f);
  }

  for (const Row& row : rows) {
    const int line = row.record->line;
    if (f.errorOn(line)) ++result.refused;
    else if (f.warningOn(line)) ++result.warned;
  }
  // Rows refused before they were checked: a wrong number of cells.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const CsvRecord& r = *records[i];
    if (r.cells.size() != headRecord.cells.size()) ++result.refused;
  }
  if (beyond.size() > 1) result.refused += static_cast<int>(beyond.size()) - 1;
  if (headerRefused || f.errorOn(headLine)) ++result.refused;
  for (const RowKeys& k : keys) {
    const ChannelEntry& ch = s.p.channels[static_cast<std::size_t>(k.channel)];
    if (!f.errorOn(k.line) && (ch.tx_mhz != 0.0 || ch.rx_mhz != 0.0)) ++result.imported;
  }
  if (read.error) ++result.refused;
  result.accepted = !f.anyError();
  result.findings = f.sorted();
  return result;
}

}  // namespace mrqp
