/*
 * Turns a Personality into the byte images a radio is programmed with. encodeImage fills the full
 * image: header, channel records, then for each of the two Type-Q4 tables the timing bytes
 * followed by the tone records. convertToStandard derives the Standard image partly from that
 * finished full image and partly from the personality, so it has to run second. applyTxTonegateFix
 * patches channel records already encoded, while rederiveCodeValues and cleanTxMarkers change the
 * personality itself. Some bytes are skipped when there is no value for them, and the image then
 * keeps what its buffer held.
 */
#include "encoder.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>

#include "codetables.h"

namespace mrqp {

// The programming arithmetic is that of the x87: a 64-bit significand, one rounding per
// operation. The results at integer boundaries (the Type-Q4 timing bytes) depend on it.
static_assert(LDBL_MANT_DIG == 64, "the image encoder needs the x87 extended format");

namespace {

using Ext = long double;

// A decimal constant as its double-precision value, carried in the extended format.
constexpr Ext X(double d) { return static_cast<Ext>(d); }

// Truncation toward zero to 32 bits as the x87 stores it: NaN and values outside the range
// give the integer indefinite 0x80000000.
std::int32_t truncInt32(Ext v) {
  // The negated test also catches NaN, which fails both comparisons. The lower limit lies one
  // below INT32_MIN because -2147483648.5 still truncates to a representable value; a cast from
  // outside these limits would be undefined.
  if (!(v > -2147483649.0L && v < 2147483648.0L)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Going through the unsigned type keeps the value modulo 256: 300 gives 44, -1 gives 255, and the
// integer indefinite from truncInt32 gives 0.
std::uint8_t low8(std::int32_t v) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v)); }

// An extended result rounded to double precision (overflow gives an infinity).
double roundToDouble(Ext v) {
  if (v > static_cast<Ext>(DBL_MAX)) return HUGE_VAL;
  if (v < -static_cast<Ext>(DBL_MAX)) return -HUGE_VAL;
  return static_cast<double>(v);
}

constexpr std::uint8_t bit0(int v) { return static_cast<std::uint8_t>(v & 1); }

// With on false the bit keeps its earlier state, so a caller that needs a definite 0 must start
// from a clear byte.
void putBit(std::uint8_t& byte, std::uint8_t mask, bool on) {
  if (on) byte = static_cast<std::uint8_t>(byte | mask);
}

std::uint8_t* record(RadioImage& img, std::size_t offset) { return img.data() + offset; }

// The date text as the radio takes it: up to the eight characters MM/DD/YY and a NUL.
void putDate(const Personality& p, RadioImage& img, std::size_t at) {
  std::string_view d = fieldText(p.last_programmed);
  if (d.size() > 8) d = d.substr(0, 8);
  for (std::size_t i = 0; i < d.size(); ++i) img[at + i] = static_cast<std::uint8_t>(d[i]);
  // The NUL follows the text directly, so a full date takes nine bytes. After a shorter text the
  // rest of the field is not cleared.
  img[at + d.size()] = 0;
}

void encodeDialRecord(const DialEntry& d, std::uint8_t* r) {
  for (std::size_t i = 0; i < DialRecord::DIGIT_COUNT; ++i) {
    char c = d.digits[i];
    std::uint8_t b = 0;
    if (c == '*') {
      b = DialRecord::STAR;
    } else if (c == '#') {
      b = DialRecord::HASH;
    } else if (c != '\0') {
      b = static_cast<std::uint8_t>(DialRecord::DIGIT_BASE + (c - '0'));
    }
    r[DialRecord::DIGITS + i] = b;
  }
  // Times are stored in units of 100 ms, rounded down: 1250 ms becomes 12. The 16-bit cast makes
  // the division unsigned.
  r[DialRecord::START_GAP] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(d.start_gap_ms) / 100);
  r[DialRecord::DIGIT_LEN] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(d.digit_len_ms) / 100);
  r[DialRecord::GAP] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(d.gap_ms) / 100);
}

// The not-KT flag of a channel's Type-Q4 table.
bool channelNotKt(const Personality& p, const ChannelEntry& e) {
  return (e.tq4_table == 0 ? p.tq4_table1_not_kt : p.tq4_table2_not_kt) != 0;
}

