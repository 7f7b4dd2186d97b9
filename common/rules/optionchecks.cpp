/*
 * Checks what is entered on the option screens and converts between screen units and the record's
 * units. The check functions return a Verdict; those that take a changeable record store the value
 * only on acceptance, so a refusal leaves the old one in place. The layout functions tell which
 * rows a screen shows, and two of them, aniLayout and scanModeLayout, also reset record values
 * that no longer apply. The load repair uses several of these checks, so changing a limit here
 * also changes which opened records are mended.
 */
#include "optionchecks.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace mrqp {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isTwoChannel(const Personality& p) { return p.radio_type == RT_TWO_CHANNEL; }

// A channel 1..16 whose receive frequency is set.
bool channelHasReceive(const Personality& p, std::int16_t channel) {
  // The range test comes first because the channel becomes an array index; 0, meaning none, ends
  // here.
  if (channel < 1 || channel > CHANNEL_COUNT) return false;
  return p.channels[static_cast<std::size_t>(channel - 1)].rx_mhz != 0.0;
}

}  // namespace

// Inverse of the division in cctCheck: 4 steps show as 60 seconds.
std::int16_t cctSecondsShown(const Personality& p) {
  return static_cast<std::int16_t>(p.cct_steps * 15);
}

float hangSecondsShown(const Personality& p) { return p.scan_hang_tenths * 0.1f; }

std::int16_t aniDelayShown(const Personality& p) {
  return static_cast<std::int16_t>(p.ani_delay_steps * 100);
}

// The record counts channels from 0 and the screen from 1, so index 8 shows as 9; NO_CHANNEL and
// anything above it show as 0.
std::int16_t channelShown(std::uint8_t index) {
  return index >= NO_CHANNEL ? 0 : static_cast<std::int16_t>(index + 1);
}

// --- Radio options ----------------------------------------------------------------------------

Verdict cctCheck(Personality& p, std::string_view text) {
  // An empty text leaves this at 0, which is accepted as 0 steps.
  long seconds = 0;
  for (char c : text) {
    if (!isDigit(c)) return Verdict::refuse(MSG_NUMERIC);
    // Past a few digits the number is out of range whatever follows; stop it growing.
    if (seconds < 100000) seconds = seconds * 10 + (c - '0');
  }
  // Range is tested before step, so 230 gets the range message and 100 the step message.
  if (seconds > 225) return Verdict::refuse(MSG_CCT_RANGE);
  if (seconds % 15 != 0) return Verdict::refuse(MSG_CCT_STEP);
  p.cct_steps = static_cast<std::int16_t>(seconds / 15);
  return Verdict::accept();
}

// Accepted either way; a nonzero setting only adds the message for the user.
Verdict refOscAdvice(const Personality& p) {
  return Verdict::accept(p.alt_ref_osc != 0 ? MSG_ALT_REF_OSC : std::string_view{});
}

OptionRows optionRows(const Personality& p) {
  OptionRows rows;
  rows.plusRows = p.plus_installed != 0;
  rows.switchRows = isTwoChannel(p) && p.plus_installed != 0;
  return rows;
}

// --- Type-Q4 tone table -----------------------------------------------------------------------

Verdict toneCheck(double hz) {
  // Zero means not programmed. A value that is not a number fails all three comparisons and is
  // refused.
  if (hz == 0.0 || (hz >= 288.5 && hz <= 2400.0)) return Verdict::accept();
  return Verdict::refuse(MSG_TQ4_TONE_RANGE);
}

bool toneDShown(std::uint8_t tableNotKt) { return tableNotKt == 0; }

bool powerUpModeShown(const Personality& p) { return p.plus_installed != 0; }

// --- Which screens a radio has -----------------------------------------------------------------

Verdict aniAvailable(const Personality& p) {
  // Relies on the numeric order of the radio types: from RT_SCAN up, the screen is there even
  // without PLUS.
  if (p.plus_installed == 0 && p.radio_type < RT_SCAN) return Verdict::refuse(MSG_NO_ANI);
  return Verdict::accept();
}

Verdict dialerAvailable(const Personality& p) {
  return isTwoChannel(p) ? Verdict::refuse(MSG_NO_DIALER) : Verdict::accept();
}

Verdict scanAvailable(const Personality& p) {
  return isTwoChannel(p) ? Verdict::refuse(MSG_NO_SCAN) : Verdict::accept();
}

// --- A.N.I., emergency and home -----------------------------------------------------------------

AniRows aniLayout(Personality& p) {
  // Call it again after the A.N.I. code or the emergency switch changes, since the rows and the
  // beep flag depend on both.
  AniRows rows;
  if (p.ani_code != 0 && !isTwoChannel(p)) {
    rows.emergencySwitch = true;
    rows.emergencyRows = p.emergency_enabled != 0;
  }
  // The radio beeps only on an emergency transmission it can make.
  if (!rows.emergencyRows) p.emergency_beep = 0;
  if (!isTwoChannel(p)) {
    rows.homeSwitch = true;
  } else {
    p.home_enabled = 0;
  }
  // Read after the reset above, so a 2-channel radio never shows the home channel row.
  rows.homeChannel = p.home_enabled != 0;
  return rows;
}

