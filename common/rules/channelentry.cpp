/*
 * Applies typed values and toggles to channels without a screen, following the steps of the
 * channel data screen. A session holds the record, the editor's rows for one page, the set-up
 * choices and the channels in use. startNewEntry or startOpenedEntry comes first; each entry then
 * turns to the channel's page, changes its row and runs the matching check from channelchecks.
 * finishEntry makes the check before saving. Rows and record are two copies, so row options must
 * be stored into the record before a check reads them there.
 */
#include "channelentry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "editorstart.h"
#include "encoder.h"

namespace mrqp {

namespace {

constexpr int FREQUENCY_WIDTH = 9;
constexpr int TONEGATE_WIDTH = TG_TEXT_WIDTH;

int rowOf(int c) { return c % CHANNEL_ROWS; }

// The reference is to a screen row, not to a channel: after another page turn it holds a different
// channel. Ask fieldReachable first, because only an RT_SCAN set-up turns pages; otherwise channel
// 9 would land on row 1, the row of channel 1.
ChannelRow& rowFor(ChannelEntrySession& s, int c) {
  showChannel(s, c);
  return s.e.rows[static_cast<std::size_t>(rowOf(c))];
}

// Gives the byte's address so that callers can change bit 0 and keep the other bits; null marks a
// field that is not a toggle.
std::uint8_t* toggleByte(ChannelRow& r, ChannelField f) {
  switch (f) {
    case ChannelField::POWER: return &r.power;
    case ChannelField::STE: return &r.ste;
    case ChannelField::DTMF: return &r.dtmf;
    case ChannelField::ANI: return &r.ani;
    case ChannelField::BUSY: return &r.busy;
    case ChannelField::TABLE: return &r.table;
    case ChannelField::IND: return &r.individual;
    case ChannelField::GRP: return &r.group;
    case ChannelField::SPR: return &r.super;
    case ChannelField::QCK: return &r.quick;
    default: return nullptr;
  }
}

// The field's text into the row, as the forms engine stores a field before its check.
void storeText(ChannelRow& r, ChannelField f, std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise.
  std::string t(text);
  switch (f) {
    case ChannelField::TX_FREQ:
    case ChannelField::RX_FREQ: {
      // Text that does not start with a number becomes 0.0, and so do "inf", "nan" and an overflow
      // such as "1e999", so the row never holds a non-finite frequency.
      double v = std::strtod(t.c_str(), nullptr);
      (f == ChannelField::TX_FREQ ? r.tx_mhz : r.rx_mhz) = std::isfinite(v) ? v : 0.0;
      break;
    }
    case ChannelField::TX_TG:
    case ChannelField::RX_TG: {
      char* dst = f == ChannelField::TX_TG ? r.tx_tg : r.rx_tg;
      std::size_t n = t.size() < TONEGATE_WIDTH ? t.size() : TONEGATE_WIDTH;
      // Clearing one byte beyond the width removes the old text and leaves a terminator even when
      // the new text fills the field; longer text is cut.
      std::memset(dst, 0, TONEGATE_WIDTH + 1);
      std::memcpy(dst, t.data(), n);
      break;
    }
    default: break;
  }
}

}  // namespace

// Width in characters of a typed field; 0 for the toggles, which take no text.
int channelFieldWidth(ChannelField f) {
  switch (f) {
    case ChannelField::TX_FREQ:
    case ChannelField::RX_FREQ: return FREQUENCY_WIDTH;
    case ChannelField::TX_TG:
    case ChannelField::RX_TG: return TONEGATE_WIDTH;
    default: return 0;
  }
}

void startNewEntry(ChannelEntrySession& s, const SetupChoices& setup) {
  s.setup = setup;
  s.e = EditorState{};
  s.channelInUse.fill(false);
  startEditing(s.p, s.e, s.setup, s.txTgOverride, true);
}

// Channels in use and set-up choices are both derived from the opened record, and the fresh
// EditorState drops any page and default-window answers of an earlier entry.
void startOpenedEntry(ChannelEntrySession& s, const Personality& p) {
  s.p = p;
  s.e = EditorState{};
  s.channelInUse = channelsInUse(p);
  s.setup = choicesFromPersonality(p);
  startEditing(s.p, s.e, s.setup, s.txTgOverride, false);
}

BandLimits entryBandLimits(const ChannelEntrySession& s) {
  SetupDisplay d = setupDisplay(s.setup);
  return {d.lower_mhz, d.upper_mhz};
}

// Channel 11 is on page 1, row 3, with eight rows to a page. The old page must be saved before
// currentPage changes, since savePage writes the rows to the channels of the current page and
// would otherwise overwrite those of the new one.
void showChannel(ChannelEntrySession& s, int c) {
  int page = c / CHANNEL_ROWS;
  if (page == s.e.currentPage || s.setup.radio_type != RT_SCAN) return;
  savePage(s.e, s.p);
  s.e.currentPage = page;
  loadPage(s.e, s.p);
  storeRowOptions(s.e, s.p);
}

// Not a pure query: for SPR and QCK it may turn the page and store the row options, as showsQuick
// reads the record. Only one of these two is reachable on a channel at a time.
bool fieldReachable(ChannelEntrySession& s, int c, ChannelField f) {
  int rows = s.p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_ROWS;
  if (c < 0 || c >= CHANNEL_COUNT || rowOf(c) >= rows) return false;
  // The row test alone is not enough: on a two-channel radio channel 8 has row 0 and would pass
  // it.
  if (s.setup.radio_type != RT_SCAN && c >= CHANNEL_ROWS) return false;
  if (f != ChannelField::SPR && f != ChannelField::QCK) return true;
  showChannel(s, c);
  storeRowOptions(s.e, s.p);
  return showsQuick(s.p, c) == (f == ChannelField::QCK);
}

// The row gets the text before the check runs, while the check also receives the raw text, so it
// can judge what the number conversion dropped. Toggle fields are accepted unchanged.
CheckResult typeChannelField(ChannelEntrySession& s, int c, ChannelField f, std::string_view text,
                             bool ctrlE) {
  ChannelRow& r = rowFor(s, c);
  storeText(r, f, text);
  ChannelEdit edit{s.p, s.e, s.channelInUse, rowOf(c)};
  switch (f) {
    case ChannelField::TX_FREQ: return txFrequencyCheck(edit, text, ctrlE, entryBandLimits(s));
    case ChannelField::RX_FREQ: return rxFrequencyCheck(edit, text, ctrlE, entryBandLimits(s));
    case ChannelField::TX_TG:
    case ChannelField::RX_TG: {
      CheckResult result = tonegateCheck(edit, f == ChannelField::TX_TG, text, ctrlE,
                                         s.e.txDefaultAnswered);
      // There is no window to show here, so the default window is answered No at once and stays
      // closed for this channel.
      if (result.askTxDefault) applyTxDefaultAnswer(c, false, s.txTgOverride, s.e.txDefaultAnswered);
      return result;
    }
    default: return {};
  }
}

// Only bit 0 changes: 0x06 turned on is 0x07, and off again 0x06. The checks take the record and
// rows as const, so a refusal leaves the toggle as set. For the decode columns the check covers
// all 16 channels and may name another channel.
CheckResult setChannelToggle(ChannelEntrySession& s, int c, ChannelField f, bool on) {
  ChannelRow& r = rowFor(s, c);
  std::uint8_t* byte = toggleByte(r, f);
  if (!byte) return {};
  *byte = static_cast<std::uint8_t>(on ? (*byte | 1u) : (*byte & ~1u));
  storeRowOptions(s.e, s.p);
  const int row = rowOf(c);
  switch (f) {
    case ChannelField::STE: return steCheck(s.p, s.e, row);
    case ChannelField::ANI: return aniCheck(s.p, s.e, row);
    case ChannelField::BUSY: return busyCheck(s.p, s.e, row);
    case ChannelField::IND:
    case ChannelField::GRP:
    case ChannelField::SPR:
    case ChannelField::QCK: return typeQ4Check(s.p);
    default: return {};
  }
}

void emptyChannel(ChannelEntrySession& s, int c) {
  std::array<bool, CHANNEL_FIELD_COUNT> all;
  all.fill(true);
  emptyChannel(s, c, all);
}

// The array is indexed by ChannelField. Text fields are emptied through typeChannelField so that
// the usual checks see the empty entry, but their results are dropped; toggles just lose bit 0,
// without a check.
void emptyChannel(ChannelEntrySession& s, int c, const std::array<bool, CHANNEL_FIELD_COUNT>& which) {
  for (ChannelField f : {ChannelField::TX_FREQ, ChannelField::RX_FREQ, ChannelField::TX_TG,
                         ChannelField::RX_TG})
    if (which[static_cast<std::size_t>(f)]) typeChannelField(s, c, f, "", false);
  ChannelRow& r = rowFor(s, c);
  for (int i = static_cast<int>(ChannelField::POWER); i < CHANNEL_FIELD_COUNT; ++i)
    if (std::uint8_t* byte = toggleByte(r, static_cast<ChannelField>(i)); byte && which[static_cast<std::size_t>(i)])
      *byte = static_cast<std::uint8_t>(*byte & ~1u);
  storeRowOptions(s.e, s.p);
}

// saveCheck sees only the record, so the options still in the rows go in first.
CheckResult finishEntry(ChannelEntrySession& s) {
  storeRowOptions(s.e, s.p);
  cleanTxMarkers(s.p);
  return saveCheck(s.p);
}

// May turn the page to reach the channel, hence the non-const session.
ShownChannel shownChannel(ChannelEntrySession& s, int c) {
  const ChannelRow& r = rowFor(s, c);
  ShownChannel out;
  out.tx_mhz = r.tx_mhz;
  out.rx_mhz = r.rx_mhz;
  // The length is bounded by the field width, so a text that fills the field is not read past its
  // end.
  out.tx_tg.assign(r.tx_tg, strnlen(r.tx_tg, TONEGATE_WIDTH));
  out.rx_tg.assign(r.rx_tg, strnlen(r.rx_tg, TONEGATE_WIDTH));
  out.low = (r.power & PWR_LOW) != 0;
  out.ste = (r.ste & 1) != 0;
  out.dtmf = (r.dtmf & 1) != 0;
  out.ani = (r.ani & 1) != 0;
  out.busy = (r.busy & 1) != 0;
  out.table2 = (r.table & 1) != 0;
  out.individual = (r.individual & 1) != 0;
  out.group = (r.group & 1) != 0;
  out.super = (r.super & 1) != 0;
  out.quick = (r.quick & 1) != 0;
  return out;
}

}  // namespace mrqp
