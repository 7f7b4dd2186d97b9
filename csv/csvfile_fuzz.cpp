// The CSV reader and the channel table import over any bytes: no crash, no read out of
// bounds, every record's cells written and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "channeltable.h"
#include "csvfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mrqp::CsvReadResult r = mrqp::readCsv(text);
  for (const mrqp::CsvRecord& rec : r.table.records) {
    // A separator a first line named is named again; any other is found again by the reader.
    const std::string named = r.table.separatorLine ? "sep=" + std::string(1, r.table.separator) + "\r\n" : "";
    mrqp::CsvReadResult back = mrqp::readCsv(named + mrqp::csvLine(rec.cells, r.table.separator));
    bool blank = rec.cells.size() == 1 && rec.cells[0].empty();
    if (back.error || (!blank && (back.table.records.size() != 1 || back.table.records[0].cells != rec.cells)))
      __builtin_trap();
  }
  // The whole import on a New 16-channel record and on a New 2-channel one.
  for (std::uint16_t type : {mrqp::RT_SCAN, mrqp::RT_TWO_CHANNEL}) {
    mrqp::ChannelEntrySession s;
    mrqp::startNewEntry(s, {type, 1, static_cast<std::uint16_t>(size % 5)});
    mrqp::ImportOptions o;
    o.extended = size % 2 == 1;
    o.byLocation = size % 3 == 0;
    mrqp::ImportResult result = mrqp::importChannelTable(text, s, o);
    if (result.accepted && result.refused != 0) __builtin_trap();
  }
  return 0;
}
