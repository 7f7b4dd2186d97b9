/*
 * Checks what is typed into the channel editor and moves it between the rows of the current page
 * and the channels of the personality. The frequency and tonegate checks first store the row
 * options, then judge the text and write the result to the channel; some also fill in the receive
 * side. A CheckResult carries the verdict and its notices, and a notice can come with an accepted
 * entry. Before saving, saveCheck goes over the channels and ends with typeQ4Check, which reports
 * the first conflict with its channel and column.
 */
#include "channelchecks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codetables.h"

namespace mrqp {

namespace {

constexpr double RASTER_5K = 0.005;
constexpr double RASTER_6K25 = 0.00625;
constexpr double RASTER_12K5 = 0.0125;
// Compared with a number of raster steps, not with MHz; it absorbs the rounding of the division in
// onRaster.
constexpr double RASTER_TOLERANCE = 2e-11;

constexpr double TONE_LOWEST = 67.0;
constexpr double TONE_HIGHEST = 210.7;
constexpr double TONE_HIGHEST_WIDENED = 250.3;

bool isVhf(const Personality& p) { return p.band <= 1; }

CheckResult refuse(std::string_view text, std::string_view second = {}) {
  CheckResult r;
  r.accepted = false;
  r.notices.push_back({text, second});
  return r;
}

// For an entry turned down without a message, as tonegateCheck does for an inverted code that has
// no value.
CheckResult refuseSilently() {
  CheckResult r;
  r.accepted = false;
  return r;
}

// An empty text passes, so that clearing a frequency field reaches the zero case of the checks
// instead of a refusal.
bool allDigitsOrPoint(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  return true;
}

// The copy gives strtod the terminating zero a string_view need not have. A number too large for a
// double comes back infinite and is turned into 0.
double numberOf(std::string_view text) {
  std::string s(text);
  double v = std::strtod(s.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

// The code number of the digits at the start of text (023 is 23); saturates well above
// any code so that a long run of digits is simply no code.
std::uint16_t codeNumber(std::string_view text) {
  unsigned v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10u + static_cast<unsigned>(c - '0');
    // Tested after each digit, so v is at most 99999 here and cannot overflow.
    if (v > 9999u) return 9999;
  }
  return static_cast<std::uint16_t>(v);
}

// Replaces only the bits under TG_VALUE_MASK; the other bits of the word survive a change of code
// or tone.
std::uint16_t withValue(std::uint16_t word, std::uint16_t value) {
  return static_cast<std::uint16_t>((word & ~TG_VALUE_MASK) | (value & TG_VALUE_MASK));
}

// Cuts the text to N - 1 characters and clears the rest, so the result is terminated and keeps no
// remains of a longer text.
template <std::size_t N>
void copyText(char (&dst)[N], std::string_view text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memset(dst, 0, N);
  std::memcpy(dst, text.data(), n);
}

// Range of step 5 of the frequency checks: the band, or 10 MHz beyond it with Ctrl-E.
bool inRange(double f, bool ctrlE, BandLimits band) {
  float lower = ctrlE ? band.lower - 10.0f : band.lower;
  float upper = ctrlE ? band.upper + 10.0f : band.upper;
  // Both limits are themselves allowed. A band of 150 to 174 accepts 174.0, and with Ctrl-E
  // anything from 140 to 184.
  return !(f < static_cast<double>(lower) || f > static_cast<double>(upper));
}

// The raster rule: the raster flag (1 = 5 kHz) or a refusal.
struct RasterResult {
  bool ok;
  std::int16_t flag;
  std::string_view message;
};

RasterResult raster(const Personality& p, double f, bool ctrlE) {
  if (isVhf(p)) {
    if (onRaster(f, RASTER_5K)) return {true, 1, {}};
    if (onRaster(f, RASTER_6K25)) return {true, 0, {}};
    return {false, 0, MSG_SPACING};
  }
  if (onRaster(f, RASTER_12K5)) return {true, 0, {}};
  if (ctrlE) {
    if (onRaster(f, RASTER_5K)) return {true, 1, {}};
    return {false, 0, MSG_OUT_OF_RANGE};
  }
  return {false, 0, MSG_SPACING};
}

bool rowOnPage(const EditorState& e, int channel) {
  return channel >= 0 && channel < CHANNEL_COUNT && channel / CHANNEL_ROWS == e.currentPage;
}

// The receive value of a code entry on the channel's band (0 when the table has none).
std::uint16_t receiveCodeValue(const Personality& p, int kind, std::uint16_t code) {
  return storedCodeValue(TgSide::RECEIVE, kind, code, p.band, p.plus_installed != 0);
}

// The messages of one tone table, each member named after the tones it asks for. Both tables have
// the same shape, so typeQ4Check picks a set once and uses it throughout.
struct Tq4Messages {
  std::string_view ab, cd, b, ad, cb;
};
constexpr Tq4Messages TQ4_TABLE1 = {
    "Tone A and B should be programmed in Table 1 (F6 - Tone).",
    "Tone C and D should be programmed in Table 1 (F6 - Tone).",
    "Tone B should be programmed in Table 1 (F6 - Tone).",
    "Tone A and D should be programmed in Table 1 (F6 - Tone).",
    "Tone C and B should be programmed in Table 1 (F6 - Tone).",
};
constexpr Tq4Messages TQ4_TABLE2 = {
    "Tone A and B should be programmed in Table 2 (F6 - Tone).",
    "Tone C and D are not programmed in Table 2 (F6 - Tone).",
    "Tone B should be programmed in Table 2 (F6 - Tone).",
    "Tone A and D should be programmed in Table 2 (F6 - Tone).",
    "Tone C and B should be programmed in Table 2 (F6 - Tone).",
};

}  // namespace

// Channels count from 0 here; rowOnPage and the remainder by CHANNEL_ROWS go the other way, from
// channel to page and row.
int rowChannel(const EditorState& e, int row) { return row + CHANNEL_ROWS * e.currentPage; }

bool onRaster(double f, double step) {
  double q = f / step;
  double n = std::floor(std::fabs(q));
  double r = std::fabs(q) - n;
  // A quotient just below a whole number is moved up to it. With 31000.999999999996 the floor is
  // 31000 and the rest 0.999999999996, so n becomes 31001 and the distance of 4e-12 is within
  // tolerance. For 31001.25 n stays 31001 and 0.25 is off the raster.
  if (r + RASTER_TOLERANCE >= 1.0) n += 1.0;
  return std::fabs(std::fabs(q) - n) <= RASTER_TOLERANCE;
}

// Copies only the option columns; frequencies and tonegate texts are left to savePage. The checks
// can therefore call it without overwriting the channel's frequency with that of the row.
void storeRowOptions(const EditorState& e, Personality& p) {
  for (int k = 0; k < CHANNEL_ROWS; ++k) {
    const ChannelRow& r = e.rows[static_cast<std::size_t>(k)];
    int c = rowChannel(e, k);
    // Rows that reach past the last channel have no entry to write to.
    if (c < 0 || c >= CHANNEL_COUNT) continue;
    ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    ch.power_bits = r.power;
    ch.ste = r.ste;
    ch.dtmf = r.dtmf;
    ch.ani = r.ani;
    ch.busy_lockout = r.busy;
    ch.tq4_table = r.table;
    ch.tq4_individual = r.individual;
    ch.tq4_group = r.group;
    ch.tq4_super = r.super;
    ch.tq4_quick = r.quick;
  }
}

void loadPage(EditorState& e, const Personality& p) {
  for (int k = 0; k < CHANNEL_ROWS; ++k) {
    ChannelRow& r = e.rows[static_cast<std::size_t>(k)];
    int c = rowChannel(e, k);
    if (c < 0 || c >= CHANNEL_COUNT) continue;
    const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    // The number shown counts from 1, while the index counts from 0.
    r.number = static_cast<std::int16_t>(c + 1);
    r.tx_mhz = ch.tx_mhz;
    r.rx_mhz = ch.rx_mhz;
    copyText(r.tx_tg, fieldText(ch.tx_tg_text));
    copyText(r.rx_tg, fieldText(ch.rx_tg_text));
    r.power = ch.power_bits;
    r.ste = ch.ste;
    r.dtmf = ch.dtmf;
    r.ani = ch.ani;
    r.busy = ch.busy_lockout;
    r.table = ch.tq4_table;
    r.individual = ch.tq4_individual;
    r.group = ch.tq4_group;
    r.super = ch.tq4_super;
    r.quick = ch.tq4_quick;
  }
}

void savePage(const EditorState& e, Personality& p) {
  for (int k = 0; k < CHANNEL_ROWS; ++k) {
    const ChannelRow& r = e.rows[static_cast<std::size_t>(k)];
    int c = rowChannel(e, k);
    if (c < 0 || c >= CHANNEL_COUNT) continue;
    ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    ch.tx_mhz = r.tx_mhz;
    ch.rx_mhz = r.rx_mhz;
    // strnlen stops at the field width, so a text that fills the field is not read beyond it in
    // search of a zero.
    setFieldText(ch.tx_tg_text, std::string_view(r.tx_tg, strnlen(r.tx_tg, TG_TEXT_WIDTH)));
    setFieldText(ch.rx_tg_text, std::string_view(r.rx_tg, strnlen(r.rx_tg, TG_TEXT_WIDTH)));
  }
  storeRowOptions(e, p);
}

// Works from the receive frequency in the personality, which must be stored there before the call.
// When the channel is on the current page its row is kept in step: a bit that is set goes to both,
// and one that is cleared in the row reaches the channel when storeRowOptions next copies it.
void xtalEvaluation(Personality& p, EditorState& e, int channel) {
  if (channel < 0 || channel >= CHANNEL_COUNT) return;
  ChannelRow* row = rowOnPage(e, channel)
                        ? &e.rows[static_cast<std::size_t>(channel % CHANNEL_ROWS)]
                        : nullptr;
  if (row) row->power = static_cast<std::uint8_t>(row->power & ~PWR_XTAL);
  ChannelEntry& ch = p.channels[static_cast<std::size_t>(channel)];
  if (needsXtal(ch.rx_mhz, p.radio_type, p.plus_installed != 0)) {
    ch.power_bits = static_cast<std::uint8_t>(ch.power_bits | PWR_XTAL);
    if (row) row->power = static_cast<std::uint8_t>(row->power | PWR_XTAL);
  }
}

CheckResult txFrequencyCheck(ChannelEdit edit, std::string_view text, bool ctrlE, BandLimits band) {
  Personality& p = edit.p;
  // The options go first, so that a crystal bit set further down is added to the power bits now on
  // the screen.
  storeRowOptions(edit.editor, p);
  if (!allDigitsOrPoint(text)) return refuse(MSG_NOT_NUMERIC);
  const int c = edit.channel();
  ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  ch.tx_mhz = numberOf(text);
  // An empty text or a zero is accepted as no frequency; the raster flag and the receive side stay
  // as they are.
  if (ch.tx_mhz == 0.0) return {};
  if (!inRange(ch.tx_mhz, ctrlE, band)) return refuse(MSG_OUT_OF_RANGE);
  RasterResult r = raster(p, ch.tx_mhz, ctrlE);
  if (!r.ok) return refuse(r.message);
  ch.tx_5k_raster = r.flag;
  // An empty receive side takes the transmit frequency and its raster flag. The row is filled as
  // well, because savePage copies the row over the channel and would put the zero back.
  if (ch.rx_mhz == 0.0) {
    ch.rx_mhz = ch.tx_mhz;
    edit.editor.rows[static_cast<std::size_t>(edit.row)].rx_mhz = ch.tx_mhz;
    ch.rx_5k_raster = r.flag;
    xtalEvaluation(p, edit.editor, c);
  }
  return {};
}

CheckResult rxFrequencyCheck(ChannelEdit edit, std::string_view text, bool ctrlE, BandLimits band) {
  Personality& p = edit.p;
  EditorState& e = edit.editor;
  storeRowOptions(e, p);
  if (!allDigitsOrPoint(text)) return refuse(MSG_NOT_NUMERIC);
  const int c = edit.channel();
  ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  const double old = ch.rx_mhz;
  ch.rx_mhz = numberOf(text);
  // Without a receive frequency no crystal is called for: the bit goes off in the row, and the
  // second store carries that to the channel.
  if (text.empty()) {
    ChannelRow& row = e.rows[static_cast<std::size_t>(edit.row)];
    row.power = static_cast<std::uint8_t>(row.power & ~PWR_XTAL);
    storeRowOptions(e, p);
  }
  if (ch.rx_mhz == 0.0) return {};
  if (!inRange(ch.rx_mhz, ctrlE, band)) return refuse(MSG_OUT_OF_RANGE);
  CheckResult result;
  // Only a warning, given while alt_ref_osc is 0; the entry can still be accepted.
  if (p.alt_ref_osc == 0 && nearAltRefOsc(ch.rx_mhz)) result.notices.push_back({MSG_ALT_REF, {}});
  RasterResult r = raster(p, ch.rx_mhz, ctrlE);
  if (!r.ok) {
    result.accepted = false;
    // Added to the result instead of returned through refuse, which would drop the reference
    // oscillator notice.
    result.notices.push_back({r.message, {}});
    return result;
  }
  ch.rx_5k_raster = r.flag;
  if (ch.rx_mhz != old) xtalEvaluation(p, e, c);
  return result;
}

CheckResult tonegateCheck(ChannelEdit edit, bool transmit, std::string_view text, bool ctrlE,
                          std::array<bool, CHANNEL_COUNT>& txDefaultAnswered) {
  Personality& p = edit.p;
  EditorState& e = edit.editor;
  storeRowOptions(e, p);
  const int c = edit.channel();
  ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  const bool plus = p.plus_installed != 0;

  // Spaces are dropped only for judging the entry; the text stored is the one passed in.
  std::string entry;
  for (char x : text)
    if (x != ' ') entry += x;
  const bool hasPoint = entry.find('.') != std::string::npos;

  auto& sideText = transmit ? ch.tx_tg_text : ch.rx_tg_text;
  auto& sideKind = transmit ? ch.tx_tg_kind : ch.rx_tg_kind;
  auto& sideValue = transmit ? ch.tx_tg_value : ch.rx_tg_value;

  CheckResult result;
  int kind = TG_NONE;
  std::uint16_t code = 0;
  std::uint16_t value = 0;
  const char first = entry.empty() ? '\0' : entry[0];
  if (first == '\0' || first == 'N' || first == 'n') {
    // The entry is stored either way; the flag only tells the caller to ask. The answer goes to
    // applyTxDefaultAnswer, which can stop the question for this channel.
    if (transmit && p.radio_type < 2 && plus && ch.tx_mhz != 0.0 &&
        !txDefaultAnswered[static_cast<std::size_t>(c)])
      result.askTxDefault = true;
    setFieldText(sideText, text);
    sideKind = TG_NONE;
    sideValue = withValue(sideValue, 0);
    return result;
  }
  if (first == 'I' || first == 'i') {
    code = codeNumber(std::string_view(entry).substr(1));
    // The second argument is the reverse of the one used for a plain code below. A value of 0
    // means there is no such code.
    value = code_to_value(code, !plus);
    if (value == 0) return refuseSilently();
    kind = TG_INVERTED_CODE;
  } else if (first >= '0' && first <= '9') {
    if (hasPoint) {
      double x = numberOf(entry);
      double highest = ctrlE ? TONE_HIGHEST_WIDENED : TONE_HIGHEST;
      // Both ends are included: 210.7 passes, while 230.0 passes only with Ctrl-E, up to 250.3.
      if (x < TONE_LOWEST || x > highest) return refuse(MSG_TONE_RANGE);
      value = encodeTone(x);
      kind = TG_TONE;
    } else {
      code = codeNumber(entry);
      value = code_to_value(code, plus);
      if (value == 0) return refuse(MSG_BAD_TONEGATE);
      kind = TG_CODE;
    }
  } else {
    return refuse(MSG_BAD_TONEGATE);
  }

  setFieldText(sideText, text);
  sideKind = static_cast<std::int16_t>(kind);
  if (!transmit) {
    // A receive code is stored with its own value for the band. The value found above has served
    // only to show that the code exists; a tone has the same value on both sides.
    if (kind != TG_TONE) value = receiveCodeValue(p, kind, code);
    sideValue = withValue(sideValue, value);
    return result;
  }
  sideValue = withValue(sideValue, value);
  // Receive fill-in: a channel that is new to this editing run takes the transmit entry on
  // its empty receive side too.
  if (fieldText(ch.rx_tg_text).empty() && !edit.channelInUse[static_cast<std::size_t>(c)]) {
    setFieldText(ch.rx_tg_text, text);
    // The row gets the text too, or savePage would write its empty text back over the channel.
    copyText(e.rows[static_cast<std::size_t>(edit.row)].rx_tg, fieldText(ch.rx_tg_text));
    ch.rx_tg_kind = static_cast<std::int16_t>(kind);
    std::uint16_t rxValue = kind == TG_TONE ? value : receiveCodeValue(p, kind, code);
    ch.rx_tg_value = withValue(ch.rx_tg_value, rxValue);
    // Marks the channel as no longer new, so a receive side emptied later is not filled again.
    edit.channelInUse[static_cast<std::size_t>(c)] = true;
  }
  return result;
}

// Keeps one letter per channel, 'O' for override and 'F' for the default, and lengthens a short
// string with 'F'. Only the default answer is remembered as given; after an override tonegateCheck
// can ask again.
void applyTxDefaultAnswer(int channel, bool overrideDefault, std::string& txTgOverride,
                          std::array<bool, CHANNEL_COUNT>& txDefaultAnswered) {
  if (channel < 0 || channel >= CHANNEL_COUNT) return;
  if (txTgOverride.size() < CHANNEL_COUNT) txTgOverride.resize(CHANNEL_COUNT, 'F');
  auto c = static_cast<std::size_t>(channel);
  if (overrideDefault) {
    txTgOverride[c] = 'O';
  } else {
    txTgOverride[c] = 'F';
    txDefaultAnswered[c] = true;
  }
}

// Gives a notice but does not refuse: the option is on while the transmit or the receive side has
// no tonegate.
CheckResult steCheck(const Personality& p, const EditorState& e, int row) {
  CheckResult r;
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(rowChannel(e, row))];
  if (e.rows[static_cast<std::size_t>(row)].ste && (ch.rx_tg_kind == 0 || ch.tx_tg_kind == 0))
    r.notices.push_back({MSG_STE, {}});
  return r;
}

// Looks at the row, so a change not yet stored counts. Radio types below 2 need the Plus before
// the missing code is even considered.
CheckResult aniCheck(const Personality& p, const EditorState& e, int row) {
  if (!e.rows[static_cast<std::size_t>(row)].ani) return {};
  if (p.plus_installed == 0 && p.radio_type < 2) return refuse(MSG_ANI_NO_PLUS, MSG_ANI_NO_PLUS_2);
  if (p.ani_code == 0) return refuse(MSG_ANI_NO_CODE);
  return {};
}

// The busy option comes from the row but the Type-Q4 flags from the channel, so storeRowOptions
// must have run for flags just changed on the screen to count.
CheckResult busyCheck(const Personality& p, const EditorState& e, int row) {
  if (!e.rows[static_cast<std::size_t>(row)].busy) return {};
  if (p.plus_installed == 0 && p.radio_type < 2) return refuse(MSG_BUSY_NO_PLUS, MSG_BUSY_NO_PLUS_2);
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(rowChannel(e, row))];
  if (ch.tq4_individual || ch.tq4_group || ch.tq4_quick || ch.tq4_super) return refuse(MSG_BUSY_TQ4);
  return {};
}

