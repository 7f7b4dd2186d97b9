#pragma once
// The converter's console: clearing the terminal and the one key press at the start.

namespace mrqp {

// Clears the terminal with its own clear sequence (the terminal description's "clear").
// Nothing is written when standard output is not a terminal or the terminal is unknown.
void clearScreen();

// Waits for one key press when standard input is a terminal; the key is not echoed (the
// terminal moves to a new line instead, as after Enter) and any further bytes of the same
// key (function and cursor keys send several) are dropped. The
// interrupt key ends the program as usual, the terminal restored first. Without a terminal
// on standard input (a script, a test) there is nobody to wait for and it returns at once.
void waitForKey();

}  // namespace mrqp
