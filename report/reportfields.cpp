/*
 * Turns one stored personality into a flat list of labelled text values in the order the report
 * prints them. reportFields works on its own copy of the record, derives the scan and plus flags
 * from it, then hands the copy to one helper per block, the channels last. The helpers share a
 * FieldList, which stamps a row with the section and channel set most recently, so section() has
 * to run before the rows it covers. Which rows exist depends on radio type and flags, while an
 * unknown code becomes a number, an empty text or "?" instead of reading past a name table.
 */
#include "reportfields.h"

#include <cstdarg>
#include <cstdio>

#include "cp437.h"

namespace mrqp {

namespace {

// Indexed by radio_type, so the order is fixed, and a new entry also needs the literal 3 raised in
// radioSizeName and reportFields.
constexpr const char* RADIO_SIZE_NAMES[] = {" 2 Channel Radio ", " 8 Channel Radio ",
                                            "3 - 16 Chan Radio"};
// Indexed by band. Its length is repeated as a literal in bandName, reportFields and the band
// check of tonegateText.
constexpr const char* BAND_NAMES[] = {"VHF 136 - 153", "VHF 150 - 174", "UHF 403 - 440",
                                      "UHF 440 - 470", "UHF 470 - 512"};
constexpr const char* SCAN_PROG_MODE_NAMES[] = {"Front", "Fixed", "Select"};

// Printed in a Tonegate column whose kind (or, for a receive code, whose band) no rule
// covers: the record cannot say what the radio would do with it.
constexpr const char* UNKNOWN_TONEGATE = "?";

// The attribute lets the compiler check arguments against the format. Output beyond 63 characters
// is cut off, not overrun.
__attribute__((format(printf, 1, 2))) std::string printed(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  char buf[64];
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// Strips spaces only, no tabs or other characters. Empty or all-blank input gives an empty string,
// and " --" gives "--".
std::string trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Takes any nonzero value as yes, so a masked bit can be passed without shifting it down.
std::string yesNo(long flag) { return flag != 0 ? "Yes" : "No"; }

// Integers of the report are 16 bits wide; products wrap as they would there.
int int16Product(int a, int b) { return static_cast<std::int16_t>(a * b); }

class FieldList {
 public:
  FieldList(ReportSection section, int channel = 0) : section_(section), channel_(channel) {}
  // Leaving out the channel resets it to 0, so rows outside the channel table never keep an old
  // number.
  void section(ReportSection s, int channel = 0) {
    section_ = s;
    channel_ = channel;
  }
  void add(std::string_view label, std::string_view value) {
    // Trimming here lets callers use padded formats such as "%-9.5f" and "%7.1f" without the
    // padding reaching the value.
    list.push_back({section_, channel_, std::string(label), trimmed(value)});
  }
  // A text field as stored, its blanks included.
  void addText(std::string_view label, std::string_view value) {
    list.push_back({section_, channel_, std::string(label), std::string(value)});
  }
  std::vector<ReportField> list;

 private:
  ReportSection section_;
  int channel_;
};

// The dial characters of a location as the report prints them: digits, a leading "*" or
// "#", and a blank for any other character after the first.
std::string dialDigitsText(const DialEntry& d) {
  std::string s;
  // A first character that is neither a digit, "*" nor "#" is dropped, while later ones keep their
  // place as a blank: "*12#4" becomes "*12 4". Trailing blanks then go in add().
  for (std::size_t i = 0; i < d.digits.size(); ++i) {
    char c = d.digits[i];
    if (c >= '0' && c <= '9') {
      s += c;
    } else if (i > 0) {
      s += ' ';
    } else if (c == '*' || c == '#') {
      s += c;
    }
  }
  return s;
}

void radioOptionFields(FieldList& f, const Personality& p, bool scan, bool plus) {
  // Stored in steps of 15 seconds: 4 prints "60", and 0 prints "No" instead of a time.
  f.add(RL_CCT, p.cct_steps != 0 ? std::to_string(int16Product(p.cct_steps, 15)) : "No");
  if (scan)
    f.add(RL_HANG_TIME, printed("%2.1f", static_cast<double>(p.scan_hang_tenths * 0.1f)));
  f.add(RL_ALERT_BEEP, yesNo(p.option_bits & OPT_ALERT_BEEP));
  if (scan) f.add(RL_PTT_HANG, yesNo(p.scan_ptt_hang));
  f.add(RL_BACKLIGHT, yesNo(p.backlight));
  if (scan) f.add(RL_SCAN_TONEGATE, yesNo(p.scan_tonegate));
  // The flag marks the alternative, so its sense is reversed: zero prints "Yes". The reference
  // oscillator row works the same way.
  f.add(RL_NORMAL_CONTROL, p.alt_control != 0 ? "No" : "Yes");
  if (scan) f.add(RL_SCAN_TX_CHANNEL, p.scan_tx_receive != 0 ? "Rec CH" : "Sel CH");
  f.add(RL_STANDARD_REF_OSC, p.alt_ref_osc != 0 ? "No" : "Yes");
  if (scan) f.add(RL_PRIORITY_BEEP, yesNo(p.priority1_beep));
  if (plus) {
    f.add(RL_MONITOR, p.monitor_squelch != 0 ? "Squelch" : "Tonegt");
    if (scan) f.add(RL_SCAN_MODE, scanModeName(p.scan_prog_mode));
    f.add(RL_TONEGATE_ENABLE, p.tonegate_auto != 0 ? "Automatic" : "Manual");
    // The row exists only in mode 1, "Fixed". Channels are stored from zero, so 4 prints "5";
    // NO_CHANNEL must be tested before the 1 is added.
    if (scan && p.scan_prog_mode == 1)
      f.add(RL_PRIORITY_CHANNEL, p.priority1_channel == NO_CHANNEL
                                     ? std::string("None")
                                     : std::to_string(p.priority1_channel + 1));
    f.add(RL_ANI_CODE, p.ani_code != 0 ? std::to_string(p.ani_code) : "None");
    f.add(RL_ANI_TRANSMISSION, p.ani_at_end != 0 ? "End" : "Front");
    f.add(RL_ANI_DELAY, std::to_string(int16Product(p.ani_delay_steps, 100)));
    f.add(RL_ANI_END_BEEP, yesNo(p.ani_end_beep));
    const bool emergency = p.emergency_enabled != 0;
    // With emergency off the three rows are still listed, carrying the off text in place of the
    // stored numbers.
    f.add(RL_EMERGENCY_REPEATS,
          emergency ? std::to_string(p.emergency_repeats) : std::string(RL_EMERGENCY_OFF));
    f.add(RL_EMERGENCY_GAP,
          emergency ? std::to_string(p.emergency_gap) : std::string(RL_EMERGENCY_OFF));
    f.add(RL_EMERGENCY_BEEP, emergency ? yesNo(p.emergency_beep) : std::string(RL_EMERGENCY_OFF));
    f.add(RL_HOME_CHANNEL, p.home_enabled != 0 ? std::to_string(p.home_channel + 1)
                                               : std::string(RL_HOME_OFF));
  }
  // Unlike the rows above, the two T-Q4 rows appear without plus as well, with a fixed text.
  f.add(RL_TQ4_ALERT_BEEP, plus ? yesNo(p.tq4_alert_beep) : std::string(RL_NOT_PROGRAMMABLE));
  f.add(RL_TQ4_VOLUME, plus ? std::string(p.tq4_beep_volume != 0 ? "Vol." : "Max.")
                            : std::string(RL_NOT_PROGRAMMABLE));
}

void toneTableFields(FieldList& f, const Personality& p, bool plus) {
  if (plus) f.add(RL_POWER_UP_MODE, p.tq4_powerup_monitor != 0 ? "Monitor" : "Selective");
  const std::array<const std::array<double, 4>*, 2> tones = {&p.tq4_table1_tones,
                                                            &p.tq4_table2_tones};
  const std::array<std::uint8_t, 2> notKt = {p.tq4_table1_not_kt, p.tq4_table2_not_kt};
  for (std::size_t t = 0; t < 2; ++t) {
    const std::string table = std::string(RL_TABLE) + " " + std::to_string(t + 1) + " ";
    f.add(table + std::string(RL_KT_FORMAT), notKt[t] != 0 ? "No" : "Yes");
    // With flags 0 and 1, table 1 lists tones A to D and table 2 lists A to C. With flags 0 and 2,
    // table 1 loses D too.
    for (std::size_t k = 0; k < 4; ++k) {
      // Tone D is printed for a table in KT format only (a flag other than 0 and 1 hides
      // the row of both tables).
      if (k == 3 && (notKt[t] != 0 || notKt[1 - t] > 1)) continue;
      f.add(table + std::string(RL_TONES) + " " + static_cast<char>('A' + k),
            printed("%7.1f", (*tones[t])[k]));
    }
  }
}

void dialingFields(FieldList& f, const Personality& p) {
  // Every location gives four rows, even one without digits, and is numbered from 1 in its label.
  for (std::size_t k = 0; k < p.dial_table.size(); ++k) {
    const DialEntry& d = p.dial_table[k];
    const std::string loc = std::string(RL_DIAL_LOCATION) + " " + std::to_string(k + 1) + " ";
    f.add(loc + std::string(RL_DIAL_NUMBER), dialDigitsText(d));
    f.add(loc + std::string(RL_DIAL_START), std::to_string(d.start_gap_ms));
    f.add(loc + std::string(RL_DIAL_DIGIT), std::to_string(d.digit_len_ms));
    f.add(loc + std::string(RL_DIAL_GAP), std::to_string(d.gap_ms));
  }
}

void channelFields(FieldList& f, const Personality& p) {
  const bool plus = p.plus_installed != 0;
  const int count = p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_COUNT;
  const auto& L = CHANNEL_COLUMN_LABELS;
  for (int n = 1; n <= count; ++n) {
    const ChannelEntry& c = p.channels[static_cast<std::size_t>(n - 1)];
    // The channel's own table choice decides whose KT flag counts: nonzero selects table 2.
    // Exactly one of the last two columns is then filled, "Spr" for KT format and "Qck" otherwise;
    // the other stays empty.
    const bool kt = (c.tq4_table != 0 ? p.tq4_table2_not_kt : p.tq4_table1_not_kt) == 0;
    f.section(ReportSection::CHANNEL, n);
    f.add(L[0], printed("%-9.5f", c.tx_mhz));
    f.add(L[1], printed("%-9.5f", c.rx_mhz));
    // The column holds five characters, so "156.70  " is cut to "156.7" and "I023  " ends as
    // "I023" once trimmed.
    f.add(L[2], tonegateText(p, c, TgSide::TRANSMIT).substr(0, 5));
    f.add(L[3], tonegateText(p, c, TgSide::RECEIVE).substr(0, 5));
    f.add(L[4], (c.power_bits & PWR_LOW) ? "Lo" : "Hi");
    f.add(L[5], yesNo(c.ste));
    f.add(L[6], yesNo(c.dtmf));
    f.add(L[7], plus ? yesNo(c.ani) : "N/A");
    f.add(L[8], plus ? yesNo(c.busy_lockout) : "N/A");
    f.add(L[9], c.tq4_table != 0 ? "2" : "1");
    f.add(L[10], yesNo(c.tq4_individual));
    f.add(L[11], yesNo(c.tq4_group));
    f.add(L[12], kt ? yesNo(c.tq4_super) : "");
    f.add(L[13], kt ? "" : yesNo(c.tq4_quick));
  }
}

}  // namespace

std::string_view radioSizeName(std::uint16_t radio_type) {
  return radio_type < 3 ? RADIO_SIZE_NAMES[radio_type] : std::string_view{};
}

std::string_view scanModeName(std::uint8_t mode) {
  return mode < 3 ? SCAN_PROG_MODE_NAMES[mode] : std::string_view{};
}

std::string_view bandName(std::uint16_t band) {
  return band < 5 ? BAND_NAMES[band] : std::string_view{};
}

std::string tonegateText(const Personality& p, const ChannelEntry& c, TgSide side) {
  bool transmit = side == TgSide::TRANSMIT;
  int kind = transmit ? c.tx_tg_kind : c.rx_tg_kind;
  // Bits outside the mask are removed first, so the comparison with 100 and the code conversion
  // see the bare value.
  std::uint16_t v = (transmit ? c.tx_tg_value : c.rx_tg_value) & TG_VALUE_MASK;
  bool plus = p.plus_installed != 0;
  char buf[32];
  switch (kind) {
    case TG_NONE:
      return " --";
    case TG_TONE:
      // On a two-channel plus radio a transmit tone of 100, which would read 10.00, prints as no
      // Tonegate. The receive side still prints it.
      if (transmit && plus && p.radio_type == RT_TWO_CHANNEL && v == 100) return " --";
      // Tones are stored in tenths: 1567 gives "156.70  ".
      std::snprintf(buf, sizeof buf, "%.2f  ", static_cast<double>(static_cast<float>(v) * 0.1f));
      return buf;
    case TG_CODE:
    case TG_INVERTED_CODE: {
      if (!transmit && p.band > 4) return UNKNOWN_TONEGATE;
      // The inverse argument affects only the conversion; the printed "I" follows the stored kind.
      unsigned code = value_to_code(v, codeWantsInverse(side, kind, p.band, plus));
      if (kind == TG_CODE) {
        std::snprintf(buf, sizeof buf, "%03u   ", code);
      } else {
        std::snprintf(buf, sizeof buf, transmit ? "I%03u  " : "I%03u   ", code);
      }
      return buf;
    }
    default:
      return UNKNOWN_TONEGATE;
  }
}

std::vector<ReportField> reportFields(const Personality& record) {
  // The copy lets the radio type be changed below without touching the caller's record.
  Personality p = record;
  // An 8-channel record is printed as a 3-16 channel radio.
  if (p.radio_type == RT_EIGHT_CHANNEL) p.radio_type = RT_SCAN;
  // Read after the type is replaced, so an 8-channel record also gets the scan rows and the
  // dialing table.
  const bool scan = p.radio_type == RT_SCAN;
  const bool plus = p.plus_installed != 0;
  FieldList f(ReportSection::PROGRAMMING);
  // The record's own text in UTF-8, as every program writes it outside the screen.
  f.addText(std::string(RL_LAST_PROGRAMMED), cp437TextToUtf8(fieldText(p.last_programmed)));
  f.addText(std::string(RL_SOFTWARE_VERSION), cp437TextToUtf8(fieldText(p.software_rev)));
  f.section(ReportSection::RADIO);
  // A type without a name keeps its number, so 7 prints "Radio type 7". Bands do likewise.
  f.add("Radio", p.radio_type < 3 ? std::string(radioSizeName(p.radio_type))
                                  : "Radio type " + std::to_string(p.radio_type));
  f.add("Band", p.band < 5 ? std::string(bandName(p.band)) : "Band " + std::to_string(p.band));
  f.section(ReportSection::RADIO_TEXT);
  for (std::size_t k = 0; k < p.user_text.size(); ++k)
    f.addText(std::string(RL_RADIO_TEXT) + " " + std::to_string(k + 1),
              cp437TextToUtf8(fieldText(p.user_text[k])));
  f.section(ReportSection::RADIO_OPTIONS);
  radioOptionFields(f, p, scan, plus);
  f.section(ReportSection::TONE_TABLE);
  toneTableFields(f, p, plus);
  if (scan) {
    f.section(ReportSection::DIALING);
    dialingFields(f, p);
  }
  channelFields(f, p);
  // A member of a local object is not moved implicitly on return; without std::move the whole list
  // would be copied.
  return std::move(f.list);
}

}  // namespace mrqp
