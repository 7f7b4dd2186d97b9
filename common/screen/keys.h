#pragma once
// The keyboard of the screen programs: terminal keys become PC keys (a character, or an
// extended key by its PC scan code), and PC keys become the suite's signed key codes through
// one translation table that screens may rebind entry by entry.

#include <array>
#include <cstdint>
#include <string_view>

namespace mrqp {

// Key codes returned by readKey. Printable characters 32..126 are returned as themselves.
inline constexpr int KC_LEFT = -95;
inline constexpr int KC_HOME_OF_FIELD = -94;
inline constexpr int KC_RIGHT = -93;
inline constexpr int KC_END_OF_FIELD = -92;
inline constexpr int KC_UP = -91;
inline constexpr int KC_DOWN = -89;
inline constexpr int KC_INS = -87;
inline constexpr int KC_BS = -86;
inline constexpr int KC_DEL = -85;
inline constexpr int KC_CLEAR = -83;
inline constexpr int KC_HOME = -82;
inline constexpr int KC_END = -81;
inline constexpr int KC_PGUP = -79;
inline constexpr int KC_PGDN = -78;
inline constexpr int KC_BACKTAB = -75;
inline constexpr int KC_F1 = -70;
inline constexpr int KC_F2 = -69;
inline constexpr int KC_F3 = -68;
inline constexpr int KC_F4 = -67;
inline constexpr int KC_F5 = -66;
inline constexpr int KC_F6 = -65;
inline constexpr int KC_F7 = -64;
inline constexpr int KC_F8 = -63;
inline constexpr int KC_F9 = -62;
inline constexpr int KC_F10 = -61;
inline constexpr int KC_BACK = -40;
inline constexpr int KC_CANCEL = -39;
inline constexpr int KC_CTRL_E = -38;
inline constexpr int KC_FIELD_HELP = -37;
inline constexpr int KC_YES = -36;
inline constexpr int KC_NO = -35;
inline constexpr int KC_TAB = -34;
inline constexpr int KC_WINDOW_HELP = -30;
inline constexpr int KC_ENTER = 30;

// A character of the upper half of code page 437 (é, °, ½, box lines): the same number as a
// PC key and as a key code.
constexpr bool isCp437UpperKey(int code) { return code >= 128 && code <= 255; }

// The function-key code of F1..F10 (n = 1..10).
constexpr int kcFunction(int n) { return KC_F1 + (n - 1); }
// 1..10 for a function-key code KC_F1..KC_F10, else 0.
constexpr int functionKeyNumber(int code) {
  return code >= KC_F1 && code <= KC_F10 ? code - KC_F1 + 1 : 0;
}

// PC keys: a character 1..127 as itself, a character of the upper half of code page 437 as
// its byte 128..255, an extended key as PK_EXT + its PC scan code.
inline constexpr int PK_NONE = 0;
inline constexpr int PK_CTRL_E = 5;
inline constexpr int PK_BACKSPACE = 8;
inline constexpr int PK_TAB = 9;
inline constexpr int PK_ENTER = 13;
inline constexpr int PK_CTRL_X = 24;
inline constexpr int PK_CTRL_Z = 26;
inline constexpr int PK_ESC = 27;
inline constexpr int PK_PLUS = '+';
inline constexpr int PK_MINUS = '-';
inline constexpr int PK_DEL_CHAR = 127;
inline constexpr int PK_EXT = 0x100;
inline constexpr int PK_BACKTAB = PK_EXT + 15;
inline constexpr int PK_HOME = PK_EXT + 71;
inline constexpr int PK_UP = PK_EXT + 72;
inline constexpr int PK_PGUP = PK_EXT + 73;
inline constexpr int PK_LEFT = PK_EXT + 75;
inline constexpr int PK_RIGHT = PK_EXT + 77;
inline constexpr int PK_END = PK_EXT + 79;
inline constexpr int PK_DOWN = PK_EXT + 80;
inline constexpr int PK_PGDN = PK_EXT + 81;
inline constexpr int PK_INS = PK_EXT + 82;
inline constexpr int PK_DEL = PK_EXT + 83;
inline constexpr int PK_CTRL_PRTSC = PK_EXT + 114;
inline constexpr int PK_CTRL_LEFT = PK_EXT + 115;
inline constexpr int PK_CTRL_RIGHT = PK_EXT + 116;
inline constexpr int PK_CTRL_END = PK_EXT + 117;
// F1..F10, Shift-F1..F10, Ctrl-F1..F10 (n = 1..10).
constexpr int pkF(int n) { return PK_EXT + 58 + n; }
constexpr int pkShiftF(int n) { return PK_EXT + 83 + n; }
constexpr int pkCtrlF(int n) { return PK_EXT + 93 + n; }
inline constexpr int PK_F1 = pkF(1);
inline constexpr int PK_F2 = pkF(2);
inline constexpr int PK_F3 = pkF(3);
inline constexpr int PK_F9 = pkF(9);
inline constexpr int PK_F10 = pkF(10);
inline constexpr int PK_SHIFT_F9 = pkShiftF(9);

// The PC key of the terminal's function key n (curses' KEY_F(n)): F1..F10 as themselves, and
// the shifted and control function keys as the terminal sends them. Most terminals send
// Shift-F1..F10 as F13..F22 and Ctrl-F1..F10 as F25..F34; the Linux console's keymap sends
// Shift-F1..F10 as F11..F20 (so Shift-F9 comes as F19). PK_NONE for any other n.
int pcKeyForFunctionKey(int n, bool linuxConsole);
// Whether the terminal type is the Linux console's ("linux" and its variants).
bool isLinuxConsole(std::string_view termName);
// The key that Esc followed at once by c stands for, on terminals that keep some function
// keys for themselves: 1..9 and 0 give F1..F9 and F10, "!" gives Shift-F9 (window help);
// PK_NONE for any other c.
int pcKeyAfterEsc(int c);

// The translation table: one signed entry per PC key. Esc and F10 share one entry, so
// rebinding either rebinds both.
class KeyTable {
 public:
  KeyTable();  // the default contents
  // The code a PC key gives: printable characters other than "+" and "-" as themselves (the
  // CP437 upper half too),
  // "+" and "-" through their entries (or as themselves when the entry is 0), every other
  // key its table entry; 0 for a key that is ignored.
  int translate(int pcKey) const;
  std::int8_t entry(int pcKey) const;
  void bind(int pcKey, int code);

 private:
  static int slot(int pcKey);
  std::array<std::int8_t, 256> table_{};
};

// The process-wide table that readKey uses.
KeyTable& keyTable();

// Rebinds one key of the process-wide table (bindKey(PK_F1, KC_YES)); returns the old entry.
int bindKey(int pcKey, int code);

// Saves the ten entries of F1..F10 into save and sets them to their defaults (F1..F8 their
// function codes, F9 KC_FIELD_HELP, F10 KC_BACK); restoreFunctionKeys puts a save area back.
using FunctionKeySave = std::array<std::int8_t, 10>;
void resetFunctionKeys(FunctionKeySave& save);
void restoreFunctionKeys(const FunctionKeySave& save);

// Reads one key from the terminal and translates it (see screen.h for the terminal side).
int readKey();

}  // namespace mrqp
