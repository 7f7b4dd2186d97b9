/*
 * Shows a pop-up with two display fields, the programming date and the software revision, above
 * seven free text lines. textWindowKey binds the static fields to the current personality, runs
 * the form and then restores the channel screen's title and contents. The text lines are bound to
 * the personality's own buffers, so there is no separate step that copies them back.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "textwindow.h"

#include "channelscreen.h"
#include "fieldlayout.h"

namespace mrqp {

namespace {

const char* const TEXT_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                     nullptr, nullptr, nullptr, " Help ", " Back "};

// The title, three labels and two display fields take indexes 0 to 5, so the seven lines are
// fields 6 to 12.
constexpr int FIRST_LINE = 6;  // field index of the first user text line
constexpr int LINE_WIDTH = 34;

// No check function is given, so the lines carry no rule of their own about their content.
FormField textLine(std::uint8_t row) {
  return entryField(FF_CP437, row, 2, LINE_WIDTH, 'C', "text.hlp", "Enter notes or comments",
                    nullptr);
}

FormField textFields[] = {
    labelField(1, 14, "Text Window", PC_RED),
    labelField(3, 2, "Last Date Programmed:", ROW_LABEL_ATTR),
    entryField(FF_SHOW, 3, 25, 10, 'C', nullptr, nullptr, nullptr),
    labelField(4, 2, "Software Revision:", ROW_LABEL_ATTR),
    entryField(FF_SHOW, 4, 25, 2, 'C', nullptr, nullptr, nullptr),
    labelField(6, 9, "User Defined Text:", ROW_LABEL_ATTR),
    textLine(7), textLine(8), textLine(9), textLine(10), textLine(11), textLine(12), textLine(13),
};

Form textForm{.top = 5, .left = 20, .bottom = 20, .right = 58,
    .field_count = fieldCount(textFields), .key_labels = TEXT_LABELS, .fields = textFields,
    .window_help = "text_win.hlp"};

void bindValues(Personality& p) {
  textFields[2].value = p.last_programmed.data();
  textFields[4].value = p.software_rev.data();
  // The count comes from user_text while the table has seven lines; an eighth would be written to
  // index 13, past the end of textFields. Change both together.
  for (std::size_t i = 0; i < p.user_text.size(); ++i)
    textFields[FIRST_LINE + static_cast<int>(i)].value = p.user_text[i].data();
}

}  // namespace

int textWindowKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  if (!openForm(&textForm)) return 1;
  // Created once the form is open and alive until the function returns, so it also spans the
  // redraw of the channel screen.
  ScreenKeys keys;
  showTitle("Change Radio", "L2-B");
  bindValues(s.personality);
  loadForm(&textForm);
  drawForm(&textForm);
  runForm(&textForm, 0);
  closeForm(&textForm);
  // The title goes back to the channel screen's "L1-B" after the window has closed, and the redraw
  // follows.
  showTitle("Change Radio", "L1-B");
  redrawChannelScreen();
  return 1;
}

}  // namespace mrqp
