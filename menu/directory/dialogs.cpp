/*
 * Runs the small forms that choose the COM port, change the working folder, delete a record and
 * change the file extension. Each dialog shows its title, opens its form, puts the present value
 * into the entry field and runs the form until a key ends it. The check functions attached to the
 * fields judge the entry only on the Yes key and refuse a bad one with a message. What the user
 * confirms goes into the shared MenuState, and the port dialog also saves the settings.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "dialogs.h"

#include <cstring>
#include <string>

#include "forms.h"
#include "messagebox.h"
#include "names.h"
#include "prompts.h"
#include "utilities.h"

namespace mrqp {

namespace {


// The position is the function key: the first label is F1 for Yes and the second F2 for No, as the
// forms' own text says.
const char* const DIALOG_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                       nullptr, nullptr,  nullptr, " Help ", " Back "};

// Titles around a utility: its own while it runs, the Utility menu's afterwards.
class UtilityTitle {
 public:
  UtilityTitle(std::string_view name, std::string_view level) { showTitle(name, level); }
  // Runs on each way out of a dialog, the early returns included, so the Utility title comes back.
  ~UtilityTitle() { showTitle("Utility", "L1-C"); }
  UtilityTitle(const UtilityTitle&) = delete;
  UtilityTitle& operator=(const UtilityTitle&) = delete;
};

// --- COM port ----------------------------------------------------------------------------

FormField portFields[] = {
    labelField(1, 8, "Communications Port Setup", PC_RED),
    labelField(3, 14, "COMM Port", PC_GREEN),
    entryField(0, 3, 25, 1, 'C', "chg_port.hlp", "Enter the COMM Port ID"),
    labelField(5, 6, "Are you sure?  Yes - Press F1", PC_GREEN),
    labelField(6, 22, "No - Press F2", PC_GREEN),
};

Form portForm{.top = 9, .left = 20, .bottom = 17, .right = 60,
    .field_count = fieldCount(portFields), .key_labels = DIALOG_LABELS, .fields = portFields,
    .window_help = "portwind.hlp"};

// --- Change directory ----------------------------------------------------------------------

std::string enteredDir;   // the folder the change-directory check has made the working one
std::string dirFieldText;  // the whole path of the Change Directory field

// An existing folder is taken whatever its name (the folder the program runs in can always be
// confirmed); the name rules hold only for the folders the dialog would create.
int changeDirCheck(WINDOW*, void* value, char*, int key, int) {
  // Leaving with another key must work whatever the field holds, so only Yes is judged.
  if (key != KC_YES) return 1;
  const std::string& text = *static_cast<const std::string*>(value);
  if (text.empty()) return validateDirName(text);
  // On success enteredDir is filled, which is how changeDirDialog learns the new folder.
  if (enterDirectory(text, enteredDir)) return 1;
  // Only the part after the existing folders is judged: with /data there and /data/new/x typed,
  // the rules see what follows /data.
  std::string_view e = newFoldersError(std::string_view(text).substr(existingFolderPrefix(text)));
  if (!e.empty()) {
    notice(e);
    return 0;
  }
  if (!askYesNo("Dir doesn't exist, Press 'Y' to create, 'N' to continue.")) return 0;
  // The outcome is judged by entering the folder, so one that could not be made ends in the notice
  // below.
  makeDirectories(text);
  if (enterDirectory(text, enteredDir)) return 1;
  notice("Unable to create directory.");
  return 0;
}

// A path field: the whole path scrolls in its 36 columns and keeps its case.
FormField dirPathField() {
  FormField f =
      entryField(FF_TRIM, 3, 3, 36, 'C', "dir.hlp", "Enter desired directory", changeDirCheck);
  // The field is built with type 'C' and then changed to a path field whose text lives in
  // dirFieldText, so that string must outlast the form.
  f.type = 'P';
  f.value = &dirFieldText;
  return f;
}

FormField dirFields[] = {
    labelField(1, 12, "Change Directory", PC_RED),
    dirPathField(),
    labelField(5, 5, "Are you sure?  Yes - Press F1", PC_GREEN),
    labelField(6, 20, "No  - Press F2", PC_GREEN),
};

Form dirForm{.top = 9, .left = 20, .bottom = 17, .right = 60,
    .field_count = fieldCount(dirFields), .key_labels = DIALOG_LABELS, .fields = dirFields,
    .window_help = "dirwnd.hlp"};

// --- Delete ----------------------------------------------------------------------------------

int deleteNameCheck(WINDOW*, void*, char* buf, int key, int) {
  if (key != KC_YES) return 1;
  if (buf[0] == '\0') {
    notice("Must specify file name");
    return 0;
  }
  if (isBadName(buf)) {
    notice("Invalid file name.");
    return 0;
  }
  return 1;
}

// deleteDialog fills and reads the entry field by its index 2, so a label added before it would
// break that; portFields and extFields follow the same rule.
FormField deleteFields[] = {
    labelField(1, 13, "Delete File", PC_RED),
    labelField(3, 5, "Delete the file", PC_GREEN),
    entryField(FF_UPPER | FF_TRIM, 3, 23, 8, 'C', "del_file.hlp", nullptr, deleteNameCheck),
    labelField(5, 3, "Are you sure?   Yes - Press F1", PC_GREEN),
    labelField(6, 19, "No  - Press F2", PC_GREEN),
};

Form deleteForm{.top = 9, .left = 20, .bottom = 17, .right = 60,
    .field_count = fieldCount(deleteFields), .key_labels = DIALOG_LABELS,
    .fields = deleteFields, .window_help = "del_wind.hlp"};

// --- Change extension ------------------------------------------------------------------------

int extCheck(WINDOW*, void*, char* buf, int key, int) {
  if (key != KC_YES) return 1;
  if (!isValidExtension(buf)) {
    notice("Invalid extension specified.");
    return 0;
  }
  return 1;
}

FormField extFields[] = {
    labelField(1, 12, "Change Extension", PC_RED),
    labelField(3, 4, "Enter file name extension -", PC_GREEN),
    entryField(FF_UPPER | FF_TRIM, 3, 34, 3, 'C', "ext.hlp", "Enter desired extension", extCheck),
    labelField(5, 4, "Are you sure?  Yes - Press F1", PC_GREEN),
    labelField(6, 19, "No  - Press F2", PC_GREEN),
};

Form extForm{.top = 9, .left = 20, .bottom = 17, .right = 60,
    .field_count = fieldCount(extFields), .key_labels = DIALOG_LABELS, .fields = extFields,
    .window_help = "extwind.hlp"};

}  // namespace

int validateFilePath(std::string_view text) {
  std::string_view e = filePathError(text);
  if (e.empty()) return 1;
  notice(e);
  return 0;
}

int validateDirName(std::string_view text) {
  std::string_view e = dirNameError(text);
  if (e.empty()) return 1;
  notice(e);
  return 0;
}

void portDialog() {
  MenuState& s = menuState();
  UtilityTitle title("Port", "L2-G");
  DialogKeys keys(KC_BACK);
  char digit = s.comPort == 2 ? '2' : '1';
  if (openForm(&portForm)) {
    loadForm(&portForm);
    putFieldText(portFields[2], std::string_view(&digit, 1));
    drawForm(&portForm);
    // A Yes for a port whose device is missing shows the message and runs the form again; another
    // key ends the loop with comPort unchanged.
    while (runForm(&portForm, 0) == KC_YES) {
      if (portPresent(portFields[2].buf[0])) {
        s.comPort = portFields[2].buf[0] == '2' ? 2 : 1;
        break;
      }
    }
    closeForm(&portForm);
  }
  // Reached after a cancel too; the settings are then written with the port they had.
  saveSettings(currentSettings(s));
}

bool changeDirDialog() {
  MenuState& s = menuState();
  UtilityTitle title("Change Dir", "L2-H");
  DialogKeys keys(KC_NO);
  if (!openForm(&dirForm)) return false;
  s.dirEntryText = s.currentDir;
  dirFieldText = s.dirEntryText;
  loadForm(&dirForm);
  drawForm(&dirForm);
  // Emptied so that a folder from an earlier use of the dialog cannot pass for one chosen now.
  enteredDir.clear();
  int r = runForm(&dirForm, 0);
  closeForm(&dirForm);
  if (r != KC_YES || enteredDir.empty()) return false;
  s.currentDir = enteredDir;
  s.dirEntryText = enteredDir;
  return true;
}

bool deleteDialog(std::string_view selectedName) {
  MenuState& s = menuState();
  UtilityTitle title("Delete", "L2-I");
  DialogKeys keys(KC_BACK);
  if (!openForm(&deleteForm)) return false;
  bool deleted = false;
  putFieldText(deleteFields[2], selectedName);
  drawForm(&deleteForm);
  while (runForm(&deleteForm, 0) == KC_YES) {
    // A No here, and each failure below, goes back to the form; only a finished delete or a key
    // other than Yes ends the loop.
    if (!askYesNo("Press 'Y' to Delete, 'N' to quit.")) continue;
    DeleteResult r = deletePersonalityFile(s.currentDir, deleteFields[2].buf, s.currentExt);
    if (r == DeleteResult::NOT_FOUND) {
      notice("File not found.");
    } else if (r == DeleteResult::WRONG_TYPE) {
      notice("File is not correct type.");
    } else if (r == DeleteResult::FAILED) {
      notice("Could not delete file.");
    } else {
      deleted = true;
      break;
    }
  }
  closeForm(&deleteForm);
  return deleted;
}

bool changeExtDialog() {
  MenuState& s = menuState();
  UtilityTitle title("Change Ext", "L2-K");
  DialogKeys keys(KC_BACK);
  if (!openForm(&extForm)) return false;
  putFieldText(extFields[2], s.currentExt);
  drawForm(&extForm);
  int r = runForm(&extForm, 0);
  closeForm(&extForm);
  if (r != KC_YES) return false;
  // The buffer is read after closeForm, so closeForm must leave it untouched. extCheck has already
  // judged the text, since the form ended with Yes.
  s.currentExt = extFields[2].buf;
  return true;
}

}  // namespace mrqp
