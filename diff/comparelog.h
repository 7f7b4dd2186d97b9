#pragma once
// What the fleet log keeps of a compare of the radio with a personality (mrqpdiff --radio):
// a read whose role is compare, the radio as it identified itself, the memory as received,
// the personality compared with and the unit it was compared for.

#include <optional>
#include <string>

#include "personality.h"
#include "reader.h"
#include "runrecord.h"

namespace mrqp {

// The record's radio and image from the reader's state (the image only when the whole memory
// came in), the A.N.I. code the radio holds, and the address where a lost link stopped.
void fillCompareRecord(const ReaderState& s, RunRecord& r);

// How a compare ended: same or different once the memory is in; otherwise no radio when
// nothing identified itself, a lost link when the port went away, else a failed transfer.
RunOutcome compareOutcome(const ReaderState& s, bool read, bool same);

// Empty when unit is an A.N.I. code the personality's radio can hold (the A.N.I. screen's
// rules: a radio with A.N.I., codes 1 to 16383); else why not.
std::string checkCompareUnit(const Personality& p, int unit);

}  // namespace mrqp
