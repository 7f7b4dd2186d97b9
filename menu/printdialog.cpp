#include "menustate.h"  // before curses: see menustate.h
#include "printdialog.h"

namespace mrqp {

void printDialog(std::string_view) {}

}  // namespace mrqp
