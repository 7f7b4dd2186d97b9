// mrqprd: reads the radio on the programming cable into a personality file.
//   mrqprd FILE [/H]

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "closinglines.h"
#include "personality.h"
#include "progargs.h"
#include "messagebox.h"
#include "radioui.h"
#include "reader.h"
#include "readerlog.h"
#include "runrecorder.h"
#include "screen.h"
#include "serialport.h"

namespace {

class ScreenReaderUi final : public mrqp::ReaderUi {
 public:
  void standby(std::string_view text) override { ui_.standby(text); }
  void failure(std::string_view text) override { ui_.failure(text); }
  void progress(int done, int total) override { ui_.progress(done, total); }
  bool askOverwrite(std::string_view text) override {
    // The question names its keys; the box prompts for the choice, as the menu's does.
    return ui_.askYesNo(mrqp::MB_CHOICE, text);
  }
  void waitNotice(std::string_view text, std::string_view second_text) override {
    ui_.waitNotice(text, second_text);
  }
  bool stopRequested() override { return ui_.stopRequested(); }
  mrqp::ScreenRadioUi& screen() { return ui_; }

 private:
  mrqp::ScreenRadioUi ui_;
};

}  // namespace

namespace {

// What the screen layer's quit at the too-small notice (F10, Esc, q, Ctrl-C: the program ends
// there with status 0) needs to log the run as it stands.
struct QuitWatch {
  mrqp::ReaderState* state = nullptr;
  mrqp::RecordingReaderUi* seen = nullptr;
  mrqp::RunRecorder* recorder = nullptr;
  mrqp::SerialPort* port = nullptr;
};
QuitWatch quit_watch;

// A run left at the notice of a lost link is logged as that and ends with its status; one
// left before its file was written is logged as cancelled; one left after it keeps the row
// the run had made.
void logQuitAtNotice() {
  QuitWatch& w = quit_watch;
  if (w.recorder == nullptr || w.state->file_written) return;
  const int status = w.state->link_lost ? mrqp::RD_LINK_LOST : mrqp::RD_NOTHING_WRITTEN;
  mrqp::fillReaderRecord(*w.state, *w.seen, w.recorder->record());
  w.recorder->record().outcome =
      w.state->link_lost ? mrqp::RunOutcome::LINK_LOST : mrqp::RunOutcome::CANCELLED;
  const std::string not_logged = w.recorder->finish(status);
  w.recorder = nullptr;
  if (w.port->isOpen()) w.port->closePort();
  if (!not_logged.empty())
    std::fprintf(stderr, "mrqprd: %s %s\n", mrqp::MSG_RUN_NOT_LOGGED, not_logged.c_str());
  std::fflush(nullptr);
  if (status != mrqp::RD_NOTHING_WRITTEN) std::_Exit(status);
}

}  // namespace

const mrqp::ProgramUsage USAGE = {
    "mrqprd",
    "usage: mrqprd FILE [/H]\n",
    "Reads the radio on COM1 or COM2 (mrqp.ovr; devices MRQP_COM1, MRQP_COM2)\n"
    "into the personality FILE; with /H saves the 512 bytes as received.\n"
    "Exit status: 1 a file was written, 0 nothing was written, 3 the link to the radio\n"
    "was lost during the read (nothing written).\n",
};

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(USAGE.usage, stderr);
    std::fputs(USAGE.description, stderr);
    return mrqp::RD_NOTHING_WRITTEN;
  }
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  mrqp::ReaderState state;
  state.args = mrqp::parseReaderArgs(argc, argv);
  const int stored_port = mrqp::radioProgramComPort();

  mrqp::SerialPort port;
  const bool opened = port.openPort(stored_port) != 0;
  if (!mrqp::startScreen()) {
    mrqp::reportScreenStartError("mrqprd");
    return mrqp::RD_NOTHING_WRITTEN;
  }
  ScreenReaderUi ui;
  // The run is logged as it goes: its row is made now, brought up to date once the memory
  // is in and finished with the status, so that a run ended by a signal stays in the log.
  mrqp::RunRecorder recorder;
  recorder.start("mrqprd", mrqp::RunOperation::READ, mrqp::comDevicePath(stored_port));
  recorder.record().file = state.args.output_name;
  recorder.checkpoint();
  mrqp::RecordingReaderUi seen(ui);
  quit_watch = {&state, &seen, &recorder, &port};
  std::at_quick_exit(logQuitAtNotice);
  // The port is opened before the screen exists; its failure is shown once it does, with
  // why it failed (busy, no permission, no such device), and told in full on the terminal
  // at the end.
  if (!opened) {
    ui.waitNotice(mrqp::MSG_READER_COMM_INIT_FAILED, mrqp::portErrorReason(port.error()));
  }
  state.on_memory_read = [&] {
    mrqp::fillReaderRecord(state, seen, recorder.record());
    recorder.checkpoint();
  };
  mrqp::RadioLink link(port, seen);
  const int status = mrqp::runReader(state, link, port, seen);
  mrqp::fillReaderRecord(state, seen, recorder.record());
  recorder.record().outcome = mrqp::readerRunOutcome(state, seen, status);
  const std::string not_logged = recorder.finish(status);
  quit_watch = {};
  if (!not_logged.empty()) ui.waitNotice(mrqp::MSG_RUN_NOT_LOGGED, not_logged);
  port.closePort();
  mrqp::ClosingLines closing("mrqprd");
  if (!opened) closing.addError(port.errorText());
  if (mrqp::startedByMenu(argc, argv)) {
    // The menu's screen comes back as soon as this ends: the lines are seen here or never.
    for (const auto& [text, second] : closing.boxes(mrqp::MB_TEXT_WIDTH))
      ui.waitNotice(text, second);
    mrqp::endScreen();
    return status;
  }
  mrqp::endScreen();
  if (!not_logged.empty())
    closing.addError(std::string(mrqp::MSG_RUN_NOT_LOGGED) + " " + not_logged);
  closing.print();
  return status;
}
