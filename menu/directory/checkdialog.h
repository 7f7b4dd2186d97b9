#pragma once
// The Utility menu's Check: the selected personality judged by the editor's rules, its
// findings shown in the help viewer, or "No problems found.".

#include <string>
#include <string_view>
#include <vector>

#include "recordcheck.h"

namespace mrqp {

// The findings as the viewer pages them: one a line, a line too long for width broken at a
// blank and carried on indented by four; "No problems found." when there are none.
std::string checkViewText(const std::vector<Finding>& findings, int width);

// Loads name from the working folder and shows its findings; a missing file or one that is
// not a personality gets the directory's notices.
void checkDialog(std::string_view selectedName);

}  // namespace mrqp
