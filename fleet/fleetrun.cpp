#include "fleetrun.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <map>

#include "dispatch.h"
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
  RememberedYes(WriterUi& inner, std::map<std::string, bool>& yes) : inner_(inner), yes_(yes) {}
  void standby(std::string_view text) override { inner_.standby(text); }
  void failure(std::string_view text) override { inner_.failure(text); }
  void progress(int done, int total) override { inner_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override {
    std::string key = std::string(text) + "\n" + std::string(second_text);
    if (yes_.count(key)) return true;
    bool y = inner_.askYesNo(text, second_text);
    if (y) yes_[key] = true;
    return y;
  }
  void notice(std::string_view text) override { inner_.notice(text); }
  void waitNotice(std::string_view text, std::string_view second_text) override {
    inner_.waitNotice(text, second_text);
  }
  bool askStandbyYesNo(std::string_view text) override {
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

std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return programmingDate(local);
}

void tellNotLogged(FleetConsole& console, const std::string& why) {
  if (!why.empty()) console.line(std::string(MSG_RUN_NOT_LOGGED) + " " + why);
}

// The radio's memory into the log before it is written; false when it could not be read.
bool backUpRadio(FleetConsole& console, FleetPorts& ports, RunRecorder& recorder) {
  recorder.start("mrqpfleet", RunOperation::READ, ports.device());
  recorder.checkpoint();
  LineReaderUi lines(console);
  RecordingReaderUi seen(lines);
  ReaderState rs;
  SerialPort& port = ports.port();
  RadioLink link(port, seen);
  const bool read = readRadioMemory(rs, link, port, seen);
  closeReaderLink(link, port);
  fillReaderRecord(rs, seen, recorder.record());
  recorder.record().outcome = readerRunOutcome(rs, seen, read ? 1 : 0);
  tellNotLogged(console, recorder.finish(read ? 1 : 0));
  return read;
}

struct FleetState {
  std::optional<RadioModel> first_model;
  std::map<std::string, bool> yes;
  bool quit = false;
};

// One radio: the writer's sequence over the master with the unit's code.
void programUnit(const FleetArgs& args, const Personality& master, int index, int count,
                 FleetUnit& unit, FleetState& fs, FleetConsole& console, FleetPorts& ports,
                 RunRecorder& recorder) {
  recorder.start("mrqpfleet", RunOperation::PROGRAM, ports.device());
  recorder.record().file = args.master;
  recorder.record().ani = unit.ani;
  recorder.checkpoint();
  LineWriterUi lines(console, fs.quit);
  RememberedYes remembered(lines, fs.yes);
  RecordingWriterUi seen(remembered);
  WriterState s;
  s.args.personality_path = args.master;
  s.args.tx_fix_mask.fill('F');
  s.personality_path = args.master;
  s.personality = master;
  s.personality.ani_code = static_cast<std::uint16_t>(unit.ani);
  s.keep_file = true;
  s.today = todayText();
  setLastProgrammed(s.personality, s.today);
  s.on_image_built = [&] {
    fillWriterRecord(s, seen, recorder.record());
    recorder.checkpoint();
  };
  SerialPort& port = ports.port();
  RadioLink link(port, seen);
  int status = WT_NOT_ATTEMPTED;
  bool other_model_declined = false;
  if (s.personality.alt_ref_osc == 0 || seen.askStandbyYesNo(MSG_ALT_REF_QUESTION)) {
    RadioModel model = identifyRadioModel(s, link, port, seen);
    s.model = model;
    if (model != RadioModel::NoRadio) {
      if (!fs.first_model) fs.first_model = model;
      bool go = true;
      if (model != *fs.first_model) {
        // Another model: its questions are asked afresh, after the user agrees to go on.
        fs.yes.clear();
        go = lines.ask("Radio " + std::to_string(index) + " of " + std::to_string(count) +
                       " is a " + std::string(modelName(model)) + ", the first was a " +
                       std::string(modelName(*fs.first_model)) + ". Program it?");
        other_model_declined = !go;
        if (go) fs.first_model = model;
      }
      if (go) status = programIdentifiedRadio(s, model, link, port, seen);
    }
  }
  link.closeLink();
  port.waitHundredths(LINK_CLOSE_PAUSE);
  fillWriterRecord(s, seen, recorder.record());
  RunRecord& r = recorder.record();
  r.outcome = other_model_declined ? RunOutcome::WRONG_MODEL : writerRunOutcome(s, seen, status);
  tellNotLogged(console, recorder.finish(status));
  unit.outcome = r.outcome;
  unit.verify_address = r.verify_address;
  unit.link_address = r.link_address;
}

}  // namespace

