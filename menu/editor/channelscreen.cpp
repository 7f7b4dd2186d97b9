#include "menustate.h"  // before curses: see menustate.h
#include "channelscreen.h"

#include <cstring>
#include <string>

#include "channelchecks.h"
#include "editorstart.h"
#include "encoder.h"
#include "forms.h"
#include "leavecheck.h"
#include "loadrepair.h"
#include "messagebox.h"
#include "optionscreen.h"
#include "radiodialogs.h"
#include "savedialog.h"
#include "textwindow.h"
#include "tonetable.h"

namespace mrqp {

namespace {

// Field layout: 14 heading fields, then 15 fields for each of the eight rows, so that field i
// of row k has the index 14 + 15k + i in both views.
constexpr int HEADING_FIELDS = 14;
constexpr int ROW_FIELDS = 15;
// 14 + 15 * 8 = 134 fields. Both views have this same count, which is what lets a swap hand the
// cursor's index from one form to the other.
constexpr int FIELD_COUNT = HEADING_FIELDS + ROW_FIELDS * CHANNEL_ROWS;

// Offsets within a row, in the order buildFields fills them. Checks learn their column from the
// index alone, so a column has to keep its offset in both views.
enum RowField {
  RF_NUMBER = 0,
  RF_TX_FREQ = 1,
  RF_RX_FREQ = 2,
  RF_TX_TG = 3,
  RF_RX_TG = 4,
  RF_POWER = 5,
  RF_STE = 6,
  RF_DTMF = 7,
  RF_ANI = 8,
  RF_BUSY = 9,
  RF_TB = 10,  // the options view's Xtal
  RF_IND = 11,
  RF_GRP = 12,
  RF_SPR = 13,
  RF_QCK = 14,
};

constexpr std::uint8_t VISIBLE_ATTR = PC_BROWN;
constexpr std::uint8_t VISIBLE_OR = PC_BRIGHT;

// Each buffer is one byte longer than the width of its heading field, 11, 3 and 9, to leave room
// for the terminator.
char sizeText[12];
char bandText[4];
char rangeText[10];

// Filled by buildFields at the start of each editor run, as the fields carry pointers to the rows
// in the editor state.
FormField optionsFields[FIELD_COUNT];
FormField decodeFields[FIELD_COUNT];

int pageKey(char* buf, int key, Form* form, int index);
int guardedKey(char* buf, int key, Form* form, int index);

const char* const CHANNEL_LABELS[10] = {" Swap ", nullptr, nullptr, " Text ", "Progrm",
                                        " Tone ", "Option", nullptr, " Help ", " Back "};
// F1 is bound to KC_YES while the screen runs ("Swap" ends the form); F4 to F7 lead to the
// other editor screens.
const KeyHandler CHANNEL_HANDLERS[10] = {nullptr,    nullptr,    nullptr, guardedKey, guardedKey,
                                         guardedKey, guardedKey, nullptr, nullptr,    nullptr};

Form optionsForm{.top = 5, .left = 0, .bottom = 20, .right = 79, .field_count = FIELD_COUNT,
    .key_labels = CHANNEL_LABELS, .key_handlers = CHANNEL_HANDLERS, .fields = optionsFields,
    .window_help = "chan_win.hlp", .page_fn = pageKey};
Form decodeForm{.top = 5, .left = 0, .bottom = 20, .right = 79, .field_count = FIELD_COUNT,
    .key_labels = CHANNEL_LABELS, .key_handlers = CHANNEL_HANDLERS, .fields = decodeFields,
    .window_help = "chan_win.hlp", .page_fn = pageKey};

// Points at one of the two forms at all times, so the drawing functions test its window and not
// the pointer.
Form* activeForm = &decodeForm;

// These hold for indexes from 14 up. Index 46 is row (46 - 14) / 15 = 2 and field 32 % 15 = 2, the
// receive frequency; a heading index such as 13 would give row 0 and field -1.
int rowOf(int index) { return (index - HEADING_FIELDS) / ROW_FIELDS; }
int fieldOf(int index) { return (index - HEADING_FIELDS) % ROW_FIELDS; }
int indexOf(int row, int i) { return HEADING_FIELDS + ROW_FIELDS * row + i; }

int rowsInUse() { return menuState().personality.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_ROWS; }

// --- Checks ------------------------------------------------------------------------------

// A check's notices; a refusal without one sounds the bell, so the screen never looks frozen.
void showNotices(const CheckResult& r) {
  for (const Notice& n : r.notices) messageBox(MB_ATTR, n.text, MB_WAIT, n.second);
  if (!r.accepted && r.notices.empty()) errorBeep();
}

// For a check that may have changed a neighbouring field: the values are read into the form again
// and drawn. clearFillDraw clears the form first and serves where the whole content changes, as
// with a page or a swap.
void fillAndDraw(Form* f) {
  if (!f->window) return;
  loadForm(f);
  drawForm(f);
}

void clearFillDraw(Form* f) {
  if (!f->window) return;
  clearForm(f);
  loadForm(f);
  drawForm(f);
}

// The row counts within the page on show, not through the radio: channel 12 is row 3 of the second
// page.
ChannelEdit editAt(int row) {
  MenuState& s = menuState();
  return ChannelEdit{s.personality, s.editor, s.channelInUse, row};
}

BandLimits limits() {
  const MenuState& s = menuState();
  return {s.display.lower_mhz, s.display.upper_mhz};
}

// Gives -1 for a column that has no field, which refusedField skips.
int rowField(ChannelColumn column) {
  switch (column) {
    case ChannelColumn::RX_FREQ: return RF_RX_FREQ;
    case ChannelColumn::BUSY: return RF_BUSY;
    case ChannelColumn::INDIVIDUAL: return RF_IND;
    case ChannelColumn::GROUP: return RF_GRP;
    case ChannelColumn::SUPER: return RF_SPR;
    case ChannelColumn::QUICK: return RF_QCK;
    case ChannelColumn::NONE: break;
  }
  return -1;
}

void turnToPage(int page);

// The field of the active form that a refusal naming a channel's value points at, its page
// turned to first; -1 when the refusal names none (or the view cannot show it).
int refusedField(const CheckResult& r) {
  // Channels count from 0 here. Channel 12 arrives as 11, giving page 11 / 8 = 1 and row 11 % 8 =
  // 3.
  if (r.accepted || r.channel < 0 || r.channel >= CHANNEL_COUNT) return -1;
  const int page = r.channel / CHANNEL_ROWS;
  const int row = r.channel % CHANNEL_ROWS;
  if (page != menuState().editor.currentPage) {
    // Other radio types have no second page to turn to, so the cursor gets no target.
    if (menuState().setup.radio_type != RT_SCAN) return -1;
    turnToPage(page);
  }
  // Busy lock-out beside a decode: the Bsy toggle, or the decode where Bsy is not shown.
  for (ChannelColumn column : {r.column, r.decode}) {
    int i = rowField(column);
    // The index is tested after the page turn, because showDecodeColumns may have swapped Spr and
    // Qck for the new rows.
    if (i >= 0 && isVisitable(activeForm->fields[indexOf(row, i)])) return indexOf(row, i);
  }
  return -1;
}

// The row field of a finding's column on the channel data screen, or -1.
int findingRowField(const Finding& f) {
  switch (findingPlace(f).field) {
    case RecordField::TX_FREQ: return RF_TX_FREQ;
    case RecordField::RX_FREQ: return RF_RX_FREQ;
    case RecordField::TX_TG: return RF_TX_TG;
    case RecordField::RX_TG: return RF_RX_TG;
    case RecordField::STE: return RF_STE;
    case RecordField::ANI: return RF_ANI;
    case RecordField::BUSY: return RF_BUSY;
    case RecordField::IND: return RF_IND;
    case RecordField::GRP: return RF_GRP;
    case RecordField::SPR: return RF_SPR;
    case RecordField::QCK: return RF_QCK;
    default: return -1;
  }
}

// The field of form that shows a channel finding on the page on screen, or -1 when it is on
// another page or the form cannot take the cursor there.
int findingField(const Form& form, const Finding& f) {
  const int c = f.channel - 1;
  const int i = findingRowField(f);
  if (i < 0 || c < 0 || c >= CHANNEL_COUNT || c / CHANNEL_ROWS != menuState().editor.currentPage)
    return -1;
  const int index = indexOf(c % CHANNEL_ROWS, i);
  return isVisitable(form.fields[index]) ? index : -1;
}

// The Ctrl-E rules hold for a field left with Ctrl-E and for text left as the cursor found
// it: a value once accepted with Ctrl-E (while editing or before the file was saved) is
// not refused again each time the cursor passes through its field.
bool ctrlERules(int key) { return key == KC_CTRL_E || !fieldChanged(); }

int txFrequencyField(WINDOW*, void*, char* buf, int key, int index) {
  CheckResult r = txFrequencyCheck(editAt(rowOf(index)), buf, ctrlERules(key), limits());
  showNotices(r);
  // An accepted transmit frequency can also fill the receive side, so the whole form is loaded
  // again and not just this field. Returning 0 keeps the cursor on a refused entry.
  if (r.accepted) fillAndDraw(activeForm);
  return r.accepted ? 1 : 0;
}

int rxFrequencyField(WINDOW*, void*, char* buf, int key, int index) {
  CheckResult r = rxFrequencyCheck(editAt(rowOf(index)), buf, ctrlERules(key), limits());
  showNotices(r);
  if (r.accepted) fillAndDraw(activeForm);
  return r.accepted ? 1 : 0;
}

// The transmit Tonegate default window of 2- and 8-channel PLUS radios.
std::uint8_t overrideAnswer = 0;

const char* const DEFAULT_LABELS[10] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, " Help ", " Back "};

FormField defaultFields[] = {
    labelField(1, 4, "                TX TG DEFAULT SETTING", PC_RED),
    labelField(2, 2, "NOTE: This applies to MRQ Plus radios only.", PC_GREEN),
    labelField(3, 1, "  This Tx channel will automatically be programmed with a", PC_GREEN),
    labelField(4, 1, " 10Hz TG tone. This is needed for proper Tx operation", PC_GREEN),
    labelField(5, 1, " when the radio is initially powered up.", PC_GREEN),
    labelField(6, 1, "  This default may be turned off by setting the Override", PC_GREEN),
    labelField(7, 1, " Default below to YES. This may be desired when measuring", PC_GREEN),
    labelField(8, 1, " radio parameters such as Tx hum and noise.", PC_GREEN),
    labelField(10, 1, "  WARNING:  Improper Tx operation will result if this", PC_GREEN),
    labelField(11, 13, "tone is removed from non-TG channels.", PC_GREEN),
    labelField(13, 13, "Override Default?", PC_GREEN),
    [] {
      // The toggle works on bit 0 of overrideAnswer; a clear bit shows "No", which makes No the
      // answer for a user who just leaves the window.
      FormField f;
      f.flags = FF_TOGGLE;
      f.row = 13, f.col = 31, f.width = 4, f.bit = 0, f.type = 'C';
      f.attr = VISIBLE_ATTR, f.attr_or = VISIBLE_OR;
      f.value = &overrideAnswer;
      f.help = "nohelp.hlp";
      f.text = "Yes / No ";
      return f;
    }(),
};

Form defaultForm{.top = 5, .left = 10, .bottom = 20, .right = 70,
    .field_count = fieldCount(defaultFields), .key_labels = DEFAULT_LABELS,
    .fields = defaultFields, .window_help = "nohelp.hlp"};

// Returns true only for an explicit Yes; a window that cannot be opened counts as No. The answer
// is cleared before and after, so one channel's Yes is never preselected for the next. The window
// lay over the channel form and had its own key labels, hence the redraw of both at the end.
bool askTxDefaultOverride() {
  overrideAnswer = 0;
  bool yes = false;
  if (openForm(&defaultForm)) {
    loadForm(&defaultForm);
    drawForm(&defaultForm);
    runForm(&defaultForm, 0);
    closeForm(&defaultForm);
    yes = (overrideAnswer & 1) != 0;
  }
  overrideAnswer = 0;
  clearFillDraw(activeForm);
  drawKeyBar(keyBarWindow(), activeForm);
  return yes;
}

int tonegateField(WINDOW*, void*, char* buf, int key, int index) {
  MenuState& s = menuState();
  int row = rowOf(index);
  // One check serves both Tonegate columns, and the field's offset tells which side was typed.
  bool transmit = fieldOf(index) == RF_TX_TG;
  CheckResult r = tonegateCheck(editAt(row), transmit, buf, ctrlERules(key),
                                s.editor.txDefaultAnswered);
  showNotices(r);
  if (r.askTxDefault) {
    bool yes = askTxDefaultOverride();
    // The answer is kept per channel, not per row, so it still fits after a page turn. After a No
    // the window stays closed for that channel; after a Yes it comes up again the next time the
    // empty field is left.
    applyTxDefaultAnswer(rowChannel(s.editor, row), yes, s.txTgOverride,
                         s.editor.txDefaultAnswered);
  }
  // Done after the question, so the form shows the outcome of the answer too. Only the transmit
  // side can change another field, by filling the receive Tonegate.
  if (r.accepted && transmit) fillAndDraw(activeForm);
  return r.accepted ? 1 : 0;
}

// For toggles without a rule of their own, power and DTMF: the rows go into the record and the
// cursor may move on.
int storeOptionsField(WINDOW*, void*, char*, int, int) {
  MenuState& s = menuState();
  storeRowOptions(s.editor, s.personality);
  return 1;
}

// The rule is a template argument because a field holds a plain function pointer with no place for
// an extra parameter. The rows are stored before the rule is asked, so a refused choice is already
// in the record; the cursor is held on the field until the choice is changed.
template <CheckResult (*CHECK)(const Personality&, const EditorState&, int)>
int optionField(WINDOW*, void*, char*, int, int index) {
  MenuState& s = menuState();
  storeRowOptions(s.editor, s.personality);
  CheckResult r = CHECK(s.personality, s.editor, rowOf(index));
  showNotices(r);
  return r.accepted ? 1 : 0;
}

// The table chosen decides whether the row offers Spr or Qck, so leaving this field works out the
// columns again.
int tableField(WINDOW*, void*, char*, int, int) {
  showDecodeColumns();
  return 1;
}

int typeQ4Field(WINDOW*, void*, char*, int, int index) {
  MenuState& s = menuState();
  storeRowOptions(s.editor, s.personality);
  CheckResult r = typeQ4Check(s.personality);
  // A refusal of the channel being edited keeps the cursor on the decode just set, where the
  // change can be taken back; only another channel's refusal sends it there.
  int target = r.channel == rowChannel(s.editor, rowOf(index)) ? -1 : refusedField(r);
  showNotices(r);
  if (target >= 0) moveCursorTo(target);
  return r.accepted ? 1 : 0;
}

// A function key on an ANI or Bsy toggle whose choice its check refuses is refused as well
// (toggles have no check before function keys of their own), so no other screen sees a
// refused choice in the record; and the other screens see the rows' options. The Type-Q4
// toggles are not held back: F6 is where the tones they ask for are programmed.
int guardedKey(char* buf, int key, Form* form, int index) {
  MenuState& s = menuState();
  // Heading fields are left out because fieldOf has no meaning below index 14.
  if (form && index >= HEADING_FIELDS && index < form->field_count) {
    FormField& f = form->fields[index];
    int i = fieldOf(index);
    if ((i == RF_ANI || i == RF_BUSY) && f.check && !f.check(form->window, f.value, buf, key, index))
      return 1;
  }
  // Needed even after the check above: the cursor may stand on a toggle that was switched but not
  // yet left, and the screens opened below read the record.
  storeRowOptions(s.editor, s.personality);
  switch (key) {
    case KC_F4: return textWindowKey(buf, key, form, index);
    case KC_F5:
      programFromEditorDialog();
      redrawChannelScreen();
      return 1;
    case KC_F6: return toneTableKey(buf, key, form, index);
    case KC_F7: return radioOptionsKey(buf, key, form, index);
    default: return 1;
  }
}

// --- Fields ------------------------------------------------------------------------------

FormField showText(std::uint8_t row, std::uint8_t col, std::uint8_t width, char* value) {
  FormField f;
  f.flags = FF_SHOW;
  f.row = row, f.col = col, f.width = width, f.bit = width, f.type = 'C';
  f.attr = VISIBLE_ATTR, f.attr_or = VISIBLE_OR;
  f.value = value;
  return f;
}

// A blank label in black that fills a slot one view does not use, so that later indexes stay the
// same in both views.
FormField invisible(std::uint8_t row, std::uint8_t col) { return labelField(row, col, " ", 0); }

// Ties each row's fields to one ChannelRow of the editor state. Paging therefore only changes the
// contents of those rows, and the field tables stay as they are.
void buildFields(FormField* fields, bool decode) {
  EditorState& e = menuState().editor;
  fields[0] = labelField(1, 30, "Channel Data Screen", PC_RED);
  fields[1] = showText(2, 26, 11, sizeText);
  fields[2] = showText(2, 39, 3, bandText);
  fields[3] = showText(2, 44, 9, rangeText);
  fields[4] = labelField(4, 11, "Frequency", PC_GREEN);
  fields[5] = labelField(4, 27, "Tonegate", PC_GREEN);
  fields[6] = labelField(4, 44, "Chan Options", PC_GREEN);
  fields[7] = labelField(5, 2, "Ch Tx        Rx         Tx     Rx     Pw STE DTMF ANI Bsy", PC_GREEN);
  if (decode) {
    fields[8] = labelField(4, 61, "Type-Q4 Decodes", PC_GREEN);
    fields[9] = labelField(5, 60, "Tb", PC_GREEN);
    fields[10] = labelField(5, 63, "Ind", PC_GREEN);
    fields[11] = labelField(5, 67, "Grp", PC_GREEN);
    fields[12] = labelField(5, 71, "Spr", PC_GREEN);
    fields[13] = labelField(5, 75, "Qck", PC_GREEN);
  } else {
    fields[8] = labelField(4, 60, "Rx", PC_GREEN);
    fields[9] = labelField(5, 60, "Xtal", PC_GREEN);
    // Slots 10 to 13 take columns 74 to 77.
    for (int i = 10; i < HEADING_FIELDS; ++i)
      fields[i] = invisible(4, static_cast<std::uint8_t>(74 + i - 10));
  }
  for (int k = 0; k < CHANNEL_ROWS; ++k) {
    ChannelRow& r = e.rows[static_cast<std::size_t>(k)];
    const auto row = static_cast<std::uint8_t>(6 + k);
    FormField* f = fields + indexOf(k, 0);
    f[RF_NUMBER] = [&] {
      FormField n;
      n.flags = FF_SHOW;
      n.row = row, n.col = 2, n.width = 2, n.bit = 2, n.type = 'I';
      n.attr = VISIBLE_ATTR, n.attr_or = VISIBLE_OR;
      n.value = &r.number;
      return n;
    }();
    f[RF_TX_FREQ] = entryField(FF_CHECK_FKEY | FF_TYPEOVER, row, 5, 9, 'D', "freq.hlp",
                               "Enter transmit frequency in Mhz", txFrequencyField, &r.tx_mhz);
    f[RF_RX_FREQ] = entryField(FF_CHECK_FKEY | FF_TYPEOVER, row, 15, 9, 'D', "freq.hlp",
                               "Enter receive frequency in Mhz", rxFrequencyField, &r.rx_mhz);
    f[RF_TX_TG] = entryField(FF_CHECK_FKEY | FF_TYPEOVER, row, 25, 5, 'C', "tn_gate.hlp",
                             "Enter Tonegate Tone/Code", tonegateField, r.tx_tg);
    f[RF_RX_TG] = entryField(FF_CHECK_FKEY | FF_TYPEOVER, row, 32, 5, 'C', "tn_gate.hlp",
                             "Enter Tonegate Tone/Code", tonegateField, r.rx_tg);
    f[RF_POWER] = toggleField(row, 40, 2, 0, "Lo/Hi", "power.hlp", storeOptionsField, &r.power);
    f[RF_STE] = toggleField(row, 43, 3, 0, "Yes/No ", "ste.hlp", optionField<steCheck>, &r.ste);
    f[RF_DTMF] = toggleField(row, 47, 3, 0, "Yes/No ", "dtmf.hlp", storeOptionsField, &r.dtmf);
    f[RF_ANI] = toggleField(row, 52, 3, 0, "Yes/No ", "ani_en.hlp", optionField<aniCheck>, &r.ani);
    f[RF_BUSY] = toggleField(row, 56, 3, 0, "Yes/No ", "busy.hlp", optionField<busyCheck>, &r.busy);
    if (decode) {
      f[RF_TB] = toggleField(row, 60, 1, 0, "2/1", "table.hlp", tableField, &r.table);
      f[RF_IND] = toggleField(row, 63, 3, 0, "Yes/No ", "indiv.hlp", typeQ4Field, &r.individual);
      f[RF_GRP] = toggleField(row, 67, 3, 0, "Yes/No ", "group.hlp", typeQ4Field, &r.group);
      f[RF_SPR] = toggleField(row, 71, 3, 0, "Yes/No ", "super.hlp", typeQ4Field, &r.super);
      f[RF_QCK] = toggleField(row, 75, 3, 0, "Yes/No ", "quick.hlp", typeQ4Field, &r.quick);
    } else {
      // Shares the power byte with the Pw toggle: bit 1 is Xtal, bit 0 the power. A value of 3
      // shows "Lo" and "Yes". There is no check here, so the change reaches the record at the next
      // storeRowOptions.
      f[RF_TB] = toggleField(row, 60, 3, 1, "Yes/No ", "rxtal.hlp", nullptr, &r.power);
      for (int i = RF_IND; i < ROW_FIELDS; ++i)
        f[i] = invisible(row, static_cast<std::uint8_t>(74 + i - RF_IND));
    }
  }
}

// A visible field in the screen's colour, or a hidden one: black on black, skipped by the
// cursor. The channel numbers are never visited.
void setVisible(FormField& f, bool visible) {
  // Leaves the placeholder labels black when setRowsVisible passes over all 15 fields of a row.
  if (f.flags & FF_LABEL) return;
  // Type 'I' stands for the channel number, the only such field in a row. An editable field of
  // that type would be locked by this test.
  const bool showOnly = f.type == 'I';
  if (visible) {
    f.attr = VISIBLE_ATTR, f.attr_or = VISIBLE_OR;
    f.flags = static_cast<std::uint16_t>(showOnly ? (f.flags | FF_SHOW) : (f.flags & ~FF_SHOW));
  } else {
    f.attr = 0, f.attr_or = 0;
    f.flags = static_cast<std::uint16_t>(f.flags | FF_SHOW);
  }
}

// Handles both tables at once, so a swap needs no pass of its own. It shows Spr and Qck alike in
// the rows in use; showDecodeColumns and setAniBusyVisible have to run later to hide what does not
// apply.
void setRowsVisible() {
  int used = rowsInUse();
  for (FormField* fields : {optionsFields, decodeFields})
    for (int k = 0; k < CHANNEL_ROWS; ++k)
      for (int i = 0; i < ROW_FIELDS; ++i) setVisible(fields[indexOf(k, i)], k < used);
}

// Touches the decode view only. The options view keeps both columns without PLUS, and there the
// checks refuse the choice with a message.
void setAniBusyVisible() {
  const bool plus = menuState().personality.plus_installed != 0;
  for (int k = 0; k < rowsInUse(); ++k) {
    setVisible(decodeFields[indexOf(k, RF_ANI)], plus);
    setVisible(decodeFields[indexOf(k, RF_BUSY)], plus);
  }
}

void setHeadingTexts() {
  const SetupDisplay& d = menuState().display;
  copyText(sizeText, sizeof sizeText, d.size_text);
  copyText(bandText, sizeof bandText, d.band_name);
  copyText(rangeText, sizeof rangeText, d.range_text);
}

// --- Paging ------------------------------------------------------------------------------

void turnToPage(int page) {
  MenuState& s = menuState();
  // The rows have to be saved while currentPage still names their page. Set first, the new number
  // would send these rows to the other page's channels.
  savePage(s.editor, s.personality);
  s.editor.currentPage = page;
  loadPage(s.editor, s.personality);
  // The channels now in the rows may use other tables, so Spr and Qck are chosen again before the
  // form is drawn.
  showDecodeColumns();
  clearFillDraw(activeForm);
}

int pageKey(char*, int key, Form*, int) {
  MenuState& s = menuState();
  if (s.setup.radio_type != RT_SCAN) {
    messageBox(PC_GREY, "No additional pages available.", MB_WAIT);
    return 1;
  }
  // Leaving the page judges its channels as Enter does: a refusal keeps the page, the cursor
  // on the field (when this view shows it; the other view may, and the user can swap).
  const int first = s.editor.currentPage * CHANNEL_ROWS + 1;
  if (std::optional<Finding> refused = refusalOn(SCREEN_CHANNELS, first, first + CHANNEL_ROWS - 1)) {
    const int target = findingField(*activeForm, *refused);
    const Form& other = activeForm == &decodeForm ? optionsForm : decodeForm;
    if (target >= 0 || findingField(other, *refused) >= 0) {
      showRefusal(*refused);
      if (target >= 0) moveCursorTo(target);
      return 0;
    }
  }
  int page = s.editor.currentPage;
  if (key == KC_PGDN && page == 0) page = 1;
  else if (key == KC_PGUP && page == 1) page = 0;
  turnToPage(page);
  return 1;
}

// --- Start, exit -------------------------------------------------------------------------

// What was mended in the record as it was opened, told once the screen is drawn.
RepairNotice openingNotice;

void startSequence() {
  MenuState& s = menuState();
  if (s.isNewPersonality) {
    showTitle("New", "L1-B");
    s.currentName = "New";
  }
  // Repairs are made before the forms are open, so the notice is kept until runEditor has drawn
  // them. The steps below depend on this call, as they read the radio type and PLUS flag of the
  // prepared record.
  openingNotice = repairNotice(
      startEditing(s.personality, s.editor, s.setup, s.txTgOverride, s.isNewPersonality));
  refreshSetupDisplay(s);
  s.setup.plus_installed = s.personality.plus_installed;
  setHeadingTexts();
  setRowsVisible();
}

// The save check: the whole-record check of the record as it would be saved. Its first
// refusal is told, naming its screen and field, and is left for the editor to open there.
int beforeSave() {
  std::vector<Finding> findings = editorFindings();
  for (Finding& f : findings) {
    if (f.kind != FindingKind::REFUSAL) continue;
    showRefusal(f);
    menuState().openAt = std::move(f);
    return 0;
  }
  return 1;
}

// After a refused save: the page and view that show the refused channel field, the cursor on
// it; -1 when no view shows it (the cursor stays where it was).
int channelFieldOfRefusal(const Finding& f) {
  const int c = f.channel - 1;
  if (c < 0 || c >= CHANNEL_COUNT) return -1;
  if (c / CHANNEL_ROWS != menuState().editor.currentPage) {
    if (menuState().setup.radio_type != RT_SCAN) return -1;
    turnToPage(c / CHANNEL_ROWS);
  }
  if (int i = findingField(*activeForm, f); i >= 0) return i;
  Form* other = activeForm == &decodeForm ? &optionsForm : &decodeForm;
  const int i = findingField(*other, f);
  if (i >= 0) {
    activeForm = other;
    clearFillDraw(activeForm);
  }
  return i;
}

// The screen a refused save named, opened with the cursor on the field; returns the channel
// screen's field to go on from.
int openRefusedScreen(int field) {
  MenuState& s = menuState();
  if (!s.openAt) return field;
  if (s.openAt->channel != 0) {
    const int i = channelFieldOfRefusal(*s.openAt);
    s.openAt.reset();
    return i >= 0 ? i : field;
  }
  deactivateForm(activeForm);
  if (s.openAt->screen == SCREEN_TONE_TABLE) toneTableKey(nullptr, 0, activeForm, field);
  else radioOptionsKey(nullptr, 0, activeForm, field);
  s.openAt.reset();
  return field;
}

int exitProcedure() {
  MenuState& s = menuState();
  // The order matters: toggles go into the record, placeholder transmit tones are taken out, and
  // then the bytes are made. The dialog gets those finished bytes, so a later change to the record
  // would not reach the file.
  storeRowOptions(s.editor, s.personality);
  cleanTxMarkers(s.personality);
  PersonalityBytes bytes = encodePersonality(s.personality);
  int r = saveDialog(s.currentName, s.currentDir, s.currentExt, bytes.data(), bytes.size(),
                     beforeSave, nullptr, SAVE_PERSONALITY);
  // A result other than 0 means that the dialog ended the editing; 0 returns to the channel
  // screen.
  if (r != 0) return KC_BACK;
  redrawChannelScreen();
  return 0;
}

// The record as the editor would save it now (the rows of the page on screen in it), and as
// it stood once the editor had opened it: they differ once the user has changed something.
PersonalityBytes editedBytes() {
  const MenuState& s = menuState();
  Personality p = s.personality;
  savePage(s.editor, p);
  return encodePersonality(p);
}

PersonalityBytes openedBytes{};

// Whether ending the program now would lose what the user did: a changed value, or text
// typed into the field under the cursor.
bool unsavedChanges() { return fieldChanged() || editedBytes() != openedBytes; }

// The too-small notice asks before it quits an editor holding changes, for as long as the
// editor runs.
class UnsavedChangesGuard {
 public:
  UnsavedChangesGuard() : old_(setQuitGuard(unsavedChanges)) { openedBytes = editedBytes(); }
  ~UnsavedChangesGuard() { setQuitGuard(old_); }
  UnsavedChangesGuard(const UnsavedChangesGuard&) = delete;
  UnsavedChangesGuard& operator=(const UnsavedChangesGuard&) = delete;

