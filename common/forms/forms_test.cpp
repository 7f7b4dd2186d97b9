/*
 * Tests the parts of the forms engine that need no terminal. fieldText and storeField turn a bound
 * value into text and back, and fieldKey decides which keys a field takes. EditBuffer edits in
 * place in a caller's array up to the field width, while PathEdit edits a longer text and scrolls
 * a view over it. moveField and skipField compute the next field index of a form. The fields point
 * at variables of the test, which must live as long as the field is used.
 */
#include "forms.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace mrqp {
namespace {

// --- Texts of the value types ------------------------------------------------------------------

TEST(FieldText, ValueTypes) {
  double d151 = 151.805, dzero = 0.0, dbig = 1234567.5;
  float f = 12.5f, fzero = 0.0f;
  std::int16_t ineg = -12, izero = 0;
  std::uint16_t u = 65535;
  std::uint8_t b = 200, bzero = 0;
  char name[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // not terminated
  // The width limits the decimals: 1234567.5 takes seven digits and the point, so two of ten
  // columns are left and the text is 1234567.50. At width 7, 151.805 keeps three decimals. Zero
  // gives an empty text for the number types, and a C field reads no further than its width.
  struct Case {
    char type;
    int width;
    void* value;
    const char* text;
  } cases[] = {
      {'D', 10, &d151, "151.805000"}, {'d', 10, &d151, "151.805000"}, {'D', 7, &d151, "151.805"},
      {'D', 10, &dzero, ""},          {'D', 10, &dbig, "1234567.50"}, {'F', 10, &f, "12.500000"},
      {'F', 10, &fzero, ""},          {'I', 5, &ineg, "-12"},         {'I', 5, &izero, ""},
      {'U', 5, &u, "65535"},          {'B', 3, &b, "200"},            {'B', 3, &bzero, ""},
      {'C', 8, name, "ABCDEFGH"},     {'C', 3, name, "ABC"},          {'C', 8, nullptr, ""},
  };
  for (const Case& c : cases) {
    FormField field{.width = static_cast<std::uint8_t>(c.width), .type = c.type, .value = c.value};
    EXPECT_EQ(fieldText(field), c.text) << c.type << " width " << c.width;
  }
}

TEST(FieldText, ToggleChoices) {
  // 0x04 has bit 2 set, which selects the first choice; 0x03 has it clear and gives the second.
  // The choices are separated by the slash, and No has a blank to be as wide as Yes.
  std::uint8_t byte = 0x04;
  FormField yesNo{.flags = FF_TOGGLE, .width = 3, .bit = 2, .type = 'C', .value = &byte, .text = "Yes/No "};
  EXPECT_EQ(fieldText(yesNo), "Yes");
  byte = 0x03;
  EXPECT_EQ(fieldText(yesNo), "No ");
  // The same byte read through bit 0, which is set in 0x03, so the first choice is shown.
  FormField loHi{.flags = FF_TOGGLE, .width = 2, .bit = 0, .type = 'C', .value = &byte, .text = "Lo/Hi"};
  EXPECT_EQ(fieldText(loHi), "Lo");
  FormField unbound{.flags = FF_TOGGLE, .width = 2, .type = 'C', .text = "Lo/Hi"};
  EXPECT_EQ(fieldText(unbound), "Hi");  // no byte: the second choice
}

TEST(StoreField, ValueTypes) {
  std::uint8_t b = 0;
  storeField(&b, "300", 'B', 3);
  // 300 - 256 = 44.
  EXPECT_EQ(b, 300 % 256);  // low byte kept
  storeField(&b, "12.9", 'b', 3);
  EXPECT_EQ(b, 12);
  storeField(&b, "", 'B', 3);
  EXPECT_EQ(b, 0);

  std::int16_t i = 0;
  storeField(&i, "12.7", 'I', 5);  // the part before the point
  EXPECT_EQ(i, 12);
  storeField(&i, "-40", 'I', 5);
  EXPECT_EQ(i, -40);
  // No value is expected here; the call must merely return for a number far beyond 16 bits.
  storeField(&i, "99999999999999999999", 'I', 20);  // wraps, never undefined
  std::uint16_t u = 0;
  storeField(&u, "65535", 'U', 5);
  EXPECT_EQ(u, 65535);
  // Nothing stands before the point, so the whole part is zero.
  storeField(&u, ".5", 'U', 5);
  EXPECT_EQ(u, 0);

  double d = 0;
  storeField(&d, "151.805", 'D', 10);
  EXPECT_DOUBLE_EQ(d, 151.805);
  storeField(&d, "", 'D', 10);
  EXPECT_EQ(d, 0.0);
  // The second point ends the number, and the rest is ignored.
  storeField(&d, "1.2.3", 'D', 10);
  EXPECT_DOUBLE_EQ(d, 1.2);
  float f = 0;
  storeField(&f, "450.0125", 'F', 10);
  EXPECT_EQ(f, 450.0125f);
  storeField(&f, "1e99", 'F', 10);
  EXPECT_EQ(f, FLT_MAX);  // saturated, never undefined

  // One byte longer than the width of 5 used below. The last x is a guard that shows a write past
  // the field.
  char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  storeField(text, "AB", 'C', 5);
  EXPECT_EQ(std::memcmp(text, "AB\0\0\0x", 6), 0);  // padded with NULs to the width only
  // Text as long as the field fills it completely, with no NUL at the end; fieldText has to stop
  // at the width.
  storeField(text, "ABCDEFG", 'C', 5);
  EXPECT_EQ(std::memcmp(text, "ABCDEx", 6), 0);
  storeField(nullptr, "1", 'B', 3);  // no bound value: nothing happens
}

TEST(FieldKey, NumericFieldsTakeDigitsAndPointOnly) {
  FormField num{.width = 10, .type = 'D'};
  FormField integer{.width = 5, .type = 'I'};
  FormField text{.width = 8, .type = 'C'};
  FormField upper{.flags = FF_UPPER, .width = 8, .type = 'c'};
  FormField select{.flags = FF_SELECT, .width = 8, .type = 'D'};
  FormField toggle{.flags = FF_TOGGLE, .width = 3, .type = 'C'};
  EXPECT_EQ(fieldKey(num, '4'), '4');
  EXPECT_EQ(fieldKey(num, '.'), '.');
  EXPECT_EQ(fieldKey(integer, '.'), '.');
  // A minus cannot be typed, although storeField reads one and fieldText shows one.
  EXPECT_EQ(fieldKey(num, '-'), std::nullopt);
  EXPECT_EQ(fieldKey(integer, '+'), std::nullopt);
  EXPECT_EQ(fieldKey(num, 'a'), std::nullopt);
  // Cursor and ending keys pass the filter for numbers; only characters are refused.
  EXPECT_EQ(fieldKey(num, KC_LEFT), KC_LEFT);
  EXPECT_EQ(fieldKey(num, KC_ENTER), KC_ENTER);
  EXPECT_EQ(fieldKey(text, 'a'), 'a');
  EXPECT_EQ(fieldKey(text, '-'), '-');
  EXPECT_EQ(fieldKey(upper, 'a'), 'A');
  EXPECT_EQ(fieldKey(upper, 'z'), 'Z');
  EXPECT_EQ(fieldKey(upper, '1'), '1');
  EXPECT_EQ(fieldKey(select, 'x'), 'x');  // returned, then ignored by the field
  EXPECT_EQ(fieldKey(toggle, 'x'), 'x');
}

// --- The edit buffer -----------------------------------------------------------------------------

struct Buffer {
  char text[FIELD_MAX_WIDTH + 1] = {};
  EditBuffer eb;
  // The comma expression copies init before the EditBuffer is built on the array. text is declared
  // above eb because members are initialised in that order. The text must fit into
  // FIELD_MAX_WIDTH.
  Buffer(const char* init, int width) : eb((std::strcpy(text, init), text), width) {}
};

TEST(EditBuffer, OverwriteFromTheFirstCharacter) {
  Buffer b("151.805", 10);
  EXPECT_EQ(b.eb.pos, 0);
  EXPECT_EQ(b.eb.len, 7);
  EXPECT_TRUE(b.eb.type('4'));
  EXPECT_STREQ(b.text, "451.805");
  EXPECT_EQ(b.eb.pos, 1);
  EXPECT_EQ(b.eb.len, 7);
}

TEST(EditBuffer, OverwriteStopsAtTheWidth) {
  Buffer b("12", 3);
  // a and b replace the two characters and c is appended, which fills the width of 3; d is then
  // refused.
  for (char c : std::string("abc")) EXPECT_TRUE(b.eb.type(c));
  EXPECT_FALSE(b.eb.type('d'));
  EXPECT_STREQ(b.text, "abc");
  EXPECT_EQ(b.eb.pos, 3);
}

TEST(EditBuffer, InsertShiftsTheRestAndAFullFieldTakesNothing) {
  Buffer b("15.8", 5);
  b.eb.insert = true;
  b.eb.pos = 2;
  // Inserting at 2 turns 15.8 into 151.8, and the cursor follows the new character. The text now
  // has its full 5 characters.
  EXPECT_TRUE(b.eb.type('1'));
  EXPECT_STREQ(b.text, "151.8");
  EXPECT_EQ(b.eb.pos, 3);
  EXPECT_FALSE(b.eb.type('9'));  // full
  EXPECT_STREQ(b.text, "151.8");
  b.eb.pos = b.eb.len;  // insert at the end behaves as overwrite, which is also full
  EXPECT_FALSE(b.eb.type('9'));
}

TEST(EditBuffer, BackspaceDeleteAndClear) {
  Buffer b("ABCDE", 8);
  b.eb.pos = 2;
  // The character before the cursor goes, B at index 1, and the cursor moves back with it.
  EXPECT_TRUE(b.eb.backspace());
  EXPECT_STREQ(b.text, "ACDE");
  EXPECT_EQ(b.eb.pos, 1);
  b.eb.pos = b.eb.len;
  EXPECT_TRUE(b.eb.backspace());  // at the end: the last character goes
  EXPECT_STREQ(b.text, "ACD");
  EXPECT_EQ(b.eb.pos, 3);
  b.eb.pos = 0;
  EXPECT_FALSE(b.eb.backspace());
  EXPECT_TRUE(b.eb.deleteChar());
  EXPECT_STREQ(b.text, "CD");
  b.eb.pos = 2;
  EXPECT_FALSE(b.eb.deleteChar());  // at the end nothing changes
  EXPECT_STREQ(b.text, "CD");
  b.eb.clear();
  EXPECT_STREQ(b.text, "");
  EXPECT_EQ(b.eb.pos, 0);
  EXPECT_EQ(b.eb.len, 0);
  EXPECT_FALSE(b.eb.deleteChar());
}

TEST(EditBuffer, TrimRemovesTrailingBlanksOnly) {
  Buffer b(" AB  ", 8);
  // The cursor stands behind the trailing blanks, so trimming must pull it back to the new end, 5
  // to 3. The leading blank stays.
  b.eb.pos = 5;
  b.eb.trim();
  EXPECT_STREQ(b.text, " AB");
  EXPECT_EQ(b.eb.len, 3);
  EXPECT_EQ(b.eb.pos, 3);
}

// --- Path fields -------------------------------------------------------------------------------

TEST(PathView, MarksTheSidesWhereTheTextGoesOn) {
  const std::string t = "abcdefghij";  // 10 characters
  struct Case {
    int offset, width;
    const char* shown;
  } cases[] = {
      {0, 5, "abcd>"},   // more to the right
      {5, 5, "<ghij"},   // the end: more to the left only
      {3, 5, "<efg>"},   // both sides
      {0, 10, "abcdefghij"}, {0, 12, "abcdefghij"},  // fits: no mark
      {6, 5, "<hij"},    // the column after the text stays empty
      {0, 2, "ab"},      // too narrow for marks
      // Exactly one character hidden: still marked.
      {0, 9, "abcdefgh>"},  // the last one
      {1, 9, "<cdefghij"},  // the first one
      {1, 8, "<cdefgh>"},   // one on either side
  };
  // A mark replaces a character instead of moving the text. At offset 3 with width 5 the view
  // covers defgh; d and h give way to the marks and <efg> remains.
  for (const Case& c : cases)
    EXPECT_EQ(pathView(t, c.offset, c.width), c.shown) << c.offset << "/" << c.width;
  // The last 5 of 10 characters start at 10 - 5 = 5. No column is kept for a cursor here, and
  // short text gives 0, not a negative offset.
  EXPECT_EQ(pathEndOffset(10, 5), 5);
  EXPECT_EQ(pathEndOffset(3, 5), 0);
}

TEST(PathField, LoadShowsTheEndOfALongPathAndStoresTheWholeOne) {
  std::string path = "/home/technician/radios";  // 23 characters
  FormField f{.width = 10, .bit = 10, .type = 'P', .value = &path};
  EXPECT_TRUE(isPathField(f));
  // One column for the mark and nine for the end of the path, an/radios.
  EXPECT_EQ(fieldText(f), "<an/radios");
  f.width = 30;
  EXPECT_EQ(fieldText(f), path);
  FormField lower{.width = 10, .type = 'p', .value = &path};
  EXPECT_TRUE(isPathField(lower));

  std::string stored;
  std::string longText(300, 'x');
  storeField(&stored, longText.c_str(), 'P', 36);  // the whole text, not the width
  EXPECT_EQ(stored, longText);
  // Paths keep their case, whatever the flags say.
  FormField upper{.flags = FF_UPPER, .width = 10, .type = 'P', .value = &path};
  EXPECT_EQ(fieldKey(upper, 'a'), 'a');
  EXPECT_EQ(fieldKey(upper, '/'), '/');
}

TEST(FieldKey, CharactersBeyondAscii) {
  std::string path;
  FormField folder{.width = 10, .type = 'P', .value = &path};
  FormField name{.flags = FF_UPPER | FF_CP437, .width = 8, .type = 'C'};
  FormField note{.width = 30, .type = 'C'};
  FormField freq{.width = 10, .type = 'D'};
  // U+00E9 e acute and U+00C4 A diaeresis are in code page 437, U+0142 l stroke is not.
  for (int c : {0xE9, 0xC4, 0x142, 0x20AC}) EXPECT_EQ(fieldKey(folder, c), c) << c;
  // Taken, but returned unchanged: the upper-case flag does not turn e acute into its capital.
  EXPECT_EQ(fieldKey(name, 0xE9), 0xE9);
  EXPECT_EQ(fieldKey(name, 0xC4), 0xC4);
  EXPECT_EQ(fieldKey(name, 0x142), std::nullopt);
  // The field lacks FF_CP437, so even a character of that code page is refused.
  EXPECT_EQ(fieldKey(note, 0xE9), std::nullopt);
  EXPECT_EQ(fieldKey(freq, 0xE9), std::nullopt);
}

TEST(PathEdit, AUtf8PathCountsCharactersNotBytes) {
  // "/tmp/café/x" has 11 characters in 12 bytes.
  PathEdit e("/tmp/caf\u00e9/x", 6);
  EXPECT_EQ(e.len(), 11);
  // At the end the offset is 11 - 6 + 1 = 6, which keeps the last column for the cursor. The
  // character at 6 lies under the mark, so four are visible.
  e.moveTo(e.len());
  EXPECT_EQ(e.view(), "<f\u00e9/x");  // characters 6..10 and the cursor column
  EXPECT_EQ(e.cursorColumn(), 5);
  EXPECT_TRUE(e.backspace());
  EXPECT_TRUE(e.backspace());
  EXPECT_TRUE(e.backspace());  // the whole "é", never half of it
  EXPECT_EQ(e.text, "/tmp/caf");
  EXPECT_TRUE(e.type(U'\u00e9'));
  EXPECT_TRUE(e.type(U'\u20ac'));
  EXPECT_EQ(e.text, "/tmp/caf\u00e9\u20ac");
  // Position 8 counts characters. The e acute there is two bytes long and is replaced as a whole
  // by one byte.
  e.moveTo(8);
  EXPECT_TRUE(e.type(U'E'));  // overwrites the one character under the cursor
  EXPECT_EQ(e.text, "/tmp/cafE\u20ac");
  EXPECT_TRUE(e.deleteChar());
  EXPECT_EQ(e.text, "/tmp/cafE");
  EXPECT_FALSE(e.type(U'\n'));
  EXPECT_FALSE(e.type(U'\u0085'));  // a C1 control
  // The view covers three characters, e acute, c and d. The outer two lie under the marks, so one
  // column each is used whatever their length in bytes.
  EXPECT_EQ(pathView("ab\u00e9cd\u00e9", 2, 3), "<c>");
  EXPECT_EQ(pathView("\u00e9\u00e9\u00e9", 0, 3), "\u00e9\u00e9\u00e9");
  std::string stored = "/home/r\u00e9mi";
  FormField f{.width = 27, .type = 'P', .value = &stored};
  EXPECT_EQ(fieldText(f), "/home/r\u00e9mi");
}

TEST(PathEdit, TypingBeyondTheWidthScrollsAndKeepsEveryCharacter) {
  PathEdit e("", 5);
  for (char c : std::string("abcdefg")) EXPECT_TRUE(e.type(c));
  EXPECT_EQ(e.text, "abcdefg");
  EXPECT_EQ(e.pos, 7);
  // Seven characters and one column for the cursor need eight, so three are scrolled out: 7 - 5 +
  // 1 = 3. The d at offset 3 is covered by the mark.
  EXPECT_EQ(e.offset, 3);
  EXPECT_EQ(e.view(), "<efg");  // the cursor in the column after the text
  EXPECT_EQ(e.cursorColumn(), 4);
  e.moveTo(0);
  EXPECT_EQ(e.offset, 0);
  EXPECT_EQ(e.view(), "abcd>");
  EXPECT_EQ(e.cursorColumn(), 0);
  EXPECT_TRUE(e.type('X'));  // overwrite from the start, as in every field
  EXPECT_EQ(e.text, "Xbcdefg");
}

TEST(PathEdit, ALongPathOpensAtItsStartAndEndShowsItsEnd) {
  const std::string path = "/srv/shop/" + std::string(50, 'q');  // 60 characters
  PathEdit e(path, 36);
  EXPECT_EQ(e.pos, 0);
  EXPECT_EQ(e.view(), path.substr(0, 35) + ">");
  e.moveTo(60);
  // 60 - 36 + 1 = 25. The character at 25 is under the mark, the 34 from 26 to 59 are shown and
  // the cursor takes column 35.
  EXPECT_EQ(e.offset, 25);
  EXPECT_EQ(e.view(), "<" + path.substr(26, 34));
  EXPECT_EQ(e.cursorColumn(), 35);
  EXPECT_EQ(e.text, path);
}

TEST(PathEdit, TheCursorIsAlwaysShownAndNeverUnderAMark) {
  const std::string text = "0123456789abcdefghij";  // 20 characters
  PathEdit e(text, 6);
  // Run after every step below. A hidden left side reserves the first column and a hidden right
  // side the last, so the limits for the cursor tighten with the offset.
  auto check = [&](const char* step) {
    int c = e.cursorColumn();
    EXPECT_GE(c, 0) << step << " pos " << e.pos;
    EXPECT_LE(c, e.width - 1) << step << " pos " << e.pos;
    if (e.offset > 0) {
      EXPECT_GE(c, 1) << step << " pos " << e.pos;
    }
    if (e.offset + e.width < e.len()) {
      EXPECT_LE(c, e.width - 2) << step << " pos " << e.pos;
    }
    EXPECT_EQ(e.view()[0] == PATH_CUT_LEFT, e.offset > 0) << step;
  };
  for (int p = 0; p <= 20; ++p) {
    e.moveTo(p);
    check("right");
  }
  // The way back is walked too, because the view then scrolls at its left edge instead of its
  // right.
  for (int p = 20; p >= 0; --p) {
    e.moveTo(p);
    check("left");
  }
  e.moveTo(20);
  while (e.backspace()) check("backspace");
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.offset, 0);
}

TEST(PathEdit, DeletingNearTheEndBringsHiddenTextBack) {
  PathEdit e("abcdefghij", 5);
  e.moveTo(10);
  EXPECT_EQ(e.offset, 6);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(e.backspace());
  EXPECT_EQ(e.text, "abcdefg");
  // The view follows the shrinking text: seven characters put the offset back to 7 - 5 + 1 = 3, so
  // the field stays filled while hidden text remains.
  EXPECT_EQ(e.offset, 3);
  EXPECT_EQ(e.view(), "<efg");
  e.moveTo(2);
  EXPECT_TRUE(e.deleteChar());
  EXPECT_EQ(e.text, "abdefg");
  e.moveTo(e.len());
  EXPECT_FALSE(e.deleteChar());  // at the end nothing changes
  EXPECT_EQ(e.text, "abdefg");
}

TEST(PathEdit, InsertTrimClearAndTheLongestPath) {
  PathEdit e("/a/c  ", 4);
  e.insert = true;
  // Position 3 is the c, so b and the slash go in before it and the two blanks at the end move
  // along.
  e.moveTo(3);
  EXPECT_TRUE(e.type('b'));
  EXPECT_TRUE(e.type('/'));
  EXPECT_EQ(e.text, "/a/b/c  ");
  e.trim();
  EXPECT_EQ(e.text, "/a/b/c");
  EXPECT_LE(e.pos, e.len());
  e.clear();
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.pos, 0);
  EXPECT_EQ(e.offset, 0);

