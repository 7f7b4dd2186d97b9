#pragma once
// F7 " ANI  " of the radio options screen: the A.N.I. options, with the emergency and home
// channel settings.

#include "forms.h"

namespace mrqp {

int aniKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