// Two bits change meaning with the kind of table. With not-KT clear, TQ4_BIT1 holds group and
// TQ4_BIT2 holds super; with it set, TQ4_BIT1 stays 0, TQ4_BIT2 holds group and the quick flag is
// stored as well. TQ4_NOT_KT in the same byte tells a reader which layout applies.
std::uint8_t fullTq4Byte(const Personality& p, const ChannelEntry& e) {
  using CR = ChannelRecord;
  bool k = channelNotKt(p, e);
  std::uint8_t b = 0;
  putBit(b, CR::TQ4_INDIVIDUAL, bit0(e.tq4_individual));
  putBit(b, CR::TQ4_BIT1, !k && bit0(e.tq4_group));
  putBit(b, CR::TQ4_BIT2, k ? bit0(e.tq4_group) : bit0(e.tq4_super));
  putBit(b, CR::TQ4_QUICK, k && bit0(e.tq4_quick));
  putBit(b, CR::TQ4_TABLE2, e.tq4_table != 0);
  putBit(b, CR::TQ4_NOT_KT, k);
  return b;
}

// The Standard record carries the decode bits only when the channel decodes anything.
std::uint8_t standardTq4Byte(const Personality& p, const ChannelEntry& e) {
  bool k = channelNotKt(p, e);
  // When no decode flag is set, the table and not-KT bits are dropped too, unlike in the full
  // record.
  bool any = e.tq4_individual != 0 || e.tq4_group != 0 || (k ? e.tq4_quick : e.tq4_super) != 0;
  return any ? fullTq4Byte(p, e) : 0;
}

// Byte 5 or 12 of a channel record: value bits 11-8, inverted-code bit, STE, digital bit.
std::uint8_t tonegateHigh(std::uint16_t value, int kind, std::uint8_t ste) {
  using CR = ChannelRecord;
  std::uint8_t b = static_cast<std::uint8_t>((value >> 8) & CR::TG_HIGH_MASK);
  putBit(b, CR::TG_INVERTED, kind == TG_INVERTED_CODE);
  putBit(b, CR::TG_STE, bit0(ste));
  // The digital bit is simply the lowest bit of the kind, so renumbering the TG_ constants would
  // change the encoded records.
  putBit(b, CR::TG_DIGITAL, bit0(kind));
  return b;
}

enum class XtalSource { POWER_BITS, TABLE_A, TABLE_B };

// Decides where the crystal flag of the channels comes from. With format 1, radio types 0 and 1
// use table A if not Consolidated and own_plus_nonplus is set; types 2 and up, or a Consolidated
// radio without own_plus_nonplus, use table B. The remaining combinations rely on PWR_XTAL stored
// with each channel.
XtalSource xtalSource(const Personality& p, const EncodeSettings& s) {
  if (p.current_format == 1) {
    if (p.radio_type < 2 && !s.consolidated && s.own_plus_nonplus) return XtalSource::TABLE_A;
    if (p.radio_type >= 2 || (s.consolidated && !s.own_plus_nonplus)) return XtalSource::TABLE_B;
  }
  return XtalSource::POWER_BITS;
}

void encodeChannelRecord(const Personality& p, const ChannelEntry& e, XtalSource xs,
                         std::uint8_t* r) {
  using CR = ChannelRecord;
  bool alt = p.alt_ref_osc != 0;
  SynthBytes rx = synthWordFor(e.rx_mhz, false, p.band, e.rx_5k_raster != 0, alt);
  SynthBytes tx = synthWordFor(e.tx_mhz, true, p.band, e.tx_5k_raster != 0, alt);
  bool xtal = xs == XtalSource::POWER_BITS ? (e.power_bits & PWR_XTAL) != 0
                                           : xtalTableMatch(e.rx_mhz, xs == XtalSource::TABLE_A);
  for (std::size_t i = 0; i < SYNTH_WORD_SIZE; ++i) {
    r[CR::RX_SYNTH + i] = rx[i];
    r[CR::TX_SYNTH + i] = tx[i];
  }
  r[CR::RX_TG_LOW] = static_cast<std::uint8_t>(e.rx_tg_value & 0xFF);
  r[CR::RX_TG_HIGH] = tonegateHigh(e.rx_tg_value, e.rx_tg_kind, e.ste);
  // Added after the high byte has been assigned, since a later assignment would wipe the flag. The
  // DTMF bit below follows the same order.
  putBit(r[CR::RX_TG_HIGH], CR::RX_XTAL, xtal);
  r[CR::TQ4] = fullTq4Byte(p, e);
  r[CR::TX_TG_LOW] = static_cast<std::uint8_t>(e.tx_tg_value & 0xFF);
  r[CR::TX_TG_HIGH] = tonegateHigh(e.tx_tg_value, e.tx_tg_kind, e.ste);
  putBit(r[CR::TX_TG_HIGH], CR::TX_DTMF, bit0(e.dtmf));
  // With PWR_LOW set, nothing is written and the byte stays as the buffer had it.
  if ((e.power_bits & PWR_LOW) == 0) r[CR::POWER] = 1;
  r[CR::OPTIONS] = static_cast<std::uint8_t>(bit0(e.ani) | (bit0(e.busy_lockout) << 1));
  // Must stay last, because the checksum covers every record byte ahead of its own position.
  r[CR::CHECKSUM] = imageChecksum({r, CR::CHECKSUM});
}

