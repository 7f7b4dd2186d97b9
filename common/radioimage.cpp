#include "radioimage.h"

namespace mrqp {
}  // namespace mrqp