  PathEdit full(std::string(PATH_FIELD_MAX + 10, 'z'), 36);  // cut to the longest path
  EXPECT_EQ(full.len(), PATH_FIELD_MAX);
  full.moveTo(PATH_FIELD_MAX);
  EXPECT_FALSE(full.type('y'));  // full: nothing appended
  // The length limit blocks insertion at the start as well, since it would push a character out.
  // Overwriting keeps the length and is therefore still allowed.
  full.insert = true;
  full.moveTo(0);
  EXPECT_FALSE(full.type('y'));  // nor inserted
  full.insert = false;
  EXPECT_TRUE(full.type('y'));   // overwriting still works
  EXPECT_EQ(full.len(), PATH_FIELD_MAX);
  EXPECT_EQ(full.text[0], 'y');
}

// --- Cursor movement ---------------------------------------------------------------------------

// A directory-like form: a label, 70 cells in rows of seven, the cells from `filled` on
// display only (the first cell always reachable), a closing label.
struct Grid {
  // Owns the fields that form points to. A copied Grid would have a form that still points into
  // the vector of the first one.
  std::vector<FormField> fields;
  Form form;
  explicit Grid(int filled) {
    const int columns[7] = {3, 14, 25, 36, 47, 58, 69};
    fields.push_back(FormField{.flags = FF_LABEL, .row = 1, .col = 25});
    // Cell k is in grid row k / 7 and column k % 7. Cells from filled on get FF_SHOW, which takes
    // them out of the cursor's way.
    for (int k = 0; k < 70; ++k)
      fields.push_back(FormField{
          .flags = static_cast<std::uint16_t>(FF_SELECT | (k >= std::max(filled, 1) ? FF_SHOW : 0)),
          .row = static_cast<std::uint8_t>(4 + k / 7),
          .col = static_cast<std::uint8_t>(columns[k % 7]), .width = 8});
    fields.push_back(FormField{.flags = FF_LABEL, .row = 15, .col = 3});
    // Set after the last push_back, because growing the vector may move its elements and leave the
    // pointer behind.
    form = Form{.field_count = static_cast<std::int16_t>(fields.size()), .fields = fields.data()};
  }
  // The label at index 0 shifts the cells by one: cell 0 is field 1, cell 69 is field 70 and the
  // closing label is 71.
  static int cell(int k) { return k + 1; }
  int col(int i) const { return fields[static_cast<std::size_t>(i)].col; }
};

