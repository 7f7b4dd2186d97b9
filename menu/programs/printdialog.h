#pragma once
// The print dialog of the Utility menu: a personality's report to a printer, the screen or a
// file.

#include <string>
#include <string_view>

namespace mrqp {

// Returns the line that says a report file was written (File), or empty.
std::string printDialog(std::string_view selectedName);

}  // namespace mrqp
