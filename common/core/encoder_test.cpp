/*
 * Checks the encoder byte by byte against worked examples, from single frequency words and tone
 * records up to whole images. Most cases start from a default record or a two-channel VHF record,
 * change a few fields, run one encoding step or encodeImage into zeroed buffers, and compare
 * slices at fixed offsets. Tests of the Standard layout and of the transmit Tonegate fix first run
 * the encoding that fills the full image, because those later steps build on it. The last groups
 * check changes to the record itself: code values worked out again, placeholder tones removed, and
 * talkaround channels that must leave no trace in the record.
 */
#include "encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "codetables.h"

namespace mrqp {
namespace {

// Copies a slice into a vector so that it can be compared with a plain byte list. Nothing checks
// the range, so at + n must not pass the end of the image.
std::vector<std::uint8_t> bytesAt(const RadioImage& img, std::size_t at, std::size_t n) {
  return std::vector<std::uint8_t>(img.begin() + static_cast<long>(at),
                                   img.begin() + static_cast<long>(at + n));
}

// ---- SynthWord

struct SynthCase {
  const char* what;
  double mhz;
  bool transmit;
  int band;
  bool raster_5k;
  bool alt_ref;
  SynthBytes expected;
};

// The receive rows include a 45 MHz shift, added on band 1 and subtracted on band 3; the transmit
// row has none. 151.805 MHz on receive is 196.805 MHz / 5 kHz = 39361 = 615 x 64 + 1, where 615 is
// 0x267 and the last byte is 2 x 1 + 1 = 0x03. On transmit it is 30361 = 474 x 64 + 25, which
// gives 0x1DA and 0x33. The 12.5 kHz row divides by 128 instead: 408.1 MHz gives 32648 = 255 x 128
// + 8.
const SynthCase SYNTH_CASES[] = {
    {"receive 151.805 MHz, 5 kHz", 151.805, false, 1, true, false, {0x28, 0x02, 0x67, 0x03}},
    {"transmit 151.805 MHz, 5 kHz", 151.805, true, 1, true, false, {0x28, 0x01, 0xDA, 0x33}},
    {"receive 453.100 MHz, 12.5 kHz", 453.100, false, 3, false, false, {0x10, 0x00, 0xFF, 0x11}},
    // 13.2 MHz reference: R = 0x0A50 -> bytes 0x29, 0x40 | N bits 9-8
    {"receive 151.805 MHz, alternate reference", 151.805, false, 1, true, true,
     {0x29, 0x42, 0x67, 0x03}},
    // 150.00625 MHz on 6.25 kHz: (150.00625 + 45) MHz / 6.25 kHz = 31201 = 487 x 64 + 33
    {"receive 150.00625 MHz, 6.25 kHz", 150.00625, false, 1, false, false,
     {0x20, 0x01, 0xE7, 0x43}},
    {"no frequency", 0.0, false, 1, true, false, {0, 0, 0, 0}},
};

TEST(SynthWord, ExamplesGiveTheirBytes) {
  for (const SynthCase& c : SYNTH_CASES) {
    EXPECT_EQ(synthWordFor(c.mhz, c.transmit, c.band, c.raster_5k, c.alt_ref), c.expected) << c.what;
  }
}

// ---- AniWord

TEST(AniWord, ExamplesGiveTheirBytes) {
  // Code 0 still gives a nonzero word: the first byte stays 0x70, and the last byte changes with
  // the code.
  EXPECT_EQ(makeAniWord(12345), (AniWord{0x70, 0x39, 0xC0, 0x5D}));
  EXPECT_EQ(makeAniWord(0), (AniWord{0x70, 0x00, 0x00, 0x73}));
}

// ---- Type-Q4 timing bytes

struct TimingCase {
  const char* what;
  bool not_kt;
  std::array<double, 4> tones;
  std::array<std::uint8_t, 7> expected;
};

// Expected bytes 2 to 5 belong to tones A to D in that order, and byte 6 follows tone B. In the
// first row D is 0 in the record, yet byte 5 is 16 like byte 3, because a table not in KT format
// uses tone B, here 1500, as tone D. The third row shows that tone A alone leaves bytes 0, 1 and 6
// at 0.
const TimingCase TIMING_CASES[] = {
    {"not KT, A 1000, B 1500, C 0", true, {1000, 1500, 0, 0}, {18, 18, 10, 16, 0, 16, 238}},
    {"KT, 1000 Hz in all four", false, {1000, 1000, 1000, 1000}, {6, 12, 10, 10, 10, 10, 159}},
    {"KT, B and D 0", false, {1000, 0, 0, 0}, {0, 0, 10, 0, 0, 0, 0}},
    {"no tones", false, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
};

TEST(Tq4Timing, ExamplesGiveTheirBytes) {
  for (const TimingCase& c : TIMING_CASES) {
    for (int table = 0; table < 2; ++table) {
      // A fresh record is needed on each pass, since encodeTq4Timing may overwrite tone D in the
      // record it is given.
      Personality p;
      (table == 0 ? p.tq4_table1_not_kt : p.tq4_table2_not_kt) = c.not_kt ? 1 : 0;
      (table == 0 ? p.tq4_table1_tones : p.tq4_table2_tones) = c.tones;
      RadioImage img{};
      encodeTq4Timing(p, table, img);
      std::vector<std::uint8_t> want(c.expected.begin(), c.expected.end());
      EXPECT_EQ(bytesAt(img, TQ4_TIMING[table], 7), want) << c.what << " table " << table + 1;
    }
  }
}

// Byte 6 wraps for high tones instead of stopping at 255, so a clamp added to the arithmetic would
// change the image.
TEST(Tq4Timing, ToneB2400GivesByte6Of127) {
  Personality p;
  p.tq4_table1_tones = {0, 2400, 0, 0};
  RadioImage img{};
  encodeTq4Timing(p, 0, img);
  EXPECT_EQ(img[0x136], 127);  // 383 modulo 256
}

// The replacement of tone D is written back into the caller's record: 600 becomes 1500. Only the
// table being encoded may change, so table 1 must still hold its zeros.
TEST(Tq4Timing, TableNotInKtFormatTakesToneBAsToneD) {
  Personality p;
  p.tq4_table2_not_kt = 1;
  p.tq4_table2_tones = {1000, 1500, 800, 600};
  RadioImage img{};
  encodeTq4Timing(p, 1, img);
  EXPECT_EQ(p.tq4_table2_tones[3], 1500);
  EXPECT_EQ(p.tq4_table1_tones, (std::array<double, 4>{}));
}

// ---- Type-Q4 tone records

TEST(Tq4Tones, Tone1000HzFullLayout) {
  // On the full-layout tick, e is 921600 / (6 x 1000) = 153.6, cut to 153, and the reload is
  // 0xFFFF - 153 = 0xFF66, stored low byte first. The value f is stored high byte first, and j
  // sits in the upper half of byte 8. Tones of 0 leave their 16-byte records zero, as the other 48
  // bytes show.
  Personality p;
  p.tq4_table1_tones = {1000, 0, 0, 0};
  ImageBuffers images;
  encodeTq4Tones(p, 0, EncodeSettings{}, images);
  // e 153, reload 0xFF66; j 2; f 5999 = 0x176F
  std::vector<std::uint8_t> want = {0x66, 0xFF, 0x02, 0x2C, 0x00, 0x64, 0x01, 0x96,
                                    0x20, 0x28, 0x17, 0x6F, 0, 0, 0, 0};
  EXPECT_EQ(bytesAt(images.full, 0x140, 16), want);
  EXPECT_EQ(bytesAt(images.full, 0x150, 48), std::vector<std::uint8_t>(48, 0));
}

// A Standard tone record is put together in two steps, so both calls are needed in this order.
// encodeTq4Tones writes the bytes that only the tone gives, such as byte 0 and the 0x64 in byte 4,
// straight into the Standard image. convertToStandard then brings over the rest from the full
// record one place lower, so 0x02, 0x2C at full bytes 2 and 3 land at bytes 1 and 2.
TEST(Tq4Tones, Tone1000HzStandardLayout) {
  Personality p;
  p.tq4_table2_tones = {0, 1000, 0, 0};
  ImageBuffers images;
  EncodeSettings s;
  s.standard_radio = true;
  encodeTq4Tones(p, 1, s, images);
  convertToStandard(p, images.full, images.standard);
  // e 113, f 7777 = 0x1E61, j 1; byte 0 = 0xFF - 113 = 0x8E
  std::vector<std::uint8_t> want = {0x8E, 0x02, 0x2C, 0x00, 0x64, 0x01, 0x96, 0x10,
                                    0x28, 0x1E, 0x61, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytesAt(images.standard, 0x1A0, 16), want);
  // The full record feeds the conversion: its reload bytes and byte 5 stay 0.
  std::vector<std::uint8_t> full_want = {0, 0, 0x02, 0x2C, 0x00, 0x00, 0x01, 0x96,
                                         0x10, 0x28, 0x1E, 0x61, 0, 0, 0, 0};
  EXPECT_EQ(bytesAt(images.full, 0x1A0, 16), full_want);
}

struct Standard436Case {
  double hz;
  std::uint8_t low_bit;   // byte 3 bit 7
  std::uint8_t prescale;  // byte 4
  bool plus_0x40;         // byte 0 from (e + 0x40)
};

// Pins down on which side the boundary falls: 436 Hz itself still belongs to the lower range. 436
// and 437 Hz share e = 260 but expect different bytes, so the choice must depend on the frequency
// and not on e. No conversion is run, because these three bytes come directly from encodeTq4Tones.
TEST(Tq4Tones, StandardThresholdAt436Hz) {
  const Standard436Case cases[] = {
      {435.0, 0x80, 0x48, true},
      {436.0, 0x00, 0x48, true},
      {437.0, 0x00, 0x64, false},
  };
  for (const Standard436Case& c : cases) {
    Personality p;
    p.tq4_table1_tones = {c.hz, 0, 0, 0};
    ImageBuffers images;
    EncodeSettings s;
    s.standard_radio = true;
    encodeTq4Tones(p, 0, s, images);
    // e = trunc(2048000 / 3 / (6 x hz)): 261 for 435 Hz, 260 for 436 and 437 Hz
    int e = c.hz == 435.0 ? 261 : 260;
    // Only the low eight bits of the sum count. For 435 Hz, 261 + 64 = 325 leaves 69 and gives
    // 186; for 437 Hz, 260 leaves 4 and gives 251.
    std::uint8_t b0 = c.plus_0x40 ? static_cast<std::uint8_t>(0xFF - ((e + 0x40) & 0xFF))
                                  : static_cast<std::uint8_t>(0xFF - (e & 0xFF));
    EXPECT_EQ(images.standard[0x140], b0) << c.hz;
    EXPECT_EQ(images.standard[0x143], c.low_bit) << c.hz;
    EXPECT_EQ(images.standard[0x144], c.prescale) << c.hz;
  }
}

// ---- Dial records and header

TEST(DialRecord, StarOneTwo) {
  Personality p;
  setFieldText(p.dial_table[1].digits, "*12");
  p.dial_table[1].start_gap_ms = 300;
  p.dial_table[1].digit_len_ms = 200;
  p.dial_table[1].gap_ms = 150;
  RadioImage img{};
  encodeHeader(p, 2, EncodeSettings{}, img);
  std::vector<std::uint8_t> want = {0xFA, 0xF1, 0xF2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1};
  EXPECT_EQ(bytesAt(img, 0x1E0, 16), want);
}

// The base record for most tests below: band 1, with channel 1 on 151.805 MHz both ways and the
// remaining channels left as newPersonality makes them. The date is fixed so that the header bytes
// do not depend on the day of the run.
Personality twoChannelRecord() {
  Personality p = newPersonality(RT_TWO_CHANNEL, 0, 1);
  p.channels[0].rx_mhz = 151.805;
  p.channels[0].tx_mhz = 151.805;
  p.channels[0].rx_5k_raster = 1;
  p.channels[0].tx_5k_raster = 1;
  setLastProgrammed(p, "12/23/26");
  return p;
}

// Priority channel 16 goes into the header as it is, although only two channels are encoded. Byte
// 0x14 is 1 because only channel 1 has a receive frequency, and bytes 0x15 to 0x18 are the word
// that the AniWord test expects for code 12345.
TEST(Header, NewRecordBytes) {
  Personality p = twoChannelRecord();
  p.priority1_channel = 16;
  RadioImage img{};
  encodeHeader(p, 2, EncodeSettings{}, img);
  // cct 4, backlight, beep; priority 16; scan: PTT hang, Tonegate; home 16; hang 20; band 1
  std::vector<std::uint8_t> want = {0x00, 0x03, 0xC4, 0x00, 0x00, 0x10, 0x10, 0x18,
                                    0x10, 20,   0x01, '1',  '2',  '/',  '2',  '3',
                                    '/',  '2',  '6',  0x00, 0x01, 0x70, 0x39, 0xC0,
                                    0x5D, 3,    0xD8, 0x11, 0x04, 0x00, 0x00, 0x00};
  EXPECT_EQ(bytesAt(img, 0, 32), want);
}

// In scan mode 2 the header does not carry the record's priority channel: the 9 set here must come
// out as 1, while the mode itself goes into the masked bits of the scan byte.
TEST(Header, SelectScanModeGivesPriorityByte1) {
  Personality p = twoChannelRecord();
  p.scan_prog_mode = 2;
  p.priority1_channel = 9;
  RadioImage img{};
  encodeHeader(p, 16, EncodeSettings{}, img);
  EXPECT_EQ(img[FH_PRIORITY], 1);
  EXPECT_EQ(img[FH_SCAN] & SCAN_MODE_MASK, 2);
}

// Encodes the same record twice, changing only the settings. The talkaround and power options
// reach the switch byte only for a Consolidated radio, and there the alternate control bit is
// cleared even though the record asks for it.
TEST(Header, ConsolidatedForcesAltControlOffAndCarriesTheSwitches) {
  Personality p = twoChannelRecord();
  p.alt_control = 1;
  p.option_bits = OPT_ALERT_BEEP | OPT_TALKAROUND | OPT_HILO_POWER;
  EncodeSettings s;
  RadioImage plain{};
  encodeHeader(p, 2, s, plain);
  EXPECT_EQ(plain[FH_OPTIONS] & OPT_ALT_CONTROL, OPT_ALT_CONTROL);
  EXPECT_EQ(plain[FH_SWITCHES], 0);
  s.consolidated = true;
  s.consolidated_capacity = 2;
  RadioImage cons{};
  encodeHeader(p, 2, s, cons);
  EXPECT_EQ(cons[FH_OPTIONS] & OPT_ALT_CONTROL, 0);
  EXPECT_EQ(cons[FH_SWITCHES], 0x03);
}

// ---- Channels

struct CountCase {
  int n;
  std::vector<int> in_use;  // channels (0-based) with a receive frequency
  int expected;
};

// The count is the position of the last used channel, not the number of used ones: channels 1 and
// 6 in use give 6, and a single channel 2 gives 2. With no channel in use the result is still 1.
TEST(ChannelsInUse, CountsDownFromNToTheLastUsedChannel) {
  const CountCase cases[] = {
      {16, {0}, 1}, {16, {}, 1}, {2, {0, 1}, 2}, {8, {0, 5}, 6},
      {8, {0, 9}, 1},  // channels past n do not count
      {16, {15}, 16}, {2, {1}, 2},
  };
  for (const CountCase& c : cases) {
    Personality p;
    for (int i : c.in_use) p.channels[i].rx_mhz = 151.0;
    EXPECT_EQ(channelsInUse(p, c.n), c.expected) << c.n;
  }
}

// The argument n decides how many channel records are written, whatever the record's radio type,
// while header byte 0x14 counts only up to the last used channel. A written but empty channel
// therefore differs from an unwritten one: it holds the high power byte and a checksum.
TEST(Channels, OnlyChannelOneInUse) {
  Personality p = twoChannelRecord();
  ImageBuffers images;
  encodeImage(p, 8, EncodeSettings{}, images);
  EXPECT_EQ(images.full[FH_CHANNEL_COUNT], 1);
  std::vector<std::uint8_t> ch1 = {0x28, 0x02, 0x67, 0x03, 0, 0, 0, 0x28,
                                   0x01, 0xDA, 0x33, 0, 0, 1, 0, 0};
  // The last byte brings the sum of all 16 bytes to 0 modulo 256. An empty channel with only the
  // power byte 1 thus ends in 0xFF.
  ch1[15] = imageChecksum({ch1.data(), 15});
  EXPECT_EQ(bytesAt(images.full, 0x020, 16), ch1);
  // Channels 2..8: no frequencies, high power, checksum 0xFF; 9..16 stay 0.
  std::vector<std::uint8_t> empty = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xFF};
  for (int i = 1; i < 8; ++i) EXPECT_EQ(bytesAt(images.full, fullChannelOffset(i), 16), empty) << i;
  for (int i = 8; i < 16; ++i) {
    EXPECT_EQ(bytesAt(images.full, fullChannelOffset(i), 16), std::vector<std::uint8_t>(16, 0)) << i;
  }
}

// A Tonegate value is split in two: 0x29E puts 0x9E in byte 4 and its upper 2 in the low half of
// byte 5, next to the flags. The transmit side uses bytes 11 and 12 in the same way. The one STE
// setting appears on both sides, as 0x20 in byte 5 and in byte 12.
TEST(Channels, TonegateAndOptionBits) {
  Personality p = twoChannelRecord();
  ChannelEntry& e = p.channels[0];
  e.rx_tg_kind = TG_TONE;
  e.rx_tg_value = 670;  // 67.0 Hz = 0x29E
  e.tx_tg_kind = TG_INVERTED_CODE;
  e.tx_tg_value = 0x013;
  e.ste = 1;
  e.dtmf = 1;
  e.ani = 1;
  e.busy_lockout = 1;
  e.power_bits = PWR_LOW;
  ImageBuffers images;
  encodeImage(p, 2, EncodeSettings{}, images);
  const std::uint8_t* r = images.full.data() + 0x020;
  EXPECT_EQ(r[4], 0x9E);
  EXPECT_EQ(r[5], 0x22);         // value bits 11-8, STE
  EXPECT_EQ(r[11], 0x13);
  EXPECT_EQ(r[12], 0x80 | 0x40 | 0x20 | 0x10);  // DTMF, digital, STE, inverted
  EXPECT_EQ(r[13], 0);          // low power
  EXPECT_EQ(r[14], 0x03);
}

struct Tq4ByteCase {
  const char* what;
  bool not_kt;
  std::uint8_t table, ind, grp, spr, qck;
  std::uint8_t full, standard;
};

// Bit 0x80 marks a table not in KT format and 0x10 marks table 2. Quick has no effect in KT format
// and super none outside it, so the last two rows count as nothing on. In that state the full
// layout keeps its format and table bits, while the Standard byte becomes 0.
TEST(Channels, Tq4DecodeBits) {
  const Tq4ByteCase cases[] = {
      {"KT, all", false, 0, 1, 1, 1, 1, 0x07, 0x07},
      {"KT table 2, super only", false, 1, 0, 0, 1, 0, 0x14, 0x14},
      {"not KT, group and quick", true, 0, 0, 1, 0, 1, 0x8C, 0x8C},
      {"not KT table 2, nothing on", true, 1, 0, 0, 1, 0, 0x90, 0x00},
      {"KT table 2, nothing on", false, 1, 0, 0, 0, 1, 0x10, 0x00},
  };
  for (const Tq4ByteCase& c : cases) {
    Personality p = twoChannelRecord();
    p.tq4_table1_not_kt = p.tq4_table2_not_kt = c.not_kt ? 1 : 0;
    ChannelEntry& e = p.channels[0];
    e.tq4_table = c.table;
    e.tq4_individual = c.ind;
    e.tq4_group = c.grp;
    e.tq4_super = c.spr;
    e.tq4_quick = c.qck;
    ImageBuffers images;
    encodeImage(p, 2, EncodeSettings{}, images);
    convertToStandard(p, images.full, images.standard);
    EXPECT_EQ(images.full[0x026], c.full) << c.what;
    EXPECT_EQ(images.standard[0x016], c.standard) << c.what;
  }
}

struct XtalCase {
  double rx_mhz;
  bool expected;
};

// With own_plus_nonplus set, the flag comes from the frequency. The upper limit is inclusive:
// 136.580 MHz still matches and 136.581 MHz does not.
TEST(Channels, XtalFlagFromTableAOnTwoChannelRecordWithoutPlus) {
  const XtalCase cases[] = {{136.540, true}, {136.560, true}, {136.580, true}, {136.581, false},
                            {151.805, false}};
  for (const XtalCase& c : cases) {
    Personality p = twoChannelRecord();
    p.channels[0].rx_mhz = c.rx_mhz;
    EncodeSettings s;
    s.own_plus_nonplus = true;
    ImageBuffers images;
    encodeImage(p, 2, s, images);
    EXPECT_EQ((images.full[0x025] & 0x80) != 0, c.expected) << c.rx_mhz;
  }
}

// Channel 1 is on a frequency that table A would match but gets no flag, while channel 2 gets one
// from its power bits without having a frequency at all. Here the record alone decides.
TEST(Channels, XtalFlagFromTheEditorsChoiceOutsideTheTableRules) {
  Personality p = twoChannelRecord();
  p.plus_installed = 1;  // not own_plus_nonplus, not Consolidated: the editor's bit
  p.channels[0].rx_mhz = 136.560;
  p.channels[1].power_bits = PWR_XTAL;
  ImageBuffers images;
  encodeImage(p, 2, EncodeSettings{}, images);
  EXPECT_EQ(images.full[0x025] & 0x80, 0);
  EXPECT_EQ(images.full[0x035] & 0x80, 0x80);
}

// For a scan record the table overrules the record both ways: channel 1 gains the flag with its
// bit clear, and channel 2 loses it although PWR_XTAL is set, because its frequency is only in
// table A.
TEST(Channels, XtalFlagFromTableBOnScanRecords) {
  Personality p = twoChannelRecord();
  p.radio_type = RT_SCAN;
  p.plus_installed = 1;
  p.channels[0].rx_mhz = 151.170;  // window 151.162-151.202 of table B
  p.channels[0].power_bits = 0;
  p.channels[1].rx_mhz = 136.560;  // table A only
  p.channels[1].power_bits = PWR_XTAL;
  ImageBuffers images;
  encodeImage(p, 16, EncodeSettings{}, images);
  EXPECT_EQ(images.full[0x025] & 0x80, 0x80);
  EXPECT_EQ(images.full[0x035] & 0x80, 0);
}

// Only two channels are encoded, yet the Standard image must hold eight complete records. The
// conversion has to fill channels 3 to 8 even though their full records are still zero.
TEST(Channels, StandardChannelWithoutFrequencies) {
  Personality p = twoChannelRecord();
  ImageBuffers images;
  EncodeSettings s;
  s.standard_radio = true;
  encodeImage(p, 2, s, images);
  convertToStandard(p, images.full, images.standard);
  for (int i = 1; i < 8; ++i) {
    std::vector<std::uint8_t> want(16, 0);
    want[13] = 1;
    want[15] = 0xFF;
    EXPECT_EQ(bytesAt(images.standard, stdChannelOffset(i), 16), want) << i;
  }
}

// Channel 6 is past n, so its bits can only come from the record. Byte 12 is 0x20 for STE plus
// 0x10 for inverted, without the 0x40 digital bit that an encoded channel has. Low power leaves
// byte 13 at 0, and 0x30 + 0xD0 = 0x100 closes the checksum.
TEST(Channels, StandardChannelKeepsSteAndInvertedBitsOfUnencodedChannels) {
  Personality p = twoChannelRecord();
  p.channels[5].ste = 1;
  p.channels[5].tx_tg_kind = TG_INVERTED_CODE;
  p.channels[5].power_bits = PWR_LOW;
  ImageBuffers images;
  encodeImage(p, 2, EncodeSettings{}, images);
  convertToStandard(p, images.full, images.standard);
  std::vector<std::uint8_t> want(16, 0);
  want[12] = 0x30;
  want[15] = 0xD0;
  EXPECT_EQ(bytesAt(images.standard, stdChannelOffset(5), 16), want);
}

// The count is 5 because channel 5 is the last one used, with the gap at 2 to 4 included. The
// checksum closes the bytes before it: 0x04 + 0x05 + 0xC3 + 0x34 = 0x100.
TEST(StandardHeader, Bytes) {
  Personality p = twoChannelRecord();
  p.radio_type = RT_EIGHT_CHANNEL;
  p.channels[4].rx_mhz = 152.0;
  ImageBuffers images;
  encodeImage(p, 8, EncodeSettings{}, images);
  convertToStandard(p, images.full, images.standard);
  // count 5; cct 4 - 1, backlight, beep; checksum; band 1; size 1; date
  std::vector<std::uint8_t> want = {0x00, 0x04, 0x05, 0xC3, 0x34, 0x01, 0x01, '1',
                                    '2',  '/',  '2',  '3',  '/',  '2',  '6',  0x00};
  EXPECT_EQ(bytesAt(images.standard, 0, 16), want);
  p.cct_steps = 0;
  // The full image still holds the old timer setting, so the new option byte shows that the
  // conversion reads this value from the record.
  convertToStandard(p, images.full, images.standard);
  EXPECT_EQ(images.standard[SH_OPTIONS], 0xCF);  // no timer: 0xF
}

// ---- The transmit Tonegate fix

TEST(TxTonegateFix, EightChannelPlusImageGetsThePlaceholderInEveryEmptyChannel) {
  Personality p = twoChannelRecord();
  p.radio_type = RT_EIGHT_CHANNEL;
  p.plus_installed = 1;
  ImageBuffers images;
  encodeImage(p, 8, EncodeSettings{}, images);
  applyTxTonegateFix(p, TX_FIX_ALL, images.full);
  // Channels 9 to 16 were not encoded and are all zero, power byte included. The fix must still
  // write the value 100 and a fresh checksum there: 0x64 + 0x9C = 0x100.
  for (int i = 8; i < 16; ++i) {
    EXPECT_EQ(images.full[fullChannelOffset(i) + 11], 0x64) << i;
    EXPECT_EQ(images.full[fullChannelOffset(i) + 15], 0x9C) << i;
  }
}

// Covers three outcomes: channel 1 has its own tone and stays as it was, channel 2 gets the
// placeholder without losing its flag bits, and channel 3 is skipped because its mask character is
// not 'F'.
TEST(TxTonegateFix, LeavesChannelsWithATonegateOrAnOverride) {
  Personality p = twoChannelRecord();
  p.plus_installed = 1;
  p.channels[0].tx_tg_kind = TG_TONE;
  p.channels[0].tx_tg_value = 670;
  p.channels[1].dtmf = 1;
  p.channels[1].ste = 1;
  ImageBuffers images;
  encodeImage(p, 2, EncodeSettings{}, images);
  RadioImage before = images.full;
  TxFixMask mask = TX_FIX_ALL;
  mask[2] = 'O';
  applyTxTonegateFix(p, mask, images.full);
  EXPECT_EQ(bytesAt(images.full, 0x020, 16), bytesAt(before, 0x020, 16));
  EXPECT_EQ(images.full[0x030 + 11], 0x64);
  EXPECT_EQ(images.full[0x030 + 12], 0xA0);  // DTMF and STE kept
  EXPECT_EQ(bytesAt(images.full, 0x040, 16), bytesAt(before, 0x040, 16));
}

// ---- Code re-derivation and clean-up

TEST(RederiveCodeValues, InvertedCodeIsTakenFromItsNumber) {
  Personality p = twoChannelRecord();  // VHF
  ChannelEntry& e = p.channels[0];
  e.tx_tg_kind = TG_INVERTED_CODE;
  setFieldText(e.tx_tg_text, "I023");
  e.tx_tg_value = 0xA000 | 39;  // I023 without PLUS: the value of 047
  p.plus_installed = 1;
  rederiveCodeValues(p, false);
  EXPECT_EQ(e.tx_tg_value, 0xA000 | 19);  // with PLUS: the value of 023, bits 12-15 kept
}

TEST(RederiveCodeValues, ReceiveCodeOnUhfFollowsTheReceiveRule) {
  Personality p = twoChannelRecord();
  p.band = 3;
  ChannelEntry& e = p.channels[0];
  e.rx_tg_kind = TG_CODE;
  setFieldText(e.rx_tg_text, "023");
  e.rx_tg_value = 39;  // UHF without PLUS: inverse
  p.plus_installed = 1;
  rederiveCodeValues(p, false);
  EXPECT_EQ(e.rx_tg_value, 19);  // UHF with PLUS: plain
}

// The second argument matters when the texts are empty: with false, the transmit 39 would be read
// as code 047 instead of 023.
TEST(RederiveCodeValues, EmptyTextTakesTheCodeFromTheValueWord) {
  // A record read from a PLUS radio: texts empty, transmit 023 stored as the value of 047.
  Personality p = twoChannelRecord();
  ChannelEntry& e = p.channels[0];
  e.tx_tg_kind = TG_CODE;
  e.tx_tg_value = 39;
  e.rx_tg_kind = TG_INVERTED_CODE;
  e.rx_tg_value = 19;  // receive I023 on VHF with PLUS: plain, the value of 023
  p.plus_installed = 0;
  rederiveCodeValues(p, true);
  EXPECT_EQ(e.tx_tg_value, 19);  // 023 without PLUS: plain
  EXPECT_EQ(e.rx_tg_value, 39);  // I023 without PLUS: inverse
}

TEST(RederiveCodeValues, BandsAbove5LeaveTheReceiveWord) {
  Personality p = twoChannelRecord();
  p.band = 6;
  p.channels[0].rx_tg_kind = TG_CODE;
  setFieldText(p.channels[0].rx_tg_text, "023");
  p.channels[0].rx_tg_value = 1234;
  rederiveCodeValues(p, false);
  EXPECT_EQ(p.channels[0].rx_tg_value, 1234);
}

// Code 144 is octal for 100, the same number as the 10.0 Hz placeholder, so only the kind tells
// them apart. Removing the tone clears the kind, the text and the low 12 bits of the value word,
// but keeps bits 12 to 15.
TEST(CleanTxMarkers, PlaceholderToneGoesCode144Stays) {
  Personality p = twoChannelRecord();
  p.plus_installed = 1;
  p.channels[0].tx_tg_kind = TG_TONE;
  p.channels[0].tx_tg_value = 0x5000 | 100;
  setFieldText(p.channels[0].tx_tg_text, "10.0");
  p.channels[1].tx_tg_kind = TG_CODE;
  p.channels[1].tx_tg_value = 100;  // code 144
  setFieldText(p.channels[1].tx_tg_text, "144");
  p.channels[2].tx_tg_kind = TG_INVERTED_CODE;
  p.channels[2].tx_tg_value = 100;  // I363
  p.channels[8].tx_tg_kind = TG_TONE;
  p.channels[8].tx_tg_value = 100;  // beyond channel 8
  cleanTxMarkers(p);
  EXPECT_EQ(p.channels[0].tx_tg_kind, TG_NONE);
  EXPECT_EQ(p.channels[0].tx_tg_value, 0x5000);
  EXPECT_EQ(p.channels[0].tx_tg_text, (std::array<char, 6>{}));
  EXPECT_EQ(p.channels[1].tx_tg_kind, TG_CODE);
  EXPECT_EQ(p.channels[1].tx_tg_value, 100);
  EXPECT_EQ(p.channels[2].tx_tg_kind, TG_INVERTED_CODE);
  EXPECT_EQ(p.channels[8].tx_tg_kind, TG_TONE);
}

// The same 10.0 Hz tone must stay when either condition fails: a two-channel record without PLUS,
// or a scan record with it.
TEST(CleanTxMarkers, OnlyOnTwoAndEightChannelPlusRecords) {
  for (auto [type, plus] : {std::pair{RT_TWO_CHANNEL, 0}, std::pair{RT_SCAN, 1}}) {
    Personality p = twoChannelRecord();
    p.radio_type = type;
    p.plus_installed = static_cast<std::uint8_t>(plus);
    p.channels[0].tx_tg_kind = TG_TONE;
    p.channels[0].tx_tg_value = 100;
    cleanTxMarkers(p);
    EXPECT_EQ(p.channels[0].tx_tg_kind, TG_TONE);
  }
}

// ---- Talkaround channels of the 2-or-4-channel Consolidated radio

TEST(Talkaround, ChannelsThreeAndFourTransmitOnTheReceiveFrequency) {
  Personality p = twoChannelRecord();
  p.plus_installed = 1;
  p.channels[0].rx_mhz = 151.805;
  p.channels[0].tx_mhz = 156.000;
  p.channels[0].rx_tg_kind = TG_TONE;
  p.channels[0].rx_tg_value = 670;
  p.channels[1].rx_mhz = 152.000;  // receive only
  p.channels[1].tx_mhz = 0;
  p.channels[2].rx_mhz = 160.0;  // the user's channel 3 survives the encoding
  Personality before = p;
  EncodeSettings s;
  s.consolidated = true;
  s.consolidated_capacity = 2;
  ImageBuffers images;
  encodeImage(p, 2, s, images);
  EXPECT_EQ(p, before);
  EXPECT_EQ(images.full[FH_CHANNEL_COUNT], 2);
  // Channel 3: channel 1 with its receive frequency and tone on transmit.
  EXPECT_EQ(bytesAt(images.full, 0x040, 7), bytesAt(images.full, 0x020, 7));
  EXPECT_EQ(bytesAt(images.full, 0x047, 4), (std::vector<std::uint8_t>{0x28, 0x01, 0xDA, 0x33}));
  EXPECT_EQ(images.full[0x04B], 0x9E);
  EXPECT_EQ(images.full[0x04C] & 0x0F, 0x02);
  // Channel 4: a plain copy of channel 2.
  EXPECT_EQ(bytesAt(images.full, 0x050, 16), bytesAt(images.full, 0x030, 16));
}

// On UHF with PLUS the same code has different values on receive and transmit, so copying the
// receive value 19 to the transmit side would send another code. The pass without text makes the
// encoder recover the code number from the value word.
TEST(Talkaround, UhfReceiveCodeBecomesTheTransmitValueOfTheSameCode) {
  for (bool with_text : {true, false}) {
    Personality p = twoChannelRecord();
    p.band = 3;
    p.plus_installed = 1;
    p.channels[0].rx_mhz = 453.100;
    p.channels[0].tx_mhz = 458.100;
    p.channels[0].rx_5k_raster = 0;
    p.channels[0].tx_5k_raster = 0;
    p.channels[0].rx_tg_kind = TG_CODE;
    p.channels[0].rx_tg_value = 19;  // receive 023 on UHF with PLUS: plain
    if (with_text) setFieldText(p.channels[0].rx_tg_text, "023");
    p.channels[0].tx_tg_kind = TG_CODE;  // channel 3 keeps channel 1's transmit kind
    p.channels[0].tx_tg_value = 19;
    EncodeSettings s;
    s.consolidated = true;
    s.consolidated_capacity = 2;
    ImageBuffers images;
    encodeImage(p, 2, s, images);
    EXPECT_EQ(images.full[0x04B], 39) << with_text;  // transmit 023 with PLUS: inverse
    EXPECT_EQ(images.full[0x04C] & 0x40, 0x40);
    // 453.100 MHz as a transmit frequency: 36248 = 283 x 128 + 24
    EXPECT_EQ(bytesAt(images.full, 0x047, 4), (std::vector<std::uint8_t>{0x10, 0x01, 0x1B, 0x31}));
  }
}

// The month in std::tm counts from 0 and the year from 1900, so month 0 prints as 01 and year 126
// as 26.
TEST(ProgrammingDate, TwoDigitsEach) {
  std::tm t{};
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_year = 126;
  EXPECT_EQ(programmingDate(t), "01/05/26");
  t.tm_year = 99;
  t.tm_mon = 11;
  t.tm_mday = 31;
  EXPECT_EQ(programmingDate(t), "12/31/99");
}

}  // namespace
}  // namespace mrqp
