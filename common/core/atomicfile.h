#pragma once
// Saving a file so that the old one survives any failure: the data goes to a temporary file
// in the same folder, is written completely and flushed to the disk, and only then renamed
// over the target.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mrqp {

// True when the whole of data is now the file at path. On false, a file that was at path
// before is unchanged and no temporary file is left behind. A new file gets the usual
// permissions (0666 less the umask); a replaced file keeps its permissions. A file the user
// may not write (made read-only) is left alone and the save fails. Anything at path
// that is not a regular file (a folder, a device, a pipe) is refused and left alone; a
// symbolic link is kept and the file it leads to is replaced (a dangling link is refused).
// A name longer than its folder allows is refused (ENAMETOOLONG); the temporary file has a
// short name of its own, so any name the folder allows can be saved. On false, errno says
// why. An interrupt, termination or hang-up signal waits until the save is over.
bool saveFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);
bool saveFileAtomic(const std::string& path, std::string_view text);

// True when the last name of path is longer than its folder allows (255 bytes on the usual
// Linux file systems), so that no file of that name can be made.
bool nameTooLong(const std::string& path);

// Why a file could not be saved or read, from its errno, short enough for the second line
// of a message box: "The file name is too long.", "No permission to write here.", ...
std::string fileFailureText(int err);
// The same for a file that was to be read at path: a missing file in a folder that is there
// is "The file does not exist.", not a missing folder.
std::string fileFailureText(int err, const std::string& path);

}  // namespace mrqp
