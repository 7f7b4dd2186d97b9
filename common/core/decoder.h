#pragma once
// Radio image to personality: what the reader does with the 512 bytes it read, from the
// bits it plants for the decoding to the clean-up of the record before it is saved.
// Nothing here draws on the screen; the one user message is reported to the caller.

#include <cstdint>

#include "personality.h"
#include "radioimage.h"

namespace mrqp {

// Identity reply model codes.
inline constexpr std::uint8_t MODEL_CODE_SCAN = 0x37;          // variant 15
inline constexpr std::uint8_t MODEL_CODE_CONSOLIDATED_RADIO = 0x53;  // variant 15
inline constexpr std::uint8_t MODEL_CODE_V6 = 0x2C;            // variant 6 radios

// The warning of a decoding that found an MRQ Plus channel with a transmit frequency and no
// transmit Tonegate (a MB_WAIT box with these two lines, at most once per decoding).
inline constexpr const char* TX_TG_WARNING_1 =
    "No Tx TG found. Will default to 10Hz tone TG if this";
inline constexpr const char* TX_TG_WARNING_2 = "personality is used to reprogram the radio.";

struct DecodeReport {
  bool tx_tonegate_warning = false;  // show the two warning lines
};

// ---- What the reader sets before decoding.

// software_rev from the version byte: variant 15 low nibble first, variant 6 high first.
void setSoftwareRev(Personality& p, std::uint8_t version, bool variant15);
// After a variant-15 read: the radio kind in header byte 0x1C of the full image.
void plantVariant15Kind(RadioImage& full, std::uint8_t model_code, std::uint8_t version);
// After a variant-6 read of an MRQ Plus radio (version 0x20 or more): byte 0x1C.
void plantPlusKind(RadioImage& full, std::uint8_t version);
// After a variant-6 read of an MRQ Standard radio (version below 0x20): byte 0x06.
void plantStandardSize(RadioImage& standard, std::uint8_t version);

// ---- The decoding. p must hold what the reader set (all zero except radio_type, 2 after
// a variant-15 read and 0 after a variant-6 read, and software_rev). full is changed: for a
// Standard radio it is filled from standard, and the 10.0 Hz placeholder is removed there.
DecodeReport decodeImage(Personality& p, RadioImage& full, const RadioImage& standard,
                         bool plus_read, bool consolidated);

void convertFromStandard(const RadioImage& standard, RadioImage& full);
void decodeHeader(const RadioImage& full, Personality& p);
// Returns whether the transmit Tonegate warning is due.
bool decodeChannels(RadioImage& full, Personality& p, bool consolidated);
void decodeTones(const RadioImage& full, const RadioImage& standard, int table, double tick,
                 Personality& p);  // table 0 or 1

// Frequency (MHz) of a SynthWord as the decoder reads it; 0 for a zero word.
bool synthIs5k(std::span<const std::uint8_t, SYNTH_WORD_SIZE> w, int band, bool alt_ref);
double synthMhz(std::span<const std::uint8_t, SYNTH_WORD_SIZE> w, bool receive, int band,
                bool alt_ref);

// ---- The reader's whole treatment of a memory as read: a fresh record with radio_type and
// software_rev, the planted bits, the decoding. variant15 is true when the radio answered
// on link variant 15 (model codes 0x37 and 0x53). The result is the record before the
// clean-up at saving.
DecodeReport personalityFromRead(const RadioImage& as_read, std::uint8_t model_code,
                                 std::uint8_t version, bool variant15, Personality& out);

// The reader's transmit tone clean-up at saving: on a 2- or 8-channel PLUS record, a
// transmit tone of 10.0 Hz in channels 1-8 becomes no transmit Tonegate. Codes stay.
void cleanTxTonesAtSaving(Personality& p);

}  // namespace mrqp
