// Shows message boxes over a screen of dots, for the terminal tests of the screen layer.
// Usage: screendemo box KIND TEXT [SECOND] | progress DONE TOTAL [SECOND] | child - |
//        text ATTR TEXT (TEXT on row 2 from column 10 in the attribute ATTR, decimal) |
//        ask KIND TEXT (a Y/N question; "answer: 1" or "answer: 0" on row 0 once answered)
// After the box it reads a key and writes "after: <key>" on row 0 (which updates the screen),
// then ends at the next key.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "messagebox.h"
#include "screen.h"

using namespace mrqp;

int main(int argc, char** argv) {
  if (argc < 3 || !startScreen()) return 3;
  std::string mode = argv[1];
  WINDOW* back = createWindow(SCREEN_ROWS, SCREEN_COLS, 0, 0);
  for (int r = 1; r < SCREEN_ROWS; ++r) putText(back, r, 0, std::string(SCREEN_COLS, '.'), 0x07);
  refreshWindow(back);
  int shown = 0;
  if (mode == "box") {
    shown = messageBox(14, argv[3], std::atoi(argv[2]), argc > 4 ? argv[4] : "");
  } else if (mode == "child") {
    // The terminal goes to a child program and comes back with the screen as it was.
    leaveScreenForChild();
    shown = std::system("echo CHILD RAN; read line") == 0;
    returnFromChild();
  } else if (mode == "ask" && argc > 3) {
    const bool yes = askYesNoBox(14, argv[3], std::atoi(argv[2]));
    putText(back, 0, 40, yes ? "answer: 1" : "answer: 0", 0x07);
    refreshWindow(back);
    shown = 1;
  } else if (mode == "text") {
    putText(back, 2, 10, argc > 3 ? argv[3] : "", static_cast<std::uint8_t>(std::atoi(argv[2])));
    refreshWindow(back);
    shown = 1;
  } else {
    shown = progressBox(14, "Reading radio personality.", argc > 4 ? argv[4] : "",
                        std::atoi(argv[2]), std::atoi(argv[3]));
  }
  int key = readPcKey();
  char line[40];
  std::snprintf(line, sizeof line, "after: %d shown: %d", key, shown);
  putText(back, 0, 0, line, 0x07);
  refreshWindow(back);
  readPcKey();
  endScreen();
  return 0;
}
