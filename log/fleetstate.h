#pragma once
// The fleet's state, unit by unit: whether the radio of each unit holds what a master gives
// for it. The newest run of the unit that tells what its radio holds (a verified program, a
// read, a compare) decides, by the image's value: current when it is the image the master
// gives for that radio's model with the unit's A.N.I. code, apart from the programming date;
// stale when it is another; failed when a program attempt after it failed; never when no run
// of the unit tells anything.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "handlers.h"
#include "personality.h"
#include "radioimage.h"
#include "runlog.h"
#include "runrecord.h"

namespace mrqp {

enum class UnitState { CURRENT, STALE, FAILED, NEVER };

// "current", "stale", "failed", "never".
std::string_view unitStateText(UnitState state);

struct UnitVerdict {
  int unit = 0;
  UnitState state = UnitState::NEVER;
  std::optional<RunRecord> run;  // the run that decides, without its image; none for never
  std::string reason;            // "programmed OLD.MQP", "read", "link lost", ...
};

// The images a master gives: encoded once per model (and Consolidated capacity) as the
// fleet programs it, the unit's A.N.I. code set into each.
class MasterImages {
 public:
  explicit MasterImages(const Personality& master) : master_(master) {}
  // The 512 bytes the fleet sends to a radio of the model for the unit; nullopt when the
  // master fits no handler for that radio.
  std::optional<RadioImage> imageFor(RadioModel model, int capacity, int unit);
  // Whether the run's image is that image, the programming date (and on a Consolidated radio
  // the 16 bytes it keeps of its own) left out; nullopt when the run names no model the
  // master fits, or holds no whole image.
  std::optional<bool> holds(const RunRecord& run, int unit);

 private:
  Personality master_;
  std::map<std::pair<RadioModel, int>, std::optional<RadioImage>> encoded_;
};

// How a run bears on what the radio of its unit holds.
enum class RunBearing {
  TELLS,           // a verified program, a read or a compare with the memory read
  FAILED_ATTEMPT,  // a program whose transfer or verify failed or was cut off
  NONE,            // nothing was written and nothing read
};
RunBearing runBearing(const RunRecord& r);

// The index in runs (newest first) of the run that tells what the radio holds, which
// decideUnit needs with its image; nullopt when none does.
std::optional<std::size_t> tellingRun(const std::vector<RunRecord>& runs);

// The unit's state from its runs, newest first, the telling run with its image.
UnitVerdict decideUnit(int unit, const std::vector<RunRecord>& runs, MasterImages& master);

struct FleetCounts {
  int current = 0;
  int stale = 0;
  int failed = 0;
  int never = 0;
};
FleetCounts countStates(const std::vector<UnitVerdict>& verdicts);

// Every unit of units, in that order, over the log: each unit's runs read through its index,
// only the deciding run's image fetched; histories, when given, gets each unit's runs
// (newest first, without images). False with the log's error on failure.
bool fleetStates(RunLog& log, const Personality& master, const std::vector<int>& units,
                 std::vector<UnitVerdict>& out, std::string& error,
                 std::vector<std::vector<RunRecord>>* histories = nullptr);

// "30 units: 12 current, 10 stale, 3 failed, 5 never"
std::string countsLine(const FleetCounts& counts, std::size_t units);

// One line per unit (unit, state, time and id of the deciding run, reason), columns aligned,
// then the counts line. Logged text is shown with its control characters escaped.
std::string fleetTable(const std::vector<UnitVerdict>& verdicts);
// The heading and one row per unit, by the CSV export's rules, lines ended by CR LF.
std::string fleetCsv(const std::vector<UnitVerdict>& verdicts);


}  // namespace mrqp
