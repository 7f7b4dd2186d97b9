// The fleet's run over a scripted console and simulated radios, one mrqpsim per radio
// connected: the status, the questions asked and kept, Retry, Skip, Quit and Ctrl-C, the
// programming date, what each run logs, and the refusal of a backup without a log.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "encoder.h"
#include "fleetrun.h"
#include "handlers.h"
#include "personality.h"
#include "radioimage.h"
#include "runlog.h"
#include "simradio.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

constexpr char CTRL_C = 0x03;

// Keys from a script ('\r' for Enter, CTRL_C for Ctrl-C); the end of the script is Ctrl-C.
class ScriptConsole final : public FleetConsole {
 public:
  explicit ScriptConsole(std::string keys) : keys_(std::move(keys)) {}
  void line(std::string_view text) override { lines.emplace_back(text); }
  void problem(std::string_view text) override { problems.emplace_back(text); }
  void progress(int, int) override {}
  char key(std::string_view choices) override {
    if (next_ >= keys_.size()) return 0;
    const char k = keys_[next_++];
    EXPECT_TRUE(k == CTRL_C || choices.find(k) != std::string_view::npos)
        << "key " << k << " where " << choices << " was asked, after "
        << (lines.empty() ? std::string() : lines.back());
    return k == CTRL_C ? 0 : k;
  }
  // The Y/N questions, in the order asked.
  std::vector<std::string> questions() const {
    std::vector<std::string> q;
    for (const std::string& l : lines)
      if (l.size() > 6 && l.compare(l.size() - 6, 6, " (Y/N)") == 0) q.push_back(l);
    return q;
  }
  std::size_t keysLeft() const { return keys_.size() - next_; }

  std::vector<std::string> lines;
  std::vector<std::string> problems;

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// One simulated radio per open, with the options given for it in turn; the memory each one
// held at the end is kept.
class SimPorts final : public FleetPorts {
 public:
  SimPorts(const std::string& folder, std::vector<std::vector<std::string>> radios)
      : folder_(folder), radios_(std::move(radios)) {}
  bool open(std::string& why) override {
    if (next_ >= radios_.size()) {
      why = "no radio";
      return false;
    }
    sim_ = std::make_unique<test::SimRadio>(folder_, radios_[next_++]);
    if (!sim_->started() || port_.openDevice(sim_->device()) != 1) {
      why = "the simulator did not start";
      return false;
    }
    return true;
  }
  SerialPort& port() override { return port_; }
  void close() override {
    port_.closePort();
    sim_->finish();
    memories.push_back(sim_->memory());
    sim_.reset();
  }
  std::string device() const override { return "COM1"; }
  std::size_t opened() const { return next_; }

  std::vector<std::vector<std::uint8_t>> memories;

 private:
  std::string folder_;
  std::vector<std::vector<std::string>> radios_;
  std::size_t next_ = 0;
  SerialPort port_;
  std::unique_ptr<test::SimRadio> sim_;
};

// The sample 3-16 channel PLUS personality: no question on a Scan16, "eight active" on a
// Plus8, "two active, no scan" on a Plus2.
Personality sampleMaster() {
  Personality p;
  EXPECT_EQ(loadPersonality(std::string(MRQP_SOURCE_DIR) + "/samples/FIRE1.MQP", p),
            LoadResult::LOADED);
  return p;
}

std::string question(CompatQuestion q) {
  const CompatQuestionText& t = questionText(q);
  std::string text = t.line1;
  if (*t.line2) text += std::string(" ") + t.line2;
  return text + " (Y/N)";
}

std::string otherModel(int index, int count, const char* model, const char* first) {
  return "Radio " + std::to_string(index) + " of " + std::to_string(count) + " is a " + model +
         ", the first was a " + first + ". Program it? (Y/N)";
}

std::string todayDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

class FleetRunTest : public ::testing::Test {
 protected:
  // The writer leaves its debug image mrqpper.dat in the working folder: the test's own.
  void SetUp() override {
    char* here = ::getcwd(nullptr, 0);
    ASSERT_TRUE(here);
    home_ = here;
    std::free(here);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(::chdir(home_.c_str()), 0); }

  test::TempDir dir;
  std::string log_path = dir.file("mrqplog.db");
  std::string home_;

