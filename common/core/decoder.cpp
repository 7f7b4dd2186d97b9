/*
 * Turns the memory image read from a radio into a Personality record. personalityFromRead blanks
 * the record, plants the size and kind bits that the identity reply implies, and hands over to
 * decodeImage, which first rebuilds a Standard image in the full layout. The order after that is
 * fixed: the header supplies the band, reference and radio kind that the channels and tones need,
 * and the channels supply the per-table flags that drop the fourth tone. The full image is a
 * working copy that decoding changes. cleanTxTonesAtSaving is a separate, later step on the
 * finished record.
 */
#include "decoder.h"

#include "encoder.h"

namespace mrqp {

namespace {

constexpr std::uint16_t PLACEHOLDER_TONE = 100;  // 10.0 Hz

std::int16_t flag(std::uint8_t byte, std::uint8_t mask) { return (byte & mask) != 0 ? 1 : 0; }

// A view into the image, not a copy: the image must outlive it, and the caller must make sure that
// the whole word lies inside.
std::span<const std::uint8_t, SYNTH_WORD_SIZE> synthAt(const std::uint8_t* r, std::size_t at) {
  return std::span<const std::uint8_t, SYNTH_WORD_SIZE>(r + at, SYNTH_WORD_SIZE);
}

// The Tonegate of one side from its two record bytes (4 and 5, or 11 and 12).
void decodeTonegate(std::uint8_t low, std::uint8_t high, std::uint16_t& value, std::int16_t& kind) {
  using CR = ChannelRecord;
  // The high byte carries the upper value bits besides its flags. For a tone the value counts
  // tenths of a hertz: low 0x9E and high 0x02 give 0x29E, 670, which is 67.0 Hz.
  std::uint16_t v = static_cast<std::uint16_t>(((high & CR::TG_HIGH_MASK) << 8) | low);
  // Bits outside TG_VALUE_MASK keep what the record already held.
  value = static_cast<std::uint16_t>((value & ~TG_VALUE_MASK) | v);
  // Zero is tested before the digital bit, so a digital mark without a value still counts as no
  // Tonegate.
  if (v == 0) {
    kind = TG_NONE;
  } else if ((high & CR::TG_DIGITAL) == 0) {
    kind = TG_TONE;
  } else {
    kind = (high & CR::TG_INVERTED) != 0 ? TG_INVERTED_CODE : TG_CODE;
  }
}

// The 10.0 Hz placeholder tone that the writer sends in place of "no transmit Tonegate"
// decodes as none. A digital code of radio value 100 is a real code and stays.
void removePlaceholder(std::uint8_t* r) {
  using CR = ChannelRecord;
  if (r[CR::TX_TG_LOW] == PLACEHOLDER_TONE && (r[CR::TX_TG_HIGH] & CR::TG_HIGH_MASK) == 0 &&
      (r[CR::TX_TG_HIGH] & CR::TG_DIGITAL) == 0) {
    // Clearing the low byte is enough, as the value bits of the high byte are already known to be
    // zero; decodeTonegate then sees 0.
    r[CR::TX_TG_LOW] = 0;
  }
}

// Copies a NUL-terminated text of at most max bytes; the rest of the area is left as is.
template <std::size_t N>
void copyText(const std::uint8_t* from, std::size_t max, std::array<char, N>& to) {
  std::size_t n = 0;
  // The length is tested before the byte is read, and N - 1 keeps a place for the NUL.
  while (n < max && n < N - 1 && from[n] != 0) {
    to[n] = static_cast<char>(from[n]);
    ++n;
  }
  to[n] = '\0';
}

}  // namespace

void setSoftwareRev(Personality& p, std::uint8_t version, bool variant15) {
  // Each nibble is added to '0' without a check, so a nibble above 9 gives the characters after
  // '9': 0xF becomes '?'.
  char lo = static_cast<char>('0' + (version & 0x0F));
  char hi = static_cast<char>('0' + (version >> 4));
  p.software_rev = variant15 ? std::array<char, 3>{lo, hi, '\0'} : std::array<char, 3>{hi, lo, '\0'};
}

void plantVariant15Kind(RadioImage& full, std::uint8_t model_code, std::uint8_t version) {
  // Bits 5-4: 2 = 3-16 channels, 0 = the 2 or 4 channel radio, 1 = 8 channels.
  std::uint8_t size = 2;
  // A high nibble of F has bits 4 and 5 set too, so it must be ruled out before they are tested.
  // Otherwise a 16 channel radio would be taken for size 0. Bit 4 also wins over bit 5: version
  // 0x31 gives size 0.
  if (model_code == MODEL_CODE_CONSOLIDATED_RADIO && (version >> 4) != 0x0F) {
    if ((version & 0x10) != 0) {
      size = 0;
    } else if ((version & 0x20) != 0) {
      size = 1;
    }
  }
  // The size bits sent by the radio are replaced, while the home and emergency bits of the same
  // byte stay for decodeHeader.
  full[FH_KIND] = static_cast<std::uint8_t>((full[FH_KIND] & ~KIND_SIZE_MASK) | KIND_PLUS |
                                            (size << KIND_SIZE_SHIFT));
}

void plantPlusKind(RadioImage& full, std::uint8_t version) {
  std::uint8_t size = version < 0x30 ? 0 : 1;
  full[FH_KIND] = static_cast<std::uint8_t>((full[FH_KIND] & ~KIND_SIZE_MASK) | KIND_PLUS |
                                            (size << KIND_SIZE_SHIFT));
}

// The whole byte is overwritten. convertFromStandard later moves its two low bits into the kind
// byte, from which decodeHeader takes radio_type.
void plantStandardSize(RadioImage& standard, std::uint8_t version) {
  standard[SH_SIZE] = version < 0x10 ? 0 : 1;
}

// Expects f to be blank: fields that have no source here, such as the dialing table, the ANI code
// and the plus bit, are left as they are and so decode as zero.
void convertFromStandard(const RadioImage& s, RadioImage& f) {
  using TR = ToneRecord;
  f[FH_CHANNEL_COUNT] = static_cast<std::uint8_t>(s[SH_COUNT] & 0x0F);
  f[FH_BYTE0] = static_cast<std::uint8_t>((f[FH_BYTE0] & 0xF0) | (s[SH_BYTE0] & 0x07));
  f[FH_LAYOUT] = static_cast<std::uint8_t>((f[FH_LAYOUT] & ~0x07) | (s[SH_LAYOUT] & 0x07));
  f[FH_KIND] = static_cast<std::uint8_t>((f[FH_KIND] & ~(KIND_SIZE_MASK | 0x03)) |
                                         ((s[SH_SIZE] & 0x03) << KIND_SIZE_SHIFT));
  // The low nibble is stored one less than the full layout wants, and the sum wraps within four
  // bits: 3 becomes 4, and 15 becomes 0. The high nibble is copied unchanged.
  f[FH_OPTIONS] = static_cast<std::uint8_t>(((s[SH_OPTIONS] + 1) & 0x0F) | (s[SH_OPTIONS] & 0xF0));
  f[FH_BAND] = s[SH_BAND];
  // The date text, within the Standard header's date area.
  std::size_t n = 0;
  while (n < SH_DATE_SIZE && s[SH_DATE + n] != 0) {
    f[FH_DATE + n] = s[SH_DATE + n];
    ++n;
  }
  // A text that fills the area gets no NUL, since that would overwrite the byte behind the area.
  // copyText stops at the same length.
  if (n < FH_DATE_SIZE) f[FH_DATE + n] = 0;
  for (int i = 0; i < f[FH_CHANNEL_COUNT] && i < CHANNEL_COUNT; ++i) {
    // The copy ends with the power byte. The options byte after it stays blank, so ANI and busy
    // lockout decode as off on a Standard radio.
    for (std::size_t b = 0; b <= ChannelRecord::POWER; ++b) {
      f[fullChannelOffset(i) + b] = s[stdChannelOffset(i) + b];
    }
  }
  // The tone tables sit at the same offsets in both layouts; only the order of the bytes within a
  // tone record differs.
  for (int table = 0; table < 2; ++table) {
    for (std::size_t b = 0; b < TQ4_TIMING_SIZE; ++b) f[TQ4_TIMING[table] + b] = s[TQ4_TIMING[table] + b];
    for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
      std::uint8_t* fr = f.data() + toneOffset(table, k);
      const std::uint8_t* sr = s.data() + toneOffset(table, k);
      for (std::size_t c = 0; c < TR::STD_COPIED.size(); ++c) fr[TR::FULL_COPIED[c]] = sr[TR::STD_COPIED[c]];
      // The low-tone bit belongs to the Standard timer and has no place in the full record.
      // decodeTones reads it from the Standard image instead, which is why it needs both images.
      fr[4] = static_cast<std::uint8_t>(sr[TR::STD_LOW_TONE] & ~TR::STD_LOW_TONE_BIT);
      fr[5] = sr[TR::STD_PRESCALE];
    }
  }
}

