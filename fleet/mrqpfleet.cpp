// mrqpfleet: programs one master personality into a fleet of radios, one after another,
// each with its own A.N.I. code.
//   mrqpfleet MASTER.MQP --ani LIST [--port 1|2] [--backup] [--resume] [--report FILE.csv]

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "atomicfile.h"
#include "consolekeys.h"
#include "fleetargs.h"
#include "fleetresume.h"
#include "fleetrun.h"
#include "personality.h"
#include "progargs.h"
#include "runrecorder.h"
#include "serialport.h"
#include "unitlist.h"

namespace {

// Prints the fleet's messages and its running count on one terminal. The count stays on an open
// line, so line, problem and key each end that line first; a new method that prints must do the
// same, or its text lands behind the count.
class TerminalConsole final : public mrqp::FleetConsole {
 public:
  void line(std::string_view text) override {
    endProgress();
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
  }
  void problem(std::string_view text) override {
    endProgress();
    // Buffered stdout goes out before the message on stderr, so that the two keep their order when
    // they share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "mrqpfleet: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  void progress(int done, int total) override {
    std::printf("\r  %d of %d", done, total);
    // The carriage return writes each count over the last. After "3 of 8" the line stays open and
    // the next message starts with a newline; "8 of 8" ends the line here.
    in_progress_ = done < total;
    if (!in_progress_) std::printf("\n");
    std::fflush(stdout);
  }
  // Waits for one of the keys in choices and passes over others. Returns 0 on Ctrl-C and when no
  // more input can be read, so a caller must take 0 as an end and not as a choice.
  char key(std::string_view choices) override {
    endProgress();
    // Ctrl-C comes as a byte here, so that it ends the fleet cleanly between radios.
    mrqp::ConsoleKeys keys(true);
    unsigned char c = 0;
    while (keys.readByte(c)) {
      if (c == 0x03) return 0;
      // Enter matches as '\r' whether it comes as '\r' or '\n', and letters match in lower case,
      // so choices must hold '\r' and lower-case letters: a typed 'S' is found in "s" but not in
      // "S".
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

// Holds one port object for the whole fleet and opens and closes it on the same port number. The
// reference from port() is good only as long as this object lives.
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
    "usage: mrqpfleet MASTER.MQP --ani LIST [--port 1|2] [--backup] [--resume]\n"
    "                 [--report FILE.csv]\n",
    "Programs the master personality into one radio after another, each with its own\n"
    "A.N.I. code from LIST (1001-1010,1015), verifies each and logs each run; --backup\n"
    "reads each radio's memory into the log first and writes no radio whose backup is\n"
    "not stored; --resume leaves out the units that hold the master already; --report\n"
    "writes the closing table as CSV, however the fleet ends. Exit status: 0 every radio\n"
    "verified, 1 any not, 2 a bad command line, master, unit list or report file, or\n"
    "--backup without a log that can be written, or --resume without one that can be\n"
    "read.\n",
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
  // Only a missing file gets this message; a file that is there but fails to load gets the next
  // one.
  if (::access(args.master.c_str(), F_OK) != 0 && errno == ENOENT) {
    std::fprintf(stderr, "mrqpfleet: %s does not exist\n", args.master.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  if (mrqp::loadPersonality(args.master, master) != mrqp::LoadResult::LOADED) {
    std::fprintf(stderr, "mrqpfleet: %s is not a personality that can be read\n",
                 args.master.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  const std::string refused = mrqp::checkUnits(master, args.units);
  if (!refused.empty()) {
    std::fprintf(stderr, "mrqpfleet: A.N.I. %s refused: %s\n",
                 mrqp::unitListText(args.units).c_str(), refused.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  // A copy, because --resume narrows the units to program while args keeps the list as it was
  // given.
  mrqp::FleetArgs run_args = args;
  std::string resume_line;
  if (args.resume) {
    mrqp::ResumePlan plan = mrqp::resumePlan(mrqp::logPathFromEnvironment(), master, args.units);
    if (!plan.error.empty()) {
      std::fprintf(stderr, "mrqpfleet: %s\n", plan.error.c_str());
      return mrqp::FLEET_TROUBLE;
    }
    run_args.units = plan.units;
    resume_line = plan.line;
  }
  // The closing table on disk from the start and after every change, so that it stands
  // however the fleet ends (Quit, Ctrl-C, a termination or hang-up signal); a report that
  // cannot be written refuses the fleet before the first radio.
  std::string report_failure;
  // True without --report, so callers need not ask. On failure errno is read at once, before
  // another call can change it, and the text is left in report_failure for the caller.
  const auto writeReport = [&](const mrqp::FleetResult& r) {
    if (args.report.empty()) return true;
    if (mrqp::saveFileAtomic(args.report, mrqp::fleetReportCsv(r))) return true;
    report_failure = mrqp::fileFailureText(errno, args.report);
    return false;
  };
  // Written after the resume plan, so the first table holds just the units that are left to
  // program.
  if (!writeReport(mrqp::fleetUnits(run_args))) {
    std::fprintf(stderr, "mrqpfleet: the report %s cannot be written: %s\n", args.report.c_str(),
                 report_failure.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  if (!resume_line.empty()) {
    std::printf("%s\n", resume_line.c_str());
    std::fflush(stdout);
  }
  // With no unit left the fleet counts as verified, and neither console nor port is set up.
  if (run_args.units.empty()) return mrqp::FLEET_ALL_VERIFIED;
  TerminalConsole console;
  SerialFleetPorts ports(args.port ? *args.port : mrqp::radioProgramComPort());
  mrqp::RunRecorder recorder;
  bool report_lost = false;
  mrqp::FleetResult result =
      mrqp::runFleet(run_args, master, console, ports, recorder, [&](const mrqp::FleetResult& r) {
        // writeReport stands first in the test, so each change tries the file again even after a
        // failure, while report_lost keeps the message to one. The fleet goes on meanwhile.
        if (!writeReport(r) && !report_lost) {
          report_lost = true;
          console.problem("Report not written: " + report_failure);
        }
      });
  if (!result.refused.empty()) {
    std::fprintf(stderr, "mrqpfleet: %s\n", result.refused.c_str());
    return result.status;
  }
  console.line("");
  std::string summary = mrqp::fleetSummary(result);
  std::fputs(summary.c_str(), stdout);
  console.line(mrqp::fleetEndLine(result));
  // This last write decides: a report that failed midway but is stored now leaves the status
  // alone, while a failure here gives FLEET_TROUBLE even when all radios verified.
  if (!writeReport(result)) {
    std::fprintf(stderr, "mrqpfleet: the report %s cannot be written: %s\n", args.report.c_str(),
                 report_failure.c_str());
    return mrqp::FLEET_TROUBLE;
  }
  return result.status;
}
