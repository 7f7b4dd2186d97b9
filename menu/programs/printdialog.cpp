#include "menustate.h"  // before curses: see menustate.h
#include "printdialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "files.h"
#include "forms.h"
#include "help.h"
#include "launch.h"
#include "messagebox.h"
#include "printing.h"
#include "prompts.h"
#include "radiocommands.h"
#include "tempfile.h"
#include "utilities.h"

namespace mrqp {

namespace {

// Slot 0 is F1 and slot 9 is F10, in step with the "Press F1" and "Press F2" texts in the form and
// the F10 binding in printDialog.
const char* const PRINT_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr, nullptr,
                                      nullptr, nullptr,  nullptr, " Help ", " Back "};

// Positions in printFields, counted from 0 with the labels included: a field inserted or moved
// there shifts these, and also the plain 11 that printDialog uses for the dirCopy field.
constexpr int F_NAME = 2;
constexpr int F_DESTINATION = 4;
constexpr int F_FILE = 5;
constexpr int F_NUMBER_LABEL = 6;
constexpr int F_NUMBER = 7;
constexpr int F_PORTS_1 = 8;
constexpr int F_PORTS_2 = 9;

std::uint8_t destination = DEST_PRINTER;  // the destination index (shown invisibly)
// As long as its field is wide (36), and filled by a copy of exactly that many bytes: change both
// together.
char dirCopy[36];                          // copy of the current folder (shown invisibly)
std::string outputPath;                    // the report file for File

// Declared ahead because printFields names these checks, while their bodies use printFields.
int destinationCheck(WINDOW*, void*, char*, int key, int);
int printerNumberCheck(WINDOW*, void*, char* buf, int key, int);

// FF_SHOW is the flag setLook sets for a hidden look, so a field made here starts out hidden.
FormField hiddenValue(std::uint8_t row, std::uint8_t col, std::uint8_t width, char type,
                      void* value) {
  FormField f;
  f.flags = FF_SHOW;
  f.row = row, f.col = col, f.width = width, f.bit = width, f.type = type;
  f.value = value;
  return f;
}

FormField printFields[] = {
    labelField(1, 12, "Print Personality", PC_RED),
    labelField(3, 4, "Personality:", PC_GREEN),
    entryField(FF_UPPER, 3, 18, 8, 'C', "printper.hlp", "Enter the personality to print"),
    labelField(4, 6, "Output to:", PC_GREEN),
    entryField(FF_SELECT, 4, 18, 7, 'C', "prntdst.hlp", "Press TAB to toggle, F9 for help",
               destinationCheck),
    [] {
      // A path keeps its case: no upper-case conversion here.
      FormField f = entryField(FF_CHECK_FKEY | FF_TRIM | FF_SHOW, 6, 3, 35, 'C', "prnfile.hlp",
                               "Enter name of file to be generated");
      // The type goes with what value points to: a std::string here, a single byte for 'B', a char
      // array for dirCopy.
      f.type = 'P';
      f.value = &outputPath;
      return f;
    }(),
    labelField(8, 5, "Printer No:", PC_GREEN),
    entryField(FF_CHECK_FKEY, 8, 18, 1, 'C', "pr_num.hlp", "Enter number of printer to use",
               printerNumberCheck),
    labelField(9, 11, "1 - LPT1     3 - COM1", PC_GREEN),
    labelField(10, 11, "2 - LPT2     4 - COM2", PC_GREEN),
    hiddenValue(11, 1, 1, 'B', &destination),
    hiddenValue(11, 3, 36, 'C', dirCopy),
    labelField(12, 4, "Are you sure?  Yes - Press F1", PC_GREEN),
    labelField(13, 20, "No - Press F2", PC_GREEN),
};

Form printForm{.top = 5, .left = 20, .bottom = 20, .right = 60,
    .field_count = fieldCount(printFields), .key_labels = PRINT_LABELS, .fields = printFields,
    .window_help = "printwn.hlp"};

// Changes only the FF_SHOW bit, so that flags such as FF_CHECK_FKEY survive each change of
// destination.
void setLook(FormField& f, const FieldLook& look) {
  f.flags = static_cast<std::uint16_t>(look.hidden ? (f.flags | FF_SHOW) : (f.flags & ~FF_SHOW));
  f.attr = look.attr;
  f.attr_or = look.attr_or;
}

// Keeps the destination index, its name and the look of the dependent fields in step. It draws
// nothing: a caller with the form open must load and draw it afterwards. The index must be valid
// for DESTINATION_NAMES, as it is not checked.
void showDestination(int index) {
  const DestinationLook& look = destinationLook(index);
  destination = static_cast<std::uint8_t>(index);
  putFieldText(printFields[F_DESTINATION], DESTINATION_NAMES[index]);
  setLook(printFields[F_FILE], look.filePath);
  printFields[F_NUMBER_LABEL].attr = look.numberLabel;
  setLook(printFields[F_NUMBER], look.number);
  printFields[F_PORTS_1].attr = look.portLabels;
  printFields[F_PORTS_2].attr = look.portLabels;
}

std::string trimmedName(const char* buf) {
  std::string name = buf;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Accepts every key; Tab also moves to the next destination. Each arrival at File proposes the
// path anew from the name now in the form, replacing one typed earlier.
int destinationCheck(WINDOW*, void*, char*, int key, int) {
  if (key != KC_TAB) return 1;
  showDestination(nextDestination(destination));
  if (destination == DEST_FILE)
    outputPath = proposedReportPath(menuState().currentDir, trimmedName(printFields[F_NAME].buf));
  loadForm(&printForm);
  drawForm(&printForm);
  return 1;
}

int printerNumberCheck(WINDOW*, void*, char* buf, int key, int) {
  if (key == KC_NO || key == KC_BACK) return 1;  // leaving the dialog checks nothing
  int n = printerNumber(buf);
  if (n == 0) {
    notice(MSG_BAD_PRINTER_NUMBER);
    return 0;
  }
  // 3 is COM1 and 4 is COM2, so 3 asks for port '1'. Numbers 1 and 2 pass here; parallelReady
  // looks at their status when printing.
  if (n == 3) return portPresent('1');
  if (n == 4) return portPresent('2');
  return 1;
}

bool spaceFor(const std::string& folder) {
  SpaceResult r = freeSpace(folder);
  if (r == SpaceResult::INVALID) notice("Invalid Drive Specification");
  else if (r == SpaceResult::LOW) notice("Insufficient Space on Specified Drive.");
  return r == SpaceResult::ENOUGH;
}

// Runs the report program into output; false (after its message) when there is no report.
// The radio text is in code page 437 for a printer device and the report viewer, which show
// the record's bytes; UTF-8 for a file and a print command, as any other program writes it.
bool makeReport(const std::string& personality, const std::string& output, bool cp437) {
  messageBox(MB_ATTR, "Printout being generated", MB_STANDBY);
  std::string program = suiteProgram(menuState().homeDir, "mrqppt");
  ChildIo io;
  io.quiet = true;  // its messages would land on the screen
  // A report program that ran but wrote no report is as much a problem as one that did not
  // start.
  if (runProgram(program, reportArguments(program, personality, output, cp437), io) != 0) {
    notice("Problem with Print");
    return false;
  }
  return true;
}

bool parallelReady(int number, const PrinterPort& port) {
  if (number > 2) return true;
  std::string_view message = printerStatusMessage(printerPortStatus(port));
  if (message.empty()) return true;
  // The box names the printer it looked at and the variable that chose it.
  messageBox(MB_ATTR, message, MB_WAIT, port.choice);
  return false;
}

void printToPrinter(const std::string& personality) {
  int number = printerNumber(printFields[F_NUMBER].buf);
  if (number == 0) {
    notice("GENERAL ERROR");
    return;
  }
  PrinterPort port = printerPort(number);
  if (!parallelReady(number, port) || !spaceFor(tempFolder())) return;
  TempFile report;
  if (!report.ok()) {
    notice("Could not open temporary file.");
    return;
  }
  if (!makeReport(personality, report.path(), !port.isCommand)) return;
  if (!parallelReady(number, port)) return;
  // A print command that hangs does not hang the menu: it has its time, and Esc stops it.
  PrintWait wait;
  if (port.isCommand) {
    messageBox(MB_ATTR, "Printout being generated", MB_STANDBY, "Esc stops the printing.");
    wait.timeout_seconds = printTimeoutSeconds(std::getenv("MRQP_PRINT_TIMEOUT"));
    wait.step = [] { return readPcKeyTimed(10) != PK_ESC; };
  }
  SendResult r = sendReport(report.path(), port, wait);
  flushinp();  // keys typed while the printing went on are not replayed
  std::string_view message = sendResultMessage(r);
  if (!message.empty()) notice(message);
}

void printToScreen(const std::string& personality) {
  if (!spaceFor(tempFolder())) return;
  TempFile report;
  if (!report.ok()) {
    notice("Could not open temporary file.");
    return;
  }
  if (!makeReport(personality, report.path(), true)) return;
  showHelp(report.path(), KC_WINDOW_HELP);
}

// The line the directory shows after a report file was written.
std::string reportWritten;

// False when the file's path is refused: the dialog then stays open.
bool printToFile(const std::string& personality) {
  const std::string out = outputPath;
  std::string_view e = createdFilePathError(out);
  if (!e.empty()) {
    notice(e);
    return false;
  }
  if (!spaceFor(folderOf(out))) return true;
  if (fileExists(out) && !askYesNo("The file already exists!...Overwrite?! (Y/N)")) return true;
  if (makeReport(personality, out, false)) reportWritten = reportWrittenNotice(out);
  return true;
}

// Prints the personality; false when the dialog is to go on.
bool runPrint(const std::string& personality) {
  switch (destination) {
    case DEST_PRINTER: printToPrinter(personality); return true;
    case DEST_SCREEN: printToScreen(personality); return true;
    case DEST_FILE: return printToFile(personality);
    default: notice("GENERAL ERROR"); return true;
  }
}

}  // namespace

std::string printDialog(std::string_view selectedName) {
  MenuState& s = menuState();
  reportWritten.clear();
  showTitle("Print", "L2-J");
  showDestination(DEST_PRINTER);
  // The field's own buffer serves to lay out the folder text, which is then copied to dirCopy, the
  // variable behind that field.
  putFieldText(printFields[11], s.currentDir);
  std::memcpy(dirCopy, printFields[11].buf, sizeof dirCopy);
  outputPath.clear();
  {
    DialogKeys keys(KC_NO);
    bindKey(PK_F10, KC_BACK);
    if (!openForm(&printForm)) {
      notice("Unable to open print window");
    } else {
      putFieldText(printFields[F_NAME], selectedName);
      putFieldText(printFields[F_NUMBER], "1");
      loadForm(&printForm);
      drawForm(&printForm);
      for (;;) {
        // Starts at the destination, since the name is already filled in. After a refused path or
        // missing file the loop comes back here without reloading the fields.
        int r = runForm(&printForm, F_DESTINATION);
        if (r == KC_NO || r == KC_BACK) break;
        if (r != KC_YES) continue;
        std::string path =
            personalityPath(s.currentDir, trimmedName(printFields[F_NAME].buf), s.currentExt);
        std::string_view e = createdFilePathError(path);
        if (!e.empty()) {
          notice(e);
          continue;
        }
        if (!fileExists(path)) {
          notice("File does not exist.");
          continue;
        }
        if (runPrint(path)) break;
      }
      closeForm(&printForm);
    }
  }
  // Reached also when the form could not be opened; the result is then empty, as it is after Back.
  showTitle("Utility", "L1-C");
  return reportWritten;
}

}  // namespace mrqp
