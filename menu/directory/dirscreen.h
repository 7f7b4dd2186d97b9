#pragma once
// The personality directory: the full-width form of 70 name cells that carries the main menu
// and the Utility menu, the Change dialog, and the directory's listing and paging. The screens
// and dialogs it opens tell it what they did; it lists the folder again or redraws itself.

namespace mrqp {

// Opens the directory form; false when it could not be opened (the engine has said so).
bool openDirectory();
void closeDirectory();
// Lists the folder from the first name and runs the directory until F10 or Esc in the main
// menu.
void runDirectory();

}  // namespace mrqp
