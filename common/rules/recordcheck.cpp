/*
 * Runs the editor's own screen checks over a whole record, as if each field were entered again
 * unchanged, and gathers what they say as a list of findings. checkRecord first brings the record
 * into its opened state, then goes through the channels and after them the radio-wide screens. The
 * check functions add to one shared Findings object, which turns the results of both kinds of
 * check into the same list entries. Checks that write to their record get a working copy, so the
 * opened record stays the same for all of them. The list can then be searched for refusals or
 * turned into text.
 */
#include "recordcheck.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "channelchecks.h"
#include "optionchecks.h"
#include "setup.h"

namespace mrqp {

namespace {

// Column labels of the channel data screen.
constexpr std::string_view FIELD_TX_FREQ = "Tx Frequency";
constexpr std::string_view FIELD_RX_FREQ = "Rx Frequency";
constexpr std::string_view FIELD_TX_TG = "Tx Tonegate";
constexpr std::string_view FIELD_RX_TG = "Rx Tonegate";
constexpr std::string_view FIELD_STE = "STE";
constexpr std::string_view FIELD_ANI = "ANI";
constexpr std::string_view FIELD_BUSY = "Bsy";
constexpr std::string_view FIELD_IND = "Ind";
constexpr std::string_view FIELD_GRP = "Grp";
constexpr std::string_view FIELD_SPR = "Spr";
constexpr std::string_view FIELD_QCK = "Qck";

// The position matches the index into a table's tones; checkToneTable relies on index 3 being Tone
// D.
constexpr std::array<std::string_view, 4> TONE_NAMES = {"Tone A", "Tone B", "Tone C", "Tone D"};

// A number as the editor's number fields show it: six decimals.
std::string shownNumber(double v) {
  // The first call only measures. The buffer gets one character more for the terminating null that
  // the second call writes, and the resize drops it again: 151.805 becomes "151.805000", 10
  // characters.
  int n = std::snprintf(nullptr, 0, "%f", v);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", v);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string noticeText(const Notice& n) {
  std::string text(n.text);
  if (!n.second.empty()) {
    text += ' ';
    text += n.second;
  }
  return text;
}

class Findings {
 public:
  void channel(int c, std::string_view field, std::string text, FindingKind kind) {
    // Channels come in counted from 0 and are stored from 1, which leaves 0 free to mark a finding
    // of a radio-wide screen; findingLine tells the two apart by it.
    Finding f{c + 1, {}, std::string(field), std::move(text), kind};
    for (const Finding& old : list_)
      if (old == f) return;  // the same rule met again on one field says nothing new
    list_.push_back(std::move(f));
  }
  void screen(std::string_view screen, std::string field, std::string_view text,
              FindingKind kind = FindingKind::REFUSAL) {
    std::string t(text.empty() ? MSG_REFUSED_SILENTLY : text);
    list_.push_back(Finding{0, screen, std::move(field), std::move(t), kind});
  }
  // A channel check's result: on a refusal its last notice is the reason, the ones before it
  // advice; an accepted entry's notices are all advice.
  void channelResult(int c, std::string_view field, const CheckResult& r) {
    for (std::size_t i = 0; i < r.notices.size(); ++i) {
      // With three notices on a refusal, the first two become advice and the third the refusal. On
      // an accepted entry all three are advice.
      const bool reason = !r.accepted && i + 1 == r.notices.size();
      channel(c, field, noticeText(r.notices[i]),
              reason ? FindingKind::REFUSAL : FindingKind::ADVICE);
    }
    // Without this a refusal that brought no notice would leave no trace, and hasRefusal would
    // answer false.
    if (!r.accepted && r.notices.empty())
      channel(c, field, std::string(MSG_REFUSED_SILENTLY), FindingKind::REFUSAL);
  }
  void verdict(std::string_view screen, std::string field, const Verdict& v) {
    if (!v.accepted) {
      // The parameter named screen hides the method of that name, so the call has to go through
      // this.
      this->screen(screen, std::move(field), v.message);
    } else if (!v.message.empty()) {
      this->screen(screen, std::move(field), v.message, FindingKind::ADVICE);
    }
  }
  // Moves the list out, so it belongs at the very end, when nothing more is to be added.
  std::vector<Finding> take() { return std::move(list_); }

