#pragma once
// The Utility menu's Log key: the newest runs of the fleet log in the help viewer.

#include <optional>
#include <string>

namespace mrqp {

// How many runs the Log key shows.
inline constexpr int LOG_VIEW_RUNS = 200;

// The text the viewer shows: a heading and the newest runs (time, operation, file, model,
// A.N.I., outcome), or a line that says why there are none (logging off, no log yet, a log
// that cannot be read).
std::string logViewText(const std::optional<std::string>& log_path, int newest = LOG_VIEW_RUNS);

// Shows the text of the log that logPathFromEnvironment names in the help viewer.
void showLogView();

}  // namespace mrqp
