#pragma once
// The Utility menu's dialogs (COM port, change directory, delete, change extension) and the
// name and port checks that show their own messages.

#include <string_view>

#include "forms.h"
#include "keys.h"

namespace mrqp {

// Shows a choice question and reads keys until Y/y or N/n; true for yes.
bool askYesNo(std::string_view question);
// A notice in the dialogs' yellow that waits for a key.
void notice(std::string_view text);

// A Yes/No dialog: the function keys reset to their defaults, F1 Yes and F2 as given, all ten
// put back as they were when it ends.
class DialogKeys {
 public:
  explicit DialogKeys(int f2Code);

 private:
  DefaultFunctionKeys defaults_;
};

// Accept (1) or refuse (0) after showing the refusal's message.
int validateFilePath(std::string_view text);
int validateDirName(std::string_view text);
// '1' or '2' whose device is there; otherwise "  Invalid port entered" and 0.
int portPresent(char digit);

void portDialog();
void changeDirDialog();
void deleteDialog(std::string_view selectedName);
void changeExtDialog();

}  // namespace mrqp
