/*
 * Runs a modal form that asks for a folder and a name, then writes a block of bytes there.
 * saveDialog fills the static form and loops on runForm; each refusal or failed write goes back to
 * the form with its text kept, until a save succeeds or the user leaves. A name passes the name
 * rules, then a search that ignores case, then the folder and overwrite tests, and last the atomic
 * write. The path written is kept in lastSaved until takeSavedPath collects it. The form, its
 * fields and the title buffer are shared statics, so one dialog can run at a time.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "savedialog.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "atomicfile.h"
#include "files.h"
#include "forms.h"
#include "messagebox.h"
#include "names.h"
#include "prompts.h"

namespace mrqp {

namespace {

constexpr int FOLDER_WIDTH = 42;
// Indexes into saveFields: title 0, folder 1, the "File Name:" label 2, name 3. A field inserted
// before them shifts both numbers.
constexpr int FOLDER_FIELD = 1;
constexpr int NAME_FIELD = 3;
constexpr std::uint8_t FOLDER_ACTIVE = 0x66;  // yellow on brown while the folder is in play
constexpr std::uint8_t FOLDER_PLAIN = PC_BROWN;

char titleText[26];
std::string folderText;  // the whole folder path of the folder field

// Declared ahead because saveFields points at these checks while their bodies write to saveFields.
int pathColourCheck(WINDOW*, void*, char*, int, int);
int nameColourCheck(WINDOW*, void*, char*, int, int);

// Slot i labels function key i + 1: " Yes  " is F1, "  No  " F2, " Back " F10.
const char* const SAVE_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                     nullptr, nullptr,  nullptr, " Help ", " Back "};

FormField saveFields[] = {
    [] {
      FormField f;
      f.flags = FF_SHOW;
      f.row = 1, f.col = 15, f.width = 25, f.bit = 25, f.type = 'C';
      f.attr = PC_RED;
      f.value = titleText;
      return f;
    }(),
    // A path field: the folder may be longer than the field, and keeps the case it is typed
    // in (Linux paths are case-sensitive).
    [] {
      FormField f;
      f.flags = FF_TRIM;
      f.row = 4, f.col = 4, f.width = FOLDER_WIDTH, f.bit = FOLDER_WIDTH, f.type = 'P';
      // A 'P' field is bound to a std::string, unlike the 'C' fields, which use a char buffer;
      // that lets the path outgrow the 42 columns.
      f.value = &folderText;
      f.attr = FOLDER_ACTIVE, f.attr_or = PC_BRIGHT;
      f.help = "save.hlp";
      f.text = "Enter the path for the file";
      f.check = pathColourCheck;
      return f;
    }(),
    labelField(6, 16, "File Name:", PC_GREEN),
    [] {
      FormField f;
      // A character beyond ASCII stays in the name, for the name rules to refuse it.
      f.flags = FF_UPPER | FF_TRIM | FF_CP437;
      f.row = 6, f.col = 28, f.width = 8, f.bit = 8, f.type = 'C';
      f.attr = PC_BROWN, f.attr_or = PC_BRIGHT;
      f.help = "save2.hlp";
      f.text = "Enter the name of the file";
      f.check = nameColourCheck;
      return f;
    }(),
    labelField(8, 14, "Exit with save:  Press F1", PC_GREEN),
    labelField(9, 11, "Exit without save:  Press F2", PC_GREEN),
    labelField(10, 21, "No Exit:  Press F10", PC_GREEN),
};

Form saveForm{.top = 7, .left = 15, .bottom = 19, .right = 65,
    .field_count = fieldCount(saveFields), .key_labels = SAVE_LABELS, .fields = saveFields,
    .window_help = "savewind.hlp"};

// Accepts whatever was typed; it is called for its side effect of giving the folder field its
// active colour. nameColourCheck does the opposite.
int pathColourCheck(WINDOW*, void*, char*, int, int) {
  saveFields[FOLDER_FIELD].attr = FOLDER_ACTIVE;
  return 1;
}

int nameColourCheck(WINDOW*, void*, char*, int, int) {
  saveFields[FOLDER_FIELD].attr = FOLDER_PLAIN;
  return 1;
}

std::string trimmedRight(std::string_view text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// An empty path means the working folder. stat follows links, so a link to a folder counts as one.
bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link whose target is gone still counts as existing and brings
// up the overwrite question.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string_view saveDialogTitle(int kind) {
  switch (kind) {
    case SAVE_FREQUENCY_SET: return " Save Frequency Set";
    case SAVE_GROUP_SET: return "  Save Group Set";
    default: return "  Save Personality";
  }
}

std::string savePath(std::string_view folder, std::string_view name, std::string_view ext) {
  return joinPath(folder, fileNameWithExtension(name, ext));
}

// With folder "/home/my.dir", an existing folder leaves just "FLEET1.MQP" to be checked; a missing
// one puts the dot in the folder name under the rules too.
std::string_view saveNameError(const std::string& folder, std::string_view name,
                               std::string_view ext, bool folderExists) {
  std::string file = fileNameWithExtension(name, ext);
  if (folderExists) return filePathError(file);
  return filePathError(savePath(folder, name, ext));
}

namespace {
std::string lastSaved;  // the path of the last successful save, until it is taken
}  // namespace

std::string takeSavedPath() {
  std::string path;
  // The swap with an empty string guarantees that lastSaved is empty afterwards, so a second call
  // returns nothing.
  path.swap(lastSaved);
  return path;
}

SaveOutcome saveFailure(int err) {
  switch (err) {
    case ENOSPC: case EDQUOT: case EFBIG: case EIO:
      return SaveOutcome::DISK_FULL;
    default:
      return SaveOutcome::CANNOT_OPEN;
  }
}

SaveOutcome saveBlock(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Cleared so that a failure that sets no errno falls to CANNOT_OPEN and is not judged by a stale
  // value.
  errno = 0;
  if (saveFileAtomic(path, data, size)) return SaveOutcome::SAVED;
  return saveFailure(errno);
}

int saveDialog(std::string_view name, std::string_view dir, std::string_view ext,
               const std::uint8_t* data, std::size_t size, BeforeSaveFn check,
               AfterSaveFn after, int kind) {
  DialogKeys keys(KC_NO);
  // Zeroed first because the copy below brings no terminator. A title may have at most 25
  // characters; the longest, " Save Frequency Set", has 19.
  std::memset(titleText, 0, sizeof titleText);
  std::string_view title = saveDialogTitle(kind);
  std::memcpy(titleText, title.data(), title.size());
  FormField& folderField = saveFields[FOLDER_FIELD];
  FormField& nameField = saveFields[NAME_FIELD];
  // The field is static, so an earlier run may have left it in the plain colour.
  folderField.attr = FOLDER_ACTIVE;
  if (!openForm(&saveForm)) return 0;
  folderText.assign(dir.substr(0, PATH_FIELD_MAX));
  loadForm(&saveForm);
  // The name field has no bound value: its text goes straight into the field after loadForm and is
  // read back from buf.
  putFieldText(nameField, name);
  drawForm(&saveForm);

  int result = 0;
  for (;;) {
    int key = runForm(&saveForm, 2);
    if (key == KC_NO) {
      result = 1;
      break;
    }
    if (key != KC_YES) break;
    if (check && !check()) break;
    std::string folder = trimmedRight(folderText);
    std::string fileName = nameField.buf;
    std::string_view error = saveNameError(folder, fileName, ext, isFolder(folder));
    if (!error.empty()) {
      notice(error);
      continue;
    }
    // An existing file whose name differs only in case is the file meant, as in the listing.
    std::string path = resolvePathNoCase(folder.empty() ? std::string(".") : folder,
                                         fileNameWithExtension(fileName, ext));
    // A folder of that name can never be replaced by the file: refused before any question.
    if (isFolder(path)) {
      notice("Could not open file.");
      continue;
    }
    // Declining goes back to the form, not out of the dialog.
    if (exists(path) && !askYesNo("File exists. Press 'Y' to overwrite, 'N' to quit.")) continue;
    SaveOutcome saved = saveBlock(path, data, size);
    if (saved == SaveOutcome::CANNOT_OPEN) {
      notice("Could not open file.");
      continue;
    }
    if (saved == SaveOutcome::DISK_FULL) {
      notice("Cannot save file - disk full");
      continue;
    }
    // Set before the callback runs, so that after() can already take the path.
    lastSaved = path;
    if (after) after();
    result = 1;
    break;
  }
  closeForm(&saveForm);
  return result;
}

}  // namespace mrqp
