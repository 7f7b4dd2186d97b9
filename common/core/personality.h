#pragma once
// The personality record: the complete configuration of one radio, kept in memory as plain
// fields and stored on disk as exactly 1278 little-endian bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mrqp {

inline constexpr std::size_t PERSONALITY_SIZE = 1278;
inline constexpr std::size_t CHANNEL_ENTRY_SIZE = 52;
inline constexpr std::size_t DIAL_ENTRY_SIZE = 20;
inline constexpr int CHANNEL_COUNT = 16;
inline constexpr int DIAL_COUNT = 3;
inline constexpr std::uint8_t NO_CHANNEL = 16;  // channel index meaning "none"

// Tonegate kinds of a channel side.
enum TgKind : std::int16_t {
  TG_NONE = 0,
  TG_CODE = 1,
  TG_TONE = 2,
  TG_INVERTED_CODE = 3,
};

// Radio sizes as stored in radio_type.
enum RadioType : std::uint16_t {
  RT_TWO_CHANNEL = 0,
  RT_EIGHT_CHANNEL = 1,
  RT_SCAN = 2,  // 3-16 channel radio
};

// option_bits
inline constexpr std::uint16_t OPT_ALERT_BEEP = 0x0001;
inline constexpr std::uint16_t OPT_TALKAROUND = 0x0002;
inline constexpr std::uint16_t OPT_HILO_POWER = 0x0004;

// power_bits of a channel
inline constexpr std::uint8_t PWR_LOW = 0x01;
inline constexpr std::uint8_t PWR_XTAL = 0x02;

// Bits 0-11 of a Tonegate value word carry the tone or code; bits 12-15 are kept as found.
inline constexpr std::uint16_t TG_VALUE_MASK = 0x0FFF;

struct ChannelEntry {
  double tx_mhz = 0.0;
  double rx_mhz = 0.0;
  std::array<char, 6> tx_tg_text{};
  std::array<char, 6> rx_tg_text{};
  std::uint16_t tx_tg_value = 0;
  std::uint16_t rx_tg_value = 0;
  std::int16_t rx_5k_raster = 0;
  std::int16_t tx_5k_raster = 0;
  std::int16_t tx_tg_kind = 0;
  std::int16_t rx_tg_kind = 0;
  std::int16_t spare_word = 0;
  std::uint8_t ste = 0;
  std::uint8_t dtmf = 0;
  std::uint8_t ani = 0;
  std::uint8_t busy_lockout = 0;
  std::uint8_t power_bits = 0;
  std::uint8_t tq4_table = 0;
  std::uint8_t tq4_individual = 0;
  std::uint8_t tq4_group = 0;
  std::uint8_t tq4_super = 0;
  std::uint8_t tq4_quick = 0;

  bool operator==(const ChannelEntry&) const = default;
};

struct DialEntry {
  std::array<char, 13> digits{};
  std::uint8_t pad = 0;
  std::int16_t start_gap_ms = 0;
  std::int16_t digit_len_ms = 0;
  std::int16_t gap_ms = 0;

  bool operator==(const DialEntry&) const = default;
};

