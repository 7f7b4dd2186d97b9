#pragma once
// The file-system and port side of the Utility menu, apart from the screen: which serial
// device a COM port is and whether it is there, folder creation, deleting a personality and
// opening one for editing.

#include <string>
#include <string_view>

#include "personality.h"

namespace mrqp {

// The COM port digit typed in the port dialog ('1' or '2'), when its device is there (the
// serial layer's portPresent).
bool portDigitPresent(char digit);

// Creates the folder and every missing folder above it. Failures of single steps are ignored;
// whether the folder is usable shows when it is entered.
void makeDirectories(const std::string& path);

// The length of the longest leading part of path that names an existing folder, with the
// "/" after it: the rest is what makeDirectories would create. 0 when no part exists (a
// relative path then starts in the working folder).
std::size_t existingFolderPrefix(const std::string& path);

// Makes path the working folder; on success returns the folder's full name.
bool enterDirectory(const std::string& path, std::string& fullName);

// The working folder, or "." when it cannot be named.
std::string workingDirectory();

enum class DeleteResult {
  DELETED,
  NOT_FOUND,    // "File not found."
  WRONG_TYPE,   // "File is not correct type."
  FAILED,       // "Could not delete file."
};

// Deletes name.ext from dir (name matched without regard to case) only when it is a
// personality: a regular file of exactly 1278 bytes.
DeleteResult deletePersonalityFile(const std::string& dir, std::string_view name,
                                   std::string_view ext);

// The path of name.ext in dir, matching an existing file's name without regard to case.
std::string personalityPath(const std::string& dir, std::string_view name, std::string_view ext);

// Loads name.ext from dir for editing. CANNOT_OPEN when there is no such file (or it cannot be
// read); WRONG_LENGTH when it is not a regular file of 1278 bytes.
LoadResult loadPersonalityFile(const std::string& dir, std::string_view name,
                               std::string_view ext, Personality& out);

}  // namespace mrqp
