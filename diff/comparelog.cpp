/*
 * Translates the state a radio read left behind into a log record and an outcome, and checks a
 * unit number before it is used. The record is filled in stages, each return leaving the later
 * fields untouched.
 */
#include "comparelog.h"

#include "optionchecks.h"
#include "radiolink.h"
#include "writerids.h"

namespace mrqp {

void fillCompareRecord(const ReaderState& s, RunRecord& r) {
  r.link_address = s.link_lost ? s.link_address : std::nullopt;
  // Two zero identity bytes mean no radio answered, unless the memory came in regardless. The link
  // address is already set by then, so it is kept even for an unidentified radio.
  if (s.identity[0] == 0 && s.identity[1] == 0 && !s.memory_read) return;
  RadioModel model = s.variant15 ? modelFromVariant15(s.identity[0])
                                 : modelFromVariant6(s.identity[1]);
  if (model == RadioModel::NoRadio) return;
  r.model = modelName(model);
  r.link_variant = s.variant15 ? LINK_VARIANT_15 : LINK_VARIANT_6;
  r.model_code = s.identity[0];
  r.version_byte = s.identity[1];
  r.sw_version = versionText(model, s.identity[1]);
  if (!s.memory_read) return;
  const RadioImage& image = s.asRead();
  r.image.assign(image.begin(), image.end());
  r.ani = aniOf(s.record.ani_code);
}

RunOutcome compareOutcome(const ReaderState& s, bool read, bool same) {
  if (read && s.memory_read) return same ? RunOutcome::SAME : RunOutcome::DIFFERENT;
  if (s.link_lost) return RunOutcome::LINK_LOST;
  const bool identified = s.identity[0] != 0 || s.identity[1] != 0;
  return identified ? RunOutcome::TRANSFER_FAILED : RunOutcome::NO_RADIO;
}

std::string checkCompareUnit(const Personality& p, int unit) {
  Verdict available = aniAvailable(p);
  if (!available.accepted) return std::string(available.message);
  if (unit < 1) return "A.N.I. codes start at 1";
  // Must come before the cast below, which would turn 65537 into 1.
  if (unit > 65535) return std::string(MSG_ANI_CODE_MAX);
  Verdict code = aniCodeCheck(static_cast<std::uint16_t>(unit));
  if (!code.accepted) return std::string(code.message);
  return {};
}

}  // namespace mrqp