  FleetArgs args(int first, int last, bool backup = false) {
    FleetArgs a;
    a.master = "MASTER.MQP";
    for (int unit = first; unit <= last; ++unit) a.units.push_back(unit);
    a.backup = backup;
    return a;
  }
  std::vector<RunRecord> rows() {
    RunLog log;
    std::vector<RunRecord> out;
    EXPECT_TRUE(log.open(log_path, false)) << log.error();
    EXPECT_TRUE(log.list({}, out)) << log.error();
    for (RunRecord& r : out) r = log.find(r.id).value_or(r);
    std::reverse(out.begin(), out.end());
    return out;
  }
};

struct StatusCase {
  const char* name;
  std::vector<std::vector<std::string>> radios;
  std::string keys;
  int status;
  std::vector<RunOutcome> logged;  // every row's outcome, oldest first
};

// The status is 0 only when every unit was verified; a failed unit asks Retry, Skip or Quit,
// and Ctrl-C there ends the fleet as Quit does.
TEST_F(FleetRunTest, StatusAndRowsFollowEveryUnit) {
  const std::vector<std::string> good = {"--model", "Scan16"};
  const std::vector<std::string> cut = {"--model", "Scan16", "--cut-g7", "100"};
  const StatusCase cases[] = {
      {"both verified", {good, good}, "\r\r", FLEET_ALL_VERIFIED,
       {RunOutcome::VERIFIED, RunOutcome::VERIFIED}},
      {"a failed unit skipped", {cut, good}, "\rs\r", FLEET_NOT_ALL_VERIFIED,
       {RunOutcome::VERIFY_FAILED, RunOutcome::SKIPPED, RunOutcome::VERIFIED}},
      {"a failed unit retried", {cut, good, good}, "\rr\r\r", FLEET_ALL_VERIFIED,
       {RunOutcome::VERIFY_FAILED, RunOutcome::VERIFIED, RunOutcome::VERIFIED}},
      {"quit at a failed unit", {cut}, "\rq", FLEET_NOT_ALL_VERIFIED,
       {RunOutcome::VERIFY_FAILED, RunOutcome::NOT_REACHED, RunOutcome::NOT_REACHED}},
      {"Ctrl-C at Retry, Skip or Quit", {cut}, std::string("\r") + CTRL_C, FLEET_NOT_ALL_VERIFIED,
       {RunOutcome::VERIFY_FAILED, RunOutcome::NOT_REACHED, RunOutcome::NOT_REACHED}},
      {"Ctrl-C at the first prompt", {}, std::string(1, CTRL_C), FLEET_NOT_ALL_VERIFIED,
       {RunOutcome::NOT_REACHED, RunOutcome::NOT_REACHED}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    log_path = folder.file("mrqplog.db");
    ScriptConsole console(c.keys);
    SimPorts ports(folder.path(), c.radios);
    RunRecorder recorder(log_path);
    FleetResult result = runFleet(args(1001, 1002), sampleMaster(), console, ports, recorder);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(console.keysLeft(), 0u);
    EXPECT_EQ(ports.opened(), c.radios.size());
    std::vector<RunRecord> all = rows();
    ASSERT_EQ(all.size(), c.logged.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i].outcome, c.logged[i]) << i;
      EXPECT_EQ(all[i].session, result.session) << i;
      EXPECT_TRUE(all[i].unit.has_value()) << i;
    }
    EXPECT_TRUE(console.problems.empty());
  }
}

// A Y is kept for the radios of one model, never across a change of model and never for an
// N; each radio programmed carries today's date and its own unit code.
TEST_F(FleetRunTest, YesAnswersAreKeptPerModelAndTheDateIsSet) {
  const std::vector<std::string> plus8 = {"--model", "Plus8"};
  const std::vector<std::string> plus2 = {"--model", "Plus2"};
  // Unit 1: a Plus8, N (cancelled), Retry, Y; unit 2 the same model: no question; unit 3 a
  // Plus2: the change of model and its own question; unit 4 a Plus8 again: asked afresh.
  ScriptConsole console("\rnr\ry\r\ryy\ryy");
  SimPorts ports(dir.path(), {plus8, plus8, plus8, plus2, plus8});
  RunRecorder recorder(log_path);
  FleetResult result = runFleet(args(1, 4), sampleMaster(), console, ports, recorder);
  EXPECT_EQ(result.status, FLEET_ALL_VERIFIED);
  const std::vector<std::string> expected = {
      question(CompatQuestion::EIGHT_ACTIVE),
      question(CompatQuestion::EIGHT_ACTIVE),
      otherModel(3, 4, "Plus2", "Plus8"),
      question(CompatQuestion::TWO_ACTIVE_NO_SCAN),
      otherModel(4, 4, "Plus8", "Plus2"),
      question(CompatQuestion::EIGHT_ACTIVE),
  };
  EXPECT_EQ(console.questions(), expected);
  ASSERT_EQ(ports.memories.size(), 5u);
  for (std::size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::uint8_t>& m = ports.memories[i];
    ASSERT_EQ(m.size(), 512u);
    EXPECT_EQ(std::string(m.begin() + FH_DATE, m.begin() + FH_DATE + 8), todayDate());
    const AniWord want = makeAniWord(static_cast<std::uint16_t>(i));
    EXPECT_TRUE(std::equal(want.begin(), want.end(), m.begin() + FH_ANI));
  }
}

