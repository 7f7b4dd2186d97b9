/*
 * Converts the personality record and the settings to and from fixed-size little-endian byte
 * blocks, and reads and writes those blocks as files. ByteWriter and ByteReader walk a buffer with
 * a running position, so the order of the calls is the file layout, and encoding and decoding must
 * list the fields in the same order. Loading goes through readWholeFile, then a length test, then
 * decoding; saving encodes into an array and hands it to saveFileAtomic. Settings are adjusted on
 * the way in and out, while the fields of a personality are taken over unchecked.
 */
#include "personality.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "atomicfile.h"
#include "files.h"

namespace mrqp {

namespace {

// Little-endian field writer and reader over a fixed buffer. Offsets advance in the order of
// the file layout; the static checks below pin the layout's total sizes.
class ByteWriter {
 public:
  // The buffer belongs to the caller and must have room for everything written, since no call
  // checks a bound.
  explicit ByteWriter(std::uint8_t* out) : out_(out) {}
  void u8(std::uint8_t v) { out_[pos_++] = v; }
  // Low byte first whatever the host's byte order: 0xA1B2 goes out as B2 A1.
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  // Stores the bit pattern, not a converted value, so even NaN patterns keep their bits. For
  // example 20.0f is 0x41A00000 and is written as 00 00 A0 41.
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  template <std::size_t N>
  void text(const std::array<char, N>& t) {
    // Writes all N characters, the NUL and whatever follows it included, so a text takes the same
    // space at any length.
    for (char c : t) u8(static_cast<std::uint8_t>(c));
  }
  std::size_t pos() const { return pos_; }

