#include "menustate.h"  // before curses: see menustate.h
#include "prompts.h"

#include "messagebox.h"
#include "utilities.h"

namespace mrqp {

void notice(std::string_view text) { messageBox(MB_ATTR, text, MB_WAIT); }

bool askYesNo(std::string_view question) { return askYesNoBox(MB_ATTR, question, MB_CHOICE); }

DialogKeys::DialogKeys(int f2Code) {
  bindKey(PK_F1, KC_YES);
  bindKey(PK_F2, f2Code);
}

int portPresent(char digit) {
  if (portDigitPresent(digit)) return 1;
  notice("  Invalid port entered");
  return 0;
}

}  // namespace mrqp
