#include "decoder.h"

namespace mrqp {
}  // namespace mrqp
