/*
 * Passes failures, notices and questions on to the real screen while remembering them, then turns
 * these and the reader's state into a log record and an outcome. The record may be filled more
 * than once in a run, before and after the save. The outcome weighs the state before the notices.
 */
#include "readerlog.h"

#include "runrecorder.h"
#include "writerids.h"

namespace mrqp {

void RecordingReaderUi::failure(std::string_view text) {
  notices_.emplace_back(text);
  inner_.failure(text);
}

bool RecordingReaderUi::askOverwrite(std::string_view text) {
  bool yes = inner_.askOverwrite(text);
  questions_.push_back({std::string(text), yes});
  return yes;
}

void RecordingReaderUi::waitNotice(std::string_view text, std::string_view second_text) {
  // Just the first line is kept, so shown() finds MSG_COULD_NOT_SAVE whatever reason came second.
  notices_.emplace_back(text);
  inner_.waitNotice(text, second_text);
}

bool RecordingReaderUi::shown(std::string_view text) const {
  for (const std::string& n : notices_)
    if (n == text) return true;
  return false;
}

void fillReaderRecord(const ReaderState& s, const RecordingReaderUi& seen, RunRecord& r) {
  r.file = s.output_path.empty() ? s.args.output_name : s.output_path;
  // A hash already held is kept, because a fill after the save would hash the new file.
  if (!r.sha_before) r.sha_before = fileSha256(r.file);
  r.sha_after = fileSha256(r.file);
  if (s.memory_read) {
    // Variant 15 tells the model by identity byte 0, variant 6 by byte 1.
    RadioModel model = s.variant15 ? modelFromVariant15(s.identity[0])
                                   : modelFromVariant6(s.identity[1]);
    r.model = modelName(model);
    r.link_variant = s.variant15 ? LINK_VARIANT_15 : LINK_VARIANT_6;
    r.model_code = s.identity[0];
    r.version_byte = s.identity[1];
    r.sw_version = versionText(model, s.identity[1]);
    const RadioImage& image = s.asRead();
    r.image.assign(image.begin(), image.end());
    if (!s.args.raw_dump) r.ani = aniOf(s.record.ani_code);
  }
  r.link_address = s.link_lost ? s.link_address : std::nullopt;
  r.questions = seen.questions();
}

RunOutcome readerRunOutcome(const ReaderState& s, const RecordingReaderUi& seen, int status) {
  RunOutcome told = RunOutcome::TRANSFER_FAILED;
  if (s.cancelled) {
    told = RunOutcome::CANCELLED;
  } else if (s.link_lost) {
    told = RunOutcome::LINK_LOST;
  } else if (!seen.questions().empty() && !seen.questions().back().answer) {
    told = RunOutcome::CANCELLED;
  } else if (s.memory_read || seen.shown(MSG_COULD_NOT_SAVE)) {
    told = RunOutcome::NOT_SAVED;
  } else if (seen.shown(MSG_CHECK_CONNECTIONS)) {
    told = RunOutcome::NO_RADIO;
  } else if (seen.shown(MSG_WRONG_RADIO)) {
    told = RunOutcome::WRONG_MODEL;
  }
  return readerOutcome(status, told);
}

}  // namespace mrqp
