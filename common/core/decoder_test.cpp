/*
 * Checks the decoder on memory images built by hand. Each test starts from a nearly blank image,
 * writes a few bytes at literal offsets, runs the reader's whole treatment or a single conversion
 * step, and compares record fields with values worked out beforehand. Which kind of radio an image
 * stands for is settled by the identity passed along, not by its bytes, so the same image can
 * serve as a scan or a plus radio. The clean-up at saving is called separately where a test needs
 * to see the record before and after it.
 */
#include "decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "encoder.h"

namespace mrqp {
namespace {

// Writes the bytes one after another from offset at; the rest of the image keeps its contents.
void put(RadioImage& img, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) img[at++] = b;
}

// A full-layout image of a 16 Channel Scan radio on band 1, as read (before planting).
RadioImage scanImage(int channels) {
  // The kind byte is left at 0, since the reader plants the size and plus bits itself.
  RadioImage img{};
  img[FH_LAYOUT] = FULL_LAYOUT_MARK;
  img[FH_BAND] = 1;
  img[FH_CHANNEL_COUNT] = static_cast<std::uint8_t>(channels);
  return img;
}

// Identity of a 16 channel scan radio: size 2 is planted, so the placeholder is always dropped, no
// warning arises and the 16-bit tone timer applies.
Personality decodeScan(RadioImage img) {
  Personality p;
  personalityFromRead(img, MODEL_CODE_SCAN, 0x05, true, p);
  return p;
}

// ---- Frequencies and raster

TEST(DecodeChannels, Example151805) {
  RadioImage img = scanImage(1);
  // N is 0x267 = 615 and A is 1, so 615 x 64 + 1 = 39361 steps of 5 kHz, 196.805 MHz, less the 45
  // MHz receive offset.
  put(img, 0x020, {0x28, 0x02, 0x67, 0x03});
  // N is 0x1DA = 474 and A is 25: 30361 steps of 5 kHz are 151.805 MHz, with no offset for
  // transmitting.
  put(img, 0x027, {0x28, 0x01, 0xDA, 0x33});
  Personality p = decodeScan(img);
  EXPECT_NEAR(p.channels[0].rx_mhz, 151.805, 1e-9);
  EXPECT_NEAR(p.channels[0].tx_mhz, 151.805, 1e-9);
  EXPECT_EQ(p.channels[0].rx_5k_raster, 1);
  EXPECT_EQ(p.channels[0].tx_5k_raster, 1);
}

// One synthesizer word with the band and reference it is read under; rx_mhz is its value as a
// receive word.
struct RasterCase {
  const char* what;
  int band;
  bool alt_ref;
  SynthBytes word;
  bool is5k;
  double rx_mhz;
};

// The same N and A appear under different dividers, so that only the raster step changes the
// result. For the VHF 6.25 kHz word, 487 x 64 + 33 = 31201 steps make 195.00625 MHz, less 45 MHz.
// For the UHF 12.5 kHz word, 255 x 128 + 8 = 32648 steps make 408.1 MHz, plus 45 MHz.
const RasterCase RASTER_CASES[] = {
    {"zero word", 1, false, {0, 0, 0, 0}, false, 0.0},
    {"VHF 6.25 kHz", 1, false, {0x20, 0x01, 0xE7, 0x43}, false, 150.00625},
    {"VHF alternate 5 kHz (R 0x0A50)", 1, true, {0x29, 0x42, 0x67, 0x03}, true, 151.805},
    {"VHF alternate 6.25 kHz (R 0x0840)", 1, true, {0x21, 0x01, 0xE7, 0x43}, false, 150.00625},
    {"UHF 12.5 kHz", 3, false, {0x10, 0x00, 0xFF, 0x11}, false, 453.100},
    // (N 255, A 8) on the 5 kHz step: 32648 x 5 kHz + 45 MHz
    {"UHF alternate 5 kHz (R 0x0A50)", 3, true, {0x29, 0x40, 0xFF, 0x11}, true, 208.240},
    {"UHF alternate 12.5 kHz (R 0x0420)", 3, true, {0x10, 0x80, 0xFF, 0x11}, false, 453.100},
};

// Calls the two functions directly, as going through an image would also need the header's band
// and reference bits.
TEST(DecodeChannels, RasterRuleAndStep) {
  for (const RasterCase& c : RASTER_CASES) {
    EXPECT_EQ(synthIs5k(c.word, c.band, c.alt_ref), c.is5k) << c.what;
    EXPECT_NEAR(synthMhz(c.word, true, c.band, c.alt_ref), c.rx_mhz, 1e-9) << c.what;
  }
}

// ---- Tonegate

struct TgCase {
  std::uint8_t low, high;
  std::uint16_t value;
  std::int16_t kind;
};

TEST(DecodeChannels, ReceiveTonegate) {
  // Bit 6 of the high byte marks a code and bit 4 its inversion. The last case has the code mark
  // but value 0, which must come out as no Tonegate.
  const TgCase cases[] = {
      {0x9E, 0x02, 670, TG_TONE},
      {0x13, 0x40, 0x013, TG_CODE},
      {0x13, 0x50, 0x013, TG_INVERTED_CODE},
      {0x00, 0x40, 0, TG_NONE},
  };
  for (const TgCase& c : cases) {
    RadioImage img = scanImage(1);
    put(img, 0x024, {c.low, c.high});
    Personality p = decodeScan(img);
    EXPECT_EQ(p.channels[0].rx_tg_value, c.value);
    EXPECT_EQ(p.channels[0].rx_tg_kind, c.kind);
  }
}

TEST(DecodeChannels, ChannelBits) {
  RadioImage img = scanImage(1);
  put(img, 0x024, {0x00, 0xA0});  // Xtal, STE
  img[0x020 + 6] = 0x8D;          // not KT: individual, group (bit 2), quick
  img[0x020 + 12] = 0x80;         // DTMF
  img[0x020 + 13] = 0;            // low power
  // Both option bits at once: ANI and busy lockout.
  img[0x020 + 14] = 0x03;
  Personality p = decodeScan(img);
  const ChannelEntry& e = p.channels[0];
  EXPECT_EQ(e.power_bits, PWR_LOW | PWR_XTAL);
  EXPECT_EQ(e.ste, 1);
  EXPECT_EQ(e.dtmf, 1);
  EXPECT_EQ(e.ani, 1);
  EXPECT_EQ(e.busy_lockout, 1);
  EXPECT_EQ(e.tq4_individual, 1);
  EXPECT_EQ(e.tq4_group, 1);
  EXPECT_EQ(e.tq4_quick, 1);
  // Bit 2 was counted as group above, so it must not show up as super as well.
  EXPECT_EQ(e.tq4_super, 0);
  // The channel's table bit is clear, so the mark goes to table 1 and leaves table 2 alone.
  EXPECT_EQ(p.tq4_table1_not_kt, 1);
  EXPECT_EQ(p.tq4_table2_not_kt, 0);
  // Decoding sets the value and kind but leaves the text form empty.
  EXPECT_EQ(p.channels[0].tx_tg_text, (std::array<char, 6>{}));
}

// ---- The placeholder and the warning

RadioImage plusImage() {
  // The bytes match a scan image; the identity in decodePlus8 makes it a plus radio.
  RadioImage img = scanImage(3);
  return img;
}

// Version 0x32 stands for an 8 channel plus radio read in the full layout. Pass report to see the
// warning flag as well.
Personality decodePlus8(RadioImage img, DecodeReport* report = nullptr) {
  Personality p;
  DecodeReport r = personalityFromRead(img, MODEL_CODE_V6, 0x32, false, p);
  if (report) *report = r;
  return p;
}

TEST(Placeholder, PlusRadioWarnsOnceAndKeepsThePlaceholder) {
  RadioImage img = plusImage();
  // All three channels get a transmit frequency, without which a missing Tonegate would not be
  // reported.
  for (int i = 0; i < 3; ++i) put(img, fullChannelOffset(i) + 7, {0x28, 0x01, 0xDA, 0x33});
  img[fullChannelOffset(2) + 11] = 100;  // the 10 Hz tone on channel 3
  DecodeReport report;
  Personality p = decodePlus8(img, &report);
  EXPECT_TRUE(report.tx_tonegate_warning);  // channels 1 and 2: one warning
  // Decoding keeps the placeholder on a plus channel that transmits; it goes at saving, as checked
  // below.
  EXPECT_EQ(p.channels[2].tx_tg_value, 100);
  EXPECT_EQ(p.channels[2].tx_tg_kind, TG_TONE);
  cleanTxTonesAtSaving(p);
  EXPECT_EQ(p.channels[2].tx_tg_kind, TG_NONE);
  EXPECT_EQ(p.channels[2].tx_tg_value, 0);
}

TEST(Placeholder, PlusRadioWithoutTransmitFrequencyDropsThePlaceholder) {
  RadioImage img = plusImage();
  // The transmit word stays zero, so the placeholder is dropped during decoding already, before
  // any clean-up. The two empty channels after it must not raise the warning either.
  img[0x020 + 11] = 100;
  DecodeReport report;
  Personality p = decodePlus8(img, &report);
  EXPECT_FALSE(report.tx_tonegate_warning);
  EXPECT_EQ(p.channels[0].tx_tg_kind, TG_NONE);
}

TEST(Placeholder, ScanRadioDropsThePlaceholderToneButKeepsCode144) {
  RadioImage img = scanImage(2);
  img[0x020 + 11] = 100;           // 10.0 Hz tone
  // Same low byte as channel 1, but the digital bit makes it a code, and the placeholder test must
  // let it through.
  put(img, 0x030 + 11, {100, 0x40});  // code 144 (radio value 100)
  Personality p = decodeScan(img);
  EXPECT_EQ(p.channels[0].tx_tg_kind, TG_NONE);
  EXPECT_EQ(p.channels[0].tx_tg_value, 0);
  EXPECT_EQ(p.channels[1].tx_tg_kind, TG_CODE);
  EXPECT_EQ(p.channels[1].tx_tg_value, 100);
}

TEST(Placeholder, SavingKeepsCode144OnAPlusRecord) {
  RadioImage img = plusImage();
  // The transmit frequencies make these ordinary plus channels, so nothing is dropped while
  // decoding and the clean-up alone is tested.
  for (int i = 0; i < 2; ++i) put(img, fullChannelOffset(i) + 7, {0x28, 0x01, 0xDA, 0x33});
  put(img, 0x020 + 11, {100, 0x40});  // 144
  put(img, 0x030 + 11, {100, 0x50});  // I363
  Personality p = decodePlus8(img);
  cleanTxTonesAtSaving(p);
  EXPECT_EQ(p.channels[0].tx_tg_kind, TG_CODE);
  EXPECT_EQ(p.channels[0].tx_tg_value, 100);
  EXPECT_EQ(p.channels[1].tx_tg_kind, TG_INVERTED_CODE);
}

// ---- Header, dialing table, tones

TEST(DecodeHeader, DialRecordStarOneTwo) {
  RadioImage img = scanImage(1);
  // 0xFA is a star because it stands first; the zero byte after the third digit ends the text.
  put(img, 0x1D0, {0xFA, 0xF1, 0xF2});
  // The three time bytes follow the 13 digits, each in units of 100 ms.
  put(img, 0x1DD, {3, 2, 1});
  Personality p = decodeScan(img);
  EXPECT_EQ(fieldText(p.dial_table[0].digits), "*12");
  EXPECT_EQ(p.dial_table[0].start_gap_ms, 300);
  EXPECT_EQ(p.dial_table[0].digit_len_ms, 200);
  EXPECT_EQ(p.dial_table[0].gap_ms, 100);
  // The pad is filled from the first time byte, here 3, whose zero high nibble gives NUL.
  EXPECT_EQ(p.dial_table[0].pad, 0);
}

TEST(DecodeHeader, Fields) {
  RadioImage img = scanImage(1);
  put(img, 0x02, {0xD7});                   // cct 7, alt ref, backlight, beep
  // Priority channel 4, scan bits 0x1D, home byte 0x33, hang time 30 and band 3. The home channel
  // is expected as 0x13, since the mask drops bit 5.
  put(img, 0x05, {0x04, 0x10, 0x1D, 0x33, 30, 3});
  put(img, 0x0B, {'0', '1', '/', '0', '2', '/', '0', '3', 0});
  put(img, 0x15, {0x70, 0x39, 0xC0, 0x5D, 20, 0xA5, 0x3F, 0x07});
  // The switches byte: talkaround and high/low power, which join the beep in option_bits.
  img[0x1D] = 0x03;
  Personality p = decodeScan(img);
  EXPECT_EQ(p.cct_steps, 7);
  EXPECT_EQ(p.alt_ref_osc, 1);
  EXPECT_EQ(p.alt_control, 0);
  EXPECT_EQ(p.backlight, 1);
  EXPECT_EQ(p.option_bits, OPT_ALERT_BEEP | OPT_TALKAROUND | OPT_HILO_POWER);
  EXPECT_EQ(p.priority1_channel, 4);
  EXPECT_EQ(p.scan_prog_mode, 1);
  EXPECT_EQ(p.scan_tx_receive, 1);
  EXPECT_EQ(p.scan_ptt_hang, 1);
  EXPECT_EQ(p.scan_tonegate, 1);
  EXPECT_EQ(p.home_channel, 0x13);
  EXPECT_EQ(p.scan_hang_tenths, 30.0f);
  EXPECT_EQ(p.band, 3);
  EXPECT_EQ(fieldText(p.last_programmed), "01/02/03");
  EXPECT_EQ(p.ani_code, 12345);
  EXPECT_EQ(p.ani_delay_steps, 20);
  EXPECT_EQ(p.ani_at_end, 1);
  EXPECT_EQ(p.monitor_squelch, 0);
  EXPECT_EQ(p.tonegate_auto, 1);
  EXPECT_EQ(p.priority1_beep, 0);
  EXPECT_EQ(p.tq4_powerup_monitor, 1);
  EXPECT_EQ(p.tq4_beep_volume, 1);
  // From the byte 0x3F: the low nibble holds the repeats, the high nibble the gap.
  EXPECT_EQ(p.emergency_repeats, 15);
  EXPECT_EQ(p.emergency_gap, 3);
  EXPECT_EQ(p.home_enabled, 1);
  EXPECT_EQ(p.emergency_enabled, 1);
  EXPECT_EQ(p.emergency_beep, 1);
  // The image has 0x07 in the kind byte, with neither size nor plus bits, so these two values can
  // come only from planting. The low three bits supply the home and emergency fields above.
  EXPECT_EQ(p.radio_type, 2);      // planted
  EXPECT_EQ(p.plus_installed, 1);  // planted
  EXPECT_EQ(p.current_format, 1);
}

TEST(DecodeTones, FullRecordOf1000Hz) {
  RadioImage img = scanImage(1);
  // Reload 0xFF66, low byte first: 0xFFFF - 0xFF66 = 153 counts.
  put(img, 0x140, {0x66, 0xFF});
  // The fraction has its high byte first: 0x176F = 5999, which makes 153.5999 counts.
  put(img, 0x14A, {0x17, 0x6F});
  Personality p = decodeScan(img);
  EXPECT_NEAR(p.tq4_table1_tones[0], 1000.0, 0.001);
  // The exact period, to catch a changed tick or factor that the tolerance above might let pass.
  EXPECT_DOUBLE_EQ(p.tq4_table1_tones[0], 1.0 / (153.5999 * 6.0 * (1.0 / 921600.0)));
  // A record left blank has no tone.
  EXPECT_EQ(p.tq4_table1_tones[1], 0.0);
}

TEST(DecodeTones, TableNotInKtFormatEndsWithToneD0) {
  RadioImage img = scanImage(1);
  img[0x020 + 6] = 0x90;  // channel 1 uses table 2, not KT
  // All four records hold the same 1000 Hz tone, so a zero in the last one shows the rule at work
  // and not missing data.
  for (int k = 0; k < 4; ++k) put(img, 0x190 + 16 * k, {0x66, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x17, 0x6F});
  Personality p = decodeScan(img);
  EXPECT_NEAR(p.tq4_table2_tones[2], 1000.0, 0.001);
  EXPECT_EQ(p.tq4_table2_tones[3], 0.0);
  EXPECT_NEAR(p.tq4_table1_tones[3], 0.0, 0.0);
}

TEST(DecodeTones, ZeroPeriodGivesNoTone) {
  RadioImage img = scanImage(1);
  // The low reload byte is not 0, so the blank-record check lets this through and the guard
  // against dividing by zero has to act.
  put(img, 0x140, {0xFF, 0xFF});  // e 0, fraction 0
  Personality p = decodeScan(img);
  EXPECT_EQ(p.tq4_table1_tones[0], 0.0);
}

// ---- Standard radios

RadioImage standardImage() {
  // A two channel Standard memory. Channels start at 0x010 here, not at 0x020, and some bytes are
  // filled on purpose to show that they are not carried over.
  RadioImage s{};
  put(s, 0, {0x00, 0x04, 0x02, 0xC3, 0x35, 0x01, 0x00, '1', '2', '/', '2', '3', '/', '2', '6', 0});
  // The last byte, 0x55, lies past the power byte and must not reach the ANI or lockout flags.
  put(s, 0x010, {0x28, 0x02, 0x67, 0x03, 0x9E, 0x02, 0x00, 0x28, 0x01, 0xDA, 0x33, 0, 0, 1, 0x55});
  put(s, 0x020, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x00, 0xD0});
  put(s, 0x030, {0x28, 0x02, 0x67, 0x03});  // channel 3: past the count
  // Table 1 tone A: 1000 Hz on the Standard timer (e 113, f 7777, j 1)
  put(s, 0x140, {0x8E, 0x02, 0x2C, 0x00, 0x64, 0x01, 0x96, 0x10, 0x28, 0x1E, 0x61});
  put(s, 0x130, {1, 2, 3, 4, 5, 6, 7});
  return s;
}