// Stops at the first conflict. Individual needs tones A and B. With the table's not_kt flag clear,
// super needs C and D and group A and D; with it set, quick needs B and group C and B. A tone of
// 0.0 counts as not programmed, so group on table 1 with D at 0.0 and the flag clear gives the "A
// and D" message.
CheckResult typeQ4Check(const Personality& p) {
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    const bool table2 = ch.tq4_table != 0;
    const auto& tones = table2 ? p.tq4_table2_tones : p.tq4_table1_tones;
    const bool notKt = table2 ? p.tq4_table2_not_kt != 0 : p.tq4_table1_not_kt != 0;
    const Tq4Messages& m = table2 ? TQ4_TABLE2 : TQ4_TABLE1;
    const bool busy = ch.busy_lockout != 0;
    auto programmed = [&](int t) { return tones[static_cast<std::size_t>(t)] != 0.0; };
    auto onChannel = [&](std::string_view text, ChannelColumn decode) {
      CheckResult r = refuse(text);
      r.channel = c;
      r.decode = decode;
      // A busy clash points to the busy column, a missing tone to the decode option that needs it;
      // decode names that option in both cases.
      r.column = text == MSG_TQ4_BUSY ? ChannelColumn::BUSY : decode;
      return r;
    };
    constexpr int A = 0, B = 1, C = 2, D = 3;
    if (ch.tq4_individual) {
      if (busy) return onChannel(MSG_TQ4_BUSY, ChannelColumn::INDIVIDUAL);
      if (!programmed(A) || !programmed(B)) return onChannel(m.ab, ChannelColumn::INDIVIDUAL);
    }
    // Super and quick exclude each other by the table's flag: the one that does not apply is
    // ignored even if it is set on the channel.
    if (!notKt && ch.tq4_super) {
      if (busy) return onChannel(MSG_TQ4_BUSY, ChannelColumn::SUPER);
      if (!programmed(C) || !programmed(D)) return onChannel(m.cd, ChannelColumn::SUPER);
    } else if (notKt && ch.tq4_quick) {
      if (busy) return onChannel(MSG_TQ4_BUSY, ChannelColumn::QUICK);
      if (!programmed(B)) return onChannel(m.b, ChannelColumn::QUICK);
    }
    if (ch.tq4_group) {
      if (busy) return onChannel(MSG_TQ4_BUSY, ChannelColumn::GROUP);
      if (!notKt && (!programmed(A) || !programmed(D))) return onChannel(m.ad, ChannelColumn::GROUP);
      if (notKt && (!programmed(C) || !programmed(B))) return onChannel(m.cb, ChannelColumn::GROUP);
    }
  }
  return {};
}

