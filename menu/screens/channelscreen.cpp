#include "menustate.h"  // before curses: see menustate.h
#include "channelscreen.h"

namespace mrqp {

void runEditor() {}

void showDecodeColumns() {}

void redrawChannelScreen() {}

}  // namespace mrqp
