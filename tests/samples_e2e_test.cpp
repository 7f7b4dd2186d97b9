// Every sample personality of samples/ as a technician first meets it: opened in the editor
// and saved unchanged (accepted, the same bytes), then programmed into the simulated radio
// and read back, the report of what came back the same as the sample's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "radiotestutil.h"

namespace mrqp::test {
namespace {

const std::string SAMPLES = std::string(MRQP_SOURCE_DIR) + "/samples/";
const std::string FIX_ALL = "FFFFFFFFFFFFFFFF";

struct SampleCase {
  const char* name;                  // file name without the extension
  std::vector<std::string> radio;    // mrqpsim options: the model the sample is made for
  std::vector<std::uint8_t> settings;  // mrqp.ovr: extension, radio type, PLUS, COM1, band
  // Report entries (right-hand column) of values the radio has no memory for.
  std::vector<std::string> notHeld = {};
};

// An 8-channel radio without PLUS holds no scan data: it reads back without it.
const std::vector<std::string> SCAN_ENTRIES = {"Scan Hang Time", "Hang After PTT Release",
                                               "Scan For Tonegate", "Beep on receiving Priority 1"};

const SampleCase SAMPLE_CASES[] = {
    {"FIRE1", {"--model", "Scan16"}, {'M', 'Q', 'P', 0, 2, 0, 1, 0, 1, 0, 1, 0}},
    {"PATROL", {"--model", "Standard8"}, {'M', 'Q', 'P', 0, 1, 0, 0, 0, 1, 0, 3, 0}, SCAN_ENTRIES},
    {"TWOCH", {"--model", "Plus2"}, {'M', 'Q', 'P', 0, 0, 0, 1, 0, 1, 0, 0, 0}},
};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The report's heading line and everything from "Radio Options" on: between them stand the
// programming stamp (the writer stamps the radio with today's date, and the radio gives its
// own software revision) and the radio text, which stays in the file (the radio has no
// memory for it).
// Entries of notHeld are cut from their lines.
std::string radioPart(const std::string& report, const std::vector<std::string>& notHeld) {
  std::istringstream in(report);
  std::string line, out;
  bool options = false;
  while (std::getline(in, line)) {
    if (line.find("Radio Options") != std::string::npos) options = true;
    for (const std::string& entry : notHeld)
      if (std::size_t at = line.find(entry); at != std::string::npos) line.resize(at);
    if (options || line.rfind("Personality:", 0) == 0) out += line + "\n";
  }
  return out;
}

class Samples : public RadioProgramTest {};

TEST_F(Samples, OpenedAndSavedUnchangedInTheEditor) {
  for (const SampleCase& c : SAMPLE_CASES) {
    SCOPED_TRACE(c.name);
    freshFolder();
    const std::string file = std::string(c.name) + ".MQP";
    std::vector<std::uint8_t> original = readBytes(SAMPLES + file);
    ASSERT_EQ(original.size(), 1278u);
    writeBytes(path(file), original);
    writeBytes(path("mrqp.ovr"), c.settings);
    TerminalOptions o;
    o.argv = {binPath("mrqpmenu")};
    o.cwd = dir->path();
    Terminal t(o);
    ASSERT_TRUE(t.waitFor("Current Personalities -")) << t.last().dump();
    t.key("F2");
    ASSERT_TRUE(t.waitFor("Change/Edit a File")) << t.last().dump();
    t.key("C-x");
    t.type(c.name);
    t.key("F1");
    ASSERT_TRUE(t.waitFor("Channel Data Screen")) << t.last().dump();
    EXPECT_FALSE(t.capture().contains("Press enter to continue")) << t.last().dump();
    // End takes the cursor through every check on its way to the last field; F10 saves.
    t.key("End");
    t.key("F10");
    ASSERT_TRUE(t.waitFor("Exit with save:  Press F1")) << t.last().dump();
    t.key("F1");
    ASSERT_TRUE(t.waitFor("File exists. Press 'Y' to overwrite")) << t.last().dump();
    t.type("Y");
    ASSERT_TRUE(t.waitForRow(2, "Directory")) << t.last().dump();
    t.key("F10");
    EXPECT_EQ(t.waitExit(), 0);
    EXPECT_EQ(readBytes(path(file)), original);
  }
}

TEST_F(Samples, ProgrammedAndReadBackWithTheSameReport) {
  for (const SampleCase& c : SAMPLE_CASES) {
    SCOPED_TRACE(c.name);
    freshFolder();
    const std::string file = std::string(c.name) + ".MQP";
    writeBytes(path(file), readBytes(SAMPLES + file));
    writeBytes(path("mrqp.ovr"), c.settings);

    startRadio(c.radio);
    auto w = runProgram("mrqpwt", {file, "TXTGSW_FIX", FIX_ALL});
    EXPECT_EQ(exitStatus(*w), 1) << w->capture().dump();  // programmed and verified
    sim->finish();
    std::vector<std::uint8_t> memory = sim->memory();
    ASSERT_EQ(memory.size(), 512u);

    writeBytes(path("radio.in"), memory);
    std::vector<std::string> options = c.radio;
    options.insert(options.end(), {"--memory", path("radio.in")});
    startRadio(options);
    auto r = runProgram("mrqprd", {"BACK.MQP"});
    EXPECT_EQ(exitStatus(*r), 1) << r->capture().dump();  // read
    sim->finish();
    ASSERT_TRUE(std::filesystem::exists(path("BACK.MQP")));

    // The sample as shipped (not the copy the writer stamped) and what came back, each
    // under the sample's name in a folder of its own, so that the reports' headings agree.
    std::string reports[2];
    for (int k = 0; k < 2; ++k) {
      const std::string folder = path(k == 0 ? "sample" : "back");
      std::filesystem::create_directory(folder);
      writeBytes(folder + "/" + file, k == 0 ? readBytes(SAMPLES + file) : readBytes(path("BACK.MQP")));
      ConsoleRun run = runConsoleProgram(folder, "mrqppt", "mrqppt", {file, "REPORT.LST"}, folder);
      ASSERT_EQ(run.status, 0) << run.err;
      reports[k] = radioPart(readText(folder + "/REPORT.LST"), c.notHeld);
    }
    EXPECT_EQ(reports[1], reports[0]);
  }
}

}  // namespace
}  // namespace mrqp::test
