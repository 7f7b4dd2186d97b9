#pragma once
// Typing into the channel data screen without a screen: each field of a channel row is given
// its text (the field cleared, the text typed, ended with Enter or Ctrl-E) or its toggle
// choice, and runs the same checks, fill-ins and page changes as the screen, in the screen's
// order; leaving ends as the editor's exit does. What a session holds afterwards is what the
// editor would save for the same keys.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "channelchecks.h"
#include "editorstate.h"
#include "personality.h"
#include "setup.h"

namespace mrqp {

// The fields of a channel row, in the screen's order.
enum class ChannelField {
  TX_FREQ,
  RX_FREQ,
  TX_TG,
  RX_TG,
  POWER,  // on: Lo
  STE,
  DTMF,
  ANI,
  BUSY,
  TABLE,  // on: table 2
  IND,
  GRP,
  SPR,
  QCK,
};
inline constexpr int CHANNEL_FIELD_COUNT = 14;

// Characters a text field holds: 9 for a frequency, 5 for a Tonegate, 0 for a toggle.
int channelFieldWidth(ChannelField f);

// The editor's record and screen state through one editing run.
struct ChannelEntrySession {
  Personality p;
  EditorState e;
  SetupChoices setup;
  std::array<bool, CHANNEL_COUNT> channelInUse{};
  std::string txTgOverride;
};

// F4 New with the set-up choices; Change on an opened record.
void startNewEntry(ChannelEntrySession& s, const SetupChoices& setup);
void startOpenedEntry(ChannelEntrySession& s, const Personality& p);

// The band limits the frequency checks use for the session's radio.
BandLimits entryBandLimits(const ChannelEntrySession& s);

// Brings channel c (0-based) onto the rows, as PgUp/PgDn would (the rows go back into the
// record first).
void showChannel(ChannelEntrySession& s, int c);

// Whether the cursor can reach field f of channel c: the row is in use on the radio, and Spr
// or Qck is the one the channel's table shows.
bool fieldReachable(ChannelEntrySession& s, int c, ChannelField f);

// A text field of channel c typed into (cleared, text typed, Enter or with ctrlE Ctrl-E). The
// transmit Tonegate default window, when it opens, is answered with its preselected No.
CheckResult typeChannelField(ChannelEntrySession& s, int c, ChannelField f, std::string_view text,
                             bool ctrlE);

// A toggle of channel c set on or off and left: bit 0 of the row's byte, then its check. A
// refused choice stays on the row, as it does on the screen.
CheckResult setChannelToggle(ChannelEntrySession& s, int c, ChannelField f, bool on);

// Channel c cleared field by field: both frequencies and Tonegates emptied, every toggle off
// (table 1), each with its check.
void emptyChannel(ChannelEntrySession& s, int c);
// The same for the fields marked in which only; the others keep what they hold.
void emptyChannel(ChannelEntrySession& s, int c, const std::array<bool, CHANNEL_FIELD_COUNT>& which);

// The editor's exit: the rows' options into the record, the transmit markers removed, then
// the save check. The record is then the one the save dialog writes.
CheckResult finishEntry(ChannelEntrySession& s);

// Channel c as the channel screen shows it: frequencies as the rows hold them, Tonegate texts,
// and the toggles' bits.
struct ShownChannel {
  double tx_mhz = 0.0;
  double rx_mhz = 0.0;
  std::string tx_tg;
  std::string rx_tg;
  bool low = false;
  bool ste = false;
  bool dtmf = false;
  bool ani = false;
  bool busy = false;
  bool table2 = false;
  bool individual = false;
  bool group = false;
  bool super = false;
  bool quick = false;
};
ShownChannel shownChannel(ChannelEntrySession& s, int c);

}  // namespace mrqp