TEST(DecodeStandard, TwoChannelRadio) {
  Personality p;
  DecodeReport r = personalityFromRead(standardImage(), MODEL_CODE_V6, 0x04, false, p);
  EXPECT_FALSE(r.tx_tonegate_warning);
  EXPECT_EQ(fieldText(p.software_rev), "04");
  EXPECT_EQ(p.radio_type, 0);
  EXPECT_EQ(p.plus_installed, 0);
  // The stored nibble is 3 and the conversion adds one.
  EXPECT_EQ(p.cct_steps, 4);
  EXPECT_EQ(p.backlight, 1);
  EXPECT_EQ(p.option_bits, OPT_ALERT_BEEP);
  EXPECT_EQ(p.band, 1);
  EXPECT_EQ(fieldText(p.last_programmed), "12/23/26");
  EXPECT_NEAR(p.channels[0].rx_mhz, 151.805, 1e-9);
  EXPECT_EQ(p.channels[0].rx_tg_value, 670);
  EXPECT_EQ(p.channels[1].ste, 0);
  EXPECT_EQ(p.channels[1].power_bits, PWR_LOW);
  // Channel 3 holds a receive word in the image, yet it must equal a blank entry, as the count is
  // 2.
  for (int i = 2; i < 16; ++i) EXPECT_EQ(p.channels[i], ChannelEntry{}) << i;
  EXPECT_EQ(p.channels[0].ani, 0);
  EXPECT_EQ(p.home_enabled, 0);
  EXPECT_EQ(p.emergency_enabled, 0);
  EXPECT_EQ(p.dial_table, (std::array<DialEntry, 3>{}));
  EXPECT_EQ(p.ani_code, 0);
  EXPECT_NEAR(p.tq4_table1_tones[0], 1000.0, 0.01);
}

