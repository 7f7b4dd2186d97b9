/*
 * Turns a record's findings into wrapped text and pages it in the help viewer. checkDialog loads
 * the selected file, gets the findings from checkRecord, has checkViewText break them into lines,
 * and hands the text to the viewer through a temporary file.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "checkdialog.h"

#include "help.h"
#include "keys.h"
#include "personality.h"
#include "prompts.h"
#include "tempfile.h"
#include "utilities.h"

namespace mrqp {

namespace {

// The help viewer's full-width frame shows 76 columns, and a line that fills them all is
// followed by an empty one: the lines are kept to 75.
constexpr int VIEW_WIDTH = 75;
constexpr std::string_view CONTINUATION = "    ";

// width must be more than four: later lines give four columns to the indent, and with no room left
// the loop would never advance.
void appendWrapped(std::string& out, std::string_view line, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  bool first = true;
  while (!line.empty()) {
    const std::size_t room = first ? w : w - CONTINUATION.size();
    if (!first) out += CONTINUATION;
    if (line.size() <= room) {
      out += line;
      out += '\n';
      return;
    }
    // Searching from room itself lets a line of exactly room characters end there when a blank
    // follows. With no blank, or one only at the front, the text is cut at room.
    std::size_t cut = line.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    out += line.substr(0, cut);
    out += '\n';
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    first = false;
  }
}

// Only trailing blanks go; a name of blanks alone becomes empty.
std::string trimmedName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

std::string checkViewText(const std::vector<Finding>& findings, int width) {
  if (findings.empty()) return std::string(MSG_NO_PROBLEMS) + "\n";
  std::string out;
  for (const Finding& f : findings) appendWrapped(out, findingLine(f), width);
  return out;
}

void checkDialog(std::string_view selectedName) {
  MenuState& s = menuState();
  showTitle("Check", "L2-L");
  Personality p;
  LoadResult r = loadPersonalityFile(s.currentDir, trimmedName(selectedName), s.currentExt, p);
  if (r == LoadResult::CANNOT_OPEN) {
    notice("File does not exist.");
  } else if (r == LoadResult::WRONG_LENGTH) {
    notice("File is not correct type.");
  } else {
    const std::string text = checkViewText(checkRecord(p), VIEW_WIDTH);
    TempFile view;
    if (!view.ok() || !view.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
      notice("Could not open temporary file.");
    } else {
      showHelp(view.path(), KC_WINDOW_HELP);
    }
  }
  showTitle("Utility", "L1-C");
}

}  // namespace mrqp