// The code number a Tonegate text holds: its decimal digits, after the leading I of an
// inverted code; nullopt when there are none.
std::optional<std::uint16_t> textCodeNumber(const std::array<char, 6>& text, int kind) {
  // Parsing stops at the first character that is not a digit, so "I023" with the inverted kind
  // gives 23, while with another kind it gives no number. Six digits can exceed 16 bits, so the
  // running number is held at 65535 instead of wrapping.
  std::size_t i = 0;
  if (kind == TG_INVERTED_CODE && (text[0] == 'I' || text[0] == 'i')) i = 1;
  std::uint32_t n = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
    if (n > 0xFFFF) n = 0xFFFF;
    any = true;
  }
  if (!any) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

// Bands 2 and above are UHF for the code rules.
int codeBand(int band) { return isVhfBand(band) ? band : 2; }

// The code number of an entry: from its text, or when the text holds none, from the value
// word as stored under values_plus.
std::uint16_t entryCodeNumber(const std::array<char, 6>& text, std::uint16_t value, int kind,
                              TgSide side, int band, bool values_plus) {
  // The text comes first because it does not depend on how the value is stored. The value may hold
  // the inverse of the code, depending on side, kind and band, so decoding it is right only if
  // values_plus matches the setting it was stored under.
  if (std::optional<std::uint16_t> n = textCodeNumber(text, kind)) return *n;
  return value_to_code(static_cast<std::uint16_t>(value & TG_VALUE_MASK),
                       codeWantsInverse(side, kind, codeBand(band), values_plus));
}

// Bits of the word outside TG_VALUE_MASK survive the replacement.
std::uint16_t withValue(std::uint16_t word, std::uint16_t value) {
  return static_cast<std::uint16_t>((word & ~TG_VALUE_MASK) | (value & TG_VALUE_MASK));
}

bool isCodeKind(int kind) { return kind == TG_CODE || kind == TG_INVERTED_CODE; }

// Channels 3 and 4 of the 2-or-4-channel Consolidated radio: the talkaround copies of
// channels 1 and 2, transmitting on the receive frequency.
void buildTalkaround(Personality& p) {
  bool plus = p.plus_installed != 0;
  for (int src = 0; src < 2; ++src) {
    const ChannelEntry c = p.channels[src];
    ChannelEntry& t = p.channels[src + 2];
    t = c;
    // A channel without a transmit frequency is copied unchanged, so its copy does not transmit
    // either.
    if (!(c.tx_mhz > 0)) continue;
    t.tx_mhz = c.rx_mhz;
    t.tx_tg_text = c.rx_tg_text;
    t.tx_5k_raster = c.rx_5k_raster;
    std::uint16_t v = static_cast<std::uint16_t>(c.rx_tg_value & TG_VALUE_MASK);
    // On UHF a code's receive value is not reused directly: the code number is recovered and
    // encoded again for transmit, inverted for a normal code and plain for an inverted one. Tones,
    // and codes on VHF, keep the receive value.
    if (!isVhfBand(p.band) && isCodeKind(c.rx_tg_kind)) {
      std::uint16_t n = entryCodeNumber(c.rx_tg_text, c.rx_tg_value, c.rx_tg_kind,
                                        TgSide::RECEIVE, p.band, plus);
      v = code_to_value(n, c.rx_tg_kind == TG_CODE);
    }
    t.tx_tg_value = withValue(t.tx_tg_value, v);
  }
}

}  // namespace

// Hertz times k is the number of raster steps, k being 1/5000, 1/6250 or 1/12500. The count is
// split by 64 on VHF and by 128 on UHF into n and the remainder a. Transmitting on 150 MHz VHF at
// 6.25 kHz gives 24000 steps, so n is 375 and a is 0; 450 MHz UHF at 12.5 kHz gives 36000, so n is
// 281 and a is 32.
SynthBytes synthWordFor(double mhz, bool transmit, int band, bool raster_5k, bool alt_ref) {
  if (mhz == 0.0) return {};
  bool vhf = isVhfBand(band);
  double k;
  SynthWord w;
  if (raster_5k) {
    k = 0.0002;
    w.r = alt_ref ? R_ALT_5K : R_5K;
  } else if (vhf) {
    k = 0.00016;
    w.r = alt_ref ? R_ALT_6K25 : R_6K25;
  } else {
    k = 0.00008;
    w.r = alt_ref ? R_ALT_12K5 : R_12K5;
  }
  Ext hz = X(mhz) * 1000000.0L;
  // Receive words are for a frequency 45 MHz above the channel on VHF and 45 MHz below it on UHF,
  // so 450 MHz is computed as 405 MHz.
  if (!transmit) hz = vhf ? hz + 45000000.0L : hz - 45000000.0L;
  double x = roundToDouble(hz * X(k));
  // The small bias lifts a product that landed just under a whole step, such as 23999.9999, which
  // truncation would otherwise turn into 23999.
  std::uint32_t total = static_cast<std::uint32_t>(truncInt32(X(x) + static_cast<Ext>(0.005f)));
  w.n = static_cast<std::uint16_t>((vhf ? total >> 6 : total >> 7) & 0x3FF);
  w.a = static_cast<std::uint8_t>(vhf ? total & 0x3F : total & 0x7F);
  return packSynthWord(w);
}