void decodeHeader(const RadioImage& f, Personality& p) {
  std::uint8_t opt = f[FH_OPTIONS];
  p.cct_steps = static_cast<std::int16_t>(opt & OPT_CCT_MASK);
  p.alt_ref_osc = flag(opt, OPT_ALT_REF);
  p.alt_control = flag(opt, OPT_ALT_CONTROL);
  p.backlight = flag(opt, OPT_BACKLIGHT);
  // Gathered from two header bytes: the beep from the options, the other two from the switches.
  std::uint16_t ob = 0;
  if ((opt & OPT_BEEP) != 0) ob |= OPT_ALERT_BEEP;
  if ((f[FH_SWITCHES] & SWITCH_TALKAROUND) != 0) ob |= OPT_TALKAROUND;
  if ((f[FH_SWITCHES] & SWITCH_HILO_POWER) != 0) ob |= OPT_HILO_POWER;
  p.option_bits = ob;
  p.priority1_channel = f[FH_PRIORITY];
  std::uint8_t scan = f[FH_SCAN];
  p.scan_prog_mode = static_cast<std::uint8_t>(scan & SCAN_MODE_MASK);
  p.scan_tx_receive = flag(scan, SCAN_TX_RECEIVE);
  p.scan_ptt_hang = flag(scan, SCAN_PTT_HANG);
  p.scan_tonegate = flag(scan, SCAN_TONEGATE);
  p.home_channel = static_cast<std::uint8_t>(f[FH_HOME] & HOME_CHANNEL_MASK);
  p.scan_hang_tenths = static_cast<float>(f[FH_HANG]);
  p.band = f[FH_BAND];
  // The date area holds the eight characters and the NUL; a longer text is cut there.
  copyText(f.data() + FH_DATE, FH_DATE_SIZE, p.last_programmed);
  // A 14-bit number in three pieces: bits 13-11 from the top of the third byte, bits 10-8 from the
  // first, the rest from the second. Bytes 0x70, 0x39, 0xC0 give 0x3000 + 0 + 0x39 = 12345.
  p.ani_code = static_cast<std::uint16_t>(((f[FH_ANI + 2] & 0xE0) << 6) +
                                          ((f[FH_ANI] & 0x07) << 8) + f[FH_ANI + 1]);
  p.ani_delay_steps = f[FH_ANI_DELAY];
  std::uint8_t fl = f[FH_FLAGS];
  p.ani_at_end = flag(fl, FLAG_ANI_AT_END);
  p.monitor_squelch = flag(fl, FLAG_MONITOR_SQUELCH);
  p.tonegate_auto = flag(fl, FLAG_TONEGATE_AUTO);
  p.ani_end_beep = flag(fl, FLAG_ANI_END_BEEP);
  p.priority1_beep = flag(fl, FLAG_PRIORITY1_BEEP);
  p.tq4_powerup_monitor = flag(fl, FLAG_TQ4_POWERUP_MONITOR);
  p.tq4_alert_beep = flag(fl, FLAG_TQ4_ALERT_BEEP);
  p.tq4_beep_volume = flag(fl, FLAG_TQ4_BEEP_VOLUME);
  p.emergency_repeats = static_cast<std::int16_t>(f[FH_EMERGENCY] & 0x0F);
  p.emergency_gap = static_cast<std::int16_t>(f[FH_EMERGENCY] >> 4);
  std::uint8_t kind = f[FH_KIND];
  p.home_enabled = flag(kind, KIND_HOME_ENABLED);
  p.emergency_enabled = flag(kind, KIND_EMERGENCY_ENABLED);
  p.emergency_beep = flag(kind, KIND_EMERGENCY_BEEP);
  // Replaces the radio_type set before decoding; from here on the planted kind byte decides.
  p.radio_type = static_cast<std::uint16_t>((kind & KIND_SIZE_MASK) >> KIND_SIZE_SHIFT);
  p.plus_installed = static_cast<std::uint8_t>(flag(kind, KIND_PLUS));

  for (int k = 0; k < DIAL_COUNT; ++k) {
    const std::uint8_t* r = f.data() + dialOffset(k);
    DialEntry& d = p.dial_table[k];
    // Positions 0-13: the digits, and the first time byte lands in the pad byte.
    for (std::size_t i = 0; i <= DialRecord::DIGIT_COUNT; ++i) {
      std::uint8_t b = r[i];
      // A digit has a nonzero high nibble, so a zero byte becomes NUL and ends the text. 0xF1
      // gives '1'.
      char c = (b >> 4) == 0 ? '\0' : static_cast<char>(0x30 + (b & 0x0F));
      // Star and hash are recognised in the first position only; elsewhere their low nibble is
      // turned into a character like any other.
      if (i == 0 && b == DialRecord::STAR) c = '*';
      if (i == 0 && b == DialRecord::HASH) c = '#';
      if (i < DialRecord::DIGIT_COUNT) {
        d.digits[i] = c;
      } else {
        d.pad = static_cast<std::uint8_t>(c);
      }
    }
    // Times are stored in tenths of a second. The largest byte gives 25500 ms, which still fits 16
    // bits.
    d.start_gap_ms = static_cast<std::int16_t>(100 * r[DialRecord::START_GAP]);
    d.digit_len_ms = static_cast<std::int16_t>(100 * r[DialRecord::DIGIT_LEN]);
    d.gap_ms = static_cast<std::int16_t>(100 * r[DialRecord::GAP]);
  }
}

