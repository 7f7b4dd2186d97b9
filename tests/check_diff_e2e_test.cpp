// mrqpcheck and mrqpdiff as programs: their output, last lines and statuses over files made
// by hand and the shipped samples that pass the editor, and mrqpdiff --radio against the
// simulated radio holding the file and holding a changed one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

std::string sample(const std::string& name) { return std::string(MRQP_SOURCE_DIR) + "/samples/" + name; }

// recordWithOneChannel with channel 2 on 152.0 MHz, Ind on and no Type-Q4 tones: the editor
// refuses to save it ("Tone A and B ..."), and channel 2 has STE without Tonegates (advice).
Personality refusedRecord() {
  Personality p = recordWithOneChannel(RT_SCAN, 1);
  ChannelEntry& c = p.channels[1];
  c.tx_mhz = c.rx_mhz = 152.0;
  c.tq4_individual = 1;
  c.ste = 1;
  return p;
}

class CheckProgram : public ::testing::Test {
 protected:
  TempDir folder, logs;
  ConsoleRun run(const std::vector<std::string>& args) {
    return runConsoleProgram(folder.path(), "mrqpcheck", "mrqpcheck", args, logs.path());
  }
};

TEST_F(CheckProgram, CleanFilesStatusZero) {
  ASSERT_TRUE(savePersonality(folder.file("ONE.MQP"), recordWithOneChannel(RT_SCAN, 1)));
  ConsoleRun r = run({"ONE.MQP", sample("PATROL.MQP"), sample("TWOCH.MQP")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ONE.MQP: no problems found.\n" + sample("PATROL.MQP") +
                       ": no problems found.\n" + sample("TWOCH.MQP") + ": no problems found.\n");
  EXPECT_EQ(r.err, "");
}

// The shipped samples open and save in the editor unchanged: none has a refusal. FIRE1's
// channels 4 and 6 carry STE without both Tonegates, which the editor only advises against.
TEST_F(CheckProgram, ShippedSamplesHaveNoRefusal) {
  ConsoleRun r = run({sample("FIRE1.MQP"), sample("PATROL.MQP"), sample("TWOCH.MQP")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(sample("FIRE1.MQP") + ": 0 refusals, 2 advice.\n"), std::string::npos) << r.out;
}

// The FIRE1 of earlier releases: Bsy beside a Type-Q4 decode on channels 1 and 2 (two
// refusals each) and five dialing times the dialing screen refuses.
TEST_F(CheckProgram, TheEarlierFire1IsRefused) {
  ConsoleRun r = run({std::string(MRQP_SOURCE_DIR) + "/tests/fixtures/OLDFIRE1.MQP"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("OLDFIRE1.MQP: channel 1: Bsy: Tx Busy lock-out already enabled on this channel.\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("OLDFIRE1.MQP: 9 refusals, 2 advice.\n"), std::string::npos) << r.out;
}

TEST_F(CheckProgram, EveryFindingThenTheLastLineStatusOne) {
  ASSERT_TRUE(savePersonality(folder.file("BAD.MQP"), refusedRecord()));
  ASSERT_TRUE(savePersonality(folder.file("ONE.MQP"), recordWithOneChannel(RT_SCAN, 1)));
  ConsoleRun r = run({"BAD.MQP", "ONE.MQP"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "BAD.MQP: channel 2: STE: STE does not operate properly without RX and TX T.Gs "
            "(advice)\n"
            "BAD.MQP: channel 2: Ind: Tone A and B should be programmed in Table 1 (F6 - Tone).\n"
            "BAD.MQP: 1 refusal, 1 advice.\n"
            "ONE.MQP: no problems found.\n");
}

// A value the editor takes with Ctrl-E (a 5 kHz step on UHF 440-470) is told, but it is
// no refusal: the status stays 0 and the last line counts no refusal.
TEST_F(CheckProgram, ValuesTakenWithCtrlEAreNoRefusal) {
  Personality p = newPersonality(RT_SCAN, 1, 3);
  p.channels[0].tx_mhz = p.channels[0].rx_mhz = 460.005;
  ASSERT_TRUE(savePersonality(folder.file("UHF.MQP"), p));
  ConsoleRun r = run({"UHF.MQP"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("UHF.MQP: channel 1: Tx Frequency: Incorrect channel spacing. "
                       "(accepted with Ctrl-E)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("UHF.MQP: 0 refusals, "), std::string::npos) << r.out;
}

TEST_F(CheckProgram, UnreadableFilesStatusTwoTheOthersStillJudged) {
  ASSERT_TRUE(savePersonality(folder.file("BAD.MQP"), refusedRecord()));
  ASSERT_TRUE(writeBytes(folder.file("SHORT.MQP"), std::vector<std::uint8_t>(1277, 0)));
  ConsoleRun r = run({"MISSING.MQP", "SHORT.MQP", "BAD.MQP"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "mrqpcheck: MISSING.MQP: cannot be opened\n"
            "mrqpcheck: SHORT.MQP: not a personality (not 1278 bytes)\n");
  EXPECT_NE(r.out.find("BAD.MQP: 1 refusal, 1 advice.\n"), std::string::npos) << r.out;
}

TEST_F(CheckProgram, NoFileIsAUsageError) {
  ConsoleRun r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: mrqpcheck FILE..."), std::string::npos) << r.err;
}

class DiffProgram : public RadioProgramTest {
 protected:
  TempDir logs;
  ConsoleRun diff(const std::vector<std::string>& args) {
    return runConsoleProgram(dir->path(), "mrqpdiff", "mrqpdiff", args, logs.path());
  }
  // The radio as the writer would program it with the record: the suite's encoder through
  // mrqpimage, then the simulated Scan16 radio started from that memory on COM1 or COM2.
  void radioHolding(const Personality& p, int com_port = 1) {
    ASSERT_TRUE(savePersonality(path("HELD.MQP"), p));
    ConsoleRun e = runConsoleProgram(dir->path(), "mrqpimage", "mrqpimage",
                                     {"encode", "HELD.MQP", "Scan16", "-o", "held.bin"},
                                     logs.path());
    ASSERT_EQ(e.status, 0) << e.err;
    startRadio({"--model", "Scan16", "--memory", path("held.bin")});
    const std::string none = path("no-such-device");
    ::setenv("MRQP_COM1", com_port == 1 ? sim->device().c_str() : none.c_str(), 1);
    ::setenv("MRQP_COM2", com_port == 2 ? sim->device().c_str() : none.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("MRQP_COM1");
    ::unsetenv("MRQP_COM2");
  }
  // The fleet's master: channel 1 on 151.805 MHz, radio text that no radio carries.
  static Personality master() {
    Personality p = recordWithOneChannel(RT_SCAN, 1);
    setFieldText(p.user_text[0], "FLEET MASTER");
    return p;
  }
};

TEST_F(DiffProgram, FilesEqualDifferentAndTrouble) {
  Personality a = master();
  Personality b = a;
  b.channels[0].rx_mhz = 151.81;
  b.backlight = 0;
  ASSERT_TRUE(savePersonality(path("A.MQP"), a));
  ASSERT_TRUE(savePersonality(path("B.MQP"), b));
  ConsoleRun same = diff({"A.MQP", "A.MQP"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  ConsoleRun other = diff({"A.MQP", "B.MQP"});
  EXPECT_EQ(other.status, 1) << other.err;
  EXPECT_EQ(other.out,
            "channel 1  Rx Frequency  151.80500 -> 151.81000\n"
            "radio options  Backlight  Yes -> No\n");
  ConsoleRun missing = diff({"A.MQP", "NONE.MQP"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "mrqpdiff: NONE.MQP: cannot be opened\n");
  ConsoleRun usage = diff({"A.MQP"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("usage: mrqpdiff"), std::string::npos);
}

// Two files that differ only in the programming date and revision are equal unless --all
// is given, in any place on the line; the radio text is written in UTF-8.
TEST_F(DiffProgram, AllComparesTheDateAndRadioTextIsUtf8) {
  Personality a = master();
  setFieldText(a.last_programmed, "04/18/25");
  setFieldText(a.software_rev, "14");
  Personality b = a;
  setFieldText(b.last_programmed, "04/19/25");
  ASSERT_TRUE(savePersonality(path("A.MQP"), a));
  ASSERT_TRUE(savePersonality(path("B.MQP"), b));
  EXPECT_EQ(diff({"A.MQP", "B.MQP"}).status, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--all", "A.MQP", "B.MQP"}, {"A.MQP", "B.MQP", "--all"}}) {
    ConsoleRun all = diff(args);
    EXPECT_EQ(all.status, 1) << all.err;
    EXPECT_EQ(all.out, "programming  Last programmed  04/18/25 -> 04/19/25\n");
  }
  setFieldText(b.user_text[0], "FLEET CAF\x82");
  ASSERT_TRUE(savePersonality(path("B.MQP"), b));
  ConsoleRun text = diff({"A.MQP", "B.MQP"});
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_EQ(text.out, "radio text  Radio Text 1  FLEET MASTER -> FLEET CAF\u00E9\n");
}

// A word that begins with "-" is an option, never a file name: an unknown one is refused
// with the usage, before any file is opened.
TEST_F(DiffProgram, AnUnknownShortOptionIsNoFileName) {
  ASSERT_TRUE(savePersonality(path("A.MQP"), master()));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-x", "A.MQP"}, {"A.MQP", "-x"}, {"A.MQP", "A.MQP", "-a"}}) {
    ConsoleRun r = diff(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("mrqpdiff: unknown option -"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot be opened"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: mrqpdiff"), std::string::npos) << r.err;
  }
}

TEST_F(DiffProgram, RadioHoldingTheFileIsEqualAndNothingIsWritten) {
  radioHolding(master());
  ASSERT_TRUE(savePersonality(path("A.MQP"), master()));
  ConsoleRun r = diff({"--radio", "A.MQP"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  sim->finish();
  // The radio's memory is as it was, and no personality file was made.
  EXPECT_EQ(sim->memory(), readBytes(path("held.bin")));
  EXPECT_FALSE(std::filesystem::exists(path("mrqpper.dat")));
  int personalities = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir->path()))
    personalities += e.path().extension() == ".MQP";
  EXPECT_EQ(personalities, 2);  // HELD.MQP and A.MQP
}

TEST_F(DiffProgram, RadioHoldingAChangedFileOnComTwo) {
  Personality changed = master();
  changed.channels[0].rx_mhz = 151.81;
  changed.cct_steps = 8;
  radioHolding(changed, 2);
  ASSERT_TRUE(savePersonality(path("A.MQP"), master()));
  ConsoleRun r = diff({"--radio", "--port", "2", "A.MQP"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "channel 1  Rx Frequency  151.80500 -> 151.81000\n"
            "radio options  Carrier Control Timer (sec)  60 -> 120\n");
}

TEST_F(DiffProgram, NoRadioIsTrouble) {
  ASSERT_TRUE(savePersonality(path("A.MQP"), master()));
  ::setenv("MRQP_COM1", path("no-such-device").c_str(), 1);
  ConsoleRun r = diff({"--radio", "A.MQP"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("mrqpdiff: "), std::string::npos);
}

}  // namespace
}  // namespace mrqp::test
