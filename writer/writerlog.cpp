/*
 * Stands between a writer's run and its screen, then turns what was seen into a log record and an
 * outcome. The overrides here pass each call to the inner UI and store its text, with the answer
 * for a question. The two functions at the end combine those notes with the WriterState; they
 * recognise events by exact message text, so clear() must not come between a run and these calls.
 */
#include "writerlog.h"

#include "runrecorder.h"
#include "writerids.h"

namespace mrqp {

void RecordingWriterUi::failure(std::string_view text) {
  notices_.emplace_back(text);
  inner_.failure(text);
}

bool RecordingWriterUi::askYesNo(std::string_view text, std::string_view second_text) {
  // Asked before storing, because the entry holds the answer too.
  bool yes = inner_.askYesNo(text, second_text);
  std::string q(text);
  if (!second_text.empty()) q += " " + std::string(second_text);
  questions_.push_back({q, yes});
  return yes;
}

void RecordingWriterUi::notice(std::string_view text) {
  notices_.emplace_back(text);
  inner_.notice(text);
}

void RecordingWriterUi::waitNotice(std::string_view text, std::string_view second_text) {
  // Only the first line is kept, so shown() can match it without the second.
  notices_.emplace_back(text);
  inner_.waitNotice(text, second_text);
}

bool RecordingWriterUi::askStandbyYesNo(std::string_view text) {
  bool yes = inner_.askStandbyYesNo(text);
  questions_.push_back({std::string(text), yes});
  return yes;
}

bool RecordingWriterUi::shown(std::string_view text) const {
  // Compares whole texts: a notice with anything added to the constant does not count.
  for (const std::string& n : notices_)
    if (n == text) return true;
  return false;
}

void RecordingWriterUi::clear() {
  questions_.clear();
  notices_.clear();
}

void fillWriterRecord(const WriterState& s, const RecordingWriterUi& seen, RunRecord& r) {
  if (!s.args.id_query) {
    // The hashes are of the file programmed; the name is the one the user knows it by.
    const std::string& programmed =
        s.personality_path.empty() ? s.args.personality_path : s.personality_path;
    r.file = s.args.logged_name.empty() ? programmed : s.args.logged_name;
    // A later call keeps this hash but takes sha_after again, so the pair spans a save made in
    // between.
    if (!r.sha_before) r.sha_before = fileSha256(programmed);
    r.sha_after = fileSha256(programmed);
    r.ani = aniOf(s.personality.ani_code);
  }
  r.link_address = s.link_lost ? s.link_address : std::nullopt;
  if (s.model != RadioModel::NoRadio) {
    r.model = modelName(s.model);
    const bool v15 = s.model == RadioModel::Scan16 || s.model == RadioModel::Consolidated;
    r.link_variant = v15 ? LINK_VARIANT_15 : LINK_VARIANT_6;
    r.model_code = s.identity[0];
    r.version_byte = s.identity[1];
    r.sw_version = versionText(s.model, s.identity[1]);
  }
  if (s.run.handler) {
    const RadioImage& sent = s.run.toSend();
    r.image.assign(sent.begin(), sent.end());
    if (seen.shown(MSG_VERIFY_ERROR)) {
      const bool standard = s.run.handler->write == WriteSequence::STANDARD;
      // The read-back must have the layout of the image sent, or the first difference would be
      // meaningless.
      const RadioImage& back = standard ? s.readback_standard : s.readback_full;
      r.verify_address = firstDifference(r.image, std::vector<std::uint8_t>(back.begin(), back.end()));
    }
  }
  r.questions = seen.questions();
}

// The first matching test wins, so the order ranks the causes: a verify error with a handler set
// gives VERIFY_FAILED, not TRANSFER_FAILED.
RunOutcome writerRunOutcome(const WriterState& s, const RecordingWriterUi& seen, int status) {
  RunOutcome told = RunOutcome::CANCELLED;
  if (s.cancelled) {
    told = RunOutcome::CANCELLED;
  } else if (s.link_lost) {
    told = RunOutcome::LINK_LOST;
  } else if (s.args.id_query) {
    told = s.model != RadioModel::NoRadio ? RunOutcome::IDENTIFIED : RunOutcome::NO_RADIO;
  } else if (seen.shown(MSG_NOT_PERSONALITY) || seen.shown(MSG_CANNOT_READ)) {
    told = RunOutcome::NOT_PERSONALITY;
  } else if (seen.shown(MSG_VERIFY_ERROR)) {
    told = RunOutcome::VERIFY_FAILED;
  } else if (seen.shown(MSG_WRONG_RADIO)) {
    told = RunOutcome::WRONG_MODEL;
  } else if (s.run.handler) {
    told = RunOutcome::TRANSFER_FAILED;
  } else if (!seen.questions().empty() && !seen.questions().back().answer) {
    // Only the last answer counts; an N followed by a Y does not end up here.
    told = RunOutcome::CANCELLED;
  } else if (s.model == RadioModel::NoRadio) {
    told = RunOutcome::NO_RADIO;
  } else {
    // Identified, every question answered Y, and still no handler: the record's radio type
    // or a check does not fit the radio.
    told = RunOutcome::WRONG_MODEL;
  }
  // The cause is chosen without looking at the status, so both are handed on.
  return writerOutcome(status, told);
}

}  // namespace mrqp
