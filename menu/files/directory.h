#pragma once
// The personality directory: which names of the current folder are listed, and how the
// 70 cells of the directory page through them.

#include <string>
#include <string_view>
#include <vector>

namespace mrqp {

inline constexpr int DIR_PAGE_SIZE = 70;
inline constexpr int DIR_FIRST_CELL = 3;   // field index of the first name cell
inline constexpr int DIR_LAST_CELL = 73;   // field index bounding the cells (the hint label)
inline constexpr int DIR_NAME_WIDTH = 8;   // a cell shows at most 8 characters

struct DirectoryPage {
  int first_index = 1;  // 1-based position of the first name shown
  int page_size = DIR_PAGE_SIZE;
  int found = 0;  // names on the current page
  int first_cell = DIR_FIRST_CELL;
  int last_cell = DIR_LAST_CELL;
  int keep_ext = 0;  // 0: names are shown without their extension
  std::string pattern;  // folder + "/*." + extension, rebuilt for every listing
};

// The search pattern shown for a listing (folder and extension as given).
std::string directoryPattern(std::string_view dir, std::string_view ext);

// The text a cell shows for a file name: cut at its first "." (unless keepExt), at most
// 8 characters (12 with the extension).
std::string cellText(std::string_view fileName, bool keepExt);

// Files of dir whose extension equals ext without regard to case, sorted without regard to
// case, leaving out names that begin with "." and anything that is not a regular file.
std::vector<std::string> matchingFiles(const std::string& dir, std::string_view ext);

// Whether a matching file can be listed: the name a cell shows for it, typed back with the
// extension, must open that very file and be taken by every dialog. So the part before the
// extension has 1 to 8 characters, no ".", and is no bad name (isBadName: no blanks, no
// device name, only letters, digits and the few marks allowed).
bool isListableName(std::string_view fileName);

// The matching files split into those listed and the number left out.
struct DirectoryListing {
  std::vector<std::string> names;
  int leftOut = 0;
};
DirectoryListing listableFiles(const std::string& dir, std::string_view ext);

// Up to max cell texts of the listable files from the 1-based position start on (a start
// below 1 counts as 1). Returns the number placed; leftOut, when given, receives the number of
// matching files of the whole folder that are not listed.
int listPersonalities(std::vector<std::string>& slots, int start, int max,
                      const std::string& dir, std::string_view ext, bool keepExt,
                      int* leftOut = nullptr);

// The directory's line telling that files were left out; empty when none were.
std::string leftOutNotice(int leftOut);

// Moves the page for PgDn (forward) or PgUp: a full page advances by one less than its size,
// so its last name becomes the next page's first; a page that is not full does not advance.
// Back, the start never goes below 1.
void turnPage(DirectoryPage& page, bool forward);

// Where a listing puts the directory's selection: the 1-based position of the page's first
// name and the cell (0-based) on that page.
struct DirectorySelection {
  int first_index = 1;
  int cell = 0;
};
// The page (one of those turnPage steps through) and the cell that show want among the cell
// texts of a listing, in listed order: want itself (exactly, else without regard to case), else
// the first text that sorts after it (the name after a deleted one), else the last text; the
// first cell of the first page when want is empty or nothing is listed.
DirectorySelection selectCell(const std::vector<std::string>& texts, std::string_view want,
                              int pageSize = DIR_PAGE_SIZE);

// Field indexes that are display-only after a listing: from DIR_FIRST_CELL + found to
// DIR_LAST_CELL, or from DIR_FIRST_CELL + 1 when nothing was found, so that the first cell
// always takes the cursor.
int firstHiddenCell(int found);

}  // namespace mrqp
