// mrqpmenu: the personality directory, set-up screens and utilities of the MRQ suite.

#include <cstdio>
#include <string>

#include "menustate.h"  // before curses: see menustate.h
#include "dirscreen.h"
#include "files.h"
#include "forms.h"

#include "screen.h"
#include "title.h"
#include "utilities.h"

namespace mrqp {
namespace {

// The start notice: three centred lines in bright white.
FormField noticeFields[3];

Form noticeForm = [] {
  static const char* const lines[3] = {"MRQ Personality Programming Suite",
                                       "Personality editor for the MRQ family of mobile radios",
                                       "Version 6.0"};
  static const std::uint8_t rows[3] = {5, 7, 9};
  for (int i = 0; i < 3; ++i) {
    FormField& f = noticeFields[i];
    f.flags = FF_LABEL;
    f.row = rows[i];
    f.col = static_cast<std::uint8_t>(40 - static_cast<int>(std::char_traits<char>::length(lines[i])) / 2);
    f.attr = 15;
    f.text = lines[i];
  }
  Form f;
  f.top = 5, f.left = 0, f.bottom = 20, f.right = 79;
  f.field_count = 3;
  f.fields = noticeFields;
  return f;
}();

void showStartNotice() {
  if (!openForm(&noticeForm)) return;
  loadForm(&noticeForm);
  drawForm(&noticeForm);
  updateScreen();
  pauseHundredths(55);
  closeForm(&noticeForm);
}

void writeSettings(const MenuState& s) { saveSettings(currentSettings(s)); }

int runMenu() {
  MenuState s;
  installMenuState(&s);
  s.homeDir = homeDir();
  s.helpDir = helpDir();
  s.currentDir = s.homeDir;


  // A screen that cannot start is said so, with the failure status; never a silent end.
  if (!startScreen()) {
    reportScreenStartError("mrqpmenu");
    installMenuState(nullptr);
    return 1;
  }
  s.titleWindow = createWindow(5, SCREEN_COLS, 0, 0);
  s.keyBarWindow = createWindow(3, SCREEN_COLS, 22, 0);
  if (!s.titleWindow || !s.keyBarWindow) {
    deleteWindow(s.titleWindow);
    deleteWindow(s.keyBarWindow);
    endScreen();
    std::fprintf(stderr, "mrqpmenu: cannot start the screen: its windows cannot be made.\n");
    installMenuState(nullptr);
    return 1;
  }
  setKeyBarWindow(s.keyBarWindow);
  eraseScreen();

  showStartNotice();
  if (openDirectory()) {
    s.currentDir = workingDirectory();
    s.dirEntryText = s.currentDir;
    // Only a regular file is read: a pipe of that name would never deliver its 12 bytes.
    std::optional<Settings> stored;
    if (fileExists(SETTINGS_FILE)) stored = loadSettings();
    if (takeStartupSettings(s, stored)) writeSettings(s);
    runDirectory();
    closeDirectory();
  }
  writeSettings(s);

  eraseScreen();
  updateScreen();
  setKeyBarWindow(nullptr);
  deleteWindow(s.titleWindow);
  deleteWindow(s.keyBarWindow);
  endScreen();
  installMenuState(nullptr);
  return 0;
}

}  // namespace
}  // namespace mrqp

int main() { return mrqp::runMenu(); }