// Each table entry opens a window 40 kHz wide, both ends included after rounding to whole hertz:
// an entry of 150.0 MHz would match from 150.000 to 150.040 MHz. An entry of 0.0 ends the table
// early.
bool xtalTableMatch(double rx_mhz, bool table_a) {
  const double* t = table_a ? XtalTableA.data() : XtalTableB.data();
  std::size_t size = table_a ? XtalTableA.size() : XtalTableB.size();
  std::int32_t fx = truncInt32(X(rx_mhz) * 1000000.0L + 0.5L);
  for (std::size_t i = 0; i < size && t[i] != 0.0; ++i) {
    Ext hz = X(t[i]) * 1000000.0L;
    std::int32_t lo = truncInt32(hz + 0.5L);
    std::int32_t hi = truncInt32(hz + 40000.5L);
    if (lo <= fx && fx <= hi) return true;
  }
  return false;
}

// Trailing channels without a receive frequency are dropped but gaps are kept: with n at 16 and
// only channels 1 and 5 filled, the result is 5. Channel 1 is not examined, so the result is at
// least 1 even for an empty personality.
int channelsInUse(const Personality& p, int n) {
  if (n > CHANNEL_COUNT) n = CHANNEL_COUNT;
  if (n < 1) n = 1;
  int m = n;
  for (int i = n - 1; i >= 1; --i) {
    if (p.channels[i].rx_mhz > 0) break;
    --m;
  }
  return m;
}

// The low 14 bits of the code are spread over three bytes: bits 8-10 in the first, 0-7 in the
// second, 11-13 at the top of the third. Code 0x2A5B contributes 2, 0x5B and 0xA0.
AniWord makeAniWord(std::uint16_t code) {
  AniWord w = {static_cast<std::uint8_t>(ANI_BYTE0_BASE | ((code >> 8) & 0x07)),
               static_cast<std::uint8_t>(code & 0xFF),
               static_cast<std::uint8_t>((code >> 6) & 0xE0), ANI_BYTE3_BASE};
  std::uint32_t v = (static_cast<std::uint32_t>(w[0] & 0x0F) << 24) |
                    (static_cast<std::uint32_t>(w[1]) << 16) |
                    (static_cast<std::uint32_t>(w[2]) << 8) | (w[3] & 0xC0u);
  std::uint32_t bits = (v >> 6) & 0x1FFFFF;
  // A six-bit check register runs over 21 message bits, highest first, from bit 2 of the first
  // byte to the top two bits of the fourth. The XOR value depends on both the bit shifted out and
  // the bit coming in, so c has to be read before the shift.
  unsigned r = 0x3F;
  for (int i = 20; i >= 0; --i) {
    unsigned c = (r >> 5) & 1;
    unsigned b = (bits >> i) & 1;
    r = ((r << 1) & 0x3F) | b;
    if (c && b) {
      r ^= 0x3E;
    } else if (b) {
      r ^= 0x11;
    } else if (c) {
      r ^= 0x10;
    } else {
      r ^= 0x3F;
    }
  }
  w[3] = static_cast<std::uint8_t>(w[3] | ((r ^ 0x15) & 0x3F));
  return w;
}

