// What a reader's run is logged as, from what it showed, its state and its exit status.

#include <gtest/gtest.h>

#include "readerlog.h"

namespace mrqp {
namespace {

class QuietReaderUi final : public ReaderUi {
 public:
  void standby(std::string_view) override {}
  void failure(std::string_view) override {}
  void progress(int, int) override {}
  bool askOverwrite(std::string_view) override { return answer; }
  void waitNotice(std::string_view, std::string_view) override {}
  bool answer = true;
};

// A memory that came in but a file that could not be saved is "not saved", never a failed
// transfer; a declined overwrite is cancelled; nothing in is a failed transfer.
TEST(ReaderRunOutcome, NamesWhereTheRunStopped) {
  const struct {
    const char* name;
    bool memory_read;
    bool declined;
    int status;
    RunOutcome outcome;
  } cases[] = {
      {"read and saved", true, false, 1, RunOutcome::READ},
      {"read, not saved", true, false, 0, RunOutcome::NOT_SAVED},
      {"overwrite declined", false, true, 0, RunOutcome::CANCELLED},
      {"nothing came in", false, false, 0, RunOutcome::TRANSFER_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuietReaderUi quiet;
    quiet.answer = !c.declined;
    RecordingReaderUi seen(quiet);
    if (c.declined) seen.askOverwrite("File exists. Overwrite?");
    ReaderState s;
    s.memory_read = c.memory_read;
    EXPECT_EQ(readerRunOutcome(s, seen, c.status), c.outcome);
  }
}

}  // namespace
}  // namespace mrqp
