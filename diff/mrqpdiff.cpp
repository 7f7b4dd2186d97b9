// mrqpdiff A.MQP B.MQP [--all]: the fields in which two personalities differ.
// mrqpdiff --radio A.MQP [--port 1|2] [--ani N] [--all]: the same between a file and the
// radio (as unit N must hold the file with --ani); each such compare is a run in the log.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comparelog.h"
#include "personality.h"
#include "progargs.h"
#include "radioread.h"
#include "recorddiff.h"
#include "runrecorder.h"
#include "serialport.h"

namespace {

const mrqp::ProgramUsage USAGE = {
    "mrqpdiff",
    "usage: mrqpdiff [--all] A.MQP B.MQP\n"
    "       mrqpdiff --radio [--port 1|2] [--ani N] [--all] A.MQP\n",
    "Lists every field in which the two personalities differ, one a line with the\n"
    "report's labels, grouped by channel, radio options and the other screens; the\n"
    "programming date and software revision only with --all. With --radio, reads the\n"
    "radio on the folder's COM port (mrqp.ovr, or --port; devices MRQP_COM1, MRQP_COM2)\n"
    "into memory, writes no file, and compares the fields the radio carries; --ani N\n"
    "compares it with the file as unit N must hold it (the A.N.I. code N). Each compare\n"
    "with the radio is a run in the fleet log (MRQP_LOG).\n"
    "Exit status: 0 equal, 1 different, 2 a file or the radio could not be read, 3 the\n"
    "link to the radio was lost during the read.\n",
};

// Tells main that the first argument belongs to this program's own parser. --port is compared by
// its first six characters only, so a form such as --port=2 matches as well.
bool isOwnOption(const char* a) {
  return std::strcmp(a, "--radio") == 0 || std::strcmp(a, "--all") == 0 ||
         std::strncmp(a, "--port", 6) == 0 || std::strcmp(a, "--ani") == 0;
}

void refuse(const std::string& reason) {
  std::fprintf(stderr, "mrqpdiff: %s\n", reason.c_str());
  std::fputs(USAGE.usage, stderr);
  std::fputs("Try 'mrqpdiff --help' for more.\n", stderr);
}

// Prints the reason for a failure itself, so a caller getting nullopt only has to choose the exit
// status.
std::optional<mrqp::Personality> load(const std::string& path) {
  mrqp::Personality p;
  switch (mrqp::loadPersonality(path, p)) {
    case mrqp::LoadResult::LOADED: return p;
    case mrqp::LoadResult::CANNOT_OPEN:
      std::fprintf(stderr, "mrqpdiff: %s: cannot be opened\n", path.c_str());
      break;
    case mrqp::LoadResult::WRONG_LENGTH:
      std::fprintf(stderr, "mrqpdiff: %s: not a personality (not 1278 bytes)\n", path.c_str());
      break;
  }
  return std::nullopt;
}

// The compare's run finished in the log; a log that cannot be written is told, the compare
// stands.
void finishRun(mrqp::RunRecorder& recorder, int status) {
  const std::string why = recorder.finish(status);
  if (!why.empty()) std::fprintf(stderr, "mrqpdiff: %s %s\n", mrqp::MSG_RUN_NOT_LOGGED, why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The shared handling of the command line is skipped when the first argument is one of this
  // program's options. The argc test has to come first, as it guards the look at argv[1].
  if (argc < 2 || !isOwnOption(argv[1])) {
    if (std::optional<int> answered = mrqp::answerCommandLine(argc, argv, USAGE)) return *answered;
  }
  std::string error;
  std::optional<mrqp::DiffArgs> args =
      mrqp::parseDiffArgs(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!args) {
    refuse(error);
    return mrqp::EXIT_USAGE;
  }
  std::optional<mrqp::Personality> a = load(args->first);
  if (!a) return mrqp::DIFF_TROUBLE;
  // The unit is checked before any run is started or the radio is read, so a refused number leaves
  // no run in the log.
  if (args->ani) {
    const std::string refused = mrqp::checkCompareUnit(*a, *args->ani);
    if (!refused.empty()) {
      std::fprintf(stderr, "mrqpdiff: A.N.I. %d refused: %s\n", *args->ani, refused.c_str());
      return mrqp::DIFF_TROUBLE;
    }
    // Changes only the copy in memory, so that the file's own A.N.I. code does not show up as a
    // difference from unit N.
    a->ani_code = static_cast<std::uint16_t>(*args->ani);
  }
  std::optional<mrqp::Personality> b;
  // Recorder and state live outside the radio branch because the run is finished only after the
  // records have been compared.
  mrqp::RunRecorder recorder;
  mrqp::ReaderState state;
  mrqp::DiffScope scope = args->all ? mrqp::DiffScope::ALL : mrqp::DiffScope::FILES;
  if (args->radio) {
    // Port 0 means that none was given on the command line.
    const int port = args->port != 0 ? args->port : mrqp::radioProgramComPort();
    recorder.start("mrqpdiff", mrqp::RunOperation::READ, mrqp::comDevicePath(port));
    mrqp::RunRecord& r = recorder.record();
    r.role = mrqp::RunRole::COMPARE;
    r.file = args->first;
    r.sha_before = mrqp::fileSha256(args->first);
    r.sha_after = *r.sha_before;
    r.unit = args->ani;
    // Role, file and unit are entered before this call, and the call comes before the read, so the
    // record already describes the compare when the slow part begins.
    recorder.checkpoint();
    b = mrqp::readRadioRecord(port, error, &state);
    // Runs before the test of b so that a failed read still records the radio's identity and the
    // address where the link stopped, as far as they are known.
    mrqp::fillCompareRecord(state, r);
    if (!b) {
      std::fprintf(stderr, "mrqpdiff: %s\n", error.c_str());
      // With read false the outcome can only be a lost link, a failed transfer or no radio; the
      // last argument plays no part.
      r.outcome = mrqp::compareOutcome(state, false, false);
      const int failed = state.link_lost ? mrqp::DIFF_LINK_LOST : mrqp::DIFF_TROUBLE;
      finishRun(recorder, failed);
      return failed;
    }
    // The radio scopes replace the file scopes chosen above, because the radio does not carry
    // every field of a file.
    scope = args->all ? mrqp::DiffScope::RADIO_ALL : mrqp::DiffScope::RADIO;
  } else {
    b = load(args->second);
    if (!b) return mrqp::DIFF_TROUBLE;
  }
  const std::vector<mrqp::FieldChange> changes = mrqp::diffRecords(*a, *b, scope);
  const int status = changes.empty() ? mrqp::DIFF_EQUAL : mrqp::DIFF_DIFFERENT;
  // The run is closed before anything is printed, so the log holds the result of the compare even
  // if writing the output fails afterwards.
  if (args->radio) {
    recorder.record().outcome = mrqp::compareOutcome(state, true, changes.empty());
    finishRun(recorder, status);
  }
  for (const mrqp::FieldChange& c : changes) std::printf("%s\n", mrqp::changeLine(c).c_str());
  // Output may still sit in the buffer, where a full disk goes unnoticed until the flush. Without
  // this check the program could report 0 or 1 for a list that never arrived.
  if (std::fflush(stdout) != 0) {
    std::fputs("mrqpdiff: cannot write the differences\n", stderr);
    return mrqp::DIFF_TROUBLE;
  }
  return status;
}
