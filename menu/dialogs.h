#pragma once
// The Utility menu's dialogs (COM port, change directory, delete, change extension) and the
// name and port checks that show their own messages.

#include <string_view>

namespace mrqp {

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