TEST(DecodeStandard, NoTimerIsCct0AndSizeFromTheVersion) {
  RadioImage s = standardImage();
  // 15 is the stored form of no timer: adding one wraps it to 0.
  s[SH_OPTIONS] = 0x0F;
  Personality p;
  // 0x13 is below 0x20, so still a Standard radio, but from 0x10 on the planted size is 1.
  personalityFromRead(s, MODEL_CODE_V6, 0x13, false, p);
  EXPECT_EQ(p.cct_steps, 0);
  EXPECT_EQ(p.radio_type, 1);
  EXPECT_EQ(fieldText(p.software_rev), "13");
}

TEST(DecodeStandard, ToneRecordsMoveIntoTheFullLayout) {
  RadioImage s = standardImage();
  s[0x143] = 0x80;  // a tone below 436 Hz: bit 7 of byte 3 stays behind
  RadioImage f{};
  // Called on its own, because the converted image is not visible through personalityFromRead.
  convertFromStandard(s, f);
  // Full bytes 2-11 are Standard bytes 1-10 (byte 4 without bit 7 of Standard byte 3);
  // the 16-bit reload of bytes 0 and 1 stays 0.
  std::vector<std::uint8_t> want = {0x00, 0x00, 0x02, 0x2C, 0x00, 0x64, 0x01, 0x96,
                                    0x10, 0x28, 0x1E, 0x61, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 0x140, f.begin() + 0x150), want);
  // The timing bytes keep both their place and their order.
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 0x130, f.begin() + 0x137),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
}

