/*
 * Runs three panels that edit one shared record, menuState().setup. runSetupScreens runs only the
 * Radio Type panel; that panel's F1 handler runs the other two in turn and comes back, so their
 * runs nest inside the first. For radio size and band the field checks do the editing: a key
 * changes the setup, then a refresh function recolours the entries, renews the derived texts and
 * redraws. The PLUS field instead works on the setup through a pointer that is bound before the
 * panels are drawn.
 */
#include "menustate.h"  // before curses: see menustate.h
#include "setupscreen.h"

#include <cstring>
#include <string>
#include <string_view>

#include "forms.h"
#include "launch.h"
#include "messagebox.h"
#include "setup.h"

namespace mrqp {

namespace {

constexpr std::uint8_t CHOSEN = 0x66;           // the chosen entry of a group
constexpr std::uint8_t CHOSEN_INACTIVE = 0x60;  // the chosen entry of a panel left behind
constexpr std::uint8_t OTHER = 6;               // the entries not chosen

int switchKey(char*, int, Form*, int);
int idVerKey(char*, int, Form*, int) { return radioIdentity(); }
int radioSizeCheck(WINDOW*, void*, char*, int key, int);
int plusCheck(WINDOW*, void*, char*, int key, int);
int bandCheck(WINDOW*, void*, char*, int key, int);

const char* const SETUP_LABELS[10] = {"Switch", nullptr, "ID/VER", nullptr, nullptr,
                                      nullptr,  nullptr, nullptr,  " Help ", " Back "};
const KeyHandler TYPE_HANDLERS[10] = {switchKey, nullptr, idVerKey, nullptr, nullptr,
                                      nullptr,   nullptr, nullptr,  nullptr, nullptr};
// F1 is rebound to KC_CANCEL while these panels run; it has no handler of its own there.
const KeyHandler PANEL_HANDLERS[10] = {nullptr, nullptr, idVerKey, nullptr, nullptr,
                                       nullptr, nullptr, nullptr,  nullptr, nullptr};

// A choice entry: a select-only field whose text is its choice.
FormField choice(std::uint8_t row, std::uint8_t col, std::uint8_t width, const char* text,
                 const char* help, const char* prompt, FieldCheck check) {
  FormField f;
  f.flags = FF_SELECT;
  f.row = row, f.col = col, f.width = width, f.bit = width, f.type = 'C';
  f.attr = OTHER;
  f.help = help;
  f.text = prompt;
  f.check = check;
  // strncpy adds no terminator once the text reaches FIELD_MAX_WIDTH characters, so entry texts
  // have to stay shorter than that; the longest here has 20.
  std::strncpy(f.buf, text, FIELD_MAX_WIDTH);
  return f;
}

// --- Radio Type ------------------------------------------------------------------------------

constexpr int TYPE_TWO = 1;   // field index of " 2 Channel Radio "
constexpr int TYPE_SCAN = 3;  // field index of "3 - 16 Channel Radio"

// TYPE_TWO and TYPE_SCAN index into this array, so a field added or moved ahead of either choice
// means changing them too.
FormField typeFields[] = {
    labelField(1, 14, "Radio Type", PC_RED),
    choice(4, 10, 17, " 2 Channel Radio ", "mrq2f1.hlp", "Select radio type             ",
           radioSizeCheck),
    [] {
      FormField f;
      f.flags = FF_SHOW;
      f.row = 5, f.col = 10, f.width = 1, f.bit = 1, f.type = 'C';
      return f;
    }(),
    choice(6, 8, 21, "3 - 16 Channel Radio", "mrq2f1.hlp", "Select radio type              ",
           radioSizeCheck),
};

Form typeForm{.top = 5, .left = 0, .bottom = 13, .right = 38,
    .field_count = fieldCount(typeFields), .key_labels = SETUP_LABELS,
    .key_handlers = TYPE_HANDLERS, .fields = typeFields, .window_help = "set_win.hlp"};

// --- MRQ Options -----------------------------------------------------------------------------

FormField optionFields[] = {
    labelField(1, 14, "MRQ Options", PC_RED),
    labelField(3, 4, "PLUS Options installed:", PC_GREEN),
    [] {
      // The value pointer is left unset here; runSetupScreens points it at setup.plus_installed.
      FormField f;
      f.flags = FF_TOGGLE;
      f.row = 3, f.col = 30, f.width = 3, f.bit = 0, f.type = 'C';
      f.attr = PC_BROWN, f.attr_or = PC_BRIGHT;
      f.help = "plus_on.hlp";
      f.text = "Yes/No ";
      f.check = plusCheck;
      return f;
    }(),
};

Form optionForm{.top = 15, .left = 0, .bottom = 20, .right = 38,
    .field_count = fieldCount(optionFields), .key_labels = SETUP_LABELS,
    .key_handlers = PANEL_HANDLERS, .fields = optionFields, .window_help = "model3.hlp"};

// --- Frequency Range -------------------------------------------------------------------------

constexpr int BAND_FIELD[BAND_COUNT] = {3, 4, 6, 7, 8};

// BAND_FIELD maps a band number to its place in this array and skips the UHF label at index 5:
// band 1 is field 4, "150 - 174", and band 2 is field 6, "403 - 440". The two must be changed
// together.
FormField bandFields[] = {
    labelField(1, 13, "Frequency Range", PC_RED),
    labelField(3, 13, " ", PC_RED),
    labelField(6, 9, "VHF -", PC_GREEN),
    choice(6, 17, 9, "136 - 153", "band.hlp", "Select frequency band split", bandCheck),
    choice(7, 17, 9, "150 - 174", "band.hlp", "Select frequency band split", bandCheck),
    labelField(9, 9, "UHF -", PC_GREEN),
    choice(9, 17, 9, "403 - 440", "band.hlp", "Select Frequency band split", bandCheck),
    choice(10, 17, 9, "440 - 470", "band.hlp", "Select frequency band split", bandCheck),
    choice(11, 17, 9, "470 - 512", "band.hlp", "Select frequency band split", bandCheck),
};

Form bandForm{.top = 5, .left = 39, .bottom = 20, .right = 79,
    .field_count = fieldCount(bandFields), .key_labels = SETUP_LABELS,
    .key_handlers = PANEL_HANDLERS, .fields = bandFields, .window_help = "band_win.hlp"};

// Both states keep FF_SELECT; what moves is FF_SHOW, which is cleared on the chosen entry and set
// on the others, the same flag the directory sets on its unfilled cells. Callers go through the
// whole group, so exactly one entry is left without it.
void setChosen(FormField& f, bool chosen, std::uint8_t chosenAttr) {
  if (chosen) {
    f.flags = static_cast<std::uint16_t>((f.flags | FF_SELECT) & ~FF_SHOW);
    f.attr = chosenAttr;
  } else {
    f.flags = static_cast<std::uint16_t>(f.flags | FF_SELECT | FF_SHOW);
    f.attr = OTHER;
  }
}

void drawPanel(Form& f) {
  // A panel without a window is skipped, so a refresh may name a panel that is not open.
  if (!f.window) return;
  loadForm(&f);
  drawForm(&f);
}

// The radio size highlight and the derived texts; for a 3-16 channel radio the PLUS rule.
void refreshRadioType(std::uint8_t chosenAttr) {
  MenuState& s = menuState();
  bool scan = s.setup.radio_type != RT_TWO_CHANNEL;
  setChosen(typeFields[TYPE_TWO], !scan, chosenAttr);
  setChosen(typeFields[TYPE_SCAN], scan, chosenAttr);
  // The derived texts must be renewed before the panel is drawn, or it would show those of the
  // previous choice.
  refreshSetupDisplay(s);
  drawPanel(typeForm);
  if (scan) drawPanel(optionForm);
}

// Takes the band from the setup and not from the cursor, so callers store the new band first and
// then call this.
void refreshBand(std::uint8_t chosenAttr) {
  MenuState& s = menuState();
  for (int b = 0; b < BAND_COUNT; ++b)
    setChosen(bandFields[BAND_FIELD[b]], b == s.setup.band, chosenAttr);
  refreshSetupDisplay(s);
  drawPanel(bandForm);
}

int radioSizeCheck(WINDOW*, void*, char*, int key, int) {
  MenuState& s = menuState();
  // With only two sizes, each of these keys means the same: switch to the other one. Direction
  // does not matter.
  if (key == KC_ENTER || key == KC_UP || key == KC_DOWN || key == KC_LEFT || key == KC_RIGHT) {
    s.setup = switchRadioSize(s.setup);
    refreshRadioType(CHOSEN);
  } else if (key == KC_CANCEL) {
    // Leaving the panel changes nothing in the setup; the chosen entry is only dimmed.
    refreshRadioType(CHOSEN_INACTIVE);
  }
  return 1;
}

// The verdict comes from the setup record alone, whatever key was pressed. Returning 0 refuses,
// after the message has been shown.
int plusCheck(WINDOW*, void*, char*, int, int) {
  if (plusRefused(menuState().setup)) {
    messageBox(MB_ATTR, PLUS_REFUSED_MESSAGE, MB_WAIT);
    return 0;
  }
  return 1;
}

int bandCheck(WINDOW*, void*, char*, int key, int) {
  MenuState& s = menuState();
  // Up and Left step back, while Down, Right and Enter step forward. Enter therefore moves the
  // choice on and does not confirm it; Back and Cancel leave the band as it is.
  if (key == KC_UP || key == KC_LEFT) {
    s.setup.band = stepBand(s.setup.band, false);
    refreshBand(CHOSEN);
  } else if (key == KC_DOWN || key == KC_RIGHT || key == KC_ENTER) {
    s.setup.band = stepBand(s.setup.band, true);
    refreshBand(CHOSEN);
  } else if (key == KC_BACK || key == KC_CANCEL) {
    refreshBand(CHOSEN_INACTIVE);
  }
  return 1;
}

// F1 "Switch": through MRQ Options and Frequency Range and back to Radio Type.
int switchKey(char*, int, Form*, int) {
  // While the other panels run, F1 has to give KC_CANCEL, which takes the user on to the next
  // panel. The former binding is kept to be put back at the end.
  int oldF1 = bindKey(PK_F1, KC_CANCEL);
  refreshRadioType(CHOSEN_INACTIVE);
  runForm(&optionForm, 0);
  refreshBand(CHOSEN);
  // The result is dropped on purpose: oldF1 must go on holding the binding from before the first
  // panel, not KC_CANCEL.
  bindKey(PK_F1, KC_CANCEL);
  runForm(&bandForm, 0);
  // The highlight becomes active again and F1 regains its former binding before control returns to
  // the Radio Type panel's own run.
  refreshRadioType(CHOSEN);
  bindKey(PK_F1, oldF1);
  return 1;
}

}  // namespace

int radioIdentity() {
  MenuState& s = menuState();
  std::string writer = suiteProgram(s.homeDir, "mrqpwt");
  // Stays negative when the writer cannot be started at all, so that case and a negative result
  // from runChild share one message below.
  int status = -1;
  if (isStartable(writer)) {
    leaveScreenForChild();
    status = runChild(writer, {"NONE", "RADIO_VER_ID", s.txTgOverride}, true);
    // Must come before the message box, which needs the menu's screen back. A status of zero or
    // more shows no message here.
    returnFromChild();
  }
  if (status < 0) messageBox(MB_ATTR, "Problem with MRQPWT.EXE file", MB_WAIT);
  return 1;
}

void runSetupScreens() {
  MenuState& s = menuState();
  // One F for each channel. radioIdentity passes this string to the writer, so it is set before
  // any panel can run.
  s.txTgOverride = std::string(CHANNEL_COUNT, 'F');
  refreshSetupDisplay(s);
  // Each result is kept separately, so that if one form fails to open, the others are still closed
  // below.
  bool typeOpen = openForm(&typeForm) != 0;
  bool optionOpen = openForm(&optionForm) != 0;
  bool bandOpen = openForm(&bandForm) != 0;
  showTitle("Setup", "L1-A");
  // Has to precede drawPanel, whose loadForm fills the fields from their bound values.
  optionFields[2].value = &s.setup.plus_installed;
  // All three are required because F1 in the first panel runs the other two without checking them.
  if (typeOpen && optionOpen && bandOpen) {
    bool scan = s.setup.radio_type != RT_TWO_CHANNEL;
    setChosen(typeFields[TYPE_TWO], !scan, CHOSEN);
    setChosen(typeFields[TYPE_SCAN], scan, CHOSEN);
    for (int b = 0; b < BAND_COUNT; ++b)
      setChosen(bandFields[BAND_FIELD[b]], b == s.setup.band, CHOSEN);
    drawPanel(typeForm);
    drawPanel(optionForm);
    drawPanel(bandForm);
    runForm(&typeForm, 0);
  }
  // Closed in the reverse order of opening, and only those that did open.
  if (bandOpen) closeForm(&bandForm);
  if (optionOpen) closeForm(&optionForm);
  if (typeOpen) closeForm(&typeForm);
  showTitle("Directory", "L0-A");
}

}  // namespace mrqp
