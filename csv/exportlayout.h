#pragma once
// The export layout of a channel table: a column for each field of the channel screen
// (Channel, TxMHz, RxMHz, TxTonegate, RxTonegate, Power, STE, DTMF, ANI, Busy, Table, Ind,
// Grp, Spr, Qck), values as the screen shows them.

#include "tablecells.h"

namespace mrqp {

// The header of the export layout.
inline constexpr const char* EXPORT_COLUMNS[] = {
    "Channel", "TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE", "DTMF",
    "ANI",     "Busy",  "Table", "Ind",   "Grp",        "Spr",        "Qck"};

// The column of each field of the channel screen, in the screen's order.
inline constexpr const char* EXPORT_FIELD_COLUMNS[CHANNEL_FIELD_COUNT] = {
    "TxMHz", "RxMHz", "TxTonegate", "RxTonegate", "Power", "STE", "DTMF",
    "ANI",   "Busy",  "Table",      "Ind",        "Grp",   "Spr", "Qck"};

// Told by a TxMHz or RxMHz column; rows name their channel in Channel or fill the channels
// in order.
extern const TableLayout EXPORT_LAYOUT;

}  // namespace mrqp
