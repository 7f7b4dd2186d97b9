#pragma once
// Showing and hiding rows of an editor form: a hidden label or field is drawn black on black,
// and a hidden field is display only, so the cursor passes it by.

#include "forms.h"
#include "keys.h"
#include "messagebox.h"
#include "optionchecks.h"
#include "screen.h"

namespace mrqp {

// The colours of a shown row: green labels, brown fields drawn bright.
inline constexpr std::uint8_t ROW_LABEL_ATTR = PC_GREEN;
inline constexpr std::uint8_t ROW_FIELD_ATTR = PC_BROWN;
inline constexpr std::uint8_t ROW_FIELD_OR = PC_BRIGHT;

inline void showLabel(FormField& label, bool shown) {
  label.attr = shown ? ROW_LABEL_ATTR : PC_BLACK;
}

inline void showEntry(FormField& field, bool shown, std::uint8_t attrOr = ROW_FIELD_OR) {
  if (shown) {
    field.flags = static_cast<std::uint16_t>(field.flags & ~FF_SHOW);
    field.attr = ROW_FIELD_ATTR;
    field.attr_or = attrOr;
  } else {
    field.flags = static_cast<std::uint16_t>(field.flags | FF_SHOW);
    field.attr = PC_BLACK;
    field.attr_or = PC_BLACK;
  }
}

// A label and the field after it in the table.
inline void showRow(FormField* fields, int labelIndex, bool shown) {
  showLabel(fields[labelIndex], shown);
  showEntry(fields[labelIndex + 1], shown);
}

// The function keys at their defaults while an editor screen above the channel screen runs
// (the channel screen binds F1 to its Swap), and put back afterwards.
using ScreenKeys = DefaultFunctionKeys;

// A check's answer to the forms engine: its notice shown (yellow, waiting for a key), then 1
// to accept or 0 to refuse. A refusal without a notice sounds the bell, so that the screen
// never looks frozen.
inline int answer(const Verdict& v) {
  if (!v.message.empty()) messageBox(MB_ATTR, v.message, MB_WAIT);
  else if (!v.accepted) errorBeep();
  return v.accepted ? 1 : 0;
}

}  // namespace mrqp
