#include "menustate.h"  // before curses: see menustate.h
#include "radiodialogs.h"

#include <cstring>
#include <string>

#include "launch.h"
#include "messagebox.h"
#include "prompts.h"
#include "radiocommands.h"
#include "tempfile.h"
#include "utilities.h"

namespace mrqp {

namespace {

// The first two slots label F1 and F2 and must agree with the bindings made by YesNoKeys.
const char* const DIALOG_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                       nullptr, nullptr,  nullptr, " Help ", " Back "};

// F1 is Yes and F2 No while a dialog runs; both are put back afterwards.
class YesNoKeys {
 public:
  // bindKey hands back the code it replaces, and the destructor binds that code again, so leaving
  // the dialog by any return restores both keys.
  YesNoKeys() : f1_(bindKey(PK_F1, KC_YES)), f2_(bindKey(PK_F2, KC_NO)) {}
  ~YesNoKeys() {
    bindKey(PK_F1, f1_);
    bindKey(PK_F2, f2_);
  }
  // A copy would restore the keys a second time, possibly while the first object still needs them
  // bound to Yes and No.
  YesNoKeys(const YesNoKeys&) = delete;
  YesNoKeys& operator=(const YesNoKeys&) = delete;

 private:
  int f1_;
  int f2_;
};

// Runs a child with the screen handed over to it; -1 when it could not be started.
int runRadioProgram(const char* name, const std::vector<std::string>& args) {
  std::string program = suiteProgram(menuState().homeDir, name);
  // Tested before the screen is given up, so a program that cannot start leaves the dialog in
  // place for the caller's notice. Callers treat a negative status as not started.
  if (!isStartable(program)) return -1;
  leaveScreenForChild();
  int status = runChild(program, args, true);
  returnFromChild();
  return status;
}

// What the dialog running now did; its notice is set only by a child's status that tells of a
// success.
ChildOutcome outcome;

// Called for any status of zero or more, so ran also becomes true when the child reports a
// failure. The notice is left for the caller to set.
void childEnded(int status) {
  outcome.ran = true;
  outcome.status = status;
}

// The port number the dialog shows, read again from the settings file.
std::uint8_t portNumber = 1;

// Must run before the form is loaded and drawn. A stored port word of 7 gives 2, both here and in
// the menu state. Without a settings file the digit becomes 1, but the menu state keeps the port
// it had.
void rereadPort() {
  std::optional<Settings> stored = loadSettings();
  std::int16_t port = dialogComPort(stored);
  if (stored) menuState().comPort = port;
  portNumber = static_cast<std::uint8_t>(port);
}

// The field points at portNumber instead of holding a digit, so the static field tables never need
// rebuilding. Column 9 directly follows "to COMM", whose seven characters start at column 2;
// moving that label means moving this digit.
FormField portField(std::uint8_t row) {
  FormField f;
  f.flags = FF_SHOW;
  f.row = row, f.col = 9, f.width = 1, f.bit = 1, f.type = 'B';
  f.attr = PC_BROWN, f.attr_or = PC_BRIGHT;
  f.value = &portNumber;
  return f;
}

// --- Read ------------------------------------------------------------------------------------

char readName[8];  // kept from one Read dialog to the next

int readCheck(WINDOW*, void*, char* buf, int key, int) {
  if (key != KC_YES) return 1;
  MenuState& s = menuState();
  std::string_view refused = readNameError(buf, s.currentExt);
  if (!refused.empty()) {
    notice(refused);
    return 0;
  }
  std::string path = personalityPath(s.currentDir, buf, s.currentExt);
  const int status = runRadioProgram("mrqprd", readerArguments(path));
  if (status < 0) {
    notice("Problem with read");
  } else {
    childEnded(status);
    if (status == READER_WROTE_FILE) {
      outcome.notice = readIntoNotice(path);
      outcome.file = path;
    }
  }
  return 1;
}

FormField readFields[] = {
    labelField(1, 10, "Read Radio into File", PC_RED),
    labelField(3, 6, "Enter Filename:", PC_GREEN),
    entryField(FF_UPPER | FF_CP437, 3, 26, 8, 'C', "read.hlp", nullptr, readCheck, readName),
    labelField(5, 6, "Are you sure:  Yes - Press F1", PC_GREEN),
    labelField(6, 21, "No  - Press F2", PC_GREEN),
    labelField(8, 2, "Please be sure the radio is connected", PC_GREEN),
    labelField(9, 2, "to COMM", PC_GREEN),
    portField(9),
    labelField(9, 11, "and that the radio is turned", PC_GREEN),
    labelField(10, 2, "on before pressing F1 'Yes'", PC_GREEN),
};

Form readForm{.top = 9, .left = 20, .bottom = 19, .right = 60,
    .field_count = fieldCount(readFields), .key_labels = DIALOG_LABELS, .fields = readFields,
    .window_help = "read_win.hlp"};

// --- Program ---------------------------------------------------------------------------------

int programCheck(WINDOW*, void*, char* buf, int key, int) {
  if (key != KC_YES) return 1;
  MenuState& s = menuState();
  // An empty name is not refused here: the writer reports the missing file itself.
  std::string path = personalityPath(s.currentDir, buf, s.currentExt);
  const int status =
      runRadioProgram("mrqpwt", writerArguments(path, WRITER_PROGRAM_FIXED, s.txTgOverride));
  if (status < 0) {
    notice("Problem with write");
  } else {
    childEnded(status);
    if (status == WRITER_PROGRAMMED) {
      // The field text can carry trailing blanks, which would show up inside the sentence: "FLEET1
      // " has to become "FLEET1 programmed and verified."
      std::string name(buf);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      outcome.notice = programmedNotice(name);
    }
  }
  return 1;
}

// programDialog fills the name by its index, 2, so the entry field must stay third in this table.
FormField programFields[] = {
    labelField(1, 12, "Program Radio", PC_RED),
    labelField(3, 4, "Selected Filename:", PC_GREEN),
    entryField(0, 3, 24, 8, 'C', "prog.hlp", nullptr, programCheck),
    labelField(5, 4, "Are you sure:  Yes - Press F1", PC_GREEN),
    labelField(6, 19, "No  - Press F2", PC_GREEN),
    labelField(8, 2, "Please be sure the radio is connected", PC_GREEN),
    labelField(9, 2, "to COMM", PC_GREEN),
    portField(9),
    labelField(9, 11, "and that the radio is turned", PC_GREEN),
    labelField(10, 2, "on before pressing F1 'Yes'", PC_GREEN),
};

Form programForm{.top = 9, .left = 20, .bottom = 19, .right = 60,
    .field_count = fieldCount(programFields), .key_labels = DIALOG_LABELS,
    .fields = programFields, .window_help = "prog_win.hlp"};

// --- Program from the editor -----------------------------------------------------------------

int editedProgramCheck(WINDOW*, void*, char*, int key, int) {
  if (key != KC_YES) return 1;
  MenuState& s = menuState();
  // The record goes to the writer in a file of its own; the file is removed when this ends,
  // whatever the writer did.
  TempFile temp;
  PersonalityBytes bytes = encodePersonality(s.personality);
  if (!temp.ok() || !temp.write(bytes.data(), bytes.size())) {
    notice("Not enough room to create temporary file");
    return 1;
  }
  // The log keeps the personality's own name: the file being changed, or "New" for a record
  // that has no file yet; never the temporary file's.
  const std::string name = s.isNewPersonality
                               ? s.currentName
                               : personalityPath(s.currentDir, s.currentName, s.currentExt);
  const int status = runRadioProgram(
      "mrqpwt", writerArguments(temp.path(), WRITER_PROGRAM_EDITED, s.txTgOverride, name));
  if (status < 0) notice("Problem with write");
  else childEnded(status);
  return 1;
}

FormField editedFields[] = {
    labelField(1, 13, "Program Radio", PC_GREEN),
    labelField(4, 5, "Are you sure: Yes - Press F1", PC_GREEN),
    [] {
      FormField f;  // an invisible resting place for the cursor
      f.flags = FF_SELECT;
      f.row = 4, f.col = 34, f.width = 1, f.bit = 1, f.type = 'B';
      f.help = "prog2.hlp";
      // With no name to enter, this one-cell field is what gives the dialog a check function to
      // receive the Yes key. Without it F1 would start nothing.
      f.check = editedProgramCheck;
      return f;
    }(),
    labelField(5, 19, "No  - Press F2", PC_GREEN),
    labelField(7, 2, "Please be sure the radio is connected", PC_GREEN),
    labelField(8, 2, "to COMM", PC_GREEN),
    portField(8),
    labelField(8, 11, "and that the radio is turned", PC_GREEN),
    labelField(9, 2, "on before pressing F1 'Yes'", PC_GREEN),
};

Form editedForm{.top = 9, .left = 20, .bottom = 19, .right = 60,
    .field_count = fieldCount(editedFields), .key_labels = DIALOG_LABELS,
    .fields = editedFields, .window_help = "prg2_win.hlp"};

// The form must already be open and the port reread. The keys are bound only around the form loop
// and are restored on return, before the caller closes the form.
void runDialog(Form& form) {
  loadForm(&form);
  drawForm(&form);
  YesNoKeys keys;
  runForm(&form, 0);
}

}  // namespace

