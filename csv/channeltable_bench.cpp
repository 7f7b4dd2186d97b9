// The import of a channel table in which every row is refused, as large as the tool reads
// (4 MiB), and at a quarter and half that size: the time grows with the size of the file,
// not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "channeltable.h"

namespace {

constexpr std::size_t MIB = 1u << 20;

// A table of the export layout of about bytes bytes on a 16-channel PLUS VHF radio: the first
// row of each channel has a Tonegate the editor refuses, every later one lists its channel a
// second time.
std::string refusedTable(std::size_t bytes) {
  std::string csv = "Channel,TxMHz,RxMHz,TxTonegate,RxTonegate,Power,STE,DTMF,ANI,Busy,Table,Ind,Grp,Spr,Qck\r\n";
  for (int row = 0; csv.size() < bytes - 128; ++row)
    csv += std::to_string(row % 16 + 1) + ",151.80500,151.80500,x23,100.0,Hi,No,No,No,No,1,No,No,No,No\r\n";
  return csv;
}

// The table imported into a new scanning radio's channels at every iteration; the rows it
// refused and its size are the counters.
void importEveryTime(benchmark::State& state, const std::string& csv) {
  int refused = 0;
  for (auto _ : state) {
    mrqp::ChannelEntrySession s;
    mrqp::startNewEntry(s, {mrqp::RT_SCAN, 1, 1});
    mrqp::ImportResult r = mrqp::importChannelTable(csv, s, {});
    refused = r.refused;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows refused"] = refused;
  state.counters["MiB"] = static_cast<double>(csv.size()) / MIB;
}

void BM_ImportEveryRowRefused(benchmark::State& state) {
  const std::string csv = refusedTable(static_cast<std::size_t>(state.range(0)) * MIB / 4);
  importEveryTime(state, csv);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(csv.size()));
}

// The most rows 4 MiB can hold: one cell each where the header has two.
void BM_ImportShortRowsRefused(benchmark::State& state) {
  std::string csv = "TxMHz,RxMHz\r\n";
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MIB / 4 - 128;
  while (csv.size() < bytes) csv += "1\r\n";
  importEveryTime(state, csv);
}

// Arguments in quarters of a MiB: 1, 2 and 4 MiB.
BENCHMARK(BM_ImportEveryRowRefused)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportShortRowsRefused)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
