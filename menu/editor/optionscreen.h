#pragma once
// F7 "Option" of the channel screen: the radio options, leading on to the scan, A.N.I. and
// automatic dialing screens.

#include "forms.h"

namespace mrqp {

int radioOptionsKey(char* buf, int key, Form* form, int index);

// What the scan, A.N.I. and dialing screens do as they close: the title and the channel
// screen below are drawn again; the radio options window comes back over them as its field
// goes on being edited.
void returnToRadioOptions();

}  // namespace mrqp
