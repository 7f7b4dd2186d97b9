#pragma once
// The channel data screen: the personality editor's main screen, entered by F4 New and by
// Change after a file was loaded.

namespace mrqp {

// Runs the editor on menuState().personality (a New record is built first when
// isNewPersonality is set) until the user leaves it through the save dialog.
void runEditor();

// The decode view's Spr or Qck column of each row in use, by the format of the row's table;
// redraws the active form.
void showDecodeColumns();

// Draws the channel screen's active form again, after a screen above it has closed.
void redrawChannelScreen();

}  // namespace mrqp
