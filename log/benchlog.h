#pragma once
// A fleet log of many runs for the benchmarks: made with the log's schema in a temporary
// folder that goes with it, its rows inserted in one transaction (the benchmarks are about
// reading).

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "runlog.h"

namespace mrqp::bench {

class BenchLog {
 public:
  BenchLog() {
    char folder[] = "/tmp/mrqp-bench-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    path_ = folder_ + "/mrqplog.db";
    RunLog log;
    made_ = log.open(path_, true);
  }
  ~BenchLog() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  BenchLog(const BenchLog&) = delete;
  BenchLog& operator=(const BenchLog&) = delete;

  // Inserts count rows with the statement, bind(statement, i) giving the values of the i-th;
  // false when the log was not made or bind could not give a row.
  bool fill(const char* insert, int count, const std::function<bool(sqlite3_stmt*, int)>& bind) {
    if (!made_) return false;
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, insert, -1, &st, nullptr);
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
      ok = bind(st, i);
      if (ok) sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
  }

  bool made() const { return made_; }
  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  bool made_ = false;
};

}  // namespace mrqp::bench
