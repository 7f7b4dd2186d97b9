/*
 * Edits the scan options of the current personality in a window opened over the radio options.
 * scanKey first asks whether scanning is available, then binds the fields, builds the layout for
 * the current mode and runs the form until the user leaves. The toggles are bound straight to the
 * personality, while the hang time, mode text and priority channel use working values in the
 * editor state. Stepping the mode with Tab changes the personality and rebuilds the layout while
 * the form is open.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "scanscreen.h"

#include <cstring>

#include "fieldlayout.h"
#include "leavecheck.h"
#include "optionchecks.h"
#include "optionscreen.h"

namespace mrqp {

namespace {

// Declared ahead because of a cycle: scanFields names these checks, and modeFieldCheck in turn
// needs scanForm, which points at scanFields.
int hangFieldCheck(WINDOW*, void*, char* buf, int, int);
int modeFieldCheck(WINDOW*, void*, char*, int key, int);
int priorityFieldCheck(WINDOW*, void* value, char*, int key, int);

const char* const SCAN_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                     nullptr, nullptr, nullptr, " Help ", " Back "};

// Positions in scanFields, counting the title as 0. PRIORITY_LABEL is named as well because
// showRow is given the label's index; its entry field follows at 14.
enum : int { HANG = 2, PTT_HANG = 4, TONEGATE = 6, TX_CHANNEL = 8, PR1_BEEP = 10, MODE = 12,
             PRIORITY_LABEL = 13, PRIORITY = 14 };

FormField scanFields[] = {
    labelField(1, 17, "Scan Options", PC_RED),
    labelField(3, 5, "Scan Hang Time (seconds)", ROW_LABEL_ATTR),
    entryField(FF_CHECK_FKEY | FF_TYPEOVER, 3, 36, 3, 'F', "hang_vl.hlp", "Enter Hang Time value in seconds",
               hangFieldCheck),
    labelField(4, 5, "Hang after PTT Release", ROW_LABEL_ATTR),
    toggleField(4, 36, 3, 0, "Yes/No ", "ptt_hang.hlp"),
    labelField(5, 5, "Scan for Tonegate", ROW_LABEL_ATTR),
    toggleField(5, 36, 3, 0, "Yes/No ", "scn_tg.hlp"),
    labelField(6, 5, "Transmit Channel in Scan", ROW_LABEL_ATTR),
    toggleField(6, 36, 6, 0, "Rec CH/Sel CH", "scn_tx.hlp"),
    labelField(7, 5, "Beep on Receiving Priority 1", ROW_LABEL_ATTR),
    toggleField(7, 36, 3, 0, "Yes/No ", "pr1_beep.hlp"),
    labelField(8, 5, "Scan Programming Mode", ROW_LABEL_ATTR),
    entryField(FF_CHECK_FKEY, 8, 36, 5, 'C', "scn_prog.hlp", "Press TAB key to toggle, F9 for help",
               modeFieldCheck),
    labelField(9, 10, "Priority 1 is Channel", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 9, 36, 2, 'I', "fix_pr1.hlp", "Enter Priority 1 Channel Number",
               priorityFieldCheck),
};

Form scanForm{.top = 7, .left = 17, .bottom = 17, .right = 62,
    .field_count = fieldCount(scanFields), .key_labels = SCAN_LABELS, .fields = scanFields,
    .window_help = "scn_win.hlp"};

void bindValues(MenuState& s) {
  Personality& p = s.personality;
  // radioOptionsKey fills this value when it opens; nothing in the scan screen sets it before the
  // form is loaded.
  scanFields[HANG].value = &s.editor.hangSeconds;
  scanFields[PTT_HANG].value = &p.scan_ptt_hang;
  scanFields[TONEGATE].value = &p.scan_tonegate;
  scanFields[TX_CHANNEL].value = &p.scan_tx_receive;
  scanFields[PR1_BEEP].value = &p.priority1_beep;
  scanFields[MODE].value = s.editor.scanModeText;
  scanFields[PRIORITY].value = &s.editor.priorityChannel;
}

// The mode text and, in fixed mode only, the priority channel row.
void applyModeLayout(MenuState& s) {
  bool fixed = scanModeLayout(s.personality);
  std::string_view text = scanModeText(s.personality.scan_prog_mode);
  // The copy below adds no terminating zero, so the clearing supplies it and removes the tail of a
  // longer text: three letters copied over five would otherwise leave the last two standing. The
  // text must be shorter than the array.
  std::memset(s.editor.scanModeText, 0, sizeof s.editor.scanModeText);
  std::memcpy(s.editor.scanModeText, text.data(), text.size());
  showRow(scanFields, PRIORITY_LABEL, fixed);
}

int hangFieldCheck(WINDOW*, void*, char* buf, int, int) {
  return answer(hangTimeCheck(menuState().personality, buf));
}

// Tab steps the mode on and keeps the cursor here; any other key leaves the mode as it is,
// whatever was typed over its text.
int modeFieldCheck(WINDOW*, void*, char*, int key, int) {
  if (key != KC_TAB) return 1;
  MenuState& s = menuState();
  // The new mode is stored in the personality at once, not when the screen closes. The layout has
  // to follow before loadForm, because the field shows scanModeText, which applyModeLayout
  // rewrites.
  s.personality.scan_prog_mode = nextScanMode(s.personality.scan_prog_mode);
  applyModeLayout(s);
  loadForm(&scanForm);
  drawForm(&scanForm);
  return 0;
}

// Judges the bound number, not the text buffer. The cast relies on the field being bound to a
// std::int16_t, so a change of priorityChannel's type must be matched here.
int priorityFieldCheck(WINDOW*, void* value, char*, int key, int) {
  return answer(priorityChannelCheck(menuState().personality,
                                     *static_cast<std::int16_t*>(value), key == KC_BACK));
}

int scanFieldOf(const Finding& f) {
  switch (findingPlace(f).field) {
    case RecordField::HANG_TIME: return HANG;
    case RecordField::PRIORITY_CHANNEL: return PRIORITY;
    default: return -1;
  }
}

}  // namespace

int scanKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  // Asked before openForm, so a refusal leaves no window to close and nothing beneath to redraw.
  Verdict available = scanAvailable(s.personality);
  if (!available.accepted) {
    answer(available);
    return 1;
  }
  if (!openForm(&scanForm)) return 1;
  bindValues(s);
  // The field is bound to this working value by address, so setting it after bindValues is fine,
  // but it must be set before loadForm.
  s.editor.priorityChannel = channelShown(s.personality.priority1_channel);
  applyModeLayout(s);
  showTitle("Change Radio", "L3-B");
  loadForm(&scanForm);
  drawForm(&scanForm);
  int first = 0;
  // A refused save named a field of this screen: the cursor starts there.
  if (std::optional<Finding> at = takeOpenAt(SCREEN_SCAN)) first = scanFieldOf(*at);
  runScreen(&scanForm, SCREEN_SCAN, first, scanFieldOf);
  // The window goes first, since returnToRadioOptions redraws the channel screen but closes no
  // form itself.
  closeForm(&scanForm);
  returnToRadioOptions();
  return 1;
}

}  // namespace mrqp
