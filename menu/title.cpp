/*
 * Redraws the whole title window, frames before the texts that lie over them, then copies it out.
 */
#include "title.h"

namespace mrqp {

void drawTitle(WINDOW* win, std::string_view screenName, std::string_view level) {
  if (!win) return;
  werase(win);
  drawFrame(win, 0, 0, 5, SCREEN_COLS, 2, FrameStyle::Single);
  drawFrame(win, 1, 1, 3, SCREEN_COLS - 2, 0x30, FrameStyle::Double);
  // Centred on column 40: 32 characters start at 24.
  const int product = 40 - static_cast<int>(PRODUCT_LINE.size()) / 2;
  putText(win, 2, product, PRODUCT_LINE, 15);
  putText(win, 0, 2, SUITE_NOTICE, 15);
  putText(win, 2, 5, screenName, 15);
  // Ends at column 74: a level of 4 characters starts at 71.
  putText(win, 2, 75 - static_cast<int>(level.size()), level, 15);
  copyToScreen(win);
}

}  // namespace mrqp
