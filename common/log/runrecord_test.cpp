// What a run's record says of itself: the outcome its exit status allows, the questions as
// stored, the first differing address.

#include <gtest/gtest.h>

#include "runrecord.h"

namespace mrqp {
namespace {

// One case of a status table: the exit status, the outcome the run told before it ended, and the
// outcome that must be logged for the pair.
struct OutcomeCase {
  int status;
  RunOutcome told;
  RunOutcome logged;
};

// The exit status outranks what the run told. Status 1 logs VERIFIED even over a told
// TRANSFER_FAILED, and status 2 logs FILE_MISSING. A told outcome is kept only where it fits the
// status: with 3 a told VERIFIED contradicts it and becomes TRANSFER_FAILED, with 0 the same
// VERIFIED becomes CANCELLED.
TEST(WriterOutcome, FollowsTheExitStatus) {
  const OutcomeCase cases[] = {
      {1, RunOutcome::VERIFIED, RunOutcome::VERIFIED},
      {1, RunOutcome::TRANSFER_FAILED, RunOutcome::VERIFIED},
      {2, RunOutcome::CANCELLED, RunOutcome::FILE_MISSING},
      {3, RunOutcome::VERIFY_FAILED, RunOutcome::VERIFY_FAILED},
      {3, RunOutcome::TRANSFER_FAILED, RunOutcome::TRANSFER_FAILED},
      {3, RunOutcome::WRONG_MODEL, RunOutcome::WRONG_MODEL},
      {3, RunOutcome::VERIFIED, RunOutcome::TRANSFER_FAILED},
      // Status 3 is a failed transfer or verify, whatever the run had told so far.
      {3, RunOutcome::INTERRUPTED, RunOutcome::TRANSFER_FAILED},
      {0, RunOutcome::INTERRUPTED, RunOutcome::CANCELLED},
      {0, RunOutcome::NO_RADIO, RunOutcome::NO_RADIO},
      {0, RunOutcome::WRONG_MODEL, RunOutcome::WRONG_MODEL},
      {0, RunOutcome::IDENTIFIED, RunOutcome::IDENTIFIED},
      {0, RunOutcome::VERIFIED, RunOutcome::CANCELLED},
      {0, RunOutcome::VERIFY_FAILED, RunOutcome::CANCELLED},
  };
  for (const OutcomeCase& c : cases) {
    // Names the failing case by status and told outcome, since the expectation sits on one line
    // shared by the whole table.
    SCOPED_TRACE(std::to_string(c.status) + " " + std::string(outcomeText(c.told)));
    EXPECT_EQ(writerOutcome(c.status, c.told), c.logged);
  }
}

// For the reader, status 0 with a told READ means the memory arrived but the run still did not
// succeed, so NOT_SAVED is logged; the other told reasons in the table pass through unchanged.
TEST(ReaderOutcome, FollowsTheExitStatus) {
  const OutcomeCase cases[] = {
      {1, RunOutcome::NO_RADIO, RunOutcome::READ},
      {0, RunOutcome::READ, RunOutcome::NOT_SAVED},
      {0, RunOutcome::NO_RADIO, RunOutcome::NO_RADIO},
      {0, RunOutcome::CANCELLED, RunOutcome::CANCELLED},
      {0, RunOutcome::TRANSFER_FAILED, RunOutcome::TRANSFER_FAILED},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::string(outcomeText(c.told)));
    EXPECT_EQ(readerOutcome(c.status, c.told), c.logged);
  }
}

// The lists are written out by hand because C++ cannot walk an enum. A new outcome or role has to
// be added here too, or its text goes untested.
TEST(RunRecordText, OutcomesAndOperationsReadBack) {
  for (RunOutcome o : {RunOutcome::INTERRUPTED, RunOutcome::VERIFIED, RunOutcome::READ,
                       RunOutcome::IDENTIFIED, RunOutcome::VERIFY_FAILED,
                       RunOutcome::TRANSFER_FAILED, RunOutcome::NO_RADIO, RunOutcome::WRONG_MODEL,
                       RunOutcome::CANCELLED, RunOutcome::FILE_MISSING,
                       RunOutcome::NOT_PERSONALITY, RunOutcome::NOT_SAVED,
                       RunOutcome::LINK_LOST, RunOutcome::SKIPPED, RunOutcome::NOT_REACHED,
                       RunOutcome::SAME, RunOutcome::DIFFERENT})
    EXPECT_EQ(outcomeFromText(outcomeText(o)), o);
  for (RunRole r : {RunRole::PROGRAM, RunRole::READ, RunRole::IDENTIFY, RunRole::BACKUP,
                    RunRole::COMPARE})
    EXPECT_EQ(roleFromText(roleText(r)), r);
  // The round trips above would still pass if a text were reworded in both directions; these
  // literals pin the wording itself.
  EXPECT_EQ(outcomeText(RunOutcome::LINK_LOST), "link lost");
  EXPECT_EQ(roleText(RunRole::BACKUP), "backup");
  // A compare that found a difference worked; a skipped unit was not programmed.
  EXPECT_TRUE(outcomeSucceeded(RunOutcome::DIFFERENT));
  EXPECT_FALSE(outcomeSucceeded(RunOutcome::SKIPPED));
  EXPECT_FALSE(outcomeSucceeded(RunOutcome::LINK_LOST));
  // An unknown text gives nullopt, not some default outcome.
  EXPECT_FALSE(outcomeFromText("fine"));
  EXPECT_EQ(operationFromText("identify"), RunOperation::IDENTIFY);
  EXPECT_TRUE(outcomeSucceeded(RunOutcome::IDENTIFIED));
  EXPECT_FALSE(outcomeSucceeded(RunOutcome::INTERRUPTED));
}

// Newlines stand between questions only, so the last line has none. The sample texts hold full
// stops, quotes and a slash, which must come back untouched.
TEST(RunRecordText, QuestionsOneALine) {
  std::vector<Question> q = {{"Radio/personality mismatch. Only 2 chans available", true},
                             {"Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort", false}};
  std::string text = questionsText(q);
  EXPECT_EQ(text,
            "Radio/personality mismatch. Only 2 chans available = Y\n"
            "Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort = N");
  std::vector<Question> back = questionsFromText(text);
  // ASSERT stops the test here on a wrong count, before back[1] is indexed.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].text, q[1].text);
  EXPECT_TRUE(back[0].answer);
  EXPECT_FALSE(back[1].answer);
  // Empty text means no questions, not one question with an empty text.
  EXPECT_TRUE(questionsFromText("").empty());
}

// Two bytes differ, at 0x120 and at 0x1FF, the last of the 512; the lower address must be the one
// returned.
TEST(FirstDifference, AddressOfTheFirstUnequalByte) {
  std::vector<std::uint8_t> a(512, 0);
  std::vector<std::uint8_t> b = a;
  EXPECT_FALSE(firstDifference(a, b));
  b[0x120] = 1;
  b[0x1FF] = 1;
  EXPECT_EQ(firstDifference(a, b), 0x120);
  EXPECT_EQ(aniOf(0), std::nullopt);
  EXPECT_EQ(aniOf(16383), 16383);
}

}  // namespace
}  // namespace mrqp
