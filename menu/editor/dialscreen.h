#pragma once
// F8 " DTMF " of the radio options screen: the automatic dialing table of three locations.

#include "forms.h"

namespace mrqp {

int dialKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
