#include "report.h"

#include <cstdarg>
#include <cstdio>

#include "codetables.h"

namespace mrqp {

namespace {

constexpr const char* RADIO_SIZE_NAMES[] = {" 2 Channel Radio ", " 8 Channel Radio ",
                                            "3 - 16 Chan Radio"};
constexpr const char* BAND_NAMES[] = {"VHF 136 - 153", "VHF 150 - 174", "UHF 403 - 440",
                                      "UHF 440 - 470", "UHF 470 - 512"};
constexpr const char* SCAN_PROG_MODE_NAMES[] = {"Front", "Fixed", "Select"};

// Printed in a Tonegate column whose kind (or, for a receive code, whose band) no rule
// covers: the record cannot say what the radio would do with it.
constexpr const char* UNKNOWN_TONEGATE = "?";

// The report is built from printf fragments with "\n" line ends, then turned into DOS text.
class Fragments {
 public:
  __attribute__((format(printf, 2, 3))) void add(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    if (n > 0) {
      std::size_t at = text_.size();
      text_.resize(at + static_cast<std::size_t>(n) + 1);
      std::vsnprintf(text_.data() + at, static_cast<std::size_t>(n) + 1, fmt, again);
      text_.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
  }
  void word(std::string_view w) { text_.append(w); }
  void yesNo(long flag) { word(flag != 0 ? "Yes" : "No "); }

  // Every line feed, also one inside a text field, becomes CR LF.
  std::string dosText() const {
    std::string out;
    out.reserve(text_.size() + text_.size() / 16);
    for (char c : text_) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

 private:
  std::string text_;
};

// A text field printed with "%s": up to its NUL, never past the end of the field.
template <std::size_t N>
std::string text(const std::array<char, N>& field) {
  return std::string(fieldText(field));
}

// Integers of the report are 16 bits wide; products wrap as they would there.
int int16Product(int a, int b) { return static_cast<std::int16_t>(a * b); }

void header(Fragments& f, const Personality& p, std::string_view path) {
  f.add("\nPersonality: %.*s", static_cast<int>(path.size()), path.data());
  if (p.radio_type < 3) {
    f.add("   %s", RADIO_SIZE_NAMES[p.radio_type]);
  } else {
    f.add("   Radio type %u", static_cast<unsigned>(p.radio_type));
  }
  if (p.band < 5) {
    f.add("   %s", BAND_NAMES[p.band]);
  } else {
    f.add("   Band %u", static_cast<unsigned>(p.band));
  }
  if (!fieldText(p.last_programmed).empty()) {
    f.word("\n");
    f.add("\nLast programmed:     %s", text(p.last_programmed).c_str());
    f.add("     Radio Software Version: %s", text(p.software_rev).c_str());
    f.word("\n");
  } else {
    f.word("\n\n\n");
  }
}

void radioText(Fragments& f, const Personality& p) {
  f.word("\nRadio Text");
  if (!fieldText(p.user_text[0]).empty()) {
    for (const auto& line : p.user_text) f.add("\n   %s", text(line).c_str());
  } else {
    for (std::size_t i = 0; i < p.user_text.size(); ++i) f.word("\n");
  }
}

void radioOptions(Fragments& f, const Personality& p, bool scan, bool plus) {
  f.word("\n                             Radio Options");
  f.word("\n");
  if (p.cct_steps != 0) {
    f.add("\n Carrier Control Timer (sec): %3d", int16Product(p.cct_steps, 15));
  } else {
    f.word("\n Carrier Control Timer (sec): No ");
  }
  if (scan) {
    f.add("     Scan Hang Time (sec)         : %2.1f",
          static_cast<double>(p.scan_hang_tenths * 0.1f));
  }
  f.word("\n Audio Alert Beep           : ");
  f.yesNo(p.option_bits & OPT_ALERT_BEEP);
  if (scan) {
    f.word("     Hang After PTT Release       : ");
    f.yesNo(p.scan_ptt_hang);
  }
  f.word("\n Backlight                  : ");
  f.yesNo(p.backlight);
  if (scan) {
    f.word("     Scan For Tonegate       : ");
    f.yesNo(p.scan_tonegate);
  }
  f.word("\n Normal Control Function    : ");
  f.word(p.alt_control != 0 ? "No " : "Yes");
  if (scan) {
    f.word("     Scan Transmit Channel        : ");
    f.word(p.scan_tx_receive != 0 ? "Rec CH" : "Sel CH");
  }
  f.word("\n Standard Reference OSC     : ");
  f.word(p.alt_ref_osc != 0 ? "No " : "Yes");
  if (scan) {
    f.word("     Beep on receiving Priority 1 : ");
    f.yesNo(p.priority1_beep);
  }
  if (plus) {
    f.word("\n Monitor Function           : ");
    f.word(p.monitor_squelch != 0 ? "Squelch" : "Tonegt ");
    if (scan) {
      f.word(" Scan Programming Mode        : ");
      if (p.scan_prog_mode < 3) f.word(SCAN_PROG_MODE_NAMES[p.scan_prog_mode]);
    }
    f.word("\n Tonegate Enable          : ");
    f.word(p.tonegate_auto != 0 ? "Automatic" : "Manual");
    if (scan && p.scan_prog_mode == 1) {
      if (p.priority1_channel == NO_CHANNEL) {
        f.word("      Priority 1 is Channel   None");
      } else {
        f.add("      Priority 1 is Channel   %d", p.priority1_channel + 1);
      }
    }
    if (p.ani_code != 0) {
      f.add("\n \n A.N.I Code                 : %-5u", static_cast<unsigned>(p.ani_code));
    } else {
      f.word("\n A.N.I Code                 : None ");
    }
    f.word("   A.N.I Transmission           :");
    f.word(p.ani_at_end != 0 ? " End" : " Front");
    f.add("\n A.N.I Delay (msec)         : %4d", int16Product(p.ani_delay_steps, 100));
    f.word("    A.N.I End Beep               :");
    f.word(p.ani_end_beep != 0 ? " Yes" : " No");
    if (p.emergency_enabled != 0) {
      f.add("\n Number of emergency transmission repeats:  %-2d", p.emergency_repeats);
      f.add("\n Gap btween emergency transmission repeats:  %-2d", p.emergency_gap);
      f.word("\n Beep after emergency transmission repeats:  ");
      f.word(p.emergency_beep != 0 ? "Yes" : "No");
    } else {
      f.word("\n Emergency Functions turned off");
    }
    if (p.home_enabled != 0) {
      f.add("\n Home channel is:  %-2d", p.home_channel + 1);
    } else {
      f.word("\n Home function inactive");
    }
  }
  f.word("\n \n T-Q4 Alert Beep            :");
  if (!plus) {
    f.word(" Not programmable ");
  } else {
    f.word(p.tq4_alert_beep != 0 ? " Yes" : " No ");
  }
  f.word("\n T-Q4 Beep Volume level     :");
  if (!plus) {
    f.word(" Not programmable.");
  } else {
    f.word(p.tq4_beep_volume != 0 ? " Vol." : " Max.");
  }
}

// The dial characters of a location, all 13 positions, past the NUL as well.
void dialDigits(Fragments& f, const DialEntry& d) {
  for (std::size_t i = 0; i < d.digits.size(); ++i) {
    char c = d.digits[i];
    if (c >= '0' && c <= '9') {
      f.add("%1d", c - '0');
    } else if (i > 0) {
      f.word(" ");
    } else if (c == '*' || c == '#') {
      f.add("%c", c);
    }
  }
}

void dialLocation(Fragments& f, const Personality& p, int k, const char* lead,
                  const char* times) {
  const DialEntry& d = p.dial_table[static_cast<std::size_t>(k)];
  f.word(lead);
  dialDigits(f, d);
  f.add(times, d.start_gap_ms, d.digit_len_ms, d.gap_ms);
}

void toneTable(Fragments& f, const Personality& p, bool scan, bool plus) {
  const auto& t1 = p.tq4_table1_tones;
  const auto& t2 = p.tq4_table2_tones;
  f.word("\n");
  f.word("\n Type-Q4 Tone Table  ");
  if (plus) {
    if (scan) f.word("                 Loc  Number       Start  Digit  Gap ");
    f.word("\n Power Up Mode : ");
    f.word(p.tq4_powerup_monitor != 0 ? "Monitor  " : "Selective");
    if (scan) f.word("                              (msec) (msec) (msec)");
  }
  f.word("\n            Table 1      Table 2");
  if (scan) dialLocation(f, p, 0, "       1   ", "%4d   %4d   %4d  ");
  f.add("\n KT Format    %3s          %3s  ", p.tq4_table1_not_kt != 0 ? "No" : "Yes",
        p.tq4_table2_not_kt != 0 ? "No" : "Yes");
  if (scan) dialLocation(f, p, 1, "       2   ", "%4d   %4d   %4d");
  f.add("\n Tones A   %7.1f      %7.1f", t1[0], t2[0]);
  if (scan) dialLocation(f, p, 2, "        3   ", "%4d   %4d   %4d");
  f.add("\n Tones B   %7.1f      %7.1f", t1[1], t2[1]);
  f.add("\n Tones C   %7.1f      %7.1f", t1[2], t2[2]);
  int not_kt1 = p.tq4_table1_not_kt;
  int not_kt2 = p.tq4_table2_not_kt;
  if (not_kt1 == 0 && not_kt2 == 0) {
    f.add("\n Tones D   %7.1f      %7.1f", t1[3], t2[3]);
  } else if (not_kt1 == 0 && not_kt2 == 1) {
    f.add("\n Tones D   %7.1f", t1[3]);
  } else if (not_kt1 == 1 && not_kt2 == 0) {
    f.add("\n Tones D                  %7.1f", t2[3]);
  } else if (not_kt1 == 1 && not_kt2 == 1) {
    f.word("\n Tones D");
  }
}

std::string tonegateText(const Personality& p, const ChannelEntry& c, TgSide side) {
  bool transmit = side == TgSide::TRANSMIT;
  int kind = transmit ? c.tx_tg_kind : c.rx_tg_kind;
  std::uint16_t v = (transmit ? c.tx_tg_value : c.rx_tg_value) & TG_VALUE_MASK;
  bool plus = p.plus_installed != 0;
  char buf[32];
  switch (kind) {
    case TG_NONE:
      return " --";
    case TG_TONE:
      if (transmit && plus && p.radio_type == RT_TWO_CHANNEL && v == 100) return " --";
      std::snprintf(buf, sizeof buf, "%.2f  ", static_cast<double>(static_cast<float>(v) * 0.1f));
      return buf;
    case TG_CODE:
    case TG_INVERTED_CODE: {
      if (!transmit && p.band > 4) return UNKNOWN_TONEGATE;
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

void channelData(Fragments& f, const Personality& p) {
  bool plus = p.plus_installed != 0;
  f.word("\n");
  f.word("\n                                Channel Data");
  f.word("\n");
  f.word("\n       Tx        Rx       Tx    Rx       Chan Options      Type-Q4 Decode");
  f.word("\nCh Frequency Frequency  T.G.  T.G.  Pw Ste Dtmf ANI Busy Tb Ind Grp Spr Qck");
  int count = p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_COUNT;
  auto yn = [](long flag) { return flag != 0 ? "Yes" : "No "; };
  for (int n = 1; n <= count; ++n) {
    const ChannelEntry& c = p.channels[static_cast<std::size_t>(n - 1)];
    bool kt = (c.tq4_table != 0 ? p.tq4_table2_not_kt : p.tq4_table1_not_kt) == 0;
    f.add("\n%2d %-9.5f %-9.5f  %-5.5s %-5.5s %2s %3s %3s  %3s %3s%3s  %3s %3s %3s %3s", n,
          c.tx_mhz, c.rx_mhz, tonegateText(p, c, TgSide::TRANSMIT).c_str(),
          tonegateText(p, c, TgSide::RECEIVE).c_str(), (c.power_bits & PWR_LOW) ? "Lo" : "Hi",
          yn(c.ste), yn(c.dtmf), plus ? yn(c.ani) : "N/A", plus ? yn(c.busy_lockout) : "N/A",
          c.tq4_table != 0 ? "2" : "1", yn(c.tq4_individual), yn(c.tq4_group),
          kt ? yn(c.tq4_super) : "   ", kt ? "   " : yn(c.tq4_quick));
  }
  f.word("\n  * * * End of Data * * *\f");
}

}  // namespace

std::string personalityReport(const Personality& record, std::string_view path) {
  Personality p = record;
  // An 8-channel record is printed as a 3-16 channel radio.
  if (p.radio_type == RT_EIGHT_CHANNEL) p.radio_type = RT_SCAN;
  bool scan = p.radio_type == RT_SCAN;
  bool plus = p.plus_installed != 0;
  Fragments f;
  header(f, p, path);
  radioText(f, p);
  radioOptions(f, p, scan, plus);
  toneTable(f, p, scan, plus);
  channelData(f, p);
  return f.dosText();
}

std::string notAPersonalityReport(std::string_view path) {
  Fragments f;
  int n = static_cast<int>(path.size());
  f.add("\n***  Invalid Personality  *** %.*s", n, path.data());
  f.add("\n***  File is not a correct Personality  *** %.*s", n, path.data());
  return f.dosText();
}

std::string reportForFileBytes(std::span<const std::uint8_t> contents, std::string_view path) {
  if (contents.size() != PERSONALITY_SIZE) return notAPersonalityReport(path);
  return personalityReport(
      decodePersonality(std::span<const std::uint8_t, PERSONALITY_SIZE>(contents.data(),
                                                                       PERSONALITY_SIZE)),
      path);
}

}  // namespace mrqp
