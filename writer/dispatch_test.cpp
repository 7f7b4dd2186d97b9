/*
 * Runs the dispatch without a terminal, with a scripted user in place of the real prompts. Each
 * test builds a personality with record(), hands dispatchRadio a queue of answers and then
 * compares the log of questions and notices with the decision returned. One table drives both the
 * all-Y runs and the runs that say N at each possible question. Further tables set home and
 * priority channels on either side of the limits, to see that a Y alone does not get past those
 * checks.
 */
#include "dispatch.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace mrqp {
namespace {

// Answers questions from a script and records what the user was shown.
class ScriptedPrompts : public WriterPrompts {
 public:
  // The answers are used up from the front, one for each question, so a test needs a fresh object
  // for every dispatch.
  explicit ScriptedPrompts(std::deque<bool> answers) : answers_(std::move(answers)) {}
  bool askYesNo(std::string_view text, std::string_view second) override {
    // Both lines of a question are joined with " / ", the form the expected strings below use.
    std::string q(text);
    if (!second.empty()) q += " / " + std::string(second);
    shown.push_back("?" + q);
    // A question beyond the script fails the test and counts as N. This ends the dispatch in an
    // orderly way, where front() on an empty deque would be undefined behaviour.
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected question " << q;
      return false;
    }
    bool a = answers_.front();
    answers_.pop_front();
    return a;
  }
  // The leading "!" tells notices from questions, which start with "?", so one list keeps both
  // kinds in the order shown.
  void notice(std::string_view text) override { shown.push_back("!" + std::string(text)); }
  std::vector<std::string> shown;

 private:
  std::deque<bool> answers_;
};

// A personality with no home or priority channel chosen, so that the questions alone decide the
// outcome. Tests of the channel checks fill in those fields afterwards.
Personality record(int radio_type, int plus) {
  Personality p;
  p.radio_type = static_cast<std::uint16_t>(radio_type);
  p.plus_installed = static_cast<std::uint8_t>(plus);
  p.home_channel = NO_CHANNEL;
  p.priority1_channel = NO_CHANNEL;
  return p;
}

// The expected strings carry the "?" that ScriptedPrompts puts in front, so they can be compared
// with its log directly.
const std::string SCAN = "?WARNING: Non-scan personality going to scan radio";
const std::string TWO_NOSCAN =
    "?Radio/personality mismatch. Only 2 chans active / No scan functions available";
const std::string TWO = "?Radio/personality mismatch. Only 2 chans active";
const std::string EIGHT = "?Radio/personality mismatch. Only 8 chans active";
const std::string AVAIL = "?Radio/personality mismatch. Only 2 chans available";
const std::string PLUS = "?Radio/personality mismatch. PLUS options disabled.";

// One combination of radio and personality with its expected outcome. The capacity matters for
// Consolidated radios and is 0 in the other rows; n is the channel count expected from the handler
// and goes unchecked when handler is 0.
struct Case {
  RadioModel model;
  int capacity;
  int radio_type;
  int plus;
  std::vector<std::string> questions;  // asked in this order, all answered Y
  int handler;
  int n;
};

// Every row of the handler table, reached with Y answers.
const Case CASES[] = {
    {RadioModel::Scan16, 0, 2, 1, {}, 1, 16},
    {RadioModel::Scan16, 0, 0, 0, {SCAN}, 2, 2},
    {RadioModel::Scan16, 0, 0, 1, {SCAN}, 3, 2},
    {RadioModel::Scan16, 0, 1, 0, {SCAN}, 4, 8},
    {RadioModel::Scan16, 0, 1, 1, {SCAN}, 5, 8},
    {RadioModel::Scan16, 0, 2, 0, {SCAN}, 0, 0},  // a scan record without PLUS: no handler
    {RadioModel::Standard2, 0, 0, 0, {}, 6, 2},
    {RadioModel::Standard2, 0, 0, 1, {PLUS}, 7, 2},
    {RadioModel::Standard2, 0, 1, 0, {TWO}, 8, 2},
    {RadioModel::Standard2, 0, 1, 1, {TWO, PLUS}, 9, 2},
    {RadioModel::Standard2, 0, 2, 1, {TWO_NOSCAN, PLUS}, 10, 2},
    {RadioModel::Standard8, 0, 0, 0, {AVAIL}, 11, 2},
    {RadioModel::Standard8, 0, 0, 1, {AVAIL, PLUS}, 12, 2},
    {RadioModel::Standard8, 0, 1, 0, {}, 13, 8},
    {RadioModel::Standard8, 0, 1, 1, {PLUS}, 14, 8},
    {RadioModel::Standard8, 0, 2, 1, {EIGHT, PLUS}, 15, 8},
    {RadioModel::Plus2, 0, 0, 0, {}, 16, 2},
    {RadioModel::Plus2, 0, 0, 1, {}, 17, 2},
    {RadioModel::Plus2, 0, 1, 0, {TWO}, 18, 2},
    {RadioModel::Plus2, 0, 1, 1, {TWO}, 19, 2},
    {RadioModel::Plus2, 0, 2, 1, {TWO_NOSCAN}, 20, 2},
    {RadioModel::Plus8, 0, 0, 0, {AVAIL}, 21, 2},
    {RadioModel::Plus8, 0, 0, 1, {AVAIL}, 22, 2},
    {RadioModel::Plus8, 0, 1, 0, {}, 23, 8},
    {RadioModel::Plus8, 0, 1, 1, {}, 24, 8},
    {RadioModel::Plus8, 0, 2, 1, {EIGHT}, 25, 8},
    {RadioModel::Consolidated, 16, 0, 0, {PLUS}, 1, 16},
    {RadioModel::Consolidated, 16, 0, 1, {}, 1, 16},
    {RadioModel::Consolidated, 2, 1, 0, {PLUS, TWO}, 1, 2},
    {RadioModel::Consolidated, 8, 1, 1, {}, 1, 8},
    {RadioModel::Consolidated, 2, 2, 1, {TWO_NOSCAN}, 1, 2},
    {RadioModel::Consolidated, 8, 2, 1, {EIGHT}, 1, 8},
    {RadioModel::Consolidated, 16, 2, 1, {}, 1, 16},
};

