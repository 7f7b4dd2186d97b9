#pragma once
// Keys taken one at a time from the terminal outside the full screen (the converter's "Type
// Enter to continue", the writer's console line): the terminal's modes are changed for the
// wait and given back afterwards, also when an interrupt, termination or hang-up signal ends
// the program meanwhile.

#include <termios.h>

namespace mrqp {

class ConsoleKeys {
 public:
  // Standard input's terminal takes one byte at a time without echo; with bytes_for_signals
  // the interrupt and quit keys arrive as bytes too. active() is false when standard input
  // is not a terminal (nothing is changed then).
  explicit ConsoleKeys(bool bytes_for_signals);
  ~ConsoleKeys();  // the modes from before
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;

  bool active() const { return active_; }
  const termios& saved() const { return saved_; }

  // One byte from standard input (EINTR retried); false at the end of input or on an error.
  bool readByte(unsigned char& byte);
  // Drops what was typed ahead (the rest of a key's sequence).
  void dropTypeAhead();

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace mrqp
