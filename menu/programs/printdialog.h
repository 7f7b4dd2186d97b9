#pragma once
// The print dialog of the Utility menu: a personality's report to a printer, the screen or a
// file.

#include <string_view>

namespace mrqp {

void printDialog(std::string_view selectedName);

}  // namespace mrqp
