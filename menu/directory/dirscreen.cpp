#include "menustate.h"  // before curses: see menustate.h
#include "dirscreen.h"

#include <cstring>
#include <string>
#include <vector>

#include "channelscreen.h"
#include "checkdialog.h"
#include "dialogs.h"
#include "directory.h"
#include "forms.h"
#include "logview.h"
#include "messagebox.h"
#include "printdialog.h"
#include "radiocommands.h"
#include "radiodialogs.h"
#include "setupscreen.h"
#include "utilities.h"

namespace mrqp {

namespace {


constexpr int CELL_COLUMNS[7] = {3, 14, 25, 36, 47, 58, 69};
// After the hint: the line telling that files of the folder were left out.
constexpr int DIR_LEFT_OUT_FIELD = DIR_LAST_CELL + 1;
constexpr int DIR_FIELD_COUNT = DIR_LEFT_OUT_FIELD + 1;
constexpr int LEFT_OUT_WIDTH = 76;

// Texts bound to the extension and folder fields; the folder is a path field that shows the
// end of a long path, marked as cut.
char extValue[4];
std::string dirValue;
char leftOutValue[LEFT_OUT_WIDTH + 1];

// A one-line notice in the hint's row that needs no key: shown over the hint, gone (the hint
// back) at the next key. An empty line shows nothing.
void restoreHint();
void showDirectoryNotice(const std::string& line);

// Re-reads the folder into the directory form on the page that shows the cell text select
// (selectCell: that name, else the one after it; the first name when select is empty) and
// redraws it. Returns the field index of the cell selected.
int refreshDirectory(std::string_view select = {});
// Puts the directory form's window back into the screen image (after a screen above it
// closed).
void redrawDirectory();

int menuSwitch(char* buf, int key, Form* form, int index);
int setupKey(char*, int, Form*, int);
int changeKey(char* buf, int, Form*, int);

// The cell text that shows the file at path.
std::string cellTextOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return cellText(path, menuState().page.keep_ext != 0);
}

// The directory after a screen or dialog above it has closed: listed again when the folder's
// files or the folder itself may have changed, the cursor on the cell of the name select (or
// the name after it when it has gone), else only put back. The selection follows the name,
// never the position.
void returnToDirectory(bool relist, std::string_view select) {
  if (relist) moveCursorTo(refreshDirectory(select));
  else redrawDirectory();
}

// After an editing run: listed again when the save dialog ended it (saved, or left without
// saving), the file saved selected and named in the prompt row, else the name selected before.
void afterEditor(const EditorOutcome& done, std::string_view selected) {
  returnToDirectory(done.ended, done.savedPath.empty() ? std::string(selected)
                                                       : cellTextOf(done.savedPath));
  if (!done.savedPath.empty()) showDirectoryNotice(savedNotice(done.savedPath));
}

// After Read or Program: listed again once the child has run, whatever its status; the file
// it wrote selected, else the name selected before.
void afterChild(const ChildOutcome& done, std::string_view selected) {
  returnToDirectory(done.ran, done.file.empty() ? std::string(selected) : cellTextOf(done.file));
  showDirectoryNotice(done.notice);
}

int newKey(char* buf, int, Form*, int) {
  const std::string selected(buf);
  afterEditor(runEditor(), selected);
  return 1;
}
int programKey(char* buf, int, Form*, int) {
  const std::string selected(buf);
  afterChild(programDialog(selected), selected);
  return 1;
}
int readKeyHandler(char* buf, int, Form*, int) {
  const std::string selected(buf);
  afterChild(readDialog(), selected);
  return 1;
}
int portKey(char*, int, Form*, int) {
  portDialog();
  redrawDirectory();
  return 1;
}
int dirKey(char* buf, int, Form*, int) {
  const std::string selected(buf);
  // The folder is read again whatever the answer; a new folder starts at its first name.
  const bool changed = changeDirDialog();
  returnToDirectory(true, changed ? std::string() : selected);
  return 1;
}
int deleteKey(char* buf, int, Form*, int) {
  // The selected name stays selected, or the name after it when it was the one deleted.
  const std::string selected(buf);
  returnToDirectory(deleteDialog(selected), selected);
  return 1;
}
int checkKey(char* buf, int, Form*, int) {
  checkDialog(buf);
  redrawDirectory();
  return 1;
}
int printKey(char* buf, int, Form*, int) {
  std::string done = printDialog(buf);
  redrawDirectory();
  showDirectoryNotice(done);
  return 1;
}
int extKey(char*, int, Form*, int) {
  returnToDirectory(changeExtDialog(), {});  // the first name of the other extension
  return 1;
}
int logKey(char*, int, Form*, int) {
  showLogView();
  redrawDirectory();
  return 1;
}

const char* const MAIN_LABELS[10] = {"Setup ", "Change", "Utlity", " New  ", "Progrm",
                                     " Read ", nullptr,  nullptr,  " Help ", " Exit "};
const KeyHandler MAIN_HANDLERS[10] = {setupKey,       changeKey, menuSwitch, newKey,  programKey,
                                      readKeyHandler, nullptr,   nullptr,    nullptr, nullptr};
const char* const UTILITY_LABELS[10] = {" Port ", "Check ", " Dir  ", nullptr, "Delete",
                                        "Print ", " Ext  ", " Log  ", " Help ", " Back "};
const KeyHandler UTILITY_HANDLERS[10] = {portKey,  checkKey, dirKey,  nullptr, deleteKey,
                                         printKey, extKey,   logKey,  nullptr, menuSwitch};

int directoryPageKey(char* buf, int key, Form* form, int index);

FormField* makeDirectoryFields() {
  static FormField fields[DIR_FIELD_COUNT];
  FormField& heading = fields[0];
  heading.flags = FF_LABEL;
  heading.row = 1, heading.col = 25, heading.attr = PC_RED;
  heading.text = "Current Personalities -";

  FormField& ext = fields[1];
  ext.flags = FF_SHOW;
  ext.row = 1, ext.col = 49, ext.width = 3, ext.bit = 3, ext.type = 'C';
  ext.attr = PC_BROWN, ext.attr_or = PC_BRIGHT, ext.value = extValue;

  FormField& dir = fields[2];
  dir.flags = FF_SHOW;
  dir.row = 2, dir.col = 25, dir.width = 27, dir.bit = 27, dir.type = 'P';
  dir.attr = PC_BROWN, dir.attr_or = PC_BRIGHT, dir.value = &dirValue;

  for (int k = 0; k < DIR_PAGE_SIZE; ++k) {
    FormField& c = fields[DIR_FIRST_CELL + k];
    c.flags = FF_SELECT;
    c.row = static_cast<std::uint8_t>(4 + k / 7);
    c.col = static_cast<std::uint8_t>(CELL_COLUMNS[k % 7]);
    c.width = DIR_NAME_WIDTH, c.bit = DIR_NAME_WIDTH, c.type = 'C';
    c.attr = PC_GREEN;
    c.help = "pers_dir.hlp";
  }

  FormField& hint = fields[DIR_LAST_CELL];
  hint.flags = FF_LABEL;
  hint.row = 15, hint.col = 3, hint.attr = PC_RED;
  hint.text = "Use the cursor keys to select personality";

  FormField& leftOut = fields[DIR_LEFT_OUT_FIELD];
  leftOut.flags = FF_SHOW;
  leftOut.row = 14, leftOut.col = 3, leftOut.width = LEFT_OUT_WIDTH, leftOut.bit = LEFT_OUT_WIDTH;
  leftOut.type = 'C', leftOut.attr = PC_YELLOW, leftOut.value = leftOutValue;
  return fields;
}

Form directoryForm{.top = 5, .left = 0, .bottom = 20, .right = 79,
    .field_count = DIR_FIELD_COUNT, .key_labels = MAIN_LABELS, .key_handlers = MAIN_HANDLERS,
    .fields = makeDirectoryFields(), .window_help = "pers_win.hlp",
    .page_fn = directoryPageKey};

// Lists the page that page.first_index names into the cells and redraws the form.
void listPage() {
  MenuState& s = menuState();
  Form& f = directoryForm;
  s.page.pattern = directoryPattern(s.currentDir, s.currentExt);
  clearForm(&f);
  std::vector<std::string> names;
  int leftOut = 0;
  s.page.found = listPersonalities(names, s.page.first_index, s.page.page_size, s.currentDir,
                                   s.currentExt, s.page.keep_ext != 0, &leftOut);
  copyText(leftOutValue, sizeof leftOutValue, leftOutNotice(leftOut));
  for (std::size_t k = 0; k < names.size(); ++k) {
    FormField& c = f.fields[DIR_FIRST_CELL + k];
    copyText(c.buf, sizeof c.buf, std::string_view(names[k]).substr(0, c.width));
  }
  for (int i = DIR_FIRST_CELL + 1; i <= DIR_LAST_CELL; ++i)
    f.fields[i].flags = static_cast<std::uint16_t>(f.fields[i].flags & ~FF_SHOW);
  for (int i = firstHiddenCell(s.page.found); i <= DIR_LAST_CELL; ++i)
    f.fields[i].flags = static_cast<std::uint16_t>(f.fields[i].flags | FF_SHOW);
  copyText(extValue, sizeof extValue, s.currentExt);
  dirValue = s.currentDir;
  loadForm(&f);
  drawForm(&f);
}

void restoreHint() {
  Form& f = directoryForm;
  if (!f.window) return;
  const FormField& hint = f.fields[DIR_LAST_CELL];
  putBlanks(f.window, hint.row, hint.col, LEFT_OUT_WIDTH, 0);
  putText(f.window, hint.row, hint.col, hint.text, hint.attr);
  refreshWindow(f.window);
}

void showDirectoryNotice(const std::string& line) {
  Form& f = directoryForm;
  if (line.empty() || !f.window) return;
  const FormField& hint = f.fields[DIR_LAST_CELL];
  putBlanks(f.window, hint.row, hint.col, LEFT_OUT_WIDTH, 0);
  putText(f.window, hint.row, hint.col, std::string_view(line).substr(0, LEFT_OUT_WIDTH),
          MB_ATTR);
  refreshWindow(f.window);
  atNextKey(restoreHint);
}

int directoryPageKey(char*, int key, Form*, int) {
  turnPage(menuState().page, key == KC_PGDN);
  listPage();
  return 1;
}

int menuSwitch(char*, int, Form* form, int) {
  MenuState& s = menuState();
  if (!s.utilityMode) {
    bindKey(PK_F10, KC_F10);  // F10 and Esc now run Back instead of ending the directory
    showTitle("Utility", "L1-C");
    form->key_labels = UTILITY_LABELS;
    form->key_handlers = UTILITY_HANDLERS;
    form->window_help = "utly_win.hlp";
  } else {
    bindKey(PK_F10, KC_BACK);
    showTitle("Directory", "L0-A");
    form->key_labels = MAIN_LABELS;
    form->key_handlers = MAIN_HANDLERS;
    form->window_help = "pers_win.hlp";
  }
  s.utilityMode = !s.utilityMode;
  drawKeyBar(keyBarWindow(), form);
  return 1;
}

int setupKey(char*, int, Form*, int) {
  runSetupScreens();
  redrawDirectory();
  return 1;
}

// --- Change ------------------------------------------------------------------------------

// How the editing run the Change dialog started ended.
EditorOutcome changeEdit;

int loadForChange(WINDOW*, void*, char* buf, int key, int) {
  MenuState& s = menuState();
  s.currentName = buf;
  if (key != KC_YES) return 1;
  LoadResult r = loadPersonalityFile(s.currentDir, buf, s.currentExt, s.personality);
  if (r == LoadResult::CANNOT_OPEN) {
    messageBox(MB_ATTR, "File does not exist.", MB_WAIT);
    return 0;
  }
  if (r == LoadResult::WRONG_LENGTH) {
    messageBox(MB_ATTR, "File is not correct type.", MB_WAIT);
    return 0;
  }
  takeLoadedPersonality(s);
  // The editor takes over the loaded record; when it returns, the Yes code ends the dialog.
  changeEdit = runEditor();
  return 1;
}

const char* const CHANGE_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                       nullptr, nullptr,  nullptr, " Help ", " Back "};

