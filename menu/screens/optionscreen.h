#pragma once
// F7 "Option" of the channel screen: the radio options, leading on to the scan, A.N.I. and automatic dialing screens.

#include "forms.h"

namespace mrqp {

int radioOptionsKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
