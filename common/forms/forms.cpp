/*
 * Runs text-mode entry forms: it copies bound values into field buffers, draws them, lets the user
 * edit, and stores the text back. runForm moves the cursor from field to field; editField handles
 * one field until a key leaves it, and moveField or skipField picks the next. Plain fields are
 * edited in place in buf through EditBuffer, while path fields are edited in a PathEdit and buf
 * holds just the visible part. One FormsState is shared by the whole run, and checks, page
 * functions and key handlers steer the cursor through it with moveCursorTo. A form has to be
 * opened before it is run.
 */
#include "forms.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp437.h"
#include "help.h"
#include "messagebox.h"

namespace mrqp {

namespace {

// The engine's state for the whole run.
bool pathType(const FormField& f);
struct FormsState {
  // Doubles as the direction for skipField: Up and Left walk backwards over fields the cursor
  // cannot take, other keys forwards.
  int lastKey = KC_RIGHT;
  int currentField = 0;
  WINDOW* keyBar = nullptr;
  // The field being edited and its text on arrival (for fieldChanged).
  const char* editText = nullptr;
  std::string arrivalText;
  int moveTo = -1;  // a field the cursor is sent to by a refusing check (moveCursorTo)
};

// The single state also serves a form started from inside a check or handler, so editField has to
// save and restore the parts that belong to the outer field.
FormsState& engine() {
  static FormsState s;
  return s;
}

constexpr const char* TOGGLE_HINT = "Press TAB to toggle, F9 for help";

// The cap keeps a field with a larger declared width within the limit the editing code uses for
// buf.
int fieldWidth(const FormField& f) { return std::min<int>(f.width, FIELD_MAX_WIDTH); }
char upperType(char t) { return (t >= 'a' && t <= 'z') ? static_cast<char>(t - 'a' + 'A') : t; }
bool isToggle(const FormField& f) { return (f.flags & FF_TOGGLE) != 0; }
bool pathType(const FormField& f) { return upperType(f.type) == 'P' && !isToggle(f); }
bool isEditable(const FormField& f) { return (f.flags & (FF_SELECT | FF_TOGGLE)) == 0; }
// Moves the low three colour bits to the background position with a black foreground: attribute
// 0x1E gives 0x60.
std::uint8_t highlight(const FormField& f) { return static_cast<std::uint8_t>((f.attr & 7) << 4); }
std::uint8_t normal(const FormField& f) { return static_cast<std::uint8_t>(f.attr | f.attr_or); }

// Decimal conversion of the leading digits (after blanks and a sign), as a 16-bit machine
// integer: the value wraps instead of overflowing.
std::uint16_t leadingNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::uint16_t v = 0;
  // The unsigned product is cut back to 16 bits at each digit, so "65537" ends as 1.
  for (; *p >= '0' && *p <= '9'; ++p) v = static_cast<std::uint16_t>(v * 10u + static_cast<unsigned>(*p - '0'));
  // "-5" gives 65531, which storeField turns into -5 for a signed field.
  return negative ? static_cast<std::uint16_t>(0u - v) : v;
}

std::string formatNumber(const char* format, double v) {
  // The longest finite double printed with "%-f" takes 317 characters with its sign, so it fits.
  char buf[400];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

void copyIntoBuf(FormField& f, const std::string& text) {
  if (pathType(f)) {
    // A path's shown part is UTF-8: as many whole characters as the buffer holds.
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t next = i;
      (void)nextUtf8(text, next);
      // The limit counts bytes, not columns, and a character that would cross it is left out
      // whole, so buf does not end in half a UTF-8 sequence.
      if (next > static_cast<std::size_t>(FIELD_MAX_WIDTH)) break;
      n = i = next;
    }
    std::memcpy(f.buf, text.data(), n);
    f.buf[n] = '\0';
    return;
  }
  int w = fieldWidth(f);
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(w));
  std::memcpy(f.buf, text.data(), n);
  f.buf[n] = '\0';
}