// A Consolidated radio speaks link variant 15 and its run is logged so, so that its restore
// decodes the image as the radio holds it.
TEST_F(FleetRunTest, ConsolidatedRunIsLoggedWithItsLinkVariant) {
  ScriptConsole console("\r");
  SimPorts ports(dir.path(), {{"--model", "Consolidated"}});
  RunRecorder recorder(log_path);
  FleetResult result = runFleet(args(7, 7), sampleMaster(), console, ports, recorder);
  EXPECT_EQ(result.status, FLEET_ALL_VERIFIED);
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].model, "Consolidated");
  EXPECT_EQ(all[0].link_variant, 15);
  EXPECT_EQ(all[0].unit, 7);
}

// --backup without a log that can take the backup is refused before the first radio.
TEST_F(FleetRunTest, BackupWithoutAWritableLogIsRefusedBeforeTheFirstRadio) {
  const std::string foreign = dir.file("cust.db");
  ASSERT_TRUE(test::writeBytes(foreign, {'n', 'a', 'm', 'e', '\n'}));
  const struct {
    const char* name;
    std::optional<std::string> log;
    std::string reason;
  } cases[] = {
      {"log off", std::nullopt, "the log is off (MRQP_LOG=off)."},
      {"not a log", foreign, foreign + " is not a fleet log."},
      {"missing folder", dir.file("no/mrqplog.db"), "The folder does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptConsole console("\r\r");
    SimPorts ports(dir.path(), {{"--model", "Scan16"}});
    RunRecorder recorder(c.log);
    FleetResult result = runFleet(args(1, 2, true), sampleMaster(), console, ports, recorder);
    EXPECT_EQ(result.status, FLEET_TROUBLE);
    EXPECT_EQ(result.refused, "--backup needs a fleet log that can be written: " + c.reason);
    EXPECT_EQ(ports.opened(), 0u);
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(test::readBytes(foreign), (std::vector<std::uint8_t>{'n', 'a', 'm', 'e', '\n'}));
  }
}

// With a backup each unit's read is filed under the unit, with the code the radio held, and
// the radio's memory is written only after it.
TEST_F(FleetRunTest, BackupIsFiledUnderTheUnitBeforeTheRadioIsWritten) {
  // A Plus8 radio's memory with channel 1 on 151.805 MHz (band 1) and the code 1204.
  std::vector<std::uint8_t> earlier(512, 0);
  earlier[0x01] = 0x03;
  earlier[0x06] = 0x10;
  earlier[0x0A] = 1;
  earlier[0x14] = 1;
  const std::uint8_t rx[] = {0x28, 0x02, 0x67, 0x03};
  const std::uint8_t tx[] = {0x28, 0x01, 0xDA, 0x33};
  std::copy(std::begin(rx), std::end(rx), earlier.begin() + 0x20);
  std::copy(std::begin(tx), std::end(tx), earlier.begin() + 0x27);
  earlier[0x20 + 13] = 1;
  const AniWord held = makeAniWord(1204);
  std::copy(held.begin(), held.end(), earlier.begin() + FH_ANI);
  ASSERT_TRUE(test::writeBytes(dir.file("radio.in"), earlier));
  ScriptConsole console("\ry");
  SimPorts ports(dir.path(), {{"--model", "Plus8", "--memory", dir.file("radio.in")}});
  RunRecorder recorder(log_path);
  FleetResult result = runFleet(args(3, 3, true), sampleMaster(), console, ports, recorder);
  EXPECT_EQ(result.status, FLEET_ALL_VERIFIED);
  std::vector<RunRecord> all = rows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].role, RunRole::BACKUP);
  EXPECT_EQ(all[0].unit, 3);
  EXPECT_EQ(all[0].ani, 3);
  EXPECT_EQ(all[0].ani_before, 1204);
  EXPECT_EQ(all[0].image, earlier);
  EXPECT_EQ(all[1].role, RunRole::PROGRAM);
  EXPECT_EQ(all[1].ani_before, 1204);
  EXPECT_EQ(all[1].outcome, RunOutcome::VERIFIED);
  EXPECT_NE(console.lines.front().find("Fleet session " + std::to_string(*result.session)),
            std::string::npos);
}

}  // namespace
}  // namespace mrqp
