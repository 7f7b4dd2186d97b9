#include "menustate.h"  // before curses: see menustate.h
#include "optionscreen.h"

namespace mrqp {

int radioOptionsKey(char*, int, Form*, int) { return 1; }

}  // namespace mrqp
