// mrqpfleet: programs one master personality into a fleet of radios, one after another,
// each with its own A.N.I. code.
//   mrqpfleet MASTER.MQP --ani FIRST-LAST [--port 1|2] [--backup]

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "consolekeys.h"
#include "fleetargs.h"
#include "fleetrun.h"
#include "personality.h"
#include "progargs.h"
#include "runrecorder.h"
#include "serialport.h"

namespace {

class TerminalConsole final : public mrqp::FleetConsole {
 public:
  void line(std::string_view text) override {
    endProgress();
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
  }
  void problem(std::string_view text) override {
    endProgress();
    std::fflush(stdout);
    std::fprintf(stderr, "mrqpfleet: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  void progress(int done, int total) override {
    std::printf("\r  %d of %d", done, total);
    in_progress_ = done < total;
    if (!in_progress_) std::printf("\n");
    std::fflush(stdout);
  }
  char key(std::string_view choices) override {
    endProgress();
    // Ctrl-C comes as a byte here, so that it ends the fleet cleanly between radios.
    mrqp::ConsoleKeys keys(true);
    unsigned char c = 0;
    while (keys.readByte(c)) {
      if (c == 0x03) return 0;
      char k = c == '\n' ? '\r' : static_cast<char>(std::tolower(c));
      if (choices.find(k) != std::string_view::npos) return k;
    }
    return 0;
  }

 private:
  void endProgress() {
    if (in_progress_) std::printf("\n");
    in_progress_ = false;
  }
  bool in_progress_ = false;
};

class SerialFleetPorts final : public mrqp::FleetPorts {
 public:
  explicit SerialFleetPorts(int stored_port) : stored_port_(stored_port) {}
  bool open(std::string& why) override {
    if (port_.openPort(stored_port_)) return true;
    why = port_.errorText();
    return false;
  }
  mrqp::SerialPort& port() override { return port_; }
  void close() override { port_.closePort(); }
  std::string device() const override { return mrqp::comDevicePath(stored_port_); }

 private:
  int stored_port_;
  mrqp::SerialPort port_;
};

}  // namespace

const mrqp::ProgramUsage USAGE = {
    "mrqpfleet",
    "usage: mrqpfleet MASTER.MQP --ani FIRST-LAST [--port 1|2] [--backup]\n",
    "Programs the master personality into one radio after another, each with its own\n"
    "A.N.I. code from FIRST to LAST, verifies each and logs each run; --backup reads each\n"
    "radio's memory into the log first. Exit status: 0 every radio verified, 1 any not,\n"
    "2 a bad command line, master or unit range.\n",
};

int main(int argc, char** argv) {
  if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  mrqp::FleetArgsResult parsed = mrqp::parseFleetArgs({argv + 1, argv + argc});
  if (!parsed.args) {
    std::fprintf(stderr, "mrqpfleet: %s\n%s", parsed.error.c_str(), USAGE.usage);
    return mrqp::FLEET_TROUBLE;
  }
  const mrqp::FleetArgs& args = *parsed.args;
  mrqp::Personality master;
  if (::access(args.master.c_str(), F_OK) != 0 && errno == ENOENT) {
    std::fprintf(stderr, "mrqpfleet: %s does not exist\n", args.master.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  if (mrqp::loadPersonality(args.master, master) != mrqp::LoadResult::LOADED) {
    std::fprintf(stderr, "mrqpfleet: %s is not a personality that can be read\n",
                 args.master.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  const std::string refused = mrqp::checkUnitRange(master, args.first_ani, args.last_ani);
  if (!refused.empty()) {
    std::fprintf(stderr, "mrqpfleet: A.N.I. %d-%d refused: %s\n", args.first_ani,
                 args.last_ani, refused.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  TerminalConsole console;
  SerialFleetPorts ports(args.port ? *args.port : mrqp::radioProgramComPort());
  mrqp::RunRecorder recorder;
  mrqp::FleetResult result = mrqp::runFleet(args, master, console, ports, recorder);
  if (!result.refused.empty()) {
    std::fprintf(stderr, "mrqpfleet: %s\n", result.refused.c_str());
    return result.status;
  }
  console.line("");
  std::string summary = mrqp::fleetSummary(result);
  std::fputs(summary.c_str(), stdout);
  console.line(mrqp::fleetEndLine(result));
  return result.status;
}
