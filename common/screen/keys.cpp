/*
 * Turns PC keys into the signed key codes that screens work with, through a table of 256 entries
 * filled from a list of defaults. readKey passes each key it reads through the one process-wide
 * table, so a rebinding acts on every later readKey until it is undone. A screen can save and
 * reset the function keys and later put them back. Separate helpers map terminal function-key
 * numbers and the character after Esc to PC keys.
 */
#include "keys.h"

#include "screen.h"

namespace mrqp {

namespace {

struct DefaultEntry {
  int key;
  int code;
};

// A key not listed here keeps the entry 0 and is ignored, except "+" and "-", which then stand for
// themselves.
constexpr DefaultEntry DEFAULT_KEYS[] = {
    {PK_LEFT, KC_LEFT},          {PK_CTRL_LEFT, KC_HOME_OF_FIELD},
    {PK_RIGHT, KC_RIGHT},        {PK_CTRL_RIGHT, KC_END_OF_FIELD},
    {PK_UP, KC_UP},              {PK_DOWN, KC_DOWN},
    {PK_INS, KC_INS},            {PK_BACKSPACE, KC_BS},
    {PK_DEL, KC_DEL},            {PK_CTRL_X, KC_CLEAR},
    {PK_DEL_CHAR, KC_CLEAR},     {PK_HOME, KC_HOME},
    {PK_END, KC_END},            {PK_PGUP, KC_PGUP},
    {PK_PGDN, KC_PGDN},          {PK_BACKTAB, KC_BACKTAB},
    {pkF(1), KC_F1},             {pkF(2), KC_F2},
    {pkF(3), KC_F3},             {pkF(4), KC_F4},
    {pkF(5), KC_F5},             {pkF(6), KC_F6},
    {pkF(7), KC_F7},             {pkF(8), KC_F8},
    {pkF(9), KC_FIELD_HELP},     {pkF(10), KC_BACK},
    {PK_CTRL_E, KC_CTRL_E},      {PK_TAB, KC_TAB},
    {PK_SHIFT_F9, KC_WINDOW_HELP}, {PK_ENTER, KC_ENTER},
};

}  // namespace

KeyTable::KeyTable() {
  for (const DefaultEntry& d : DEFAULT_KEYS) bind(d.key, d.code);
}

int KeyTable::slot(int pcKey) {
  if (pcKey == PK_ESC) pcKey = PK_F10;  // Esc and F10 share their entry
  if (pcKey >= 1 && pcKey < 128) return pcKey;
  // Extended keys fill the upper half: F10 is PK_EXT + 68 and lands in slot 196. Characters
  // 128..255 get no slot, or they would be taken for extended keys.
  if (pcKey >= PK_EXT && pcKey < PK_EXT + 128) return 128 + (pcKey - PK_EXT);
  return -1;
}

std::int8_t KeyTable::entry(int pcKey) const {
  int s = slot(pcKey);
  return s < 0 ? std::int8_t{0} : table_[static_cast<std::size_t>(s)];
}

void KeyTable::bind(int pcKey, int code) {
  int s = slot(pcKey);
  // A code that does not fit the signed byte is dropped and the old entry stays.
  if (s >= 0 && code >= -128 && code <= 127) table_[static_cast<std::size_t>(s)] = static_cast<std::int8_t>(code);
}

int KeyTable::translate(int pcKey) const {
  // These characters never reach the table, so binding a letter or digit has no effect on what is
  // read.
  if (pcKey >= 32 && pcKey <= 126 && pcKey != PK_PLUS && pcKey != PK_MINUS) return pcKey;
  if (isCp437UpperKey(pcKey)) return pcKey;
  int code = entry(pcKey);
  if ((pcKey == PK_PLUS || pcKey == PK_MINUS) && code == 0) return pcKey;
  return code;
}

KeyTable& keyTable() {
  static KeyTable table;
  return table;
}

int bindKey(int pcKey, int code) {
  int old = keyTable().entry(pcKey);
  keyTable().bind(pcKey, code);
  return old;
}

void resetFunctionKeys(FunctionKeySave& save) {
  static const KeyTable defaults;
  for (int n = 1; n <= 10; ++n) {
    // The entry must be saved before it is overwritten. Resetting F10 also resets Esc, which
    // shares its slot.
    save[static_cast<std::size_t>(n - 1)] = keyTable().entry(pkF(n));
    keyTable().bind(pkF(n), defaults.entry(pkF(n)));
  }
}

void restoreFunctionKeys(const FunctionKeySave& save) {
  for (int n = 1; n <= 10; ++n) keyTable().bind(pkF(n), save[static_cast<std::size_t>(n - 1)]);
}

int pcKeyForFunctionKey(int n, bool linuxConsole) {
  if (n >= 1 && n <= 10) return pkF(n);
  if (linuxConsole) return n >= 11 && n <= 20 ? pkShiftF(n - 10) : PK_NONE;
  // Shift-F9 arrives here as 21 and Ctrl-F9 as 33; 11, 12, 23 and 24 give no key.
  if (n >= 13 && n <= 22) return pkShiftF(n - 12);
  if (n >= 25 && n <= 34) return pkCtrlF(n - 24);
  return PK_NONE;
}

bool isLinuxConsole(std::string_view termName) { return termName.starts_with("linux"); }

int pcKeyAfterEsc(int c) {
  if (c == '0') return PK_F10;
  if (c >= '1' && c <= '9') return pkF(c - '0');
  if (c == '!') return PK_SHIFT_F9;
  return PK_NONE;
}

int readKey() { return keyTable().translate(readPcKey()); }

}  // namespace mrqp
