#include "radioread.h"

#include <cstdio>
#include <string>

#include "reader.h"
#include "serialport.h"

namespace mrqp {

namespace {

// The reader's notices as lines on standard error; its stand-by texts and progress are not
// shown, and it is never asked to overwrite anything.
class ConsoleReaderUi final : public ReaderUi {
 public:
  void standby(std::string_view) override {}
  void failure(std::string_view text) override { line(text, {}); }
  bool askOverwrite(std::string_view) override { return false; }
  void waitNotice(std::string_view text, std::string_view second) override { line(text, second); }

 private:
  static void line(std::string_view text, std::string_view second) {
    std::string s = "mrqpdiff: " + std::string(text);
    if (!second.empty()) s += " " + std::string(second);
    s += "\n";
    std::fputs(s.c_str(), stderr);
  }
};

}  // namespace

std::optional<Personality> readRadioRecord(int port, std::string& error, ReaderState* kept) {
  SerialPort serial;
  if (serial.openPort(port) == 0) {
    error = serial.errorText();
    return std::nullopt;
  }
  ConsoleReaderUi ui;
  RadioLink link(serial, ui);
  ReaderState own;
  ReaderState& state = kept ? *kept : own;
  const bool read = readRadioMemory(state, link, serial, ui);
  closeReaderLink(link, serial);
  serial.closePort();
  if (!read) {
    error = state.link_lost ? "the radio was not read whole" : "the radio was not read";
    return std::nullopt;
  }
  return state.record;
}

}  // namespace mrqp
