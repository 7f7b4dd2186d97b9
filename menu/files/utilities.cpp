/*
 * Wraps the file calls behind the Utility menu and turns their outcomes into results the menu can
 * show. Both personality calls resolve the name through personalityPath and check the file with
 * stat before touching it. enterDirectory changes the working folder of the whole process, so
 * relative paths given afterwards start from there.
 */
#include "utilities.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "files.h"
#include "serialport.h"

namespace mrqp {

bool portDigitPresent(char digit) {
  if (digit != '1' && digit != '2') return false;
  return portPresent(digit - '0');
}

void makeDirectories(const std::string& path) {
  // Starting at 1 keeps a leading "/" from asking for an empty name, and the second slash of a
  // doubled one is passed over. "A/B/C" makes "A", "A/B" and, after the loop, "A/B/C".
  for (std::size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/' && path[i - 1] != '/') ::mkdir(path.substr(0, i).c_str(), 0777);
  if (!path.empty()) ::mkdir(path.c_str(), 0777);
}

std::size_t existingFolderPrefix(const std::string& path) {
  if (path.empty()) return 0;
  if (dirExists(path)) return path.size();
  // The i == 0 case must end the loop: i - 1 would wrap round and the search would begin again at
  // the end. "/none/X" tries "/none", then "/", and gives 1.
  for (std::size_t i = path.rfind('/'); i != std::string::npos; i = i == 0 ? std::string::npos : path.rfind('/', i - 1)) {
    std::string part = i == 0 ? std::string("/") : path.substr(0, i);
    if (dirExists(part)) return i + 1;
  }
  return 0;
}

std::string workingDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return ".";
  return buf;
}

bool enterDirectory(const std::string& path, std::string& fullName) {
  if (path.empty() || ::chdir(path.c_str()) != 0) return false;
  fullName = workingDirectory();
  return true;
}

std::string personalityPath(const std::string& dir, std::string_view name,
                            std::string_view ext) {
  return resolvePathNoCase(dir, fileNameWithExtension(name, ext));
}

DeleteResult deletePersonalityFile(const std::string& dir, std::string_view name,
                                   std::string_view ext) {
  std::string path = personalityPath(dir, name, ext);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return DeleteResult::NOT_FOUND;
  // The type is tested as well as the size, since a folder can also report a matching size.
  if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(PERSONALITY_SIZE))
    return DeleteResult::WRONG_TYPE;
  if (::unlink(path.c_str()) != 0) return DeleteResult::FAILED;
  return DeleteResult::DELETED;
}

LoadResult loadPersonalityFile(const std::string& dir, std::string_view name,
                               std::string_view ext, Personality& out) {
  std::string path = personalityPath(dir, name, ext);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return LoadResult::CANNOT_OPEN;
  // A folder, a pipe or a device of that name is no personality (and is never read).
  if (!S_ISREG(st.st_mode)) return LoadResult::WRONG_LENGTH;
  return loadPersonality(path, out);
}

}  // namespace mrqp
