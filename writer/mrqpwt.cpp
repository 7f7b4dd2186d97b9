// mrqpwt: programs a personality into the radio on the programming cable and verifies it.
//   mrqpwt PERSONALITY TXTGSW_FIX|NO_TXTGSW_FIX MASK
//   mrqpwt NONE RADIO_VER_ID MASK

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "personality.h"
#include "messagebox.h"
#include "radioui.h"
#include "screen.h"
#include "serialport.h"
#include "writer.h"

namespace {

// One character from standard input, taken as it is typed (no Enter needed, no echo); the
// rest of a key's sequence is dropped. An end of input ends the wait.
void readOneCharacter() {
  termios saved{};
  const bool tty = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios one = saved;
    one.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    one.c_cc[VMIN] = 1;
    one.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &one);
  }
  char c = 0;
  while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
  }
  if (tty) {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
}

class ScreenWriterUi final : public mrqp::WriterUi {
 public:
  void standby(std::string_view text) override { ui_.standby(text); }
  void failure(std::string_view text) override { ui_.failure(text); }
  void progress(int done, int total) override { ui_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override {
    return ui_.askYesNo(mrqp::MB_YES_NO, text, second_text);
  }
  void notice(std::string_view text) override { ui_.waitNotice(text); }
  bool askStandbyYesNo(std::string_view text) override {
    return ui_.askYesNo(mrqp::MB_STANDBY, text);
  }
  void consoleWait(std::string_view text) override {
    // The line goes to the terminal itself, not into whatever box the screen shows; the
    // screen comes back after the key.
    mrqp::leaveScreenForChild();
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
    readOneCharacter();
    mrqp::returnFromChild();
  }

 private:
  mrqp::ScreenRadioUi ui_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 2 && std::strcmp(argv[1], "--help") == 0)) {
    std::fprintf(stderr,
                 "usage: mrqpwt PERSONALITY TXTGSW_FIX|NO_TXTGSW_FIX MASK\n"
                 "       mrqpwt NONE RADIO_VER_ID MASK\n"
                 "Programs the radio on COM1 or COM2 (mrqp.ovr; devices MRQP_COM1, MRQP_COM2)\n"
                 "and verifies it. MASK: 16 characters, F = transmit Tonegate fix.\n");
    return mrqp::WT_NOT_ATTEMPTED;
  }
  mrqp::WriterState state;
  state.args = mrqp::parseWriterArgs(argc, argv);
  state.stored_port = mrqp::radioProgramComPort();

  mrqp::SerialPort port;
  const bool opened = port.openPort(state.stored_port) != 0;
  if (!mrqp::startScreen()) {
    mrqp::reportScreenStartError("mrqpwt");
    return mrqp::WT_NOT_ATTEMPTED;
  }
  ScreenWriterUi ui;
  if (!opened) ui.failure(mrqp::MSG_COMM_INIT_FAILED);

  mrqp::RadioLink link(port, ui);
  const int status = mrqp::runWriter(state, link, port, ui);
  if (port.isOpen() && !port.closePort()) {
    mrqp::ScreenRadioUi().waitNotice(mrqp::MSG_COMM_RESTORE_FAILED,
                                     mrqp::MSG_COMM_RESTORE_SECOND);
  }
  mrqp::endScreen();
  // The console messages go to the terminal once the screen is given back, so they stay.
  if (status == mrqp::WT_FILE_MISSING) std::printf("%s\n", mrqp::MSG_FILE_MISSING);
  if (!opened) std::fprintf(stderr, "mrqpwt: %s\n", port.errorText().c_str());
  return status;
}
