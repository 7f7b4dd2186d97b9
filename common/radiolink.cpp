#include "radiolink.h"

namespace mrqp {
}  // namespace mrqp
