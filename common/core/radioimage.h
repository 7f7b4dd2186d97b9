#pragma once
// The radio's 512-byte programmable memory. One description of the layout, shared by the
// encoder (personality to image) and the decoder (image to personality): named offsets and
// bit fields of the full layout (16 Channel Scan, Consolidated and MRQ Plus radios) and of
// the Standard layout (MRQ Standard radios).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mrqp {

inline constexpr std::size_t IMAGE_SIZE = 512;
using RadioImage = std::array<std::uint8_t, IMAGE_SIZE>;

// Two's complement of the 8-bit sum of the bytes, so that bytes plus checksum add up to 0.
std::uint8_t imageChecksum(std::span<const std::uint8_t> bytes);

// ---- SynthWord: one synthesizer load word, most significant byte first:
// R x 2^18 + (N mod 1024) x 2^8 + A x 2 + 1. Four zero bytes mean "no frequency".
inline constexpr std::size_t SYNTH_WORD_SIZE = 4;
using SynthBytes = std::array<std::uint8_t, SYNTH_WORD_SIZE>;

struct SynthWord {
  std::uint16_t r = 0;  // reference divider, 14 bits
  std::uint16_t n = 0;  // main counter, 10 bits
  std::uint8_t a = 0;   // swallow counter, 7 bits
};

SynthBytes packSynthWord(const SynthWord& w);
SynthWord unpackSynthWord(std::span<const std::uint8_t, SYNTH_WORD_SIZE> bytes);

// Reference dividers: 12.8 MHz (standard) or 13.2 MHz (alternate) over the channel step.
inline constexpr std::uint16_t R_5K = 0x0A00;
inline constexpr std::uint16_t R_6K25 = 0x0800;
inline constexpr std::uint16_t R_12K5 = 0x0400;
inline constexpr std::uint16_t R_ALT_5K = 0x0A50;
inline constexpr std::uint16_t R_ALT_6K25 = 0x0840;
inline constexpr std::uint16_t R_ALT_12K5 = 0x0420;

// Prescaler modulus: 64 on VHF bands (band 0 and 1), 128 on every other band.
constexpr bool isVhfBand(int band) { return band == 0 || band == 1; }
constexpr int prescaler(int band) { return isVhfBand(band) ? 64 : 128; }

// ---- AniWord: the A.N.I. identity as the radio sends it.
inline constexpr std::size_t ANI_WORD_SIZE = 4;
using AniWord = std::array<std::uint8_t, ANI_WORD_SIZE>;
inline constexpr std::uint8_t ANI_BYTE0_BASE = 0x70;  // plus bits 10-8 of the code
inline constexpr std::uint8_t ANI_BYTE3_BASE = 0x40;  // plus the 6-bit check value
inline constexpr std::uint16_t ANI_CODE_MASK = 0x3FFF;

// ---- Full layout
inline constexpr std::size_t FH_BYTE0 = 0x00;         // 0
inline constexpr std::size_t FH_LAYOUT = 0x01;        // FULL_LAYOUT_MARK
inline constexpr std::size_t FH_OPTIONS = 0x02;       // cct, alt ref, alt control, backlight, beep
inline constexpr std::size_t FH_PRIORITY = 0x05;      // priority 1 channel (1 in select mode)
inline constexpr std::size_t FH_BYTE6 = 0x06;         // FULL_BYTE6_VALUE
inline constexpr std::size_t FH_SCAN = 0x07;          // scan mode and flags
inline constexpr std::size_t FH_HOME = 0x08;          // home channel, bits 4-0
inline constexpr std::size_t FH_HANG = 0x09;          // scan hang time in tenths
inline constexpr std::size_t FH_BAND = 0x0A;
inline constexpr std::size_t FH_DATE = 0x0B;          // MM/DD/YY and the NUL, to 0x13
inline constexpr std::size_t FH_DATE_SIZE = 9;
inline constexpr std::size_t FH_CHANNEL_COUNT = 0x14;  // channels in use, 1..16
inline constexpr std::size_t FH_ANI = 0x15;           // AniWord, to 0x18
inline constexpr std::size_t FH_ANI_DELAY = 0x19;
inline constexpr std::size_t FH_FLAGS = 0x1A;         // A.N.I., monitor, Tonegate, Type-Q4 flags
inline constexpr std::size_t FH_EMERGENCY = 0x1B;     // repeats bits 3-0, gap bits 7-4
inline constexpr std::size_t FH_KIND = 0x1C;          // home, emergency, radio size, PLUS
inline constexpr std::size_t FH_SWITCHES = 0x1D;      // Consolidated 2-channel radio switches
inline constexpr std::size_t FULL_HEADER_SIZE = 0x20;

inline constexpr std::uint8_t FULL_LAYOUT_MARK = 0x03;
inline constexpr std::uint8_t FULL_BYTE6_VALUE = 0x10;