TEST(DispatchRadio, EveryHandlerRowWithYesAnswers) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << "model " << static_cast<int>(c.model) << " type "
                                    << c.radio_type << " plus " << c.plus);
    // Exactly as many Y answers as expected questions: one question too many fails inside
    // askYesNo, and one too few shows up in the comparison of the log.
    ScriptedPrompts ui(std::deque<bool>(c.questions.size(), true));
    DispatchDecision d = dispatchRadio(record(c.radio_type, c.plus), c.model, c.capacity, ui);
    EXPECT_EQ(ui.shown, c.questions);
    // Holds for the row with handler 0 too: status 1 says that every question was passed, not that
    // a handler exists.
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.handler(), c.handler);
    // The last check of the loop reads through this pointer, so a null has to end the test here.
    ASSERT_NE(d.dispatch_case, nullptr);
    if (c.handler != 0) {
      // The count can depend on the radio as well as the handler: handler 1 is expected to give
      // 16, 8 or 2 channels on a Consolidated radio, following its capacity.
      EXPECT_EQ(handlerChannelCount(radioHandler(c.handler), c.model, c.capacity), c.n);
    }
    EXPECT_EQ(d.dispatch_case->plus_step, c.model == RadioModel::Consolidated);
  }
}

TEST(DispatchRadio, EveryNoAnswerStopsAtOnce) {
  for (const Case& c : CASES) {
    // Rows without questions add no rounds here. A row with two is run twice, first with N at once
    // and then with Y followed by N.
    for (std::size_t k = 0; k < c.questions.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "model " << static_cast<int>(c.model) << " type "
                                      << c.radio_type << " plus " << c.plus << " N at " << k);
      std::deque<bool> answers(k, true);
      answers.push_back(false);
      ScriptedPrompts ui(answers);
      DispatchDecision d = dispatchRadio(record(c.radio_type, c.plus), c.model, c.capacity, ui);
      EXPECT_EQ(d.status, 0);
      EXPECT_EQ(d.handler(), 0);
      // With k = 1 the log holds the question answered Y and the one answered N, two entries in
      // all.
      EXPECT_EQ(ui.shown.size(), k + 1);  // nothing asked or shown after the N
    }
  }
}

TEST(DispatchRadio, NoRadioAsksNothingAndStops) {
  // With an empty script, a question of any kind would be reported as a failure.
  ScriptedPrompts ui({});
  DispatchDecision d = dispatchRadio(record(0, 0), RadioModel::NoRadio, 0, ui);
  EXPECT_EQ(d.status, 0);
  EXPECT_TRUE(ui.shown.empty());
}

TEST(DispatchRadio, ScanRecordIntoTwoChannelStandardAsksTwoQuestions) {
  // Both answers are needed: the channel question comes first and the PLUS question second, and
  // only then is handler 10 chosen.
  ScriptedPrompts ui({true, true});
  DispatchDecision d = dispatchRadio(record(2, 1), RadioModel::Standard2, 0, ui);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{TWO_NOSCAN, PLUS}));
  EXPECT_EQ(d.handler(), 10);
}

// Channel numbers are indexes from 0, so index 5 is the sixth channel. notice is null when the
// dispatch should go through, and yes_before_stop is then not read.
struct CheckCase {
  RadioModel model;
  int capacity;
  int radio_type;
  int plus;
  int home_enabled;
  int home_channel;
  int prog_mode;
  int priority;
  int yes_before_stop;  // Y answers given before the notice; -1 when it goes through
  const char* notice;
};