void putPadded(WINDOW* win, int row, int col, const char* text, int width, std::uint8_t attr) {
  // The blanks added after the text wipe what a longer earlier text left on the screen.
  std::string s(text, strnlen(text, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  putText(win, row, col, s, attr);
}

// A path field's text (UTF-8), padded to the field's width.
void putPathPadded(WINDOW* win, int row, int col, std::string_view text, int width,
                   std::uint8_t attr) {
  std::string s(text);
  // The padding is counted in characters, since a UTF-8 character may take several bytes but is
  // reckoned here as one column.
  s.append(static_cast<std::size_t>(std::max(0, width - utf8Length(text))), ' ');
  putUtf8Text(win, row, col, s, attr);
}

}  // namespace

// --- Pure parts ------------------------------------------------------------------------------

bool toggleBit(const FormField& f) {
  if (!f.value) return false;
  // Masking the bit number with 7 keeps the shift inside the one byte that is read.
  return ((*static_cast<const std::uint8_t*>(f.value) >> (f.bit & 7)) & 1) != 0;
}

std::string toggleChoice(const FormField& f, bool bitSet) {
  std::string text = f.text ? f.text : "";
  std::size_t w = static_cast<std::size_t>(fieldWidth(f));
  // The text holds both choices, each of the field's width, with one character between them. For
  // width 3 and "Yes/No" a set bit shows "Yes" and a clear bit the part from index 4, "No". A text
  // too short for a second choice gives an empty one.
  std::string choice = bitSet ? text.substr(0, w) : (text.size() > w + 1 ? text.substr(w + 1, w) : "");
  return choice;
}

bool isPathField(const FormField& f) { return upperType(f.type) == 'P' && !isToggle(f); }

// Zero in a number field becomes an empty text, and storeField reads an empty text back as zero,
// so the two agree. The result is cut to the field's width: 467.7125 is formatted as "467.712500"
// and shows as "467.7125" in eight columns. A path shows its end instead.
std::string fieldText(const FormField& f) {
  std::string text;
  if (isPathField(f)) {
    if (!f.value) return text;
    const std::string& path = *static_cast<const std::string*>(f.value);
    const int w = fieldWidth(f);
    return pathView(path, pathEndOffset(utf8Length(path), w), w);
  }
  if (isToggle(f)) {
    text = toggleChoice(f, toggleBit(f));
  } else if (f.value) {
    switch (upperType(f.type)) {
      case 'B': {
        auto v = *static_cast<const std::uint8_t*>(f.value);
        if (v) text = std::to_string(v);
        break;
      }
      case 'C': {
        const char* v = static_cast<const char*>(f.value);
        text.assign(v, strnlen(v, static_cast<std::size_t>(fieldWidth(f))));
        break;
      }
      case 'D': {
        double v = *static_cast<const double*>(f.value);
        if (v != 0.0) text = formatNumber("%-f", v);
        break;
      }
      case 'F': {
        float v = *static_cast<const float*>(f.value);
        if (v != 0.0f) text = formatNumber("%-f", static_cast<double>(v));
        break;
      }
      case 'I': {
        auto v = *static_cast<const std::int16_t*>(f.value);
        if (v) text = std::to_string(v);
        break;
      }
      case 'U': {
        auto v = *static_cast<const std::uint16_t*>(f.value);
        if (v) text = std::to_string(v);
        break;
      }
      default: break;
    }
  }
  if (text.size() > static_cast<std::size_t>(fieldWidth(f))) text.resize(static_cast<std::size_t>(fieldWidth(f)));
  return text;
}

std::string_view pathTextOf(const FormField& f) {
  return std::string_view(f.buf, strnlen(f.buf, sizeof f.buf - 1));
}

// Writes through an untyped pointer, so the type letter must match the variable bound to the
// field. Numbers too large for their type wrap instead of being refused: "300" in a B field stores
// 44. An unknown type stores nothing.
void storeField(void* value, const char* text, char type, int width) {
  if (!value || !text) return;
  switch (upperType(type)) {
    case 'B':
      *static_cast<std::uint8_t*>(value) = static_cast<std::uint8_t>(leadingNumber(text) & 0xFF);
      break;
    case 'C': {
      // width characters, padded with NULs
      char* dst = static_cast<char*>(value);
      // Exactly width bytes are written. A text that fills them leaves no NUL, so readers of the
      // value need the width as their bound, as fieldText does.
      std::size_t n = strnlen(text, static_cast<std::size_t>(std::max(width, 0)));
      std::memcpy(dst, text, n);
      std::memset(dst + n, 0, static_cast<std::size_t>(std::max(width, 0)) - n);
      break;
    }
    case 'D': {
      // strtod also yields infinity, for instance for "1e999"; such a result is stored as 0.
      double v = std::strtod(text, nullptr);
      *static_cast<double*>(value) = std::isfinite(v) ? v : 0.0;
      break;
    }
    case 'F': {
      double v = std::strtod(text, nullptr);
      if (!std::isfinite(v)) v = 0.0;
      // Converting a double beyond the float range is undefined, so the clamp has to come before
      // the cast.
      v = std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
      *static_cast<float*>(value) = static_cast<float>(v);
      break;
    }
    case 'I':
      *static_cast<std::int16_t*>(value) = static_cast<std::int16_t>(leadingNumber(text));
      break;
    case 'U':
      *static_cast<std::uint16_t*>(value) = leadingNumber(text);
      break;
    case 'P':
      static_cast<std::string*>(value)->assign(text, strnlen(text, PATH_FIELD_MAX));
      break;
    default: break;
  }
}

// Gives the key to act on, possibly changed to upper case, or nullopt for a character the field
// does not take; filterKey then beeps and reads on. Control keys pass untouched, and so do
// characters for toggle and select fields, which editField does not type.
std::optional<int> fieldKey(const FormField& f, int code) {
  if (isTextCode(code)) {
    // A character beyond ASCII: a path takes any; a field of CP437 text what that code page has.
    if (!isEditable(f) || upperType(f.type) == 'P') return code;
    if (upperType(f.type) == 'C' && (f.flags & FF_CP437) &&
        unicodeToCp437(static_cast<char32_t>(code)))
      return code;
    return std::nullopt;
  }
  if (code < 32 || code > 126) return code;
  if (!isEditable(f)) return code;
  if (upperType(f.type) == 'P') return code;  // paths keep their case
  if (upperType(f.type) == 'C') {
    if ((f.flags & FF_UPPER) && code >= 'a' && code <= 'z') return code - 'a' + 'A';
    return code;
  }
  // What is left here are the number fields: digits and the point pass, a minus sign does not.
  if ((code >= '0' && code <= '9') || code == '.') return code;
  return std::nullopt;
}

bool isVisitable(const FormField& f) { return (f.flags & (FF_LABEL | FF_SHOW)) == 0; }

// These keys leave a field from any cursor position, subject to min_pos and the check. Left and
// Right are absent because they leave just at the edges of the text.
bool isEndingKey(int code) {
  switch (code) {
    case KC_ENTER: case KC_UP: case KC_DOWN: case KC_HOME: case KC_END: case KC_BACK:
    case KC_CANCEL: case KC_CTRL_E: case KC_YES: case KC_NO:
      return true;
    default:
      return false;
  }
}

// Works in place on the caller's array, which must have room for width characters and a NUL. A
// text longer than width is cut at once.
EditBuffer::EditBuffer(char* text, int w) : buf(text), width(std::clamp(w, 0, FIELD_MAX_WIDTH)) {
  len = static_cast<int>(strnlen(buf, static_cast<std::size_t>(width)));
  buf[len] = '\0';
}

// Inserting in the middle shifts the tail and its length grows. At the end of the text both modes
// take the lower path, which overwrites or appends: with width 3, "AB" and the cursor at 2, C
// gives "ABC", and a further character is refused.
bool EditBuffer::type(char c) {
  if (insert && pos < len) {
    if (len >= width) return false;  // a full field takes nothing
    std::memmove(buf + pos + 1, buf + pos, static_cast<std::size_t>(len - pos));
    buf[pos++] = c;
    buf[++len] = '\0';
    return true;
  }
  if (pos >= width) return false;
  buf[pos++] = c;
  if (pos > len) {
    len = pos;
    buf[len] = '\0';
  }
  return true;
}

bool EditBuffer::backspace() {
  if (pos < 1 || len < 1) return false;
  if (pos < len) {
    --pos;
    // From "ABC" with the cursor at 1, the tail "BC" moves down over the A, and the NUL set below
    // removes the leftover C.
    std::memmove(buf + pos, buf + pos + 1, static_cast<std::size_t>(len - pos - 1));
  } else {
    pos = len - 1;
  }
  buf[--len] = '\0';
  return true;
}

bool EditBuffer::deleteChar() {
  if (len < 1 || pos >= len) return false;
  std::memmove(buf + pos, buf + pos + 1, static_cast<std::size_t>(len - pos - 1));
  buf[--len] = '\0';
  return true;
}

void EditBuffer::clear() {
  // The whole buffer is zeroed, not just its first byte, so no old characters lie behind the new
  // text.
  std::memset(buf, 0, static_cast<std::size_t>(width) + 1);
  pos = len = 0;
}

void EditBuffer::cut() { buf[len] = '\0'; }

void EditBuffer::trim() {
  while (len > 0 && buf[len - 1] == ' ') --len;
  buf[len] = '\0';
  pos = std::min(pos, len);
}

// --- Path fields -----------------------------------------------------------------------------

std::string pathView(std::string_view text, int offset, int width) {
  if (width <= 0) return {};
  const int len = utf8Length(text);
  offset = std::clamp(offset, 0, std::max(len, 0));
  // Offset and width count characters; the two byte positions are worked out from them next, so a
  // character is not split.
  const int count = std::min(width, len - offset);
  const std::size_t from = utf8Offset(text, offset);
  const std::size_t to = from + utf8Offset(text.substr(from), count);
  std::string shown(text.substr(from, to - from));
  if (width >= 3) {
    // The marks replace characters instead of adding any, so the view keeps its width: "abcdefgh"
    // from offset 2 in four columns is "cdef", shown with a mark, "de" and a mark.
    if (offset > 0) shown.replace(0, utf8Offset(shown, 1), 1, PATH_CUT_LEFT);
    if (offset + width < len) {
      // The position is looked up anew because the one-byte mark may have replaced a longer
      // character.
      const std::size_t last = utf8Offset(shown, width - 1);
      shown.replace(last, shown.size() - last, 1, PATH_CUT_RIGHT);
    }
  }
  return shown;
}

// A path of 20 characters in 10 columns starts at 10, so its last characters, the file name, are
// in view.
int pathEndOffset(int len, int width) { return std::max(0, len - std::max(width, 0)); }

// Returns the scroll offset that keeps the cursor in view and off the cut marks, moving the old
// offset no more than needed. With 20 characters in 10 columns and offset 0, column 9 holds the
// right mark, so position 9 scrolls to offset 1 and lands in column 8.
int pathScroll(int len, int pos, int offset, int width) {
  if (width <= 0 || len < 0) return 0;
  pos = std::clamp(pos, 0, len);
  // The column after the text takes the cursor at the end, so at most len + 1 - width.
  offset = std::clamp(offset, 0, std::max(0, len + 1 - width));
  if (width < 3) {  // no marks
    if (pos < offset) offset = pos;
    if (pos > offset + width - 1) offset = pos - width + 1;
    return offset;
  }
  const bool rightMark = offset + width < len;
  const int first = offset > 0 ? offset + 1 : offset;               // first column the cursor may take
  const int last = offset + width - 1 - (rightMark ? 1 : 0);        // last one
  if (pos < first) {
    // Going left, one column stays free for the left mark; at position 0 or 1 the start of the
    // path fits and no mark is needed.
    offset = pos <= 1 ? 0 : pos - 1;
  } else if (pos > last) {
    // the cursor in the last column when nothing follows it, else just before the mark
    offset = pos >= len - 1 ? pos - width + 1 : pos - width + 2;
  }
  return std::max(offset, 0);
}

PathEdit::PathEdit(std::string_view initial, int w)
    : text(initial.substr(0, std::min<std::size_t>(initial.size(), PATH_FIELD_MAX))),
      width(std::clamp(w, 0, FIELD_MAX_WIDTH)) {}

// Counts characters, as pos and offset do; the limit PATH_FIELD_MAX is in bytes.
int PathEdit::len() const { return utf8Length(text); }

bool PathEdit::type(char32_t c) {
  // Control characters, surrogates and values above the Unicode range are refused before they are
  // encoded.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return false;
  std::string bytes;
  appendUtf8(bytes, c);
  const std::size_t at = utf8Offset(text, pos);
  const std::size_t here = utf8Offset(std::string_view(text).substr(at), 1);  // the one under the cursor
  const bool over = !insert && pos < len();
  // When typing over, the bytes of the replaced character are given back first, so a full path can
  // still be overtyped by a character of the same size.
  if (text.size() - (over ? here : 0) + bytes.size() > PATH_FIELD_MAX) return false;  // full
  text.replace(at, over ? here : 0, bytes);
  pos = std::min(pos + 1, len());
  follow();
  return true;
}

bool PathEdit::backspace() {
  if (pos < 1 || len() < 1) return false;
  if (pos < len()) {
    --pos;
  } else {
    pos = len() - 1;
  }
  eraseAt(pos);
  return true;
}

bool PathEdit::deleteChar() {
  if (len() < 1 || pos >= len()) return false;
  eraseAt(pos);
  return true;
}

void PathEdit::eraseAt(int p) {
  // Character positions have to be turned into byte positions before erasing, and the whole UTF-8
  // sequence goes at once.
  const std::size_t at = utf8Offset(text, p);
  text.erase(at, utf8Offset(std::string_view(text).substr(at), 1));
  // Broken bytes on either side may now join into one character (a name that is not UTF-8).
  pos = std::min(pos, len());
  follow();
}

void PathEdit::clear() {
  text.clear();
  pos = offset = 0;
}

void PathEdit::trim() {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  pos = std::min(pos, len());
  follow();
}

void PathEdit::moveTo(int p) {
  pos = std::clamp(p, 0, len());
  follow();
}

// Steps one field in the direction of the last key and wraps at both ends. The result may be
// unvisitable again; runForm calls this until it finds a field or has gone round.
int skipField(const Form& form, int i, int lastKeyCode) {
  int n = form.field_count;
  if (n <= 0) return 0;
  if (lastKeyCode == KC_UP || lastKeyCode == KC_LEFT) return i - 1 < 0 ? n - 1 : i - 1;
  return i + 1 >= n ? 0 : i + 1;
}

// Picks the next field for a key that ended the current one. The scans follow array order, so the
// fields must be listed row by row from the top, left to right. goalCol is the column the cursor
// tries to keep over several Up or Down moves.
int moveField(const Form& form, int i, int key, int goalCol) {
  int n = form.field_count;
  if (n <= 0) return 0;
  auto visitable = [&](int k) { return isVisitable(form.fields[k]); };
  auto lastVisitable = [&]() {
    for (int k = n - 1; k >= 0; --k)
      if (visitable(k)) return k;
    return i;
  };
  int row = form.fields[i].row;
  switch (key) {
    case KC_LEFT: {
      for (int k = i - 1; k >= 0; --k)
        if (visitable(k)) return k;
      return lastVisitable();
    }
    case KC_UP: {
      // First finds the nearest field in a higher row, or wraps to the end of the form. The second
      // scan then goes on backwards to a field at or left of the goal column, into still higher
      // rows if needed, and falls back on the first find.
      int j = i - 1;
      while (j >= 0 && !(visitable(j) && form.fields[j].row < row)) --j;
      if (j < 0) j = n - 1;
      int k = j;
      while (k >= 0 && !(visitable(k) && form.fields[k].col <= goalCol)) --k;
      return k < 0 ? j : k;
    }
    case KC_DOWN: {
      int j = i + 1;
      while (j < n && !(visitable(j) && form.fields[j].row > row)) ++j;
      if (j >= n) {
        // past the last row: the first field the cursor can take
        for (int k = 0; k < n; ++k)
          if (visitable(k)) return k;
        return i;
      }
      int cur = j;
      int r = form.fields[j].row;
      if (form.fields[cur].col == goalCol) return cur;
      // Takes the last field of the row that does not start right of the goal: with fields at 5,
      // 25 and 40 and goal 30, the one at 25.
      for (int k = j + 1; k < n; ++k) {
        const FormField& f = form.fields[k];
        if (f.row != r || !visitable(k) || f.col > goalCol) break;
        cur = k;
        if (f.col == goalCol) break;
      }
      return cur;
    }
    case KC_HOME:
      // Field 0 may be a label; runForm has by then set the last key to Right, so it skips forward
      // from there.
      return 0;
    case KC_END:
      return lastVisitable();
    default:
      return i + 1 >= n ? 0 : i + 1;
  }
}

// --- Drawing -------------------------------------------------------------------------------

void printAt(WINDOW* win, std::uint8_t attr, int row, int col, const char* format, ...) {
  if (!win) return;
  char buf[512];
  va_list ap;
  va_start(ap, format);
  // Longer text is cut to 511 characters.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  setAttr(win, attr);
  // A start outside the window prints nothing, so wmove is not asked for an impossible position.
  if (row >= 0 && col >= 0 && row < getmaxy(win) && col < getmaxx(win)) {
    wmove(win, row, col);
    addText(win, buf);
  }
  setAttr(win, 0);
}

void setKeyBarWindow(WINDOW* keyBar) { engine().keyBar = keyBar; }

WINDOW* keyBarWindow() {
  FormsState& s = engine();
  // Made on first use, unless the program has set its own window with setKeyBarWindow.
  if (!s.keyBar) s.keyBar = createWindow(3, SCREEN_COLS, 22, 0);
  return s.keyBar;
}

void drawKeyBar(WINDOW* keyBar, const Form* form) {
  if (!keyBar) return;
  for (int k = 1; k <= 10; ++k) {
    // Ten cells of eight columns: F1 starts at column 1, F10 at 73. The F10 text has one blank
    // less so that all are six wide.
    int col = 1 + 8 * (k - 1);
    printAt(keyBar, 0x30, 0, col, k < 10 ? "  F%d  " : "  F%d ", k);
    const char* label = form && form->key_labels ? form->key_labels[k - 1] : nullptr;
    if (label && *label) printAt(keyBar, 0x30, 1, col, "%s", label);
    else printAt(keyBar, 0, 1, col, "      ");
  }
  printAt(keyBar, 7, 2, 15, "Press F9 for field help, Shift F9 for window help");
  // The keys that do the same where the terminal keeps F9 or Shift-F9 for itself.
  printAt(keyBar, 7, 2, 64, " (Esc 9, Esc !)");
  copyToScreen(keyBar);
}

// The active form has a double frame and its own key labels; deactivateForm gives it a single
// frame. The pair is called around help windows and handlers too, so the screen shows which form
// has the keys.
void activateForm(Form* form) {
  if (!form || !form->window) return;
  if (form->frameless_window != form->window)
    drawFrame(form->window, 0, 0, formLines(*form), formCols(*form), 0x0B, FrameStyle::Double);
  drawKeyBar(keyBarWindow(), form);
}

void deactivateForm(Form* form) {
  if (!form || !form->window) return;
  drawFrame(form->window, 0, 0, formLines(*form), formCols(*form), 2, FrameStyle::Single);
  copyToScreen(form->window);
}

int openForm(Form* form) {
  WINDOW* win = nullptr;
  // A form that already has a window leaves win null and is refused, since replacing the pointer
  // would lose the window closeForm has to delete.
  if (form && !form->window) win = createWindow(formLines(*form), formCols(*form), form->top, form->left);
  if (!win) {
    messageBox(14, "OPEN: NULL Pointer ERROR", MB_WAIT);
    return 0;
  }
  form->window = win;
  wmove(win, 0, 0);
  drawFrame(win, 0, 0, formLines(*form), formCols(*form), 2, FrameStyle::Single);
  return 1;
}

int closeForm(Form* form) {
  if (!form || !form->window) {
    messageBox(14, "Close: NULL Pointer ERROR", MB_WAIT);
    return 0;
  }
  deleteWindow(form->window);
  // Clearing the pointer lets the form be opened again and makes a second close report an error
  // instead of deleting twice.
  form->window = nullptr;
  return 1;
}

void loadForm(Form* form) {
  if (!form || !form->fields) return;
  for (int i = 0; i < form->field_count; ++i) {
    FormField& f = form->fields[i];
    // Fields without a bound value keep whatever their buf already holds.
    if ((f.flags & FF_LABEL) || !f.value) continue;
    copyIntoBuf(f, fieldText(f));
  }
}

void clearForm(Form* form) {
  if (!form || !form->fields) return;
  for (int i = 0; i < form->field_count; ++i) {
    FormField& f = form->fields[i];
    if (f.flags & FF_LABEL) continue;
    // Empties the buffer and the screen but not the bound value, so loadForm can bring the old
    // text back.
    f.buf[0] = '\0';
    printAt(form->window, normal(f), f.row, f.col, "%-*.*s", fieldWidth(f), fieldWidth(f), "");
  }
  copyToScreen(form->window);
}

void drawForm(Form* form) {
  if (!form || !form->fields) return;
  for (int i = 0; i < form->field_count; ++i) {
    FormField& f = form->fields[i];
    if (!(f.flags & FF_LABEL) && isPathField(f)) {
      putUtf8Text(form->window, f.row, f.col, pathTextOf(f), normal(f));
      continue;
    }
    const char* text = (f.flags & FF_LABEL) ? f.text : f.buf;
    if (text) printAt(form->window, normal(f), f.row, f.col, "%s", text);
  }
  copyToScreen(form->window);
}

// --- Keys and editing ------------------------------------------------------------------------

namespace {
void (*nextKeyFn)() = nullptr;  // run once after the next key is read
}  // namespace

void atNextKey(void (*fn)()) { nextKeyFn = fn; }

int filterKey(const FormField* field) {
  for (;;) {
    int code = readKey();
    // The pointer is cleared before the call, so the function may arm another one for the
    // following key.
    if (void (*fn)() = nextKeyFn) {
      nextKeyFn = nullptr;
      fn();
    }
    // Without a field no key is refused or changed.
    if (!field) return code;
    std::optional<int> k = fieldKey(*field, code);
    if (k) return *k;
    errorBeep();
  }
}

int currentField() { return engine().currentField; }
int lastKey() { return engine().lastKey; }

// Compares buf with the copy taken on arrival; it is meant for checks and handlers called while
// editField runs, and gives false when no field is being edited.
bool fieldChanged() {
  const FormsState& s = engine();
  return s.editText && s.arrivalText != s.editText;
}

// A check calls this before it refuses. editField then lets go of the field despite the refusal,
// and runForm continues at this index.
void moveCursorTo(int index) { engine().moveTo = index; }

// Edits one field and returns the key that left it. Leaving goes through finish, which stores the
// text and runs the check; a refusal keeps the loop going unless moveCursorTo named another field.
// A field that cannot be visited returns the last key unchanged.
int editField(Form* form, FormField* field, int index) {
  FormsState& s = engine();
  if (!form || !form->window || !field || !isVisitable(*field)) return s.lastKey;
  WINDOW* win = form->window;
  FormField& f = *field;
  const int width = fieldWidth(f);
  s.currentField = index;

  // Status line: the toggle hint or the field's prompt.
  const int statusRow = getmaxy(win) - 2;
  const bool toggle = isToggle(f);
  if (toggle) {
    printAt(win, 4, statusRow, 3, "%s", TOGGLE_HINT);
    copyIntoBuf(f, toggleChoice(f, toggleBit(f)));
  } else if (f.text) {
    printAt(win, 4, statusRow, 3, "%s", f.text);
  }

  // A path field edits its whole path; buf then holds only the part shown.
  const bool path = isPathField(f);
  std::optional<PathEdit> pe;
  if (path) {
    pe.emplace(f.value ? std::string_view(*static_cast<const std::string*>(f.value))
                       : pathTextOf(f),
               width);
    copyIntoBuf(f, pe->view());
  }
  EditBuffer eb(f.buf, width);
  // Drops a request left from earlier, which would otherwise look like one made by this field's
  // check.
  s.moveTo = -1;
  // A check may run a form of its own (a question window): the field it checks is edited
  // again afterwards and keeps its arrival text.
  const char* outerText = s.editText;
  std::string outerArrival = std::move(s.arrivalText);
  s.editText = f.buf;
  s.arrivalText = path ? pe->text : std::string(f.buf);
  // Type-over: armed on arrival and again whenever a refusal puts the cursor back at the start.
  const bool typeOver = (f.flags & FF_TYPEOVER) != 0 && isEditable(f) && !path && !toggle;
  bool fresh = typeOver;
  // The first character typed into an armed field replaces its text.
  auto startTyping = [&] {
    if (fresh) {
      eb.clear();
      fresh = false;
    }
  };
  auto pos = [&] { return path ? pe->pos : eb.pos; };
  auto len = [&] { return path ? pe->len() : eb.len; };
  auto moveTo = [&](int p) {
    if (path) pe->moveTo(p);
    else eb.pos = p;
  };
  // After the text changed or the cursor moved: the shown part of a path.
  auto sync = [&] {
    if (path) copyIntoBuf(f, pe->view());
  };

  const std::uint8_t hl = highlight(f);
  auto show = [&]() {
    sync();
    if (path) putPathPadded(win, f.row, f.col, pe->view(), width, hl);
    else putPadded(win, f.row, f.col, f.buf, width, hl);
    setAttr(win, hl);
  };
  auto insertMode = [&] { return path ? pe->insert : eb.insert; };
  auto cursorShape = [&]() { setCursorShape(insertMode() ? CursorShape::Block : CursorShape::Underline); };
  show();
  cursorShape();

  // The text (trimmed when asked and the field has FF_TRIM) into the bound value.
  auto store = [&](bool trim) {
    if (path) {
      if (trim && (f.flags & FF_TRIM)) pe->trim();
      // The value gets the full path from the editor, because buf holds only what fits the field,
      // cut marks included.
      if (f.value) *static_cast<std::string*>(f.value) = pe->text;
      sync();
      return;
    }
    eb.cut();
    if (trim && (f.flags & FF_TRIM)) eb.trim();
    storeField(f.value, f.buf, f.type, width);
  };
  // The edit goes on from the text the field now holds.
  auto resume = [&](bool fromValue, int p) {
    if (path) {
      if (fromValue && f.value) pe->text = *static_cast<const std::string*>(f.value);
      pe->moveTo(p < 0 ? pe->len() : p);
    } else {
      // A check or handler may have rewritten buf, so the end is secured first and the length then
      // counted anew.
      f.buf[width] = '\0';
      eb.len = static_cast<int>(std::strlen(f.buf));
      eb.pos = p < 0 ? eb.len : p;
    }
  };

  // Step 6: store, check; true when the field may be left.
  auto finish = [&](int key, bool trim) {
    if (!path) eb.cut();
    // A toggle has nothing to store: Tab has already changed its bit in the bound value.
    if (!toggle) store(trim);
    // The value is stored before the check runs, so the check sees the new one, and a refused text
    // is in the bound variable until it is corrected.
    if (!f.check || f.check(win, f.value, f.buf, key, index)) return true;
    // refused because of another field: the cursor goes there
    if (s.moveTo >= 0) return true;
    // refused: the text stays, the cursor goes back to the start
    resume(false, 0);
    fresh = typeOver;
    show();
    return false;
  };

  int result = 0;
  for (;;) {
    const int column = path ? pe->cursorColumn() : eb.pos;
    // In a field that reaches the window's edge, the cursor behind the last character would lie
    // outside, so it is held in the last column.
    wmove(win, f.row, std::min(f.col + column, getmaxx(win) - 1));
    refreshWindow(win);
    int key = filterKey(&f);
    if (key >= 32 && key <= 126 && isEditable(f)) {
      startTyping();
      if (path ? pe->type(static_cast<char32_t>(key)) : eb.type(static_cast<char>(key))) show();
      continue;
    }
    if (isTextCode(key) && isEditable(f)) {
      // fieldKey let through only what this field takes: any character into a path, the
      // CP437 byte of one into CP437 text.
      startTyping();
      const char32_t c = static_cast<char32_t>(key);
      std::optional<std::uint8_t> b = unicodeToCp437(c);
      if (path ? pe->type(c) : (b && eb.type(static_cast<char>(*b)))) show();
      continue;
    }
    switch (key) {
      case KC_LEFT: case KC_RIGHT: case KC_HOME_OF_FIELD: case KC_END_OF_FIELD: case KC_INS:
      case KC_BS: case KC_DEL: case KC_CLEAR:
        // Moving or deleting shows that the user wants to edit the old text, so the next character
        // no longer replaces it all.
        fresh = false;
        break;
      default: break;
    }
    if (isEndingKey(key)) {
      // With fewer characters before the cursor than min_pos the key is ignored: for 3, Enter at
      // position 2 does nothing.
      if (pos() < f.min_pos) continue;
      if (finish(key, true)) {
        result = key;
        break;
      }
      continue;
    }
    const int fkey = functionKeyNumber(key);
    switch (key) {
      case KC_LEFT:
        // At the start of the text, or in a toggle or select field, Left leaves the field. When
        // finish refuses, result stays 0 and the loop goes on.
        if (!isEditable(f) || pos() == 0) {
          if (finish(key, true)) result = key;
        } else {
          moveTo(pos() - 1);
          show();
        }
        break;
      case KC_RIGHT:
        if (!isEditable(f) || pos() >= len()) {
          if (finish(key, true)) result = key;
        } else {
          moveTo(pos() + 1);
          show();
        }
        break;
      case KC_HOME_OF_FIELD:
        if (isEditable(f)) {
          moveTo(0);
          show();
        }
        break;
      case KC_END_OF_FIELD:
        if (isEditable(f)) {
          moveTo(len());
          show();
        }
        break;
      case KC_INS:
        if (isEditable(f)) {
          if (path) pe->insert = !pe->insert;
          else eb.insert = !eb.insert;
          cursorShape();
        }
        break;
      case KC_BS:
        if (isEditable(f) && (path ? pe->backspace() : eb.backspace())) show();
        break;
      case KC_DEL:
        if (isEditable(f) && (path ? pe->deleteChar() : eb.deleteChar())) show();
        break;
      case KC_CLEAR:
        if (isEditable(f)) {
          if (path) pe->clear();
          else eb.clear();
          show();
        }
        break;
      case KC_TAB:
      case KC_BACKTAB:
        // Tab flips the bit at once, without a check; bit 2 is XORed with 0x04. In other fields it
        // leaves, and stores the text without trimming it.
        if (toggle && f.value) {
          *static_cast<std::uint8_t*>(f.value) ^= static_cast<std::uint8_t>(1u << (f.bit & 7));
          copyIntoBuf(f, toggleChoice(f, toggleBit(f)));
          eb.len = static_cast<int>(std::strlen(f.buf));
          show();
        } else if (pos() >= f.min_pos) {
          if (finish(key, false)) result = key;
        }
        break;
      case KC_PGUP:
      case KC_PGDN: {
        if (!form->page_fn) break;
        if (!path) eb.cut();
        if (!toggle) store(true);
        // Page keys store and check first, so the page function works on an accepted value and is
        // not called after a refusal.
        const bool checked = !f.check || f.check(win, f.value, f.buf, key, index);
        if (!checked && s.moveTo >= 0) {
          result = key;
          break;
        }
        bool done = checked && form->page_fn(f.buf, key, form, index) != 0;
        // a page function that refuses because of another field sends the cursor there
        if (!done && s.moveTo >= 0) {
          result = key;
          break;
        }
        // the page function may have given the field a new text
        resume(true, 0);
        show();
        // Reporting Home makes runForm start again at the first field, as fits a new page.
        if (done) {
          activateForm(form);
          result = KC_HOME;
        }
        break;
      }
      case KC_FIELD_HELP:
      case KC_WINDOW_HELP: {
        // While help is open, F10 acts as the back key; the former binding must be put back
        // afterwards or F10 would stay changed in the form.
        int oldF10 = bindKey(PK_F10, KC_BACK);
        deactivateForm(form);
        // A field without help of its own falls back on the window's help.
        const char* name = key == KC_FIELD_HELP && f.help && *f.help ? f.help : form->window_help;
        showHelp(name ? name : "", key);
        activateForm(form);
        setAttr(win, hl);
        bindKey(PK_F10, oldF10);
        cursorShape();
        break;
      }
      default:
        if (fkey) {
          // The table starts with F1 at index 0. A key without a handler leaves the field as it
          // is.
          KeyHandler handler = form->key_handlers ? form->key_handlers[fkey - 1] : nullptr;
          if (!handler) break;
          if (path) {
            if (f.flags & FF_TRIM) pe->trim();
          } else {
            eb.cut();
            if (f.flags & FF_TRIM) eb.trim();
          }
          // Fields with this flag are stored and checked before the handler runs; for the others
          // the bound value may still be the old one, and the handler gets the new text from buf.
          if (f.flags & FF_CHECK_FKEY) {
            store(false);
            if (f.check && !f.check(win, f.value, f.buf, key, index)) {
              if (s.moveTo >= 0) {
                result = key;
                break;
              }
              // Unlike a refusal on leaving, this one puts the cursor at the end of the text.
              resume(false, -1);
              show();
              break;
            }
          }
          sync();
          // A handler may run a form of its own, which changes the current field number, so it is
          // put back afterwards.
          int saved = s.currentField;
          deactivateForm(form);
          // Cleared here so that a target found after the call comes from this handler.
          s.moveTo = -1;
          // A handler that returns KC_BACK closes the form, provided the field passes its check.
          int r = handler(f.buf, key, form, index);
          activateForm(form);
          // A handler sees only what a path field shows; the whole path stays as edited.
          resume(false, 0);
          show();
          s.currentField = saved;
          // a handler that listed the form anew sent the cursor to another field
          if (s.moveTo >= 0) result = key;
          else if (r == KC_BACK && finish(KC_BACK, true)) result = KC_BACK;
        }
        break;
    }
    if (result != 0) break;
  }

  // Step 7: the field back in its normal colour, the status line cleared; a path shows its end.
  setAttr(win, 0);
  // 32 is the length of the toggle hint.
  if (toggle) putBlanks(win, statusRow, 3, 32, 0);
  else if (f.text) putBlanks(win, statusRow, 3, static_cast<int>(std::strlen(f.text)), 0);
  if (path) {
    // The view may have been scrolled while editing; the field is left showing the end of the
    // path, as fieldText does.
    const std::string end = pathView(pe->text, pathEndOffset(pe->len(), width), width);
    copyIntoBuf(f, end);
    putPathPadded(win, f.row, f.col, end, width, normal(f));
  } else {
    putPadded(win, f.row, f.col, f.buf, width, normal(f));
  }
  setCursorShape(CursorShape::Underline);
  // Gives the outer field its arrival text back when this edit ran inside one of its checks.
  s.editText = outerText;
  s.arrivalText = std::move(outerArrival);
  return result;
}

// Runs an opened form until Back, Cancel, Yes or No and returns that key, or KC_BACK when there is
// nothing to edit. An index out of range starts at the first field.
int runForm(Form* form, int first) {
  if (!form) return messageBox(14, "Get: NULL Pointer ERROR", MB_WAIT);
  FormsState& s = engine();
  const int n = form->field_count;
  if (first < 0 || first >= n) first = 0;
  s.lastKey = KC_RIGHT;
  activateForm(form);
  int key = KC_BACK;
  int i = first;
  int goal = 0;
  int skipped = 0;
  while (n > 0 && form->fields) {
    FormField& f = form->fields[i];
    if (!isVisitable(f)) {
      // More skips in a row than there are fields means a full round without a stop; without this
      // test the loop would not end.
      if (++skipped > n) break;  // nothing the cursor can take: the form ends
      i = skipField(*form, i, s.lastKey);
      continue;
    }
    skipped = 0;
    // Up and Down leave the goal alone, so a cursor that starts in column 40 and passes a row with
    // a field at 10 returns to 40 where it can.
    if (s.lastKey != KC_UP && s.lastKey != KC_DOWN) goal = f.col;
    key = editField(form, &f, i);
    s.lastKey = key;
    if (s.moveTo >= 0) {
      // a check sent the cursor to another field
      i = std::min(s.moveTo, n - 1);
      s.moveTo = -1;
      // If the target cannot be visited, the search goes forwards from it.
      s.lastKey = KC_RIGHT;
      continue;
    }
    if (key == KC_BACK || key == KC_CANCEL || key == KC_YES || key == KC_NO) break;
    int next = moveField(*form, i, key, goal);
    // Up and Left are kept for the direction of a skip, and Up and Down for the goal column; other
    // keys count as a move to the right.
    if (key != KC_LEFT && key != KC_UP && key != KC_DOWN) s.lastKey = KC_RIGHT;
    i = next;
  }
  deactivateForm(form);
  return key;
}

}  // namespace mrqp