// A transmit frequency needs a receive frequency, though a channel that only receives is fine.
// This part covers just the channels the radio type has; typeQ4Check goes over all CHANNEL_COUNT.
CheckResult saveCheck(const Personality& p) {
  int count = radioChannelCount(p.radio_type);
  for (int c = 0; c < count; ++c) {
    const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    if (ch.tx_mhz > 0.0 && ch.rx_mhz == 0.0) {
      CheckResult r = refuse(MSG_PAIR);
      r.channel = c;
      r.column = ChannelColumn::RX_FREQ;
      return r;
    }
  }
  return typeQ4Check(p);
}

// Makes the texts again from the stored kinds and values. Band and Plus enter into the code texts,
// so they must be set before the call. A side of any other kind keeps its text.
void rebuildTonegateTexts(Personality& p) {
  const bool plus = p.plus_installed != 0;
  for (ChannelEntry& ch : p.channels) {
    auto rebuild = [&](TgSide side, std::int16_t kind, std::uint16_t value, auto& text) {
      if (kind == TG_CODE || kind == TG_INVERTED_CODE)
        setFieldText(text, codeText(side, kind, value, p.band, plus));
      else if (kind == TG_TONE)
        setFieldText(text, toneText(value));
    };
    rebuild(TgSide::TRANSMIT, ch.tx_tg_kind, ch.tx_tg_value, ch.tx_tg_text);
    rebuild(TgSide::RECEIVE, ch.rx_tg_kind, ch.rx_tg_value, ch.rx_tg_text);
  }
}

// Follows the same flag as typeQ4Check, taken from the table this channel uses, so two channels of
// one page can differ.
bool showsQuick(const Personality& p, int channel) {
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(channel)];
  return ch.tq4_table == 0 ? p.tq4_table1_not_kt != 0 : p.tq4_table2_not_kt != 0;
}

}  // namespace mrqp
