/*
 * Lays out a decoded record as one page of text, section by section in print order, through a
 * single Fragments buffer that each section function appends to. Two flags worked out once, scan
 * and plus, decide which columns and rows the sections add. Nothing is positioned: columns line up
 * because each cell has a fixed printed width, so a changed label or value width shifts what
 * stands to its right. Line ends stay "\n" until dosText makes the final string. A file of the
 * wrong length never reaches the decoder and gets two notice lines instead.
 */
#include "report.h"

#include <cstdarg>
#include <cstdio>

#include "codetables.h"
#include "cp437.h"
#include "reportfields.h"

namespace mrqp {

namespace {

// The report is built from printf fragments with "\n" line ends, then turned into DOS text.
class Fragments {
 public:
  // Formats twice: the first pass only measures, the second writes into the grown buffer. The
  // attribute counts the hidden this as argument 1, hence 2 and 3.
  __attribute__((format(printf, 2, 3))) void add(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    if (n > 0) {
      std::size_t at = text_.size();
      // One character more than the text, because vsnprintf also writes a NUL; the second resize
      // cuts it off again. An empty or failed format (n <= 0) appends nothing.
      text_.resize(at + static_cast<std::size_t>(n) + 1);
      std::vsnprintf(text_.data() + at, static_cast<std::size_t>(n) + 1, fmt, again);
      text_.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
  }
  // Appended as it is, so a percent sign in w has no effect, unlike in add.
  void word(std::string_view w) { text_.append(w); }
  // A label of the report in a column of width characters.
  void label(std::string_view lead, std::string_view text, int width, std::string_view tail) {
    word(lead);
    word(text);
    // Pads but never cuts: a text longer than width pushes the rest of the line right, and width 0
    // means no padding.
    for (int n = static_cast<int>(text.size()); n < width; ++n) word(" ");
    word(tail);
  }
  // "No " carries a trailing space so that both answers take three columns and the right-hand
  // column stays in place.
  void yesNo(long flag) { word(flag != 0 ? "Yes" : "No "); }

  // Every line feed, also one inside a text field, becomes CR LF.
  std::string dosText() const {
    std::string out;
    // The extra sixteenth is room for the added carriage returns; it is only a guess at capacity,
    // and the string still grows if it is too small.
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

// A text field printed with "%s": up to its NUL, never past the end of the field, in the
// report's character set.
template <std::size_t N>
std::string text(const std::array<char, N>& field, ReportText code) {
  return code == ReportText::UTF8 ? cp437TextToUtf8(fieldText(field))
                                  : std::string(fieldText(field));
}

// Integers of the report are 16 bits wide; products wrap as they would there.
int int16Product(int a, int b) { return static_cast<std::int16_t>(a * b); }

void header(Fragments& f, const Personality& p, std::string_view path, ReportText code) {
  // The precision carries the length because a string_view need not end in a NUL.
  f.add("\nPersonality: %.*s", static_cast<int>(path.size()), path.data());
  // The name is looked up only for types 0 to 2; a larger number is printed itself, so type 7
  // gives "Radio type 7". Bands below do the same from 5 up.
  if (p.radio_type < 3) {
    f.word("   ");
    f.word(radioSizeName(p.radio_type));
  } else {
    f.add("   Radio type %u", static_cast<unsigned>(p.radio_type));
  }
  if (p.band < 5) {
    f.word("   ");
    f.word(bandName(p.band));
  } else {
    f.add("   Band %u", static_cast<unsigned>(p.band));
  }
  // Both branches emit three line feeds, so the sections below start on the same line with or
  // without a programming date.
  if (!fieldText(p.last_programmed).empty()) {
    f.word("\n");
    f.label("\n", RL_LAST_PROGRAMMED, 0, ":     ");
    f.word(text(p.last_programmed, code));
    f.label("     ", RL_SOFTWARE_VERSION, 0, ": ");
    f.word(text(p.software_rev, code));
    f.word("\n");
  } else {
    f.word("\n\n\n");
  }
}

void radioText(Fragments& f, const Personality& p, ReportText code) {
  f.label("\n", RL_RADIO_TEXT, 0, "");
  // The first line decides for the whole block: when it is empty, text in later lines is not
  // printed, and blank lines keep the block's height.
  if (!fieldText(p.user_text[0]).empty()) {
    for (const auto& line : p.user_text) f.add("\n   %s", text(line, code).c_str());
  } else {
    for (std::size_t i = 0; i < p.user_text.size(); ++i) f.word("\n");
  }
}

// Each row has a left cell, and on scan radios a right cell appended to the same line. Rows for
// PLUS radios come in between, so the order of calls here is the order on paper.
void radioOptions(Fragments& f, const Personality& p, bool scan, bool plus) {
  f.word("\n                             Radio Options");
  f.word("\n");
  if (p.cct_steps != 0) {
    f.label("\n ", RL_CCT, 27, ": ");
    // The steps are 15 seconds each: 4 prints as " 60", and 3000 gives 45000, which wraps to
    // -20536.
    f.add("%3d", int16Product(p.cct_steps, 15));
  } else {
    f.label("\n ", RL_CCT, 27, ": No ");
  }
  if (scan) {
    f.label("     ", RL_HANG_TIME, 29, ": ");
    // Tenths become seconds, so 35 prints as 3.5.
    f.add("%2.1f",
          static_cast<double>(p.scan_hang_tenths * 0.1f));
  }
  f.label("\n ", RL_ALERT_BEEP, 27, ": ");
  f.yesNo(p.option_bits & OPT_ALERT_BEEP);
  if (scan) {
    f.label("     ", RL_PTT_HANG, 29, ": ");
    f.yesNo(p.scan_ptt_hang);
  }
  f.label("\n ", RL_BACKLIGHT, 27, ": ");
  f.yesNo(p.backlight);
  if (scan) {
    f.label("     ", RL_SCAN_TONEGATE, 24, ": ");
    f.yesNo(p.scan_tonegate);
  }
  f.label("\n ", RL_NORMAL_CONTROL, 27, ": ");
  // The flag marks the alternative, so the answer is turned round: nonzero prints "No ". The
  // reference oscillator below works alike.
  f.word(p.alt_control != 0 ? "No " : "Yes");
  if (scan) {
    f.label("     ", RL_SCAN_TX_CHANNEL, 29, ": ");
    f.word(p.scan_tx_receive != 0 ? "Rec CH" : "Sel CH");
  }
  f.label("\n ", RL_STANDARD_REF_OSC, 27, ": ");
  f.word(p.alt_ref_osc != 0 ? "No " : "Yes");
  if (scan) {
    f.label("     ", RL_PRIORITY_BEEP, 29, ": ");
    f.yesNo(p.priority1_beep);
  }
  if (plus) {
    f.label("\n ", RL_MONITOR, 27, ": ");
    // "Tonegt " is padded to the seven letters of "Squelch", which keeps the scan mode label in
    // its column.
    f.word(p.monitor_squelch != 0 ? "Squelch" : "Tonegt ");
    if (scan) {
      f.label(" ", RL_SCAN_MODE, 29, ": ");
      f.word(scanModeName(p.scan_prog_mode));
    }
    f.label("\n ", RL_TONEGATE_ENABLE, 25, ": ");
    f.word(p.tonegate_auto != 0 ? "Automatic" : "Manual");
    // Mode 1 is the fixed scan mode, the one in which the priority channel is printed.
    if (scan && p.scan_prog_mode == 1) {
      // Tested before the channel number is raised by one, or the marker would be printed as a
      // channel.
      if (p.priority1_channel == NO_CHANNEL) {
        f.label("      ", RL_PRIORITY_CHANNEL, 0, "   None");
      } else {
        f.label("      ", RL_PRIORITY_CHANNEL, 0, "   ");
        // Channels are stored from 0 and printed from 1: 4 becomes "5".
        f.add("%d", p.priority1_channel + 1);
      }
    }
    if (p.ani_code != 0) {
      f.label("\n \n ", RL_ANI_CODE, 27, ": ");
      // Printed unsigned, so a code such as 54321 does not turn negative. "None " in the other
      // branch fills the same five columns.
      f.add("%-5u", static_cast<unsigned>(p.ani_code));
    } else {
      f.label("\n ", RL_ANI_CODE, 27, ": None ");
    }
    f.label("   ", RL_ANI_TRANSMISSION, 29, ":");
    f.word(p.ani_at_end != 0 ? " End" : " Front");
    f.label("\n ", RL_ANI_DELAY, 27, ": ");
    // Steps of 100 ms: 3 prints as " 300", while 400 gives 40000 and wraps to -25536.
    f.add("%4d", int16Product(p.ani_delay_steps, 100));
    f.label("    ", RL_ANI_END_BEEP, 29, ":");
    f.word(p.ani_end_beep != 0 ? " Yes" : " No");
    if (p.emergency_enabled != 0) {
      f.label("\n ", RL_EMERGENCY_REPEATS, 0, ":  ");
      f.add("%-2d", p.emergency_repeats);
      f.label("\n ", RL_EMERGENCY_GAP, 0, ":  ");
      f.add("%-2d", p.emergency_gap);
      f.label("\n ", RL_EMERGENCY_BEEP, 0, ":  ");
      f.word(p.emergency_beep != 0 ? "Yes" : "No");
    } else {
      f.label("\n ", RL_EMERGENCY_OFF, 0, "");
    }
    if (p.home_enabled != 0) {
      f.label("\n ", RL_HOME_CHANNEL, 0, ":  ");
      f.add("%-2d", p.home_channel + 1);
    } else {
      f.label("\n ", RL_HOME_OFF, 0, "");
    }
  }
  f.label("\n \n ", RL_TQ4_ALERT_BEEP, 27, ":");
  if (!plus) {
    f.word(" ");
    f.word(RL_NOT_PROGRAMMABLE);
    f.word(" ");
  } else {
    f.word(p.tq4_alert_beep != 0 ? " Yes" : " No ");
  }
  f.label("\n ", RL_TQ4_VOLUME, 27, ":");
  if (!plus) {
    f.word(" ");
    f.word(RL_NOT_PROGRAMMABLE);
    f.word(".");
  } else {
    f.word(p.tq4_beep_volume != 0 ? " Vol." : " Max.");
  }
}

// The dial characters of a location, all 13 positions, past the NUL as well.
void dialDigits(Fragments& f, const DialEntry& d) {
  // After the first position each character gives exactly one column, a digit or a space. A first
  // character that is neither a digit, '*' nor '#' prints nothing, so 'A','1' gives "1" and eleven
  // spaces, twelve columns instead of thirteen.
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

// k counts from 0, while the printed location number is part of lead. times is a printf format
// that must take exactly three ints; as it is not a literal here, the callers have to keep to
// that.
void dialLocation(Fragments& f, const Personality& p, int k, const char* lead,
                  const char* times) {
  const DialEntry& d = p.dial_table[static_cast<std::size_t>(k)];
  f.word(lead);
  dialDigits(f, d);
  f.add(times, d.start_gap_ms, d.digit_len_ms, d.gap_ms);
}

// The dialing table has no lines of its own: its heading and three locations are appended to the
// ends of tone table lines, so each dialLocation call must stay right after the line it extends.
void toneTable(Fragments& f, const Personality& p, bool scan, bool plus) {
  const auto& t1 = p.tq4_table1_tones;
  const auto& t2 = p.tq4_table2_tones;
  f.word("\n");
  f.label("\n ", RL_TONE_TABLE, 0, "  ");
  if (plus) {
    if (scan) f.word("                 Loc  Number       Start  Digit  Gap ");
    f.label("\n ", RL_POWER_UP_MODE, 0, " : ");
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
  // The flags are compared with exactly 0 and 1. With another value, such as 2, no Tones D line is
  // printed at all.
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

void channelData(Fragments& f, const Personality& p) {
  bool plus = p.plus_installed != 0;
  f.word("\n");
  f.word("\n                                Channel Data");
  f.word("\n");
  f.word("\n       Tx        Rx       Tx    Rx       Chan Options      Type-Q4 Decode");
  f.word("\nCh Frequency Frequency  T.G.  T.G.  Pw Ste Dtmf ANI Busy Tb Ind Grp Spr Qck");
  // Any type but the 2-channel one, unnamed types included, prints the whole channel table.
  int count = p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_COUNT;
  auto yn = [](long flag) { return flag != 0 ? "Yes" : "No "; };
  for (int n = 1; n <= count; ++n) {
    const ChannelEntry& c = p.channels[static_cast<std::size_t>(n - 1)];
    // The channel's own table choice decides which format flag counts, and so whether the Spr or
    // the Qck column is filled; the other one is left blank.
    bool kt = (c.tq4_table != 0 ? p.tq4_table2_not_kt : p.tq4_table1_not_kt) == 0;
    // Tonegate texts are padded and cut to five characters. Without PLUS the ANI and Busy columns
    // read "N/A" whatever the record holds.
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

std::string personalityReport(const Personality& record, std::string_view path,
                              ReportText code) {
  // A copy, so that the change of type below stays out of the caller's record.
  Personality p = record;
  // An 8-channel record is printed as a 3-16 channel radio.
  if (p.radio_type == RT_EIGHT_CHANNEL) p.radio_type = RT_SCAN;
  // Taken after the type was changed, so that 8-channel records get the scan columns too.
  bool scan = p.radio_type == RT_SCAN;
  bool plus = p.plus_installed != 0;
  Fragments f;
  header(f, p, path, code);
  radioText(f, p, code);
  radioOptions(f, p, scan, plus);
  toneTable(f, p, scan, plus);
  channelData(f, p);
  return f.dosText();
}

// Each line starts with its line end, so the text begins with CR LF and has none after the last
// path.
std::string notAPersonalityReport(std::string_view path) {
  Fragments f;
  int n = static_cast<int>(path.size());
  f.add("\n***  Invalid Personality  *** %.*s", n, path.data());
  f.add("\n***  File is not a correct Personality  *** %.*s", n, path.data());
  return f.dosText();
}

std::string reportForFileBytes(std::span<const std::uint8_t> contents, std::string_view path,
                               ReportText code) {
  // Must come before the fixed-size span below, which would otherwise claim bytes that a shorter
  // file does not have. Length is the only test made of the contents.
  if (contents.size() != PERSONALITY_SIZE) return notAPersonalityReport(path);
  return personalityReport(
      decodePersonality(std::span<const std::uint8_t, PERSONALITY_SIZE>(contents.data(),
                                                                       PERSONALITY_SIZE)),
      path, code);
}

}  // namespace mrqp
