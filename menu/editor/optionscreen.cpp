/*
 * Runs the radio options window over the channel screen and leads on to three further screens.
 * radioOptionsKey fills the editor's working values, binds the static field table to the current
 * MenuState, shows or hides the optional rows, then hands the form to runScreen until the user
 * leaves. The scan, A.N.I. and dialing screens open from here, either by key or through
 * openScreenBelow when a refused save points at one of them. The field table, the index enum and
 * the binding step must agree with each other.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "optionscreen.h"

#include "aniscreen.h"
#include "channelscreen.h"
#include "dialscreen.h"
#include "fieldlayout.h"
#include "leavecheck.h"
#include "optionchecks.h"
#include "scanscreen.h"

namespace mrqp {

namespace {

int cctFieldCheck(WINDOW*, void*, char* buf, int, int) {
  return answer(cctCheck(menuState().personality, buf));
}

// Ignores what the field holds: the advice is worked out from the personality alone, unlike the
// timer check above, which is given the typed text.
int refOscFieldCheck(WINDOW*, void*, char*, int, int) {
  return answer(refOscAdvice(menuState().personality));
}

const char* const OPTION_LABELS[10] = {nullptr,  nullptr,  nullptr,  nullptr,  nullptr,
                                       " SCAN ", " ANI  ", " DTMF ", " Help ", " Back "};
// Runs parallel to OPTION_LABELS: slot 5 pairs SCAN with scanKey, slot 6 ANI with aniKey and slot
// 7 DTMF with dialKey. A key moved in one table must move in the other.
const KeyHandler OPTION_HANDLERS[10] = {nullptr,  nullptr, nullptr,  nullptr, nullptr,
                                        scanKey, aniKey,  dialKey, nullptr, nullptr};

// Field indices.
enum : int {
  // Each value is a position in optionFields, counting the title as 0, so CCT comes after the
  // title and its own label. For the names ending in _LABEL the toggle is at the next index:
  // MONITOR_LABEL is 11 and its toggle 12. A row inserted in the table shifts the numbers after
  // it.
  CCT = 2,
  ALERT = 4,
  BACKLIGHT = 6,
  CONTROL = 8,
  REF_OSC = 10,
  MONITOR_LABEL = 11,
  TONEGATE_LABEL = 13,
  TQ4_BEEP_LABEL = 15,
  TQ4_VOLUME_LABEL = 17,
  TALKAROUND_LABEL = 19,
  HILO_LABEL = 21,
};

FormField optionFields[] = {
    labelField(1, 18, "Radio Options", PC_RED),
    labelField(3, 7, "Carrier Control Timer", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 3, 36, 3, 'I', "cct.hlp", "Enter in 15 second increments", cctFieldCheck),
    labelField(4, 7, "Audio Alert Beep", ROW_LABEL_ATTR),
    toggleField(4, 36, 3, 0, "Yes/No ", "alert.hlp"),
    labelField(5, 7, "Backlight", ROW_LABEL_ATTR),
    toggleField(5, 36, 3, 0, "Yes/No ", "lite.hlp"),
    labelField(6, 7, "Normal Control Function", ROW_LABEL_ATTR),
    toggleField(6, 36, 3, 0, "No /Yes", "control.hlp"),
    labelField(7, 7, "Standard REF. OSC", ROW_LABEL_ATTR),
    toggleField(7, 36, 3, 0, "No /Yes", "ref_osc.hlp", refOscFieldCheck),
    labelField(8, 7, "Monitor Function", ROW_LABEL_ATTR),
    toggleField(8, 31, 8, 0, " Squelch/Tonegate", "mon_opt.hlp"),
    labelField(9, 7, "Tonegate Enable", ROW_LABEL_ATTR),
    toggleField(9, 33, 6, 0, "  Auto/Manual", "tg_sw.hlp"),
    labelField(11, 7, "T-Q4 Alert Beep ", ROW_LABEL_ATTR),
    toggleField(11, 36, 3, 0, "Yes/No ", "tq4beep.hlp"),
    labelField(12, 7, "T-Q4 Alert Beep Volume", ROW_LABEL_ATTR),
    toggleField(12, 35, 4, 0, "Vol./Max.", "tq4vol.hlp"),
    labelField(13, 7, "Talkaround Switch Ena/Dis", ROW_LABEL_ATTR),
    toggleField(13, 36, 3, 1, "Ena/Dis", "tlkarnd.hlp"),
    labelField(14, 7, "Hi/Low Power Switch Ena/Dis", ROW_LABEL_ATTR),
    toggleField(14, 36, 3, 2, "Ena/Dis", "hilowpwr.hlp"),
};

Form optionForm{.top = 5, .left = 17, .bottom = 20, .right = 62,
    .field_count = fieldCount(optionFields), .key_labels = OPTION_LABELS,
    .key_handlers = OPTION_HANDLERS, .fields = optionFields, .window_help = "opt_win.hlp"};

// Toggles switch bit `bit` of the low byte of the word they are bound to.
void bindValues(MenuState& s) {
  Personality& p = s.personality;
  optionFields[CCT].value = &s.editor.cctSeconds;
  // Shares its word with the talkaround and high/low power toggles below; the table gives the
  // three bits 0, 1 and 2, which keeps their answers apart.
  optionFields[ALERT].value = &p.option_bits;
  optionFields[BACKLIGHT].value = &p.backlight;
  optionFields[CONTROL].value = &p.alt_control;
  optionFields[REF_OSC].value = &p.alt_ref_osc;
  optionFields[MONITOR_LABEL + 1].value = &p.monitor_squelch;
  optionFields[TONEGATE_LABEL + 1].value = &p.tonegate_auto;
  optionFields[TQ4_BEEP_LABEL + 1].value = &p.tq4_alert_beep;
  optionFields[TQ4_VOLUME_LABEL + 1].value = &p.tq4_beep_volume;
  optionFields[TALKAROUND_LABEL + 1].value = &p.option_bits;
  optionFields[HILO_LABEL + 1].value = &p.option_bits;
}

void applyOptionRows(const Personality& p) {
  OptionRows rows = optionRows(p);
  for (int label : {MONITOR_LABEL, TONEGATE_LABEL, TQ4_BEEP_LABEL, TQ4_VOLUME_LABEL})
    showRow(optionFields, label, rows.plusRows);
  for (int label : {TALKAROUND_LABEL, HILO_LABEL}) showRow(optionFields, label, rows.switchRows);
}

// Returns -1 for a finding that has no field on this screen; radioOptionsKey passes that on
// unchanged as the starting field.
int optionFieldOf(const Finding& f) {
  switch (findingPlace(f).field) {
    case RecordField::CCT: return CCT;
    case RecordField::REF_OSC: return REF_OSC;
    default: return -1;
  }
}

// A refusal a save left for the scan, A.N.I. or dialing screen: that screen opens over this
// one, as its function key opens it.
void openScreenBelow() {
  // Only read here, not taken: the screen that opens takes it for its own cursor, as scanKey does
  // with takeOpenAt.
  const std::optional<Finding>& at = menuState().openAt;
  if (!at || at->channel != 0) return;
  KeyHandler open = at->screen == SCREEN_SCAN ? scanKey
                    : at->screen == SCREEN_ANI ? aniKey
                    : at->screen == SCREEN_DIALING ? dialKey
                                                   : nullptr;
  if (!open) return;
  // Done only once a screen has been chosen, so the early returns leave the options form active.
  deactivateForm(&optionForm);
  open(nullptr, 0, &optionForm, 0);
}

}  // namespace

void returnToRadioOptions() {
  showTitle("Change Radio", "L2-B");
  redrawChannelScreen();
}

int radioOptionsKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  if (!openForm(&optionForm)) return 1;
  ScreenKeys keys;
  EditorState& e = s.editor;
  e.cctSeconds = cctSecondsShown(s.personality);
  // Not shown on this form: the scan screen binds its hang time field to this value without
  // setting it, so it must be filled before that screen can open.
  e.hangSeconds = hangSecondsShown(s.personality);
  e.aniDelayMs = aniDelayShown(s.personality);
  bindValues(s);
  applyOptionRows(s.personality);
  showTitle("Change Radio", "L2-D");
  loadForm(&optionForm);
  drawForm(&optionForm);
  int first = 0;
  // A refused save named a field of this screen: the cursor starts there.
  if (std::optional<Finding> at = takeOpenAt(SCREEN_RADIO_OPTIONS)) first = optionFieldOf(*at);
  openScreenBelow();
  runScreen(&optionForm, SCREEN_RADIO_OPTIONS, first, optionFieldOf);
  closeForm(&optionForm);
  showTitle("Change Radio", "L1-B");
  redrawChannelScreen();
  return 1;
}

}  // namespace mrqp
