#pragma once
// Tonegate tones and digital codes: the digital code table that turns the three-digit code
// numbers into the radio values stored in a channel, the rules that choose which value a
// channel stores, the tone encoding, the converter's shorter code list, and the frequency
// lists behind the "Xtal" setting and the alternate reference oscillator advice.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "personality.h"

namespace mrqp {

// A digital code row. Codes are three octal digits held as the decimal number they spell
// (023 is held as 23); 0 marks an unused alias slot.
struct DigitalCodeRow {
  std::uint16_t code;
  std::uint16_t inverse;
  std::array<std::uint16_t, 4> aliases;
  std::uint16_t radio_value;
};

inline constexpr int DIGITAL_CODE_ROWS = 104;
extern const std::array<DigitalCodeRow, DIGITAL_CODE_ROWS> DigitalCodeTable;

// Both return 0 when the lookup fails; 0 is never a valid code or radio value.
std::uint16_t code_to_value(std::uint16_t code, bool want_inverse);
std::uint16_t value_to_code(std::uint16_t value, bool want_inverse);  // bits 0-11 of value

struct ConverterCodeRow {
  std::uint16_t code;
  std::uint16_t inverse;
  std::uint16_t radio_value;
};
extern const std::array<ConverterCodeRow, DIGITAL_CODE_ROWS> ConverterCodeList;

std::uint16_t list_code_to_value(std::uint16_t code);
std::uint16_t list_inverse_to_value(std::uint16_t code);
std::uint16_t list_value_to_code(std::uint16_t value);
std::uint16_t list_value_to_inverse(std::uint16_t value);

enum class TgSide { TRANSMIT, RECEIVE };

// The want-inverse choice for a code entry of kind 1 (code) or 3 (inverted code) on the
// given side, band (0-1 VHF, 2 and above UHF) and PLUS flag. Callers that must refuse bands
// above 4 do so themselves.
bool codeWantsInverse(TgSide side, int kind, int band, bool plus);

// The radio value to store for code number `code` typed as kind 1 or 3; 0 when it fails.
std::uint16_t storedCodeValue(TgSide side, int kind, std::uint16_t code, int band, bool plus);

// The text shown for a stored code value: "%03u" for kind 1, "I%03u" for kind 3 (000 and
// I000 when no row carries the value).
std::string codeText(TgSide side, int kind, std::uint16_t value, int band, bool plus);

// Tones: stored as the integer part of hz x 10 + 0.5 (tenths of a hertz; negative and NaN
// give 0, large tones saturate at the 12 bits of the value word), shown as the stored number
// times a single-precision 0.1.
std::uint16_t encodeTone(double hz);
float toneHz(std::uint16_t value);  // bits 0-11 of value
std::string toneText(std::uint16_t value);  // "%.1f"

// Frequency lists, each ended by 0.
extern const std::array<double, 109> XtalTableA;  // 2- and 8-channel radios without PLUS
extern const std::array<double, 82> XtalTableB;   // all other radios
extern const std::array<double, 13> AltRefOscTable;

// The table a radio uses: radio_type 0 or 1 without PLUS table A, every other radio table B
// (the writer makes its own choice for Consolidated radios and older records).
std::span<const double> xtalTableFor(int radio_type, bool plus);

// True when the receive frequency needs the "Xtal" setting on this radio.
bool needsXtal(double rx_mhz, int radio_type, bool plus);

// The window of entry t is t to t + 40 kHz in whole hertz (each side rounded to the hertz);
// a table is searched in order up to its terminating 0.
bool inXtalWindow(double entry_mhz, double rx_mhz);
bool inXtalTable(std::span<const double> table, double rx_mhz);

// True when the receive frequency lies near an entry of the alternate reference table.
bool nearAltRefOsc(double rx_mhz);

}  // namespace mrqp
