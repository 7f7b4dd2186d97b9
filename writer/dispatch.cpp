/*
 * Looks up the table case for a radio and personality, then puts its questions to the user in
 * table order.
 */
#include "dispatch.h"

namespace mrqp {

bool confirmQuestion(CompatQuestion q, const Personality& p, WriterPrompts& ui) {
  if (q == CompatQuestion::NONE) return true;
  const CompatQuestionText& t = questionText(q);
  if (!ui.askYesNo(t.line1, t.line2)) return false;
  if (const char* failed = checkAfterYes(q, p)) {
    ui.notice(failed);
    return false;
  }
  return true;
}

DispatchDecision dispatchRadio(const Personality& p, RadioModel model, int capacity,
                               WriterPrompts& ui) {
  DispatchDecision d;
  const DispatchCase* c = findDispatchCase(model, capacity, p);
  if (c == nullptr) return d;
  for (CompatQuestion q : c->questions) {
    // The first refusal returns the untouched decision: status 0 and no case, so handler() is 0.
    if (!confirmQuestion(q, p, ui)) return d;
  }
  d.status = 1;
  d.dispatch_case = c;
  return d;
}

}  // namespace mrqp
