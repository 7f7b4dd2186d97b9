/*
 * Answers two commands about a list of units and a master personality: fleet prints their states
 * as a table or CSV, and report writes them with their histories to an HTML page. Both take the
 * same path: the words are parsed, the master is loaded, the log is opened and the verdicts are
 * read from it. Each step returns its own trouble, so later steps can rely on the earlier ones.
 * The status comes from the verdicts alone and is the same for both commands.
 */
#include "fleetcommand.h"

#include <cerrno>

#include "atomicfile.h"
#include "fleetpage.h"
#include "fleetstate.h"
#include "personality.h"
#include "runlog.h"
#include "runrecorder.h"
#include "unitlist.h"

namespace mrqp {

namespace {

struct FleetWords {
  std::string master;
  std::vector<int> units;
  bool csv = false;
  std::string output;
};

// The words of fleet and report; an empty error when they make a command.
std::string parseFleetWords(const std::string& command, const std::vector<std::string>& words,
                            FleetWords& f) {
  bool have_units = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--ani" || w == "-o") {
      // The word after --ani or -o is its value whatever it looks like, even with a leading dash.
      // When an option is repeated, the last one counts.
      if (i + 1 >= words.size() || words[i + 1].empty())
        return w + (w == "-o" ? " needs a file name" : " needs a list of units");
      const std::string& v = words[++i];
      if (w == "-o") {
        f.output = v;
        continue;
      }
      UnitListResult list = parseUnitList(v);
      if (!list.error.empty()) return "--ani " + v + ": " + list.error;
      f.units = std::move(list.units);
      have_units = true;
    } else if (w == "--csv" && command == "fleet") {
      f.csv = true;
    } else if (w.size() > 1 && w[0] == '-') {
      // A lone "-" is not an option and passes on as the master's name. --csv ends up here for
      // report.
      return command + " does not take " + w;
    } else if (f.master.empty()) {
      f.master = w;
    } else {
      return command + " takes one master personality: " + w;
    }
  }
  if (f.master.empty()) return command + " needs the master personality";
  if (!have_units) return command + " needs --ani LIST";
  if (command == "report" && f.output.empty()) return "report needs -o FILE.html";
  if (command == "fleet" && !f.output.empty()) return "fleet does not take -o";
  return {};
}

// LOG_FOUND only when all verdicts are current; one stale, failed or never programmed unit is
// enough for LOG_NOTHING_MATCHED.
int statusOf(const std::vector<UnitVerdict>& verdicts) {
  FleetCounts c = countStates(verdicts);
  return c.current == static_cast<int>(verdicts.size()) ? LOG_FOUND : LOG_NOTHING_MATCHED;
}

}  // namespace

LogCommandResult runFleetCommand(const std::string& command, const std::vector<std::string>& words,
                                 const std::optional<std::string>& log_path) {
  FleetWords f;
  std::string error = parseFleetWords(command, words, f);
  if (!error.empty()) return logTrouble(error, true);
  Personality master;
  switch (loadPersonality(f.master, master)) {
    case LoadResult::LOADED: break;
    case LoadResult::CANNOT_OPEN: return logTrouble(f.master + ": cannot be opened");
    case LoadResult::WRONG_LENGTH:
      return logTrouble(f.master + ": not a personality (not 1278 bytes)");
  }
  if (!log_path) return logTrouble("the log is off (MRQP_LOG=off)");
  RunLog log;
  if (!log.open(*log_path, false))
    return logTrouble("cannot open the log " + *log_path + ": " + log.error());
  std::vector<UnitVerdict> verdicts;
  std::vector<std::vector<RunRecord>> histories;
  // Histories are asked for only by report, since the table and the CSV do not show them.
  if (!fleetStates(log, master, f.units, verdicts, error,
                   command == "report" ? &histories : nullptr))
    return logTrouble("cannot read the log: " + error);
  LogCommandResult r;
  r.status = statusOf(verdicts);
  if (command == "fleet") {
    r.out = f.csv ? fleetCsv(verdicts) : fleetTable(verdicts);
    return r;
  }
  FleetPageData page;
  page.master = f.master;
  page.master_sha = fileSha256(f.master);
  page.generated = utcNowText();
  page.verdicts = std::move(verdicts);
  page.histories = std::move(histories);
  // Needs page.generated and the moved histories set above. The first ten characters, "2027-01-04"
  // of "2027-01-04T09:30:00Z", make the window end on the day the page names.
  page.days = runsPerDay(page.histories, page.generated.substr(0, 10), 30);
  if (!saveFileAtomic(f.output, fleetPage(page)))
    return logTrouble("cannot write " + f.output + ": " + fileFailureText(errno));
  r.out = "the fleet page for " + f.master + " written to " + f.output + " (" +
          countsLine(countStates(page.verdicts), page.verdicts.size()) + ")\n";
  return r;
}

}  // namespace mrqp
