// A small program that runs forms of the forms engine, for the terminal tests of the engine
// and the help viewer. Usage: formsdemo fields|grid|dialog|help HELPDIR
//   fields  numeric, text and toggle fields, function keys, a page function
//   grid    a directory-like grid of 7 x 10 select cells, the last cells empty
//   dialog  a Yes/No dialog whose check refuses Yes on an empty name
//   help    shows HELPDIR/<name> directly: formsdemo help HELPDIR NAME narrow|wide
//   path    a path field of 12 columns holding PATH: formsdemo path HELPDIR PATH; its check
//           refuses a path holding "bad" with "Path refused."
// When the form ends the stored values are written to HELPDIR/result.txt.

#include <cstdio>
#include <cstring>
#include <string>

#include "forms.h"
#include "help.h"
#include "messagebox.h"

using namespace mrqp;

namespace {

// Apart from the grid cells, the demo's fields are bound straight to these members, so main can
// print what was stored once a form has ended. name has nine bytes because storeField writes
// exactly the field's width, here eight, and adds no terminator when the text fills it; the ninth
// byte stays NUL.
struct DemoState {
  double freq = 151.805;
  double zero = 0.0;
  float fl = 12.5f;
  std::int16_t count = 42;
  std::uint8_t byte = 7;
  std::uint16_t word = 0;
  char name[9] = "ABC";
  std::uint8_t flags = 0x01;
  int pages = 0;
  int f1 = 0;
  std::string fieldHelp, windowHelp;
  std::string path;
  std::string checked;  // the path the path field's check last saw
} demo;

// A return other than KC_BACK keeps the form open: editField redraws it and puts the cursor at the
// start of the same field.
int onF1(char*, int, Form*, int) {
  ++demo.f1;
  messageBox(14, "F1 handler ran.", MB_WAIT);
  return 1;
}

// Returning KC_BACK asks editField to leave as if that key had been pressed, so the field is still
// stored and checked first, and a refusal keeps the form open.
int onF3(char*, int, Form*, int) { return KC_BACK; }

// Called once the current field is stored and has passed its check. The non-zero return makes
// editField end with KC_HOME, so runForm goes to the first field the cursor can take.
int pageFn(char*, int key, Form* form, int) {
  demo.pages += key == KC_PGDN ? 1 : -1;
  char text[32];
  // The trailing blank wipes the last character of a longer number, as when "Page 10 " becomes
  // "Page 9 ".
  std::snprintf(text, sizeof text, "Page %d ", demo.pages);
  printAt(form->window, 7, 1, 60, "%s", text);
  return 1;
}

// The value is stored before this runs, so a refused count stays in demo.count until another
// replaces it. FF_CHECK_FKEY on the field makes the check run before a function key's handler too,
// not just on leaving the field.
int checkCount(WINDOW*, void* value, char*, int, int) {
  if (*static_cast<std::int16_t*>(value) > 1000) {
    messageBox(14, "Count must be 1000 or less.", MB_WAIT);
    return 0;
  }
  return 1;
}

// Index k belongs to key F(k+1), so index 0 labels F1 and index 8 labels F9. A null entry is drawn
// as blanks.
const char* const FIELD_LABELS[10] = {" Msg  ", nullptr, " Quit ", nullptr, nullptr,
                                      nullptr, nullptr, nullptr, " Help ", " Back "};
// Same indexing as the labels. editField ignores a function key whose entry is null.
const KeyHandler FIELD_HANDLERS[10] = {onF1, nullptr, onF3, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr};

int runFields() {
  FormField f[] = {
      {.flags = FF_LABEL, .row = 1, .col = 2, .attr = 4, .text = "Engine test form"},
      {.flags = FF_LABEL, .row = 3, .col = 2, .attr = 7, .text = "Freq:"},
      {.row = 3, .col = 12, .width = 10, .bit = 10, .type = 'D', .attr = 6, .attr_or = 8,
       .value = &demo.freq, .help = demo.fieldHelp.c_str(), .text = "Enter the frequency"},
      {.flags = FF_LABEL, .row = 4, .col = 2, .attr = 7, .text = "Zero:"},
      {.row = 4, .col = 12, .width = 10, .bit = 10, .type = 'D', .attr = 6, .attr_or = 8,
       .value = &demo.zero, .text = "Enter another frequency"},
      {.flags = FF_LABEL, .row = 5, .col = 2, .attr = 7, .text = "Count:"},
      {.flags = FF_CHECK_FKEY, .row = 5, .col = 12, .width = 5, .bit = 5, .type = 'I', .attr = 6, .attr_or = 8,
       .value = &demo.count, .text = "Enter a count", .check = checkCount},
      {.flags = FF_LABEL, .row = 6, .col = 2, .attr = 7, .text = "Name:"},
      {.flags = FF_UPPER | FF_TRIM, .row = 6, .col = 12, .width = 8, .bit = 8, .type = 'C', .attr = 6,
       .attr_or = 8, .value = demo.name, .text = "Enter a name"},
      {.flags = FF_LABEL, .row = 7, .col = 2, .attr = 7, .text = "Option:"},
      {.flags = FF_TOGGLE, .row = 7, .col = 12, .width = 3, .bit = 0, .type = 'C', .attr = 6,
       .attr_or = 8, .value = &demo.flags, .text = "Yes/No "},
      {.flags = FF_LABEL, .row = 8, .col = 2, .attr = 7, .text = "Byte:"},
      {.row = 8, .col = 12, .width = 3, .bit = 3, .type = 'B', .attr = 6, .attr_or = 8,
       .value = &demo.byte},
      {.flags = FF_LABEL, .row = 9, .col = 2, .attr = 7, .text = "Float:"},
      {.row = 9, .col = 12, .width = 10, .bit = 10, .type = 'F', .attr = 6, .attr_or = 8,
       .value = &demo.fl},
  };
  Form form{.top = 5, .left = 0, .bottom = 20, .right = 79,
            .field_count = static_cast<std::int16_t>(std::size(f)), .key_labels = FIELD_LABELS,
            .key_handlers = FIELD_HANDLERS, .fields = f, .window_help = demo.windowHelp.c_str(),
            .page_fn = pageFn};
  // The order matters: loadForm fills the buffers that drawForm prints, and both come before
  // runForm. closeForm comes last because it deletes the window the others draw in.
  if (!openForm(&form)) return 0;
  loadForm(&form);
  drawForm(&form);
  int key = runForm(&form, 0);
  closeForm(&form);
  return key;
}

// The cells and the names they point to are static, which keeps 70 field buffers off the stack.
int runGrid() {
  static FormField cells[70];
  static char names[70][9];
  const int columns[7] = {3, 14, 25, 36, 47, 58, 69};
  int filled = 66;  // the last row holds 3 names
  // Cell k goes to row 4 + k / 7 and column columns[k % 7]: k = 65 lands on row 13, column 25.
  // Cells from 66 on get FF_SHOW and no value, so the cursor passes over them and loadForm leaves
  // them alone.
  for (int k = 0; k < 70; ++k) {
    std::snprintf(names[k], sizeof names[k], "CELL%02d", k);
    cells[k] = FormField{.flags = static_cast<std::uint16_t>(FF_SELECT | (k >= filled ? FF_SHOW : 0)),
                         .row = static_cast<std::uint8_t>(4 + k / 7),
                         .col = static_cast<std::uint8_t>(columns[k % 7]), .width = 8, .bit = 8,
                         .type = 'C', .attr = 2, .value = k < filled ? names[k] : nullptr};
  }
  Form form{.top = 5, .left = 0, .bottom = 20, .right = 79, .field_count = 70, .fields = cells,
            .window_help = demo.windowHelp.c_str()};
  if (!openForm(&form)) return 0;
  loadForm(&form);
  drawForm(&form);
  int key = runForm(&form, 0);
  closeForm(&form);
  return key;
}

// Only Yes needs a name; No and Back may leave the field empty. The field has FF_TRIM and is
// stored before the check, so a name of nothing but blanks arrives here empty and is refused as
// well.
int checkName(WINDOW*, void* value, char*, int key, int) {
  if (key == KC_YES && static_cast<char*>(value)[0] == '\0') {
    messageBox(14, "A name is needed.", MB_WAIT);
    return 0;
  }
  return 1;
}

const char* const DIALOG_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, " Help ", " Back "};

