#include "cp437.h"

namespace mrqp {
}  // namespace mrqp
