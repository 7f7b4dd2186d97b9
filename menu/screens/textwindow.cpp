#include "menustate.h"  // before curses: see menustate.h
#include "textwindow.h"

namespace mrqp {

int textWindowKey(char*, int, Form*, int) { return 1; }

}  // namespace mrqp