// Tells the 5 kHz raster from the reference divider R, which is the first byte and the upper six
// bits of the second.
bool synthIs5k(std::span<const std::uint8_t, SYNTH_WORD_SIZE> w, int band, bool alt_ref) {
  SynthWord s = unpackSynthWord(w);
  int low6 = w[1] >> 2;
  if (isVhfBand(band)) return (alt_ref ? w[0] == 0x20 : w[0] == 0x28) || low6 != 0;
  if (!alt_ref) return w[0] == 0x28 || low6 != 0;
  // The whole divider is compared here, because the alternate 12.5 kHz divider 0x0420 also has low
  // bits set and the test used above would take it for 5 kHz.
  return s.r == R_ALT_5K;
}

double synthMhz(std::span<const std::uint8_t, SYNTH_WORD_SIZE> w, bool receive, int band,
                bool alt_ref) {
  SynthWord s = unpackSynthWord(w);
  // The count of raster steps. On VHF N 615 and A 1 give 615 x 64 + 1 = 39361, at 5 kHz 196.805
  // MHz.
  int total = s.n * prescaler(band) + s.a;
  int step = synthIs5k(w, band, alt_ref) ? 5000 : (isVhfBand(band) ? 6250 : 12500);
  double hz = static_cast<double>(total) * step;
  if (!receive) return hz * 0.000001;
  // An empty receive word must stay 0; the offset below would turn it into -45 or 45 MHz.
  if (!(hz > 0)) return 0.0;
  // The receive word holds the frequency shifted by 45 MHz, upwards on VHF and downwards on UHF,
  // so 196.805 MHz on VHF is a channel at 151.805 MHz. Transmit words hold the channel frequency
  // itself.
  return (isVhfBand(band) ? hz - 45000000.0 : hz + 45000000.0) * 0.000001;
}

