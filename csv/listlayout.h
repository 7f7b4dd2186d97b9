#pragma once
// The channel-list layout of other programming tools: Location, Name, Frequency (receive),
// Duplex and Offset (transmit), Tone with rToneFreq, cToneFreq, DtcsCode, DtcsPolarity,
// RxDtcsCode and CrossMode (the Tonegates), Power; Name, Mode, TStep, Skip and Comment have no
// place in the radio.

#include "tablecells.h"

namespace mrqp {

inline constexpr const char* LIST_COLUMNS[] = {
    "Location", "Name",  "Frequency", "Duplex", "Offset",       "Tone",       "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment"};
inline constexpr const char* UNPLACED_LIST_COLUMNS[] = {"Name", "Mode", "TStep", "Skip", "Comment"};

// What the whole file says about its rows' power: the highest wattage written (0: none).
struct ListFile {
  double topWatts = 0.0;
};

// The wattages of the file's Power cells, once each in the order met: the highest first, as
// a warning names them ("5.0W is Hi; 1.0W, 0.5W are Lo"); empty when the file has none.
std::string wattsNotice(const std::vector<std::string>& cells);

// The cells of one row turned into what its channel's fields take; a cell refused here is left
// out (and named in f), the rest of the row still typed.
void listLayoutRow(const TableHeader& h, const CsvRecord& r, const CellRules& rules, const ListFile& file,
                   RowKeys& k, Findings& f);

}  // namespace mrqp
