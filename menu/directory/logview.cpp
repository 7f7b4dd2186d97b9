/*
 * Turns the fleet log into one block of text and passes it to the help viewer through a temporary
 * file. Logging switched off, a log that is absent, unreadable or empty, and a failed listing each
 * become a line of that text, so the viewer opens for them too.
 */
#include "logview.h"

#include "help.h"
#include "keys.h"
#include "logtext.h"
#include "messagebox.h"
#include "runlog.h"
#include "tempfile.h"

namespace mrqp {

std::string logViewText(const std::optional<std::string>& log_path, int newest) {
  std::string text = "FLEET LOG\n\n";
  if (!log_path) return text + "The fleet log is off (MRQP_LOG=off).\n";
  RunLog log;
  // False opens without creating, so a missing log is reported as MSG_NO_LOG and stays missing.
  if (!log.open(*log_path, false)) {
    if (log.error() == MSG_NO_LOG)
      return text + "No run of the radio programs is logged yet.\n";
    return text + "The log " + *log_path + " cannot be read.\n" + log.error() + "\n";
  }
  RunFilter newest_runs;
  newest_runs.limit = newest;
  std::vector<RunRecord> runs;
  if (!log.list(newest_runs, runs))
    return text + "The log " + *log_path + " cannot be read.\n" + log.error() + "\n";
  if (runs.empty()) return text + "No run of the radio programs is logged yet.\n";
  return text + "The newest runs first (times in UTC):\n\n" + runTable(runs, true) +
         "\nmrqplog shows every field of a run and restores its personality.\n";
}

void showLogView() {
  TempFile view;
  const std::string text = logViewText(logPathFromEnvironment());
  if (!view.ok() ||
      !view.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
    messageBox(MB_ATTR, "Could not open temporary file.", MB_WAIT);
    return;
  }
  showHelp(view.path(), KC_WINDOW_HELP);
}

}  // namespace mrqp
