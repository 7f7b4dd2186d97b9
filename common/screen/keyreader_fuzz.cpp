// The keyboard's bytes come from whatever the terminal (or a program writing to it) sends:
// any bytes at any times must decode to keys without reading past them or stalling.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "keyreader.h"
#include "keys.h"

namespace {

// Each pair of input bytes is a delay after the byte before (in steps of 10 ms) and a byte.
class FuzzBytes final : public mrqp::KeyBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    if (!done()) left_ = data_[0] * 10;
  }
  std::optional<unsigned char> next(int timeoutMs) override {
    if (done()) return std::nullopt;
    if (timeoutMs >= 0 && left_ > timeoutMs) {
      left_ -= timeoutMs;
      return std::nullopt;
    }
    unsigned char b = data_[pos_ + 1];
    pos_ += 2;
    if (!done()) left_ = data_[pos_] * 10;
    return b;
  }
  bool done() const { return pos_ + 1 >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int left_ = 0;
};

bool isPcKey(int key) {
  return key == mrqp::PK_NONE || (key >= 1 && key < 128) ||
         (key >= mrqp::PK_EXT && key < mrqp::PK_EXT + 128) || mrqp::isPkText(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<mrqp::KeySequence> table = {{"\033OA", mrqp::PK_UP},
                                                {"\033[20;2~", mrqp::PK_SHIFT_F9},
                                                {"\033[[A", mrqp::PK_F1},
                                                {"\033[2$", mrqp::PK_INS}};
  mrqp::KeyDecoder d(table, 1000, 127, true);
  FuzzBytes in(data, size);
  // Every key takes at least one byte, so there are never more keys than bytes.
  std::size_t keys = 0;
  for (;;) {
    int key = d.read(in, 0);
    if (key == mrqp::KEY_TIMED_OUT) {
      if (in.done()) return 0;
      key = d.read(in, -1);
    }
    if (key != mrqp::KEY_UNKNOWN_SEQUENCE && !isPcKey(key)) __builtin_trap();
    if (++keys > size) __builtin_trap();
  }
}