std::string unitOutcomeText(const FleetUnit& unit) {
  if (!unit.reached) return "not programmed";
  if (unit.backup_failed) return "backup failed, not programmed";
  std::string text(outcomeText(unit.outcome));
  const std::optional<int> address =
      unit.outcome == RunOutcome::VERIFY_FAILED ? unit.verify_address
      : unit.outcome == RunOutcome::LINK_LOST   ? unit.link_address
                                                : std::nullopt;
  if (address) {
    char at[16];
    std::snprintf(at, sizeof at, " at 0x%04X", static_cast<unsigned>(*address));
    text += at;
  }
  return text;
}

FleetResult runFleet(const FleetArgs& args, const Personality& master, FleetConsole& console,
                     FleetPorts& ports, RunRecorder& recorder) {
  FleetResult result;
  const int count = args.last_ani - args.first_ani + 1;
  for (int i = 0; i < count; ++i) {
    FleetUnit unit;
    unit.ani = args.first_ani + i;
    result.units.push_back(unit);
  }
  FleetState fs;
  for (int i = 0; i < count && !fs.quit; ++i) {
    FleetUnit& unit = result.units[static_cast<std::size_t>(i)];
    for (;;) {
      console.line(connectPrompt(i + 1, count, unit.ani));
      if (console.key("\r") == 0) {
        fs.quit = true;
        break;
      }
      unit.reached = true;
      unit.backup_failed = false;
      std::string why;
      if (!ports.open(why)) {
        console.line(std::string(MSG_COMM_INIT_FAILED) + " " + why);
        unit.outcome = RunOutcome::NO_RADIO;
      } else {
        if (args.backup && !backUpRadio(console, ports, recorder)) {
          unit.backup_failed = true;
          unit.outcome = RunOutcome::TRANSFER_FAILED;
        } else {
          programUnit(args, master, i + 1, count, unit, fs, console, ports, recorder);
        }
        ports.close();
      }
      console.line("Radio " + std::to_string(i + 1) + " of " + std::to_string(count) +
                   " (A.N.I. " + std::to_string(unit.ani) + "): " + unitOutcomeText(unit));
      if (unit.outcome == RunOutcome::VERIFIED && !unit.backup_failed) break;
      if (fs.quit) break;
      console.line(MSG_RETRY_SKIP_QUIT);
      char k = console.key("rsq");
      if (k == 'r') continue;
      if (k != 's') fs.quit = true;
      break;
    }
  }
  result.quit = fs.quit;
  bool all = true;
  for (const FleetUnit& u : result.units)
    if (!u.reached || u.backup_failed || u.outcome != RunOutcome::VERIFIED) all = false;
  result.status = all ? FLEET_ALL_VERIFIED : FLEET_NOT_ALL_VERIFIED;
  return result;
}

std::string fleetSummary(const FleetResult& result) {
  const std::string count = std::to_string(result.units.size());
  std::vector<std::array<std::string, 3>> rows;
  rows.push_back({"UNIT", "A.N.I.", "OUTCOME"});
  for (std::size_t i = 0; i < result.units.size(); ++i) {
    const FleetUnit& u = result.units[i];
    rows.push_back({std::to_string(i + 1) + " of " + count, std::to_string(u.ani),
                    unitOutcomeText(u)});
  }
  std::size_t w0 = 0, w1 = 0;
  for (const auto& row : rows) {
    w0 = std::max(w0, row[0].size());
    w1 = std::max(w1, row[1].size());
  }
  std::string out;
  for (const auto& row : rows) {
    out += row[0] + std::string(w0 - row[0].size() + 2, ' ') + row[1] +
           std::string(w1 - row[1].size() + 2, ' ') + row[2] + '\n';
  }
  return out;
}

}  // namespace mrqp
