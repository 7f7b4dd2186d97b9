#include "converter.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace mrqp {

namespace {

// Little-endian reads at fixed offsets of an old record; bytes beyond its end read as 0, so
// no layout error can read outside the buffer.
class OldRecord {
 public:
  explicit OldRecord(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t u8(std::size_t off) const { return off < bytes_.size() ? bytes_[off] : 0; }
  std::uint16_t u16(std::size_t off) const {
    return static_cast<std::uint16_t>(u8(off) | (u8(off + 1) << 8));
  }
  std::int16_t i16(std::size_t off) const { return static_cast<std::int16_t>(u16(off)); }
  float f32(std::size_t off) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(u8(off + i)) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  double f64(std::size_t off) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(u8(off + i)) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The bytes of a field copied as they are.
  template <std::size_t N>
  void bytes(std::size_t off, std::size_t count, std::array<char, N>& out) const {
    for (std::size_t i = 0; i < count && i < N; ++i) out[i] = static_cast<char>(u8(off + i));
  }
  // A NUL-terminated text of a field of `width` bytes, cut so that it always ends with a NUL
  // inside the new field; the rest of the new field is zeroed.
  template <std::size_t N>
  void text(std::size_t off, std::size_t width, std::array<char, N>& out) const {
    out.fill('\0');
    for (std::size_t i = 0; i < width && i < N - 1; ++i) {
      char c = static_cast<char>(u8(off + i));
      if (c == '\0') break;
      out[i] = c;
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// --- .MQS ---------------------------------------------------------------------------------

// A 16-bit flag word of the header that is one byte or one word wide in the old file.
struct HeaderWord {
  std::size_t offset;
  std::size_t width;
  std::int16_t Personality::*field;
};

// The header words behind the 24 bytes every format shares.
constexpr std::array<HeaderWord, 10> HEADER_D = {{
    {24, 2, &Personality::home_enabled},
    {26, 2, &Personality::emergency_enabled},
    {30, 2, &Personality::monitor_squelch},
    {32, 2, &Personality::tonegate_auto},
    {34, 2, &Personality::ani_at_end},
    {36, 2, &Personality::ani_end_beep},
    {38, 2, &Personality::priority1_beep},
    {40, 2, &Personality::tq4_alert_beep},
    {42, 2, &Personality::tq4_beep_volume},
    {44, 2, &Personality::tq4_powerup_monitor},
}};
constexpr std::array<HeaderWord, 8> HEADER_BC = {{
    {24, 2, &Personality::monitor_squelch},
    {26, 2, &Personality::tonegate_auto},
    {28, 2, &Personality::ani_at_end},
    {30, 2, &Personality::ani_end_beep},
    {32, 2, &Personality::priority1_beep},
    {34, 2, &Personality::tq4_alert_beep},
    {36, 2, &Personality::tq4_beep_volume},
    {38, 2, &Personality::tq4_powerup_monitor},
}};
// Format A keeps its flags in single bytes and has no Type-Q4 alert beep or beep volume.
constexpr std::array<HeaderWord, 6> HEADER_A = {{
    {24, 1, &Personality::monitor_squelch},
    {25, 1, &Personality::tonegate_auto},
    {26, 1, &Personality::ani_at_end},
    {27, 1, &Personality::ani_end_beep},
    {28, 1, &Personality::priority1_beep},
    {29, 1, &Personality::tq4_powerup_monitor},
}};

struct MqsLayout {
  MqsFormat format;
  std::size_t file_size;
  std::size_t channels;  // header size = offset of the first channel record
  std::size_t tones;
  std::span<const HeaderWord> header_words;
  std::size_t not_kt;  // tq4_table1_not_kt, then tq4_table2_not_kt
  std::size_t band;
  std::size_t dial_entry_size;
  std::size_t dial_digits;  // width of the digits field of a dial entry
  bool has_start_gap;       // dial entries carry start_gap_ms (format D)
  bool has_emergency;       // emergency repeats and gap follow the A.N.I. code (format D)
};

constexpr std::array<MqsLayout, 4> MQS_LAYOUTS = {{
    {MqsFormat::A, MQS_SIZE_A, 34, 1026, HEADER_A, 30, 32, 18, 14, false, false},
    {MqsFormat::B, MQS_SIZE_B, 44, 1036, HEADER_BC, 40, 42, 18, 14, false, false},
    {MqsFormat::C, MQS_SIZE_C, 44, 1036, HEADER_BC, 40, 42, 20, 16, false, false},
    {MqsFormat::D, MQS_SIZE_D, 50, 1042, HEADER_D, 46, 48, 20, 14, true, true},
}};

constexpr std::size_t MQS_CHANNEL_SIZE = 62;
constexpr std::size_t DIAL_DIGITS_TAKEN = 11;  // bytes 11 and 12 of the new field stay 0

// The ten per-channel flags, each the low byte of a word of the old channel record.
struct ChannelByte {
  std::size_t offset;
  std::uint8_t ChannelEntry::*field;
};
constexpr std::array<ChannelByte, 10> MQS_CHANNEL_BYTES = {{
    {42, &ChannelEntry::ste},
    {44, &ChannelEntry::dtmf},
    {46, &ChannelEntry::ani},
    {48, &ChannelEntry::busy_lockout},
    {50, &ChannelEntry::power_bits},
    {52, &ChannelEntry::tq4_table},
    {54, &ChannelEntry::tq4_individual},
    {56, &ChannelEntry::tq4_group},
    {58, &ChannelEntry::tq4_super},
    {60, &ChannelEntry::tq4_quick},
}};

const MqsLayout* layoutForSize(std::size_t size) {
  for (const MqsLayout& l : MQS_LAYOUTS)
    if (l.file_size == size) return &l;
  return nullptr;
}

void mqsChannel(const OldRecord& r, std::size_t at, ChannelEntry& c) {
  c.tx_mhz = r.f64(at + 0);
  c.rx_mhz = r.f64(at + 8);
  r.text(at + 16, 6, c.tx_tg_text);
  r.text(at + 22, 6, c.rx_tg_text);
  c.tx_tg_value = static_cast<std::uint16_t>(r.u16(at + 28) & TG_VALUE_MASK);
  c.rx_tg_value = static_cast<std::uint16_t>(r.u16(at + 30) & TG_VALUE_MASK);
  c.rx_5k_raster = r.i16(at + 32);
  c.tx_5k_raster = r.i16(at + 34);
  c.tx_tg_kind = r.i16(at + 36);
  c.rx_tg_kind = r.i16(at + 38);
  c.spare_word = r.i16(at + 40);
  for (const ChannelByte& b : MQS_CHANNEL_BYTES) c.*b.field = r.u8(at + b.offset);
}

Personality mqsRecord(const OldRecord& r, const MqsLayout& l) {
  Personality p;  // all zero
  p.option_bits = r.u16(0);
  p.alt_ref_osc = r.i16(2);
  p.cct_steps = r.u8(4);
  p.backlight = r.i16(6);
  p.alt_control = r.i16(8);
  p.scan_ptt_hang = r.i16(10);
  p.scan_tonegate = r.i16(12);
  p.scan_tx_receive = r.i16(14);
  p.scan_hang_tenths = r.f32(16);
  p.scan_prog_mode = r.u8(20);
  p.priority1_channel = r.u8(21);
  p.spare_channel_ref = r.u8(22);
  p.home_channel = r.u8(23);
  for (const HeaderWord& w : l.header_words)
    p.*w.field = w.width == 1 ? static_cast<std::int16_t>(r.u8(w.offset)) : r.i16(w.offset);
  p.tq4_table1_not_kt = r.u8(l.not_kt);
  p.tq4_table2_not_kt = r.u8(l.not_kt + 1);
  p.band = r.u16(l.band);

  for (std::size_t i = 0; i < p.channels.size(); ++i)
    mqsChannel(r, l.channels + MQS_CHANNEL_SIZE * i, p.channels[i]);

  std::size_t at = l.tones;
  for (double& t : p.tq4_table1_tones) {
    t = r.f64(at);
    at += 8;
  }
  for (double& t : p.tq4_table2_tones) {
    t = r.f64(at);
    at += 8;
  }
  for (DialEntry& d : p.dial_table) {
    r.bytes(at, DIAL_DIGITS_TAKEN, d.digits);
    std::size_t words = at + l.dial_digits;
    if (l.has_start_gap) {
      d.start_gap_ms = r.i16(words);
      words += 2;
    }
    d.digit_len_ms = r.i16(words);
    d.gap_ms = r.i16(words + 2);
    at += l.dial_entry_size;
  }
  p.ani_delay_steps = r.i16(at);
  p.ani_code = r.u16(at + 2);
  at += 4;
  if (l.has_emergency) {
    p.emergency_repeats = r.i16(at);
    p.emergency_gap = r.i16(at + 2);
    at += 4;
  }
  r.text(at, 11, p.last_programmed);
  at += 11;
  r.text(at, 3, p.software_rev);
  at += 3;
  for (auto& line : p.user_text) {
    r.bytes(at, line.size(), line);
    at += line.size();
  }

  // Every .MQS record was made for a 3-16 channel radio with the PLUS options. The word at
  // 1276-1277 is written whole: plus_installed 1, current_format 0.
  p.radio_type = RT_SCAN;
  p.plus_installed = 1;
  p.current_format = 0;
  p.emergency_beep = 0;
  return p;
}

// --- .MRQ ---------------------------------------------------------------------------------

constexpr std::size_t MRQ_TONES1 = 72;
constexpr std::size_t MRQ_TONES2 = 104;
constexpr std::size_t MRQ_LAST_PROGRAMMED = 136;
constexpr std::size_t MRQ_SOFTWARE_REV = 147;
constexpr std::size_t MRQ_USER_TEXT = 150;
constexpr std::size_t MRQ_CHANNELS = 396;
constexpr std::size_t MRQ_CHANNEL_SIZE = 50;
constexpr std::size_t MRQ_CHANNEL_COUNT = 8;

// Option byte 5: the old format stores the standard oscillator and the normal control
// function as set bits, the new record their opposites.
constexpr std::uint8_t MRQ_OPT_STD_REF_OSC = 0x01;
constexpr std::uint8_t MRQ_OPT_NORMAL_CONTROL = 0x02;
constexpr std::uint8_t MRQ_OPT_BACKLIGHT = 0x04;
constexpr std::uint8_t MRQ_OPT_ALERT_BEEP = 0x08;

// Channel flag byte 48; bit 1 set selects Type-Q4 table 1.
constexpr std::uint8_t MRQ_CH_LOW_POWER = 0x01;
constexpr std::uint8_t MRQ_CH_TABLE1 = 0x02;
constexpr std::uint8_t MRQ_CH_STE = 0x04;
constexpr std::uint8_t MRQ_CH_DTMF = 0x08;
constexpr std::uint8_t MRQ_CH_SUPER = 0x10;
constexpr std::uint8_t MRQ_CH_INDIVIDUAL = 0x20;
constexpr std::uint8_t MRQ_CH_QUICK = 0x40;
constexpr std::uint8_t MRQ_CH_GROUP = 0x80;

std::uint8_t bit(unsigned value, unsigned mask) { return (value & mask) != 0 ? 1 : 0; }

void mrqChannel(const OldRecord& r, std::size_t at, ChannelEntry& c) {
  c.tx_mhz = r.f64(at + 0);
  c.rx_mhz = r.f64(at + 8);
  c.tx_tg_value = static_cast<std::uint16_t>(r.u16(at + 40) & TG_VALUE_MASK);
  c.rx_tg_value = static_cast<std::uint16_t>(r.u16(at + 42) & TG_VALUE_MASK);
  unsigned kinds = r.u16(at + 44);
  c.tx_tg_kind = static_cast<std::int16_t>(kinds & 0x03);
  c.rx_tg_kind = static_cast<std::int16_t>((kinds >> 4) & 0x03);
  c.spare_word = bit(kinds, 0x0100);
  unsigned raster = r.u16(at + 46);
  c.rx_5k_raster = bit(raster, 0x0080);
  c.tx_5k_raster = bit(raster, 0x0100);
  unsigned flags = r.u8(at + 48);
  c.power_bits = bit(flags, MRQ_CH_LOW_POWER);
  c.tq4_table = (flags & MRQ_CH_TABLE1) != 0 ? 0 : 1;
  c.ste = bit(flags, MRQ_CH_STE);
  c.dtmf = bit(flags, MRQ_CH_DTMF);
  c.tq4_super = bit(flags, MRQ_CH_SUPER);
  c.tq4_individual = bit(flags, MRQ_CH_INDIVIDUAL);
  c.tq4_quick = bit(flags, MRQ_CH_QUICK);
  c.tq4_group = bit(flags, MRQ_CH_GROUP);
}

// "%03u" / "I%03u" of a code number; a failed lookup (0) prints as 000.
std::string codeNumberText(bool inverted, std::uint16_t code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, inverted ? "I%03u" : "%03u", static_cast<unsigned>(code));
  return buf;
}

}  // namespace

std::optional<MqsFormat> mqsFormatForSize(std::size_t size) {
  const MqsLayout* l = layoutForSize(size);
  if (l == nullptr) return std::nullopt;
  return l->format;
}

std::optional<Personality> convertMqs(std::span<const std::uint8_t> file) {
  const MqsLayout* l = layoutForSize(file.size());
  if (l == nullptr) return std::nullopt;
  return mqsRecord(OldRecord(file), *l);
}

Personality convertMrq(std::span<const std::uint8_t> file) {
  OldRecord r(file.first(file.size() < MRQ_RECORD_SIZE ? file.size() : MRQ_RECORD_SIZE));
  Personality p;  // all zero: scan, A.N.I., emergency, dialing table and home stay 0
  p.tq4_table1_not_kt = r.u8(0) == 0 ? 1 : 0;
  p.tq4_table2_not_kt = r.u8(1) == 0 ? 1 : 0;
  p.cct_steps = r.u8(2);
  p.band = r.u8(3);
  p.radio_type = r.u8(4);
  unsigned opt = r.u8(5);
  p.alt_ref_osc = (opt & MRQ_OPT_STD_REF_OSC) == 0 ? 1 : 0;
  p.alt_control = (opt & MRQ_OPT_NORMAL_CONTROL) == 0 ? 1 : 0;
  p.backlight = bit(opt, MRQ_OPT_BACKLIGHT);
  p.option_bits = bit(opt, MRQ_OPT_ALERT_BEEP);
  for (std::size_t i = 0; i < 4; ++i) {
    p.tq4_table1_tones[i] = r.f64(MRQ_TONES1 + 8 * i);
    p.tq4_table2_tones[i] = r.f64(MRQ_TONES2 + 8 * i);
  }
  r.text(MRQ_LAST_PROGRAMMED, 11, p.last_programmed);
  r.text(MRQ_SOFTWARE_REV, 3, p.software_rev);
  std::size_t at = MRQ_USER_TEXT;
  for (auto& line : p.user_text) {
    r.bytes(at, line.size(), line);
    at += line.size();
  }
  for (std::size_t i = 0; i < MRQ_CHANNEL_COUNT; ++i)
    mrqChannel(r, MRQ_CHANNELS + MRQ_CHANNEL_SIZE * i, p.channels[i]);

  p.scan_hang_tenths = 0.0f;
  p.plus_installed = 0;  // the word at 1276-1277 is 0
  p.current_format = 0;
  buildTonegateTexts(p);
  return p;
}

std::string converterTonegateText(TgSide side, int kind, std::uint16_t value, int band,
                                  bool plus) {
  std::uint16_t v = static_cast<std::uint16_t>(value & TG_VALUE_MASK);
  if (kind == TG_TONE) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(static_cast<float>(v) * 0.1f));
    return buf;
  }
  if (kind != TG_CODE && kind != TG_INVERTED_CODE) return "";
  // The receive side of a UHF radio stores codes the other way round; the old format knew
  // no band above 5 and gives its codes no text.
  bool swap = false;
  if (side == TgSide::RECEIVE) {
    if (band > 5) return "";
    swap = band >= 2;
  }
  // Without PLUS a code reads as the row's code, an inverted code as the row's inverse.
  bool use_inverse = (kind == TG_INVERTED_CODE) != plus;
  if (swap) use_inverse = !use_inverse;
  std::uint16_t code = use_inverse ? list_value_to_inverse(v) : list_value_to_code(v);
  return codeNumberText(kind == TG_INVERTED_CODE, code);
}

void buildTonegateTexts(Personality& p) {
  bool plus = p.plus_installed != 0;
  for (ChannelEntry& c : p.channels) {
    setFieldText(c.tx_tg_text,
                 converterTonegateText(TgSide::TRANSMIT, c.tx_tg_kind, c.tx_tg_value, p.band, plus));
    setFieldText(c.rx_tg_text,
                 converterTonegateText(TgSide::RECEIVE, c.rx_tg_kind, c.rx_tg_value, p.band, plus));
  }
}

std::string convertedFileName(std::string_view old_name) {
  std::size_t dot = old_name.rfind('.');
  std::string name(old_name.substr(0, dot));
  name += ".MQP";
  return name;
}

}  // namespace mrqp
