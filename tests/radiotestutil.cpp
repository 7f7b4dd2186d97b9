#include "radiotestutil.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

namespace mrqp::test {

Personality recordWithOneChannel(int radio_type, int plus) {
  Personality p = newPersonality(static_cast<std::uint16_t>(radio_type),
                                 static_cast<std::uint8_t>(plus), 1);
  ChannelEntry& c = p.channels[0];
  c.rx_mhz = 151.805;
  c.tx_mhz = 151.805;
  c.rx_5k_raster = 1;
  c.tx_5k_raster = 1;
  return p;
}

std::vector<std::uint8_t> fullMemory() {
  std::vector<std::uint8_t> m(512, 0);
  m[0x01] = 0x03;
  m[0x06] = 0x10;
  m[0x0A] = 1;  // band
  m[0x14] = 1;  // channels in use
  for (std::size_t i = 0; i < 4; ++i) {
    m[0x20 + i] = RX_151805[i];
    m[0x27 + i] = TX_151805[i];
  }
  m[0x20 + 13] = 1;  // high power
  return m;
}

std::vector<std::uint8_t> standardMemory() {
  std::vector<std::uint8_t> m(512, 0);
  m[0x01] = 0x04;
  m[0x02] = 1;  // channels in use
  m[0x05] = 1;  // band
  for (std::size_t i = 0; i < 4; ++i) {
    m[0x10 + i] = RX_151805[i];
    m[0x17 + i] = TX_151805[i];
  }
  m[0x10 + 13] = 1;
  return m;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& m, std::size_t offset,
                                std::size_t size) {
  if (offset + size > m.size()) return {};
  return std::vector<std::uint8_t>(m.begin() + static_cast<std::ptrdiff_t>(offset),
                                   m.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

std::string sentText(const SimRadio& sim) {
  std::string out;
  for (std::string c : sim.commands()) {
    for (const char* prefix : {"ignored ", "incomplete ", "unknown "}) {
      if (c.rfind(prefix, 0) == 0) c = c.substr(std::string(prefix).size());
    }
    out += c;
  }
  return out;
}

bool progressPartWay(const Screen& s, const std::string& box_text) {
  if (!s.contains(box_text)) return false;
  for (int r = 0; r < s.rows(); ++r) {
    std::string row = s.row(r);
    std::size_t at = row.find(" of 512");
    if (at == std::string::npos || at == 0) continue;
    std::size_t start = row.rfind(' ', at - 1);
    if (start == std::string::npos) continue;
    int done = std::atoi(row.substr(start + 1, at - start - 1).c_str());
    if (done > 0 && done < 512) return true;
  }
  return false;
}

std::string todayMmDdYy() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  return text;
}

void RadioProgramTest::startRadio(const std::vector<std::string>& options) {
  sim.reset();
  sim = std::make_unique<SimRadio>(dir->path(), options);
  ASSERT_TRUE(sim->started()) << "mrqpsim did not start";
}

std::unique_ptr<Terminal> RadioProgramTest::runProgram(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       int com_port,
                                                       const std::string& shell_setup) {
  TerminalOptions o;
  // The program's exit status goes to a file as well: tmux may report a pane as dead
  // before it knows the status.
  status_file_ = dir->file("exit-status-" + std::to_string(++runs_));
  bells_ = 0;
  const std::string setup = shell_setup.empty() ? "" : "(" + shell_setup + "; \"$0\" \"$@\")";
  o.argv = {"/bin/sh", "-c",
            (setup.empty() ? "\"$0\" \"$@\"" : setup) + "; rc=$?; echo $rc > " + status_file_ +
                "; exit $rc",
            std::string(MRQP_BIN_DIR) + "/" + program};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  const std::string radio = sim ? sim->device() : dir->file("no-such-device");
  const std::string none = dir->file("no-such-device");
  o.env = {{"MRQP_COM1", com_port == 2 ? none : radio}, {"MRQP_COM2", com_port == 2 ? radio : none}};
  o.cwd = dir->path();
  auto t = std::make_unique<Terminal>(o);
  EXPECT_TRUE(t->started());
  return t;
}

void RadioProgramTest::expectScreen(Terminal& t, const std::string& text, int timeout_ms) {
  EXPECT_TRUE(t.waitFor(text, timeout_ms)) << "waiting for \"" << text << "\"\n"
                                           << t.last().dump();
}

void RadioProgramTest::respond(Terminal& t, const std::string& text, const std::string& key) {
  expectScreen(t, text, 60000);
  ++bells_;
  EXPECT_TRUE(t.waitForBells(bells_, 60000)) << "no beep for \"" << text << "\"";
  if (key.size() == 1) {
    t.type(key);
  } else {
    t.key(key);
  }
}

int RadioProgramTest::exitStatus(Terminal& t, int timeout_ms) {
  int status = -1;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(status_file_);
    std::string line;
    if (in && std::getline(in, line) && !line.empty()) {
      status = std::atoi(line.c_str());
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_GE(status, 0) << "the program did not end\n" << t.capture().dump();
  return status;
}

}  // namespace mrqp::test
