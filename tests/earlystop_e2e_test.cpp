// Every early stop of the writer and the reader ends with the status its manual page gives:
// mrqpwt 0 when nothing was attempted (declined, identification failed), 2 for a missing
// file, 3 only when a transfer or its verification failed; mrqprd 1 only when a file was
// written.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

// This box also stands first in the rows without a radio: the writer must show it twice before
// NO_ANSWER, the reader once.
constexpr const char* NO_PORT = "Failed to initialize Comm Port.";
constexpr const char* NO_ANSWER = "Error - Check Connections. Recycle power on radio.";

// One row is one complete run: the radio and file set up beforehand, the boxes answered on the
// way, and the results checked after the program ends.
struct EarlyStop {
  const char* name;
  const char* program;                       // mrqpwt or mrqprd
  std::vector<std::string> radio;            // mrqpsim options; empty: no radio at all
  int radio_type;                            // of the record programmed (mrqpwt)
  int plus;
  bool alt_ref_osc;                          // the record asks the Alt REF.OSC question
  bool file_there;                           // the personality (or the file read over) exists
  // In the order the boxes appear; an empty list means the program must end without a key being
  // pressed.
  std::vector<std::pair<const char*, const char*>> answers;  // box text, key
  int status;
  // Also true for the failed verification, because the blocks have gone out by the time the check
  // fails. Not checked when there is no simulated radio.
  bool writes;  // the radio gets "G1" blocks
};

const EarlyStop EARLY_STOPS[] = {
    {"writer, no radio", "mrqpwt", {}, 1, 1, false, true,
     {{NO_PORT, "Enter"}, {NO_PORT, "Enter"}, {NO_ANSWER, "Enter"}}, 0, false},
    {"writer, silent radio", "mrqpwt", {"--model", "Plus8", "--silent"}, 1, 1, false, true,
     {{NO_ANSWER, "Enter"}}, 0, false},
    {"writer, unknown version byte", "mrqpwt", {"--model", "Plus8", "--version-byte", "45"}, 1,
     1, false, true, {{"Radio ID Error - Check Connections. Recycle power on radio.", "Enter"}}, 0,
     false},
    {"writer, wrong model code (full layout)", "mrqpwt",
     {"--model", "Plus8", "--model-code", "2D"}, 1, 0, false, true,
     {{"Incorrect radio type.", "Enter"}}, 0, false},
    {"writer, wrong model code (Standard layout)", "mrqpwt",
     {"--model", "Standard8", "--model-code", "2D"}, 1, 0, false, true,
     {{"Incorrect radio type.", "Enter"}}, 0, false},
    {"writer, question declined", "mrqpwt", {"--model", "Plus2"}, 1, 0, false, true,
     {{"Radio/personality mismatch. Only 2 chans active", "n"}}, 0, false},
    {"writer, Alt REF.OSC declined", "mrqpwt", {"--model", "Plus8"}, 1, 1, true, true,
     {{"Is Alt. REF.OSC installed?", "n"}}, 0, false},
    {"writer, no such file", "mrqpwt", {"--model", "Plus8"}, 1, 1, false, false, {}, 2, false},
    {"writer, verification failed", "mrqpwt",
     {"--model", "Scan16", "--own-bytes", "0102030405060708090A0B0C0D0E0F10"}, 2, 1, false, true,
     {{"Error in verify.", "Enter"}}, 3, true},
    {"writer, programmed", "mrqpwt", {"--model", "Plus8"}, 1, 1, false, true, {}, 1, true},
    {"reader, no radio", "mrqprd", {}, 0, 0, false, false,
     {{NO_PORT, "Enter"}, {NO_ANSWER, "Enter"}}, 0, false},
    {"reader, silent radio", "mrqprd", {"--model", "Plus8", "--silent"}, 0, 0, false, false,
     {{NO_ANSWER, "Enter"}}, 0, false},
    {"reader, wrong model code", "mrqprd", {"--model", "Plus8", "--model-code", "2D"}, 0, 0, false,
     false, {{"Incorrect radio type.", "Enter"}}, 0, false},
    {"reader, overwrite declined", "mrqprd", {"--model", "Plus8"}, 0, 0, false, true,
     {{"File exists. Press 'Y' to overwrite, 'N' to quit.", "n"}}, 0, false},
    {"reader, reply cut", "mrqprd", {"--model", "Plus8", "--cut-g7", "100"}, 0, 0, false, false,
     {{"Read failed. Check Connection.", "Enter"}}, 0, false},
    {"reader, read", "mrqprd", {"--model", "Plus8"}, 0, 0, false, false, {}, 1, false},
};

class EarlyStopTest : public RadioProgramTest {};

// All rows run inside one test, so the fixture is set up once and the loop itself has to separate
// them.
TEST_F(EarlyStopTest, EachStopEndsWithItsStatus) {
  for (const EarlyStop& c : EARLY_STOPS) {
    SCOPED_TRACE(c.name);
    // A file left by an earlier row would change a later one: TRUCK.MQP from "overwrite declined"
    // would bring up the overwrite question in "reply cut", whose answers don't expect it.
    freshFolder();
    if (!c.radio.empty()) startRadio(c.radio);
    // Converted to std::string because comparing two char pointers with == would compare
    // addresses, not text.
    const bool writer = std::string(c.program) == "mrqpwt";
    const std::string file = writer ? "FLEET.MQP" : "TRUCK.MQP";
    if (c.file_there) {
      Personality p = recordWithOneChannel(c.radio_type, c.plus);
      p.alt_ref_osc = c.alt_ref_osc ? 1 : 0;
      // A failure here ends the whole test, later rows included, while the EXPECT checks below let
      // the loop go on.
      ASSERT_TRUE(savePersonality(path(file), p));
    }
    // Taken before the program starts, since the reader may write this same path.
    const std::vector<std::uint8_t> before = readBytes(path(file));
    auto t = writer ? runProgram("mrqpwt", {file, "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"})
                    : runProgram("mrqprd", {file});
    for (const auto& [text, key] : c.answers) respond(*t, text, key);
    // The exit status comes first, so the file and the radio's commands are looked at only after
    // the program has ended.
    EXPECT_EQ(exitStatus(*t), c.status) << t->capture().dump();
    // For the reader, status 0 means no file was written, so a declined overwrite must leave the
    // old record byte for byte.
    if (!writer && c.status == 0) {
      EXPECT_EQ(readBytes(path(file)), before);
    }
    if (sim) {
      sim->finish();
      bool wrote = false;
      // With start position 0, rfind matches only at the beginning, so a command with "G1" further
      // in does not count; one matching command is enough to set wrote.
      for (const std::string& command : sim->commands()) wrote |= command.rfind("G1", 0) == 0;
      EXPECT_EQ(wrote, c.writes) << sentText(*sim);
    }
  }
}

}  // namespace
}  // namespace mrqp::test
