// Any 512 bytes as a radio memory, read from every kind of radio: the decoding never reads
// or writes out of bounds, never divides by zero and never crashes. The record it gives is
// then programmed into every model.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoder.h"
#include "handlers.h"

namespace {

struct Identity {
  std::uint8_t model_code;
  std::uint8_t version;
  bool variant15;
};

constexpr Identity IDENTITIES[] = {
    {mrqp::MODEL_CODE_SCAN, 0x05, true},
    {mrqp::MODEL_CODE_CONSOLIDATED_RADIO, 0xF1, true},
    {mrqp::MODEL_CODE_CONSOLIDATED_RADIO, 0x11, true},
    {mrqp::MODEL_CODE_CONSOLIDATED_RADIO, 0x21, true},
    {mrqp::MODEL_CODE_V6, 0x04, false},
    {mrqp::MODEL_CODE_V6, 0x13, false},
    {mrqp::MODEL_CODE_V6, 0x23, false},
    {mrqp::MODEL_CODE_V6, 0x32, false},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrqp::RadioImage img{};
  std::memcpy(img.data(), data, size < img.size() ? size : img.size());
  for (const Identity& id : IDENTITIES) {
    mrqp::Personality p;
    mrqp::personalityFromRead(img, id.model_code, id.version, id.variant15, p);
    mrqp::cleanTxTonesAtSaving(p);
    for (int m = 1; m <= 6; ++m) {
      auto model = static_cast<mrqp::RadioModel>(m);
      int capacity = m == 6 ? (id.version & 1 ? 2 : 16) : 0;
      mrqp::Personality q = p;
      const mrqp::DispatchCase* c = mrqp::findDispatchCase(model, capacity, q);
      if (c == nullptr || c->handler == 0) continue;
      mrqp::RadioTarget t;
      t.model = model;
      t.capacity = capacity;
      mrqp::HandlerRun run = mrqp::runHandler(q, *c, t);
      mrqp::prepareRecordForSave(q, run);
    }
  }
  return 0;
}
