/*
 * Checks the menu's command lines, name rules, port number and notices by comparing returned
 * values, with no radio, terminal or child process. Argument lists are compared whole, so a change
 * in order or count fails as well as a changed word. Message texts are compared exactly, so
 * rewording one means changing it here too.
 */
#include "radiocommands.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

using Args = std::vector<std::string>;

TEST(ChildCommandLines, EachRunGetsItsArgumentsInOrder) {
  // Sixteen characters, one per channel; the single O in third place would show up a mask that was
  // reordered or cut.
  const std::string mask = "FFOFFFFFFFFFFFFF";
  EXPECT_EQ(readerArguments("/shop/FLEET.MQP"), (Args{"/shop/FLEET.MQP"}));
  EXPECT_EQ(writerArguments("/shop/FLEET.MQP", WRITER_PROGRAM_FIXED, mask),
            (Args{"/shop/FLEET.MQP", "TXTGSW_FIX", mask}));
  EXPECT_EQ(writerArguments("/tmp/mrqp-a1b2c3", WRITER_PROGRAM_EDITED, mask),
            (Args{"/tmp/mrqp-a1b2c3", "NO_TXTGSW_FIX", mask}));
  // An edited record: the name the log keeps for it after the mask.
  EXPECT_EQ(writerArguments("/tmp/mrqp-a1b2c3", WRITER_PROGRAM_EDITED, mask, "/shop/FIRE1.MQP"),
            (Args{"/tmp/mrqp-a1b2c3", "NO_TXTGSW_FIX", mask, "/shop/FIRE1.MQP"}));
  EXPECT_EQ(writerArguments(std::string(WRITER_NO_FILE), WRITER_IDENTITY, mask),
            (Args{"NONE", "RADIO_VER_ID", mask}));
  // The report program gets its own path as argument 0.
  EXPECT_EQ(reportArguments("/opt/bin/mrqppt", "/shop/FLEET.MQP", "/shop/FLEET.LST"),
            (Args{"/opt/bin/mrqppt", "/shop/FLEET.MQP", "/shop/FLEET.LST"}));
  // A report for a printer device or the viewer keeps the record's code page.
  EXPECT_EQ(reportArguments("/opt/bin/mrqppt", "/shop/FLEET.MQP", "/tmp/mrqp-r", true),
            (Args{"/opt/bin/mrqppt", "--cp437", "/shop/FLEET.MQP", "/tmp/mrqp-r"}));
}

TEST(ReadName, NewFilesFollowTheNameRules) {
  struct Case {
    std::string_view name, ext, error;
  };
  // An empty error means the name is accepted, also with no extension. The two names with a slash
  // are refused by readNameError itself; "A B", "A.B" and "LPT1" get past its own checks and are
  // refused by filePathError.
  const Case cases[] = {
      {"FLEET2", "MQP", ""},
      {"UNIT_7-B", "MQP", ""},
      {"FLEET2", "", ""},
      {"", "MQP", "Must specify a file name"},
      {"A B", "MQP", "Invalid characters in file name."},
      {"../X", "MQP", "Invalid characters in file name."},
      {"SUB/X", "MQP", "Invalid characters in file name."},
      {"A.B", "MQP", "Multiple periods not allowed"},
      {"LPT1", "MQP", "Invalid file name."},
  };
  for (const Case& c : cases) EXPECT_EQ(readNameError(c.name, c.ext), c.error) << c.name;
}

TEST(DialogComPort, IsThePortTheRadioProgramsWillOpen) {
  struct Case {
    std::optional<std::int16_t> stored;  // nullopt: no settings file
    std::int16_t shown;
  };
  // Only a stored 1 or a missing file shows port 1; 0, 7 and -1 all fall to 2.
  const Case cases[] = {{1, 1}, {2, 2}, {0, 2}, {7, 2}, {-1, 2}, {std::nullopt, 1}};
  for (const Case& c : cases) {
    std::optional<Settings> s;
    // Without a stored value s stays empty, which stands for the missing settings file.
    if (c.stored) {
      s = Settings{};
      s->com_port = *c.stored;
    }
    // The -99 appears only in a failure message, to tell the missing file from the stored -1.
    EXPECT_EQ(dialogComPort(s), c.shown) << (c.stored ? *c.stored : -99);
  }
}

// The directory's success lines name the file, never its folder.
TEST(SuccessNotices, NameWhatWasDone) {
  EXPECT_EQ(programmedNotice("FLEET1"), "FLEET1 programmed and verified.");
  // A full path and a bare name must give the same notice, which covers both branches of baseName.
  EXPECT_EQ(readIntoNotice("/shop/radios/BACK1.MQP"), "Radio read into BACK1.MQP.");
  EXPECT_EQ(readIntoNotice("BACK1.MQP"), "Radio read into BACK1.MQP.");
  EXPECT_EQ(savedNotice("/shop/radios/FLEET1.MQP"), "FLEET1.MQP saved.");
  EXPECT_EQ(reportWrittenNotice("/shop/FLEET1.LST"), "Report written to FLEET1.LST.");
}

}  // namespace
}  // namespace mrqp
