#pragma once
// The radio set-up screens: Radio Type, MRQ Options and Frequency Range panels side by side.

namespace mrqp {

// F1 "Setup" in the directory: runs the three panels until F10 in the Radio Type panel.
void runSetupScreens();

// F3 "ID/VER": asks the connected radio for its identity and software version through the
// radio writer.
int radioIdentity();

}  // namespace mrqp