TEST(MoveField, DownGoesToTheCellBelowInTheSameColumn) {
  Grid g(70);
  for (int k : {0, 3, 6, 30, 55}) {
    int i = Grid::cell(k);
    EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(k + 7)) << "cell " << k;
  }
}

TEST(MoveField, DownFromTheLastRowWrapsToTheFirstCell) {
  Grid g(70);
  int i = Grid::cell(66);
  // Cell 66 is in the last row, which holds 63 to 69. With no row below, Down goes to the first
  // cell and not to the top of the same column.
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(0));
}

TEST(MoveField, DownOntoAShortRowStopsAtTheLastNameThatFits) {
  Grid g(59);  // the last row holds cells 56..58
  int i = Grid::cell(53);  // column 58
  // Cell 53 is in column 58, and the row below ends with cell 58 in column 25, so the cursor stops
  // there.
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(58));
  i = Grid::cell(50);  // column 25
  // 50 % 7 = 1 is column 14, and cell 57 lies straight below.
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(57));
}

TEST(MoveField, UpGoesToTheCellAboveAndWrapsFromTheFirstRow) {
  Grid g(70);
  int i = Grid::cell(10);  // row 1, column 25
  // One row up is 10 - 7 = 3, in the same column.
  EXPECT_EQ(moveField(g.form, i, KC_UP, g.col(i)), Grid::cell(3));
  i = Grid::cell(2);  // first row: from the last field backwards
  // Above the first row the search starts from the end and finds column 25 in the last row: 63 + 2
  // = 65.
  EXPECT_EQ(moveField(g.form, i, KC_UP, g.col(i)), Grid::cell(65));
}

