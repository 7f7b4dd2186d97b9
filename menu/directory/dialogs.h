#pragma once
// The Utility menu's dialogs (COM port, change directory, delete, change extension) and the
// name checks that show their own messages.

#include <string_view>

namespace mrqp {

// Accept (1) or refuse (0) after showing the refusal's message.
int validateFilePath(std::string_view text);
int validateDirName(std::string_view text);

// Each dialog returns what it changed; the directory that opened it re-lists or redraws itself.
void portDialog();
// True when the working folder changed. The directory is listed again in every case.
bool changeDirDialog();
// True when the personality was deleted.
bool deleteDialog(std::string_view selectedName);
// True when the extension changed.
bool changeExtDialog();

}  // namespace mrqp
