// mrqplog list over a log of 100,000 runs: --ani N is answered from the A.N.I. index, the
// model (which has no index) by reading every row, for comparison.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchlog.h"
#include "logcommands.h"
#include "runlog.h"

namespace {

constexpr int ROWS = 100000;
constexpr int UNITS = 5000;  // 20 runs per unit

// A log of ROWS runs in a temporary folder, made once for all the benchmarks.
class BigLog {
 public:
  BigLog() {
    const std::vector<unsigned char> image(512, 0x5A);
    log_.fill(
        "INSERT INTO runs (started, program, operation, model, file, image, ani,"
        " outcome, status) VALUES (?1, 'mrqpwt', 'program', ?2, ?3, ?4, ?5, ?6, ?7)",
        ROWS, [&](sqlite3_stmt* st, int i) {
          std::string started = "2026-12-" + std::to_string(10 + i % 18) + "T08:00:00Z";
          std::string file = "UNIT" + std::to_string(i % UNITS) + ".MQP";
          sqlite3_bind_text(st, 1, started.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 2, i % 3 ? "Plus8" : "Scan16", -1, SQLITE_STATIC);
          sqlite3_bind_text(st, 3, file.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_blob(st, 4, image.data(), 512, SQLITE_STATIC);
          sqlite3_bind_int(st, 5, 1 + i % UNITS);
          sqlite3_bind_text(st, 6, i % 50 ? "verified" : "verify failed", -1, SQLITE_STATIC);
          sqlite3_bind_int(st, 7, i % 50 ? 1 : 3);
          return true;
        });
  }
  const std::string& path() const { return log_.path(); }

 private:
  mrqp::bench::BenchLog log_;
};

const BigLog& bigLog() {
  static BigLog log;
  return log;
}

void listCommand(benchmark::State& state, std::vector<std::string> args,
                 int expected = mrqp::LOG_FOUND) {
  const std::string& path = bigLog().path();
  std::size_t lines = 0;
  for (auto _ : state) {
    mrqp::LogCommandResult r = mrqp::runLogCommand(args, path);
    if (r.status != expected) {
      state.SkipWithError("list did not answer as expected");
      break;
    }
    lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    benchmark::DoNotOptimize(r.out.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}

// The whole command as mrqplog runs it: open the log, select, print the table.
void BM_ListByAni(benchmark::State& state) { listCommand(state, {"list", "--ani", "1234"}); }
void BM_LastByAni(benchmark::State& state) { listCommand(state, {"last", "--ani", "1234"}); }
// No index on the model: a model no run has makes every row be read.
void BM_ListByModelScan(benchmark::State& state) {
  listCommand(state, {"list", "--model", "Consolidated"}, mrqp::LOG_NOTHING_MATCHED);
}

BENCHMARK(BM_ListByAni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastByAni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByModelScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
