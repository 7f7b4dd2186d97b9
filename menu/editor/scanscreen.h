#pragma once
// F6 " SCAN " of the radio options screen: the scan options (radios with more than two
// channels).

#include "forms.h"

namespace mrqp {

int scanKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
