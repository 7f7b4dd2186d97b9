/*
 * Builds paths and finds files by name without regard to letter case, on a file system that may
 * hold several names differing only in case. Lookups read a whole folder and sort it, so that an
 * exact match wins and otherwise the first name in byte order is taken. FolderNames gives the same
 * answers from one reading of the folder, which suits repeated lookups.
 */
#include "files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace mrqp {

namespace {

// Folds only A to Z and ignores the locale, so the bytes of UTF-8 characters pass through
// unchanged.
char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty dir means the current folder. A folder that cannot be opened gives an empty list, which
// callers cannot tell from an empty folder.
std::vector<std::string> dirEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(std::move(n));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// An empty dir adds no slash, so the result stays relative instead of starting at the root.
std::string joinPath(std::string_view dir, std::string_view name) {
  std::string p(dir);
  if (!p.empty() && p.back() != '/') p += '/';
  p += name;
  return p;
}

std::string fileNameWithExtension(std::string_view name, std::string_view ext) {
  std::string file(name);
  if (!ext.empty()) {
    file += '.';
    file += ext;
  }
  return file;
}

std::string buildFilePath(std::string_view dir, std::string_view name, std::string_view ext) {
  return joinPath(dir, fileNameWithExtension(name, ext));
}

bool isExtensionText(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    // Without the unsigned conversion, bytes from 0x80 up could be negative and fail the 0x21
    // test; as it is, they are accepted.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7F || c == '/' || c == '\\' || c == '.' || c == '*' || c == '?' ||
        c == ':')
      return false;
  }
  return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

bool lessNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = lowerAscii(a[i]);
    char y = lowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Without this tie-break, std::sort could leave "A.DAT" and "a.dat" in either order.
  return a < b;  // names that differ only in case keep a fixed order
}

std::optional<std::string> findNameNoCase(const std::string& dir, std::string_view name) {
  std::optional<std::string> found;
  for (const std::string& n : dirEntries(dir)) {
    // An exact match may come after a looser one, as "abc" sorts after "ABC", so the loop goes on
    // once found is set.
    if (n == name) return n;
    if (!found && equalsNoCase(n, name)) found = n;
  }
  return found;
}

// When nothing matches, the name is used as given, which yields a usable path for a file still to
// be created.
std::string resolvePathNoCase(const std::string& dir, std::string_view name) {
  std::optional<std::string> n = findNameNoCase(dir, name);
  return joinPath(dir, n ? std::string_view(*n) : name);
}

namespace {

std::string lowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// The regular files among the sorted names whose extension equals ext without regard to
// case, sorted without regard to case.
std::vector<std::string> withExtension(const std::string& dir,
                                       const std::vector<std::string>& names,
                                       std::string_view ext) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    std::size_t dot = n.rfind('.');
    if (ext.empty()) {
      // An empty ext selects names without any dot, so "name." is not listed.
      if (dot != std::string::npos) continue;
    } else {
      // A leading dot alone starts a hidden name, not an extension: ".cfg" does not match "cfg".
      if (dot == std::string::npos || dot == 0) continue;
      if (!equalsNoCase(std::string_view(n).substr(dot + 1), ext)) continue;
    }
    // Checked last, so that only names that already match cost a stat call.
    if (!fileExists(joinPath(dir.empty() ? "." : dir, n))) continue;
    out.push_back(n);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return lessNoCase(a, b);
  });
  return out;
}

}  // namespace

std::vector<std::string> listFilesWithExtension(const std::string& dir, std::string_view ext) {
  return withExtension(dir, dirEntries(dir), ext);
}

FolderNames::FolderNames(const std::string& dir) : dir_(dir), names_(dirEntries(dir)) {
  for (const std::string& n : names_) add(n);
}

void FolderNames::add(const std::string& name) {
  exact_.insert(name);
  auto [at, added] = first_by_lower_.emplace(lowerText(name), name);
  // The first match in name order, as findNameNoCase takes it.
  if (!added && name < at->second) at->second = name;
}

std::optional<std::string> FolderNames::findNoCase(std::string_view name) const {
  std::string key(name);
  if (exact_.count(key) != 0) return key;
  auto at = first_by_lower_.find(lowerText(name));
  if (at == first_by_lower_.end()) return std::nullopt;
  return at->second;
}

std::vector<std::string> FolderNames::filesWithExtension(std::string_view ext) const {
  return withExtension(dir_, names_, ext);
}

std::string homeDir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length must come from its result.
  std::string exe(buf, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  // For a program directly in the root, the substr below would give an empty string.
  if (slash == 0) return "/";
  return exe.substr(0, slash);
}

// Prefers a HELP folder beside the program. The fallback path is returned without checking that it
// exists.
std::string helpDir() {
  std::string home = homeDir();
  std::string build = joinPath(home, "HELP");
  if (dirExists(build)) return build;
  return joinPath(home, "../share/mrqp/help");
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts; any failure gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dirExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace mrqp
