/*
 * Takes a fleet's radios one at a time: it prompts, stores a backup if asked, programs the radio
 * with the master under the unit's own code, and offers retry, skip or quit unless the radio
 * verified. What must outlast one radio is in FleetState: the session, the remembered answers, the
 * model and the quit flag that the questions can set. The port is opened and closed for each
 * attempt. One recorder serves all the runs, so a run's id has to be copied to its unit before the
 * next run starts. The text functions only read the finished or partial result.
 */
#include "fleetrun.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <map>

#include "dispatch.h"
#include "logtext.h"
#include "unitlist.h"
#include "encoder.h"
#include "reader.h"
#include "readerlog.h"
#include "writer.h"
#include "writerids.h"
#include "writerlog.h"

namespace mrqp {

namespace {

// The writer's boxes as lines. A question waits for Y or N; Ctrl-C answers N and ends the
// fleet after this radio.
class LineWriterUi final : public WriterUi {
 public:
  // quit refers to the flag in FleetState, so a Ctrl-C during a question is still seen after this
  // object is gone.
  LineWriterUi(FleetConsole& console, bool& quit) : console_(console), quit_(quit) {}
  void standby(std::string_view text) override { console_.line(text); }
  void failure(std::string_view text) override { console_.line(text); }
  void progress(int done, int total) override { console_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override {
    std::string q(text);
    if (!second_text.empty()) q += " " + std::string(second_text);
    return ask(q);
  }
  void notice(std::string_view text) override { console_.line(text); }
  void waitNotice(std::string_view text, std::string_view second_text) override {
    console_.line(second_text.empty() ? std::string(text)
                                      : std::string(text) + " " + std::string(second_text));
  }
  bool askStandbyYesNo(std::string_view text) override { return ask(std::string(text)); }
  void consoleWait(std::string_view text) override { console_.line(text); }

  bool ask(const std::string& question) {
    console_.line(question + " (Y/N)");
    char k = console_.key("yn");
    // The flag does not break off the radio in hand. The question is answered with no, and
    // runFleet looks at the flag afterwards.
    if (k == 0) quit_ = true;
    return k == 'y';
  }

 private:
  FleetConsole& console_;
  bool& quit_;
};

// The same questions for every radio of the first radio's model: a Y is given once and kept.
class RememberedYes final : public WriterUi {
 public:
  // The map belongs to the fleet and not to this object, which is made anew for each radio; that
  // is how an answer carries over.
  RememberedYes(WriterUi& inner, std::map<std::string, bool>& yes) : inner_(inner), yes_(yes) {}
  void standby(std::string_view text) override { inner_.standby(text); }
  void failure(std::string_view text) override { inner_.failure(text); }
  void progress(int done, int total) override { inner_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override {
    // The line break keeps the two texts apart, so that ab with c and a with bc do not share an
    // answer.
    std::string key = std::string(text) + "\n" + std::string(second_text);
    if (yes_.count(key)) return true;
    bool y = inner_.askYesNo(text, second_text);
    // A no is not kept, so the next radio asks again.
    if (y) yes_[key] = true;
    return y;
  }
  void notice(std::string_view text) override { inner_.notice(text); }
  void waitNotice(std::string_view text, std::string_view second_text) override {
    inner_.waitNotice(text, second_text);
  }
  bool askStandbyYesNo(std::string_view text) override {
    // This key has no line break added, so a yes given here does not answer an askYesNo with the
    // same text.
    std::string key(text);
    if (yes_.count(key)) return true;
    bool y = inner_.askStandbyYesNo(text);
    if (y) yes_[key] = true;
    return y;
  }
  void consoleWait(std::string_view text) override { inner_.consoleWait(text); }

 private:
  WriterUi& inner_;
  std::map<std::string, bool>& yes_;
};

class LineReaderUi final : public ReaderUi {
 public:
  explicit LineReaderUi(FleetConsole& console) : console_(console) {}
  void standby(std::string_view text) override { console_.line(text); }
  void failure(std::string_view text) override { console_.line(text); }
  void progress(int done, int total) override { console_.progress(done, total); }
  bool askOverwrite(std::string_view) override { return true; }  // nothing is written
  void waitNotice(std::string_view text, std::string_view second_text) override {
    console_.line(second_text.empty() ? std::string(text)
                                      : std::string(text) + " " + std::string(second_text));
  }

