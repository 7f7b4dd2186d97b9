#pragma once
// The name rules of the file dialogs: personality and report paths, working folders, and the
// plain names of the delete dialog. "/" is the separator; there are no drive letters, so a ":"
// is always refused as a drive.

#include <string_view>

namespace mrqp {

// The refusal message for a path of the form folder/name.ext, or an empty view when the path
// is acceptable. Checks run in a fixed order and the first failure wins.
std::string_view filePathError(std::string_view text);

// The same for a working folder.
std::string_view dirNameError(std::string_view text);

// The refusal message for the folders a path would create: missing is the part of the path
// below its longest existing folder, and every folder name in it must pass dirNameError (an
// empty name between two "/" is "Invalid path specified."; a "/" at the end is allowed).
// Existing folders are never judged: they are accepted whatever their names.
std::string_view newFoldersError(std::string_view missing);

// A bad plain name: a device name, a blank, or a character outside letters, digits and
// ":", "\", "/", ".", "_", "-".
bool isBadName(std::string_view name);

// Every character a letter or a digit (an empty extension is accepted).
bool isValidExtension(std::string_view ext);

}  // namespace mrqp
