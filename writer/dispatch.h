#pragma once
// The match between the identified radio and the personality: the compatibility questions,
// the home and priority checks, and the choice of one of the 25 handlers, all read from the
// handler table. The questions reach the user through a small interface, so the whole
// dispatch runs without a terminal.

#include <string_view>

#include "handlers.h"
#include "personality.h"

namespace mrqp {

// How the writer talks to the user while it decides.
class WriterPrompts {
 public:
  virtual ~WriterPrompts() = default;
  // A MB_YES_NO question box (second_text may be empty), then Y/y (true) or N/n (false);
  // every other key is ignored.
  virtual bool askYesNo(std::string_view text, std::string_view second_text) = 0;
  // A MB_WAIT notice that waits for a key.
  virtual void notice(std::string_view text) = 0;
};

// One compatibility question and, after a Y, its home and priority checks; true to go on.
bool confirmQuestion(CompatQuestion q, const Personality& p, WriterPrompts& ui);

struct DispatchDecision {
  // 1 when every question was answered Y (programming goes ahead when there is a handler),
  // 0 when a question was answered N, a check failed, or the model is not a radio.
  int status = 0;
  // The case of the table that applied; nullptr for no radio.
  const DispatchCase* dispatch_case = nullptr;

  int handler() const { return dispatch_case ? dispatch_case->handler : 0; }
};

// capacity is the Consolidated radio's channel capacity (2, 8 or 16).
DispatchDecision dispatchRadio(const Personality& p, RadioModel model, int capacity,
                               WriterPrompts& ui);

}  // namespace mrqp
