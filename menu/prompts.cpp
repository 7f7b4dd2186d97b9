#include "menustate.h"  // before curses: see menustate.h
#include "prompts.h"

#include "messagebox.h"
#include "serialport.h"
#include "utilities.h"

namespace mrqp {

void notice(std::string_view text) { messageBox(MB_ATTR, text, MB_WAIT); }

bool askYesNo(std::string_view question) { return askYesNoBox(MB_ATTR, question, MB_CHOICE); }

// defaults_ is constructed before this body runs, so these two bindings override the default keys.
DialogKeys::DialogKeys(int f2Code) {
  bindKey(PK_F1, KC_YES);
  bindKey(PK_F2, f2Code);
}

int portPresent(char digit) {
  if (portDigitPresent(digit)) return 1;
  // A port number names its device and the variable that chose it; any other entry has none.
  const bool port = digit == '1' || digit == '2';
  messageBox(MB_ATTR, "  Invalid port entered", MB_WAIT,
             port ? comDeviceChoice(digit - '0') : std::string());
  return 0;
}

}  // namespace mrqp
