// Names as long as Linux allows (255 bytes) are saved by every program that writes files;
// a name one longer is refused with a message that says why.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

const std::size_t SAVED_LENGTHS[] = {8, 100, 250, 255};
constexpr std::size_t TOO_LONG = 256;

// A name of exactly length characters: letters, then the extension.
std::string nameOf(std::size_t length, char letter, const std::string& ext) {
  return std::string(length - ext.size() - 1, letter) + "." + ext;
}

// No temporary file of a save is left in the folder.
void expectOnlyFiles(const std::string& folder, const std::vector<std::string>& allowed) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("exit-status-", 0) == 0 || name == "COM1" || name == "sim.log" ||
        name == "sim.stdout" || name == "radio.in" || name == "radio.out" ||
        name == "mrqpper.dat" || name.rfind("mrqplog.db", 0) == 0)
      continue;
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end())
        << "unexpected file of " << name.size() << " characters";
  }
}

class LongNameTest : public RadioProgramTest {};

TEST_F(LongNameTest, ReportSavedUnderEveryName) {
  TempDir logs;
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(2, 1)));
  for (std::size_t length : SAVED_LENGTHS) {
    SCOPED_TRACE(length);
    const std::string out = nameOf(length, 'R', "TXT");
    ConsoleRun r = runConsoleProgram(dir->path(), "mrqppt", "mrqppt", {"FLEET.MQP", out},
                                     logs.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::uint8_t> report = readBytes(path(out));
    EXPECT_NE(std::string(report.begin(), report.end()).find("\nPersonality: FLEET.MQP"),
              std::string::npos);
    std::filesystem::remove(path(out));
  }
  const std::string too_long = nameOf(TOO_LONG, 'R', "TXT");
  ConsoleRun r = runConsoleProgram(dir->path(), "mrqppt", "mrqppt", {"FLEET.MQP", too_long},
                                   logs.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
  expectOnlyFiles(dir->path(), {"FLEET.MQP"});
}

// The converter's names come from the old files, so a converted name is as long as the
// old one (the longest is 255).
TEST_F(LongNameTest, ConverterSavesEveryName) {
  TempDir logs;
  std::vector<std::string> files;
  for (std::size_t length : SAVED_LENGTHS) {
    const std::string old = nameOf(length, 'C', "MQS");
    ASSERT_TRUE(writeBytes(path(old), std::vector<std::uint8_t>(1424, 0)));
    files.push_back(old);
  }
  ConsoleRun r = runConsoleProgram(dir->path(), "mrqpconv", "mrqpconv", {}, logs.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("All files converted successfully"), std::string::npos) << r.out;
  for (std::size_t length : SAVED_LENGTHS) {
    SCOPED_TRACE(length);
    const std::string converted = nameOf(length, 'C', "MQP");
    Personality p;
    EXPECT_EQ(loadPersonality(path(converted), p), LoadResult::LOADED);
    files.push_back(converted);
  }
  expectOnlyFiles(dir->path(), files);
}

TEST_F(LongNameTest, ReaderSavesEveryNameAndRefusesOneTooLongBeforeReading) {
  for (std::size_t length : SAVED_LENGTHS) {
    SCOPED_TRACE(length);
    freshFolder();
    writeBytes(path("radio.in"), fullMemory());
    startRadio({"--model", "Scan16", "--memory", path("radio.in")});
    const std::string name = nameOf(length, 'T', "MQP");
    auto t = runProgram("mrqprd", {name});
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
    Personality p;
    ASSERT_EQ(loadPersonality(path(name), p), LoadResult::LOADED);
    EXPECT_DOUBLE_EQ(p.channels[0].rx_mhz, 151.805);
    sim->finish();  // the simulator's own save of its memory is over
    expectOnlyFiles(dir->path(), {name});
  }
  freshFolder();
  writeBytes(path("radio.in"), fullMemory());
  startRadio({"--model", "Scan16", "--memory", path("radio.in")});
  auto t = runProgram("mrqprd", {nameOf(TOO_LONG, 'T', "MQP")});
  expectScreen(*t, "Could not save record.");
  expectScreen(*t, "The file name is too long.");
  t->key("Enter");
  EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
  sim->finish();
  // The radio was not read at all.
  for (const std::string& c : sim->commands()) EXPECT_NE(c.rfind("G7", 0), 0u) << c;
  expectOnlyFiles(dir->path(), {});
}

// The writer saves the programming date back into a personality of any length of name.
TEST_F(LongNameTest, WriterSavesTheRecordUnderEveryName) {
  for (std::size_t length : SAVED_LENGTHS) {
    SCOPED_TRACE(length);
    freshFolder();
    startRadio({"--model", "Scan16"});
    const std::string name = nameOf(length, 'W', "MQP");
    ASSERT_TRUE(savePersonality(path(name), recordWithOneChannel(2, 1)));
    auto t = runProgram("mrqpwt", {name, "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"});
    EXPECT_EQ(exitStatus(*t), 1) << t->capture().dump();
    Personality p;
    ASSERT_EQ(loadPersonality(path(name), p), LoadResult::LOADED);
    EXPECT_EQ(std::string(fieldText(p.last_programmed)), todayMmDdYy());
    sim->finish();
    expectOnlyFiles(dir->path(), {name});
  }
}

}  // namespace
}  // namespace mrqp::test
