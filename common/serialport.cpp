#include "serialport.h"

namespace mrqp {
}  // namespace mrqp
