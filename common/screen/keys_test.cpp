/*
 * Checks the path from a terminal's key numbers to PC keys, from PC keys through the translation
 * table to signed key codes, and the conversions between CP437, Unicode and UTF-8. Most table
 * tests build their own KeyTable, so their rebinding stays local. The save and restore test
 * instead works on the process-wide table through bindKey and has to put the function keys back
 * before it ends.
 */
#include "keys.h"

#include <gtest/gtest.h>

#include "cp437.h"

namespace mrqp {
namespace {

struct KeyCase {
  int pcKey;
  int code;
};

// An expected code of 0 means the key is ignored. Plus and minus come out as themselves here,
// since no screen has rebound them.
TEST(KeyTable, DefaultTranslation) {
  const KeyCase cases[] = {
      {PK_LEFT, KC_LEFT},           {PK_CTRL_LEFT, KC_HOME_OF_FIELD}, {PK_RIGHT, KC_RIGHT},
      {PK_CTRL_RIGHT, KC_END_OF_FIELD}, {PK_UP, KC_UP},           {PK_DOWN, KC_DOWN},
      {PK_INS, KC_INS},             {PK_BACKSPACE, KC_BS},          {PK_DEL, KC_DEL},
      {PK_CTRL_X, KC_CLEAR},        {PK_DEL_CHAR, KC_CLEAR},        {PK_HOME, KC_HOME},
      {PK_END, KC_END},             {PK_PGUP, KC_PGUP},             {PK_PGDN, KC_PGDN},
      {PK_BACKTAB, KC_BACKTAB},     {pkF(1), -70},                  {pkF(8), -63},
      {pkF(9), KC_FIELD_HELP},      {pkF(10), KC_BACK},             {PK_ESC, KC_BACK},
      {PK_CTRL_E, KC_CTRL_E},       {PK_TAB, KC_TAB},               {PK_SHIFT_F9, KC_WINDOW_HELP},
      {PK_ENTER, KC_ENTER},         {PK_CTRL_Z, 0},                 {PK_CTRL_END, 0},
      {PK_CTRL_PRTSC, 0},           {pkShiftF(1), 0},               {pkShiftF(10), 0},
      {pkCtrlF(1), 0},              {pkCtrlF(10), 0},               {1, 0},
      {'a', 'a'},                   {' ', ' '},                     {'~', '~'},
      {'+', '+'},                   {'-', '-'},                     {PK_NONE, 0},
  };
  KeyTable table;
  // The number printed on failure is the PC key, so Shift-F9 shows as 256 + 83 + 9 = 348.
  for (const KeyCase& c : cases) EXPECT_EQ(table.translate(c.pcKey), c.code) << "key " << c.pcKey;
}

TEST(KeyTable, CharactersBeyondAsciiAreTheirCodePoints) {
  KeyTable table;
  EXPECT_EQ(table.translate(pkText(0xE9)), 0xE9);
  EXPECT_EQ(table.translate(pkText(0x1F600)), 0x1F600);
  // Text codes start at 0xA0, just above the control range that ends at 0x9F; key codes such as
  // KC_F1 are negative, so they cannot be taken for characters.
  EXPECT_TRUE(isTextCode(0xA0));
  EXPECT_FALSE(isTextCode(0x9F));
  EXPECT_FALSE(isTextCode(KC_F1));
}

TEST(Utf8Text, CharactersCountedAndBrokenBytesKeptOneByOne) {
  EXPECT_EQ(utf8Length("caf\u00e9"), 4);
  EXPECT_EQ(utf8Length("\u20ac\U0001F600"), 2);
  EXPECT_EQ(utf8Length("a\xC3"), 2);           // a lead byte at the end
  EXPECT_EQ(utf8Length("\xC0\xAF"), 2);        // an overlong "/" is two broken bytes
  EXPECT_EQ(utf8Length("\xED\xA0\x80"), 3);   // a surrogate
  // The offset is in bytes: four characters are three of one byte and one of two, hence 5. A count
  // past the end stops at the end of the text.
  EXPECT_EQ(utf8Offset("caf\u00e9s", 4), 5u);
  EXPECT_EQ(utf8Offset("ab", 9), 2u);
  std::size_t i = 0;
  // A broken byte gives the replacement character and moves the index by just one, so the "x"
  // after it is still read.
  EXPECT_EQ(nextUtf8("\xFFx", i), U'\uFFFD');
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(unicodeToCp437(U'\u00C4'), std::optional<std::uint8_t>(0x8E));
  EXPECT_EQ(unicodeToCp437(U'\u00C7'), std::optional<std::uint8_t>(0x80));
  EXPECT_EQ(unicodeToCp437(U'\u00E9'), std::optional<std::uint8_t>(0x82));
  EXPECT_EQ(unicodeToCp437(U'\u0142'), std::nullopt);
  // "A" has no result although CP437 contains it: ASCII is left to the caller, and a result always
  // means an upper-half byte.
  EXPECT_EQ(unicodeToCp437(U'A'), std::nullopt);
}

// The same number means different keys by terminal: F19 is 19 - 12 = Shift-F7 on xterm-like ones
// but 19 - 10 = Shift-F9 on the Linux console. The gaps (F11, F12 and F35 on the former, F21 and
// up on the latter) must give PK_NONE.
TEST(TerminalKeys, FunctionKeysOfTheTerminalTypes) {
  struct Case {
    int n;
    int other;  // xterm-like terminals
    int console;  // the Linux console
  } cases[] = {
      {1, PK_F1, PK_F1},           {9, PK_F9, PK_F9},          {10, PK_F10, PK_F10},
      {11, PK_NONE, pkShiftF(1)},  {12, PK_NONE, pkShiftF(2)}, {13, pkShiftF(1), pkShiftF(3)},
      {19, pkShiftF(7), PK_SHIFT_F9},  // Shift-F9 on the Linux console
      {20, pkShiftF(8), pkShiftF(10)}, {21, PK_SHIFT_F9, PK_NONE}, {22, pkShiftF(10), PK_NONE},
      {25, pkCtrlF(1), PK_NONE},   {34, pkCtrlF(10), PK_NONE}, {35, PK_NONE, PK_NONE},
      {0, PK_NONE, PK_NONE},       {63, PK_NONE, PK_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pcKeyForFunctionKey(c.n, false), c.other) << "F" << c.n;
    EXPECT_EQ(pcKeyForFunctionKey(c.n, true), c.console) << "F" << c.n << " on the console";
  }
  EXPECT_TRUE(isLinuxConsole("linux"));
  EXPECT_TRUE(isLinuxConsole("linux-16color"));
  EXPECT_FALSE(isLinuxConsole("xterm-256color"));
  EXPECT_FALSE(isLinuxConsole(""));
}

TEST(TerminalKeys, EscFollowedByADigitOrAnExclamationMark) {
  EXPECT_EQ(pcKeyAfterEsc('1'), PK_F1);
  EXPECT_EQ(pcKeyAfterEsc('9'), PK_F9);
  EXPECT_EQ(pcKeyAfterEsc('0'), PK_F10);
  EXPECT_EQ(pcKeyAfterEsc('!'), PK_SHIFT_F9);
  // "[" and "O" must stay free because they open the terminal's own sequences after Esc. The int
  // casts give the list one element type, which the loop needs beside the plain 27.
  for (int c : {int('a'), int('@'), int('['), int('O'), int(' '), 27}) EXPECT_EQ(pcKeyAfterEsc(c), PK_NONE) << c;
  KeyTable table;
  EXPECT_EQ(table.translate(pcKeyAfterEsc('!')), KC_WINDOW_HELP);
}

TEST(KeyTable, EscAndF10ShareOneEntry) {
  KeyTable table;
  table.bind(PK_F10, KC_F10);
  EXPECT_EQ(table.translate(PK_ESC), KC_F10);
  table.bind(PK_ESC, KC_BACK);
  EXPECT_EQ(table.translate(PK_F10), KC_BACK);
}

TEST(KeyTable, PlusAndMinusFollowTheirEntriesWhenBound) {
  KeyTable table;
  table.bind('+', KC_PGDN);
  EXPECT_EQ(table.translate('+'), KC_PGDN);
  EXPECT_EQ(table.translate('-'), '-');
  table.bind('a', KC_YES);  // other printable keys are never translated
  EXPECT_EQ(table.translate('a'), 'a');
}

// The order matters: the keys are rebound before the save, and F1 is changed again after the
// reset, so the restore has to overwrite a later binding as well as the defaults.
TEST(KeyTable, ResetAndRestoreFunctionKeys) {
  bindKey(PK_F1, KC_YES);
  bindKey(PK_F2, KC_NO);
  bindKey(PK_F10, KC_F10);
  FunctionKeySave save{};
  resetFunctionKeys(save);
  EXPECT_EQ(keyTable().translate(PK_F1), KC_F1);
  EXPECT_EQ(keyTable().translate(PK_F2), KC_F2);
  EXPECT_EQ(keyTable().translate(PK_F9), KC_FIELD_HELP);
  EXPECT_EQ(keyTable().translate(PK_F10), KC_BACK);
  bindKey(PK_F1, KC_CANCEL);
  restoreFunctionKeys(save);
  EXPECT_EQ(keyTable().translate(PK_F1), KC_YES);
  EXPECT_EQ(keyTable().translate(PK_F2), KC_NO);
  // Read through Esc, which shares F10's entry, so restoring F10 brings Esc back too.
  EXPECT_EQ(keyTable().translate(PK_ESC), KC_F10);
  FunctionKeySave again{};
  resetFunctionKeys(again);  // back to the defaults for the other tests
}

TEST(KeyTable, FunctionKeyNumbers) {
  EXPECT_EQ(functionKeyNumber(KC_F1), 1);
  EXPECT_EQ(functionKeyNumber(KC_F10), 10);
  // Field help is F9's default code, but at -37 it lies outside -70..-61, so it counts as no
  // function key.
  EXPECT_EQ(functionKeyNumber(KC_FIELD_HELP), 0);
  EXPECT_EQ(kcFunction(10), -61);
}

// Bytes below 32 and 127 are taken as the glyphs the PC screen draws, with 0 as a blank.
TEST(Cp437, Characters) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x41, U'A'},      {0x7F, U'\u2302'},
      {0x82, U'\u00E9'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF8, U'\u00B0'},
      {0xFF, U'\u00A0'},
  };
  // The cast prints the byte as a number; a uint8_t would be streamed as a character.
  for (auto [byte, uc] : cases) EXPECT_EQ(cp437ToUnicode(byte), uc) << int(byte);
}

TEST(Cp437, Utf8) {
  EXPECT_EQ(cp437ToUtf8("A\xC9\xCD\xBB"), "A\u2554\u2550\u2557");
  EXPECT_EQ(cp437ToUtf8("caf\x82"), "caf\u00E9");
  EXPECT_EQ(cp437ToUtf8(""), "");
}

// The record's text outside the screen: the upper half as its characters, ASCII and the
// control characters (a line feed in a text line) as they are.
TEST(Cp437, TextForFilesAndPipes) {
  EXPECT_EQ(cp437TextToUtf8("caf\x82"), "caf\u00E9");
  // Unlike cp437ToUnicode, which turns 0x01 into a face and 0x7F into a house, this conversion
  // leaves both bytes unchanged.
  EXPECT_EQ(cp437TextToUtf8("X\nY\t\x01\x7F"), "X\nY\t\x01\x7F");
  EXPECT_EQ(cp437TextToUtf8("\xC9\xCD\xE1\xF8\xFF"), "\u2554\u2550\u00DF\u00B0\u00A0");
  EXPECT_EQ(cp437TextToUtf8(""), "");
}

}  // namespace
}  // namespace mrqp