TEST(DispatchRadio, HomeAndPriorityChecks) {
  const CheckCase cases[] = {
      // Home channel 6 (index 5): a 2-channel target stops after the first Y...
      {RadioModel::Plus2, 0, 1, 1, 1, 5, 0, 0, 1, HOME_INVALID_TEXT},
      {RadioModel::Standard2, 0, 2, 1, 1, 5, 0, 0, 1, HOME_INVALID_TEXT},
      // ...an 8-channel target takes it.
      {RadioModel::Plus8, 0, 2, 1, 1, 5, 0, 0, -1, nullptr},
      // Home channel 2 (index 1) is the last a 2-channel target has.
      {RadioModel::Plus2, 0, 1, 1, 1, 1, 0, 0, -1, nullptr},
      // A home channel past 2 with the home function off is no obstacle.
      {RadioModel::Plus2, 0, 1, 1, 0, 5, 0, 0, -1, nullptr},
      // Home channel 9 (index 8) is past an 8-channel radio.
      {RadioModel::Standard8, 0, 2, 1, 1, 8, 0, 0, 1, HOME_INVALID_TEXT},
      // A fixed priority channel 10 (index 9) stops an 8-channel target...
      {RadioModel::Plus8, 0, 2, 1, 0, 0, 1, 9, 1, PRIORITY_INVALID_TEXT},
      {RadioModel::Consolidated, 8, 2, 1, 0, 0, 1, 9, 1, PRIORITY_INVALID_TEXT},
      // ...a non-fixed priority mode does not.
      {RadioModel::Plus8, 0, 2, 1, 0, 0, 2, 9, -1, nullptr},
      // The PLUS question's home check also stops a Consolidated radio.
      {RadioModel::Consolidated, 16, 0, 0, 1, 3, 0, 0, 1, HOME_INVALID_TEXT},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << static_cast<int>(c.model) << " home "
                                    << c.home_channel << " priority " << c.priority);
    Personality p = record(c.radio_type, c.plus);
    p.home_enabled = static_cast<std::int16_t>(c.home_enabled);
    p.home_channel = static_cast<std::uint8_t>(c.home_channel);
    p.scan_prog_mode = static_cast<std::uint8_t>(c.prog_mode);
    p.priority1_channel = static_cast<std::uint8_t>(c.priority);
    // Four answers are more than these rows use, so the script never runs dry and a stop must come
    // from a failed check.
    ScriptedPrompts ui(std::deque<bool>(4, true));
    DispatchDecision d = dispatchRadio(p, c.model, c.capacity, ui);
    if (c.notice == nullptr) {
      EXPECT_EQ(d.status, 1);
      EXPECT_NE(d.handler(), 0);
      // Only questions may have been shown; a notice would start with "!".
      for (const std::string& s : ui.shown) EXPECT_EQ(s[0], '?');
    } else {
      EXPECT_EQ(d.status, 0);
      EXPECT_EQ(d.handler(), 0);
      // One Y before the stop means two entries, the question and then the notice. For the
      // Standard2 row this also proves that its PLUS question was never reached. ASSERT guards the
      // back() below against an empty log.
      ASSERT_EQ(ui.shown.size(), static_cast<std::size_t>(c.yes_before_stop) + 1);
      EXPECT_EQ(ui.shown.back(), std::string("!") + c.notice);
    }
  }
}

// The "Only 8 chans active" question keeps a fixed priority channel up to the eighth
// channel (index 7) and stops at the ninth (index 8), for each radio that asks it; the home
// channel is off, so only the priority check can stop.
TEST(DispatchRadio, EightActivePriorityLimitIsTheEighthChannel) {
  // The three radios come with different PLUS settings, so the questions after the first may
  // differ; the test fixes only the first one.
  struct {
    RadioModel model;
    int capacity;
    int plus;
  } targets[] = {{RadioModel::Standard8, 0, 0}, {RadioModel::Plus8, 0, 1},
                 {RadioModel::Consolidated, 8, 1}};
  for (const auto& t : targets) {
    // The two values sit on either side of the limit, so a check that is off by one in either
    // direction fails one of the rounds.
    for (int priority : {7, 8}) {
      SCOPED_TRACE(testing::Message() << "model " << static_cast<int>(t.model)
                                      << " priority index " << priority);
      Personality p = record(2, t.plus);
      // Mode 1 is the one in which the priority channel is checked; the table in the test above
      // has mode 2 passing with index 9.
      p.scan_prog_mode = 1;
      p.priority1_channel = static_cast<std::uint8_t>(priority);
      ScriptedPrompts ui(std::deque<bool>(4, true));
      DispatchDecision d = dispatchRadio(p, t.model, t.capacity, ui);
      // The next line reads element 0, so an empty log must stop the test first.
      ASSERT_FALSE(ui.shown.empty());
      EXPECT_EQ(ui.shown[0], EIGHT);
      if (priority == 7) {
        EXPECT_EQ(d.status, 1);
        EXPECT_NE(d.handler(), 0);
        for (const std::string& shown : ui.shown) EXPECT_EQ(shown[0], '?') << shown;
      } else {
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.handler(), 0);
        // The channel question and the notice, with no further question after the failed check.
        ASSERT_EQ(ui.shown.size(), 2u);
        EXPECT_EQ(ui.shown[1], std::string("!") + PRIORITY_INVALID_TEXT);
      }
    }
  }
}

}  // namespace
}  // namespace mrqp