TEST(MoveField, LeftGoesToThePreviousVisitableFieldAndWraps) {
  Grid g(70);
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_LEFT, 0), Grid::cell(4));
  // Going back from the first cell passes the opening label, wraps, and passes the closing label
  // too.
  EXPECT_EQ(moveField(g.form, Grid::cell(0), KC_LEFT, 0), Grid::cell(69));
  Grid partly(10);
  // Cells 10 to 69 are for display, so the search runs over them down to cell 9.
  EXPECT_EQ(moveField(partly.form, Grid::cell(0), KC_LEFT, 0), Grid::cell(9));
}

TEST(MoveField, HomeEndAndTheOtherKeys) {
  Grid g(10);
  // Home gives index 0 even though a label stands there; End, in contrast, looks for the last
  // visitable cell.
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_HOME, 0), 0);
  EXPECT_EQ(moveField(g.form, Grid::cell(2), KC_END, 0), Grid::cell(9));
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_ENTER, 0), Grid::cell(6));
  EXPECT_EQ(moveField(g.form, 71, KC_TAB, 0), 0);  // wraps after the last field
}

TEST(SkipField, BackwardsAfterUpAndLeftElseForwards) {
  Grid g(70);
  // One step with a wrap, without a look at the kind of field: 71 is a label. A single call may
  // thus land on a field that cannot be visited.
  EXPECT_EQ(skipField(g.form, 0, KC_UP), 71);
  EXPECT_EQ(skipField(g.form, 0, KC_LEFT), 71);
  EXPECT_EQ(skipField(g.form, 71, KC_RIGHT), 0);
  EXPECT_EQ(skipField(g.form, 5, KC_DOWN), 6);
}

TEST(FieldKinds, VisitableAndEndingKeys) {
  EXPECT_TRUE(isVisitable(FormField{.flags = FF_SELECT}));
  EXPECT_TRUE(isVisitable(FormField{.flags = FF_TOGGLE}));
  EXPECT_FALSE(isVisitable(FormField{.flags = FF_SHOW}));
  EXPECT_FALSE(isVisitable(FormField{.flags = FF_LABEL}));
  // These keys end a field wherever the cursor is. Left, Right and Tab are in the other list,
  // although Left at the start and Tab can leave a field as well.
  for (int k : {KC_ENTER, KC_UP, KC_DOWN, KC_HOME, KC_END, KC_BACK, KC_CANCEL, KC_CTRL_E, KC_YES, KC_NO})
    EXPECT_TRUE(isEndingKey(k)) << k;
  for (int k : {KC_LEFT, KC_RIGHT, KC_TAB, KC_BACKTAB, KC_PGUP, KC_F1, int('a')}) EXPECT_FALSE(isEndingKey(k)) << k;
}

}  // namespace
}  // namespace mrqp