// FH_OPTIONS (and bits 4-7 of SH_OPTIONS)
inline constexpr std::uint8_t OPT_CCT_MASK = 0x0F;
inline constexpr std::uint8_t OPT_ALT_REF = 0x10;
inline constexpr std::uint8_t OPT_ALT_CONTROL = 0x20;
inline constexpr std::uint8_t OPT_BACKLIGHT = 0x40;
inline constexpr std::uint8_t OPT_BEEP = 0x80;
// FH_SCAN
inline constexpr std::uint8_t SCAN_MODE_MASK = 0x03;
inline constexpr std::uint8_t SCAN_TX_RECEIVE = 0x04;
inline constexpr std::uint8_t SCAN_PTT_HANG = 0x08;
inline constexpr std::uint8_t SCAN_TONEGATE = 0x10;
inline constexpr std::uint8_t HOME_CHANNEL_MASK = 0x1F;
// FH_FLAGS, bit 0 to bit 7
inline constexpr std::uint8_t FLAG_ANI_AT_END = 0x01;
inline constexpr std::uint8_t FLAG_MONITOR_SQUELCH = 0x02;
inline constexpr std::uint8_t FLAG_TONEGATE_AUTO = 0x04;
inline constexpr std::uint8_t FLAG_ANI_END_BEEP = 0x08;
inline constexpr std::uint8_t FLAG_PRIORITY1_BEEP = 0x10;
inline constexpr std::uint8_t FLAG_TQ4_POWERUP_MONITOR = 0x20;
inline constexpr std::uint8_t FLAG_TQ4_ALERT_BEEP = 0x40;
inline constexpr std::uint8_t FLAG_TQ4_BEEP_VOLUME = 0x80;
// FH_KIND
inline constexpr std::uint8_t KIND_HOME_ENABLED = 0x01;
inline constexpr std::uint8_t KIND_EMERGENCY_ENABLED = 0x02;
inline constexpr std::uint8_t KIND_EMERGENCY_BEEP = 0x04;
inline constexpr int KIND_SIZE_SHIFT = 4;                // radio_type in bits 5-4
inline constexpr std::uint8_t KIND_SIZE_MASK = 0x30;
inline constexpr std::uint8_t KIND_PLUS = 0x40;
// FH_SWITCHES
inline constexpr std::uint8_t SWITCH_HILO_POWER = 0x01;
inline constexpr std::uint8_t SWITCH_TALKAROUND = 0x02;

inline constexpr std::size_t FULL_CHANNELS = 0x020;   // 16 ChannelRecords
inline constexpr std::size_t RADIO_KEPT_AREA = 0x120;  // 16 bytes the variant-15 radios keep
inline constexpr std::size_t RADIO_KEPT_SIZE = 16;
inline constexpr std::size_t FULL_DIAL = 0x1D0;       // 3 DialRecords

// Type-Q4 tables 1 and 2: 7 timing bytes, then 4 ToneRecords (tones A..D). Both layouts.
inline constexpr std::array<std::size_t, 2> TQ4_TIMING = {0x130, 0x180};
inline constexpr std::size_t TQ4_TIMING_SIZE = 7;
inline constexpr std::array<std::size_t, 2> TQ4_TONES = {0x140, 0x190};
inline constexpr int TQ4_TONE_COUNT = 4;

inline constexpr std::size_t RECORD_SIZE = 16;  // ChannelRecord, ToneRecord, DialRecord

constexpr std::size_t fullChannelOffset(int i) { return FULL_CHANNELS + RECORD_SIZE * i; }
constexpr std::size_t toneOffset(int table, int k) { return TQ4_TONES[table] + RECORD_SIZE * k; }
constexpr std::size_t dialOffset(int k) { return FULL_DIAL + RECORD_SIZE * k; }

// ---- ChannelRecord (16 bytes; the Standard form shares bytes 0-5 and 7-13)
struct ChannelRecord {
  static constexpr std::size_t RX_SYNTH = 0;    // receive SynthWord, bytes 0-3
  static constexpr std::size_t RX_TG_LOW = 4;   // receive value bits 7-0
  static constexpr std::size_t RX_TG_HIGH = 5;  // value bits 11-8, kind bits, STE, Xtal
  static constexpr std::size_t TQ4 = 6;         // Type-Q4 decode bits
  static constexpr std::size_t TX_SYNTH = 7;    // transmit SynthWord, bytes 7-10
  static constexpr std::size_t TX_TG_LOW = 11;
  static constexpr std::size_t TX_TG_HIGH = 12;  // value bits 11-8, kind bits, STE, DTMF
  static constexpr std::size_t POWER = 13;       // 1 = high power
  static constexpr std::size_t OPTIONS = 14;     // A.N.I., busy lock-out (full layout only)
  static constexpr std::size_t CHECKSUM = 15;    // of bytes 0-14

