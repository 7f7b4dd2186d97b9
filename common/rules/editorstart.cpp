/*
 * Brings a record, built New from the set-up choices or opened and mended, into the state the
 * channel screen works from. startEditing resets the page and the transmit default answers, then
 * takes the New or the opened branch. The set-up choices, Tonegate texts and rows are derived from
 * the record last, so anything that changes the record must come before them. channelsInUse only
 * reads a record and stands apart from that sequence.
 */
#include "editorstart.h"

#include <cstring>
#include <string_view>

#include "channelchecks.h"

namespace mrqp {

namespace {

template <std::size_t N>
void setText(char (&dst)[N], std::string_view text) {
  // Zeroing first keeps the text terminated: "FRONT" fills five of six bytes.
  std::memset(dst, 0, N);
  std::memcpy(dst, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

}  // namespace

std::array<bool, CHANNEL_COUNT> channelsInUse(const Personality& p) {
  std::array<bool, CHANNEL_COUNT> inUse{};
  int count = radioChannelCount(p.radio_type);
  for (int i = 0; i < CHANNEL_COUNT; ++i)
    inUse[static_cast<std::size_t>(i)] = i < count && p.channels[static_cast<std::size_t>(i)].rx_mhz > 0.0;
  return inUse;
}

LoadRepair startEditing(Personality& p, EditorState& e, SetupChoices& setup,
                        std::string& txTgOverride, bool isNew) {
  LoadRepair repair;
  txTgOverride = std::string(CHANNEL_COUNT, 'F');
  e.txDefaultAnswered.fill(false);
  e.currentPage = 0;
  if (isNew) {
    if (setup.radio_type == RT_SCAN) setup.plus_installed = 1;
    p = newPersonality(setup.radio_type, setup.plus_installed, setup.band);
    e.cctSeconds = 60;
    e.hangSeconds = 2.0f;
    e.aniDelayMs = 300;
    setText(e.scanModeText, "FRONT");
    e.priorityChannel = 0;
    e.homeChannel = 0;
    setText(e.emergencyText, " No");
    setText(e.homeText, " No");
    e.rows = {};
  } else {
    // Mended first, so the Xtal evaluation meets only finite frequencies.
    repair = repairLoadedRecord(p);
    for (int c = 0; c < CHANNEL_COUNT; ++c) xtalEvaluation(p, e, c);
  }
  p.current_format = 1;
  setup = choicesFromPersonality(p);
  if (setup.radio_type != RT_TWO_CHANNEL) setup.plus_installed = 1;
  if (p.radio_type == RT_SCAN) p.plus_installed = 1;
  setup.plus_installed = p.plus_installed;
  rebuildTonegateTexts(p);
  loadPage(e, p);
  return repair;
}

}  // namespace mrqp
