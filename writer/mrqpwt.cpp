// mrqpwt: programs a personality into the radio on the programming cable and verifies it.
//   mrqpwt PERSONALITY TXTGSW_FIX|NO_TXTGSW_FIX MASK [LOGGED_NAME]
//   mrqpwt NONE RADIO_VER_ID MASK

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "closinglines.h"
#include "consolekeys.h"
#include "personality.h"
#include "progargs.h"
#include "messagebox.h"
#include "radioui.h"
#include "runrecorder.h"
#include "screen.h"
#include "serialport.h"
#include "writer.h"
#include "writerlog.h"

namespace {

// One character from standard input, taken as it is typed (no Enter needed, no echo); the
// rest of a key's sequence is dropped. An end of input ends the wait.
void readOneCharacter() {
  mrqp::ConsoleKeys keys(false);
  unsigned char c = 0;
  (void)keys.readByte(c);
  keys.dropTypeAhead();
}

class ScreenWriterUi final : public mrqp::WriterUi {
 public:
  // Under the menu a line for the terminal goes into a box: the menu's screen comes back as
  // soon as this program ends and would leave the line in the shell, unseen.
  explicit ScreenWriterUi(bool under_menu) : under_menu_(under_menu) {}
  void standby(std::string_view text) override { ui_.standby(text); }
  void failure(std::string_view text) override { ui_.failure(text); }
  void progress(int done, int total) override { ui_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override {
    return ui_.askYesNo(mrqp::MB_YES_NO, text, second_text);
  }
  void notice(std::string_view text) override { ui_.waitNotice(text); }
  void waitNotice(std::string_view text, std::string_view second_text) override {
    ui_.waitNotice(text, second_text);
  }
  bool askStandbyYesNo(std::string_view text) override {
    // The question names its keys itself; the box prompts for the choice as every question
    // of the suite does (never a stand-by line over a question).
    return ui_.askYesNo(mrqp::MB_CHOICE, text);
  }
  bool stopRequested() override { return ui_.stopRequested(); }
  void consoleWait(std::string_view text) override {
    if (under_menu_) {
      ui_.waitNotice(text);
      return;
    }
    // The line goes to the terminal itself, not into whatever box the screen shows; the
    // screen comes back after the key.
    mrqp::leaveScreenForChild();
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
    readOneCharacter();
    mrqp::returnFromChild();
  }

 private:
  bool under_menu_;
  mrqp::ScreenRadioUi ui_;
};

}  // namespace

const mrqp::ProgramUsage USAGE = {
    "mrqpwt",
    "usage: mrqpwt PERSONALITY TXTGSW_FIX|NO_TXTGSW_FIX MASK [LOGGED_NAME]\n"
    "       mrqpwt NONE RADIO_VER_ID MASK\n",
    "Programs the radio on COM1 or COM2 (mrqp.ovr; devices MRQP_COM1, MRQP_COM2)\n"
    "and verifies it. MASK: 16 characters, F = transmit Tonegate fix. LOGGED_NAME:\n"
    "the name the fleet log keeps for the personality (default PERSONALITY).\n"
    "Exit status: 1 programmed and verified, 0 not attempted, 2 no such personality\n"
    "file, 3 the transfer or the verification failed, or the link to the radio was\n"
    "lost.\n",
};

namespace {

// What the screen layer's quit at the too-small notice (F10, Esc, q, Ctrl-C: the program ends
// there with status 0) needs to log the run as it stands.
struct QuitWatch {
  mrqp::WriterState* state = nullptr;
  mrqp::RecordingWriterUi* seen = nullptr;
  mrqp::RunRecorder* recorder = nullptr;
  mrqp::RadioLink* link = nullptr;
  mrqp::SerialPort* port = nullptr;
};
QuitWatch quit_watch;

// A run left at the notice of a lost link or a failed verification is logged as that and
// ends with the status of a failed transfer, not the notice's "nothing done"; one left before
// the first byte of the personality was sent is logged as cancelled; one left in the middle
// of the transfer keeps the row the run had made (interrupted), which is what it was.
void logQuitAtNotice() {
  QuitWatch& w = quit_watch;
  if (w.recorder == nullptr) return;
  const bool failed = w.state->link_lost || w.seen->shown(mrqp::MSG_VERIFY_ERROR);
  if (w.link->personalitySent() && !failed) return;
  const int status = failed ? mrqp::WT_TRANSFER_FAILED : mrqp::WT_NOT_ATTEMPTED;
  mrqp::fillWriterRecord(*w.state, *w.seen, w.recorder->record());
  w.recorder->record().outcome = failed ? mrqp::writerRunOutcome(*w.state, *w.seen, status)
                                        : mrqp::RunOutcome::CANCELLED;
  const std::string not_logged = w.recorder->finish(status);
  w.recorder = nullptr;
  if (w.port->isOpen()) w.port->closePort();
  if (!not_logged.empty())
    std::fprintf(stderr, "mrqpwt: %s %s\n", mrqp::MSG_RUN_NOT_LOGGED, not_logged.c_str());
  std::fflush(nullptr);
  if (status != mrqp::WT_NOT_ATTEMPTED) std::_Exit(status);
}

void startRow(mrqp::RunRecorder& recorder, const mrqp::WriterState& state) {
  recorder.start("mrqpwt",
                 state.args.id_query ? mrqp::RunOperation::IDENTIFY : mrqp::RunOperation::PROGRAM,
                 mrqp::comDevicePath(state.stored_port));
  if (!state.args.id_query) {
    recorder.record().file = state.args.logged_name.empty() ? state.args.personality_path
                                                            : state.args.logged_name;
  }
  recorder.checkpoint();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(USAGE.usage, stderr);
    std::fputs(USAGE.description, stderr);
    return mrqp::WT_NOT_ATTEMPTED;
  }
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  mrqp::WriterState state;
  state.args = mrqp::parseWriterArgs(argc, argv);
  state.stored_port = mrqp::radioProgramComPort();
  // The run is logged as it goes: its row is made at the start, brought up to date once the
  // image is built and the file saved, and finished with the status, so that a run ended by
  // a signal stays in the log.
  mrqp::RunRecorder recorder;