// ---- What the reader plants

struct PlantCase {
  // An identity reply and what it must lead to; what names the case in a failure message.
  const char* what;
  std::uint8_t model_code, version;
  bool variant15;
  const char* rev;
  std::uint16_t radio_type;
};

// The table covers each branch of the planting. With 0x31 bits 4 and 5 are both set and bit 4
// decides. With 0xF1 the high nibble shows as '?' in the revision and the size stays 2.
TEST(Planting, RadioKindFromTheIdentity) {
  const PlantCase cases[] = {
      {"16 Channel Scan", MODEL_CODE_SCAN, 0x05, true, "50", 2},
      {"16 Channel Consolidated (0xF)", MODEL_CODE_CONSOLIDATED_RADIO, 0xF1, true, "1?", 2},
      {"2 or 4 Channel Consolidated (bits 4 and 5)", MODEL_CODE_CONSOLIDATED_RADIO, 0x31, true, "13", 0},
      {"8 Channel Consolidated", MODEL_CODE_CONSOLIDATED_RADIO, 0x22, true, "22", 1},
      {"Consolidated, neither bit", MODEL_CODE_CONSOLIDATED_RADIO, 0x42, true, "24", 2},
      {"2 Channel MRQ Plus", MODEL_CODE_V6, 0x23, false, "23", 0},
      {"8 Channel MRQ Plus", MODEL_CODE_V6, 0x32, false, "32", 1},
  };
  for (const PlantCase& c : cases) {
    RadioImage img = scanImage(1);
    // Both size bits are set here, a value none of the cases expects, so they have to be replaced;
    // the low bits must survive.
    img[FH_KIND] = 0x37;  // other bits as the radio sent them
    Personality p;
    personalityFromRead(img, c.model_code, c.version, c.variant15, p);
    EXPECT_EQ(fieldText(p.software_rev), c.rev) << c.what;
    EXPECT_EQ(p.radio_type, c.radio_type) << c.what;
    EXPECT_EQ(p.plus_installed, 1) << c.what;
    EXPECT_EQ(p.home_enabled, 1) << c.what;
    EXPECT_EQ(p.emergency_beep, 1) << c.what;
  }
}