struct Personality {
  std::uint16_t option_bits = 0;
  std::int16_t alt_ref_osc = 0;
  std::int16_t cct_steps = 0;
  std::int16_t backlight = 0;
  std::int16_t alt_control = 0;
  std::int16_t scan_ptt_hang = 0;
  std::int16_t scan_tonegate = 0;
  std::int16_t scan_tx_receive = 0;
  float scan_hang_tenths = 0.0f;
  std::uint8_t scan_prog_mode = 0;
  std::uint8_t priority1_channel = 0;
  std::uint8_t spare_channel_ref = 0;
  std::uint8_t home_channel = 0;
  std::int16_t home_enabled = 0;
  std::int16_t emergency_enabled = 0;
  std::int16_t emergency_beep = 0;
  std::int16_t monitor_squelch = 0;
  std::int16_t tonegate_auto = 0;
  std::int16_t ani_at_end = 0;
  std::int16_t ani_end_beep = 0;
  std::int16_t priority1_beep = 0;
  std::int16_t tq4_alert_beep = 0;
  std::int16_t tq4_beep_volume = 0;
  std::int16_t tq4_powerup_monitor = 0;
  std::uint8_t tq4_table1_not_kt = 0;
  std::uint8_t tq4_table2_not_kt = 0;
  std::uint16_t band = 0;
  std::array<ChannelEntry, CHANNEL_COUNT> channels{};
  std::array<double, 4> tq4_table1_tones{};
  std::array<double, 4> tq4_table2_tones{};
  std::array<DialEntry, DIAL_COUNT> dial_table{};
  std::int16_t ani_delay_steps = 0;
  std::uint16_t ani_code = 0;
  std::int16_t emergency_repeats = 0;
  std::int16_t emergency_gap = 0;
  std::array<char, 11> last_programmed{};
  std::array<char, 3> software_rev{};
  std::array<std::array<char, 35>, 7> user_text{};
  std::uint8_t pad = 0;
  std::uint16_t radio_type = 0;
  std::uint8_t plus_installed = 0;
  std::uint8_t current_format = 0;

  bool operator==(const Personality&) const = default;
};

using PersonalityBytes = std::array<std::uint8_t, PERSONALITY_SIZE>;

// The file form. Every byte of the 1278 survives a decode followed by an encode, pad bytes
// and the bytes behind a text's NUL included.
PersonalityBytes encodePersonality(const Personality& p);
Personality decodePersonality(std::span<const std::uint8_t, PERSONALITY_SIZE> bytes);

// The New record: zero-filled, with the listed defaults; band, radio_type and plus_installed
// come from the set-up screens.
Personality newPersonality(std::uint16_t radio_type, std::uint8_t plus_installed,
                           std::uint16_t band);

// Number of channels the radio of the record has (2, 8 or 16).
int radioChannelCount(std::uint16_t radio_type);

enum class LoadResult {
  LOADED,
  CANNOT_OPEN,   // missing or unreadable
  WRONG_LENGTH,  // exists, but is not 1278 bytes long: not a personality
};

// Reads a personality file. A file is a personality exactly when it is 1278 bytes long.
LoadResult loadPersonality(const std::string& path, Personality& out);

// Writes the record as one 1278-byte block through an atomic save; false when the file
// could not be written (any earlier file of that name is then left as it was).
bool savePersonality(const std::string& path, const Personality& p);

// Text fields: the string up to the first NUL (or the whole field), and setting a field
// from a string (truncated to leave room for the NUL, the rest of the field zeroed).
template <std::size_t N>
std::string_view fieldText(const std::array<char, N>& field) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string_view(field.data(), n);
}

template <std::size_t N>
void setFieldText(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
}

// The settings file mrqp.ovr (12 bytes).
inline constexpr std::size_t SETTINGS_SIZE = 12;
inline constexpr const char* SETTINGS_FILE = "mrqp.ovr";

struct Settings {
  std::array<char, 4> extension{{'M', 'Q', 'P', '\0'}};
  std::int16_t radio_type = 0;
  std::int16_t plus_installed = 1;
  std::int16_t com_port = 1;
  std::int16_t band = 1;

  bool operator==(const Settings&) const = default;
};

std::array<std::uint8_t, SETTINGS_SIZE> encodeSettings(const Settings& s);

// Settings as the menu takes them from the file's bytes: a radio type of 1 becomes 2; an
// extension that is neither empty nor one to three name characters falls back to "MQP",
// since it becomes part of every path the suite opens.
Settings decodeSettings(std::span<const std::uint8_t, SETTINGS_SIZE> bytes);

// Reads mrqp.ovr from the folder (empty = current folder). nullopt when it is missing or
// shorter than 12 bytes: the caller then uses the defaults of a default-built Settings.
std::optional<Settings> loadSettings(const std::string& dir = "");

// Writes mrqp.ovr whole (a COM port of 0 is written as 1). False when it cannot be written.
bool saveSettings(const Settings& s, const std::string& dir = "");

// The port the radio programs use: 1 selects the first port, any other value the second;
// when the file cannot be read, the first.
int radioProgramComPort(const std::string& dir = "");

}  // namespace mrqp