void encodeHeader(const Personality& p, int n, const EncodeSettings& s, RadioImage& f) {
  f[FH_BYTE0] = 0;
  f[FH_LAYOUT] = FULL_LAYOUT_MARK;
  std::uint8_t opt = static_cast<std::uint8_t>(p.cct_steps & OPT_CCT_MASK);
  putBit(opt, OPT_ALT_REF, bit0(p.alt_ref_osc));
  putBit(opt, OPT_ALT_CONTROL, !s.consolidated && bit0(p.alt_control));
  putBit(opt, OPT_BACKLIGHT, bit0(p.backlight));
  putBit(opt, OPT_BEEP, (p.option_bits & OPT_ALERT_BEEP) != 0);
  f[FH_OPTIONS] = opt;
  // Scan mode 2 overrides the stored priority channel with 1.
  f[FH_PRIORITY] = p.scan_prog_mode == 2 ? 1 : p.priority1_channel;
  f[FH_BYTE6] = FULL_BYTE6_VALUE;
  std::uint8_t scan = static_cast<std::uint8_t>(p.scan_prog_mode & SCAN_MODE_MASK);
  putBit(scan, SCAN_TX_RECEIVE, bit0(p.scan_tx_receive));
  putBit(scan, SCAN_PTT_HANG, bit0(p.scan_ptt_hang));
  putBit(scan, SCAN_TONEGATE, bit0(p.scan_tonegate));
  f[FH_SCAN] = scan;
  f[FH_HOME] = static_cast<std::uint8_t>(p.home_channel & HOME_CHANNEL_MASK);
  f[FH_HANG] = low8(truncInt32(static_cast<Ext>(p.scan_hang_tenths)));
  f[FH_BAND] = static_cast<std::uint8_t>(p.band & 0xFF);
  AniWord ani = makeAniWord(p.ani_code);
  for (std::size_t i = 0; i < ANI_WORD_SIZE; ++i) f[FH_ANI + i] = ani[i];
  putDate(p, f, FH_DATE);
  f[FH_ANI_DELAY] = static_cast<std::uint8_t>(p.ani_delay_steps & 0xFF);
  std::uint8_t flags = 0;
  putBit(flags, FLAG_ANI_AT_END, bit0(p.ani_at_end));
  putBit(flags, FLAG_MONITOR_SQUELCH, bit0(p.monitor_squelch));
  putBit(flags, FLAG_TONEGATE_AUTO, bit0(p.tonegate_auto));
  putBit(flags, FLAG_ANI_END_BEEP, bit0(p.ani_end_beep));
  putBit(flags, FLAG_PRIORITY1_BEEP, bit0(p.priority1_beep));
  putBit(flags, FLAG_TQ4_POWERUP_MONITOR, bit0(p.tq4_powerup_monitor));
  putBit(flags, FLAG_TQ4_ALERT_BEEP, bit0(p.tq4_alert_beep));
  putBit(flags, FLAG_TQ4_BEEP_VOLUME, bit0(p.tq4_beep_volume));
  f[FH_FLAGS] = flags;
  // Repeats take the low nibble and the gap the high one: 3 repeats with gap 5 give 0x53.
  f[FH_EMERGENCY] = static_cast<std::uint8_t>((p.emergency_repeats & 0x0F) |
                                              ((p.emergency_gap & 0x0F) << 4));
  std::uint8_t kind = static_cast<std::uint8_t>((p.radio_type & 3) << KIND_SIZE_SHIFT);
  putBit(kind, KIND_HOME_ENABLED, bit0(p.home_enabled));
  putBit(kind, KIND_EMERGENCY_ENABLED, bit0(p.emergency_enabled));
  putBit(kind, KIND_EMERGENCY_BEEP, bit0(p.emergency_beep));
  putBit(kind, KIND_PLUS, bit0(p.plus_installed));
  f[FH_KIND] = kind;
  std::uint8_t sw = 0;
  if (s.consolidated && p.radio_type == RT_TWO_CHANNEL) {
    putBit(sw, SWITCH_HILO_POWER, (p.option_bits & OPT_HILO_POWER) != 0);
    putBit(sw, SWITCH_TALKAROUND, (p.option_bits & OPT_TALKAROUND) != 0);
  }
  f[FH_SWITCHES] = sw;
  // Counted from the personality as it was passed in; the talkaround copies are built later, in
  // encodeChannels.
  f[FH_CHANNEL_COUNT] = static_cast<std::uint8_t>(channelsInUse(p, n));
  for (int k = 0; k < DIAL_COUNT; ++k) encodeDialRecord(p.dial_table[k], record(f, dialOffset(k)));
}

void encodeChannels(Personality& p, int n, const EncodeSettings& s, RadioImage& f) {
  bool talkaround = s.consolidated && s.consolidated_capacity == 2;
  // The talkaround copies exist only while the records are written. Channels 3 and 4 are put back
  // at the end, so the caller's personality comes out unchanged; a return added in between would
  // lose the originals. Talkaround writes four records whatever n was passed.
  std::array<ChannelEntry, 2> saved = {p.channels[2], p.channels[3]};
  if (talkaround) {
    buildTalkaround(p);
    n = 4;
  }
  if (n > CHANNEL_COUNT) n = CHANNEL_COUNT;
  XtalSource xs = xtalSource(p, s);
  for (int i = 0; i < n; ++i) encodeChannelRecord(p, p.channels[i], xs, record(f, fullChannelOffset(i)));
  if (talkaround) {
    p.channels[2] = saved[0];
    p.channels[3] = saved[1];
  }
}

