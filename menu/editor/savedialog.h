#pragma once
// The save dialog that ends an editing run: the folder and the name to save under, the
// overwrite question, "Exit without save" and "No Exit", and a save that never loses the
// file it replaces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mrqp {

// Run before saving: non-zero allows it (the check shows its own message when it refuses).
using BeforeSaveFn = int (*)();
// Run after a successful save.
using AfterSaveFn = void (*)();

// Dialog kinds: they only choose the title.
inline constexpr int SAVE_PERSONALITY = 0;
inline constexpr int SAVE_FREQUENCY_SET = 1;
inline constexpr int SAVE_GROUP_SET = 2;

// Returns 1 when the editor may end (saved, or "Exit without save"), 0 when the user stays in
// the editor ("No Exit", or the before-save check refused).
int saveDialog(std::string_view name, std::string_view dir, std::string_view ext,
               const std::uint8_t* data, std::size_t size, BeforeSaveFn check,
               AfterSaveFn after, int kind);

// The path of the last save the dialog made, emptied by the call: what the directory says was
// saved once the editor has ended. Empty when nothing was saved since the last call.
std::string takeSavedPath();

// --- Pure parts ------------------------------------------------------------------------------

std::string_view saveDialogTitle(int kind);

// The refusal message of the name rules for saving name.ext in folder, or empty. A folder
// that exists is taken whatever its name (the rules are for the names the suite creates);
// otherwise the whole path is checked.
std::string_view saveNameError(const std::string& folder, std::string_view name,
                               std::string_view ext, bool folderExists);

// The path saved to: the folder, a "/" unless it ends in one, name, "." and the extension; an
// empty folder is the working folder.
std::string savePath(std::string_view folder, std::string_view name, std::string_view ext);

enum class SaveOutcome {
  SAVED,
  CANNOT_OPEN,  // "Could not open file."
  DISK_FULL,    // "Cannot save file - disk full"
};

// What a save that failed with the error number err is told as: no room, a file size limit
// or an input/output error is a full disk, anything else a file that could not be opened.
SaveOutcome saveFailure(int err);

// Saves the data through the atomic save; a failed write (no room, a file size limit, an
// input/output error) is told apart from a file that could not be created at all.
SaveOutcome saveBlock(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace mrqp
