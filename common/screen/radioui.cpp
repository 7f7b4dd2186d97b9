#include "radioui.h"

#include "messagebox.h"
#include "screen.h"  // readPcKey

namespace mrqp {

namespace {
// At 1200 baud a byte takes about 17 ms as two hex digits; redrawing every 16 bytes keeps
// the bar moving several times a second without redrawing for every byte.
constexpr int PROGRESS_STEP = 16;
constexpr int CTRL_C = 3;
}  // namespace

void ScreenRadioUi::standby(std::string_view text) {
  standby_text_ = std::string(text);
  shown_done_ = -1;
  messageBox(RADIO_NOTICE_ATTR, text, MB_STANDBY);
}

void ScreenRadioUi::failure(std::string_view text) { waitNotice(text); }

void ScreenRadioUi::progress(int done, int total) {
  if (standby_text_.empty()) return;
  if (done != 0 && done != total && shown_done_ >= 0 && done - shown_done_ < PROGRESS_STEP) {
    return;
  }
  shown_done_ = done;
  progressBox(RADIO_NOTICE_ATTR, standby_text_, {}, done, total);
}

bool ScreenRadioUi::stopRequested() {
  for (int key = pollPcKey(); key != PK_NONE; key = pollPcKey())
    if (key == PK_ESC || key == PK_F10 || key == CTRL_C) return true;
  return false;
}

void ScreenRadioUi::waitNotice(std::string_view text, std::string_view second_text) {
  standby_text_.clear();
  messageBox(RADIO_NOTICE_ATTR, text, MB_WAIT, second_text);
}

bool ScreenRadioUi::askYesNo(int kind, std::string_view text, std::string_view second_text) {
  standby_text_.clear();
  return askYesNoBox(RADIO_NOTICE_ATTR, text, kind, second_text);
}

bool readYesNoKey() {
  for (;;) {
    if (std::optional<bool> answer = yesNoAnswer(readPcKey())) return *answer;
  }
}

}  // namespace mrqp
