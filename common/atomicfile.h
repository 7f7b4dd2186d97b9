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
bool saveFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);
bool saveFileAtomic(const std::string& path, std::string_view text);

}  // namespace mrqp
