/*
 * Builds old personality files byte by byte in memory, converts them and compares the resulting
 * record with expected values, so no file on disk is involved. The .MQS tests run once per format
 * over tables whose offsets are written out as numbers instead of being taken from the converter's
 * layouts, so a wrong offset on either side shows as a mismatch. The .MRQ tests use literal
 * offsets of its single layout, and the last tests call the Tonegate text and file name functions
 * directly. Buffers start zeroed, so a test sets the bytes it cares about and the rest has to come
 * out as the converter's defaults.
 */
#include "converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mrqp {
namespace {

// An old file's bytes, built field by field at the offsets of its format.
class OldBytes {
 public:
  // The size is itself test input: convertMqs picks the format from it alone, so it has to match
  // the offsets written afterwards.
  explicit OldBytes(std::size_t size) : b_(size, 0) {}
  // The other writers all end here, and at() throws on an offset past the end, so a wrong table
  // entry fails the test instead of writing outside the buffer.
  void u8(std::size_t off, std::uint8_t v) { b_.at(off) = v; }
  // Low byte first whatever the host's byte order: 0xF29E is stored as 9E F2.
  void u16(std::size_t off, std::uint16_t v) {
    u8(off, static_cast<std::uint8_t>(v & 0xFF));
    u8(off + 1, static_cast<std::uint8_t>(v >> 8));
  }
  // Takes the bit pattern through memcpy and stores it low byte first, so 35.0f (0x420C0000)
  // becomes 00 00 0C 42.
  void f32(std::size_t off, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (std::size_t i = 0; i < 4; ++i) u8(off + i, static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void f64(std::size_t off, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (std::size_t i = 0; i < 8; ++i) u8(off + i, static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // Writes no NUL. The text ends at a zero already in the buffer, or at one the caller adds when
  // the field was filled before.
  void text(std::size_t off, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) u8(off + i, static_cast<std::uint8_t>(s[i]));
  }
  // Overwrites what is there, so a fill has to come before the fields set inside its range.
  void fill(std::size_t off, std::size_t n, std::uint8_t v) {
    for (std::size_t i = 0; i < n; ++i) u8(off + i, v);
  }
  // The view points into b_ and is valid only while this object lives.
  std::span<const std::uint8_t> span() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

// Yields the characters before the first NUL, or the whole field when it has none; the dialing
// digits and the full user text lines below depend on one case each.
std::string text(const auto& field) { return std::string(fieldText(field)); }

// ---- .MQS formats ------------------------------------------------------------------------

TEST(MqsFormat, TheFileSizeSelectsTheFormat) {
  // The rejected sizes include near misses: 1407 and 1435 lie one byte outside the smallest and
  // largest format, 1420 lies between B and C, and 796 is the .MRQ record, which must not pass as
  // .MQS.
  struct Case {
    std::size_t size;
    std::optional<MqsFormat> format;
  } cases[] = {
      {1408, MqsFormat::A}, {1418, MqsFormat::B}, {1424, MqsFormat::C}, {1434, MqsFormat::D},
      {1420, std::nullopt}, {1407, std::nullopt}, {1435, std::nullopt}, {0, std::nullopt},
      {796, std::nullopt},  {1278, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mqsFormatForSize(c.size), c.format) << c.size;
    // Zero bytes suffice because the length alone decides; for size 0 the span is empty and the
    // result has to be nullopt.
    OldBytes b(c.size);
    EXPECT_EQ(convertMqs(b.span()).has_value(), c.format.has_value()) << c.size;
  }
}

// Where each format keeps its records, worked out from the format tables: header size,
// tone tables, dial entry size and digits width, and the fields after the dialing table.
struct MqsCase {
  const char* name;
  std::size_t size;
  std::size_t channels;
  std::size_t tones;
  std::size_t dial_size;
  // The timing words start right after this width. C has 16 digit bytes and two words, D has 14
  // and three words, so both entries take 20 bytes although their words sit at different places.
  std::size_t dial_digits;
  bool start_gap;
  std::size_t ani_delay;          // then ani_code 2 bytes later
  std::size_t emergency;          // 0 = none
  std::size_t last_programmed;
  std::size_t software_rev;
  std::size_t user_text;
};
// The offsets chain together. For A: 34 + 16 * 62 = 1026 for the tones, + 64 + 3 * 18 = 1144 for
// the A.N.I. delay, + 4 = 1148, + 11 = 1159, + 3 = 1162, and seven text lines of 35 bytes end at
// 1407, leaving one unused byte. In D the emergency words at 1170 push the texts 4 bytes further.
const MqsCase MQS_CASES[] = {
    {"A", 1408, 34, 1026, 18, 14, false, 1144, 0, 1148, 1159, 1162},
    {"B", 1418, 44, 1036, 18, 14, false, 1154, 0, 1158, 1169, 1172},
    {"C", 1424, 44, 1036, 20, 16, false, 1160, 0, 1164, 1175, 1178},
    {"D", 1434, 50, 1042, 20, 14, true, 1166, 1170, 1174, 1185, 1188},
};

// GoogleTest finds this by argument-dependent lookup and prints the format's name for a failing
// case instead of a dump of the struct's bytes.
void PrintTo(const MqsCase& c, std::ostream* os) { *os << "format " << c.name; }

// Each TEST_P of this fixture runs once for every row of MQS_CASES.
class MqsRecord : public ::testing::TestWithParam<MqsCase> {};

// The 24 header bytes every format shares.
TEST_P(MqsRecord, SharedHeaderBytes) {
  const MqsCase& c = GetParam();
  OldBytes b(c.size);
  b.u16(0, 0x0007);
  b.u16(2, 1);
  b.u8(4, 9);
  // Only byte 4 may reach cct_steps: read as a word, the 9 would turn into 0xEE09.
  b.u8(5, 0xEE);  // not used
  b.u16(6, 1);
  b.u16(8, 2);
  b.u16(10, 3);
  b.u16(12, 4);
  b.u16(14, 5);
  b.f32(16, 35.0f);
  b.u8(20, 2);
  b.u8(21, 3);
  b.u8(22, 16);
  b.u8(23, 5);
  // The optional is dereferenced unchecked, which holds because each size in MQS_CASES is one of
  // the four record sizes.
  Personality p = *convertMqs(b.span());
  EXPECT_EQ(p.option_bits, 7);
  EXPECT_EQ(p.alt_ref_osc, 1);
  EXPECT_EQ(p.cct_steps, 9);
  EXPECT_EQ(p.backlight, 1);
  EXPECT_EQ(p.alt_control, 2);
  EXPECT_EQ(p.scan_ptt_hang, 3);
  EXPECT_EQ(p.scan_tonegate, 4);
  EXPECT_EQ(p.scan_tx_receive, 5);
  EXPECT_EQ(p.scan_hang_tenths, 35.0f);
  EXPECT_EQ(p.scan_prog_mode, 2);
  EXPECT_EQ(p.priority1_channel, 3);
  EXPECT_EQ(p.spare_channel_ref, 16);
  EXPECT_EQ(p.home_channel, 5);
}

TEST_P(MqsRecord, ChannelRecords) {
  const MqsCase& c = GetParam();
  OldBytes b(c.size);
  // The first and last channel together pin both the start offset and the 62-byte stride: in D,
  // channel index 15 starts at 50 + 930 = 980 and ends at 1042, where the tones begin.
  for (std::size_t i : {std::size_t{0}, std::size_t{15}}) {
    std::size_t at = c.channels + 62 * i;
    b.f64(at + 0, 151.805 + static_cast<double>(i));
    b.f64(at + 8, 155.49);
    b.text(at + 16, "023");
    b.text(at + 22, "I047");
    // Bits 12-15 are set to show that they are masked off: 0xF29E gives 0x029E and 0x1013 gives
    // 0x0013.
    b.u16(at + 28, 0xF29E);
    b.u16(at + 30, 0x1013);
    // The raster words come receive first, the reverse of the transmit-first order of the
    // frequencies, texts, values and kinds; the values 1 and 2 tell them apart.
    b.u16(at + 32, 1);
    b.u16(at + 34, 2);
    b.u16(at + 36, 1);
    b.u16(at + 38, 3);
    b.u16(at + 40, 0x1234);
    // The value k + 1 marks the position: k = 4 puts 0x0105 at offset 50, so power_bits must come
    // out as 5.
    for (std::size_t k = 0; k < 10; ++k)  // ste .. tq4_quick, each a word of which the low byte counts
      b.u16(at + 42 + 2 * k, static_cast<std::uint16_t>(0x0100 | (k + 1)));
  }
  Personality p = *convertMqs(b.span());
  for (int i : {0, 15}) {
    const ChannelEntry& ch = p.channels[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    // Exact comparison holds because the eight bytes are copied bit for bit and i converts to the
    // same double as in the setup.
    EXPECT_EQ(ch.tx_mhz, 151.805 + i);
    EXPECT_EQ(ch.rx_mhz, 155.49);
    // convertMqs copies the old texts and does not rebuild them from kind and value, so "023"
    // stays although the value set here is 0x029E.
    EXPECT_EQ(text(ch.tx_tg_text), "023");
    EXPECT_EQ(text(ch.rx_tg_text), "I047");
    EXPECT_EQ(ch.tx_tg_value, 0x029E);
    EXPECT_EQ(ch.rx_tg_value, 0x0013);
    EXPECT_EQ(ch.rx_5k_raster, 1);
    EXPECT_EQ(ch.tx_5k_raster, 2);
    EXPECT_EQ(ch.tx_tg_kind, 1);
    EXPECT_EQ(ch.rx_tg_kind, 3);
    EXPECT_EQ(ch.spare_word, 0x1234);
    EXPECT_EQ(ch.ste, 1);
    EXPECT_EQ(ch.dtmf, 2);
    EXPECT_EQ(ch.ani, 3);
    EXPECT_EQ(ch.busy_lockout, 4);
    EXPECT_EQ(ch.power_bits, 5);
    EXPECT_EQ(ch.tq4_table, 6);
    EXPECT_EQ(ch.tq4_individual, 7);
    EXPECT_EQ(ch.tq4_group, 8);
    EXPECT_EQ(ch.tq4_super, 9);
    EXPECT_EQ(ch.tq4_quick, 10);
  }
  // The neighbour of channel 0 was left zero, so a read with too small a stride would show here.
  EXPECT_EQ(p.channels[1], ChannelEntry{});
}

TEST_P(MqsRecord, ToneTablesDialingTableAndTexts) {
  const MqsCase& c = GetParam();
  OldBytes b(c.size);
  for (std::size_t k = 0; k < 4; ++k) {
    b.f64(c.tones + 8 * k, 1000.0 + static_cast<double>(k));
    b.f64(c.tones + 32 + 8 * k, 2000.0 + static_cast<double>(k));
  }
  // Two tables of four 8-byte tones take 64 bytes, and the dialing table follows them, at 1090 in
  // format A.
  std::size_t dial = c.tones + 64;
  for (std::size_t k = 0; k < 3; ++k) {
    std::size_t at = dial + c.dial_size * k;
    // The order matters: the '#' fill first, then the digits, then their NUL. Entry 1 becomes 555,
    // NUL, '#' and so on, which shows below that bytes after the NUL are copied too, and that
    // copying stops after 11 of them.
    b.fill(at, c.dial_digits, static_cast<std::uint8_t>('#'));  // the whole digits field used
    std::string_view digits = k == 0 ? "123456789012" : "555";
    b.text(at, digits);
    b.u8(at + digits.size(), 0);
    std::size_t w = at + c.dial_digits;
    // The start gap comes before the other two words and moves them by 2: entry 0 of format D has
    // it at 1120, the digit length at 1122 and the gap at 1124.
    if (c.start_gap) {
      b.u16(w, static_cast<std::uint16_t>(300 + k));
      w += 2;
    }
    b.u16(w, static_cast<std::uint16_t>(60 + k));
    b.u16(w + 2, static_cast<std::uint16_t>(40 + k));
  }
  b.u16(c.ani_delay, 7);
  // Too large for a signed 16-bit value, which would read as -11215, so this also checks that the
  // code is taken as unsigned.
  b.u16(c.ani_delay + 2, 54321);
  if (c.emergency != 0) {
    b.u16(c.emergency, 9);
    b.u16(c.emergency + 2, 11);
  }
  b.text(c.last_programmed, "03/15/94");
  b.text(c.software_rev, "12");
  b.text(c.user_text, "FLEET 7");
  // Lines are 35 bytes wide without separators, so the seventh starts 210 bytes in.
  b.text(c.user_text + 6 * 35, "LAST LINE");
  b.u8(c.size - 1, 0xEE);  // not used

  Personality p = *convertMqs(b.span());
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(p.tq4_table1_tones[k], 1000.0 + static_cast<double>(k));
    EXPECT_EQ(p.tq4_table2_tones[k], 2000.0 + static_cast<double>(k));
  }
  // Only 11 dial characters are taken; the 12th and the field's last byte stay 0.
  EXPECT_EQ(text(p.dial_table[0].digits), "12345678901");
  EXPECT_EQ(p.dial_table[0].digits[11], 0);
  EXPECT_EQ(p.dial_table[0].digits[12], 0);
  EXPECT_EQ(text(p.dial_table[1].digits), "555");
  EXPECT_EQ(p.dial_table[1].digits[3], 0);
  EXPECT_EQ(p.dial_table[1].digits[4], '#');  // the bytes are taken as they are
  EXPECT_EQ(p.dial_table[1].digits[11], 0);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(p.dial_table[k].start_gap_ms, c.start_gap ? 300 + static_cast<int>(k) : 0);
    EXPECT_EQ(p.dial_table[k].digit_len_ms, 60 + static_cast<int>(k));
    EXPECT_EQ(p.dial_table[k].gap_ms, 40 + static_cast<int>(k));
    // The conversion does not write pad; it keeps the zero of the fresh record.
    EXPECT_EQ(p.dial_table[k].pad, 0);
  }
  EXPECT_EQ(p.ani_delay_steps, 7);
  EXPECT_EQ(p.ani_code, 54321);
  EXPECT_EQ(p.emergency_repeats, c.emergency != 0 ? 9 : 0);
  EXPECT_EQ(p.emergency_gap, c.emergency != 0 ? 11 : 0);
  EXPECT_EQ(text(p.last_programmed), "03/15/94");
  EXPECT_EQ(text(p.software_rev), "12");
  EXPECT_EQ(text(p.user_text[0]), "FLEET 7");
  EXPECT_EQ(text(p.user_text[6]), "LAST LINE");
  EXPECT_EQ(p.pad, 0);
}

TEST_P(MqsRecord, FixedValues) {
  const MqsCase& c = GetParam();
  OldBytes b(c.size);
  // The fixed values checked below must not depend on the header. In A, B and C the bytes from 24
  // on hold other flags, non-zero here, and must not turn up as home or emergency settings.
  b.fill(0, c.channels, 0x01);  // every header byte set
  Personality p = *convertMqs(b.span());
  EXPECT_EQ(p.radio_type, RT_SCAN);
  EXPECT_EQ(p.plus_installed, 1);
  EXPECT_EQ(p.current_format, 0);
  EXPECT_EQ(p.emergency_beep, 0);
  // Checks the stored form as well: plus_installed lands in byte 1276 and current_format in byte
  // 1277.
  PersonalityBytes out = encodePersonality(p);
  EXPECT_EQ(out[1276], 1);
  EXPECT_EQ(out[1277], 0);
  if (c.emergency == 0) {  // formats A, B and C have no home or emergency settings
    EXPECT_EQ(p.home_enabled, 0);
    EXPECT_EQ(p.emergency_enabled, 0);
    EXPECT_EQ(p.emergency_repeats, 0);
    EXPECT_EQ(p.emergency_gap, 0);
  }
}

// Old texts without their NUL are cut inside the new fields, each keeping its NUL.
TEST_P(MqsRecord, TextsWithoutNulStayInsideTheirFields) {
  const MqsCase& c = GetParam();
  OldBytes b(c.size);
  // Covers both 6-byte text fields, which lie back to back, so neither has a NUL to stop at. Each
  // new text keeps five characters and its NUL.
  b.fill(c.channels + 16, 12, static_cast<std::uint8_t>('7'));
  // One run over the date (11 bytes), the software revision (3) and the seven text lines (245).
  // The first two give up their last byte to the NUL, leaving 10 and 2 characters.
  b.fill(c.last_programmed, 11 + 3 + 245, static_cast<std::uint8_t>('X'));
  Personality p = *convertMqs(b.span());
  EXPECT_EQ(text(p.channels[0].tx_tg_text), "77777");
  EXPECT_EQ(text(p.channels[0].rx_tg_text), "77777");
  EXPECT_EQ(text(p.last_programmed), std::string(10, 'X'));
  EXPECT_EQ(text(p.software_rev), "XX");
  // User text is copied raw, so a full line has no NUL and its text ends with the field after 35
  // characters.
  for (const auto& line : p.user_text) EXPECT_EQ(text(line), std::string(35, 'X'));
}

// The lambda names the cases A to D instead of by index; GoogleTest needs these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllFormats, MqsRecord, ::testing::ValuesIn(MQS_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The header words after the shared 24 bytes, at each format's own offsets.
struct HeaderCase {
  const char* name;
  std::size_t size;
  std::size_t monitor_squelch, tonegate_auto, ani_at_end, ani_end_beep, priority1_beep;
  // Offset 0 can stand for an absent word because it holds the option bits in every format.
  std::size_t tq4_alert_beep, tq4_beep_volume, tq4_powerup_monitor;  // 0 = not in the format
  std::size_t not_kt, band;
  std::size_t width;  // of the flags
};
// D has three words before monitor_squelch (home, emergency and an unused one), so its offsets are
// those of B and C plus 6. A packs its flags into consecutive bytes, which brings its tables and
// band forward to 30 and 32.
const HeaderCase HEADER_CASES[] = {
    {"A", 1408, 24, 25, 26, 27, 28, 0, 0, 29, 30, 32, 1},
    {"B", 1418, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 2},
    {"C", 1424, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 2},
    {"D", 1434, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 2},
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << "format " << c.name; }

class MqsHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MqsHeader, FlagsTablesAndBand) {
  const HeaderCase& c = GetParam();
  OldBytes b(c.size);
  // Writes a flag in the width of its format. In A the flags are neighbouring bytes, so a word
  // would spill into the next one.
  auto put = [&](std::size_t off, std::uint16_t v) {
    if (c.width == 1)
      b.u8(off, static_cast<std::uint8_t>(v));
    else
      b.u16(off, v);
  };
  // The flags get different values, 11 to 18, so that two exchanged offsets cannot cancel out.
  put(c.monitor_squelch, 11);
  put(c.tonegate_auto, 12);
  put(c.ani_at_end, 13);
  put(c.ani_end_beep, 14);
  put(c.priority1_beep, 15);
  if (c.tq4_alert_beep != 0) put(c.tq4_alert_beep, 16);
  if (c.tq4_beep_volume != 0) put(c.tq4_beep_volume, 17);
  put(c.tq4_powerup_monitor, 18);
  // The .MQS bytes are copied unchanged, hence the 2 that must survive; the .MRQ conversion
  // instead inverts its two bytes to 0 or 1.
  b.u8(c.not_kt, 1);
  b.u8(c.not_kt + 1, 2);
  b.u16(c.band, 3);
  if (c.size == MQS_SIZE_D) {
    b.u16(24, 1);     // home_enabled
    b.u16(26, 1);     // emergency_enabled
    b.u16(28, 0x55);  // not used
  }
  Personality p = *convertMqs(b.span());
  EXPECT_EQ(p.monitor_squelch, 11);
  EXPECT_EQ(p.tonegate_auto, 12);
  EXPECT_EQ(p.ani_at_end, 13);
  EXPECT_EQ(p.ani_end_beep, 14);
  EXPECT_EQ(p.priority1_beep, 15);
  EXPECT_EQ(p.tq4_alert_beep, c.tq4_alert_beep != 0 ? 16 : 0);
  EXPECT_EQ(p.tq4_beep_volume, c.tq4_beep_volume != 0 ? 17 : 0);
  EXPECT_EQ(p.tq4_powerup_monitor, 18);
  EXPECT_EQ(p.tq4_table1_not_kt, 1);
  EXPECT_EQ(p.tq4_table2_not_kt, 2);
  EXPECT_EQ(p.band, 3);
  EXPECT_EQ(p.home_enabled, c.size == MQS_SIZE_D ? 1 : 0);
  EXPECT_EQ(p.emergency_enabled, c.size == MQS_SIZE_D ? 1 : 0);
  EXPECT_EQ(p.emergency_beep, 0);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, MqsHeader, ::testing::ValuesIn(HEADER_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A plain test can share this name because the parameterized suite is registered as
// AllFormats/MqsHeader.
TEST(MqsHeader, FormatAWidensItsFlagBytes) {
  OldBytes b(MQS_SIZE_A);
  // Read as a word, offset 24 would give 0xFF01 instead of 1; sign-extended, offset 25 would give
  // -1 instead of 255.
  b.u8(24, 1);
  b.u8(25, 0xFF);  // one byte, widened: no sign, no neighbour byte
  Personality p = *convertMqs(b.span());
  EXPECT_EQ(p.monitor_squelch, 1);
  EXPECT_EQ(p.tonegate_auto, 0xFF);
  EXPECT_EQ(p.tq4_alert_beep, 0);
  EXPECT_EQ(p.tq4_beep_volume, 0);
}

// ---- .MRQ --------------------------------------------------------------------------------

constexpr std::size_t MRQ_CH = 396;

TEST(MrqRecord, HeaderTablesAndTexts) {
  OldBytes b(MRQ_RECORD_SIZE);
  b.u8(0, 0);  // table 1 not in KT format
  // The old byte has the opposite sense: zero becomes not_kt 1, and a non-zero value such as 3
  // becomes 0.
  b.u8(1, 3);
  b.u8(2, 6);
  b.u8(3, 2);
  b.u8(4, 1);
  // Sets bits 0 to 3. The first two are stored inverted, so both alt fields become 0, while
  // backlight and option_bits become 1.
  b.u8(5, 0x0F);
  // Bytes 6 to 71, the whole gap between the option byte and the first tone table at 72.
  b.fill(6, 66, 0xEE);  // not used
  for (std::size_t k = 0; k < 4; ++k) {
    b.f64(72 + 8 * k, 1500.5 + static_cast<double>(k));
    b.f64(104 + 8 * k, 900.0 + static_cast<double>(k));
  }
  b.text(136, "12/01/91");
  b.text(147, "07");
  b.text(150, "SHOP COPY");
  b.text(150 + 35, "SECOND");
  // The seven text lines end at 150 + 245 = 395, so this is the single byte between them and the
  // first channel at 396.
  b.u8(395, 0xEE);
  Personality p = convertMrq(b.span());
  EXPECT_EQ(p.tq4_table1_not_kt, 1);
  EXPECT_EQ(p.tq4_table2_not_kt, 0);
  EXPECT_EQ(p.cct_steps, 6);
  EXPECT_EQ(p.band, 2);
  EXPECT_EQ(p.radio_type, 1);
  EXPECT_EQ(p.alt_ref_osc, 0);
  EXPECT_EQ(p.alt_control, 0);
  EXPECT_EQ(p.backlight, 1);
  EXPECT_EQ(p.option_bits, 1);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(p.tq4_table1_tones[k], 1500.5 + static_cast<double>(k));
    EXPECT_EQ(p.tq4_table2_tones[k], 900.0 + static_cast<double>(k));
  }
  EXPECT_EQ(text(p.last_programmed), "12/01/91");
  EXPECT_EQ(text(p.software_rev), "07");
  EXPECT_EQ(text(p.user_text[0]), "SHOP COPY");
  EXPECT_EQ(text(p.user_text[1]), "SECOND");

  // Everything the old format does not have is 0, the PLUS word included.
  Personality expected_rest = p;
  // Clears what the file above set to non-zero. A field that still differs from a fresh record is
  // one the conversion filled without a source; table 2's flag and both alt fields are already 0
  // with this input.
  expected_rest.tq4_table1_not_kt = 0;
  expected_rest.cct_steps = 0;
  expected_rest.band = 0;
  expected_rest.radio_type = 0;
  expected_rest.backlight = 0;
  expected_rest.option_bits = 0;
  expected_rest.tq4_table1_tones = {};
  expected_rest.tq4_table2_tones = {};
  expected_rest.last_programmed = {};
  expected_rest.software_rev = {};
  expected_rest.user_text = {};
  for (ChannelEntry& ch : expected_rest.channels) ch.tq4_table = 0;  // flag byte 0: table 2
  EXPECT_EQ(expected_rest, Personality{});
  PersonalityBytes out = encodePersonality(p);
  EXPECT_EQ(out[1276], 0);
  EXPECT_EQ(out[1277], 0);
}

TEST(MrqRecord, OptionByte) {
  // One row per used bit, plus none and all. 0x00 already yields 1 for the two inverted options,
  // and 0xFF shows that bits 4 to 7 change nothing.
  struct Case {
    std::uint8_t byte;
    int alt_ref_osc, alt_control, backlight, option_bits;
  } cases[] = {
      {0x00, 1, 1, 0, 0}, {0x04, 1, 1, 1, 0}, {0x01, 0, 1, 0, 0},
      {0x02, 1, 0, 0, 0}, {0x08, 1, 1, 0, 1}, {0xFF, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    OldBytes b(MRQ_RECORD_SIZE);
    b.u8(5, c.byte);
    Personality p = convertMrq(b.span());
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(p.alt_ref_osc, c.alt_ref_osc);
    EXPECT_EQ(p.alt_control, c.alt_control);
    EXPECT_EQ(p.backlight, c.backlight);
    EXPECT_EQ(p.option_bits, c.option_bits);
  }
}

TEST(MrqRecord, ChannelFlagByte) {
  struct Case {
    std::uint8_t byte;
    ChannelEntry expected;
  };
  // Starts from the entry of a zero flag byte, where the cleared bit 1 selects table 2 (tq4_table
  // 1), and applies the one change a row expects. Whole entries are compared, so a bit reaching a
  // second field fails too.
  auto entry = [](auto set) {
    ChannelEntry e;
    e.tq4_table = 1;
    set(e);
    return e;
  };
  Case cases[] = {
      {0x00, entry([](ChannelEntry&) {})},
      {0x02, entry([](ChannelEntry& e) { e.tq4_table = 0; })},
      {0x01, entry([](ChannelEntry& e) { e.power_bits = 1; })},
      {0x04, entry([](ChannelEntry& e) { e.ste = 1; })},
      {0x08, entry([](ChannelEntry& e) { e.dtmf = 1; })},
      {0x10, entry([](ChannelEntry& e) { e.tq4_super = 1; })},
      {0x20, entry([](ChannelEntry& e) { e.tq4_individual = 1; })},
      {0x40, entry([](ChannelEntry& e) { e.tq4_quick = 1; })},
      {0x80, entry([](ChannelEntry& e) { e.tq4_group = 1; })},
  };
  for (const Case& c : cases) {
    OldBytes b(MRQ_RECORD_SIZE);
    b.u8(MRQ_CH + 48, c.byte);
    b.u8(MRQ_CH + 49, 0xFF);  // not used
    Personality p = convertMrq(b.span());
    EXPECT_EQ(p.channels[0], c.expected) << static_cast<int>(c.byte);
  }
}

TEST(MrqRecord, ChannelWords) {
  OldBytes b(MRQ_RECORD_SIZE);
  // 396 + 350 = 746, and its 50 bytes end exactly at the record's 796.
  std::size_t at = MRQ_CH + 50 * 7;  // the last of the eight
  b.f64(at, 453.2);
  b.f64(at + 8, 458.2);
  b.fill(at + 16, 24, 0xEE);  // not used
  b.u16(at + 40, 0xF000 | 670);
  b.u16(at + 42, 0x8000 | 19);
  // Bits 0-1 hold the transmit kind, bits 4-5 the receive kind and bit 8 the spare flag: 0x0132
  // splits into 2, 3 and 1.
  b.u16(at + 44, 0x0132);  // tx kind 2, rx kind 3, spare bit
  // Bit 7 is the receive raster and bit 8 the transmit raster. With both set they cannot be told
  // apart, so the end of the test converts again with bit 7 alone.
  b.u16(at + 46, 0x0180);
  b.u8(at + 48, 0x02);
  Personality p = convertMrq(b.span());
  const ChannelEntry& ch = p.channels[7];
  EXPECT_EQ(ch.tx_mhz, 453.2);
  EXPECT_EQ(ch.rx_mhz, 458.2);
  EXPECT_EQ(ch.tx_tg_value, 670);
  EXPECT_EQ(ch.rx_tg_value, 19);
  EXPECT_EQ(ch.tx_tg_kind, 2);
  EXPECT_EQ(ch.rx_tg_kind, 3);
  EXPECT_EQ(ch.spare_word, 1);
  EXPECT_EQ(ch.rx_5k_raster, 1);
  EXPECT_EQ(ch.tx_5k_raster, 1);
  EXPECT_EQ(ch.ani, 0);
  EXPECT_EQ(ch.busy_lockout, 0);
  EXPECT_EQ(text(ch.tx_tg_text), "67.0");
  EXPECT_EQ(text(ch.rx_tg_text), "I047");  // band 0, no PLUS: an inverted code shows the inverse
  // The old format has eight channels. The upper eight are never converted and keep tq4_table 0,
  // unlike an empty old channel, whose zero flag byte gives 1.
  for (std::size_t i = 8; i < 16; ++i) EXPECT_EQ(p.channels[i], ChannelEntry{}) << i;

  b.u16(at + 46, 0x0080);
  EXPECT_EQ(convertMrq(b.span()).channels[7].tx_5k_raster, 0);
  EXPECT_EQ(convertMrq(b.span()).channels[7].rx_5k_raster, 1);
}

TEST(MrqRecord, ShortFileReadsAsFarAsItGoes) {
  OldBytes b(400);  // header, texts and half of channel 1's first double
  b.u8(3, 4);
  b.text(150, "KEPT");
  b.fill(396, 4, 0x40);
  Personality p = convertMrq(b.span());
  EXPECT_EQ(p.band, 4);
  EXPECT_EQ(text(p.user_text[0]), "KEPT");
  double expected;
  // The four bytes present are the low half of the little-endian double; the four past the end
  // count as 0.
  std::uint64_t bits = 0x40404040;
  std::memcpy(&expected, &bits, 8);
  EXPECT_EQ(p.channels[0].tx_mhz, expected);
  // This channel lies wholly past the end, so its flag byte reads as 0 and selects table 2.
  EXPECT_EQ(p.channels[1], ChannelEntry{.tq4_table = 1});

  Personality empty = convertMrq({});
  // Missing bytes are treated like stored zeros, so the inverted fields come out as 1 even for an
  // empty file.
  EXPECT_EQ(empty.tq4_table1_not_kt, 1);
  EXPECT_EQ(empty.alt_ref_osc, 1);
}

// ---- Tonegate texts ----------------------------------------------------------------------

TEST(ConverterTonegateText, KindsSidesBandsAndTheConverterList) {
  using enum TgSide;
  struct Case {
    TgSide side;
    int kind;
    std::uint16_t value;
    int band;
    bool plus;
    const char* text;
  } cases[] = {
      {TRANSMIT, 0, 19, 0, false, ""},
      {TRANSMIT, 2, 670, 0, false, "67.0"},
      {TRANSMIT, 2, 1318, 3, false, "131.8"},
      {TRANSMIT, 1, 19, 0, false, "023"},
      {TRANSMIT, 3, 19, 0, false, "I047"},
      {TRANSMIT, 1, 19, 3, false, "023"},  // the band never matters for transmit
      {TRANSMIT, 1, 0xF013, 0, false, "023"},
      {TRANSMIT, 3, 30, 0, false, "I057"},  // 036 carries the inverse 057
      // The converter's list has 057 (value 47, inverse 036) in place of 172 ...
      {TRANSMIT, 1, 47, 0, false, "057"},
      {TRANSMIT, 3, 47, 0, false, "I036"},
      {TRANSMIT, 1, 122, 0, false, "000"},
      {TRANSMIT, 3, 122, 0, false, "I000"},
      // ... and 654 (inverse 312) for the radio value 115 that 163 has in the code table.
      {TRANSMIT, 1, 115, 0, false, "654"},
      {TRANSMIT, 3, 115, 0, false, "I312"},
      {TRANSMIT, 1, 0, 0, false, "000"},
      {TRANSMIT, 3, 0, 0, false, "I000"},
      {TRANSMIT, 1, 19, 0, true, "047"},
      {TRANSMIT, 3, 19, 0, true, "I023"},
      {RECEIVE, 1, 19, 0, false, "023"},
      {RECEIVE, 1, 19, 1, false, "023"},
      {RECEIVE, 3, 19, 1, false, "I047"},
      {RECEIVE, 1, 19, 2, false, "047"},
      {RECEIVE, 3, 19, 4, false, "I023"},
      {RECEIVE, 1, 19, 5, false, "047"},
      {RECEIVE, 1, 19, 3, true, "023"},
      {RECEIVE, 3, 19, 3, true, "I047"},
      {RECEIVE, 1, 19, 0, true, "047"},
      {RECEIVE, 1, 19, 6, false, ""},
      {RECEIVE, 3, 19, 200, false, ""},
      {RECEIVE, 2, 670, 6, false, "67.0"},
      {RECEIVE, 0, 670, 0, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converterTonegateText(c.side, c.kind, c.value, c.band, c.plus), c.text)
        << (c.side == RECEIVE ? "rx" : "tx") << " kind " << c.kind << " value " << c.value
        << " band " << c.band << " plus " << c.plus;
  }
}

TEST(ConverterTonegateText, BuiltForEveryChannelOfAnMrqFile) {
  OldBytes b(MRQ_RECORD_SIZE);
  b.u8(3, 3);  // UHF
  for (std::size_t i = 0; i < 8; ++i) {
    std::size_t at = MRQ_CH + 50 * i;
    // An .MRQ channel is given no text here, just value and kind. Value 47 has code 057 and
    // inverse 036; without PLUS, transmit shows the code, while receive in band 3 shows the
    // inverse.
    b.u16(at + 40, 47);
    b.u16(at + 42, 47);
    b.u16(at + 44, 0x0011);  // both sides kind 1
  }
  Personality p = convertMrq(b.span());
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(text(p.channels[i].tx_tg_text), "057") << i;
    EXPECT_EQ(text(p.channels[i].rx_tg_text), "036") << i;
  }
}

// ---- New names ---------------------------------------------------------------------------

TEST(ConvertedFileName, ExtensionBecomesMqp) {
  // The name is cut at its last dot, so earlier dots stay, and the new extension is upper case
  // whatever the old one was. For ".MQS" the part before the dot is empty and only the extension
  // remains.
  struct Case {
    const char* old_name;
    const char* new_name;
  } cases[] = {
      {"OLD.MQS", "OLD.MQP"},    {"old.mqs", "old.MQP"},   {"FLEET1.MRQ", "FLEET1.MQP"},
      {"a.b.MQS", "a.b.MQP"},    {"x.MQP.MQS", "x.MQP.MQP"}, {".MQS", ".MQP"},
  };
  for (const Case& c : cases) EXPECT_EQ(convertedFileName(c.old_name), c.new_name);
}

}  // namespace
}  // namespace mrqp
