#include "menustate.h"  // before curses: see menustate.h
#include "radiodialogs.h"

namespace mrqp {

void readDialog() {}

void programDialog(std::string_view) {}

int programFromEditorKey(char*, int, Form*, int) { return 1; }

}  // namespace mrqp
