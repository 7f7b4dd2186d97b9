#pragma once
// The personality editor's state beside the record: the eight channel rows on screen, the
// page they show, the transmit Tonegate default answers, and the screen-side values that the
// option screens convert to and from the record.

#include <array>
#include <cstdint>

#include "personality.h"

namespace mrqp {

inline constexpr int CHANNEL_ROWS = 8;   // channel rows on screen at a time
inline constexpr int TG_TEXT_WIDTH = 5;  // a Tonegate column holds 5 characters

// One channel row of the channel data screen.
struct ChannelRow {
  std::int16_t number = 0;  // 1-based channel number shown
  double tx_mhz = 0.0;
  double rx_mhz = 0.0;
  char tx_tg[TG_TEXT_WIDTH + 1] = {};
  char rx_tg[TG_TEXT_WIDTH + 1] = {};
  std::uint8_t power = 0;  // bit 0 low power, bit 1 Xtal
  std::uint8_t ste = 0;
  std::uint8_t dtmf = 0;
  std::uint8_t ani = 0;
  std::uint8_t busy = 0;
  std::uint8_t table = 0;  // 0 table 1, 1 table 2
  std::uint8_t individual = 0;
  std::uint8_t group = 0;
  std::uint8_t super = 0;
  std::uint8_t quick = 0;
};

struct EditorState {
  int currentPage = 0;  // 0: channels 1-8 on screen, 1: channels 9-16
  std::array<ChannelRow, CHANNEL_ROWS> rows{};
  std::array<bool, CHANNEL_COUNT> txDefaultAnswered{};
  // Screen-side values of the option screens.
  std::int16_t cctSeconds = 60;     // carrier control timer in seconds
  float hangSeconds = 2.0f;         // scan hang time in seconds
  std::int16_t aniDelayMs = 300;    // PTT A.N.I. delay in milliseconds
  char scanModeText[6] = "FRONT";   // "FRONT", "FIXED" or "SELEC"
  std::int16_t priorityChannel = 0; // 1-16, 0 = none
  std::int16_t homeChannel = 0;     // 1-16, 0 = none
  char emergencyText[4] = " No";    // "Yes" / " No"
  char homeText[4] = " No";
};

}  // namespace mrqp