ChildOutcome readDialog() {
  // Clears what an earlier dialog left. If the form cannot be opened, the caller gets ran false,
  // status -1 and no notice.
  outcome = {};
  showTitle("Read Radio", "L1-E");
  if (openForm(&readForm)) {
    rereadPort();
    runDialog(readForm);
    closeForm(&readForm);
  }
  showTitle("Directory", "L0-A");
  return outcome;
}

ChildOutcome programDialog(std::string_view selectedName) {
  outcome = {};
  showTitle("Program Radio", "L1-D");
  if (openForm(&programForm)) {
    rereadPort();
    // The name goes in after the form is open and before runDialog loads and draws it.
    putFieldText(programFields[2], selectedName);
    runDialog(programForm);
    closeForm(&programForm);
  }
  showTitle("Directory", "L0-A");
  return outcome;
}

ChildOutcome programFromEditorDialog() {
  MenuState& s = menuState();
  outcome = {};
  showTitle("Program Radio", "L2-B");
  if (openForm(&editedForm)) {
    rereadPort();
    runDialog(editedForm);
    closeForm(&editedForm);
  }
  // This dialog returns to the channel screen, not the directory, so the title depends on whether
  // the record is new.
  showTitle(s.isNewPersonality ? "New" : "Change Radio", "L1-B");
  return outcome;
}

}  // namespace mrqp
