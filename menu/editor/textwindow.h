#pragma once
// F4 " Text " of the channel screen: the text window (last programmed date, software revision and seven lines of free text).

#include "forms.h"

namespace mrqp {

int textWindowKey(char* buf, int key, Form* form, int index);

}  // namespace mrqp
