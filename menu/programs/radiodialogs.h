#pragma once
// The Read, Program and Program-from-editor dialogs: they start the radio reader and writer
// as child programs.

#include <string>
#include <string_view>

#include "forms.h"

namespace mrqp {

// F6 " Read " in the directory: reads a radio into a personality file. Returns the line that
// says the file was written, or empty when the reader wrote nothing (or did not run).
std::string readDialog();
// F5 "Progrm" in the directory: programs a radio from the selected file. Returns the line
// that says the radio was programmed and verified, or empty when the writer did not say so.
std::string programDialog(std::string_view selectedName);
// F5 "Progrm" in the channel screen: programs a radio from the record being edited.
int programFromEditorKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
