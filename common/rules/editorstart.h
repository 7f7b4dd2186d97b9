#pragma once
// How the personality editor starts on a record: the New record from the set-up choices, or
// an opened one (its channels in use, the Xtal flags), then what both share (the format word,
// the set-up choices following the record, the Tonegate texts rebuilt, the first page on the
// rows).

#include <array>
#include <string>

#include "editorstate.h"
#include "loadrepair.h"
#include "personality.h"
#include "setup.h"

namespace mrqp {

// The channels of an opened record that are in use: the radio's channels with a receive
// frequency. A Tonegate typed on such a channel does not fill in its receive side.
std::array<bool, CHANNEL_COUNT> channelsInUse(const Personality& p);

// The start of an editing run. isNew: p becomes the New record of setup (a 3-16 channel
// choice with the PLUS options) and the screen-side values their New defaults; otherwise p is
// the opened record: the values it cannot hold are mended (returned, for the user to be told)
// and its Xtal flags are evaluated. Then current_format 1, setup follows
// the record (the display texts are the caller's to refresh), a 3-16 channel record has the
// PLUS options, the Tonegate texts are rebuilt and page 0 is loaded into the rows.
// txTgOverride becomes 16 "F" and no transmit default has been answered.
LoadRepair startEditing(Personality& p, EditorState& e, SetupChoices& setup,
                        std::string& txTgOverride, bool isNew);

}  // namespace mrqp
