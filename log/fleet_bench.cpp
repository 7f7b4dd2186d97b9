// mrqplog fleet over a log of 100,000 runs for 100 units (1,000 runs each): each unit's runs
// are read through the unit's index and only the deciding run's image is fetched and
// compared, so the answer for the whole fleet stays well within a tenth of a second.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "benchlog.h"
#include "fleetstate.h"
#include "logcommands.h"
#include "personality.h"
#include "runlog.h"

namespace {

constexpr int ROWS = 100000;
constexpr int UNITS = 100;

// An MRQ Plus master with channel 1 on 151.805 MHz.
mrqp::Personality benchMaster() {
  mrqp::Personality p = mrqp::newPersonality(1, 1, 1);
  mrqp::ChannelEntry& c = p.channels[0];
  c.rx_mhz = 151.805;
  c.tx_mhz = 151.805;
  c.rx_5k_raster = 1;
  c.tx_5k_raster = 1;
  return p;
}

// The log and MASTER.MQP in a temporary folder, made once for all the benchmarks. Every
// unit's runs are programs of the master for it, a failed verify now and then, the newest
// a verified one, so that every unit is current.
class FleetLog {
 public:
  FleetLog() {
    master_ = log_.folder() + "/MASTER.MQP";
    const mrqp::Personality master = benchMaster();
    if (!log_.made() || !mrqp::savePersonality(master_, master)) return;
    mrqp::MasterImages images(master);
    ready_ = log_.fill(
        "INSERT INTO runs (started, program, operation, model, file, image, ani,"
        " outcome, status, session, unit, role) VALUES (?1, 'mrqpfleet',"
        " 'program', 'Plus8', 'MASTER.MQP', ?2, ?3, ?4, ?5, ?6, ?3, 'program')",
        ROWS, [&](sqlite3_stmt* st, int i) {
          const int unit = 1 + i % UNITS;
          const bool failed = i % 7 == 3 && i < ROWS - UNITS;
          std::optional<mrqp::RadioImage> image =
              images.imageFor(mrqp::RadioModel::Plus8, 0, unit);
          if (!image) return false;
          std::string started = "2026-12-" + std::to_string(10 + i * 18 / ROWS) + "T08:00:00Z";
          sqlite3_bind_text(st, 1, started.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_blob(st, 2, image->data(), static_cast<int>(image->size()),
                            SQLITE_TRANSIENT);
          sqlite3_bind_int(st, 3, unit);
          sqlite3_bind_text(st, 4, failed ? "verify failed" : "verified", -1, SQLITE_STATIC);
          sqlite3_bind_int(st, 5, failed ? 3 : 1);
          sqlite3_bind_int(st, 6, 1 + i / UNITS);
          return true;
        });
  }
  bool ready() const { return ready_; }
  const std::string& path() const { return log_.path(); }
  const std::string& master() const { return master_; }

 private:
  mrqp::bench::BenchLog log_;
  std::string master_;
  bool ready_ = false;
};

const FleetLog& fleetLog() {
  static FleetLog log;
  return log;
}

// The whole command as mrqplog runs it: open the log, decide every unit, print the table.
void BM_FleetOf100Units(benchmark::State& state) {
  const FleetLog& log = fleetLog();
  if (!log.ready()) {
    state.SkipWithError("the log could not be made");
    return;
  }
  const std::vector<std::string> args = {"fleet", log.master(), "--ani",
                                         "1-" + std::to_string(UNITS)};
  for (auto _ : state) {
    mrqp::LogCommandResult r = mrqp::runLogCommand(args, log.path());
    // Every unit's newest run programmed the master for it: all current, status 0.
    if (r.status != mrqp::LOG_FOUND) {
      state.SkipWithError("not every unit was found current");
      break;
    }
    benchmark::DoNotOptimize(r.out.data());
  }
  state.counters["units"] = UNITS;
  state.counters["runs"] = ROWS;
}

BENCHMARK(BM_FleetOf100Units)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
