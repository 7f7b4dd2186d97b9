#pragma once
// The prompts every dialog of the menu shares: a notice that waits for a key, a Y/N
// question, the Yes/No function keys, and the COM port check that shows its own message.

#include <string_view>

#include "forms.h"
#include "keys.h"

namespace mrqp {

// Shows a choice question and reads keys until Y/y (true) or N/n, Esc or F10 (false); a
// resize while it waits draws the question again.
bool askYesNo(std::string_view question);
// A notice in the dialogs' yellow that waits for a key.
void notice(std::string_view text);

// A Yes/No dialog: the function keys reset to their defaults, F1 Yes and F2 as given, all ten
// put back as they were when it ends.
class DialogKeys {
 public:
  explicit DialogKeys(int f2Code);

 private:
  DefaultFunctionKeys defaults_;
};

// '1' or '2' whose device is there; otherwise "  Invalid port entered" and 0.
int portPresent(char digit);

}  // namespace mrqp
