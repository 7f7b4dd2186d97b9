#pragma once
// File names and folders as the suite uses them: personality paths, names matched without
// regard to case (as the radio shop's older DOS tools did), and the program's own folder.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mrqp {

// dir + "/" + name, the separator added only when dir does not already end in one.
std::string joinPath(std::string_view dir, std::string_view name);

// name + "." + ext; with an empty extension the name alone (a file without an extension).
std::string fileNameWithExtension(std::string_view name, std::string_view ext);

// dir + separator + name + "." + ext, the path of a personality or other suite file.
std::string buildFilePath(std::string_view dir, std::string_view name, std::string_view ext);

// True when text is a usable extension: one to three characters, none of them a separator,
// a dot, a space, a control character or a wildcard.
bool isExtensionText(std::string_view text);

// Case-insensitive ASCII comparison helpers.
bool equalsNoCase(std::string_view a, std::string_view b);
bool lessNoCase(std::string_view a, std::string_view b);

// The name of the entry in dir whose name equals name without regard to case: the exact name
// when that exists, otherwise the first match in name order; nullopt when there is none.
std::optional<std::string> findNameNoCase(const std::string& dir, std::string_view name);

// The path to open for dir/name: the existing file whose name matches without regard to
// case, or dir/name as given when there is none.
std::string resolvePathNoCase(const std::string& dir, std::string_view name);

// Regular files in dir (not folders) whose extension equals ext without regard to case (for
// an empty ext: the files whose names have no extension), sorted by name without regard to
// case. Names are returned as they are on disk.
std::vector<std::string> listFilesWithExtension(const std::string& dir, std::string_view ext);

// The names of one folder, read once, for a run that looks up many names (the converter):
// the same answers as findNameNoCase and listFilesWithExtension, without reading the folder
// again for each.
class FolderNames {
 public:
  explicit FolderNames(const std::string& dir);
  // As findNameNoCase over the names read, and those added since.
  std::optional<std::string> findNoCase(std::string_view name) const;
  // A file made in the folder since it was read.
  void add(const std::string& name);
  // As listFilesWithExtension over the names read.
  std::vector<std::string> filesWithExtension(std::string_view ext) const;

 private:
  std::string dir_;
  std::vector<std::string> names_;  // as read, sorted
  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, std::string> first_by_lower_;  // first in name order
};

// The folder of the running program (from /proc/self/exe).
std::string homeDir();

// Help texts: <homeDir>/HELP when it exists (build tree), otherwise <homeDir>/../share/mrqp/help.
std::string helpDir();

// True when path names an existing regular file / folder.
bool fileExists(const std::string& path);
bool dirExists(const std::string& path);

}  // namespace mrqp
