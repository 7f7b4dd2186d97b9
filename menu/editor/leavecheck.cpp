#include "menustate.h"  // before curses: see menustate.h
#include "leavecheck.h"

#include <string>
#include <vector>

#include "forms.h"
#include "messagebox.h"

namespace mrqp {

namespace {

// The longest line a notice box shows inside its frame.
constexpr std::size_t NOTICE_WIDTH = MB_WIDTH - 2;

}  // namespace

std::vector<Finding> editorFindings() {
  // Judged as the file would hold it: what a save writes is what the check saw.
  return checkRecord(decodePersonality(encodePersonality(menuState().personality)));
}

std::optional<Finding> refusalOn(std::string_view screen, int firstChannel, int lastChannel) {
  return firstRefusal(editorFindings(), screen, firstChannel, lastChannel);
}

void showRefusal(const Finding& f) {
  std::vector<std::string> lines = wrapText(f.text, NOTICE_WIDTH);
  lines.resize(2);
  messageBox(MB_ATTR, findingPlaceText(f), MB_WAIT, lines[0], lines[1]);
}

std::optional<Finding> takeOpenAt(std::string_view screen) {
  std::optional<Finding>& at = menuState().openAt;
  if (!at) return std::nullopt;
  const std::string_view its = at->channel != 0 ? SCREEN_CHANNELS : at->screen;
  if (its != screen) return std::nullopt;
  std::optional<Finding> taken = std::move(at);
  at.reset();
  return taken;
}

int runScreen(Form* form, std::string_view screen, int first, int (*fieldOf)(const Finding&)) {
  int field = first;
  for (;;) {
    const int key = runForm(form, field);
    std::optional<Finding> refused = refusalOn(screen);
    if (!refused) return key;
    const int at = fieldOf(*refused);
    if (at < 0 || at >= form->field_count || !isVisitable(form->fields[at])) return key;
    showRefusal(*refused);
    field = at;
  }
}

}  // namespace mrqp