int runDialog() {
  demo.name[0] = '\0';
  FormField f[] = {
      {.flags = FF_LABEL, .row = 1, .col = 10, .attr = 4, .text = "Change/Edit a File"},
      {.flags = FF_LABEL, .row = 3, .col = 6, .attr = 7, .text = "File to be edited:"},
      {.flags = FF_TRIM, .row = 3, .col = 27, .width = 8, .bit = 8, .type = 'C', .attr = 6, .attr_or = 8,
       .value = demo.name, .check = checkName},
  };
  Form form{.top = 10, .left = 20, .bottom = 17, .right = 60, .field_count = 3,
            .key_labels = DIALOG_LABELS, .fields = f};
  if (!openForm(&form)) return 0;
  loadForm(&form);
  drawForm(&form);
  // F1 and F2 act as Yes and No just while this form runs. Binding after openForm has succeeded
  // means the early return above has nothing to restore.
  int oldF1 = bindKey(PK_F1, KC_YES);
  int oldF2 = bindKey(PK_F2, KC_NO);
  int key = runForm(&form, 0);
  bindKey(PK_F1, oldF1);
  bindKey(PK_F2, oldF2);
  closeForm(&form);
  return key;
}

// For a field of type 'P' the value is a std::string holding the whole path, not the 12 columns on
// screen. It is recorded before the test, so a refused path shows up in the result too.
int checkPath(WINDOW*, void* value, char*, int, int) {
  demo.checked = *static_cast<std::string*>(value);
  if (demo.checked.find("bad") != std::string::npos) {
    messageBox(14, "Path refused.", MB_WAIT);
    return 0;
  }
  return 1;
}

