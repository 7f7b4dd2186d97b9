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

// The wattages of the file's Power cells, once each in the order met: the highest first, as
// a warning names them; empty when the file has none.
std::string wattsNotice(const std::vector<std::string>& cells);

// Told by a Frequency column; rows fill the channels in order, or by their Location.
extern const TableLayout LIST_LAYOUT;

}  // namespace mrqp
