#include "menustate.h"  // before curses: see menustate.h
#include "tonetable.h"

namespace mrqp {

int toneTableKey(char*, int, Form*, int) { return 1; }

}  // namespace mrqp