int runPath() {
  FormField f[] = {
      {.flags = FF_LABEL, .row = 1, .col = 2, .attr = 4, .text = "Path test form"},
      {.flags = FF_LABEL, .row = 3, .col = 2, .attr = 7, .text = "Path:"},
      {.flags = FF_TRIM, .row = 3, .col = 12, .width = 12, .bit = 12, .type = 'P', .attr = 6,
       .attr_or = 8, .value = &demo.path, .text = "Enter a path", .check = checkPath},
      {.flags = FF_LABEL, .row = 4, .col = 2, .attr = 7, .text = "Name:"},
      {.flags = FF_TRIM, .row = 4, .col = 12, .width = 8, .bit = 8, .type = 'C', .attr = 6,
       .attr_or = 8, .value = demo.name, .text = "Enter a name"},
  };
  Form form{.top = 5, .left = 0, .bottom = 20, .right = 79,
            .field_count = static_cast<std::int16_t>(std::size(f)), .key_labels = DIALOG_LABELS,
            .fields = f, .window_help = demo.windowHelp.c_str()};
  if (!openForm(&form)) return 0;
  loadForm(&form);
  drawForm(&form);
  int oldF1 = bindKey(PK_F1, KC_YES);
  int key = runForm(&form, 4);  // the cursor starts in the name field
  bindKey(PK_F1, oldF1);
  closeForm(&form);
  return key;
}

}  // namespace

// Exit codes: 3 when the screen cannot start, 4 when the result file cannot be opened, 0
// otherwise. A missing or unknown mode runs the fields form. The result is written after
// endScreen, once the terminal has been given back.
int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "fields";
  std::string dir = argc > 2 ? argv[2] : "";
  demo.fieldHelp = dir + "/field.hlp";
  demo.windowHelp = dir + "/window.hlp";
  if (!startScreen()) return 3;
  eraseScreen();
  updateScreen();
  int key = 0;
  if (mode == "grid") key = runGrid();
  else if (mode == "dialog") key = runDialog();
  else if (mode == "path") {
    demo.path = argc > 3 ? argv[3] : "";
    key = runPath();
  }
  else if (mode == "help") {
    // Just the word "narrow" selects the field help form; any other word, or none, selects window
    // help.
    showHelp(argc > 3 ? dir + "/" + argv[3] : "", argc > 4 && std::strcmp(argv[4], "narrow") == 0 ? KC_FIELD_HELP : KC_WINDOW_HELP);
    key = 1;
  } else if (mode == "nullform") {
    // Exercises the error paths: a null form for runForm and openForm, and a form without a window
    // for closeForm. Each shows its message, and key takes what the message box returned.
    key = runForm(nullptr, 0);
    openForm(nullptr);
    Form closed{};
    closeForm(&closed);
  } else key = runFields();
  eraseScreen();
  updateScreen();
  endScreen();
  std::FILE* out = std::fopen((dir + "/result.txt").c_str(), "w");
  if (!out) return 4;
  std::fprintf(out,
               "RESULT key=%d freq=%f zero=%f count=%d name=[%s] flags=%u byte=%u float=%f pages=%d f1=%d "
               "path=[%s] checked=[%s]\n",
               key, demo.freq, demo.zero, demo.count, demo.name, demo.flags, demo.byte,
               static_cast<double>(demo.fl), demo.pages, demo.f1, demo.path.c_str(), demo.checked.c_str());
  std::fclose(out);
  return 0;
}
