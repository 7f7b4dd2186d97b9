#include "screen.h"

namespace mrqp {
}  // namespace mrqp