FormField changeFields[] = {
    labelField(1, 10, "Change/Edit a File", PC_RED),
    labelField(3, 6, "File to be edited:", PC_GREEN),
    [] {
      FormField f;
      f.row = 3, f.col = 27, f.width = 8, f.bit = 8, f.type = 'C';
      f.attr = PC_BROWN, f.attr_or = PC_BRIGHT;
      f.help = "change.hlp";
      f.check = loadForChange;
      return f;
    }(),
    labelField(5, 6, "Are you sure:  Yes - Press F1", PC_GREEN),
    labelField(6, 21, "No  - Press F2", PC_GREEN),
};

Form changeForm{.top = 10, .left = 20, .bottom = 17, .right = 60,
    .field_count = fieldCount(changeFields), .key_labels = CHANGE_LABELS,
    .fields = changeFields, .window_help = "chng_win.hlp"};

int changeKey(char* buf, int, Form*, int) {
  MenuState& s = menuState();
  const std::string selected(buf);
  showTitle("Change Radio", "L1-B");
  changeEdit = {};
  if (openForm(&changeForm)) {
    s.isNewPersonality = false;
    copyText(changeFields[2].buf, sizeof changeFields[2].buf,
             std::string_view(buf).substr(0, changeFields[2].width));
    drawForm(&changeForm);
    int oldF1 = bindKey(PK_F1, KC_YES);
    int oldF2 = bindKey(PK_F2, KC_NO);
    runForm(&changeForm, 0);
    bindKey(PK_F1, oldF1);
    bindKey(PK_F2, oldF2);
    closeForm(&changeForm);
    s.isNewPersonality = true;
  }
  showTitle("Directory", "L0-A");
  afterEditor(changeEdit, selected);
  return 1;
}

int refreshDirectory(std::string_view select) {
  MenuState& s = menuState();
  std::vector<std::string> texts;
  for (const std::string& n : listableFiles(s.currentDir, s.currentExt).names)
    texts.push_back(cellText(n, s.page.keep_ext != 0));
  const DirectorySelection at = selectCell(texts, select, s.page.page_size);
  s.page.first_index = at.first_index;
  listPage();
  return DIR_FIRST_CELL + at.cell;
}

void redrawDirectory() {
  if (directoryForm.window) copyToScreen(directoryForm.window);
}

}  // namespace

bool openDirectory() { return openForm(&directoryForm) != 0; }

void closeDirectory() { closeForm(&directoryForm); }

void runDirectory() {
  refreshDirectory();
  showTitle("Directory", "L0-A");
  loadForm(&directoryForm);
  drawForm(&directoryForm);
  runForm(&directoryForm, 0);
}

}  // namespace mrqp
