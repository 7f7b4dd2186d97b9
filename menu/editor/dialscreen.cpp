#include "menustate.h"  // before curses: see menustate.h
#include "dialscreen.h"

#include "fieldlayout.h"
#include "leavecheck.h"
#include "optionchecks.h"
#include "optionscreen.h"

namespace mrqp {

namespace {

int digitsFieldCheck(WINDOW*, void*, char* buf, int, int);
int timeFieldCheck(WINDOW*, void* value, char*, int, int index);

const char* const DIAL_LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                     nullptr, nullptr, nullptr, " Help ", " Back "};

// These two counts must match the layout of dialFields, because bindValues and locationOf work out
// positions from them.
constexpr int HEADER_FIELDS = 3;    // the title and the two column header lines
constexpr int LOCATION_FIELDS = 5;  // a location's number label, digits and three times

// Location k (1..3) stands on window row 5 + 2k: its number, digits and three times.
std::uint8_t locationRow(int k) { return static_cast<std::uint8_t>(5 + 2 * k); }

FormField digitsField(int k) {
  return entryField(FF_TYPEOVER, locationRow(k), 13, 12, 'C', "dial.hlp",
                    "Enter digits to be stored (0 to 9)", digitsFieldCheck);
}

FormField timeField(int k, std::uint8_t col, const char* help, const char* prompt) {
  return entryField(FF_TYPEOVER, locationRow(k), col, 4, 'I', help, prompt, timeFieldCheck);
}

constexpr const char* GAP_PROMPT = "Enter gap duration in 100 msec increments";
constexpr const char* LENGTH_PROMPT = "Enter digit length in 100 msec increments";

// Order matters here: each location takes five consecutive entries after the three header lines.
// Location 2 starts at index 3 + 5 = 8, so its digits are entry 9 and its times entries 10 to 12.
FormField dialFields[] = {
    labelField(1, 14, "Automatic Dialing Table", PC_RED),
    labelField(4, 3, "Location    Number       Start   Digit   Gap ", ROW_LABEL_ATTR),
    labelField(5, 29, "Gap   Length  Length", ROW_LABEL_ATTR),
    labelField(locationRow(1), 6, "1", ROW_LABEL_ATTR),
    digitsField(1),
    timeField(1, 28, "strt_gap.hlp", GAP_PROMPT),
    timeField(1, 36, "length.hlp", LENGTH_PROMPT),
    timeField(1, 44, "gap.hlp", GAP_PROMPT),
    labelField(locationRow(2), 6, "2", ROW_LABEL_ATTR),
    digitsField(2),
    timeField(2, 28, "strt_gap.hlp", GAP_PROMPT),
    timeField(2, 36, "length.hlp", LENGTH_PROMPT),
    timeField(2, 44, "gap.hlp", GAP_PROMPT),
    labelField(locationRow(3), 6, "3", ROW_LABEL_ATTR),
    digitsField(3),
    timeField(3, 28, "strt_gap.hlp", GAP_PROMPT),
    timeField(3, 36, "length.hlp", LENGTH_PROMPT),
    timeField(3, 44, "gap.hlp", GAP_PROMPT),
};

Form dialForm{.top = 5, .left = 15, .bottom = 17, .right = 66,
    .field_count = fieldCount(dialFields), .key_labels = DIAL_LABELS, .fields = dialFields,
    .window_help = "dtmf_win.hlp"};

// The location (0..2) whose row holds field `index`.
std::size_t locationOf(int index) {
  // Index 10, the second location's start gap, gives (10 - 3) / 5 = 1. The clamp keeps other
  // indexes inside dial_table.
  int k = (index - HEADER_FIELDS) / LOCATION_FIELDS;
  return static_cast<std::size_t>(k < 0 ? 0 : k >= DIAL_COUNT ? DIAL_COUNT - 1 : k);
}

// Must run before loadForm, since the static table is built without the personality's addresses.
void bindValues(Personality& p) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(DIAL_COUNT); ++k) {
    FormField* row = &dialFields[HEADER_FIELDS + LOCATION_FIELDS * static_cast<int>(k)];
    DialEntry& d = p.dial_table[k];
    row[1].value = d.digits.data();
    row[2].value = &d.start_gap_ms;
    row[3].value = &d.digit_len_ms;
    row[4].value = &d.gap_ms;
  }
}

int digitsFieldCheck(WINDOW*, void*, char* buf, int, int) {
  return answer(dialDigitsCheck(buf));
}

int timeFieldCheck(WINDOW*, void* value, char*, int, int index) {
  // The whole location goes to the check along with the new time. The value is read as int16_t, so
  // this check suits only fields bound to that type.
  const DialEntry& location = menuState().personality.dial_table[locationOf(index)];
  return answer(dialTimeCheck(*static_cast<std::int16_t*>(value), location));
}

// The field of a finding of this screen: location k's digits and three times.
int dialFieldOf(const Finding& f) {
  const FieldPlace place = findingPlace(f);
  if (place.index < 0 || place.index >= DIAL_COUNT) return -1;
  const int row = HEADER_FIELDS + LOCATION_FIELDS * place.index;
  switch (place.field) {
    case RecordField::DIAL_NUMBER: return row + 1;
    case RecordField::DIAL_START_GAP: return row + 2;
    case RecordField::DIAL_DIGIT_LENGTH: return row + 3;
    case RecordField::DIAL_GAP: return row + 4;
    default: return -1;
  }
}

}  // namespace

int dialKey(char*, int, Form*, int) {
  MenuState& s = menuState();
  Verdict available = dialerAvailable(s.personality);
  if (!available.accepted) {
    answer(available);
    return 1;
  }
  if (!openForm(&dialForm)) return 1;
  showTitle("Change Radio", "L3-D");
  bindValues(s.personality);
  loadForm(&dialForm);
  drawForm(&dialForm);
  int first = 0;
  // A refused save named a field of this screen: the cursor starts there.
  if (std::optional<Finding> at = takeOpenAt(SCREEN_DIALING)) first = dialFieldOf(*at);
  runScreen(&dialForm, SCREEN_DIALING, first, dialFieldOf);
  closeForm(&dialForm);
  returnToRadioOptions();
  return 1;
}

}  // namespace mrqp
