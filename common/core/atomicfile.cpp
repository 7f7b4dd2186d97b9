#include "atomicfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mrqp {

namespace {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Holds off the interrupt, termination and hang-up signals while a file is being saved, so
// that a program ended by one never leaves its temporary file behind or a save half done;
// a signal that came meanwhile takes effect when the save is over.
class KillingSignalsHeld {
 public:
  KillingSignalsHeld() {
    sigset_t killing;
    sigemptyset(&killing);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&killing, sig);
    held_ = ::pthread_sigmask(SIG_BLOCK, &killing, &before_) == 0;
  }
  ~KillingSignalsHeld() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  KillingSignalsHeld(const KillingSignalsHeld&) = delete;
  KillingSignalsHeld& operator=(const KillingSignalsHeld&) = delete;

 private:
  sigset_t before_{};
  bool held_ = false;
};

// The temporary file's name: short, so that it fits wherever the target's name fits (a
// target may have the longest name the folder allows), and hidden.
constexpr const char* TEMPORARY_NAME = ".mrqp-XXXXXX";

mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool nameTooLong(const std::string& path) {
  long name_max = ::pathconf(folderOf(path).c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  return baseOf(path).size() > static_cast<std::size_t>(name_max);
}

bool saveFileAtomic(const std::string& given_path, const std::uint8_t* data, std::size_t size) {
  // A file size limit must fail the write, not kill the program with the old file's
  // replacement half done.
  static const bool xfsz_ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
  (void)xfsz_ignored;

  if (given_path.empty()) return false;
  // A symbolic link stays a link: the file it leads to is the one replaced.
  std::string path = given_path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    path = real;
    std::free(real);
  }
  // Only a regular file is ever replaced: renaming over a device or a pipe would swap the
  // device node itself for a plain file.
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // A file its owner has made read-only is not replaced: writing it would fail, and the
  // rename would otherwise get round that protection.
  if (exists && ::access(path.c_str(), W_OK) != 0) return false;
  std::string folder = folderOf(path);
  // A name longer than the folder allows is refused before anything is made.
  if (nameTooLong(path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  KillingSignalsHeld held;
  std::string tmpl = folder + "/" + TEMPORARY_NAME;
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;

  mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) {
    const int err = errno;  // why the save failed, for the caller's message
    ::unlink(name.data());
    errno = err;
    return false;
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string fileFailureText(int err) {
  switch (err) {
    case ENAMETOOLONG: return "The file name is too long.";
    case EACCES:
    case EPERM: return "No permission for this file or folder.";
    case ENOSPC:
    case EDQUOT: return "The disk is full.";
    case EROFS: return "The disk is read-only.";
    case ENOENT:
    case ENOTDIR: return "The folder does not exist.";
    case EISDIR: return "A folder has this name.";
    case EINVAL: return "This name is not a regular file.";
    default: break;
  }
  std::string text = std::strerror(err);
  return text.size() > 40 ? "The file system refused it." : text + ".";
}

std::string fileFailureText(int err, const std::string& path) {
  if (err == ENOENT) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "The file does not exist.";
  }
  return fileFailureText(err);
}

bool saveFileAtomic(const std::string& path, std::string_view text) {
  return saveFileAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace mrqp