 private:
  std::vector<Finding> list_;
};

// What a typed column's check does with the field's unchanged text: ended with Enter, and
// when that is refused, with Ctrl-E.
template <typename Check>
void judgeTyped(Findings& out, int c, std::string_view field, Check check) {
  CheckResult enter = check(false);
  if (enter.accepted) {
    out.channelResult(c, field, enter);
    return;
  }
  // When Ctrl-E does not help either, the notices of the Enter run are reported as a plain
  // refusal; those of the second run are dropped.
  CheckResult extended = check(true);
  if (!extended.accepted) {
    out.channelResult(c, field, enter);
    return;
  }
  // The advice of the Enter run, then its refusal as what only Ctrl-E lets through.
  for (std::size_t i = 0; i + 1 < enter.notices.size(); ++i)
    out.channel(c, field, noticeText(enter.notices[i]), FindingKind::ADVICE);
  // back() must not be called on an empty list, hence the silent text for a refusal without
  // notices. The loop above compares i + 1 with the size, so it also copes with none.
  std::string reason = enter.notices.empty() ? std::string(MSG_REFUSED_SILENTLY)
                                             : noticeText(enter.notices.back());
  out.channel(c, field, std::move(reason), FindingKind::EXTENDED);
}

// The editor's screen rows and flags for a check of channel c on a copy of the record.
struct Scratch {
  Personality p;
  EditorState e;
  std::array<bool, CHANNEL_COUNT> inUse{};
  std::array<bool, CHANNEL_COUNT> answered{};
  int row = 0;

