/*
 * Reads one row of the export layout into RowKeys, which carries each field's column name, raw
 * cell and parsed value. Text fields come first, then toggles, both walked in the order of
 * EXPORT_FIELD_COLUMNS, so that array's order decides which field a cell lands in. An absent
 * column, or a cell refused here, leaves its value unset, and the refusal goes to the findings.
 * EXPORT_LAYOUT bundles these functions with the column tables.
 */
#include "exportlayout.h"

namespace mrqp {

namespace {

void exportLayoutRow(const TableHeader& h, const CsvRecord& r, const CellRules& rules, const LayoutFile&, RowKeys& k,
                     Findings& f) {
  for (int i = 0; i < TEXT_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const char* column = EXPORT_FIELD_COLUMNS[u];
    k.textColumns[u] = h.spelled(column);
    if (!h.has(column)) continue;  // the field keeps what it holds
    const std::string cell = h.cell(r, column);
    k.cells[u] = cell;
    // An empty frequency cell leaves the text unset, while an empty Tonegate cell still goes
    // through tonegateEntry.
    if (i < 2) {
      if (!cell.empty()) k.texts[u] = frequencyEntry(cell, rules);
      continue;
    }
    TonegateEntry tg = tonegateEntry(cell, rules);
    if (!tg.text) {
      f.error(r.line, k.textColumns[u], tg.refusal);
      continue;
    }
    if (!tg.advice.empty()) f.warning(r.line, k.textColumns[u], tg.advice);
    k.texts[u] = tg.text;
  }
  for (int i = 0; i < TOGGLE_FIELDS; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const char* column = EXPORT_FIELD_COLUMNS[TEXT_FIELDS + u];
    const std::string name = h.spelled(column);
    k.toggleColumns[u] = name;
    if (!h.has(column)) continue;
    const std::string cell = h.cell(r, column);
    k.toggleCells[u] = cell;
    std::optional<bool> on;
    const char* want = "Yes or No";
    // Toggle 0 is Power, where true means Lo. A cell in watts matches no branch, leaves on empty
    // and becomes an error below.
    if (i == 0) {
      PowerCell p = powerCell(cell);
      if (p.kind == PowerCell::HIGH) on = false;
      else if (p.kind == PowerCell::LOW) on = true;
      else if (p.kind == PowerCell::MID) {
        on = true;
        f.warning(r.line, name, quoted(cell) + " is taken as Lo: the radio has Hi and Lo only");
      }
      want = "Hi or Lo";
    } else if (i == 5) {
      // Toggle 5 is Table: an empty cell counts as 1, which is false.
      if (cell.empty() || cell == "1") on = false;
      else if (cell == "2") on = true;
      want = "1 or 2";
    } else {
      on = yesNoCell(cell);
    }
    if (!on) {
      f.error(r.line, name, quoted(cell) + " is not " + want);
      continue;
    }
    k.toggles[u] = *on;
  }
}

bool recognised(const TableHeader& h) { return h.has("TxMHz") || h.has("RxMHz"); }

LayoutFile wholeFile(const TableHeader&, const std::vector<const CsvRecord*>&, int, Findings&) { return {}; }

constexpr std::array<const char*, CHANNEL_FIELD_COUNT> fieldColumns() {
  std::array<const char*, CHANNEL_FIELD_COUNT> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = EXPORT_FIELD_COLUMNS[i];
  return out;
}

}  // namespace

const TableLayout EXPORT_LAYOUT = {recognised, EXPORT_COLUMNS, {}, fieldColumns(), "Channel", nullptr,
                                   wholeFile,  exportLayoutRow};

}  // namespace mrqp
