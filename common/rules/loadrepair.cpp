/*
 * Mends an opened record in place and words the result for the user. One pass zeroes the
 * frequencies that are not finite, then tests the radio-wide values and replaces most failing ones
 * from a New record of the same radio type, PLUS setting and band. Names are gathered in the order
 * of the tests, and the notice is built from those lists alone.
 */
#include "loadrepair.h"

#include <cmath>
#include <string_view>

#include "optionchecks.h"
#include "unitlist.h"

namespace mrqp {

namespace {

// A text of exactly 58 characters stays whole; a longer one keeps its first 55 and gets three
// points.
std::string cut(std::string s) {
  if (s.size() > REPAIR_LINE_WIDTH) s = s.substr(0, REPAIR_LINE_WIDTH - 3) + "...";
  return s;
}

}  // namespace

LoadRepair repairLoadedRecord(Personality& p) {
  LoadRepair r;
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
    bool cleared = false;
    for (double* f : {&ch.tx_mhz, &ch.rx_mhz}) {
      if (std::isfinite(*f)) continue;
      *f = 0.0;
      cleared = true;
    }
    // Pushed once even when both sides were cleared, as the notice names channels, not sides.
    if (cleared) r.clearedChannels.push_back(c + 1);
  }

  const Personality fresh = newPersonality(p.radio_type, p.plus_installed, p.band);
  auto setNew = [&](auto& value, auto newValue, const char* name) {
    value = newValue;
    r.setToNew.emplace_back(name);
  };
  // Radio options: the timer is shown in seconds, 0 to 225.
  if (p.cct_steps < 0 || p.cct_steps > 15) setNew(p.cct_steps, fresh.cct_steps, "carrier control timer");
  // Scan options: 0.3 to 5.0 s.
  if (scanAvailable(p).accepted) {
    const float hang = hangSecondsShown(p);
    // The finite test is needed because every comparison with NaN is false. The small margin lets
    // 3 tenths through if the float product lands just under 0.3.
    if (!std::isfinite(hang) || hang < 0.3f - 1e-6f || hang > 5.0f)
      setNew(p.scan_hang_tenths, fresh.scan_hang_tenths, "scan hang time");
  }
  // A.N.I.: the code, the delay (0 to 2000 ms) and, where the screen shows them, the
  // emergency repeats and gap (1 to 15).
  if (aniAvailable(p).accepted) {
    if (!aniCodeCheck(p.ani_code).accepted) setNew(p.ani_code, fresh.ani_code, "A.N.I. code");
    if (p.ani_delay_steps < 0 || p.ani_delay_steps > 20)
      setNew(p.ani_delay_steps, fresh.ani_delay_steps, "A.N.I. delay");
    // aniLayout clears flags whose rows are hidden, so it runs on a copy and the opened record
    // keeps them.
    Personality shown = p;
    if (aniLayout(shown).emergencyRows) {
      if (!oneToFifteenCheck(p.emergency_repeats).accepted)
        setNew(p.emergency_repeats, fresh.emergency_repeats, "emergency repeats");
      if (!oneToFifteenCheck(p.emergency_gap).accepted)
        setNew(p.emergency_gap, fresh.emergency_gap, "emergency gap");
    }
  }
  // Type-Q4 tones: not programmed, or 288.5 to 2400.0 Hz.
  bool tones = false;
  for (auto* table : {&p.tq4_table1_tones, &p.tq4_table2_tones})
    for (double& t : *table)
      if (!std::isfinite(t) || !toneCheck(t).accepted) {
        // Zero passes toneCheck as not programmed, so a second pass finds nothing to mend.
        t = 0.0;
        tones = true;
      }
  if (tones) r.setToNew.emplace_back("Type-Q4 tones");
  return r;
}

RepairNotice repairNotice(const LoadRepair& r) {
  std::vector<std::string> lines;
  if (!r.clearedChannels.empty())
    lines.push_back(cut((r.clearedChannels.size() == 1 ? "Not a number, cleared: channel "
                                                       : "Not a number, cleared: channels ") +
                        rangesText(r.clearedChannels, ", ")));
  if (!r.setToNew.empty()) {
    std::string s = "Set as in New: ";
    for (std::size_t i = 0; i < r.setToNew.size(); ++i) s += (i ? ", " : "") + r.setToNew[i];
    lines.push_back(cut(s));
  }
  RepairNotice n;
  if (!lines.empty()) n.first = lines[0];
  if (lines.size() > 1) n.second = lines[1];
  return n;
}

}  // namespace mrqp