  // loadPage is given only e and p, so the page must be set in e before the call. It reads the
  // copy, not the caller's record, so that rows and record belong together.
  Scratch(const Personality& record, int c) : p(record) {
    e.currentPage = c / CHANNEL_ROWS;
    row = c % CHANNEL_ROWS;
    loadPage(e, p);
    inUse.fill(true);
  }
  ChannelEdit edit() { return ChannelEdit{p, e, inUse, row}; }
};

void checkTypedColumns(Findings& out, const Personality& p, int c, BandLimits band) {
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  // A frequency of 0.0 stands for an empty field and is passed as empty text, not as "0.000000".
  const std::string tx = ch.tx_mhz != 0.0 ? shownNumber(ch.tx_mhz) : std::string();
  const std::string rx = ch.rx_mhz != 0.0 ? shownNumber(ch.rx_mhz) : std::string();
  judgeTyped(out, c, FIELD_TX_FREQ, [&](bool ctrlE) {
    // A new Scratch for each run: whatever the Enter run changes in the record or rows must not
    // reach the Ctrl-E run.
    Scratch s(p, c);
    return txFrequencyCheck(s.edit(), tx, ctrlE, band);
  });
  judgeTyped(out, c, FIELD_RX_FREQ, [&](bool ctrlE) {
    Scratch s(p, c);
    return rxFrequencyCheck(s.edit(), rx, ctrlE, band);
  });
  for (bool transmit : {true, false}) {
    judgeTyped(out, c, transmit ? FIELD_TX_TG : FIELD_RX_TG, [&](bool ctrlE) {
      Scratch s(p, c);
      const ChannelRow& r = s.e.rows[static_cast<std::size_t>(s.row)];
      const char* text = transmit ? r.tx_tg : r.rx_tg;
      CheckResult result = tonegateCheck(s.edit(), transmit, text, ctrlE, s.answered);
      // The transmit Tonegate default window is a question, not a finding.
      result.askTxDefault = false;
      return result;
    });
  }
}

void checkOptionColumns(Findings& out, const Personality& p, int c) {
  // These three checks take no typed text and no Ctrl-E, so a single loaded page serves them all.
  EditorState e;
  e.currentPage = c / CHANNEL_ROWS;
  loadPage(e, p);
  const int row = c % CHANNEL_ROWS;
  out.channelResult(c, FIELD_STE, steCheck(p, e, row));
  out.channelResult(c, FIELD_ANI, aniCheck(p, e, row));
  out.channelResult(c, FIELD_BUSY, busyCheck(p, e, row));
}

// The Type-Q4 check of one decode of channel c: the check over a record that holds that
// decode alone. A decode refused because of the channel's busy lock-out is told at Bsy.
void checkDecodes(Findings& out, const Personality& p, int c) {
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  struct Decode {
    std::string_view field;
    std::uint8_t ChannelEntry::*flag;
  };
  constexpr std::array<Decode, 4> DECODES = {{{FIELD_IND, &ChannelEntry::tq4_individual},
                                             {FIELD_SPR, &ChannelEntry::tq4_super},
                                             {FIELD_QCK, &ChannelEntry::tq4_quick},
                                             {FIELD_GRP, &ChannelEntry::tq4_group}}};
  for (const Decode& d : DECODES) {
    if (ch.*d.flag == 0) continue;
    // With all other decodes cleared, a refusal can only come from this decode of this channel.
    // Over the full record the check could refuse because of another channel and the finding would
    // land on the wrong one.
    Personality alone = p;
    for (ChannelEntry& other : alone.channels) {
      other.tq4_individual = other.tq4_group = other.tq4_super = other.tq4_quick = 0;
    }
    // The loop cleared channel c as well, so its flag is put back; ch still refers to p and holds
    // the original value.
    alone.channels[static_cast<std::size_t>(c)].*d.flag = ch.*d.flag;
    CheckResult r = typeQ4Check(alone);
    if (r.accepted || r.notices.empty()) continue;
    const bool busy = r.notices.front().text == MSG_TQ4_BUSY;
    out.channel(c, busy ? FIELD_BUSY : d.field, noticeText(r.notices.front()),
                FindingKind::REFUSAL);
  }
}

// The save check's frequency pair rule for channel c: the check over a record that holds
// that channel alone, its decodes off.
void checkPair(Findings& out, const Personality& p, int c) {
  Personality alone = p;
  for (std::size_t k = 0; k < alone.channels.size(); ++k)
    if (static_cast<int>(k) != c) alone.channels[k] = ChannelEntry{};
  ChannelEntry& ch = alone.channels[static_cast<std::size_t>(c)];
  // With the decodes off, a refusal cannot stem from a Type-Q4 rule, which checkDecodes reports on
  // its own.
  ch.tq4_individual = ch.tq4_group = ch.tq4_super = ch.tq4_quick = 0;
  CheckResult r = saveCheck(alone);
  if (!r.accepted && !r.notices.empty())
    out.channel(c, FIELD_RX_FREQ, noticeText(r.notices.front()), FindingKind::REFUSAL);
}

void checkRadioOptions(Findings& out, const Personality& p) {
  // cctCheck writes cct_steps on acceptance, so it gets the copy. 4 steps are passed on as "60"; 0
  // seconds as empty text, which the check reads as no timer.
  Personality w = p;
  const std::int16_t seconds = cctSecondsShown(p);
  out.verdict(SCREEN_RADIO_OPTIONS, "Carrier Control Timer",
              cctCheck(w, seconds != 0 ? std::to_string(seconds) : std::string()));
  out.verdict(SCREEN_RADIO_OPTIONS, "Standard REF. OSC", refOscAdvice(p));
}

void checkToneTable(Findings& out, const Personality& p) {
  struct Table {
    const char* name;
    // A reference into the record, so a Table may not outlive p.
    const std::array<double, 4>& tones;
    std::uint8_t notKt;
  };
  const std::array<Table, 2> tables = {{{"Table 1", p.tq4_table1_tones, p.tq4_table1_not_kt},
                                        {"Table 2", p.tq4_table2_tones, p.tq4_table2_not_kt}}};
  for (const Table& t : tables) {
    for (std::size_t k = 0; k < t.tones.size(); ++k) {
      if (k == 3 && !toneDShown(t.notKt)) continue;
      // Judging the shown text rounds to six decimals first: a stored 288.4999999 shows as
      // 288.500000 and is accepted, where the raw value would fall below the limit.
      const double hz = t.tones[k];
      // The field holds the tone as it shows it.
      const double shown = hz != 0.0 ? std::strtod(shownNumber(hz).c_str(), nullptr) : 0.0;
      out.verdict(SCREEN_TONE_TABLE, std::string(t.name) + " " + std::string(TONE_NAMES[k]),
                  toneCheck(shown));
    }
  }
}

void checkAni(Findings& out, const Personality& p) {
  if (!aniAvailable(p).accepted) return;
  Personality w = p;
  // The layout clears flags in the record it is given, hence the copy. The rows it returns decide
  // which fields are judged below: values behind hidden rows bring no findings.
  const AniRows rows = aniLayout(w);
  out.verdict(SCREEN_ANI, "A.N.I. Code", aniCodeCheck(w.ani_code));
  out.verdict(SCREEN_ANI, "PTT A.N.I. Delay (msec)", aniDelayCheck(w, aniDelayShown(p)));
  if (rows.emergencyRows) {
    out.verdict(SCREEN_ANI, "How many repeat xmits", oneToFifteenCheck(w.emergency_repeats));
    out.verdict(SCREEN_ANI, "Delay between repeats", oneToFifteenCheck(w.emergency_gap));
  }
  // The stored index goes back to the number a user would type: index 4 becomes 5, and none
  // becomes 0, which the home check accepts.
  if (rows.homeChannel)
    out.verdict(SCREEN_ANI, "Home Channel", homeChannelCheck(w, channelShown(w.home_channel)));
}

void checkDialing(Findings& out, const Personality& p) {
  if (!dialerAvailable(p).accepted) return;
  for (std::size_t k = 0; k < p.dial_table.size(); ++k) {
    // The whole entry goes along with each time, because the allowed times depend on whether the
    // location holds digits: 0 ms passes in an empty one and is refused in a filled one.
    const DialEntry& d = p.dial_table[k];
    const std::string where = "location " + std::to_string(k + 1) + " ";
    out.verdict(SCREEN_DIALING, where + "Number", dialDigitsCheck(fieldText(d.digits)));
    out.verdict(SCREEN_DIALING, where + "Start Gap", dialTimeCheck(d.start_gap_ms, d));
    out.verdict(SCREEN_DIALING, where + "Digit Length", dialTimeCheck(d.digit_len_ms, d));
    out.verdict(SCREEN_DIALING, where + "Gap Length", dialTimeCheck(d.gap_ms, d));
  }
}

void checkScan(Findings& out, const Personality& p) {
  if (!scanAvailable(p).accepted) return;
  Personality w = p;
  out.verdict(SCREEN_SCAN, "Scan Hang Time (seconds)",
              hangTimeCheck(w, shownNumber(static_cast<double>(hangSecondsShown(p)))));
  // Only fixed mode judges the priority channel. In the other modes the layout sets it to none, in
  // the copy only.
  if (scanModeLayout(w)) {
    // Judged as the screen is left: with no channel in use nothing could be chosen.
    out.verdict(SCREEN_SCAN, "Priority 1 is Channel",
                priorityChannelCheck(w, channelShown(w.priority1_channel), true));
  }
}

}  // namespace

Personality openedRecord(const Personality& file) {
  Personality p = file;
  // A scan radio is judged as a PLUS radio even if the file has the flag clear. The change is made
  // in the returned copy; the file's record stays as it was.
  if (p.radio_type == RT_SCAN) p.plus_installed = 1;
  rebuildTonegateTexts(p);
  return p;
}

std::vector<Finding> checkRecord(const Personality& file) {
  const Personality p = openedRecord(file);
  const SetupDisplay display = setupDisplay(choicesFromPersonality(p));
  const BandLimits band{display.lower_mhz, display.upper_mhz};
  // The screen shows two rows of a 2-channel radio, both pages of any other.
  const int shown = p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_COUNT;
  // Three limits apply to the channel loop: the field checks stop at the rows on screen, the pair
  // rule at the radio's own channel count, and the decode check runs through all channels.
  const int radioChannels = radioChannelCount(p.radio_type);
  Findings out;
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    if (c < shown) {
      checkTypedColumns(out, p, c, band);
      checkOptionColumns(out, p, c);
    }
    checkDecodes(out, p, c);  // the Type-Q4 check judges all 16 channels
    if (c < radioChannels) checkPair(out, p, c);
  }
  checkRadioOptions(out, p);
  checkToneTable(out, p);
  checkAni(out, p);
  checkDialing(out, p);
  checkScan(out, p);
  return out.take();
}

// Advice and entries that Ctrl-E would let through do not count, so a list may hold findings and
// still give false.
bool hasRefusal(const std::vector<Finding>& findings) {
  for (const Finding& f : findings)
    if (f.kind == FindingKind::REFUSAL) return true;
  return false;
}

std::string findingLine(const Finding& f) {
  std::string line = f.channel != 0 ? "channel " + std::to_string(f.channel) : std::string(f.screen);
  line += ": ";
  line += f.field;
  line += ": ";
  line += f.text;
  if (f.kind == FindingKind::ADVICE) line += " (advice)";
  if (f.kind == FindingKind::EXTENDED) line += " (accepted with Ctrl-E)";
  return line;
}

std::string findingsText(const std::vector<Finding>& findings) {
  // An empty list still gives a line of text, so the result is never empty.
  if (findings.empty()) return std::string(MSG_NO_PROBLEMS) + "\n";
  std::string text;
  for (const Finding& f : findings) text += findingLine(f) + "\n";
  return text;
}

}  // namespace mrqp