std::string_view yesNoText(std::int16_t flag) { return flag != 0 ? "Yes" : " No"; }

// The highest code is 16383, the largest number 14 bits hold.
Verdict aniCodeCheck(std::uint16_t code) {
  return code < 16384 ? Verdict::accept() : Verdict::refuse(MSG_ANI_CODE_MAX);
}

Verdict aniDelayCheck(Personality& p, std::int16_t ms) {
  // A negative delay cannot be typed; it is out of range like one above 2000.
  if (ms > 2000 || ms < 0) return Verdict::refuse(MSG_ANI_DELAY_RANGE);
  // 300 ms is stored as 3 steps; 250 would lose its remainder in the division, so it is refused.
  if (ms % 100 != 0) return Verdict::refuse(MSG_ANI_DELAY_STEP);
  p.ani_delay_steps = static_cast<std::int16_t>(ms / 100);
  return Verdict::accept();
}

Verdict oneToFifteenCheck(std::int16_t value) {
  return value >= 1 && value <= 15 ? Verdict::accept() : Verdict::refuse(MSG_ONE_TO_FIFTEEN);
}

Verdict homeChannelCheck(Personality& p, std::int16_t channel) {
  if (channel == 0) {
    p.home_channel = NO_CHANNEL;
    return Verdict::accept();
  }
  // Only a channel that can receive may be home; the record gets its 0-based index.
  if (!channelHasReceive(p, channel)) return Verdict::refuse(MSG_HOME_CHANNEL);
  p.home_channel = static_cast<std::uint8_t>(channel - 1);
  return Verdict::accept();
}

// --- Automatic dialing table --------------------------------------------------------------------

Verdict dialDigitsCheck(std::string_view digits) {
  if (digits.empty()) return Verdict::accept();
  char first = digits[0];
  if (!isDigit(first) && first != '*' && first != '#') return Verdict::refuse(MSG_DIAL_FIRST);
  // The first character may be a digit, * or #, the rest digits only. Characters beyond the
  // twelfth are not looked at.
  for (std::size_t i = 1; i < digits.size() && i < 12; ++i)
    if (!isDigit(digits[i])) return Verdict::refuse(MSG_DIAL_DIGITS);
  return Verdict::accept();
}

Verdict dialTimeCheck(std::int16_t ms, const DialEntry& location) {
  // From 100 to 5000 the step rule holds whether or not the location has digits. Outside that, an
  // empty location takes a short time such as 0, while one with digits gets the range message.
  if (ms >= 100 && ms <= 5000)
    return ms % 100 == 0 ? Verdict::accept() : Verdict::refuse(MSG_DIAL_STEP);
  if (fieldText(location.digits).empty()) {
    if (ms <= 5000) return Verdict::accept();
    return Verdict::refuse();  // an empty location refuses long times without a notice
  }
  return Verdict::refuse(MSG_DIAL_RANGE);
}

// --- Scan options -------------------------------------------------------------------------------

std::uint8_t nextScanMode(std::uint8_t mode) {
  // Cycles FRONT, FIXED, SELEC and back; an unknown mode goes to FRONT, which is also how
  // scanModeText shows it.
  if (mode == SCAN_FRONT) return SCAN_FIXED;
  if (mode == SCAN_FIXED) return SCAN_SELECT;
  return SCAN_FRONT;
}

std::string_view scanModeText(std::uint8_t mode) {
  if (mode == SCAN_FIXED) return "FIXED";
  if (mode == SCAN_SELECT) return "SELEC";
  return "FRONT";
}

bool scanModeLayout(Personality& p) {
  // Only the fixed mode keeps a priority channel; in any other mode it is erased from the record,
  // not just hidden.
  if (p.scan_prog_mode == SCAN_FIXED) return true;
  p.priority1_channel = NO_CHANNEL;
  return false;
}

Verdict hangTimeCheck(Personality& p, std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise. Text without a leading
  // number reads as 0 and is refused as too short.
  std::string s(text);
  double x = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(x) || x < 0.3 || static_cast<float>(x) > 5.0f)
    return Verdict::refuse(MSG_HANG_TIME);
  // Stored in tenths: 2.0 seconds becomes 20.
  p.scan_hang_tenths = static_cast<float>(x) * 10.0f;
  return Verdict::accept();
}

Verdict priorityChannelCheck(Personality& p, std::int16_t channel, bool leaving) {
  if (!channelHasReceive(p, channel)) {
    // When no channel has a receive frequency, no entry could pass, so leaving is allowed with the
    // message and the stored channel stays unchanged. Otherwise the user must name a channel in
    // use.
    bool anyInUse = false;
    for (std::int16_t c = 1; c <= CHANNEL_COUNT; ++c) anyInUse = anyInUse || channelHasReceive(p, c);
    if (leaving && !anyInUse) return Verdict::accept(MSG_PRIORITY_CHANNEL);
    return Verdict::refuse(MSG_PRIORITY_CHANNEL);
  }
  p.priority1_channel = static_cast<std::uint8_t>(channel - 1);
  return Verdict::accept();
}

}  // namespace mrqp
