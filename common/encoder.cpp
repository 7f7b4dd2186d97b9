#include "encoder.h"

namespace mrqp {
}  // namespace mrqp