// The timing bytes derive from the duration of 50 cycles of a tone, which is 0.0625 s at 800 Hz.
// Bytes that depend on an absent tone are left untouched.
void encodeTq4Timing(Personality& p, int table, RadioImage& f) {
  std::array<double, 4>& tones = table == 0 ? p.tq4_table1_tones : p.tq4_table2_tones;
  bool not_kt = (table == 0 ? p.tq4_table1_not_kt : p.tq4_table2_not_kt) != 0;
  if (not_kt) tones[3] = tones[1];
  double b = tones[1];
  double d = tones[3];
  // These two durations are rounded to double, whereas the formulas further down keep 50/tone in
  // extended precision. Swapping one form for the other can push a quotient across an integer and
  // change the truncated byte.
  double pb = b > 0 ? roundToDouble(50.0L / X(b)) : 0.0;
  double pd = d > 0 ? roundToDouble(50.0L / X(d)) : 0.0;
  std::uint8_t* t = f.data() + TQ4_TIMING[table];
  if (pb != 0.0 || pd != 0.0) {
    // The divisor is not zero here: a not-KT table has two equal tones, and otherwise at least one
    // duration is non-zero. With both tones at 800 Hz, 0.6/0.125 + 1 = 5.8 is stored as 5; for a
    // not-KT table 0.6/0.0625 + 1 = 10.6 is stored as 10.
    Ext v = not_kt ? X(0.6) / X(pb) + 1.0L : X(0.6) / (X(pb) + X(pd)) + 1.0L;
    t[0] = low8(truncInt32(v));
  }
  if (d > 0) t[1] = low8(truncInt32(X(0.6) / (50.0L / X(d)) + 1.0L));
  for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
    if (!(tones[k] > 0)) continue;
    Ext period = 50.0L / X(tones[k]);
    // At 800 Hz this is (0.3 - 0.0625) / 0.0625 * 2 + 1 = 8.6, stored as 8.
    t[2 + k] = low8(truncInt32((X(0.3) - period) / period * 2.0L + 1.0L));
  }
  if (b > 0) {
    Ext period = 50.0L / X(b);
    t[6] = low8(truncInt32((X(4.0) - period) / period * 2.0L + 1.0L));
  }
}

void encodeTq4Tones(const Personality& p, int table, const EncodeSettings& s,
                    ImageBuffers& images) {
  using TR = ToneRecord;
  const std::array<double, 4>& tones = table == 0 ? p.tq4_table1_tones : p.tq4_table2_tones;
  double tick = s.standard_radio ? TICK_STANDARD : TICK_FULL;
  for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
    double t = tones[k];
    if (!(t > 0)) continue;
    // Timer ticks in one sixth of the tone's period. Below, e takes the whole part and fr the
    // remainder in ten-thousandths, so 100.3 ticks become 100 and about 3000.
    double d = roundToDouble(1.0L / (X(t) * 6.0L) / X(tick));
    std::uint16_t e = static_cast<std::uint16_t>(static_cast<std::uint32_t>(truncInt32(X(d))));
    std::uint16_t fr = static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(truncInt32((X(d) - static_cast<Ext>(e)) * 10000.0L)));
    int j = 0;
    double best = 1.0;
    // Finds how many of the six parts should last e ticks, the others lasting e + 1, to come
    // closest to the full period. For d = 100.3 the target is 601.8, and j = 4 gives 4 * 100 + 2 *
    // 101 = 602. On a tie the smaller j is kept.
    for (int jj = 0; jj <= 6; ++jj) {
      Ext v = 6.0L * X(d) - static_cast<Ext>((e + 1) * (6 - jj)) - static_cast<Ext>(e * jj);
      double err = roundToDouble(std::fabs(v));
      if (err < best) {
        best = err;
        j = jj;
      }
    }
    std::uint8_t* r = images.full.data() + toneOffset(table, k);
    for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
      if (TR::IS_CONSTANT[i]) r[i] = TR::CONSTANTS[i];
    }
    r[TR::SPLIT] = static_cast<std::uint8_t>(j << 4);
    r[TR::FRACTION_HIGH] = static_cast<std::uint8_t>(fr >> 8);
    r[TR::FRACTION_LOW] = static_cast<std::uint8_t>(fr & 0xFF);
    // The reload is the 16-bit complement of the tick count: 100 ticks give 0xFF9B.
    std::uint16_t reload = static_cast<std::uint16_t>(0xFFFF - e);
    if (!s.standard_radio) {
      r[TR::RELOAD_LOW] = static_cast<std::uint8_t>(reload & 0xFF);
      r[TR::RELOAD_HIGH] = static_cast<std::uint8_t>(reload >> 8);
      continue;
    }
    // The Standard radios' timer: an 8-bit reload and a prescaler chosen by the tone.
    r[5] = 0;
    // These bytes go into the Standard image ahead of convertToStandard, which keeps the low-tone
    // bit and merges further bits into the same byte.
    std::uint8_t* sr = images.standard.data() + toneOffset(table, k);
    std::uint8_t el = static_cast<std::uint8_t>(e & 0xFF);
    bool high = t > TR::STD_THRESHOLD_HZ;
    // At or below the threshold the count is offset by 0x40 and wraps within eight bits: e = 0x1F0
    // becomes 0x30, for a reload of 0xCF.
    sr[TR::STD_RELOAD] = high ? static_cast<std::uint8_t>(0xFF - el)
                              : static_cast<std::uint8_t>(0xFF - ((el + 0x40) & 0xFF));
    sr[TR::STD_LOW_TONE] = t < TR::STD_THRESHOLD_HZ ? TR::STD_LOW_TONE_BIT : 0;
    sr[TR::STD_PRESCALE] = high ? TR::STD_PRESCALE_HIGH : TR::STD_PRESCALE_LOW;
  }
}

