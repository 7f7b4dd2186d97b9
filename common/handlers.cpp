#include "handlers.h"

namespace mrqp {
}  // namespace mrqp
