// Encoding and decoding speed of the radio image.
#include <benchmark/benchmark.h>

#include "decoder.h"
#include "handlers.h"

namespace {

// Gives all 16 channels different frequencies: index 0 receives on 151.805 and index 15 on
// 152.180, with transmit 5 MHz higher throughout.
mrqp::Personality sampleRecord() {
  mrqp::Personality p = mrqp::newPersonality(mrqp::RT_SCAN, 1, 1);
  for (int i = 0; i < mrqp::CHANNEL_COUNT; ++i) {
    mrqp::ChannelEntry& e = p.channels[i];
    e.rx_mhz = 151.805 + 0.025 * i;
    e.tx_mhz = 156.805 + 0.025 * i;
    e.rx_5k_raster = e.tx_5k_raster = 1;
    e.rx_tg_kind = mrqp::TG_TONE;
    e.rx_tg_value = 670;
    e.tx_tg_kind = mrqp::TG_CODE;
    e.tx_tg_value = 19;
  }
  p.tq4_table1_tones = {1000, 1500, 800, 600};
  p.tq4_table2_tones = {350, 420, 2400, 1200};
  mrqp::setLastProgrammed(p, "12/23/26");
  return p;
}

void encodeFor(benchmark::State& state, mrqp::RadioModel model) {
  // The record is built before the loop, so its cost stays out of the timing.
  const mrqp::Personality record = sampleRecord();
  mrqp::RadioTarget t;
  t.model = model;
  t.capacity = 16;
  for (auto _ : state) {
    // Each pass begins from a fresh copy of record, so the copy and the dispatch lookup are timed
    // together with runHandler.
    mrqp::Personality p = record;
    const mrqp::DispatchCase* c = mrqp::findDispatchCase(model, 16, p);
    mrqp::HandlerRun run = mrqp::runHandler(p, *c, t);
    // Marks the images as used, so the optimizer cannot drop the work that produced them.
    benchmark::DoNotOptimize(run.images);
  }
}

void BM_EncodeScan16(benchmark::State& state) { encodeFor(state, mrqp::RadioModel::Scan16); }
void BM_EncodeStandard8(benchmark::State& state) { encodeFor(state, mrqp::RadioModel::Standard8); }

void decodeAs(benchmark::State& state, mrqp::RadioModel model, std::uint8_t version) {
  mrqp::Personality p = sampleRecord();
  mrqp::RadioTarget t;
  t.model = model;
  const mrqp::DispatchCase* c = mrqp::findDispatchCase(model, 0, p);
  // The image to decode is produced once, ahead of the loop; only personalityFromRead and the
  // construction of out are measured.
  mrqp::HandlerRun run = mrqp::runHandler(p, *c, t);
  // Scan16 sets both the model code and the flag given to the decoder; any other model goes in as
  // MODEL_CODE_V6 with false.
  bool v15 = model == mrqp::RadioModel::Scan16;
  mrqp::RadioImage img = run.toSend();
  for (auto _ : state) {
    mrqp::Personality out;
    mrqp::personalityFromRead(img, v15 ? mrqp::MODEL_CODE_SCAN : mrqp::MODEL_CODE_V6, version, v15,
                              out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_DecodeScan16(benchmark::State& state) { decodeAs(state, mrqp::RadioModel::Scan16, 0x05); }
void BM_DecodeStandard8(benchmark::State& state) {
  decodeAs(state, mrqp::RadioModel::Standard8, 0x13);
}

BENCHMARK(BM_EncodeScan16);
BENCHMARK(BM_EncodeStandard8);
BENCHMARK(BM_DecodeScan16);
BENCHMARK(BM_DecodeStandard8);

}  // namespace

BENCHMARK_MAIN();