void encodeImage(Personality& p, int n, const EncodeSettings& s, ImageBuffers& images) {
  encodeHeader(p, n, s, images.full);
  encodeChannels(p, n, s, images.full);
  // Timing goes first because for a not-KT table it overwrites the fourth tone in the personality
  // with the second, and encodeTq4Tones then reads the changed table.
  for (int table = 0; table < 2; ++table) {
    encodeTq4Timing(p, table, images.full);
    encodeTq4Tones(p, table, s, images);
  }
}

void convertToStandard(const Personality& p, const RadioImage& f, RadioImage& st) {
  using CR = ChannelRecord;
  using TR = ToneRecord;
  st[SH_BYTE0] = 0;
  st[SH_LAYOUT] = STANDARD_LAYOUT_MARK;
  st[SH_SIZE] = static_cast<std::uint8_t>((f[FH_KIND] & KIND_SIZE_MASK) >> KIND_SIZE_SHIFT);
  st[SH_COUNT] = static_cast<std::uint8_t>(f[FH_CHANNEL_COUNT] & 0x0F);
  // The step count is stored one lower than in the full image, and 0 wraps around: 1 is stored as
  // 0, 0 as 15.
  std::uint8_t opt = (p.cct_steps & 0x0F) != 0 ? static_cast<std::uint8_t>((p.cct_steps - 1) & 0x0F)
                                               : std::uint8_t{0x0F};
  putBit(opt, OPT_ALT_REF, bit0(p.alt_ref_osc));
  putBit(opt, OPT_ALT_CONTROL, bit0(p.alt_control));
  putBit(opt, OPT_BACKLIGHT, bit0(p.backlight));
  putBit(opt, OPT_BEEP, (p.option_bits & OPT_ALERT_BEEP) != 0);
  st[SH_OPTIONS] = opt;
  // Covers the bytes ahead of SH_CHECKSUM, so a header field below that offset has to be written
  // before this line.
  st[SH_CHECKSUM] = imageChecksum({st.data(), SH_CHECKSUM});
  st[SH_BAND] = static_cast<std::uint8_t>(p.band & 0xFF);
  putDate(p, st, SH_DATE);

  for (int i = 0; i < STD_CHANNEL_COUNT; ++i) {
    const ChannelEntry& e = p.channels[i];
    const std::uint8_t* fr = f.data() + fullChannelOffset(i);
    std::uint8_t* sr = st.data() + stdChannelOffset(i);
    for (std::size_t b = 0; b < SYNTH_WORD_SIZE; ++b) {
      // The full image may not have been encoded for this channel, so the frequency is tested in
      // the personality and an empty side gives zeros.
      sr[CR::RX_SYNTH + b] = e.rx_mhz != 0.0 ? fr[CR::RX_SYNTH + b] : 0;
      sr[CR::TX_SYNTH + b] = e.tx_mhz != 0.0 ? fr[CR::TX_SYNTH + b] : 0;
    }
    sr[CR::RX_TG_LOW] = fr[CR::RX_TG_LOW];
    sr[CR::RX_TG_HIGH] = fr[CR::RX_TG_HIGH];
    sr[CR::TX_TG_LOW] = fr[CR::TX_TG_LOW];
    std::uint8_t b12 = fr[CR::TX_TG_HIGH];
    putBit(b12, CR::TG_STE, bit0(e.ste));
    putBit(b12, CR::TG_INVERTED, e.tx_tg_kind == TG_INVERTED_CODE);
    sr[CR::TX_TG_HIGH] = b12;
    sr[CR::POWER] = (e.power_bits & PWR_LOW) == 0 ? 1 : 0;
    sr[CR::TQ4] = standardTq4Byte(p, e);
    sr[CR::OPTIONS] = 0;
    sr[CR::CHECKSUM] = imageChecksum({sr, CR::CHECKSUM});
  }

  for (int table = 0; table < 2; ++table) {
    for (std::size_t b = 0; b < TQ4_TIMING_SIZE; ++b) st[TQ4_TIMING[table] + b] = f[TQ4_TIMING[table] + b];
    for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
      const std::uint8_t* fr = f.data() + toneOffset(table, k);
      std::uint8_t* sr = st.data() + toneOffset(table, k);
      for (std::size_t c = 0; c < TR::STD_COPIED.size(); ++c) sr[TR::STD_COPIED[c]] = fr[TR::FULL_COPIED[c]];
      sr[TR::STD_LOW_TONE] = static_cast<std::uint8_t>((sr[TR::STD_LOW_TONE] & TR::STD_LOW_TONE_BIT) |
                                                       (fr[4] & 0x7F));
    }
  }
}

