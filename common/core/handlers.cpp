/*
 * Matches a personality to the radio it is to be written to, builds the radio's image, and then
 * puts the record back in order for saving. A dispatch row, found from the radio model, record
 * type, PLUS flag and capacity, names the compatibility questions and a handler number; the
 * handler row holds the steps that runHandler carries out. The record itself is changed on the
 * way: its PLUS flag and its stored code words must change together, since the words are only
 * right for one PLUS value. So prepareRecordForSave has to follow runHandler with the same record
 * and the HandlerRun it returned.
 */
#include "handlers.h"

namespace mrqp {

namespace {
using Q = CompatQuestion;
using M = RadioModel;
using R = RestorePlus;
using A = AfterEncoding;
using W = WriteSequence;
}  // namespace

// Rows must stay in the order of the CompatQuestion values, because questionText uses the value as
// the index. The two numbers are the highest home channel and the highest priority channel still
// accepted, counted from 0: 1 for two channels, 7 for eight.
const std::array<CompatQuestionText, 7> CompatQuestions = {{
    {Q::NONE, "", "", "", NO_CHECK, NO_CHECK},
    {Q::SCAN_WARNING, "confirmScanWarning", "WARNING: Non-scan personality going to scan radio", "",
     NO_CHECK, NO_CHECK},
    {Q::TWO_ACTIVE_NO_SCAN, "confirmTwoActiveNoScan",
     "Radio/personality mismatch. Only 2 chans active", "No scan functions available", 1, NO_CHECK},
    {Q::TWO_ACTIVE, "confirmTwoActive", "Radio/personality mismatch. Only 2 chans active", "", 1,
     NO_CHECK},
    {Q::EIGHT_ACTIVE, "confirmEightActive", "Radio/personality mismatch. Only 8 chans active", "", 7,
     7},
    {Q::TWO_AVAILABLE, "confirmTwoAvailable", "Radio/personality mismatch. Only 2 chans available",
     "", NO_CHECK, NO_CHECK},
    {Q::PLUS_DISABLED, "confirmPlusDisabled", "Radio/personality mismatch. PLUS options disabled.",
     "", 1, NO_CHECK},
}};

const CompatQuestionText& questionText(CompatQuestion q) {
  return CompatQuestions[static_cast<std::size_t>(q)];
}

// Returns the text of the first objection, or null when there is none. The home channel is tested
// first, so a record that fails both tests gets only the home text. With EIGHT_ACTIVE, home
// channel 7 passes and 8 is refused.
const char* checkAfterYes(CompatQuestion q, const Personality& p) {
  const CompatQuestionText& t = questionText(q);
  if (t.home_limit != NO_CHECK && p.home_enabled != 0 && p.home_channel > t.home_limit) {
    return HOME_INVALID_TEXT;
  }
  // The priority channel counts only in scan mode 1; in other modes its value is ignored.
  if (t.priority_limit != NO_CHECK && p.scan_prog_mode == 1 &&
      p.priority1_channel > t.priority_limit) {
    return PRIORITY_INVALID_TEXT;
  }
  return nullptr;
}

// Handler | radio | n | PLUS set to | re-derive | restore | after encoding | write
const std::array<RadioHandler, 25> RadioHandlers = {{
    {1, M::Scan16, N_FROM_RADIO, 1, false, R::NONE, A::NONE, W::FULL_15},
    {2, M::Scan16, 2, 1, true, R::TO_0, A::NONE, W::FULL_15},
    {3, M::Scan16, 2, 1, false, R::NONE, A::NONE, W::FULL_15},
    {4, M::Scan16, 8, 1, true, R::TO_0, A::NONE, W::FULL_15},
    {5, M::Scan16, 8, 1, false, R::NONE, A::NONE, W::FULL_15},
    {6, M::Standard2, 2, 0, false, R::NONE, A::CONVERT_TO_STANDARD, W::STANDARD},
    {7, M::Standard2, 2, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {8, M::Standard2, 2, 0, false, R::NONE, A::CONVERT_TO_STANDARD, W::STANDARD},
    {9, M::Standard2, 2, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {10, M::Standard2, 2, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {11, M::Standard8, 2, 0, false, R::NONE, A::CONVERT_TO_STANDARD, W::STANDARD},
    {12, M::Standard8, 2, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {13, M::Standard8, 8, 0, false, R::NONE, A::CONVERT_TO_STANDARD, W::STANDARD},
    {14, M::Standard8, 8, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {15, M::Standard8, 8, 0, true, R::TO_1, A::CONVERT_TO_STANDARD, W::STANDARD},
    {16, M::Plus2, 2, 1, true, R::TO_0, A::TX_TONEGATE_FIX, W::FULL_6},
    {17, M::Plus2, 2, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
    {18, M::Plus2, 2, 1, true, R::TO_0, A::TX_TONEGATE_FIX, W::FULL_6},
    {19, M::Plus2, 2, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
    {20, M::Plus2, 2, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
    {21, M::Plus8, 2, 1, true, R::TO_0, A::TX_TONEGATE_FIX, W::FULL_6},
    {22, M::Plus8, 2, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
    {23, M::Plus8, 8, 1, true, R::TO_0, A::TX_TONEGATE_FIX, W::FULL_6},
    {24, M::Plus8, 8, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
    {25, M::Plus8, 8, 1, false, R::NONE, A::TX_TONEGATE_FIX, W::FULL_6},
}};

// Handlers are numbered from 1, so handler 1 is row 0. The number 0 in a dispatch row means no
// handler and must not be passed here; runHandler tests the range first.
const RadioHandler& radioHandler(int number) { return RadioHandlers[static_cast<std::size_t>(number - 1)]; }

namespace {

constexpr std::int8_t T_OTHER = TYPE_OTHER;
constexpr std::array<Q, 2> NO_Q = {Q::NONE, Q::NONE};
constexpr std::array<Q, 2> q1(Q a) { return {a, Q::NONE}; }
constexpr std::array<Q, 2> q2(Q a, Q b) { return {a, b}; }

// model | radio_type | PLUS | capacity | questions | PLUS step | handler
// The first matching row applies.
constexpr DispatchCase DISPATCH[] = {
    {M::Scan16, 2, 1, ANY, NO_Q, false, 1},
    {M::Scan16, 0, 1, ANY, q1(Q::SCAN_WARNING), false, 3},
    {M::Scan16, 0, 0, ANY, q1(Q::SCAN_WARNING), false, 2},
    {M::Scan16, 1, 1, ANY, q1(Q::SCAN_WARNING), false, 5},
    {M::Scan16, 1, 0, ANY, q1(Q::SCAN_WARNING), false, 4},
    {M::Scan16, 2, 0, ANY, q1(Q::SCAN_WARNING), false, 0},
    {M::Scan16, T_OTHER, ANY, ANY, q1(Q::SCAN_WARNING), false, 0},

    {M::Standard2, 0, 0, ANY, NO_Q, false, 6},
    {M::Standard2, 2, ANY, ANY, q2(Q::TWO_ACTIVE_NO_SCAN, Q::PLUS_DISABLED), false, 10},
    {M::Standard2, 1, 1, ANY, q2(Q::TWO_ACTIVE, Q::PLUS_DISABLED), false, 9},
    {M::Standard2, 1, 0, ANY, q1(Q::TWO_ACTIVE), false, 8},
    {M::Standard2, 0, 1, ANY, q1(Q::PLUS_DISABLED), false, 7},
    {M::Standard2, T_OTHER, 1, ANY, q2(Q::TWO_ACTIVE, Q::PLUS_DISABLED), false, 0},
    {M::Standard2, T_OTHER, 0, ANY, q1(Q::TWO_ACTIVE), false, 0},

    {M::Standard8, 1, 0, ANY, NO_Q, false, 13},
    {M::Standard8, 2, ANY, ANY, q2(Q::EIGHT_ACTIVE, Q::PLUS_DISABLED), false, 15},
    {M::Standard8, 0, 1, ANY, q2(Q::TWO_AVAILABLE, Q::PLUS_DISABLED), false, 12},
    {M::Standard8, 0, 0, ANY, q1(Q::TWO_AVAILABLE), false, 11},
    {M::Standard8, 1, 1, ANY, q1(Q::PLUS_DISABLED), false, 14},
    {M::Standard8, T_OTHER, 1, ANY, q1(Q::PLUS_DISABLED), false, 0},
    {M::Standard8, T_OTHER, 0, ANY, NO_Q, false, 0},

    {M::Plus2, 0, 1, ANY, NO_Q, false, 17},
    {M::Plus2, 2, ANY, ANY, q1(Q::TWO_ACTIVE_NO_SCAN), false, 20},
    {M::Plus2, 1, 1, ANY, q1(Q::TWO_ACTIVE), false, 19},
    {M::Plus2, 1, 0, ANY, q1(Q::TWO_ACTIVE), false, 18},
    {M::Plus2, 0, 0, ANY, NO_Q, false, 16},
    {M::Plus2, T_OTHER, ANY, ANY, NO_Q, false, 0},

    {M::Plus8, 1, 1, ANY, NO_Q, false, 24},
    {M::Plus8, 2, ANY, ANY, q1(Q::EIGHT_ACTIVE), false, 25},
    {M::Plus8, 0, 1, ANY, q1(Q::TWO_AVAILABLE), false, 22},
    {M::Plus8, 0, 0, ANY, q1(Q::TWO_AVAILABLE), false, 21},
    {M::Plus8, 1, 0, ANY, NO_Q, false, 23},
    {M::Plus8, T_OTHER, ANY, ANY, NO_Q, false, 0},

    {M::Consolidated, 0, 0, ANY, q1(Q::PLUS_DISABLED), true, 1},
    {M::Consolidated, 0, 1, ANY, NO_Q, true, 1},
    {M::Consolidated, 1, 0, 2, q2(Q::PLUS_DISABLED, Q::TWO_ACTIVE), true, 1},
    {M::Consolidated, 1, 0, ANY, q1(Q::PLUS_DISABLED), true, 1},
    {M::Consolidated, 1, 1, 2, q1(Q::TWO_ACTIVE), true, 1},
    {M::Consolidated, 1, 1, ANY, NO_Q, true, 1},
    {M::Consolidated, 2, ANY, 2, q1(Q::TWO_ACTIVE_NO_SCAN), true, 1},
    {M::Consolidated, 2, ANY, 8, q1(Q::EIGHT_ACTIVE), true, 1},
    {M::Consolidated, 2, ANY, ANY, NO_Q, true, 1},
    {M::Consolidated, T_OTHER, ANY, ANY, NO_Q, true, 1},
};

// Used for PLUS and capacity only. The radio type is compared exactly, so a T_OTHER row does not
// catch types 0 to 2.
bool matches(std::int8_t want, int have) { return want == ANY || want == have; }

}  // namespace

const std::span<const DispatchCase> DispatchCases(DISPATCH);

// Since the first match wins, rows for a given capacity must stand before the ANY row of the same
// type. A Consolidated radio with a type 1 record without PLUS gets two questions at capacity 2,
// but at capacity 8 it falls through to the next row and gets only PLUS_DISABLED.
const DispatchCase* findDispatchCase(RadioModel model, int capacity, const Personality& p) {
  int type = p.radio_type <= 2 ? p.radio_type : TYPE_OTHER;
  // The rows hold only 0, 1 or ANY, so any nonzero flag is brought down to 1 before comparing.
  int plus = p.plus_installed != 0 ? 1 : 0;
  for (const DispatchCase& c : DispatchCases) {
    if (c.model == model && c.radio_type == type && matches(c.plus, plus) &&
        matches(c.capacity, capacity)) {
      return &c;
    }
  }
  // Each model in the table has rows for types 0, 1, 2 and other under both PLUS values, so this
  // is reached only for a model outside the table.
  return nullptr;
}

int handlerChannelCount(const RadioHandler& h, RadioModel model, int capacity) {
  if (h.n != N_FROM_RADIO) return h.n;
  return model == RadioModel::Consolidated ? capacity : CHANNEL_COUNT;
}

HandlerRun runHandler(Personality& p, const DispatchCase& c, const RadioTarget& t) {
  HandlerRun run;
  // Handler 0 ends here, before the record has been touched.
  if (c.handler < 1 || c.handler > RadioHandlers.size()) return run;
  // Taken before the flag is changed below; afterwards the record would look like a PLUS one.
  bool own_plus_nonplus = p.radio_type < 2 && p.plus_installed == 0;
  // The PLUS rule the value words are stored under, for codes whose text is empty.
  bool values_plus = p.plus_installed != 0;
  // The rows with this step all use handler 1, which does not re-derive, so the code words are
  // converted here.
  if (c.plus_step && p.plus_installed == 0) {
    p.plus_installed = 1;
    rederiveCodeValues(p, values_plus);
    values_plus = true;
  }
  const RadioHandler& h = radioHandler(c.handler);
  run.handler = &h;
  run.n = handlerChannelCount(h, t.model, t.capacity);
  run.restore_plus_to_0 = h.restore == RestorePlus::TO_0;
  run.restore_plus_to_1 = h.restore == RestorePlus::TO_1;
  p.plus_installed = h.plus_set_to;
  // Must come after the flag is set: the new words follow plus_installed, while values_plus tells
  // how the old ones are to be read. Handler 7 goes from 1 to 0 and passes true.
  if (h.rederive) rederiveCodeValues(p, values_plus);
  EncodeSettings s;
  s.consolidated = t.model == RadioModel::Consolidated;
  s.consolidated_capacity = s.consolidated ? t.capacity : 0;
  s.own_plus_nonplus = own_plus_nonplus;
  s.standard_radio = h.write == WriteSequence::STANDARD;
  // The run is new, so its image buffers are zero, as encodeImage requires.
  encodeImage(p, run.n, s, run.images);
  // Both later steps work on the finished full image and cannot come before the encoding.
  if (h.after == AfterEncoding::CONVERT_TO_STANDARD) {
    convertToStandard(p, run.images.full, run.images.standard);
  } else if (h.after == AfterEncoding::TX_TONEGATE_FIX) {
    applyTxTonegateFix(p, t.tx_fix_mask, run.images.full);
  }
  return run;
}

void prepareRecordForSave(Personality& p, const HandlerRun& run) {
  // The value words were stored for the radio's PLUS value; the record's own value comes
  // back with its own words, so every reader of the file sees the codes the editor showed.
  const bool values_plus = p.plus_installed != 0;
  if (run.restore_plus_to_0) p.plus_installed = 0;
  if (run.restore_plus_to_1) p.plus_installed = 1;
  // After handler 7 the flag goes from 0 back to 1, so the words are rebuilt from their non-PLUS
  // form. When the flag did not change, they already fit.
  if ((p.plus_installed != 0) != values_plus) rederiveCodeValues(p, values_plus);
  // Comes last because the clean-up depends on the PLUS flag that the saved record will carry.
  cleanTxMarkers(p);
}

}  // namespace mrqp
