#pragma once

namespace mrqp {
}  // namespace mrqp
