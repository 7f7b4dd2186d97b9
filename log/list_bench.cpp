// mrqplog list over a log of 100,000 runs: --ani N is answered from the A.N.I. index, the
// model (which has no index) by reading every row, for comparison.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "logcommands.h"
#include "runlog.h"

namespace {

constexpr int ROWS = 100000;
constexpr int UNITS = 5000;  // 20 runs per unit

// A log of ROWS runs in a temporary folder, made once for all the benchmarks.
class BigLog {
 public:
  BigLog() {
    char folder[] = "/tmp/mrqp-bench-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    path_ = folder_ + "/mrqplog.db";
    {
      mrqp::RunLog log;
      if (!log.open(path_, true)) return;
    }
    // Filled in one transaction: the benchmark is about reading.
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO runs (started, program, operation, model, file, image, ani,"
                       " outcome, status) VALUES (?1, 'mrqpwt', 'program', ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &st, nullptr);
    std::vector<unsigned char> image(512, 0x5A);
    for (int i = 0; i < ROWS; ++i) {
      std::string started = "2026-12-" + std::to_string(10 + i % 18) + "T08:00:00Z";
      std::string file = "UNIT" + std::to_string(i % UNITS) + ".MQP";
      sqlite3_bind_text(st, 1, started.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, i % 3 ? "Plus8" : "Scan16", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, file.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_blob(st, 4, image.data(), 512, SQLITE_STATIC);
      sqlite3_bind_int(st, 5, 1 + i % UNITS);
      sqlite3_bind_text(st, 6, i % 50 ? "verified" : "verify failed", -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 7, i % 50 ? 1 : 3);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~BigLog() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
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
