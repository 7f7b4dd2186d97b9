#pragma once
// The Read, Program and Program-from-editor dialogs: they start the radio reader and writer
// as child programs.

#include <string>
#include <string_view>

namespace mrqp {

// What a dialog that starts a radio program did, for the screen that opened it to follow.
struct ChildOutcome {
  bool ran = false;    // the program was started and has ended
  int status = -1;     // its exit status when it ran
  std::string notice;  // the line that tells of its success, or empty
  std::string file;    // the personality file it wrote (Read), or empty
};

// F6 " Read " in the directory: reads a radio into a personality file. The notice says the
// file was written; it is empty when the reader wrote nothing (or did not run).
ChildOutcome readDialog();
// F5 "Progrm" in the directory: programs a radio from the selected file. The notice says the
// radio was programmed and verified; it is empty when the writer did not say so.
ChildOutcome programDialog(std::string_view selectedName);
// F5 "Progrm" in the channel screen: programs a radio from the record being edited.
ChildOutcome programFromEditorDialog();

}  // namespace mrqp
