/*
 * Pins down the form engine without a screen: how bound values become text and are stored back,
 * which keys a field lets through, how the edit buffer changes, and where the cursor goes. Fields
 * are built directly and bound to local variables, so what is stored can be read back at once. The
 * cursor tests share a grid form whose field indexes run one ahead of its cell numbers. moveField
 * and skipField are called separately, so an index may be that of a label.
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
  // Fills all eight bytes, so reading must stop at the field width and not look for a NUL.
  char name[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // not terminated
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
  std::uint8_t byte = 0x04;
  // Bit 2 of 0x04 is set and selects the text before the slash. 0x03 has only bits 0 and 1, so the
  // text after the slash appears, with the blank that fills it to three characters.
  FormField yesNo{.flags = FF_TOGGLE, .width = 3, .bit = 2, .type = 'C', .value = &byte, .text = "Yes/No "};
  EXPECT_EQ(fieldText(yesNo), "Yes");
  byte = 0x03;
  EXPECT_EQ(fieldText(yesNo), "No ");
  // The byte is still 0x03, so bit 0 is set and the first choice shows.
  FormField loHi{.flags = FF_TOGGLE, .width = 2, .bit = 0, .type = 'C', .value = &byte, .text = "Lo/Hi"};
  EXPECT_EQ(fieldText(loHi), "Lo");
  FormField unbound{.flags = FF_TOGGLE, .width = 2, .type = 'C', .text = "Lo/Hi"};
  EXPECT_EQ(fieldText(unbound), "Hi");  // no byte: the second choice
}

TEST(StoreField, ValueTypes) {
  std::uint8_t b = 0;
  storeField(&b, "300", 'B', 3);
  // 300 - 256 leaves 44.
  EXPECT_EQ(b, 300 % 256);  // low byte kept
  storeField(&b, "12.9", 'b', 3);
  EXPECT_EQ(b, 12);
  // An emptied field stores zero instead of leaving the 12 from before, which matches zero being
  // shown as empty.
  storeField(&b, "", 'B', 3);
  EXPECT_EQ(b, 0);

  std::int16_t i = 0;
  storeField(&i, "12.7", 'I', 5);  // the part before the point
  EXPECT_EQ(i, 12);
  storeField(&i, "-40", 'I', 5);
  EXPECT_EQ(i, -40);
  // The resulting number is not checked; i is not read again after this.
  storeField(&i, "99999999999999999999", 'I', 20);  // wraps, never undefined
  std::uint16_t u = 0;
  storeField(&u, "65535", 'U', 5);
  EXPECT_EQ(u, 65535);
  // Nothing stands before the point, so the whole part counts as 0 and the 65535 is replaced.
  storeField(&u, ".5", 'U', 5);
  EXPECT_EQ(u, 0);

  double d = 0;
  storeField(&d, "151.805", 'D', 10);
  EXPECT_DOUBLE_EQ(d, 151.805);
  storeField(&d, "", 'D', 10);
  EXPECT_EQ(d, 0.0);
  // Reading stops at the second point and keeps what came before it.
  storeField(&d, "1.2.3", 'D', 10);
  EXPECT_DOUBLE_EQ(d, 1.2);
  float f = 0;
  storeField(&f, "450.0125", 'F', 10);
  EXPECT_EQ(f, 450.0125f);
  storeField(&f, "1e99", 'F', 10);
  EXPECT_EQ(f, FLT_MAX);  // saturated, never undefined

  // The field is five wide; the sixth byte is a guard whose 'x' must survive both stores. The
  // second store fills the width completely, so the stored text has no NUL.
  char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  storeField(text, "AB", 'C', 5);
  EXPECT_EQ(std::memcmp(text, "AB\0\0\0x", 6), 0);  // padded with NULs to the width only
  storeField(text, "ABCDEFG", 'C', 5);
  EXPECT_EQ(std::memcmp(text, "ABCDEx", 6), 0);
  storeField(nullptr, "1", 'B', 3);  // no bound value: nothing happens
}

TEST(FieldKey, NumericFieldsTakeDigitsAndPointOnly) {
  FormField num{.width = 10, .type = 'D'};
  FormField integer{.width = 5, .type = 'I'};
  FormField text{.width = 8, .type = 'C'};
  FormField upper{.flags = FF_UPPER, .width = 8, .type = 'c'};
  // A selection field of numeric type: the digit filter must not apply to it, as the 'x' below
  // shows.
  FormField select{.flags = FF_SELECT, .width = 8, .type = 'D'};
  FormField toggle{.flags = FF_TOGGLE, .width = 3, .type = 'C'};
  EXPECT_EQ(fieldKey(num, '4'), '4');
  EXPECT_EQ(fieldKey(num, '.'), '.');
  // Integer fields accept the point as well; storeField later drops what follows it.
  EXPECT_EQ(fieldKey(integer, '.'), '.');
  // Signs are refused at the keyboard even though storeField accepts "-40", so a negative value
  // can be stored but not typed.
  EXPECT_EQ(fieldKey(num, '-'), std::nullopt);
  EXPECT_EQ(fieldKey(integer, '+'), std::nullopt);
  EXPECT_EQ(fieldKey(num, 'a'), std::nullopt);
  // Control keys have to pass the digit filter, or the cursor could not leave a numeric field.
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
  // Must stay declared before eb: members are initialised in this order, and a later initialiser
  // would wipe the copied text.
  char text[FIELD_MAX_WIDTH + 1] = {};
  EditBuffer eb;
  // The comma expression copies init first and then yields text, so the EditBuffer constructor
  // already sees the starting string. init must fit in FIELD_MAX_WIDTH characters.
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
  // 'a' and 'b' replace the two digits and 'c' extends the text to the width of 3. The cursor then
  // stands at 3, so 'd' has no place.
  for (char c : std::string("abc")) EXPECT_TRUE(b.eb.type(c));
  EXPECT_FALSE(b.eb.type('d'));
  EXPECT_STREQ(b.text, "abc");
  EXPECT_EQ(b.eb.pos, 3);
}

TEST(EditBuffer, InsertShiftsTheRestAndAFullFieldTakesNothing) {
  Buffer b("15.8", 5);
  b.eb.insert = true;
  // Position 2 is the point, so the new '1' goes in front of it and the rest moves right, filling
  // all five places.
  b.eb.pos = 2;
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
  // Removes the character before the cursor, the 'B' at index 1, and the cursor follows it back.
  EXPECT_TRUE(b.eb.backspace());
  EXPECT_STREQ(b.text, "ACDE");
  EXPECT_EQ(b.eb.pos, 1);
  b.eb.pos = b.eb.len;
  EXPECT_TRUE(b.eb.backspace());  // at the end: the last character goes
  EXPECT_STREQ(b.text, "ACD");
  EXPECT_EQ(b.eb.pos, 3);
  b.eb.pos = 0;
  // At the start there is nothing before the cursor, while deleteChar takes the 'A' under it.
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
  // The cursor stands behind the blanks; trimming shortens the text to 3, and the cursor must come
  // back with it or it would lie past the end.
  b.eb.pos = 5;
  b.eb.trim();
  EXPECT_STREQ(b.text, " AB");
  EXPECT_EQ(b.eb.len, 3);
  EXPECT_EQ(b.eb.pos, 3);
}

// --- Cursor movement ---------------------------------------------------------------------------

// A directory-like form: a label, 70 cells in rows of seven, the cells from `filled` on
// display only (the first cell always reachable), a closing label.
struct Grid {
  std::vector<FormField> fields;
  Form form;
  explicit Grid(int filled) {
    const int columns[7] = {3, 14, 25, 36, 47, 58, 69};
    fields.push_back(FormField{.flags = FF_LABEL, .row = 1, .col = 25});
    for (int k = 0; k < 70; ++k)
      fields.push_back(FormField{
          .flags = static_cast<std::uint16_t>(FF_SELECT | (k >= std::max(filled, 1) ? FF_SHOW : 0)),
          .row = static_cast<std::uint8_t>(4 + k / 7),
          .col = static_cast<std::uint8_t>(columns[k % 7]), .width = 8});
    fields.push_back(FormField{.flags = FF_LABEL, .row = 15, .col = 3});
    // The form points into the vector's storage, so this comes after the last push_back. A copied
    // Grid would still point at the fields of the first one.
    form = Form{.field_count = static_cast<std::int16_t>(fields.size()), .fields = fields.data()};
  }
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
  // Cell 66 is in the tenth and last row; the label further down is no target, so the search wraps
  // to the top.
  int i = Grid::cell(66);
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(0));
}

TEST(MoveField, DownOntoAShortRowStopsAtTheLastNameThatFits) {
  // Cells from 59 on are display only. Cell 53 is 7 * 7 + 4, in column 47, where the last row has
  // nothing to visit, so its rightmost reachable cell, 58 in column 25, is taken. Cell 50, in
  // column 14, has 57 directly below.
  Grid g(59);  // the last row holds cells 56..58
  int i = Grid::cell(53);  // column 58
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(58));
  i = Grid::cell(50);  // column 25
  EXPECT_EQ(moveField(g.form, i, KC_DOWN, g.col(i)), Grid::cell(57));
}

TEST(MoveField, UpGoesToTheCellAboveAndWrapsFromTheFirstRow) {
  Grid g(70);
  int i = Grid::cell(10);  // row 1, column 25
  EXPECT_EQ(moveField(g.form, i, KC_UP, g.col(i)), Grid::cell(3));
  // Cell 2 keeps its column when it wraps: 65 is 9 * 7 + 2.
  i = Grid::cell(2);  // first row: from the last field backwards
  EXPECT_EQ(moveField(g.form, i, KC_UP, g.col(i)), Grid::cell(65));
}

TEST(MoveField, LeftGoesToThePreviousVisitableFieldAndWraps) {
  Grid g(70);
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_LEFT, 0), Grid::cell(4));
  EXPECT_EQ(moveField(g.form, Grid::cell(0), KC_LEFT, 0), Grid::cell(69));
  // The wrap passes the closing label and the display-only cells 10 to 69 before it reaches cell
  // 9.
  Grid partly(10);
  EXPECT_EQ(moveField(partly.form, Grid::cell(0), KC_LEFT, 0), Grid::cell(9));
}

TEST(MoveField, HomeEndAndTheOtherKeys) {
  Grid g(10);
  // Home gives index 0, which is the label, whereas End gives the last field that can be visited.
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_HOME, 0), 0);
  EXPECT_EQ(moveField(g.form, Grid::cell(2), KC_END, 0), Grid::cell(9));
  EXPECT_EQ(moveField(g.form, Grid::cell(5), KC_ENTER, 0), Grid::cell(6));
  EXPECT_EQ(moveField(g.form, 71, KC_TAB, 0), 0);  // wraps after the last field
}

TEST(SkipField, BackwardsAfterUpAndLeftElseForwards) {
  Grid g(70);
  // One step with wrap-around over the 72 fields; the result is again a label, so a single call
  // does not promise a visitable field.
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
  for (int k : {KC_ENTER, KC_UP, KC_DOWN, KC_HOME, KC_END, KC_BACK, KC_CANCEL, KC_CTRL_E, KC_YES, KC_NO})
    EXPECT_TRUE(isEndingKey(k)) << k;
  // Left and right are absent from the ending keys, unlike up and down.
  for (int k : {KC_LEFT, KC_RIGHT, KC_TAB, KC_BACKTAB, KC_PGUP, KC_F1, int('a')}) EXPECT_FALSE(isEndingKey(k)) << k;
}

}  // namespace
}  // namespace mrqp
