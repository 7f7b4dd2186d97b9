#pragma once
// The writer's match between the identified radio and the personality, as data: for every
// model and kind of record the compatibility questions that guard it, and the handler that
// fixes the channel count, brings plus_installed in line with the radio, re-derives the code
// values and chooses the layout and the write sequence. Running a handler's encoding steps
// is pure; the questions' screens and the transfer belong to the writer.

#include <array>
#include <cstdint>
#include <span>

#include "encoder.h"
#include "personality.h"
#include "radioimage.h"

namespace mrqp {

// The writer's identification result.
enum class RadioModel : int {
  NoRadio = 0,
  Scan16 = 1,
  Standard2 = 2,
  Standard8 = 3,
  Plus2 = 4,
  Plus8 = 5,
  Consolidated = 6,
};

// The compatibility questions (MB_YES_NO boxes). After a Y the home and priority checks of
// the question run: the check fails when home_enabled is set and home_channel is above
// home_limit, or when scan_prog_mode is 1 and priority1_channel is above priority_limit.
enum class CompatQuestion : std::uint8_t {
  NONE = 0,
  SCAN_WARNING,          // confirmScanWarning
  TWO_ACTIVE_NO_SCAN,    // confirmTwoActiveNoScan
  TWO_ACTIVE,            // confirmTwoActive
  EIGHT_ACTIVE,          // confirmEightActive
  TWO_AVAILABLE,         // confirmTwoAvailable
  PLUS_DISABLED,         // confirmPlusDisabled
};

inline constexpr int NO_CHECK = -1;

struct CompatQuestionText {
  CompatQuestion id;
  const char* name;   // the question's operation name
  const char* line1;
  const char* line2;  // "" for none
  int home_limit;      // NO_CHECK, or the highest home_channel (0-based) accepted
  int priority_limit;  // NO_CHECK, or the highest fixed priority1_channel accepted
};

extern const std::array<CompatQuestionText, 7> CompatQuestions;  // indexed by CompatQuestion
const CompatQuestionText& questionText(CompatQuestion q);

inline constexpr const char* HOME_INVALID_TEXT = "Home Channel Invalid";
inline constexpr const char* PRIORITY_INVALID_TEXT = "Priority 1 Channel Invalid";

// The check after a Y answer: nullptr when it passes, else the MB_WAIT notice to show (the
// dispatch then stops with status 0).
const char* checkAfterYes(CompatQuestion q, const Personality& p);

enum class RestorePlus : std::uint8_t { NONE, TO_0, TO_1 };
enum class AfterEncoding : std::uint8_t { NONE, CONVERT_TO_STANDARD, TX_TONEGATE_FIX };
enum class WriteSequence : std::uint8_t { FULL_15, FULL_6, STANDARD };

inline constexpr int N_FROM_RADIO = 0;  // H1: 16 on the scan radio, the Consolidated capacity

struct RadioHandler {
  int number;            // H1..H25
  RadioModel radio;      // Scan16 for H1 stands for Scan16 and Consolidated
  int n;                 // channels to encode, or N_FROM_RADIO
  std::uint8_t plus_set_to;  // the radio's own PLUS value
  bool rederive;         // rederiveCodeValues after plus_installed is set
  RestorePlus restore;   // what the write sequence puts back before saving
  AfterEncoding after;
  WriteSequence write;   // writeFullImage (15), writeFullImage (6), writeStandardImage
};

extern const std::array<RadioHandler, 25> RadioHandlers;  // RadioHandlers[k - 1] is Hk
const RadioHandler& radioHandler(int number);                 // 1..25

inline constexpr std::int8_t ANY = -1;
inline constexpr std::int8_t TYPE_OTHER = 3;  // any radio_type above 2

// One case of the dispatch: the first row whose model, radio_type, PLUS and capacity match
// applies. The questions are asked in order (an N answer or a failed check stops with
// status 0); then, with plus_step (Consolidated radios), a record without PLUS gets
// plus_installed 1 and rederiveCodeValues; then the handler runs, or with handler 0 nothing
// is programmed and the status is 1.
struct DispatchCase {
  RadioModel model;
  std::int8_t radio_type;  // 0, 1, 2 or TYPE_OTHER
  std::int8_t plus;        // 0, 1 or ANY
  std::int8_t capacity;    // Consolidated: 2, 8, 16 or ANY
  std::array<CompatQuestion, 2> questions;
  bool plus_step;
  std::uint8_t handler;    // 1..25, 0 = none
};

extern const std::span<const DispatchCase> DispatchCases;

// The case for the radio and record; nullptr for NoRadio or a model outside 1..6 (status 0).
const DispatchCase* findDispatchCase(RadioModel model, int capacity, const Personality& p);

// n for the handler of a case.
int handlerChannelCount(const RadioHandler& h, RadioModel model, int capacity);

// What a programming run knows about its radio.
struct RadioTarget {
  RadioModel model = RadioModel::NoRadio;
  int capacity = 0;             // Consolidated: 2, 8 or 16
  TxFixMask tx_fix_mask = TX_FIX_ALL;
};

struct HandlerRun {
  const RadioHandler* handler = nullptr;
  int n = 0;
  bool restore_plus_to_0 = false;
  bool restore_plus_to_1 = false;
  ImageBuffers images;  // images.full is also the debug image; images.standard for Standard
                        // radios
  // The 512 bytes to send: the Standard layout for Standard radios, else the full layout.
  const RadioImage& toSend() const {
    return handler && handler->write == WriteSequence::STANDARD ? images.standard
                                                                : images.full;
  }
};

// Everything between the last Y answer and the transfer, on the record as it stood when the
// dispatch began: the Consolidated PLUS step, then the handler's steps (restore flags,
// plus_installed, re-derivation, encodeImage, convertToStandard or applyTxTonegateFix).
// c.handler must not be 0. Leaves the area 0x120-0x12F zero (the writer reads a Consolidated
// radio's own bytes into it).
HandlerRun runHandler(Personality& p, const DispatchCase& c, const RadioTarget& t);

// What the write sequence does to the record before it writes the file: the restore flag
// of the handler (to 0 after a full-layout transfer, to 1 after a Standard one) with the
// Tonegate value words derived again for the PLUS value put back, then cleanTxMarkers. The
// result is the record as it is saved: its texts and value words name the same codes.
void prepareRecordForSave(Personality& p, const HandlerRun& run);

}  // namespace mrqp
