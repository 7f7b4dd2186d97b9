#include "messagebox.h"

namespace mrqp {
}  // namespace mrqp
