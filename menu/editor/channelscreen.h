#pragma once
// The channel data screen: the personality editor's main screen, entered by F4 New and by
// Change after a file was loaded.

#include <string>

namespace mrqp {

// How an editing run ended, for the screen that started it.
struct EditorOutcome {
  bool ended = false;     // the save dialog ended it: saved, or "Exit without save"
  std::string savedPath;  // the file it saved, or empty
};

// Runs the editor on menuState().personality (a New record is built first when
// isNewPersonality is set) until the user leaves it through the save dialog.
EditorOutcome runEditor();

// The decode view's Spr or Qck column of each row in use, by the format of the row's table;
// redraws the active form.
void showDecodeColumns();

// Draws the channel screen's active form again, after a screen or dialog above it has closed.
void redrawChannelScreen();

}  // namespace mrqp
