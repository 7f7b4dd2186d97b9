// The fleet log's text parsers and writers on any bytes: the questions as stored, the
// --since date, CSV cells and the tables never crash or read out of bounds, and the
// questions read back as they were written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logtext.h"
#include "runlog.h"
#include "runrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<mrqp::Question> questions = mrqp::questionsFromText(text);
  const std::string stored = mrqp::questionsText(questions);
  if (mrqp::questionsText(mrqp::questionsFromText(stored)) != stored) __builtin_trap();
  (void)mrqp::sinceFromText(text);
  const std::string cell = mrqp::csvCell(text);
  if (cell.size() < text.size()) __builtin_trap();
  mrqp::RunRecord r;
  r.file = text;
  r.started = text.substr(0, 24);
  r.model = text.substr(0, 12);
  r.questions = questions;
  r.image.assign(data, data + (size < 512 ? size : 512));
  if (size > 0) r.verify_address = data[0] * 2;
  r.outcome = mrqp::RunOutcome::VERIFY_FAILED;
  (void)mrqp::runTable({r, r}, false);
  (void)mrqp::runTable({r}, true);
  (void)mrqp::runDetails(r);
  (void)mrqp::runsCsv({r});
  return 0;
}
