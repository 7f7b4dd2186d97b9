#pragma once
// The checks behind the channel data screen, as plain functions over the record, the editor's
// screen rows and the typed text: frequency and Tonegate entry, the option columns, the
// Type-Q4 decode check and the check made before saving. Each returns whether the entry is
// accepted and the notices to show (in attribute 14, waiting for a key), in order; a notice
// may come with an acceptance (advice) or explain a refusal.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editorstate.h"
#include "personality.h"

namespace mrqp {

struct Notice {
  std::string_view text;
  std::string_view second;  // second line, or empty
  bool operator==(const Notice&) const = default;
};

// The column of a channel's value that a refusal is about (see CheckResult::channel).
enum class ChannelColumn { NONE, RX_FREQ, BUSY, INDIVIDUAL, GROUP, SUPER, QUICK };

struct CheckResult {
  bool accepted = true;
  std::vector<Notice> notices;
  // A refusal because of a value of channel `channel` (0-based; -1: none named): the value in
  // `column` is the one to mend; for a Tx busy lock-out beside a Type-Q4 decode, `column` is
  // BUSY and `decode` the decode's column.
  int channel = -1;
  ChannelColumn column = ChannelColumn::NONE;
  ChannelColumn decode = ChannelColumn::NONE;
  // The transmit Tonegate was cleared on a channel of a 2- or 8-channel PLUS radio that has a
  // transmit frequency and no answer yet: the default window is to be shown and its answer
  // given to applyTxDefaultAnswer.
  bool askTxDefault = false;
};

// Messages of the checks.
inline constexpr std::string_view MSG_NOT_NUMERIC = "Invalid data. Please enter numeric data.";
inline constexpr std::string_view MSG_OUT_OF_RANGE = "Frequency is out of range.";
inline constexpr std::string_view MSG_SPACING = "Incorrect channel spacing.";
inline constexpr std::string_view MSG_ALT_REF =
    "Select alternate REF.OSC (Option F7) for this frequency set";
inline constexpr std::string_view MSG_BAD_TONEGATE = "Invalid tonegate entered";
inline constexpr std::string_view MSG_TONE_RANGE =
    "WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz";
inline constexpr std::string_view MSG_STE = "STE does not operate properly without RX and TX T.Gs";
inline constexpr std::string_view MSG_ANI_NO_PLUS = "Can not make selection. PLUS options not installed";
inline constexpr std::string_view MSG_ANI_NO_PLUS_2 = "in this radio.";
inline constexpr std::string_view MSG_ANI_NO_CODE = "Can not make selection. ANI is not programmed.";
inline constexpr std::string_view MSG_BUSY_NO_PLUS = "PLUS Options not installed in this radio,";
inline constexpr std::string_view MSG_BUSY_NO_PLUS_2 = "busy lockout not allowed.";
inline constexpr std::string_view MSG_BUSY_TQ4 = "T-Q4 enabled on this channel, busy not allowed";
inline constexpr std::string_view MSG_TQ4_BUSY = "Tx Busy lock-out already enabled on this channel.";
inline constexpr std::string_view MSG_PAIR =
    "Invalid TX/RX frequency pair. Please enter RX frequency.";

// Band limits of the band split in MHz (single precision, as the set-up screens derive them).
struct BandLimits {
  float lower = 0.0f;
  float upper = 0.0f;
};

// What a frequency or Tonegate check works on: the record, the editor's rows and page, the
// channels in use since the file was opened, and the screen row of the field (0..7).
struct ChannelEdit {
  Personality& p;
  EditorState& editor;
  std::array<bool, CHANNEL_COUNT>& channelInUse;
  int row = 0;
  int channel() const { return row + CHANNEL_ROWS * editor.currentPage; }
};

// The channel shown on screen row row of the current page.
int rowChannel(const EditorState& e, int row);

// True when f lies on the raster step (MHz) to within 2e-11 of a whole number of steps.
bool onRaster(double f, double step);

// The rows' option bytes into the channels of the current page (storeRowOptions); the rows
// of the current page from the record (loadPage); the rows' frequencies and texts back into
// the record, then their options (savePage).
void storeRowOptions(const EditorState& e, Personality& p);
void loadPage(EditorState& e, const Personality& p);
void savePage(const EditorState& e, Personality& p);

// Sets the Xtal bit of channel c (and of its row when the current page shows it) when its
// receive frequency needs the alternate crystal; clears the row's bit first.
void xtalEvaluation(Personality& p, EditorState& e, int channel);

// The transmit and receive frequency checks; text is the field's text, ctrlE whether the
// field was ended with Ctrl-E.
CheckResult txFrequencyCheck(ChannelEdit edit, std::string_view text, bool ctrlE, BandLimits band);
CheckResult rxFrequencyCheck(ChannelEdit edit, std::string_view text, bool ctrlE, BandLimits band);

// The Tonegate check of the transmit (transmit true) or receive column.
CheckResult tonegateCheck(ChannelEdit edit, bool transmit, std::string_view text, bool ctrlE,
                          std::array<bool, CHANNEL_COUNT>& txDefaultAnswered);
// The answer of the transmit Tonegate default window for channel c: Yes marks the channel
// "O" (the window opens again next time); No marks it "F" and the window stays closed for it.
void applyTxDefaultAnswer(int channel, bool overrideDefault, std::string& txTgOverride,
                          std::array<bool, CHANNEL_COUNT>& txDefaultAnswered);

// Option column checks for screen row row (call storeRowOptions first).
CheckResult steCheck(const Personality& p, const EditorState& e, int row);
CheckResult aniCheck(const Personality& p, const EditorState& e, int row);
CheckResult busyCheck(const Personality& p, const EditorState& e, int row);
// The Type-Q4 decode check over all 16 channels: the first failure refuses, naming its
// channel and column.
CheckResult typeQ4Check(const Personality& p);
// Before saving: every channel of the radio with a transmit frequency has a receive one, then
// the Type-Q4 check.
CheckResult saveCheck(const Personality& p);

// The Tonegate texts of all 16 channels rebuilt from their kind and value word under the
// record's own band and PLUS flag; a channel side of kind 0 keeps its text.
void rebuildTonegateTexts(Personality& p);

// Whether the decode view shows Qck (the channel's table is not in KT format) rather than Spr.
bool showsQuick(const Personality& p, int channel);

}  // namespace mrqp
