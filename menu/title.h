#pragma once
// The title window on screen rows 0 to 4: product line, suite notice, screen name and level.

#include <string_view>

#include "screen.h"

namespace mrqp {

inline constexpr std::string_view PRODUCT_LINE = "MRQ-PLUS RADIO PROGRAMMING (6.0)";
inline constexpr std::string_view SUITE_NOTICE = " MRQ Personality Programming Suite ";

// Draws the title into win (5 x 80 at row 0) and puts it into the screen image.
void drawTitle(WINDOW* win, std::string_view screenName, std::string_view level);

}  // namespace mrqp
