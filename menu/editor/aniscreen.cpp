/*
 * Edits the A.N.I., emergency and home channel options of the personality held in menuState().
 * aniKey asks whether the options are available, opens the form, ties its fields to their storage
 * and hands control to runScreen. While that runs, the field checks pass each value to a rule
 * function and turn its verdict into the form's result through answer. An accepted A.N.I. code or
 * a flipped switch also goes through applyAniLayout, which works out again which rows show. The
 * field table and form are shared by all these functions, so the values must be bound before the
 * form is loaded.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "aniscreen.h"

#include <cstring>

#include "fieldlayout.h"
#include "leavecheck.h"
#include "optionchecks.h"
#include "optionscreen.h"

namespace mrqp {

namespace {

// Declared ahead because the field table names these checks, while their bodies reach
// applyAniLayout, which itself uses the table.
int codeFieldCheck(WINDOW*, void* value, char*, int, int);
int delayFieldCheck(WINDOW*, void* value, char*, int, int);
int emergencySwitchCheck(WINDOW*, void*, char*, int key, int);
int countFieldCheck(WINDOW*, void* value, char*, int, int);
int homeSwitchCheck(WINDOW*, void*, char*, int key, int);
int homeChannelFieldCheck(WINDOW*, void* value, char*, int, int);

const char* const ANI_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                    nullptr, nullptr, nullptr, " Help ", " Back "};

// Positions in aniFields, so a field added or moved there must be renumbered here. The title is 0
// and the code's label 1, which makes CODE 2; each named label stands directly before its entry.
enum : int {
  CODE = 2,
  DELAY = 4,
  AT_END = 6,
  END_BEEP = 8,
  EMERGENCY_LABEL = 9,
  EMERGENCY = 10,
  REPEATS_LABEL = 11,
  REPEATS = 12,
  GAP_LABEL = 13,
  GAP = 14,
  BEEP_LABEL = 15,
  BEEP = 16,
  HOME_LABEL = 17,
  HOME = 18,
  HOME_CHANNEL_LABEL = 19,
  HOME_CHANNEL = 20,
};

// The entries and toggles carry no value pointer here; bindValues supplies them once the screen is
// opened.
FormField aniFields[] = {
    labelField(1, 13, "A.N.I. Options Programming  ", PC_RED),
    labelField(3, 8, "A.N.I. Code", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 3, 38, 5, 'U', "ani_code.hlp", "Enter A.N.I. code", codeFieldCheck),
    labelField(4, 8, "PTT A.N.I. Delay (msec)", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 4, 38, 4, 'I', "ani_del.hlp", "Enter A.N.I. Delay in 100 msec increments",
               delayFieldCheck),
    labelField(5, 8, "PTT A.N.I. Transmission", ROW_LABEL_ATTR),
    toggleField(5, 38, 5, 0, "End  /Front", "ani_opt.hlp"),
    labelField(6, 8, "PTT A.N.I. End Beep", ROW_LABEL_ATTR),
    toggleField(6, 38, 3, 0, "Yes/No ", "ani_bep.hlp"),
    labelField(8, 8, "Enable Emergency", ROW_LABEL_ATTR),
    entryField(FF_SELECT | FF_CHECK_FKEY, 8, 38, 3, 'C', "emer_on.hlp",
               "Press TAB to toggle, F9 for Help", emergencySwitchCheck),
    labelField(9, 10, "How many repeat xmits", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 9, 38, 2, 'U', "emer_rep.hlp", "Input number of times to repeat auto-transmit",
               countFieldCheck),
    labelField(10, 10, "Delay between repeats", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 10, 38, 2, 'U', "emer_gap.hlp", "Input delay time between auto-tx (sec.)",
               countFieldCheck),
    labelField(11, 10, "Beep on transmit", ROW_LABEL_ATTR),
    toggleField(11, 38, 3, 0, "Yes/No ", "emer_bep.hlp"),
    labelField(13, 8, "Home Function Active", ROW_LABEL_ATTR),
    entryField(FF_SELECT | FF_CHECK_FKEY, 13, 38, 3, 'C', "home_on.hlp",
               "Press TAB to toggle, F9 for Help", homeSwitchCheck),
    labelField(14, 10, "Home Channel", ROW_LABEL_ATTR),
    entryField(FF_TYPEOVER, 14, 38, 2, 'I', "home.hlp", "Enter Channel Number", homeChannelFieldCheck),
};

Form aniForm{.top = 5, .left = 14, .bottom = 20, .right = 65,
    .field_count = fieldCount(aniFields), .key_labels = ANI_LABELS, .fields = aniFields,
    .window_help = "ani.hlp"};

// The two switches are bound to text buffers, not to their flags, and the delay and home channel
// to editor copies. The other fields point straight into the record, so typing there changes it.
void bindValues(MenuState& s) {
  Personality& p = s.personality;
  aniFields[CODE].value = &p.ani_code;
  aniFields[DELAY].value = &s.editor.aniDelayMs;
  aniFields[AT_END].value = &p.ani_at_end;
  aniFields[END_BEEP].value = &p.ani_end_beep;
  aniFields[EMERGENCY].value = s.editor.emergencyText;
  aniFields[REPEATS].value = &p.emergency_repeats;
  aniFields[GAP].value = &p.emergency_gap;
  aniFields[BEEP].value = &p.emergency_beep;
  aniFields[HOME].value = s.editor.homeText;
  aniFields[HOME_CHANNEL].value = &s.editor.homeChannel;
}

// Copies at most three characters into a zeroed buffer of four, so a terminator always remains:
// "No" becomes N, o and two zeros.
void setText(char (&text)[4], std::string_view word) {
  std::memset(text, 0, sizeof text);
  std::memcpy(text, word.data(), word.size() < 3 ? word.size() : 3);
}

// The rows the record calls for, then the whole form drawn again from its values.
void applyAniLayout(MenuState& s) {
  AniRows rows = aniLayout(s.personality);
  setText(s.editor.emergencyText, yesNoText(s.personality.emergency_enabled));
  setText(s.editor.homeText, yesNoText(s.personality.home_enabled));
  showRow(aniFields, EMERGENCY_LABEL, rows.emergencySwitch);
  for (int label : {REPEATS_LABEL, GAP_LABEL, BEEP_LABEL})
    showRow(aniFields, label, rows.emergencyRows);
  showRow(aniFields, HOME_LABEL, rows.homeSwitch);
  showRow(aniFields, HOME_CHANNEL_LABEL, rows.homeChannel);
  // Without a window only the texts and row states are updated.
  if (!aniForm.window) return;
  clearForm(&aniForm);
  // Reads the bound values, so the switch words above must be set before this.
  loadForm(&aniForm);
  drawForm(&aniForm);
}

int codeFieldCheck(WINDOW*, void* value, char*, int, int) {
  Verdict v = aniCodeCheck(*static_cast<std::uint16_t*>(value));
  if (v.accepted) applyAniLayout(menuState());
  return answer(v);
}

// The value is the editor's copy in milliseconds, so the check is given the record as well.
int delayFieldCheck(WINDOW*, void* value, char*, int, int) {
  return answer(aniDelayCheck(menuState().personality, *static_cast<std::int16_t*>(value)));
}

// Shared by the repeat count and the gap between repeats, which follow the same limits.
int countFieldCheck(WINDOW*, void* value, char*, int, int) {
  return answer(oneToFifteenCheck(*static_cast<std::int16_t*>(value)));
}

// Tab switches the flag and keeps the cursor on the field, which shows its new word.
int switchFlag(std::int16_t& flag, int key) {
  // Any other key returns 1 and leaves the flag alone.
  if (key != KC_TAB) return 1;
  flag = flag != 0 ? 0 : 1;
  applyAniLayout(menuState());
  return 0;
}

// The field's own value is only the displayed word, so the flag is reached through the record.
int emergencySwitchCheck(WINDOW*, void*, char*, int key, int) {
  return switchFlag(menuState().personality.emergency_enabled, key);
}

int homeSwitchCheck(WINDOW*, void*, char*, int key, int) {
  return switchFlag(menuState().personality.home_enabled, key);
}

int homeChannelFieldCheck(WINDOW*, void* value, char*, int, int) {
  return answer(homeChannelCheck(menuState().personality, *static_cast<std::int16_t*>(value)));
}

// Gives -1 for a finding whose field is not on this screen.
int aniFieldOf(const Finding& f) {
  switch (findingPlace(f).field) {
    case RecordField::ANI_CODE: return CODE;
    case RecordField::ANI_DELAY: return DELAY;
    case RecordField::EMERGENCY_REPEATS: return REPEATS;
    case RecordField::EMERGENCY_GAP: return GAP;
    case RecordField::HOME_CHANNEL: return HOME_CHANNEL;
    default: return -1;
  }
}

}  // namespace

int aniKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  Verdict available = aniAvailable(s.personality);
  if (!available.accepted) {
    answer(available);
    return 1;
  }
  // The window must exist before applyAniLayout, which otherwise draws nothing.
  if (!openForm(&aniForm)) return 1;
  showTitle("Change Radio", "L3-C");
  bindValues(s);
  // Filled before applyAniLayout loads the form, or the field would show a stale channel.
  s.editor.homeChannel = channelShown(s.personality.home_channel);
  applyAniLayout(s);
  int first = 0;
  // A refused save named a field of this screen: the cursor starts there.
  if (std::optional<Finding> at = takeOpenAt(SCREEN_ANI)) first = aniFieldOf(*at);
  runScreen(&aniForm, SCREEN_ANI, first, aniFieldOf);
  closeForm(&aniForm);
  returnToRadioOptions();
  return 1;
}

}  // namespace mrqp
