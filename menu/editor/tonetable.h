#pragma once
// F6 " Tone " of the channel screen: the two Type-Q4 tone tables.

#include "forms.h"

namespace mrqp {

int toneTableKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