// Run decodeHeader first, as band and alt_ref_osc are read from the record. The channels must be
// blank: power bits are only added, and entries past the count are not written.
bool decodeChannels(RadioImage& f, Personality& p, bool consolidated) {
  using CR = ChannelRecord;
  p.tq4_table1_not_kt = 0;
  p.tq4_table2_not_kt = 0;
  bool warned = false;
  std::uint8_t kind = f[FH_KIND];
  // The plus bit is planted for variant 15 radios too, so consolidated ones have to be excluded by
  // the parameter.
  bool plus_radio = ((kind & KIND_SIZE_MASK) >> KIND_SIZE_SHIFT) < 2 && (kind & KIND_PLUS) != 0 &&
                    !consolidated;
  int band = p.band;
  bool alt = p.alt_ref_osc != 0;
  // The record holds 16 channels; a larger count in the image decodes those 16.
  int count = f[FH_CHANNEL_COUNT] < CHANNEL_COUNT ? f[FH_CHANNEL_COUNT] : CHANNEL_COUNT;
  for (int i = 0; i < count; ++i) {
    std::uint8_t* r = f.data() + fullChannelOffset(i);
    ChannelEntry& e = p.channels[i];
    auto rx = synthAt(r, CR::RX_SYNTH);
    auto tx = synthAt(r, CR::TX_SYNTH);
    e.rx_5k_raster = synthIs5k(rx, band, alt) ? 1 : 0;
    e.tx_5k_raster = synthIs5k(tx, band, alt) ? 1 : 0;
    e.tx_mhz = synthMhz(tx, false, band, alt);
    e.rx_mhz = synthMhz(rx, true, band, alt);
    if ((r[CR::RX_TG_HIGH] & CR::RX_XTAL) != 0) e.power_bits |= PWR_XTAL;
    decodeTonegate(r[CR::RX_TG_LOW], r[CR::RX_TG_HIGH], e.rx_tg_value, e.rx_tg_kind);
    if (plus_radio) {
      // Without a transmit frequency the missing Tonegate does not matter: the placeholder is
      // dropped and nothing is reported. With one, the placeholder stays in the record until
      // cleanTxTonesAtSaving.
      if (r[CR::TX_SYNTH] == 0 && r[CR::TX_SYNTH + 1] == 0 && r[CR::TX_SYNTH + 2] == 0) {
        removePlaceholder(r);
      } else if (r[CR::TX_TG_LOW] == 0 && (r[CR::TX_TG_HIGH] & CR::TG_HIGH_MASK) == 0) {
        warned = true;
      }
    } else {
      removePlaceholder(r);
    }
    // Must follow the placeholder removal above, which edits the very bytes decoded here.
    decodeTonegate(r[CR::TX_TG_LOW], r[CR::TX_TG_HIGH], e.tx_tg_value, e.tx_tg_kind);
    if (r[CR::POWER] == 0) e.power_bits |= PWR_LOW;
    e.ste = static_cast<std::uint8_t>(flag(r[CR::RX_TG_HIGH], CR::TG_STE));
    std::uint8_t q = r[CR::TQ4];
    e.tq4_table = static_cast<std::uint8_t>(flag(q, CR::TQ4_TABLE2));
    bool not_kt = (q & CR::TQ4_NOT_KT) != 0;
    // The mark belongs to the table, not the channel: one such channel sets it for the whole
    // table, and no later channel takes it back.
    if (not_kt) (e.tq4_table == 0 ? p.tq4_table1_not_kt : p.tq4_table2_not_kt) = 1;
    e.tq4_quick = static_cast<std::uint8_t>(flag(q, CR::TQ4_QUICK));
    // Bit 2 means group in this format but super in the KT format, where group is bit 1.
    if (not_kt) {
      e.tq4_group = static_cast<std::uint8_t>(flag(q, CR::TQ4_BIT2));
    } else {
      e.tq4_super = static_cast<std::uint8_t>(flag(q, CR::TQ4_BIT2));
      e.tq4_group = static_cast<std::uint8_t>(flag(q, CR::TQ4_BIT1));
    }
    e.tq4_individual = static_cast<std::uint8_t>(flag(q, CR::TQ4_INDIVIDUAL));
    e.dtmf = static_cast<std::uint8_t>(flag(r[CR::TX_TG_HIGH], CR::TX_DTMF));
    e.ani = static_cast<std::uint8_t>(flag(r[CR::OPTIONS], CR::OPT_ANI));
    e.busy_lockout = static_cast<std::uint8_t>(flag(r[CR::OPTIONS], CR::OPT_BUSY_LOCKOUT));
  }
  return warned;
}

