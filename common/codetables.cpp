#include "codetables.h"

namespace mrqp {
}  // namespace mrqp