 private:
  QuitGuard old_;
};

}  // namespace

EditorOutcome runEditor() {
  MenuState& s = menuState();
  EditorOutcome done;
  buildFields(optionsFields, false);
  buildFields(decodeFields, true);
  // The editor binds its own keys; the keys of a dialog it was entered from (Change binds F1
  // and F2) do not reach it.
  DefaultFunctionKeys keys;
  startSequence();

  bool optionsOpen = openForm(&optionsForm) != 0;
  bool decodeOpen = optionsOpen && openForm(&decodeForm) != 0;
  if (decodeOpen) {
    activeForm = &decodeForm;
    showDecodeColumns();
    setAniBusyVisible();
    clearFillDraw(&optionsForm);
    clearFillDraw(&decodeForm);
    if (!openingNotice.first.empty()) {
      activateForm(activeForm);
      messageBox(MB_ATTR, openingNotice.first, MB_WAIT, openingNotice.second);
    }
    openingNotice = {};
    UnsavedChangesGuard guard;
    int field = 0;
    for (;;) {
      bindKey(PK_F1, KC_YES);
      int key = runForm(activeForm, field);
      field = currentField();
      if (key == KC_YES) {
        activeForm = activeForm == &decodeForm ? &optionsForm : &decodeForm;
        clearFillDraw(activeForm);
        continue;
      }
      s.openAt.reset();
      if (exitProcedure() == KC_BACK) {
        done.ended = true;
        break;
      }
      field = openRefusedScreen(field);
    }
  }
  s.channelInUse.fill(false);
  if (decodeOpen) closeForm(&decodeForm);
  if (optionsOpen) closeForm(&optionsForm);
  activeForm = &decodeForm;
  showTitle("Directory", "L0-A");
  done.savedPath = takeSavedPath();
  return done;
}

void showDecodeColumns() {
  MenuState& s = menuState();
  // showsQuick looks at the record and a channel number, not at the rows, so a table just toggled
  // has to be stored first. Each row in use then shows exactly one of Spr and Qck.
  storeRowOptions(s.editor, s.personality);
  for (int k = 0; k < rowsInUse(); ++k) {
    bool quick = showsQuick(s.personality, rowChannel(s.editor, k));
    setVisible(decodeFields[indexOf(k, RF_QCK)], quick);
    setVisible(decodeFields[indexOf(k, RF_SPR)], !quick);
  }
  if (activeForm->window) drawForm(activeForm);
}

void redrawChannelScreen() {
  // Does nothing while the editor's form is closed, so it may be called when no channel screen is
  // up.
  if (!activeForm->window) return;
  drawForm(activeForm);
  activateForm(activeForm);
}

}  // namespace mrqp