  // bytes 5 and 12
  static constexpr std::uint8_t TG_HIGH_MASK = 0x0F;
  static constexpr std::uint8_t TG_INVERTED = 0x10;  // kind 3
  static constexpr std::uint8_t TG_STE = 0x20;
  static constexpr std::uint8_t TG_DIGITAL = 0x40;   // kinds 1 and 3; clear for a tone
  static constexpr std::uint8_t RX_XTAL = 0x80;      // byte 5
  static constexpr std::uint8_t TX_DTMF = 0x80;      // byte 12
  // byte 14
  static constexpr std::uint8_t OPT_ANI = 0x01;
  static constexpr std::uint8_t OPT_BUSY_LOCKOUT = 0x02;
  // byte 6
  static constexpr std::uint8_t TQ4_INDIVIDUAL = 0x01;
  static constexpr std::uint8_t TQ4_BIT1 = 0x02;   // group (KT format)
  static constexpr std::uint8_t TQ4_BIT2 = 0x04;   // super (KT) or group (not KT)
  static constexpr std::uint8_t TQ4_QUICK = 0x08;  // not KT only
  static constexpr std::uint8_t TQ4_TABLE2 = 0x10;
  static constexpr std::uint8_t TQ4_NOT_KT = 0x80;
};

// ---- ToneRecord of the full layout (all 16 bytes 0 for a tone of 0)
struct ToneRecord {
  static constexpr std::size_t RELOAD_LOW = 0;   // 0xFFFF - e, low byte first
  static constexpr std::size_t RELOAD_HIGH = 1;
  static constexpr std::size_t SPLIT = 8;        // j in bits 7-4
  static constexpr std::size_t FRACTION_HIGH = 10;
  static constexpr std::size_t FRACTION_LOW = 11;
  // The constant bytes 2-7 and 9, as the radios expect them.
  static constexpr std::array<std::uint8_t, 16> CONSTANTS = {
      0, 0, 0x02, 0x2C, 0x00, 0x64, 0x01, 0x96, 0, 0x28, 0, 0, 0, 0, 0, 0};
  static constexpr std::array<bool, 16> IS_CONSTANT = {
      false, false, true, true, true, true, true, true, false, true, false, false,
      false, false, false, false};

  // Standard form
  static constexpr std::size_t STD_RELOAD = 0;      // 8-bit reload
  static constexpr std::size_t STD_LOW_TONE = 3;    // bit 7: tone below 436 Hz
  static constexpr std::uint8_t STD_LOW_TONE_BIT = 0x80;
  static constexpr std::size_t STD_PRESCALE = 4;    // 0x64 above 436 Hz, else 0x48
  static constexpr std::size_t STD_SPLIT = 7;
  static constexpr std::size_t STD_FRACTION_HIGH = 9;
  static constexpr std::size_t STD_FRACTION_LOW = 10;
  static constexpr std::uint8_t STD_PRESCALE_HIGH = 0x64;
  static constexpr std::uint8_t STD_PRESCALE_LOW = 0x48;
  static constexpr double STD_THRESHOLD_HZ = 436.0;
  // Standard bytes 1, 2, 5, 6, 7, 8, 9, 10 are full bytes 2, 3, 6, 7, 8, 9, 10, 11; Standard
  // byte 3 bits 6-0 are full byte 4 bits 6-0.
  static constexpr std::array<std::size_t, 8> STD_COPIED = {1, 2, 5, 6, 7, 8, 9, 10};
  static constexpr std::array<std::size_t, 8> FULL_COPIED = {2, 3, 6, 7, 8, 9, 10, 11};
};

// ---- DialRecord (16 bytes per dialing location)
struct DialRecord {
  static constexpr std::size_t DIGITS = 0;       // bytes 0-12
  static constexpr std::size_t DIGIT_COUNT = 13;
  static constexpr std::size_t START_GAP = 13;   // 100 ms units
  static constexpr std::size_t DIGIT_LEN = 14;
  static constexpr std::size_t GAP = 15;
  static constexpr std::uint8_t DIGIT_BASE = 0xF0;
  static constexpr std::uint8_t STAR = 0xFA;
  static constexpr std::uint8_t HASH = 0xFC;
};

// ---- Standard layout
inline constexpr std::size_t SH_BYTE0 = 0x00;      // 0
inline constexpr std::size_t SH_LAYOUT = 0x01;     // STANDARD_LAYOUT_MARK
inline constexpr std::size_t SH_COUNT = 0x02;      // channels in use, bits 3-0
inline constexpr std::size_t SH_OPTIONS = 0x03;    // cct - 1 (0xF for none), then as FH_OPTIONS
inline constexpr std::size_t SH_CHECKSUM = 0x04;   // of bytes 0x00-0x03
inline constexpr std::size_t SH_BAND = 0x05;
inline constexpr std::size_t SH_SIZE = 0x06;       // radio_type (0 = 2 channels, 1 = 8)
inline constexpr std::size_t SH_DATE = 0x07;       // MM/DD/YY and the NUL, to 0x0F
inline constexpr std::size_t SH_DATE_SIZE = 9;
inline constexpr std::size_t STD_CHANNELS = 0x010;  // 8 ChannelRecords
inline constexpr int STD_CHANNEL_COUNT = 8;
inline constexpr std::uint8_t STANDARD_LAYOUT_MARK = 0x04;

constexpr std::size_t stdChannelOffset(int i) { return STD_CHANNELS + RECORD_SIZE * i; }

}  // namespace mrqp