void decodeTones(const RadioImage& f, const RadioImage& s, int table, double tick,
                 Personality& p) {
  using TR = ToneRecord;
  std::array<double, 4>& tones = table == 0 ? p.tq4_table1_tones : p.tq4_table2_tones;
  // Chooses the timer: 16-bit reload in the full record, or the 8-bit reload of the Standard one.
  bool full_timer = p.radio_type >= 2 || p.plus_installed != 0;
  for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
    const std::uint8_t* fr = f.data() + toneOffset(table, k);
    int e;
    if (full_timer) {
      // The timer counts from the reload value up to 0xFFFF, so the difference is the whole part
      // of the period.
      e = 0xFFFF - (fr[TR::RELOAD_LOW] + 256 * fr[TR::RELOAD_HIGH]);
    } else {
      const std::uint8_t* sr = s.data() + toneOffset(table, k);
      std::uint8_t b = sr[TR::STD_RELOAD];
      // The low-tone bit adds 0xC0 to the count, moving the range from 0-255 to 192-447 for longer
      // periods.
      e = (sr[TR::STD_LOW_TONE] & TR::STD_LOW_TONE_BIT) != 0 ? 0x1BF - b : 0xFF - b;
    }
    // Signed, in ten-thousandths of a count; the cast makes values from 0x8000 negative.
    int fraction = static_cast<std::int16_t>((fr[TR::FRACTION_HIGH] << 8) | fr[TR::FRACTION_LOW]);
    double tone = 0.0;
    // Keeps a blank record from decoding as a very low tone. The reload bytes of a converted
    // Standard record are blank, so there the fraction alone decides.
    if (!(fr[TR::RELOAD_LOW] == 0 && fraction <= 0)) {
      double period = (e + fraction * 0.0001) * 6.0 * tick;
      // A zero period (e 0 and no fraction) has no tone.
      tone = period != 0.0 ? 1.0 / period : 0.0;
    }
    tones[k] = tone;
  }
  // Depends on the marks set by decodeChannels, so it must run after that.
  if ((table == 0 ? p.tq4_table1_not_kt : p.tq4_table2_not_kt) != 0) tones[3] = 0.0;
}

