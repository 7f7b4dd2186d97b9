#pragma once
// What the two radio programs show while they talk to the radio: the link's stand-by and
// failure notices in message boxes, the progress of a long transfer inside the stand-by box
// that announced it, and the Y/N questions read from the keyboard.

#include <cstdint>
#include <string>
#include <string_view>

#include "radiolink.h"

namespace mrqp {

// The text attribute of every notice of the radio programs (yellow).
inline constexpr std::uint8_t RADIO_NOTICE_ATTR = 14;

class ScreenRadioUi : public LinkUi {
 public:
  void standby(std::string_view text) override;
  void failure(std::string_view text) override;
  // Redraws the last stand-by box with a bar and "done of total" below its prompt.
  void progress(int done, int total) override;
  // True when Esc, F10 or Ctrl-C has been typed; other keys typed meanwhile are dropped.
  bool stopRequested() override;

  // A MB_WAIT box with one or two lines.
  void waitNotice(std::string_view text, std::string_view second_text = {});
  // A box of the given kind, then the answer (askYesNoBox): Y/y true; N/n, Esc and F10 false;
  // other keys ignored. A resize while it waits draws the question again.
  bool askYesNo(int kind, std::string_view text, std::string_view second_text = {});

 private:
  std::string standby_text_;
  int shown_done_ = -1;
};

// Reads keys until one that answers (yesNoAnswer); true for Y or y.
bool readYesNoKey();

}  // namespace mrqp
