#pragma once
// What leaving an editor screen and saving judge: the whole-record check over the record as
// the editor holds it, its first refusal on the screen being left (or anywhere, for a save),
// told in a notice that names the screen and the field.

#include <optional>
#include <string_view>
#include <vector>

#include "forms.h"
#include "recordcheck.h"

namespace mrqp {

// The findings of the record being edited, as it would be saved now.
std::vector<Finding> editorFindings();

// The first refusal on a screen (for the channel data screen, of channels firstChannel to
// lastChannel), or none.
std::optional<Finding> refusalOn(std::string_view screen, int firstChannel = 1,
                                 int lastChannel = CHANNEL_COUNT);

// The notice of a refusal: where it is ("Automatic Dialing Table, location 3 Start Gap") and
// the field's own message; waits for a key.
void showRefusal(const Finding& f);

// The refusal meant for screen, taken from the editor's state: the refusal a save left for
// that screen to show its field; none for another screen (which then keeps it).
std::optional<Finding> takeOpenAt(std::string_view screen);

// A screen's form runs until it is left with no refusal of its own: leaving by Esc or F10
// judges every field as Enter does, and a refusal keeps the screen open with the cursor on
// its field. fieldOf gives the form's field for a finding (-1: none the cursor can take, and
// the screen may close).
int runScreen(Form* form, std::string_view screen, int first, int (*fieldOf)(const Finding&));

}  // namespace mrqp
