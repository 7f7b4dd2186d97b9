/*
 * Checks the fleet verdicts, the images per model, and the printed table and CSV, without a log or
 * a radio. sent encodes a personality straight through its handler and is the yardstick for
 * MasterImages as well as the source of the images placed in runs. run and program build records
 * with the fields the deciding code looks at, and a table of cases feeds them to decideUnit newest
 * first, as it requires.
 */
#include "fleetstate.h"

#include <gtest/gtest.h>

#include "handlers.h"
#include "radiolink.h"

namespace mrqp {
namespace {

// A 16-channel PLUS master with channel 1 on 151.805 MHz.
Personality master() {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.channels[0].rx_mhz = 151.805;
  p.channels[0].tx_mhz = 151.805;
  p.channels[0].rx_5k_raster = 1;
  p.channels[0].tx_5k_raster = 1;
  return p;
}

// What the writer sends for the record to a radio of the model, straight from its handler.
std::vector<std::uint8_t> sent(Personality p, RadioModel model, int capacity, int ani) {
  p.ani_code = static_cast<std::uint16_t>(ani);
  const DispatchCase* c = findDispatchCase(model, capacity, p);
  EXPECT_NE(c, nullptr);
  // EXPECT_NE records the failure but lets the function go on, so the null case has to return
  // before c is used.
  if (!c) return {};
  RadioTarget t;
  t.model = model;
  t.capacity = capacity;
  HandlerRun run = runHandler(p, *c, t);
  return {run.toSend().begin(), run.toSend().end()};
}

RunRecord run(std::int64_t id, RunOperation op, RunRole role, RunOutcome outcome,
              std::vector<std::uint8_t> image = {}, const std::string& model = "Scan16") {
  RunRecord r;
  r.id = id;
  // id % 9 + 1 keeps the day a single digit from 1 to 9, so the date stays well formed: id 12
  // gives 2027-01-04. The times need not follow the order of the runs, as decideUnit goes by
  // position in the vector.
  r.started = "2027-01-0" + std::to_string(id % 9 + 1) + "T08:00:00Z";
  r.operation = op;
  r.role = role;
  r.outcome = outcome;
  r.file = "MASTER.MQP";
  r.image = std::move(image);
  // The model is set for a run with an image and for an interrupted one, which runBearing counts
  // as a failed attempt only when there is a model code. A skipped or cancelled program without an
  // image stays without a model.
  if (!r.image.empty() || outcome == RunOutcome::INTERRUPTED) {
    r.model = model;
    r.model_code = model == "Consolidated" ? 0x53 : 0x37;
    r.version_byte = 0xF5;
  }
  return r;
}

RunRecord program(std::int64_t id, RunOutcome outcome, std::vector<std::uint8_t> image = {}) {
  return run(id, RunOperation::PROGRAM, RunRole::PROGRAM, outcome, std::move(image));
}

// Each model is asked for three units in turn, so the first is encoded and the next two come from
// the cache with the code replaced; all three must equal a fresh encoding. Where no handler fits,
// the answer has to be empty for each unit.
TEST(MasterImages, EachModelsImageIsTheWritersWithTheUnitsCode) {
  Personality m = master();
  MasterImages images(m);
  const std::pair<RadioModel, int> models[] = {
      {RadioModel::Scan16, 0},       {RadioModel::Plus8, 0},         {RadioModel::Plus2, 0},
      {RadioModel::Consolidated, 16}, {RadioModel::Consolidated, 8}, {RadioModel::Standard8, 0},
  };
  for (const auto& [model, capacity] : models) {
    for (int unit : {1, 1007, 16383}) {
      SCOPED_TRACE(std::string(modelName(model)) + " " + std::to_string(unit));
      const DispatchCase* c = findDispatchCase(model, capacity, m);
      std::optional<RadioImage> got = images.imageFor(model, capacity, unit);
      if (!c || c->handler == 0) {
        EXPECT_FALSE(got);
        continue;
      }
      ASSERT_TRUE(got);
      EXPECT_EQ(std::vector<std::uint8_t>(got->begin(), got->end()), sent(m, model, capacity, unit));
    }
  }
}

struct DecideCase {
  const char* name;
  std::vector<RunRecord> runs;  // newest first
  UnitState state;
  std::int64_t run_id;  // 0: none
  const char* reason;
};

TEST(DecideUnit, TheNewestRunThatTellsDecidesByTheImagesValue) {
  const Personality m = master();
  const std::vector<std::uint8_t> held = sent(m, RadioModel::Scan16, 0, 1007);
  std::vector<std::uint8_t> other_date = held;
  other_date[FH_DATE] = '1';  // "12/31/26" instead of the date the master gives
  other_date[FH_DATE + 1] = '2';
  std::vector<std::uint8_t> other_channel = held;
  // One flipped bit outside the areas that holds skips is enough to make this another image.
  other_channel[FULL_CHANNELS + 1] ^= 0x01;
  const std::vector<std::uint8_t> other_unit = sent(m, RadioModel::Scan16, 0, 1008);
  std::vector<std::uint8_t> consolidated = sent(m, RadioModel::Consolidated, 16, 1007);
  // Fills the area that holds leaves out for a Consolidated radio, so that the case rests on those
  // bytes being skipped.
  for (int i = 0; i < LINK_KEPT_SIZE; ++i) consolidated[RADIO_KEPT_AREA + i] = 0xA5;
  RunRecord consolidated_run =
      run(4, RunOperation::PROGRAM, RunRole::PROGRAM, RunOutcome::VERIFIED, consolidated,
          "Consolidated");
  RunRecord old_plan = program(3, RunOutcome::VERIFIED, other_channel);
  old_plan.file = "OLD.MQP";
  RunRecord verify_failed = program(6, RunOutcome::VERIFY_FAILED, held);
  // outcomeLine puts this address into the reason, which the case expects as 0x0001.
  verify_failed.verify_address = 1;
  const RunOutcome SKIP = RunOutcome::SKIPPED;
  const DecideCase cases[] = {
      {"programmed", {program(5, RunOutcome::VERIFIED, held)}, UnitState::CURRENT, 5,
       "programmed MASTER.MQP"},
      {"only the date differs", {program(5, RunOutcome::VERIFIED, other_date)},
       UnitState::CURRENT, 5, "programmed MASTER.MQP"},
      {"another plan", {old_plan}, UnitState::STALE, 3, "programmed OLD.MQP"},
      {"another unit's code read",
       {run(7, RunOperation::READ, RunRole::READ, RunOutcome::READ, other_unit)},
       UnitState::STALE, 7, "read"},
      {"read holding the master",
       {run(8, RunOperation::READ, RunRole::READ, RunOutcome::READ, held),
        program(2, RunOutcome::TRANSFER_FAILED)},
       UnitState::CURRENT, 8, "read"},
      {"compared", {run(9, RunOperation::READ, RunRole::COMPARE, RunOutcome::SAME, held)},
       UnitState::CURRENT, 9, "compared"},
      {"compared different",
       {run(9, RunOperation::READ, RunRole::COMPARE, RunOutcome::DIFFERENT, other_channel)},
       UnitState::STALE, 9, "compared"},
      {"a backup then a skip",
       {program(11, SKIP), run(10, RunOperation::READ, RunRole::BACKUP, RunOutcome::READ, other_unit)},
       UnitState::STALE, 10, "read (backup)"},
      {"failed after a good run", {verify_failed, program(5, RunOutcome::VERIFIED, held)},
       UnitState::FAILED, 6, "verify failed at 0x0001"},
      {"link lost with nothing before", {program(12, RunOutcome::LINK_LOST, held)},
       UnitState::FAILED, 12, "link lost"},
      {"cut off once the radio answered",
       {program(13, RunOutcome::INTERRUPTED), program(5, RunOutcome::VERIFIED, held)},
       UnitState::FAILED, 13, "interrupted"},
      {"failed before the good run",
       {program(5, RunOutcome::VERIFIED, held), program(4, RunOutcome::TRANSFER_FAILED, held)},
       UnitState::CURRENT, 5, "programmed MASTER.MQP"},
      {"nothing written since",
       {program(14, RunOutcome::CANCELLED), program(13, RunOutcome::NO_RADIO),
        run(12, RunOperation::IDENTIFY, RunRole::IDENTIFY, RunOutcome::IDENTIFIED),
        run(11, RunOperation::READ, RunRole::READ, RunOutcome::TRANSFER_FAILED),
        program(5, RunOutcome::VERIFIED, held)},
       UnitState::CURRENT, 5, "programmed MASTER.MQP"},
      {"kept bytes of a Consolidated radio", {consolidated_run}, UnitState::CURRENT, 4,
       "programmed MASTER.MQP"},
      {"skipped only", {program(15, SKIP)}, UnitState::NEVER, 15, "skipped"},
      {"not in the log", {}, UnitState::NEVER, 0, "not in the log"},
  };
  for (const DecideCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new MasterImages for each case keeps it from relying on an image cached by an earlier one.
    MasterImages images(m);
    UnitVerdict v = decideUnit(1007, c.runs, images);
    EXPECT_EQ(v.unit, 1007);
    EXPECT_EQ(unitStateText(v.state), unitStateText(c.state));
    // A verdict without a run is compared as 0, an id that none of the cases gives to a run.
    EXPECT_EQ(v.run ? v.run->id : 0, c.run_id);
    EXPECT_EQ(v.reason, c.reason);
    if (v.run) {
      EXPECT_TRUE(v.run->image.empty());
    }
  }
}

// The image has the full 512 bytes, so it is the name alone that stops holds: Plus9 matches no
// entry of MODELS, holds gives no answer, and decideUnit takes that as stale and adds the model to
// the reason.
TEST(DecideUnit, AModelTheMasterDoesNotFitIsStaleWithTheModelNamed) {
  RunRecord r = program(5, RunOutcome::VERIFIED, std::vector<std::uint8_t>(512, 0));
  r.model = "Plus9";
  MasterImages images(master());
  UnitVerdict v = decideUnit(3, {r}, images);
  EXPECT_EQ(v.state, UnitState::STALE);
  EXPECT_EQ(v.reason, "programmed MASTER.MQP (a Plus9 radio, which the master does not fit)");
}

// The second reason holds a real line break. The table must show it as a backslash and an n to
// keep one line per unit, while the CSV keeps the break inside a quoted cell. The unit without a
// run gives dashes in the table and empty cells in the CSV.
TEST(FleetText, TableAndCsvWithCountsAndEscapedText) {
  RunRecord r;
  r.id = 42;
  r.started = "2027-01-02T10:00:00Z";
  std::vector<UnitVerdict> v = {
      {1001, UnitState::CURRENT, r, "programmed MASTER.MQP"},
      {1002, UnitState::STALE, r, "programmed =1+1\nX.MQP"},
      {1003, UnitState::NEVER, std::nullopt, "not in the log"},
  };
  EXPECT_EQ(fleetTable(v),
            "UNIT  STATE    TIME (UTC)            RUN  REASON\n"
            "1001  current  2027-01-02T10:00:00Z  42   programmed MASTER.MQP\n"
            "1002  stale    2027-01-02T10:00:00Z  42   programmed =1+1\\nX.MQP\n"
            "1003  never    -                     -    not in the log\n"
            "3 units: 1 current, 1 stale, 0 failed, 1 never\n");
  EXPECT_EQ(fleetCsv(v),
            "unit,state,time,run,reason\r\n"
            "1001,current,2027-01-02T10:00:00Z,42,programmed MASTER.MQP\r\n"
            "1002,stale,2027-01-02T10:00:00Z,42,\"programmed =1+1\nX.MQP\"\r\n"
            "1003,never,,,not in the log\r\n");
}

}  // namespace
}  // namespace mrqp
