#pragma once
// A LinkPort that plays a radio from a script: the characters it will "receive" are given
// up front, everything sent is recorded, and time passes only on paper. Lets the link's
// exchanges be checked character by character without a device or a clock.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "serialport.h"

namespace mrqp {

class ScriptedPort final : public LinkPort {
 public:
  struct Line {
    int divisor;
    int line_control;
  };

  explicit ScriptedPort(std::string replies = {}) : replies_(std::move(replies)) {}

  // More characters for the radio to send.
  void addReplies(std::string_view text) { replies_.append(text); }
  // The cable is pulled after so many sends went out: later sends fail, receives give what
  // had come and then nothing.
  void loseAfterSends(std::size_t sends) { lose_after_sends_ = sends; }
  // The cable is pulled once the radio has said all of its script.
  void loseWhenRepliesEnd() { lose_at_end_ = true; }

  // Every text given to sendByte/sendText, in order, one entry per call.
  const std::vector<std::string>& sent() const { return sent_; }
  const std::vector<Line>& lines() const { return lines_; }
  // Hundredths waited and timed out so far.
  long elapsed() const { return elapsed_; }
  std::size_t unread() const { return replies_.size() - next_; }

  int rxCount() override { return static_cast<int>(unread()); }
  int rxTake() override {
    if (next_ >= replies_.size()) return 0;
    return static_cast<std::uint8_t>(replies_[next_++]);
  }
  // The script holds what the radio will send when asked, none of it has arrived yet, so
  // a clear removes nothing.
  void rxClear() override { ++clears_; }
  int clears() const { return clears_; }
  void configureLine(int divisor, int word_length_code, int parity_code,
                     int two_stop_bits) override {
    lines_.push_back({divisor, ((word_length_code & 3) | ((two_stop_bits & 1) << 2) |
                                ((parity_code & 3) << 3)) & 0x1F});
  }
  int sendByte(std::uint8_t byte) override {
    return sendText(std::string(1, static_cast<char>(byte))) < 0 ? -1 : 1;
  }
  int sendText(std::string_view text) override {
    if (sent_.size() >= lose_after_sends_) lost_ = true;
    if (lost_) return -1;
    sent_.emplace_back(text);
    return static_cast<int>(text.size());
  }
  int receiveByte(int timeout_hundredths) override {
    if (next_ < replies_.size()) return rxTake();
    if (lose_at_end_) lost_ = true;
    if (lost_) return -1;
    if (timeout_hundredths > 0) elapsed_ += timeout_hundredths;
    return -1;
  }
  bool lost() const override { return lost_; }
  void waitHundredths(int hundredths) override {
    if (hundredths > 0) elapsed_ += hundredths;
  }

 private:
  std::string replies_;
  std::size_t next_ = 0;
  std::vector<std::string> sent_;
  std::vector<Line> lines_;
  long elapsed_ = 0;
  int clears_ = 0;
  std::size_t lose_after_sends_ = static_cast<std::size_t>(-1);
  bool lose_at_end_ = false;
  bool lost_ = false;
};

}  // namespace mrqp
