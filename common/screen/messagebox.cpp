#include "messagebox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "screen.h"

namespace mrqp {

namespace {

// The column is a fixed box column, not computed from the prompt's length. Prompts are string
// literals, so the views handed out by messagePrompt stay valid.
struct KindInfo {
  std::string_view prompt;
  int column;
  bool beeps;
};

KindInfo kindInfo(int kind) {
  switch (kind) {
    case MB_WAIT: return {"Press enter to continue.", 17, true};
    case MB_CHOICE: return {"Please enter choice.", 22, true};
    case MB_YES_NO: return {"Press 'Y' to continue, 'N' to return.", 12, true};
    default: return {"Please Stand By.", 22, false};
  }
}

// Prints a line as the box always has: a start left of the box means the line is not shown.
void printLine(WINDOW* win, int row, int col, std::string_view text) {
  if (col < 0) return;
  wmove(win, row, col);
  addText(win, text);
}

// Draws the box into the screen image and shows it; the caller puts the image back.
bool drawBox(std::uint8_t attr, std::string_view text, int kind, std::string_view secondText,
             std::string_view thirdText, int extraLines, WINDOW*& win) {
  const int lines = secondText.empty() ? 1 : thirdText.empty() ? 2 : 3;
  int height = 6 + lines + extraLines;
  win = createWindow(height, MB_WIDTH, MB_TOP, MB_LEFT);
  if (!win) return false;
  drawFrame(win, 0, 0, height, MB_WIDTH, 0x4F, FrameStyle::Single);
  setAttr(win, attr);
  // The lines start where the first is centred; when a later one (a device path, a field's
  // name) would then run into the right frame, they all start where the longest is centred,
  // never left of the frame.
  int col = messageTextColumn(text);
  const std::string_view longest = secondText.size() > thirdText.size() ? secondText : thirdText;
  if (col + static_cast<int>(longest.size()) > MB_WIDTH - 2)
    col = std::max(1, std::min(col, messageTextColumn(longest)));
  printLine(win, 2, col, text);
  if (lines > 1) printLine(win, 3, col, secondText);
  if (lines > 2) printLine(win, 4, col, thirdText);
  KindInfo info = kindInfo(kind);
  if (info.beeps) errorBeep();
  printLine(win, 3 + lines, info.column, info.prompt);
  return true;
}

}  // namespace

// A text of 20 characters starts at 20; one of 62 gives -1, which printLine leaves out.
int messageTextColumn(std::string_view text) { return 30 - static_cast<int>(text.size()) / 2; }
int messagePromptColumn(int kind) { return kindInfo(kind).column; }
std::string_view messagePrompt(int kind) { return kindInfo(kind).prompt; }

int messageBox(std::uint8_t attr, std::string_view text, int kind, std::string_view secondText,
               std::string_view thirdText) {
  SavedScreen saved;
  WINDOW* win = nullptr;
  if (!drawBox(attr, text, kind, secondText, thirdText, 0, win)) return 0;
  refreshWindow(win);
  if (kind == MB_WAIT) readPcKey();
  deleteWindow(win);
  saved.restore();
  return 1;
}

std::optional<bool> yesNoAnswer(int pcKey) {
  if (pcKey == 'Y' || pcKey == 'y') return true;
  if (pcKey == 'N' || pcKey == 'n' || pcKey == PK_ESC || pcKey == PK_F10) return false;
  return std::nullopt;
}

bool askYesNoBox(std::uint8_t attr, std::string_view text, int kind, std::string_view secondText) {
  SavedScreen saved;
  WINDOW* win = nullptr;
  if (drawBox(attr, text, kind, secondText, {}, 0, win)) refreshWindow(win);
  std::optional<bool> answer;
  while (!answer) answer = yesNoAnswer(readPcKey());
  if (win) deleteWindow(win);
  saved.restore();
  return *answer;
}

int progressBox(std::uint8_t attr, std::string_view text, std::string_view secondText, int done,
                int total) {
  SavedScreen saved;
  WINDOW* win = nullptr;
  if (!drawBox(attr, text, MB_STANDBY, secondText, {}, 0, win)) return 0;
  // Bar of 32 cells and "ddd of ttt" on the line below the prompt.
  constexpr int BAR = 32;
  if (total <= 0) total = 1;
  done = std::clamp(done, 0, total);
  int filled = static_cast<int>(static_cast<long long>(done) * BAR / total);
  std::string line;
  for (int i = 0; i < BAR; ++i) line += static_cast<char>(i < filled ? 0xDB : 0xB0);
  char count[32];
  std::snprintf(count, sizeof count, " %d of %d", done, total);
  line += count;
  int row = secondText.empty() ? 5 : 6;
  putText(win, row, (MB_WIDTH - static_cast<int>(line.size())) / 2, line, attr);
  refreshWindow(win);
  deleteWindow(win);
  saved.restore();
  return 1;
}

}  // namespace mrqp
