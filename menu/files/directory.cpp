/*
 * Turns the files of a folder into the cell texts of a paged list, and works out where a page
 * starts and which cell is selected. A listing runs from matchingFiles through listableFiles,
 * which drops and counts unsuitable names, to cellText for the names on the requested page.
 * Nothing is kept here between calls: the caller holds a DirectoryPage and must store the count of
 * each listing in found, because turnPage judges by it whether the page is full.
 */
#include "directory.h"

#include <algorithm>

#include "files.h"
#include "names.h"

namespace mrqp {

std::string directoryPattern(std::string_view dir, std::string_view ext) {
  std::string p(dir);
  p += "/*.";
  p += ext;
  return p;
}

std::string cellText(std::string_view fileName, bool keepExt) {
  std::string_view n = fileName;
  std::size_t limit = keepExt ? 12 : DIR_NAME_WIDTH;
  if (!keepExt) {
    std::size_t dot = n.find('.');
    if (dot != std::string_view::npos) n = n.substr(0, dot);
  }
  return std::string(n.substr(0, std::min(limit, n.size())));
}

std::vector<std::string> matchingFiles(const std::string& dir, std::string_view ext) {
  std::vector<std::string> names = listFilesWithExtension(dir, ext);
  // Dropped here, before listableFiles counts, so hidden names never add to leftOut.
  std::erase_if(names, [](const std::string& n) { return n.empty() || n[0] == '.'; });
  return names;
}

bool isListableName(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  std::string_view base = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
  // cellText cuts at the first dot, this base at the last. Refusing a dot in the base makes both
  // agree: "A.B.MQP" would show as "A", which names another file.
  return !base.empty() && base.size() <= DIR_NAME_WIDTH &&
         base.find('.') == std::string_view::npos && !isBadName(base);
}

DirectoryListing listableFiles(const std::string& dir, std::string_view ext) {
  DirectoryListing out;
  for (std::string& n : matchingFiles(dir, ext)) {
    if (isListableName(n)) out.names.push_back(std::move(n));
    else ++out.leftOut;
  }
  return out;
}

int listPersonalities(std::vector<std::string>& slots, int start, int max,
                      const std::string& dir, std::string_view ext, bool keepExt,
                      int* leftOut) {
  slots.clear();
  DirectoryListing listing = listableFiles(dir, ext);
  if (leftOut) *leftOut = listing.leftOut;
  if (max <= 0) return 0;
  // Keeps start - 1 from going negative and wrapping to a huge index.
  if (start < 1) start = 1;
  const std::vector<std::string>& names = listing.names;
  for (std::size_t i = static_cast<std::size_t>(start - 1);
       i < names.size() && slots.size() < static_cast<std::size_t>(max); ++i)
    slots.push_back(cellText(names[i], keepExt));
  return static_cast<int>(slots.size());
}

std::string leftOutNotice(int leftOut) {
  if (leftOut <= 0) return {};
  if (leftOut == 1) return "1 file not listed: name longer than 8 characters or not allowed";
  return std::to_string(leftOut) + " files not listed: names longer than 8 characters or not allowed";
}

void turnPage(DirectoryPage& page, bool forward) {
  if (forward) {
    if (page.found >= page.page_size) page.first_index += page.page_size - 1;
  } else {
    page.first_index -= page.page_size - 1;
    if (page.first_index <= 0) page.first_index = 1;
  }
}

DirectorySelection selectCell(const std::vector<std::string>& texts, std::string_view want,
                              int pageSize) {
  // A page size of 1 would make step 0, the divisor below.
  if (want.empty() || texts.empty() || pageSize < 2) return {};
  auto at = std::find(texts.begin(), texts.end(), want);
  if (at == texts.end())
    at = std::find_if(texts.begin(), texts.end(),
                      [&](const std::string& t) { return equalsNoCase(t, want); });
  // Finds the next name only because texts are in sorted order.
  if (at == texts.end())
    at = std::find_if(texts.begin(), texts.end(),
                      [&](const std::string& t) { return lessNoCase(want, t); });
  if (at == texts.end()) --at;
  // Pages start at 1, pageSize, 2 * pageSize - 1, ...: each shows the last name of the one
  // before first; a name shown on two pages is taken on the earlier one.
  const int position = static_cast<int>(at - texts.begin()) + 1;
  const int step = pageSize - 1;
  // With 70 cells the step is 69: position 70 stays on page 0, 71 gives 69 / 69 = 1 (start 70,
  // cell 1), and 140 gives 138 / 69 = 2 (start 139, cell 1).
  const int page = position <= pageSize ? 0 : (position - 2) / step;
  DirectorySelection out;
  out.first_index = 1 + page * step;
  out.cell = position - out.first_index;
  return out;
}

int firstHiddenCell(int found) {
  // A full page of 70 gives 73, which is DIR_LAST_CELL.
  return found == 0 ? DIR_FIRST_CELL + 1 : DIR_FIRST_CELL + found;
}

}  // namespace mrqp