DecodeReport decodeImage(Personality& p, RadioImage& full, const RadioImage& standard,
                         bool plus_read, bool consolidated) {
  DecodeReport report;
  // radio_type is still the reader's preset here, and plus_read tells apart the two kinds of
  // variant 6 radio.
  if (p.radio_type < 2 && !plus_read) convertFromStandard(standard, full);
  decodeHeader(full, p);
  report.tx_tonegate_warning = decodeChannels(full, p, consolidated);
  p.current_format = 1;
  // plus_installed has just been read from the kind byte, so the tick cannot be chosen before
  // decodeHeader.
  double tick = p.plus_installed == 0 ? TICK_STANDARD : TICK_FULL;
  decodeTones(full, standard, 0, tick, p);
  decodeTones(full, standard, 1, tick, p);
  return report;
}

DecodeReport personalityFromRead(const RadioImage& as_read, std::uint8_t model_code,
                                 std::uint8_t version, bool variant15, Personality& out) {
  // Clears an earlier decoding, whose channels past the new count and power bits would otherwise
  // remain.
  out = Personality{};
  RadioImage full{};
  RadioImage standard{};
  bool plus_read = false;
  bool consolidated = false;
  if (variant15) {
    out.radio_type = RT_SCAN;
    setSoftwareRev(out, version, true);
    full = as_read;
    plantVariant15Kind(full, model_code, version);
    consolidated = model_code == MODEL_CODE_CONSOLIDATED_RADIO;
  } else {
    out.radio_type = RT_TWO_CHANNEL;
    setSoftwareRev(out, version, false);
    // Versions below 0x20 use the Standard layout; the full image then stays blank until
    // decodeImage fills it.
    if (version < 0x20) {
      standard = as_read;
      plantStandardSize(standard, version);
    } else {
      full = as_read;
      plus_read = true;
      plantPlusKind(full, version);
    }
  }
  return decodeImage(out, full, standard, plus_read, consolidated);
}

void cleanTxTonesAtSaving(Personality& p) {
  if (!(p.radio_type < 2 && p.plus_installed != 0)) return;
  for (int i = 0; i < 8; ++i) {
    ChannelEntry& e = p.channels[i];
    // Only the placeholder tone goes: a digital code may have the radio value 100 too.
    if ((e.tx_tg_value & TG_VALUE_MASK) != PLACEHOLDER_TONE || e.tx_tg_kind != TG_TONE) continue;
    e.tx_tg_text[0] = '\0';
    // Bits outside the value mask are kept, as in decodeTonegate.
    e.tx_tg_value = static_cast<std::uint16_t>(e.tx_tg_value & ~TG_VALUE_MASK);
    e.tx_tg_kind = TG_NONE;
  }
}

}  // namespace mrqp
