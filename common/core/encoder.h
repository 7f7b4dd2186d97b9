#pragma once
// Personality to radio image: the full layout, the Standard layout converted from it, the
// transmit Tonegate fix of the MRQ Plus radios, and the changes to the record that the
// programming run saves with it. The arithmetic is the radios' programming arithmetic,
// carried out in the x87 extended format: the results at integer boundaries depend on it.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "personality.h"
#include "radioimage.h"

namespace mrqp {

// The timer ticks of the Type-Q4 tone generators.
inline constexpr double TICK_FULL = 1.0 / 921600.0;      // full-layout radios
inline constexpr double TICK_STANDARD = 3.0 / 2048000.0;  // MRQ Standard radios

// One character per channel: 'F' applies the transmit Tonegate fix to that channel.
using TxFixMask = std::array<char, CHANNEL_COUNT>;
inline constexpr TxFixMask TX_FIX_ALL = {'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F',
                                         'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F'};

// What the encoder needs to know about the radio besides the record.
struct EncodeSettings {
  bool consolidated = false;      // a Consolidated radio was identified
  int consolidated_capacity = 0;  // 2, 8 or 16 for a Consolidated radio
  // radio_type below 2 and plus_installed 0 when the dispatch started (before any handler
  // changed plus_installed)
  bool own_plus_nonplus = false;
  bool standard_radio = false;    // MRQ Standard: Standard tick, Standard tone bytes
};

// The two image buffers of a programming run.
struct ImageBuffers {
  RadioImage full{};
  RadioImage standard{};
};

// Builds the full layout for n channels (2, 8 or 16, or the Consolidated capacity) into
// images.full: header, channels, Type-Q4 timing and tones of table 1, then of table 2. For
// a Standard radio also the Standard tone bytes that only the tones give (into
// images.standard; convertToStandard does the rest). The buffers must be zero on entry.
// Persistent changes to p: tone D of a table not in KT format becomes tone B.
void encodeImage(Personality& p, int n, const EncodeSettings& s, ImageBuffers& images);

// The parts of encodeImage.
void encodeHeader(const Personality& p, int n, const EncodeSettings& s, RadioImage& full);
void encodeChannels(Personality& p, int n, const EncodeSettings& s, RadioImage& full);
void encodeTq4Timing(Personality& p, int table, RadioImage& full);  // table 0 or 1
void encodeTq4Tones(const Personality& p, int table, const EncodeSettings& s,
                    ImageBuffers& images);

// Fills the Standard layout from the full layout and the record (after encodeImage).
void convertToStandard(const Personality& p, const RadioImage& full, RadioImage& standard);

// MRQ Plus radios, after encodeImage: every channel (of all 16) marked 'F' whose transmit
// kind is none gets the 10.0 Hz placeholder tone (value 100) in its record.
void applyTxTonegateFix(const Personality& p, const TxFixMask& mask, RadioImage& full);

// Rewrites bits 0-11 of the Tonegate value words of all 16 channels for the current
// plus_installed, from the code number of each code entry. values_plus is the PLUS flag the
// words were stored under (the record's own flag before the handler changed it); when an
// entry's text holds no code number (records read from a radio have empty texts) the
// number is taken from the value word under that flag, so the code survives.
void rederiveCodeValues(Personality& p, bool values_plus);

// Before the record is saved: on a 2- or 8-channel PLUS record, a transmit tone of 10.0 Hz
// (the placeholder) in channels 1-8 becomes no transmit Tonegate. Digital codes stay.
void cleanTxMarkers(Personality& p);

AniWord makeAniWord(std::uint16_t code);

// The synthesizer word of a frequency (MHz); four zero bytes when mhz is 0.
SynthBytes synthWordFor(double mhz, bool transmit, int band, bool raster_5k, bool alt_ref);

// The Xtal flag of a receive frequency from Xtal table A (true) or B (false).
bool xtalTableMatch(double rx_mhz, bool table_a);

// Channels in use for header byte 0x14: n lowered past the trailing channels without a
// receive frequency; at least 1.
int channelsInUse(const Personality& p, int n);

// The programming date "MM/DD/YY" (year modulo 100) of a local time.
std::string programmingDate(const std::tm& local);
// Sets last_programmed to that text.
void setLastProgrammed(Personality& p, const std::string& date);

}  // namespace mrqp