void applyTxTonegateFix(const Personality& p, const TxFixMask& mask, RadioImage& f) {
  using CR = ChannelRecord;
  for (int i = 0; i < CHANNEL_COUNT; ++i) {
    // Changes only the image, so it has to run after the channel records are encoded; encoding
    // them again would undo it.
    if (mask[i] != 'F' || p.channels[i].tx_tg_kind != TG_NONE) continue;
    std::uint8_t* r = f.data() + fullChannelOffset(i);
    // Keeps the DTMF, STE and inverted bits; the value becomes the 10.0 Hz tone.
    r[CR::TX_TG_HIGH] = static_cast<std::uint8_t>(r[CR::TX_TG_HIGH] & 0xB0);
    r[CR::TX_TG_LOW] = 0x64;
    r[CR::CHECKSUM] = imageChecksum({r, CR::CHECKSUM});
  }
}

// values_plus says how the present values were stored, plus_installed how the new ones must be.
// Each code is brought back to its number and encoded again under the new rule. values_plus
// matters only for entries whose text holds no number.
void rederiveCodeValues(Personality& p, bool values_plus) {
  bool plus = p.plus_installed != 0;
  int band = p.band;
  for (ChannelEntry& e : p.channels) {
    if (isCodeKind(e.tx_tg_kind)) {
      std::uint16_t n = entryCodeNumber(e.tx_tg_text, e.tx_tg_value, e.tx_tg_kind,
                                        TgSide::TRANSMIT, band, values_plus);
      bool inv = codeWantsInverse(TgSide::TRANSMIT, e.tx_tg_kind, codeBand(band), plus);
      e.tx_tg_value = withValue(e.tx_tg_value, code_to_value(n, inv));
    }
    // Receive values on bands above 5 are left as they are, while transmit values are redone on
    // every band.
    if (isCodeKind(e.rx_tg_kind) && band <= 5) {
      std::uint16_t n = entryCodeNumber(e.rx_tg_text, e.rx_tg_value, e.rx_tg_kind,
                                        TgSide::RECEIVE, band, values_plus);
      bool inv = codeWantsInverse(TgSide::RECEIVE, e.rx_tg_kind, codeBand(band), plus);
      e.rx_tg_value = withValue(e.rx_tg_value, code_to_value(n, inv));
    }
  }
}

// Removes from the personality the 10.0 Hz placeholder, value 100, that applyTxTonegateFix puts
// into images. It applies to radio types 0 and 1 with plus installed, and to the first eight
// channels.
void cleanTxMarkers(Personality& p) {
  if (!(p.radio_type < 2 && p.plus_installed != 0)) return;
  for (int i = 0; i < 8; ++i) {
    ChannelEntry& e = p.channels[i];
    // Only the placeholder tone goes: a digital code may have the radio value 100 too.
    if ((e.tx_tg_value & TG_VALUE_MASK) != 100 || e.tx_tg_kind != TG_TONE) continue;
    e.tx_tg_text.fill('\0');
    e.tx_tg_value = static_cast<std::uint16_t>(e.tx_tg_value & ~TG_VALUE_MASK);
    e.tx_tg_kind = TG_NONE;
  }
}

std::string programmingDate(const std::tm& local) {
  char buf[16];
  // tm_mon counts from 0 and tm_year from 1900, so a month of 0, day 5 and year 124 print as
  // 01/05/24. Adding 100 makes the remainder positive for years before 1900: -1 prints as 99.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", (local.tm_mon + 1) % 100, local.tm_mday % 100,
                ((local.tm_year % 100) + 100) % 100);
  return buf;
}

void setLastProgrammed(Personality& p, const std::string& date) {
  // putDate reads this field, so a new date reaches the images only if it is set before they are
  // encoded.
  setFieldText(p.last_programmed, date);
}

}  // namespace mrqp
