#pragma once
// Values of an opened record that the editor cannot hold: a frequency that is not a finite
// number (an erased memory read as 0xFF bytes, a damaged file) and radio-wide values outside
// the range of the screen that edits them (a scan hang time of 0.0 read from a radio without
// scan data). Left as they are, a field would show "-nan" or a screen would refuse to be left
// until a value was invented; mended here when the record is opened, and the user is told
// once what was mended. Nothing is written: the file changes only when the user saves.

#include <string>
#include <vector>

#include "personality.h"

namespace mrqp {

struct LoadRepair {
  std::vector<int> clearedChannels;     // 1-based channels with a frequency cleared
  std::vector<std::string> setToNew;    // names of the values given the New record's value
  bool empty() const { return clearedChannels.empty() && setToNew.empty(); }
};

// Clears every frequency that is not a finite number (the channel side then reads as
// unused) and gives each radio-wide value that its screen would refuse the New record's
// value; only the screens the radio offers are judged (a 2-channel radio has no scan screen).
LoadRepair repairLoadedRecord(Personality& p);

// The notice telling the user what was mended: up to two lines of at most
// REPAIR_LINE_WIDTH characters; both empty when nothing was.
inline constexpr std::size_t REPAIR_LINE_WIDTH = 58;
struct RepairNotice {
  std::string first;
  std::string second;
};
RepairNotice repairNotice(const LoadRepair& r);

}  // namespace mrqp
