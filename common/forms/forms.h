#pragma once
// The forms engine of mrqpmenu: every screen is a constant table of fields (FormField) in a
// framed window (Form), filled from and stored back into program variables, edited through
// the key codes of keys.h, with function-key handlers, help files and a function-key bar.
//
// The usual life of a screen: drawTitle, openForm, loadForm, drawForm, rebind keys, runForm,
// restore keys, closeForm, drawTitle of the screen below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keys.h"
#include "screen.h"

namespace mrqp {

// FormField flags.
inline constexpr std::uint16_t FF_SELECT = 0x01;      // cursor may rest here, no editing
inline constexpr std::uint16_t FF_SHOW = 0x02;        // drawn, never visited
inline constexpr std::uint16_t FF_LABEL = 0x04;       // static text
inline constexpr std::uint16_t FF_TOGGLE = 0x10;      // two choices, switched by Tab/Shift-Tab
inline constexpr std::uint16_t FF_UPPER = 0x20;       // a..z typed are stored as A..Z
inline constexpr std::uint16_t FF_CHECK_FKEY = 0x40;  // store and check before a handler runs
inline constexpr std::uint16_t FF_TRIM = 0x80;        // trailing blanks removed on leaving
// Characters beyond ASCII that code page 437 has are typed as their CP437 byte (the name
// rules then judge them); any other beeps. Path fields take every character as UTF-8.
inline constexpr std::uint16_t FF_CP437 = 0x100;
// Number entry: the first printable key after the cursor arrives replaces the whole text (a
// shorter number typed over a longer one keeps none of its digits); a cursor key, Home, End,
// Ins, Del or Backspace first switches to editing the text in place.
inline constexpr std::uint16_t FF_TYPEOVER = 0x200;

// Largest field width; a field's text buffer holds width + 1 characters.
inline constexpr int FIELD_MAX_WIDTH = 80;

// Path fields (type 'P' or 'p') hold a whole path of up to this many bytes in a std::string,
// as UTF-8 (Linux names in the user's locale); the field shows width characters of it and
// scrolls sideways while edited. Positions and widths count characters.
inline constexpr int PATH_FIELD_MAX = 4095;
// The marks in the first or last column of a path field whose text goes on beyond that side.
inline constexpr char PATH_CUT_LEFT = '<';
inline constexpr char PATH_CUT_RIGHT = '>';

struct Form;

// Field check: the form's window, the bound value (already stored), the field's text, the
// key that ends the field and the field index. Non-zero accepts; 0 refuses and keeps the
// cursor in the field.
using FieldCheck = int (*)(WINDOW* win, void* value, char* buf, int key, int index);
// Function-key handler: the field's text, the key code, the form and the field index.
// KC_BACK ends the field and the form; anything else goes on editing the same field.
using KeyHandler = int (*)(char* buf, int key, Form* form, int index);
// Page function for PgUp/PgDn, same arguments: non-zero when the form's contents changed
// (the form then restarts at its first field); 0 keeps the page, and after moveCursorTo the
// cursor goes to that field.
using PageFn = int (*)(char* buf, int key, Form* form, int index);

struct FormField {
  std::uint16_t flags = 0;
  std::uint8_t row = 0;      // inside the form's window (row 0 is the frame)
  std::uint8_t col = 0;      // inside the form's window (column 0 is the frame)
  std::uint8_t min_pos = 0;  // cursor position needed before an ending key is taken
  std::uint8_t width = 0;    // display width and most characters typed, <= FIELD_MAX_WIDTH
  std::uint8_t bit = 0;      // toggle fields: bit 0..7 of the bound byte shown
  char type = 'C';           // B, C, D, F, I, U or P (either case)
  std::uint8_t attr = 0;     // colour; edited in (attr & 7) << 4
  std::uint8_t attr_or = 0;  // OR-ed into attr when drawn normally
  void* value = nullptr;     // bound variable, by type: B uint8_t, C char[width], D double,
                             // F float, I int16_t, U uint16_t, P std::string (the whole
                             // path; buf holds only what is shown); toggle: the byte
                             // with the bit
  const char* help = nullptr;  // field help file (F9)
  const char* text = nullptr;  // label text / toggle "A/B" choices / status-line prompt
  FieldCheck check = nullptr;
  char buf[FIELD_MAX_WIDTH + 1] = {};  // display and edit text
};

struct Form {
  WINDOW* window = nullptr;            // open while non-null
  WINDOW* frameless_window = nullptr;  // equal to window: activation draws no frame
  std::uint8_t top = 0, left = 0, bottom = 0, right = 0;  // window: rows top..bottom+1
  std::int16_t field_count = 0;
  const char* const* key_labels = nullptr;  // 10 labels of F1..F10 (entries may be null/empty)
  const KeyHandler* key_handlers = nullptr;  // 10 handlers of F1..F10 (entries may be null)
  FormField* fields = nullptr;               // field_count fields in screen (Tab) order
  const char* window_help = nullptr;         // Shift-F9, and F9 on a field without help
  PageFn page_fn = nullptr;
};

// A label: static text at (row, col) of the form's window in attr.
inline FormField labelField(std::uint8_t row, std::uint8_t col, const char* text,
                            std::uint8_t attr) {
  return FormField{.flags = FF_LABEL, .row = row, .col = col, .attr = attr, .text = text};
}

// A typed field in the menu's yellow (brown, bright while not edited); width is also the
// length copied (the bit entry). value may be bound later, when the screen opens.
inline FormField entryField(std::uint16_t flags, std::uint8_t row, std::uint8_t col,
                            std::uint8_t width, char type, const char* help, const char* prompt,
                            FieldCheck check = nullptr, void* value = nullptr) {
  return FormField{.flags = flags, .row = row, .col = col, .width = width, .bit = width,
                   .type = type, .attr = PC_BROWN, .attr_or = PC_BRIGHT, .value = value,
                   .help = help, .text = prompt, .check = check};
}

// A two-way choice on bit `bit` of the bound byte; `choices` holds both words.
inline FormField toggleField(std::uint8_t row, std::uint8_t col, std::uint8_t width,
                             std::uint8_t bit, const char* choices, const char* help,
                             FieldCheck check = nullptr, void* value = nullptr) {
  FormField f = entryField(FF_TOGGLE, row, col, width, 'C', help, choices, check, value);
  f.bit = bit;
  return f;
}

// Copies text into a NUL-terminated buffer of size bytes, cut to fit, the rest zeroed.
inline void copyText(char* dst, std::size_t size, std::string_view text) {
  if (size == 0) return;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  for (std::size_t i = 0; i < size; ++i) dst[i] = i < n ? text[i] : '\0';
}

// Puts text into a field's edit buffer, cut to the field's width.
inline void putFieldText(FormField& f, std::string_view text) {
  copyText(f.buf, sizeof f.buf, text.substr(0, f.width));
}

// The field count of a form over a whole array of fields.
template <std::size_t N>
constexpr std::int16_t fieldCount(const FormField (&)[N]) {
  static_assert(N <= 0x7FFF);
  return static_cast<std::int16_t>(N);
}

// Window size of a form.
inline int formLines(const Form& f) { return f.bottom - f.top + 2; }
inline int formCols(const Form& f) { return f.right - f.left + 1; }

// --- Operations -------------------------------------------------------------------------

int openForm(Form* form);   // 1, or 0 after "OPEN: NULL Pointer ERROR"
int closeForm(Form* form);  // 1, or 0 after "Close: NULL Pointer ERROR"
void loadForm(Form* form);  // every field's text from its value
void clearForm(Form* form);  // empties every text and blanks it on screen
void drawForm(Form* form);   // labels and texts, window to the screen image
// Runs the form from field first until KC_BACK, KC_CANCEL, KC_YES or KC_NO ends it; returns
// that code (or the message box's result after "Get: NULL Pointer ERROR").
int runForm(Form* form, int first);
int editField(Form* form, FormField* field, int index);
void activateForm(Form* form);    // double frame in 0x0B, key bar
void deactivateForm(Form* form);  // single frame in 2
void drawKeyBar(WINDOW* keyBar, const Form* form);
// Key reading inside a field: printable keys the field cannot take beep and are read again.
int filterKey(const FormField* field);
// Runs fn once, right after the next key any form reads and before that key acts: how a
// notice that needs no key goes away at the next one.
void atNextKey(void (*fn)());
void storeField(void* value, const char* text, char type, int width);
// Prints (printf format) with attr at (row, col), then sets the window's attribute to 0.
void printAt(WINDOW* win, std::uint8_t attr, int row, int col, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// The key-bar window (3 lines by 80 columns at screen row 22). The program may give its own;
// otherwise the engine makes one when a form is first activated.
void setKeyBarWindow(WINDOW* keyBar);
WINDOW* keyBarWindow();

// The function keys at their defaults (resetFunctionKeys) for as long as it lives, and put
// back as they were when it ends.
class DefaultFunctionKeys {
 public:
  DefaultFunctionKeys() { resetFunctionKeys(save_); }
  ~DefaultFunctionKeys() { restoreFunctionKeys(save_); }
  DefaultFunctionKeys(const DefaultFunctionKeys&) = delete;
  DefaultFunctionKeys& operator=(const DefaultFunctionKeys&) = delete;

 private:
  FunctionKeySave save_{};
};

// Index of the field being edited (readable by handlers and checks).
int currentField();
// The last code returned by editField in the running form.
int lastKey();
// For a check: whether the text of the field being edited differs from the text it had when
// the cursor arrived (false outside a field).
bool fieldChanged();
// For a check that refuses because of a value in another field: the cursor goes to field
// index of the running form (after the check's notice) instead of staying in its field. A
// function-key handler that filled the form anew sends the cursor there the same way.
void moveCursorTo(int index);

// --- Pure parts (no terminal needed) ------------------------------------------------------

// The text loadForm puts into the field's buffer (already cut to width; a path field shows
// the end of a long path, marked as cut).
std::string fieldText(const FormField& field);
bool isPathField(const FormField& field);
// The toggle choice for a bit value: the first choice when set, the second otherwise (or when
// the field has no bound byte).
std::string toggleChoice(const FormField& field, bool bitSet);
bool toggleBit(const FormField& field);  // the bit of the bound byte (false without one)
// What a translated key means inside this field: the code to act on, or nullopt when it is a
// printable key the field refuses (the beep).
std::optional<int> fieldKey(const FormField& field, int code);
bool isVisitable(const FormField& field);  // neither label nor display only
bool isEndingKey(int code);                // the codes that end a field

// The edit buffer of one field: cursor position, length, insert mode.
struct EditBuffer {
  char* buf;
  int width;
  int pos = 0;
  int len = 0;
  bool insert = false;

  EditBuffer(char* text, int w);
  // A printable character: insert or overwrite at the cursor; false when nothing changed.
  bool type(char c);
  bool backspace();
  bool deleteChar();
  void clear();
  void cut();  // buf ends at len
  void trim();  // trailing blanks removed
};

// --- Path fields ---

// The width columns of UTF-8 text that a path field shows from character offset on (as
// UTF-8, at most width characters): a text that goes on to
// the left of the shown part has PATH_CUT_LEFT in the first column, one that goes on to the
// right PATH_CUT_RIGHT in the last (fields narrower than 3 columns carry no marks).
std::string pathView(std::string_view text, int offset, int width);
// The offset that shows the end of the text (the whole text when it fits).
int pathEndOffset(int len, int width);
// The offset closest to offset that shows the cursor position pos (0..len) in a field of
// width columns, never under a mark, and leaves no blank columns at the right while text is
// hidden at the left.
int pathScroll(int len, int pos, int offset, int width);

// The edit buffer of a path field: the whole text, cursor, insert mode and the scroll
// offset of what is shown.
struct PathEdit {
  std::string text;
  int width;
  int pos = 0;
  int offset = 0;
  bool insert = false;

  PathEdit(std::string_view initial, int w);
  int len() const;  // in characters
  // As EditBuffer, with PATH_FIELD_MAX in place of the width; any character but a control.
  bool type(char32_t c);
  bool backspace();
  bool deleteChar();
  void clear();
  void trim();
  void moveTo(int p);  // cursor to p (clamped to 0..len), the view follows
  std::string view() const { return pathView(text, offset, width); }
  int cursorColumn() const { return pos - offset; }  // inside the field
  void follow() { offset = pathScroll(len(), pos, offset, width); }

 private:
  void eraseAt(int p);  // the character at p
};

// Cursor movement of runForm. skipField: where the cursor goes from a field that cannot be
// visited (backwards after KC_UP/KC_LEFT, else forwards, wrapping). moveField: the field to go
// to after key ended field i, with goal column goalCol.
int skipField(const Form& form, int i, int lastKeyCode);
int moveField(const Form& form, int i, int key, int goalCol);

}  // namespace mrqp
