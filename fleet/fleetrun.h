#pragma once
// Programming a fleet: one master into one radio after another, each with its own A.N.I.
// code (the unit number), through the writer's library (identification, the compatibility
// questions, programming and verification), each run logged; a failed radio asks Retry,
// Skip or Quit, and the end gives a table of every unit.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fleetargs.h"
#include "handlers.h"
#include "personality.h"
#include "runrecord.h"
#include "runrecorder.h"
#include "serialport.h"

namespace mrqp {

inline constexpr int FLEET_ALL_VERIFIED = 0;
inline constexpr int FLEET_NOT_ALL_VERIFIED = 1;
inline constexpr int FLEET_TROUBLE = 2;

inline constexpr const char* MSG_RETRY_SKIP_QUIT = "R Retry, S Skip or Q Quit";

// The fleet's terminal: lines out, keys in.
class FleetConsole {
 public:
  virtual ~FleetConsole() = default;
  virtual void line(std::string_view text) = 0;
  // A line for standard error ("Run not logged: ..."), without the program's name.
  virtual void problem(std::string_view text) = 0;
  // Progress of a transfer on one line that is rewritten.
  virtual void progress(int done, int total) = 0;
  // Waits for one of the keys of choices (lower-case letters; '\r' stands for Enter) and
  // gives it; 0 for Ctrl-C or the end of input.
  virtual char key(std::string_view choices) = 0;
};

// Where the radios are: a port opened for each radio, so that a radio connected after the
// last one was taken away is found afresh.
class FleetPorts {
 public:
  virtual ~FleetPorts() = default;
  // Opens the port for the next radio; false with why.
  virtual bool open(std::string& why) = 0;
  virtual SerialPort& port() = 0;
  virtual void close() = 0;
  virtual std::string device() const = 0;
};

struct FleetUnit {
  int ani = 0;
  bool reached = false;  // false: the fleet ended before this radio
  RunOutcome outcome = RunOutcome::CANCELLED;
  // No backup: the memory could not be read (backup_reason empty) or the backup was not
  // stored in the log (backup_reason says why). The radio is then not written.
  bool backup_failed = false;
  std::string backup_reason;
  bool skipped = false;
  std::optional<int> verify_address;
  std::optional<int> link_address;  // a lost link: the last block sent or received
  // The radio is being backed up or programmed now: a fleet ended meanwhile leaves it
  // interrupted.
  bool in_progress = false;
  int retries = 0;  // how often R was chosen for this radio
  // The unit's last row of the program role (an attempt, or its Skip or Quit) and its last
  // backup, as logged; none when not logged.
  std::optional<std::int64_t> program_run;
  std::optional<std::int64_t> backup_run;
};

struct FleetResult {
  std::vector<FleetUnit> units;
  bool quit = false;  // ended by Q or Ctrl-C
  int status = FLEET_NOT_ALL_VERIFIED;
  // The fleet's session in the log; none when logging is off or the log cannot be written.
  std::optional<std::int64_t> session;
  // Why the fleet was refused before the first radio (status FLEET_TROUBLE); else empty.
  std::string refused;
};

// The whole fleet; the master is loaded and its range checked before. With --backup a log
// that cannot be written refuses the fleet before the first radio, and no radio is written
// before its backup is stored. Every unit leaves rows in the log: its runs, and a row of its
// own when it was skipped or not reached.
// changed, when given, is called with the result so far whenever a unit's outcome may have
// changed: as a radio is taken on (the unit then in progress) and once its outcome is known.
FleetResult runFleet(const FleetArgs& args, const Personality& master, FleetConsole& console,
                     FleetPorts& ports, RunRecorder& recorder,
                     const std::function<void(const FleetResult&)>& changed = {});

// The units of args, none reached yet.
FleetResult fleetUnits(const FleetArgs& args);

// The summary: one line per unit, "UNIT  A.N.I.  RETRIES  OUTCOME".
std::string fleetSummary(const FleetResult& result);

// The closing table as CSV (the export's rules, lines ended by CR LF): unit, outcome, the
// program run's id, retries, the backup run's id.
std::string fleetReportCsv(const FleetResult& result);

// The fleet's first line, "Fleet session 12: MASTER.MQP, A.N.I. 1001-1005" (without a
// session "Fleet (not logged): ..."), and its last, "Fleet session 12 ended: 4 of 5 radios
// verified."
std::string fleetStartLine(const FleetArgs& args, std::optional<std::int64_t> session);
std::string fleetEndLine(const FleetResult& result);

// A unit's outcome as the summary says it.
std::string unitOutcomeText(const FleetUnit& unit);

}  // namespace mrqp