 private:
  std::uint8_t* out_;
  std::size_t pos_ = 0;
};

class ByteReader {
 public:
  explicit ByteReader(const std::uint8_t* in) : in_(in) {}
  std::uint8_t u8() { return in_[pos_++]; }
  std::uint16_t u16() {
    // Two statements fix which byte is read first; inside a single expression the order of the two
    // u8() calls would be unspecified.
    std::uint16_t lo = u8();
    std::uint16_t hi = u8();
    return static_cast<std::uint16_t>(lo | (hi << 8));
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  float f32() {
    std::uint32_t bits = 0;
    // The cast comes before the shift because a byte promoted to int could be shifted into the
    // sign bit at i = 3.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(u8()) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  double f64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(u8()) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  template <std::size_t N>
  void text(std::array<char, N>& t) {
    for (char& c : t) c = static_cast<char>(u8());
  }
  std::size_t pos() const { return pos_; }

 private:
  const std::uint8_t* in_;
  std::size_t pos_ = 0;
};

// One description of the channel layout serves both directions.
template <class IO, class Entry>
void channelFields(IO& io, Entry& c) {
  // The two branches must stay in step, field for field. One entry is 2 x 8 bytes of frequency, 2
  // x 6 of text, 7 x 2 of words and 10 single bytes, 52 in total.
  if constexpr (std::is_same_v<IO, ByteWriter>) {
    io.f64(c.tx_mhz);
    io.f64(c.rx_mhz);
    io.text(c.tx_tg_text);
    io.text(c.rx_tg_text);
    io.u16(c.tx_tg_value);
    io.u16(c.rx_tg_value);
    // The raster pair is stored receive first, while the frequency, text, value and kind pairs are
    // stored transmit first.
    io.i16(c.rx_5k_raster);
    io.i16(c.tx_5k_raster);
    io.i16(c.tx_tg_kind);
    io.i16(c.rx_tg_kind);
    io.i16(c.spare_word);
    io.u8(c.ste);
    io.u8(c.dtmf);
    io.u8(c.ani);
    io.u8(c.busy_lockout);
    io.u8(c.power_bits);
    io.u8(c.tq4_table);
    io.u8(c.tq4_individual);
    io.u8(c.tq4_group);
    io.u8(c.tq4_super);
    io.u8(c.tq4_quick);
  } else {
    c.tx_mhz = io.f64();
    c.rx_mhz = io.f64();
    io.text(c.tx_tg_text);
    io.text(c.rx_tg_text);
    c.tx_tg_value = io.u16();
    c.rx_tg_value = io.u16();
    c.rx_5k_raster = io.i16();
    c.tx_5k_raster = io.i16();
    c.tx_tg_kind = io.i16();
    c.rx_tg_kind = io.i16();
    c.spare_word = io.i16();
    c.ste = io.u8();
    c.dtmf = io.u8();
    c.ani = io.u8();
    c.busy_lockout = io.u8();
    c.power_bits = io.u8();
    c.tq4_table = io.u8();
    c.tq4_individual = io.u8();
    c.tq4_group = io.u8();
    c.tq4_super = io.u8();
    c.tq4_quick = io.u8();
  }
}

// Offsets of the record that the layout must hit exactly.
constexpr std::size_t OFF_CHANNELS = 50;
// 50 + 16 channels x 52 bytes = 882.
constexpr std::size_t OFF_TQ4_TABLES = 882;
// 882 + 8 tones x 8 bytes = 946.
constexpr std::size_t OFF_DIAL = 946;
// 946 + 3 dial entries x 20 bytes = 1006.
constexpr std::size_t OFF_ANI_DELAY = 1006;
// 1006 + 4 words x 2 bytes = 1014.
constexpr std::size_t OFF_LAST_PROGRAMMED = 1014;
// 1014 + 11 + 3 + 7 x 35 + 1 pad byte = 1274, which leaves 4 bytes up to the record's end at 1278.
constexpr std::size_t OFF_RADIO_TYPE = 1274;

// Reads at most limit + 1 bytes of a regular file. Anything else (a folder, a pipe, a
// device) counts as a file that cannot be read, so nothing ever blocks on it.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit) {
  // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  // The type is tested on the open descriptor, not on the path, so the answer holds for the very
  // file that is read next.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.clear();
  std::uint8_t buf[4096];
  bool ok = true;
  // Stops as soon as more than limit bytes are held, which is enough for the caller to see that
  // the file is too long. Data arrives in blocks of up to 4096 bytes, so out can end well past the
  // limit.
  while (out.size() <= limit) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal that interrupts the read is no error; the same read is tried again.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return ok;
}

}  // namespace

PersonalityBytes encodePersonality(const Personality& p) {
  PersonalityBytes b{};
  ByteWriter w(b.data());
  w.u16(p.option_bits);
  w.i16(p.alt_ref_osc);
  w.i16(p.cct_steps);
  w.i16(p.backlight);
  w.i16(p.alt_control);
  w.i16(p.scan_ptt_hang);
  w.i16(p.scan_tonegate);
  w.i16(p.scan_tx_receive);
  w.f32(p.scan_hang_tenths);
  w.u8(p.scan_prog_mode);
  w.u8(p.priority1_channel);
  w.u8(p.spare_channel_ref);
  w.u8(p.home_channel);
  w.i16(p.home_enabled);
  w.i16(p.emergency_enabled);
  w.i16(p.emergency_beep);
  w.i16(p.monitor_squelch);
  w.i16(p.tonegate_auto);
  w.i16(p.ani_at_end);
  w.i16(p.ani_end_beep);
  w.i16(p.priority1_beep);
  w.i16(p.tq4_alert_beep);
  w.i16(p.tq4_beep_volume);
  w.i16(p.tq4_powerup_monitor);
  w.u8(p.tq4_table1_not_kt);
  w.u8(p.tq4_table2_not_kt);
  w.u16(p.band);
  // The checks between the sections stop the program when a field was added, dropped or resized
  // without its offset, before a shifted record can reach a file.
  if (w.pos() != OFF_CHANNELS) std::abort();
  for (const ChannelEntry& c : p.channels) channelFields(w, c);
  if (w.pos() != OFF_TQ4_TABLES) std::abort();
  for (double t : p.tq4_table1_tones) w.f64(t);
  for (double t : p.tq4_table2_tones) w.f64(t);
  if (w.pos() != OFF_DIAL) std::abort();
  for (const DialEntry& d : p.dial_table) {
    w.text(d.digits);
    // 13 digits, this byte and three words make the 20 bytes of a dial entry.
    w.u8(d.pad);
    w.i16(d.start_gap_ms);
    w.i16(d.digit_len_ms);
    w.i16(d.gap_ms);
  }
  if (w.pos() != OFF_ANI_DELAY) std::abort();
  w.i16(p.ani_delay_steps);
  w.u16(p.ani_code);
  w.i16(p.emergency_repeats);
  w.i16(p.emergency_gap);
  if (w.pos() != OFF_LAST_PROGRAMMED) std::abort();
  w.text(p.last_programmed);
  w.text(p.software_rev);
  for (const auto& line : p.user_text) w.text(line);
  w.u8(p.pad);
  if (w.pos() != OFF_RADIO_TYPE) std::abort();
  w.u16(p.radio_type);
  w.u8(p.plus_installed);
  w.u8(p.current_format);
  if (w.pos() != PERSONALITY_SIZE) std::abort();
  return b;
}

// Mirrors encodePersonality call for call. It has no position checks of its own, and the fixed
// span length guarantees that all 1278 bytes are there. No value is refused or corrected, so
// callers get numbers exactly as stored.
Personality decodePersonality(std::span<const std::uint8_t, PERSONALITY_SIZE> bytes) {
  Personality p;
  ByteReader r(bytes.data());
  p.option_bits = r.u16();
  p.alt_ref_osc = r.i16();
  p.cct_steps = r.i16();
  p.backlight = r.i16();
  p.alt_control = r.i16();
  p.scan_ptt_hang = r.i16();
  p.scan_tonegate = r.i16();
  p.scan_tx_receive = r.i16();
  p.scan_hang_tenths = r.f32();
  p.scan_prog_mode = r.u8();
  p.priority1_channel = r.u8();
  p.spare_channel_ref = r.u8();
  p.home_channel = r.u8();
  p.home_enabled = r.i16();
  p.emergency_enabled = r.i16();
  p.emergency_beep = r.i16();
  p.monitor_squelch = r.i16();
  p.tonegate_auto = r.i16();
  p.ani_at_end = r.i16();
  p.ani_end_beep = r.i16();
  p.priority1_beep = r.i16();
  p.tq4_alert_beep = r.i16();
  p.tq4_beep_volume = r.i16();
  p.tq4_powerup_monitor = r.i16();
  p.tq4_table1_not_kt = r.u8();
  p.tq4_table2_not_kt = r.u8();
  p.band = r.u16();
  for (ChannelEntry& c : p.channels) channelFields(r, c);
  for (double& t : p.tq4_table1_tones) t = r.f64();
  for (double& t : p.tq4_table2_tones) t = r.f64();
  for (DialEntry& d : p.dial_table) {
    r.text(d.digits);
    d.pad = r.u8();
    d.start_gap_ms = r.i16();
    d.digit_len_ms = r.i16();
    d.gap_ms = r.i16();
  }
  p.ani_delay_steps = r.i16();
  p.ani_code = r.u16();
  p.emergency_repeats = r.i16();
  p.emergency_gap = r.i16();
  r.text(p.last_programmed);
  r.text(p.software_rev);
  for (auto& line : p.user_text) r.text(line);
  p.pad = r.u8();
  p.radio_type = r.u16();
  p.plus_installed = r.u8();
  p.current_format = r.u8();
  return p;
}

Personality newPersonality(std::uint16_t radio_type, std::uint8_t plus_installed,
                           std::uint16_t band) {
  Personality p;  // every field starts at zero
  p.option_bits = OPT_ALERT_BEEP;
  p.cct_steps = 4;
  p.backlight = 1;
  p.scan_ptt_hang = 1;
  p.scan_tonegate = 1;
  p.scan_hang_tenths = 20.0f;
  // Zero would name the first channel, so "none" needs the value 16, one past the last index.
  p.priority1_channel = NO_CHANNEL;
  p.spare_channel_ref = NO_CHANNEL;
  p.home_channel = NO_CHANNEL;
  p.emergency_beep = 1;
  p.ani_end_beep = 1;
  p.priority1_beep = 1;
  p.tq4_alert_beep = 1;
  p.tq4_beep_volume = 1;
  p.ani_delay_steps = 3;
  p.ani_code = 12345;
  p.emergency_repeats = 1;
  p.emergency_gap = 1;
  p.current_format = 1;
  p.band = band;
  p.radio_type = radio_type;
  p.plus_installed = plus_installed;
  return p;
}

int radioChannelCount(std::uint16_t radio_type) {
  switch (radio_type) {
    case RT_TWO_CHANNEL:
      return 2;
    case RT_EIGHT_CHANNEL:
      return 8;
    // RT_SCAN lands here, and so does any unknown value a file may hold.
    default:
      return 16;
  }
}

LoadResult loadPersonality(const std::string& path, Personality& out) {
  std::vector<std::uint8_t> data;
  // With the record size as the limit, a longer file still comes back with more than 1278 bytes
  // and fails the next test. Since decoding follows both tests, out is unchanged unless the result
  // is LOADED.
  if (!readWholeFile(path, data, PERSONALITY_SIZE)) return LoadResult::CANNOT_OPEN;
  if (data.size() != PERSONALITY_SIZE) return LoadResult::WRONG_LENGTH;
  out = decodePersonality(std::span<const std::uint8_t, PERSONALITY_SIZE>(data.data(),
                                                                         PERSONALITY_SIZE));
  return LoadResult::LOADED;
}

bool savePersonality(const std::string& path, const Personality& p) {
  PersonalityBytes b = encodePersonality(p);
  return saveFileAtomic(path, b.data(), b.size());
}

std::array<std::uint8_t, SETTINGS_SIZE> encodeSettings(const Settings& s) {
  std::array<std::uint8_t, SETTINGS_SIZE> b{};
  ByteWriter w(b.data());
  w.text(s.extension);
  w.i16(s.radio_type);
  w.i16(s.plus_installed);
  // Only 0 is replaced; other port numbers are written as they are.
  w.i16(s.com_port == 0 ? std::int16_t{1} : s.com_port);
  w.i16(s.band);
  return b;
}

Settings decodeSettings(std::span<const std::uint8_t, SETTINGS_SIZE> bytes) {
  Settings s;
  ByteReader r(bytes.data());
  std::array<char, 4> ext{};
  r.text(ext);
  s.radio_type = r.i16();
  s.plus_installed = r.i16();
  s.com_port = r.i16();
  s.band = r.i16();
  // encodeSettings writes the type unchanged, so a saved 1 comes back as 2.
  if (s.radio_type == RT_EIGHT_CHANNEL) s.radio_type = RT_SCAN;
  std::string_view e = fieldText(ext);
  // An empty extension is a choice of its own (files without one).
  if (e.empty() || isExtensionText(e)) {
    s.extension = ext;
    // Clears what follows the NUL, so that two settings with the same extension text also compare
    // equal.
    for (std::size_t i = e.size(); i < ext.size(); ++i) s.extension[i] = '\0';
  } else {
    s.extension = Settings{}.extension;
  }
  return s;
}

std::optional<Settings> loadSettings(const std::string& dir) {
  std::vector<std::uint8_t> data;
  std::string path = dir.empty() ? std::string(SETTINGS_FILE) : joinPath(dir, SETTINGS_FILE);
  if (!readWholeFile(path, data, SETTINGS_SIZE)) return std::nullopt;
  // Only a short file is refused; of a longer one the first 12 bytes are used.
  if (data.size() < SETTINGS_SIZE) return std::nullopt;
  return decodeSettings(std::span<const std::uint8_t, SETTINGS_SIZE>(data.data(), SETTINGS_SIZE));
}

bool saveSettings(const Settings& s, const std::string& dir) {
  auto b = encodeSettings(s);
  std::string path = dir.empty() ? std::string(SETTINGS_FILE) : joinPath(dir, SETTINGS_FILE);
  return saveFileAtomic(path, b.data(), b.size());
}

int radioProgramComPort(const std::string& dir) {
  std::optional<Settings> s = loadSettings(dir);
  if (!s) return 1;
  // A stored 0 therefore selects port 2, although saveSettings itself turns 0 into 1 before
  // writing.
  return s->com_port == 1 ? 1 : 2;
}

}  // namespace mrqp
