// Any 1278-byte record programmed into every model and capacity: no crash, no sanitizer
// report, and the images decode again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoder.h"
#include "handlers.h"

// Inputs shorter than a record are padded with zero bytes, so any length yields a full record. One
// byte past the record, when present, is reused below for the transmit-fix mask, the encode
// settings and the channel count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrqp::PersonalityBytes bytes{};
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  std::uint8_t extra = size > bytes.size() ? data[bytes.size()] : 0;
  const mrqp::Personality record = mrqp::decodePersonality(bytes);
  mrqp::TxFixMask mask = mrqp::TX_FIX_ALL;
  // applyTxTonegateFix acts only on the letter 'F', so a set bit switches the fix off for that
  // channel. The eight bits repeat every eight channels.
  for (int i = 0; i < mrqp::CHANNEL_COUNT; ++i) {
    if ((extra >> (i % 8)) & 1) mask[i] = 'O';
  }
  for (int m = 1; m <= 6; ++m) {
    for (int capacity : {2, 8, 16}) {
      auto model = static_cast<mrqp::RadioModel>(m);
      if (model != mrqp::RadioModel::Consolidated && capacity != 16) continue;
      // A fresh copy for each run keeps changes made for one model from reaching the next.
      mrqp::Personality p = record;
      const mrqp::DispatchCase* c = mrqp::findDispatchCase(model, capacity, p);
      if (c == nullptr) __builtin_trap();
      if (c->handler == 0) continue;
      for (mrqp::CompatQuestion q : c->questions) (void)mrqp::checkAfterYes(q, p);
      mrqp::RadioTarget t;
      t.model = model;
      t.capacity = capacity;
      t.tx_fix_mask = mask;
      mrqp::HandlerRun run = mrqp::runHandler(p, *c, t);
      mrqp::prepareRecordForSave(p, run);
      mrqp::Personality back;
      bool standard = run.handler->write == mrqp::WriteSequence::STANDARD;
      mrqp::personalityFromRead(run.toSend(), standard ? mrqp::MODEL_CODE_V6 : mrqp::MODEL_CODE_SCAN,
                                standard ? 0x13 : 0x05, !standard, back);
    }
  }
  // The encoder's steps on their own, with any channel count.
  mrqp::Personality p = record;
  mrqp::ImageBuffers images;
  mrqp::EncodeSettings s;
  s.consolidated = (extra & 1) != 0;
  s.consolidated_capacity = (extra & 2) ? 2 : 16;
  s.own_plus_nonplus = (extra & 4) != 0;
  s.standard_radio = (extra & 8) != 0;
  // The count ranges from -100 to 155 and so reaches both clamps in channelsInUse. At zero or
  // below, without talkaround, no channel record is written, yet the header still reports one
  // channel.
  mrqp::encodeImage(p, static_cast<int>(extra) - 100, s, images);
  mrqp::convertToStandard(p, images.full, images.standard);
  mrqp::applyTxTonegateFix(p, mask, images.full);
  mrqp::rederiveCodeValues(p, (extra & 16) != 0);
  mrqp::cleanTxMarkers(p);
  return 0;
}