 private:
  FleetConsole& console_;
};

// Taken anew for each radio, in local time, so a fleet that runs past midnight gets the new date
// from then on.
std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return programmingDate(local);
}

// An empty why means that there is nothing to tell. A failed log entry is reported here but does
// not stop the fleet.
void tellNotLogged(FleetConsole& console, const std::string& why) {
  if (!why.empty()) console.problem(std::string(MSG_RUN_NOT_LOGGED) + " " + why);
}

// The id of the recorder's run when it is in the log.
std::optional<std::int64_t> loggedId(RunRecorder& recorder) {
  const std::int64_t id = recorder.record().id;
  // An id of zero or less stands for a run without a row.
  return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

// The fleet's part of every row: the session and the unit.
void markFleetRun(RunRecorder& recorder, std::optional<std::int64_t> session, int unit) {
  // Called after start and before the first checkpoint or finish, so that the row carries the
  // session and unit from its first saving on.
  recorder.record().session = session;
  recorder.record().unit = unit;
}

// Both failures keep the radio from being programmed; only NOT_STORED brings a reason that is
// shown with the outcome.
enum class Backup { STORED, NOT_READ, NOT_STORED };

// The radio's memory into the log before it is written. It counts as taken only once its
// row is finished and read back with the same image; why says what kept it from the log.
Backup backUpRadio(FleetConsole& console, FleetPorts& ports, RunRecorder& recorder,
                   std::optional<std::int64_t> session, const FleetUnit& unit,
                   std::optional<int>& ani_before, std::string& why) {
  recorder.start("mrqpfleet", RunOperation::READ, ports.device());
  recorder.record().role = RunRole::BACKUP;
  markFleetRun(recorder, session, unit.ani);
  recorder.checkpoint();
  LineReaderUi lines(console);
  // The reader talks to seen and not to lines, because the record and the outcome are worked out
  // from seen afterwards.
  RecordingReaderUi seen(lines);
  ReaderState rs;
  SerialPort& port = ports.port();
  RadioLink link(port, seen);
  const bool read = readRadioMemory(rs, link, port, seen);
  // Closed whether or not the read went through, as the writer opens a link of its own on the same
  // port.
  closeReaderLink(link, port);
  RunRecord& r = recorder.record();
  fillReaderRecord(rs, seen, r);
  // Filed under the unit it protects; the code the radio held is kept beside.
  ani_before = read ? r.ani : std::nullopt;
  r.ani_before = ani_before;
  // This overwrites the code read from the radio, so that code had to be copied first. A radio
  // holding 12345 that is to become unit 1007 is filed with ani 1007 and ani_before 12345.
  r.ani = unit.ani;
  r.outcome = readerRunOutcome(rs, seen, read ? 1 : 0);
  why = recorder.finish(read ? 1 : 0);
  tellNotLogged(console, why);
  if (!read) return Backup::NOT_READ;
  // The row is read back only when finish gave no reason. If that check fails, why holds its
  // reason for the caller.
  if (!why.empty() || !recorder.confirmStored(why)) return Backup::NOT_STORED;
  return Backup::STORED;
}

// A row of its own for a unit that was skipped or never reached.
void logUnitLeft(const FleetArgs& args, FleetUnit& unit, RunOutcome outcome,
                 std::optional<std::int64_t> session, FleetConsole& console, FleetPorts& ports,
                 RunRecorder& recorder) {
  recorder.start("mrqpfleet", RunOperation::PROGRAM, ports.device());
  markFleetRun(recorder, session, unit.ani);
  recorder.record().file = args.master;
  recorder.record().ani = unit.ani;
  recorder.record().outcome = outcome;
  tellNotLogged(console, recorder.finish(WT_NOT_ATTEMPTED));
  // Replaces the id of an earlier failed attempt, so the unit ends up pointing at the row that
  // says it was left.
  unit.program_run = loggedId(recorder);
}

// Lives for one call of runFleet. first_model is empty until a radio has been identified, and
// moves on when the user accepts another model.
struct FleetState {
  std::optional<RadioModel> first_model;
  std::map<std::string, bool> yes;
  bool quit = false;
  std::optional<std::int64_t> session;
};

// One radio: the writer's sequence over the master with the unit's code.
void programUnit(const FleetArgs& args, const Personality& master, int index, int count,
                 FleetUnit& unit, FleetState& fs, FleetConsole& console, FleetPorts& ports,
                 RunRecorder& recorder, std::optional<int> ani_before) {
  // Each attempt gets a row of its own, begun before the radio is addressed and finished on every
  // path below, whether it was declined, not found or programmed.
  recorder.start("mrqpfleet", RunOperation::PROGRAM, ports.device());
  markFleetRun(recorder, fs.session, unit.ani);
  recorder.record().file = args.master;
  recorder.record().ani = unit.ani;
  recorder.record().ani_before = ani_before;
  recorder.checkpoint();
  LineWriterUi lines(console, fs.quit);
  RememberedYes remembered(lines, fs.yes);
  // Three layers: seen takes each question first, remembered answers it if a yes is on file, and
  // only then does lines put it to the user. Remembered answers therefore still pass through the
  // recording layer.
  RecordingWriterUi seen(remembered);
  WriterState s;
  s.args.personality_path = args.master;
  s.args.tx_fix_mask.fill('F');
  s.personality_path = args.master;
  s.personality = master;
  // Code and date are set on this copy, so the next unit starts again from the unchanged master.
  s.personality.ani_code = static_cast<std::uint16_t>(unit.ani);
  s.keep_file = true;
  s.today = todayText();
  setLastProgrammed(s.personality, s.today);
  // The callback refers to s and seen, so it must not run after this function returns. It
  // refreshes the row in the middle of the run, before the outcome is known.
  s.on_image_built = [&] {
    fillWriterRecord(s, seen, recorder.record());
    recorder.checkpoint();
  };
  SerialPort& port = ports.port();
  RadioLink link(port, seen);
  // Stays so when the reference question is declined, no radio answers or another model is turned
  // down.
  int status = WT_NOT_ATTEMPTED;
  bool other_model_declined = false;
  // Asked only when the master has the alternate reference set, and before the radio is
  // identified; a no skips the identification too.
  if (s.personality.alt_ref_osc == 0 || seen.askStandbyYesNo(MSG_ALT_REF_QUESTION)) {
    RadioModel model = identifyRadioModel(s, link, port, seen);
    s.model = model;
    if (model != RadioModel::NoRadio) {
      if (!fs.first_model) fs.first_model = model;
      bool go = true;
      if (model != *fs.first_model) {
        // Another model: its questions are asked afresh, after the user agrees to go on.
        fs.yes.clear();
        // Put to lines directly, so the answer is not remembered and each further change of model
        // is asked about. The kept answers are already gone by now, even if this one is no.
        go = lines.ask("Radio " + std::to_string(index) + " of " + std::to_string(count) +
                       " is a " + std::string(modelName(model)) + ", the first was a " +
                       std::string(modelName(*fs.first_model)) + ". Program it?");
        other_model_declined = !go;
        // From here on the accepted model is the one to match, and going back to the earlier one
        // asks again.
        if (go) fs.first_model = model;
      }
      if (go) status = programIdentifiedRadio(s, model, link, port, seen);
    }
  }
  link.closeLink();
  port.waitHundredths(LINK_CLOSE_PAUSE);
  // Filled once more after the link is closed, so that the row also holds what happened since the
  // image was built.
  fillWriterRecord(s, seen, recorder.record());
  RunRecord& r = recorder.record();
  // A declined model needs its own outcome, since the status alone would not tell it from other
  // runs that were not attempted.
  r.outcome = other_model_declined ? RunOutcome::WRONG_MODEL : writerRunOutcome(s, seen, status);
  tellNotLogged(console, recorder.finish(status));
  // Copied out now because r refers to the recorder's current record, which the next run takes
  // over.
  unit.outcome = r.outcome;
  unit.verify_address = r.verify_address;
  unit.link_address = r.link_address;
  unit.program_run = loggedId(recorder);
}

}  // namespace

std::string unitOutcomeText(const FleetUnit& unit) {
  // The order of the tests matters. A unit in progress is already marked reached and may hold an
  // outcome from an earlier attempt, so it is tested first; a failed backup comes before the
  // outcome, which for it is only a stand-by value.
  if (unit.in_progress) return "interrupted";
  if (!unit.reached) return "not programmed";
  if (unit.backup_failed && !unit.backup_reason.empty())
    return "backup not stored: " + unit.backup_reason;
  if (unit.backup_failed) return "backup failed, not programmed";
  std::string text(outcomeText(unit.outcome));
  // An address is shown only for the outcome it belongs to, so one left in the other member is not
  // printed.
  const std::optional<int> address =
      unit.outcome == RunOutcome::VERIFY_FAILED ? unit.verify_address
      : unit.outcome == RunOutcome::LINK_LOST   ? unit.link_address
                                                : std::nullopt;
  if (address) {
    // Room for the 6 characters of the prefix, up to 8 hex digits and the ending zero, 15 in all.
    // Address 26 gives 0x001A.
    char at[16];
    std::snprintf(at, sizeof at, " at 0x%04X", static_cast<unsigned>(*address));
    text += at;
  }
  return text;
}

// Every unit is listed from the start, so a report made halfway also names those still to come.
FleetResult fleetUnits(const FleetArgs& args) {
  FleetResult result;
  for (int ani : args.units) {
    FleetUnit unit;
    unit.ani = ani;
    result.units.push_back(unit);
  }
  return result;
}

FleetResult runFleet(const FleetArgs& args, const Personality& master, FleetConsole& console,
                     FleetPorts& ports, RunRecorder& recorder,
                     const std::function<void(const FleetResult&)>& changed) {
  FleetResult result = fleetUnits(args);
  const int count = static_cast<int>(result.units.size());
  const auto tell = [&] {
    if (changed) changed(result);
  };
  // A backup that cannot be stored would leave every radio unprotected: refused at once.
  std::string why;
  // Only --backup makes the log a condition. Without it the fleet goes on and merely says that it
  // is not logged.
  if (args.backup && !recorder.openLog(why)) {
    result.status = FLEET_TROUBLE;
    result.refused = "--backup needs a fleet log that can be written: " + why;
    return result;
  }
  FleetState fs;
  fs.session = recorder.newSession("mrqpfleet", args.master, why);
  tellNotLogged(console, why);
  result.session = fs.session;
  console.line(fleetStartLine(args, fs.session));
  for (int i = 0; i < count && !fs.quit; ++i) {
    // The reference holds through all attempts because no unit is added to the list after
    // fleetUnits.
    FleetUnit& unit = result.units[static_cast<std::size_t>(i)];
    // Each round is one attempt at the same unit; retry is the only way back to the top.
    for (;;) {
      console.line(connectPrompt(i + 1, count, unit.ani));
      // Quitting at the first prompt leaves the unit unreached, and the loop at the end logs it.
      // At a retry prompt the unit keeps the result of the attempt before.
      if (console.key("\r") == 0) {
        fs.quit = true;
        break;
      }
      unit.reached = true;
      // Clears what the last attempt left, or a retry that succeeds would still read as a failed
      // backup.
      unit.backup_failed = false;
      unit.backup_reason.clear();
      unit.in_progress = true;
      // Told before the port is opened: if the program ends during the attempt, the last state
      // passed on reads interrupted.
      tell();
      std::string open_why;
      if (!ports.open(open_why)) {
        console.line(std::string(MSG_COMM_INIT_FAILED) + " " + open_why);
        unit.outcome = RunOutcome::NO_RADIO;
      } else {
        std::optional<int> ani_before;
        // Without --backup this value stands, and the radio is programmed directly.
        Backup backup = Backup::STORED;
        std::string backup_why;
        if (args.backup) {
          backup = backUpRadio(console, ports, recorder, fs.session, unit, ani_before, backup_why);
          // Has to come before programUnit, which starts a new run in the same recorder.
          unit.backup_run = loggedId(recorder);
        }
        if (backup == Backup::STORED) {
          programUnit(args, master, i + 1, count, unit, fs, console, ports, recorder, ani_before);
        } else {
          unit.backup_failed = true;
          if (backup == Backup::NOT_STORED) unit.backup_reason = backup_why;
          // Keeps the unit from counting as verified; the text shown comes from backup_failed.
          unit.outcome = RunOutcome::TRANSFER_FAILED;
        }
        ports.close();
      }
      // Cleared before the line below is made, which would otherwise read interrupted.
      unit.in_progress = false;
      tell();
      console.line("Radio " + std::to_string(i + 1) + " of " + std::to_string(count) +
                   " (A.N.I. " + std::to_string(unit.ani) + "): " + unitOutcomeText(unit));
      if (unit.outcome == RunOutcome::VERIFIED && !unit.backup_failed) break;
      // Quit is the default, so a Ctrl-C during a question goes straight to the last branch
      // without showing the menu. A key of 0 at the menu ends there too.
      char k = 'q';
      if (!fs.quit) {
        console.line(MSG_RETRY_SKIP_QUIT);
        k = console.key("rsq");
      }
      if (k == 'r') {
        // Counts repeats only, so a unit verified at the first attempt has 0.
        ++unit.retries;
        continue;
      }
      if (k == 's') {
        unit.skipped = true;
        // SKIPPED goes into the log row only; the unit keeps the outcome of its last attempt for
        // the summary.
        logUnitLeft(args, unit, RunOutcome::SKIPPED, fs.session, console, ports, recorder);
      } else {
        // Quit (or Ctrl-C) leaves this radio unprogrammed as well as those after it.
        fs.quit = true;
        logUnitLeft(args, unit, RunOutcome::NOT_REACHED, fs.session, console, ports, recorder);
      }
      tell();
      break;
    }
  }
  // The units the fleet never came to are in the log as well.
  for (FleetUnit& u : result.units)
    if (!u.reached) logUnitLeft(args, u, RunOutcome::NOT_REACHED, fs.session, console, ports, recorder);
  result.quit = fs.quit;
  // A skipped or unreached unit counts against the fleet just like a failed one.
  bool all = true;
  for (const FleetUnit& u : result.units)
    if (!u.reached || u.backup_failed || u.outcome != RunOutcome::VERIFIED) all = false;
  result.status = all ? FLEET_ALL_VERIFIED : FLEET_NOT_ALL_VERIFIED;
  return result;
}

std::string fleetStartLine(const FleetArgs& args, std::optional<std::int64_t> session) {
  const std::string range = unitListText(args.units);
  return (session ? "Fleet session " + std::to_string(*session) : std::string("Fleet (not logged)")) +
         ": " + args.master + ", A.N.I. " + range;
}

// Counts by the same three conditions as the status in runFleet, so the line and the exit status
// agree.
std::string fleetEndLine(const FleetResult& result) {
  int verified = 0;
  for (const FleetUnit& u : result.units)
    if (u.reached && !u.backup_failed && u.outcome == RunOutcome::VERIFIED) ++verified;
  return (result.session ? "Fleet session " + std::to_string(*result.session)
                         : std::string("Fleet (not logged)")) +
         " ended: " + std::to_string(verified) + " of " + std::to_string(result.units.size()) +
         " radios verified.";
}

std::string fleetSummary(const FleetResult& result) {
  const std::string count = std::to_string(result.units.size());
  constexpr std::size_t COLUMNS = 4;
  std::vector<std::array<std::string, COLUMNS>> rows;
  rows.push_back({"UNIT", "A.N.I.", "RETRIES", "OUTCOME"});
  for (std::size_t i = 0; i < result.units.size(); ++i) {
    const FleetUnit& u = result.units[i];
    rows.push_back({std::to_string(i + 1) + " of " + count, std::to_string(u.ani),
                    std::to_string(u.retries), unitOutcomeText(u)});
  }
  // The header row is measured with the rest. In the RETRIES column, 7 wide, a 0 is followed by 7
  // - 1 + 2 = 8 blanks.
  std::array<std::size_t, COLUMNS> width{};
  for (const auto& row : rows)
    for (std::size_t c = 0; c < COLUMNS; ++c) width[c] = std::max(width[c], row[c].size());
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c + 1 < COLUMNS; ++c)
      out += row[c] + std::string(width[c] - row[c].size() + 2, ' ');
    // The last column is not padded, so lines do not end in blanks.
    out += row[COLUMNS - 1] + '\n';
  }
  return out;
}

// The unit column holds the A.N.I. code here, not the position as in the summary. A run that was
// not logged leaves its cell empty.
std::string fleetReportCsv(const FleetResult& result) {
  const auto id = [](const std::optional<std::int64_t>& v) {
    return v ? std::to_string(*v) : std::string();
  };
  std::string out = "unit,outcome,program_run,retries,backup_run\r\n";
  for (const FleetUnit& u : result.units) {
    // The outcome goes through csvCell because it can hold a comma, as in "backup failed, not
    // programmed".
    out += std::to_string(u.ani) + "," + csvCell(unitOutcomeText(u)) + "," + id(u.program_run) +
           "," + std::to_string(u.retries) + "," + id(u.backup_run) + "\r\n";
  }
  return out;
}

}  // namespace mrqp