  // A missing personality is told first, whether or not there is a terminal for the screen;
  // under the menu it is told in a box of the screen, as the menu's screen is there.
  const bool under_menu = mrqp::startedByMenu(argc, argv);
  if (!under_menu && !state.args.id_query && !mrqp::findWriterPersonality(state)) {
    startRow(recorder, state);
    recorder.record().outcome = mrqp::RunOutcome::FILE_MISSING;
    const std::string not_logged = recorder.finish(mrqp::WT_FILE_MISSING);
    std::printf("%s\n", mrqp::MSG_FILE_MISSING);
    if (!not_logged.empty())
      std::fprintf(stderr, "mrqpwt: %s %s\n", mrqp::MSG_RUN_NOT_LOGGED, not_logged.c_str());
    return mrqp::WT_FILE_MISSING;
  }

  mrqp::SerialPort port;
  const bool opened = port.openPort(state.stored_port) != 0;
  if (!mrqp::startScreen()) {
    mrqp::reportScreenStartError("mrqpwt");
    return mrqp::WT_NOT_ATTEMPTED;
  }
  ScreenWriterUi ui(under_menu);
  mrqp::RecordingWriterUi seen(ui);
  mrqp::RadioLink link(port, seen);
  startRow(recorder, state);
  quit_watch = {&state, &seen, &recorder, &link, &port};
  std::at_quick_exit(logQuitAtNotice);
  // Why the port could not be opened is told on the screen, before the link's own messages.
  if (!opened) mrqp::showPortFailure(port, ui);

  state.on_image_built = [&] {
    mrqp::fillWriterRecord(state, seen, recorder.record());
    recorder.checkpoint();
  };
  state.on_record_saved = state.on_image_built;
  const int status = mrqp::runWriter(state, link, port, seen);
  mrqp::fillWriterRecord(state, seen, recorder.record());
  recorder.record().outcome = mrqp::writerRunOutcome(state, seen, status);
  const std::string not_logged = recorder.finish(status);
  quit_watch = {};
  if (!not_logged.empty()) ui.waitNotice(mrqp::MSG_RUN_NOT_LOGGED, not_logged);
  if (port.isOpen() && !port.closePort()) {
    mrqp::ScreenRadioUi().waitNotice(mrqp::MSG_COMM_RESTORE_FAILED,
                                     mrqp::MSG_COMM_RESTORE_SECOND);
  }
  mrqp::ClosingLines closing("mrqpwt");
  if (status == mrqp::WT_FILE_MISSING) closing.addOutput(mrqp::MSG_FILE_MISSING);
  if (!opened) closing.addError(port.errorText());
  if (under_menu) {
    // The menu's screen comes back as soon as this ends: the lines are seen here or never.
    for (const auto& [text, second] : closing.boxes(mrqp::MB_TEXT_WIDTH))
      ui.waitNotice(text, second);
    mrqp::endScreen();
    return status;
  }
  mrqp::endScreen();
  // The console messages go to the terminal once the screen is given back, so they stay.
  if (!not_logged.empty())
    closing.addError(std::string(mrqp::MSG_RUN_NOT_LOGGED) + " " + not_logged);
  closing.print();
  return status;
}
