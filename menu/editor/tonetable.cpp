#include "menustate.h"  // before curses: see menustate.h
#include "tonetable.h"

#include "channelscreen.h"
#include "fieldlayout.h"
#include "leavecheck.h"
#include "optionchecks.h"

namespace mrqp {

namespace {

int ktFormatCheck(WINDOW*, void*, char*, int, int);
int toneFieldCheck(WINDOW*, void* value, char*, int, int);

const char* const TONE_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                     nullptr, nullptr, nullptr, " Help ", " Back "};

enum : int { POWER_UP_LABEL = 1, POWER_UP = 2, KT_TABLE1 = 6, KT_TABLE2 = 7, FIRST_TONE_ROW = 8 };
constexpr int TONES = 4;  // A, B, C, D
// Tone t (0..3) of table k (0, 1): the label of its row comes first, then table 1, table 2.
constexpr int toneIndex(int t, int k) { return FIRST_TONE_ROW + 3 * t + 1 + k; }

FormField toneField(std::uint8_t row, std::uint8_t col) {
  return entryField(FF_TYPEOVER, row, col, 6, 'D', "tone.hlp", "Enter a Tone Value", toneFieldCheck);
}

FormField toneFields[] = {
    labelField(1, 12, "Type-Q4 Tone Table", PC_RED),
    labelField(3, 9, "Power Up Mode", ROW_LABEL_ATTR),
    toggleField(3, 24, 9, 0, "Monitor  /Selective", "tq4_mode.hlp"),
    labelField(6, 18, "Table 1", ROW_LABEL_ATTR),
    labelField(6, 28, "Table 2", ROW_LABEL_ATTR),
    labelField(8, 5, "KT Format?", ROW_LABEL_ATTR),
    toggleField(8, 20, 3, 0, "No /Yes", "format.hlp", ktFormatCheck),
    toggleField(8, 30, 3, 0, "No /Yes", "format.hlp", ktFormatCheck),
    labelField(10, 5, "Tone A", ROW_LABEL_ATTR), toneField(10, 19), toneField(10, 29),
    labelField(11, 5, "Tone B", ROW_LABEL_ATTR), toneField(11, 19), toneField(11, 29),
    labelField(12, 5, "Tone C", ROW_LABEL_ATTR), toneField(12, 19), toneField(12, 29),
    labelField(13, 5, "Tone D", ROW_LABEL_ATTR), toneField(13, 19), toneField(13, 29),
};

Form toneForm{.top = 5, .left = 20, .bottom = 20, .right = 60,
    .field_count = fieldCount(toneFields), .key_labels = TONE_LABELS, .fields = toneFields,
    .window_help = "tone_win.hlp"};

void bindValues(Personality& p) {
  toneFields[POWER_UP].value = &p.tq4_powerup_monitor;
  toneFields[KT_TABLE1].value = &p.tq4_table1_not_kt;
  toneFields[KT_TABLE2].value = &p.tq4_table2_not_kt;
  for (std::size_t t = 0; t < TONES; ++t) {
    toneFields[toneIndex(static_cast<int>(t), 0)].value = &p.tq4_table1_tones[t];
    toneFields[toneIndex(static_cast<int>(t), 1)].value = &p.tq4_table2_tones[t];
  }
}

void refill() {
  loadForm(&toneForm);
  drawForm(&toneForm);
}

// A table not in KT format has three tones: its Tone D field is hidden, its value kept.
void applyKtFormat(const Personality& p) {
  showEntry(toneFields[toneIndex(TONES - 1, 0)], toneDShown(p.tq4_table1_not_kt));
  refill();
  showEntry(toneFields[toneIndex(TONES - 1, 1)], toneDShown(p.tq4_table2_not_kt));
  refill();
}

int ktFormatCheck(WINDOW*, void*, char*, int, int) {
  applyKtFormat(menuState().personality);
  return 1;
}

int toneFieldCheck(WINDOW*, void* value, char*, int, int) {
  return answer(toneCheck(*static_cast<double*>(value)));
}

int toneFieldOf(const Finding& f) {
  const FieldPlace place = findingPlace(f);
  if (place.index < 0 || place.index > 1) return -1;
  switch (place.field) {
    case RecordField::TONE_A: return toneIndex(0, place.index);
    case RecordField::TONE_B: return toneIndex(1, place.index);
    case RecordField::TONE_C: return toneIndex(2, place.index);
    case RecordField::TONE_D: return toneIndex(3, place.index);
    default: return -1;
  }
}

}  // namespace

int toneTableKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  if (!openForm(&toneForm)) return 1;
  {
    ScreenKeys keys;
    showTitle("Change Radio", "L2-C");
    bindValues(s.personality);
    // The power-up mode belongs to the PLUS options; its choice is drawn without the bright bit.
    bool plus = powerUpModeShown(s.personality);
    showLabel(toneFields[POWER_UP_LABEL], plus);
    showEntry(toneFields[POWER_UP], plus, PC_BLACK);
    loadForm(&toneForm);
    applyKtFormat(s.personality);
    drawForm(&toneForm);
    int first = 0;
    // A refused save named a field of this screen: the cursor starts there.
    if (std::optional<Finding> at = takeOpenAt(SCREEN_TONE_TABLE)) first = toneFieldOf(*at);
    runScreen(&toneForm, SCREEN_TONE_TABLE, first, toneFieldOf);
  }
  showTitle("Change Radio", "L1-B");
  redrawChannelScreen();
  closeForm(&toneForm);
  // The table formats decide which of Spr and Qck each channel row offers.
  showDecodeColumns();
  return 1;
}

}  // namespace mrqp
