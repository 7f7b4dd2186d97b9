/*
 * Judges each unit's radio against a master personality and prints the verdicts as a table or as
 * CSV. fleetStates reads a unit's runs newest first, fetches the image of the run that tells what
 * the radio holds, and hands them to decideUnit. runBearing sorts the runs, and MasterImages
 * compares the telling run's image with what the master would send. One MasterImages serves the
 * whole pass, so the master is encoded once per model and capacity and not once per unit.
 * decideUnit does not check the order of the runs, so its callers must keep it.
 */
#include "fleetstate.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "logtext.h"
#include "radiolink.h"
#include "writerids.h"

namespace mrqp {

namespace {

constexpr std::array<RadioModel, 6> MODELS = {
    RadioModel::Scan16, RadioModel::Standard2, RadioModel::Standard8,
    RadioModel::Plus2,  RadioModel::Plus8,     RadioModel::Consolidated,
};

std::optional<RadioModel> modelOfRun(const RunRecord& r) {
  for (RadioModel m : MODELS)
    if (modelName(m) == r.model) return m;
  return std::nullopt;
}

bool isStandardModel(RadioModel m) {
  return m == RadioModel::Standard2 || m == RadioModel::Standard8;
}

// What the deciding run was, in the reason.
std::string tellingReason(const RunRecord& r) {
  if (r.role == RunRole::COMPARE) return "compared";
  if (r.operation == RunOperation::READ)
    return r.role == RunRole::BACKUP ? "read (backup)" : "read";
  return "programmed " + r.file;
}

// Counts characters, not bytes, for the table's columns.
std::size_t shownWidth(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so the mask 0xC0 leaves 0x80 of them and they
  // are not counted: the two bytes C3 A9 of an accented e add one.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string_view unitStateText(UnitState state) {
  switch (state) {
    case UnitState::CURRENT: return "current";
    case UnitState::STALE: return "stale";
    case UnitState::FAILED: return "failed";
    case UnitState::NEVER: return "never";
  }
  return "never";
}

std::optional<RadioImage> MasterImages::imageFor(RadioModel model, int capacity, int unit) {
  // Capacity is part of the key for a Consolidated radio alone; for the other models it is forced
  // to 0, so calls with different capacities share one entry.
  const std::pair<RadioModel, int> key{model, model == RadioModel::Consolidated ? capacity : 0};
  auto it = encoded_.find(key);
  if (it == encoded_.end()) {
    // The master as the fleet programs it: the unit's code set, every channel's transmit
    // Tonegate fix, the questions answered yes.
    Personality p = master_;
    // The first unit to ask is the one encoded, and its code stays in the cached image. Later
    // units get the same entry, which is why the code is written again into a copy below.
    p.ani_code = static_cast<std::uint16_t>(unit);
    std::optional<RadioImage> image;
    const DispatchCase* c = findDispatchCase(model, key.second, p);
    if (c && c->handler != 0) {
      RadioTarget target;
      target.model = model;
      target.capacity = key.second;
      target.tx_fix_mask = TX_FIX_ALL;
      HandlerRun run = runHandler(p, *c, target);
      if (run.handler) image = run.toSend();
    }
    // An empty result is stored too, so a model the master does not fit is looked up once and not
    // again for each unit.
    it = encoded_.emplace(key, image).first;
  }
  if (!it->second) return std::nullopt;
  RadioImage image = *it->second;
  // The A.N.I. code is the one part of the image that differs from unit to unit; the
  // Standard layout carries none.
  if (!isStandardModel(model)) {
    const AniWord ani = makeAniWord(static_cast<std::uint16_t>(unit));
    std::copy(ani.begin(), ani.end(), image.begin() + FH_ANI);
  }
  return image;
}

std::optional<bool> MasterImages::holds(const RunRecord& run, int unit) {
  std::optional<RadioModel> model = modelOfRun(run);
  // A run without an image and one with a short image both end here: the byte loop below indexes
  // run.image up to the expected size, so the sizes must be equal.
  if (!model || run.image.size() != RadioImage().size()) return std::nullopt;
  const int capacity = *model == RadioModel::Consolidated && run.version_byte
                           ? consolidatedCapacity(static_cast<std::uint8_t>(*run.version_byte))
                           : 0;
  std::optional<RadioImage> expected = imageFor(*model, capacity, unit);
  if (!expected) return std::nullopt;
  const std::size_t date = isStandardModel(*model) ? SH_DATE : FH_DATE;
  const std::size_t date_size = isStandardModel(*model) ? SH_DATE_SIZE : FH_DATE_SIZE;
  const bool keeps = *model == RadioModel::Consolidated;
  for (std::size_t i = 0; i < expected->size(); ++i) {
    if (i >= date && i < date + date_size) continue;
    if (keeps && i >= RADIO_KEPT_AREA && i < RADIO_KEPT_AREA + LINK_KEPT_SIZE) continue;
    if ((*expected)[i] != run.image[i]) return false;
  }
  return true;
}

// The operation is looked at before the outcome, because INTERRUPTED or TRANSFER_FAILED counts
// against a program, which may have changed the radio, but says nothing for a read, which writes
// nothing.
RunBearing runBearing(const RunRecord& r) {
  if (r.operation == RunOperation::IDENTIFY) return RunBearing::NONE;
  // A listed run comes without its image; a fetched one must hold all of it.
  const bool whole = r.image.size() == RadioImage().size() || r.image.empty();
  if (r.operation == RunOperation::PROGRAM) {
    switch (r.outcome) {
      case RunOutcome::VERIFIED: return RunBearing::TELLS;
      case RunOutcome::VERIFY_FAILED:
      case RunOutcome::TRANSFER_FAILED:
      case RunOutcome::LINK_LOST: return RunBearing::FAILED_ATTEMPT;
      // Cut off (or still running) once a radio answered: the transfer may have begun.
      case RunOutcome::INTERRUPTED:
        return r.model_code ? RunBearing::FAILED_ATTEMPT : RunBearing::NONE;
      default: return RunBearing::NONE;
    }
  }
  switch (r.outcome) {
    case RunOutcome::READ:
    case RunOutcome::NOT_SAVED:
    case RunOutcome::SAME:
    case RunOutcome::DIFFERENT: return whole && r.model_code ? RunBearing::TELLS : RunBearing::NONE;
    default: return RunBearing::NONE;
  }
}

std::optional<std::size_t> tellingRun(const std::vector<RunRecord>& runs) {
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runBearing(runs[i]) == RunBearing::TELLS) return i;
  return std::nullopt;
}

// The scan stops at the first telling run, so a failure it has noted is newer than that run and
// wins over it. Verify failed (6) followed by verified (5) gives failed on run 6; verified (5)
// followed by transfer failed (4) is judged by the image of run 5. Of several failures the newest
// is kept.
UnitVerdict decideUnit(int unit, const std::vector<RunRecord>& runs, MasterImages& master) {
  UnitVerdict v;
  v.unit = unit;
  std::optional<std::size_t> failed;
  std::optional<std::size_t> telling;
  for (std::size_t i = 0; i < runs.size() && !telling; ++i) {
    RunBearing b = runBearing(runs[i]);
    if (b == RunBearing::FAILED_ATTEMPT && !failed) failed = i;
    if (b == RunBearing::TELLS) telling = i;
  }
  if (failed) {
    v.state = UnitState::FAILED;
    v.run = runs[*failed];
    v.reason = outcomeLine(*v.run);
  } else if (telling) {
    const RunRecord& r = runs[*telling];
    v.run = r;
    std::optional<bool> holds = master.holds(r, unit);
    // No answer from holds counts as stale, not as never: the radio was read or programmed, but
    // its contents are not shown to be the master's.
    v.state = holds.value_or(false) ? UnitState::CURRENT : UnitState::STALE;
    v.reason = tellingReason(r);
    if (!holds) v.reason += " (a " + r.model + " radio, which the master does not fit)";
  } else {
    v.state = UnitState::NEVER;
    if (runs.empty()) {
      v.reason = "not in the log";
    } else {
      v.run = runs.front();
      v.reason = outcomeLine(runs.front());
    }
  }
  if (v.run) v.run->image.clear();
  return v;
}

FleetCounts countStates(const std::vector<UnitVerdict>& verdicts) {
  FleetCounts c;
  for (const UnitVerdict& v : verdicts) {
    switch (v.state) {
      case UnitState::CURRENT: ++c.current; break;
      case UnitState::STALE: ++c.stale; break;
      case UnitState::FAILED: ++c.failed; break;
      case UnitState::NEVER: ++c.never; break;
    }
  }
  return c;
}

bool fleetStates(RunLog& log, const Personality& master, const std::vector<int>& units,
                 std::vector<UnitVerdict>& out, std::string& error,
                 std::vector<std::vector<RunRecord>>* histories) {
  out.clear();
  if (histories) histories->clear();
  MasterImages images(master);
  std::vector<RunRecord> runs;
  for (int unit : units) {
    // The table needs only the runs up to the one that tells; the page needs them all.
    const auto tells = [](const RunRecord& r) { return runBearing(r) == RunBearing::TELLS; };
    // With the predicate the reading can stop at the first telling run; an empty function asks for
    // the full history. Listed runs have no image, and runBearing accepts that, so a read is
    // recognised as telling before its image is fetched.
    if (!log.unitRuns(unit, runs, histories ? std::function<bool(const RunRecord&)>() : tells)) {
      error = log.error();
      return false;
    }
    if (std::optional<std::size_t> t = tellingRun(runs)) {
      std::optional<RunRecord> whole = log.find(runs[*t].id);
      // find gives nothing both when reading fails and when the run is not there; only a non-empty
      // error text makes it a failure. The units decided so far stay in out.
      if (!whole && !log.error().empty()) {
        error = log.error();
        return false;
      }
      if (whole) runs[*t] = std::move(*whole);
    }
    out.push_back(decideUnit(unit, runs, images));
    if (histories) {
      for (RunRecord& r : runs) r.image.clear();
      histories->push_back(runs);
    }
  }
  return true;
}

std::string countsLine(const FleetCounts& c, std::size_t units) {
  return std::to_string(units) + (units == 1 ? " unit: " : " units: ") +
         std::to_string(c.current) + " current, " + std::to_string(c.stale) + " stale, " +
         std::to_string(c.failed) + " failed, " + std::to_string(c.never) + " never";
}

std::string fleetTable(const std::vector<UnitVerdict>& verdicts) {
  constexpr std::size_t COLUMNS = 5;
  std::vector<std::array<std::string, COLUMNS>> rows;
  rows.push_back({"UNIT", "STATE", "TIME (UTC)", "RUN", "REASON"});
  for (const UnitVerdict& v : verdicts) {
    rows.push_back({std::to_string(v.unit), std::string(unitStateText(v.state)),
                    v.run ? v.run->started : "-", v.run ? std::to_string(v.run->id) : "-",
                    shownText(v.reason)});
  }
  std::array<std::size_t, COLUMNS> width{};
  for (const auto& row : rows)
    for (std::size_t i = 0; i < COLUMNS; ++i) width[i] = std::max(width[i], shownWidth(row[i]));
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < COLUMNS; ++i) {
      line += row[i];
      // Pads to the widest cell plus two spaces, the heading counted in: with current as the
      // widest state, stale gets 7 - 5 + 2 = 4 spaces. The last column gets none, so no line ends
      // in padding.
      if (i + 1 < COLUMNS) line += std::string(width[i] - shownWidth(row[i]) + 2, ' ');
    }
    out += line + "\n";
  }
  out += countsLine(countStates(verdicts), verdicts.size()) + "\n";
  return out;
}

std::string fleetCsv(const std::vector<UnitVerdict>& verdicts) {
  std::string out = "unit,state,time,run,reason\r\n";
  for (const UnitVerdict& v : verdicts) {
    out += std::to_string(v.unit) + "," + std::string(unitStateText(v.state)) + "," +
           csvCell(v.run ? v.run->started : "") + "," + (v.run ? std::to_string(v.run->id) : "") +
           "," + csvCell(v.reason) + "\r\n";
  }
  return out;
}

}  // namespace mrqp