// ---- What the decoding leaves open

TEST(DecodeOpenCases, ChannelCountAbove16DecodesSixteenChannels) {
  // The count byte says 200, while the record has room for 16, so the loop has to stop at the
  // record's size.
  RadioImage img = scanImage(200);
  for (int i = 0; i < 16; ++i) put(img, fullChannelOffset(i), {0x28, 0x02, 0x67, 0x03});
  Personality p = decodeScan(img);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.channels[i].rx_mhz, 151.805, 1e-9) << i;
}

TEST(DecodeOpenCases, OverLongDateIsCutAtTheDateArea) {
  RadioImage img = scanImage(1);
  // Nine letters fill the date area with no NUL, so the length limit alone ends the text.
  for (std::size_t i = 0; i < 9; ++i) img[0x0B + i] = 'A';
  Personality p = decodeScan(img);
  EXPECT_EQ(fieldText(p.last_programmed), "AAAAAAAAA");

  RadioImage s = standardImage();
  // Twenty letters run on from the date at 0x07 into the first channel at 0x010; the nine that lie
  // before it are the ones expected.
  for (std::size_t i = 0; i < 20; ++i) s[0x07 + i] = 'B';
  Personality q;
  personalityFromRead(s, MODEL_CODE_V6, 0x04, false, q);
  EXPECT_EQ(fieldText(q.last_programmed), "BBBBBBBBB");
}

}  // namespace
}  // namespace mrqp
