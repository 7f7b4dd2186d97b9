/*
 * Holds the path of an empty, uniquely named file rather than an open descriptor, so write()
 * reopens it by name and replaces its contents, and an empty path_ means there is no file.
 */
#include "tempfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace mrqp {

std::string tempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

TempFile::TempFile() {
  std::string folder = tempFolder();
  if (folder.back() != '/') folder += '/';
  std::string pattern = folder + "mrqp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkostemp writes the chosen name over the Xs, so it needs a writable buffer that ends in NUL.
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return;
  ::close(fd);
  path_ = name.data();
}

TempFile::~TempFile() { remove(); }

void TempFile::remove() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  path_.clear();
}

bool TempFile::write(const std::uint8_t* data, std::size_t size) {
  if (path_.empty()) return false;
  int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    // Interrupted before any byte was written: the same part is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close can report a late write error, so its result counts too.
  bool closed = ::close(fd) == 0;
  return closed && done == size;
}

}  // namespace mrqp
