/*
 * Judges a stored personality by running the editor's field checks on it and turns their answers
 * into a list of findings, which the functions at the end search, locate and print. checkRecord
 * opens a copy of the record, walks the channels, then the radio-wide screens, and hands one
 * Findings collector to each step, so the order of those calls is the order of the list.
 * FIELD_NAMES ties both halves together: fieldName builds the names that go into findings, and
 * findingPlace rebuilds the same names to get from a finding back to its field.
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

// Every field a finding can name: its screen and label. A tone's name starts with its table
// ("Table 1 Tone A"), a dialing time's with its location ("location 3 Start Gap").
struct FieldName {
  RecordField field;
  std::string_view screen;
  std::string_view label;
};

// Holds one row for each RecordField value except NONE. A field without a row would get an empty
// name from fieldName, and findingPlace could not lead back to it, so a new enumerator needs a row
// here and a larger array size.
constexpr std::array<FieldName, 28> FIELD_NAMES = {{
    {RecordField::TX_FREQ, SCREEN_CHANNELS, "Tx Frequency"},
    {RecordField::RX_FREQ, SCREEN_CHANNELS, "Rx Frequency"},
    {RecordField::TX_TG, SCREEN_CHANNELS, "Tx Tonegate"},
    {RecordField::RX_TG, SCREEN_CHANNELS, "Rx Tonegate"},
    {RecordField::STE, SCREEN_CHANNELS, "STE"},
    {RecordField::ANI, SCREEN_CHANNELS, "ANI"},
    {RecordField::BUSY, SCREEN_CHANNELS, "Bsy"},
    {RecordField::IND, SCREEN_CHANNELS, "Ind"},
    {RecordField::GRP, SCREEN_CHANNELS, "Grp"},
    {RecordField::SPR, SCREEN_CHANNELS, "Spr"},
    {RecordField::QCK, SCREEN_CHANNELS, "Qck"},
    {RecordField::CCT, SCREEN_RADIO_OPTIONS, "Carrier Control Timer"},
    {RecordField::REF_OSC, SCREEN_RADIO_OPTIONS, "Standard REF. OSC"},
    {RecordField::TONE_A, SCREEN_TONE_TABLE, "Tone A"},
    {RecordField::TONE_B, SCREEN_TONE_TABLE, "Tone B"},
    {RecordField::TONE_C, SCREEN_TONE_TABLE, "Tone C"},
    {RecordField::TONE_D, SCREEN_TONE_TABLE, "Tone D"},
    {RecordField::ANI_CODE, SCREEN_ANI, "A.N.I. Code"},
    {RecordField::ANI_DELAY, SCREEN_ANI, "PTT A.N.I. Delay (msec)"},
    {RecordField::EMERGENCY_REPEATS, SCREEN_ANI, "How many repeat xmits"},
    {RecordField::EMERGENCY_GAP, SCREEN_ANI, "Delay between repeats"},
    {RecordField::HOME_CHANNEL, SCREEN_ANI, "Home Channel"},
    {RecordField::DIAL_NUMBER, SCREEN_DIALING, "Number"},
    {RecordField::DIAL_START_GAP, SCREEN_DIALING, "Start Gap"},
    {RecordField::DIAL_DIGIT_LENGTH, SCREEN_DIALING, "Digit Length"},
    {RecordField::DIAL_GAP, SCREEN_DIALING, "Gap Length"},
    {RecordField::HANG_TIME, SCREEN_SCAN, "Scan Hang Time (seconds)"},
    {RecordField::PRIORITY_CHANNEL, SCREEN_SCAN, "Priority 1 is Channel"},
}};

// The pointer leads into the constexpr table, so it stays valid for the whole run. NONE has no row
// and gives null, which callers must test for.
const FieldName* nameOf(RecordField field) {
  for (const FieldName& n : FIELD_NAMES)
    if (n.field == field) return &n;
  return nullptr;
}

// How many tables or locations a field has.
int placesOf(std::string_view screen) {
  // These counts bound the search in findingPlace: a name with a table or location number beyond
  // them matches no field.
  if (screen == SCREEN_TONE_TABLE) return 2;
  if (screen == SCREEN_DIALING) return DIAL_COUNT;
  return 1;
}

// The field's name in a finding; index is its table or location (0-based).
std::string fieldName(RecordField field, int index = 0) {
  // TONE_D with index 1 becomes "Table 2 Tone D", and DIAL_START_GAP with index 2 becomes
  // "location 3 Start Gap". On the other screens index is ignored.
  const FieldName* n = nameOf(field);
  if (!n) return {};
  std::string prefix;
  if (n->screen == SCREEN_TONE_TABLE) prefix = "Table " + std::to_string(index + 1) + " ";
  if (n->screen == SCREEN_DIALING) prefix = "location " + std::to_string(index + 1) + " ";
  return prefix + std::string(n->label);
}

// Ordered like the tone arrays of the record, because checkToneTable uses one index for both;
// index 3 must stay Tone D.
constexpr std::array<RecordField, 4> TONE_FIELDS = {RecordField::TONE_A, RecordField::TONE_B,
                                                    RecordField::TONE_C, RecordField::TONE_D};

// A number as the editor's number fields show it: six decimals.
std::string shownNumber(double v) {
  // The first call only measures. Its result leaves out the terminating zero, so the buffer gets
  // one character more for the second call and is cut back afterwards. 151.805 becomes
  // "151.805000".
  int n = std::snprintf(nullptr, 0, "%f", v);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", v);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Joins a two-line notice with one blank, the form Finding::text promises and the tests compare
// against.
std::string noticeText(const Notice& n) {
  std::string text(n.text);
  if (!n.second.empty()) {
    text += ' ';
    text += n.second;
  }
  return text;
}

// Collects findings in the order they are reported. A channel finding has a channel of 1 or more
// and an empty screen, a radio-wide one has channel 0 and a screen name; findingPlace and
// firstRefusal tell the two apart by the channel number alone.
class Findings {
 public:
  // Takes the 0-based channel index and stores the 1-based number the user sees. Two decodes
  // refused for the same busy lock-out would both report the same text at Bsy, and the comparison
  // keeps one of them. Findings that differ only in kind are both kept.
  void channel(int c, std::string_view field, std::string text, FindingKind kind) {
    Finding f{c + 1, {}, std::string(field), std::move(text), kind};
    for (const Finding& old : list_)
      if (old == f) return;  // the same rule met again on one field says nothing new
    list_.push_back(std::move(f));
  }
  // An empty message is replaced, so that a finding has text to show even when the check gave no
  // reason.
  void screen(std::string_view screen, std::string field, std::string_view text,
              FindingKind kind = FindingKind::REFUSAL) {
    std::string t(text.empty() ? MSG_REFUSED_SILENTLY : text);
    list_.push_back(Finding{0, screen, std::move(field), std::move(t), kind});
  }
  // A channel check's result: on a refusal its last notice is the reason, the ones before it
  // advice; an accepted entry's notices are all advice.
  void channelResult(int c, std::string_view field, const CheckResult& r) {
    // With three notices and a refusal, the first two become advice and the third the refusal.
    // With three notices and an accepted entry, all three become advice.
    for (std::size_t i = 0; i < r.notices.size(); ++i) {
      const bool reason = !r.accepted && i + 1 == r.notices.size();
      channel(c, field, noticeText(r.notices[i]),
              reason ? FindingKind::REFUSAL : FindingKind::ADVICE);
    }
    // A refusal without notices passes the loop without a trace, so it is reported here.
    if (!r.accepted && r.notices.empty())
      channel(c, field, std::string(MSG_REFUSED_SILENTLY), FindingKind::REFUSAL);
  }
  // A radio-wide check gives one message at most: a refusal is reported even when its message is
  // empty, an accepted value only when there is something to advise.
  void verdict(std::string_view screen, std::string field, const Verdict& v) {
    if (!v.accepted) {
      // The parameter screen hides the method of the same name, so the call has to go through
      // this.
      this->screen(screen, std::move(field), v.message);
    } else if (!v.message.empty()) {
      this->screen(screen, std::move(field), v.message, FindingKind::ADVICE);
    }
  }
  // Moves the list out, so it belongs at the very end, after the last check has reported.
  std::vector<Finding> take() { return std::move(list_); }

 private:
  std::vector<Finding> list_;
};

// What a typed column's check does with the field's unchanged text: ended with Enter, and
// when that is refused, with Ctrl-E.
template <typename Check>
void judgeTyped(Findings& out, int c, std::string_view field, Check check) {
  // The check may run twice, so the callable must start from the same state each time; the callers
  // build a new Scratch inside their lambdas for that.
  CheckResult enter = check(false);
  if (enter.accepted) {
    out.channelResult(c, field, enter);
    return;
  }
  // When Ctrl-E does not help either, the messages of the Enter run are reported, not those of the
  // second run.
  CheckResult extended = check(true);
  if (!extended.accepted) {
    out.channelResult(c, field, enter);
    return;
  }
  // The advice of the Enter run, then its refusal as what only Ctrl-E lets through.
  for (std::size_t i = 0; i + 1 < enter.notices.size(); ++i)
    out.channel(c, field, noticeText(enter.notices[i]), FindingKind::ADVICE);
  // back() on an empty list would be undefined, so a refusal without a notice takes the fixed text
  // instead.
  std::string reason = enter.notices.empty() ? std::string(MSG_REFUSED_SILENTLY)
                                             : noticeText(enter.notices.back());
  out.channel(c, field, std::move(reason), FindingKind::EXTENDED);
}

// The editor's screen rows and flags for a check of channel c on a copy of the record.
struct Scratch {
  // A copy of the record, so whatever a check writes through its ChannelEdit ends with this object
  // and reaches neither the judged record nor the next check.
  Personality p;
  EditorState e;
  std::array<bool, CHANNEL_COUNT> inUse{};
  std::array<bool, CHANNEL_COUNT> answered{};
  int row = 0;

  Scratch(const Personality& record, int c) : p(record) {
    // Splits the 0-based channel into page and row: with 8 rows to a page, index 10 (channel 11)
    // is page 1, row 2. The page has to be set before loadPage fills the rows.
    e.currentPage = c / CHANNEL_ROWS;
    row = c % CHANNEL_ROWS;
    loadPage(e, p);
    inUse.fill(true);
  }
  ChannelEdit edit() { return ChannelEdit{p, e, inUse, row}; }
};

void checkTypedColumns(Findings& out, const Personality& p, int c, BandLimits band) {
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  // A frequency of 0.0 stands for an empty field and is passed as empty text. A NaN differs from
  // 0.0, so it is printed as text and then refused as not numeric.
  const std::string tx = ch.tx_mhz != 0.0 ? shownNumber(ch.tx_mhz) : std::string();
  const std::string rx = ch.rx_mhz != 0.0 ? shownNumber(ch.rx_mhz) : std::string();
  judgeTyped(out, c, fieldName(RecordField::TX_FREQ), [&](bool ctrlE) {
    Scratch s(p, c);
    return txFrequencyCheck(s.edit(), tx, ctrlE, band);
  });
  judgeTyped(out, c, fieldName(RecordField::RX_FREQ), [&](bool ctrlE) {
    Scratch s(p, c);
    return rxFrequencyCheck(s.edit(), rx, ctrlE, band);
  });
  for (bool transmit : {true, false}) {
    judgeTyped(out, c, fieldName(transmit ? RecordField::TX_TG : RecordField::RX_TG), [&](bool ctrlE) {
      Scratch s(p, c);
      const ChannelRow& r = s.e.rows[static_cast<std::size_t>(s.row)];
      // Points into the rows of this Scratch, which lives until the lambda returns, so the text
      // outlasts the check.
      const char* text = transmit ? r.tx_tg : r.rx_tg;
      CheckResult result = tonegateCheck(s.edit(), transmit, text, ctrlE, s.answered);
      // The transmit Tonegate default window is a question, not a finding.
      result.askTxDefault = false;
      return result;
    });
  }
}

void checkOptionColumns(Findings& out, const Personality& p, int c) {
  // These columns are not typed, so there is no second run with Ctrl-E, and one loaded page serves
  // the three checks.
  EditorState e;
  e.currentPage = c / CHANNEL_ROWS;
  loadPage(e, p);
  const int row = c % CHANNEL_ROWS;
  out.channelResult(c, fieldName(RecordField::STE), steCheck(p, e, row));
  out.channelResult(c, fieldName(RecordField::ANI), aniCheck(p, e, row));
  out.channelResult(c, fieldName(RecordField::BUSY), busyCheck(p, e, row));
}

// The Type-Q4 check of one decode of channel c: the check over a record that holds that
// decode alone. A decode refused because of the channel's busy lock-out is told at Bsy.
void checkDecodes(Findings& out, const Personality& p, int c) {
  const ChannelEntry& ch = p.channels[static_cast<std::size_t>(c)];
  // Pairs a column with its flag in ChannelEntry, so one loop can read the flag from the record
  // and set it in the trimmed copy.
  struct Decode {
    RecordField field;
    std::uint8_t ChannelEntry::*flag;
  };
  constexpr std::array<Decode, 4> DECODES = {{{RecordField::IND, &ChannelEntry::tq4_individual},
                                             {RecordField::SPR, &ChannelEntry::tq4_super},
                                             {RecordField::QCK, &ChannelEntry::tq4_quick},
                                             {RecordField::GRP, &ChannelEntry::tq4_group}}};
  for (const Decode& d : DECODES) {
    if (ch.*d.flag == 0) continue;
    // The flags are cleared on each channel, not just on c, so a refusal can only come from the
    // one decode put back below. With Ind and Grp both lacking tones, this gives one message at
    // each of the two columns instead of one for the channel.
    Personality alone = p;
    for (ChannelEntry& other : alone.channels) {
      other.tq4_individual = other.tq4_group = other.tq4_super = other.tq4_quick = 0;
    }
    alone.channels[static_cast<std::size_t>(c)].*d.flag = ch.*d.flag;
    CheckResult r = typeQ4Check(alone);
    if (r.accepted || r.notices.empty()) continue;
    // Recognised by comparing the message text, so this depends on typeQ4Check giving MSG_TQ4_BUSY
    // as its first notice.
    const bool busy = r.notices.front().text == MSG_TQ4_BUSY;
    out.channel(c, fieldName(busy ? RecordField::BUSY : d.field), noticeText(r.notices.front()),
                FindingKind::REFUSAL);
  }
}

// The save check's frequency pair rule for channel c: the check over a record that holds
// that channel alone, its decodes off.
void checkPair(Findings& out, const Personality& p, int c) {
  // Emptying the other channels makes sure that a refused pair belongs to channel c, as the notice
  // itself is not asked for a channel number.
  Personality alone = p;
  for (std::size_t k = 0; k < alone.channels.size(); ++k)
    if (static_cast<int>(k) != c) alone.channels[k] = ChannelEntry{};
  ChannelEntry& ch = alone.channels[static_cast<std::size_t>(c)];
  // Decodes have their own findings from checkDecodes; left on, they could make saveCheck refuse
  // for a reason that has nothing to do with the frequencies.
  ch.tq4_individual = ch.tq4_group = ch.tq4_super = ch.tq4_quick = 0;
  CheckResult r = saveCheck(alone);
  if (!r.accepted && !r.notices.empty())
    out.channel(c, fieldName(RecordField::RX_FREQ), noticeText(r.notices.front()), FindingKind::REFUSAL);
}

void checkRadioOptions(Findings& out, const Personality& p) {
  Personality w = p;
  // Zero seconds is passed as empty text, like an unset frequency.
  const std::int16_t seconds = cctSecondsShown(p);
  out.verdict(SCREEN_RADIO_OPTIONS, fieldName(RecordField::CCT),
              cctCheck(w, seconds != 0 ? std::to_string(seconds) : std::string()));
  out.verdict(SCREEN_RADIO_OPTIONS, fieldName(RecordField::REF_OSC), refOscAdvice(p));
}

void checkToneTable(Findings& out, const Personality& p) {
  struct Table {
    // A reference into the record, so a Table must not outlive p.
    const std::array<double, 4>& tones;
    std::uint8_t notKt;
  };
  const std::array<Table, 2> tables = {{{p.tq4_table1_tones, p.tq4_table1_not_kt},
                                        {p.tq4_table2_tones, p.tq4_table2_not_kt}}};
  for (std::size_t table = 0; table < tables.size(); ++table) {
    const Table& t = tables[table];
    for (std::size_t k = 0; k < t.tones.size(); ++k) {
      // Tone D (index 3) is judged only where the screen shows it; a leftover value in a hidden
      // field is no finding.
      if (k == 3 && !toneDShown(t.notKt)) continue;
      // The value goes through its six-decimal text and back before it is judged. A stored
      // 288.49999999 shows as 288.500000 and is judged as 288.5, the lowest tone allowed, instead
      // of just below it.
      const double hz = t.tones[k];
      // The field holds the tone as it shows it.
      const double shown = hz != 0.0 ? std::strtod(shownNumber(hz).c_str(), nullptr) : 0.0;
      out.verdict(SCREEN_TONE_TABLE, fieldName(TONE_FIELDS[k], static_cast<int>(table)),
                  toneCheck(shown));
    }
  }
}

void checkAni(Findings& out, const Personality& p) {
  // A radio that cannot open this screen gets no findings for it, whatever values its record
  // holds.
  if (!aniAvailable(p).accepted) return;
  Personality w = p;
  const AniRows rows = aniLayout(w);
  out.verdict(SCREEN_ANI, fieldName(RecordField::ANI_CODE), aniCodeCheck(w.ani_code));
  out.verdict(SCREEN_ANI, fieldName(RecordField::ANI_DELAY), aniDelayCheck(w, aniDelayShown(p)));
  // Repeats and gap are judged only while their rows are on the screen; with the emergency
  // function off, a repeat count of 0 passes unnoticed.
  if (rows.emergencyRows) {
    out.verdict(SCREEN_ANI, fieldName(RecordField::EMERGENCY_REPEATS),
                oneToFifteenCheck(w.emergency_repeats));
    out.verdict(SCREEN_ANI, fieldName(RecordField::EMERGENCY_GAP),
                oneToFifteenCheck(w.emergency_gap));
  }
  if (rows.homeChannel)
    out.verdict(SCREEN_ANI, fieldName(RecordField::HOME_CHANNEL),
                homeChannelCheck(w, channelShown(w.home_channel)));
}

void checkDialing(Findings& out, const Personality& p) {
  if (!dialerAvailable(p).accepted) return;
  for (std::size_t k = 0; k < p.dial_table.size(); ++k) {
    // The whole entry goes along with each time, since the verdict on a time also depends on
    // whether the location is empty.
    const DialEntry& d = p.dial_table[k];
    const int at = static_cast<int>(k);
    out.verdict(SCREEN_DIALING, fieldName(RecordField::DIAL_NUMBER, at),
                dialDigitsCheck(fieldText(d.digits)));
    out.verdict(SCREEN_DIALING, fieldName(RecordField::DIAL_START_GAP, at),
                dialTimeCheck(d.start_gap_ms, d));
    out.verdict(SCREEN_DIALING, fieldName(RecordField::DIAL_DIGIT_LENGTH, at),
                dialTimeCheck(d.digit_len_ms, d));
    out.verdict(SCREEN_DIALING, fieldName(RecordField::DIAL_GAP, at), dialTimeCheck(d.gap_ms, d));
  }
}

void checkScan(Findings& out, const Personality& p) {
  if (!scanAvailable(p).accepted) return;
  Personality w = p;
  out.verdict(SCREEN_SCAN, fieldName(RecordField::HANG_TIME),
              hangTimeCheck(w, shownNumber(static_cast<double>(hangSecondsShown(p)))));
  if (scanModeLayout(w)) {
    // Judged as the screen is left: with no channel in use nothing could be chosen.
    out.verdict(SCREEN_SCAN, fieldName(RecordField::PRIORITY_CHANNEL),
                priorityChannelCheck(w, channelShown(w.priority1_channel), true));
  }
}

}  // namespace

// Sets PLUS before anything is judged, since several checks depend on it, and rebuilds the
// Tonegate texts because the Tonegate columns are judged by their text. The caller's record is
// left alone.
Personality openedRecord(const Personality& file) {
  Personality p = file;
  if (p.radio_type == RT_SCAN) p.plus_installed = 1;
  rebuildTonegateTexts(p);
  return p;
}

std::vector<Finding> checkRecord(const Personality& file) {
  const Personality p = openedRecord(file);
  // The band limits come from the record's own radio settings, so the same frequency can pass in
  // one record and be refused in another.
  const SetupDisplay display = setupDisplay(choicesFromPersonality(p));
  const BandLimits band{display.lower_mhz, display.upper_mhz};
  // The screen shows two rows of a 2-channel radio, both pages of any other.
  const int shown = p.radio_type == RT_TWO_CHANNEL ? 2 : CHANNEL_COUNT;
  // The columns follow what the screen shows, the pair rule follows what the radio has, so the two
  // limits are kept apart.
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

// Works backwards by building each possible name and comparing, so there is no parser to keep in
// step with fieldName. "location 3 Start Gap" matches at index 2. Only names of the finding's own
// screen are tried.
FieldPlace findingPlace(const Finding& f) {
  const std::string_view screen = f.channel != 0 ? SCREEN_CHANNELS : f.screen;
  for (const FieldName& n : FIELD_NAMES) {
    if (n.screen != screen) continue;
    for (int i = 0; i < placesOf(n.screen); ++i)
      if (fieldName(n.field, i) == f.field) return {n.field, i};
  }
  return {};
}

std::string_view fieldScreen(RecordField field) {
  const FieldName* n = nameOf(field);
  return n ? n->screen : std::string_view();
}

std::string findingPlaceText(const Finding& f) {
  if (f.channel != 0)
    return std::string(SCREEN_CHANNELS) + ", channel " + std::to_string(f.channel) + ", " + f.field;
  return std::string(f.screen) + ", " + f.field;
}

bool hasRefusal(const std::vector<Finding>& findings) {
  for (const Finding& f : findings)
    if (f.kind == FindingKind::REFUSAL) return true;
  return false;
}

std::optional<Finding> firstRefusal(const std::vector<Finding>& findings, std::string_view screen,
                                    int firstChannel, int lastChannel) {
  for (const Finding& f : findings) {
    if (f.kind != FindingKind::REFUSAL) continue;
    const bool onChannels = f.channel != 0;
    // Drops channel findings when a radio-wide screen is asked for, and the reverse; after this
    // line the channel range matters only for SCREEN_CHANNELS.
    if (onChannels != (screen == SCREEN_CHANNELS)) continue;
    if (onChannels ? f.channel >= firstChannel && f.channel <= lastChannel : f.screen == screen)
      return f;
  }
  return std::nullopt;
}

std::vector<std::string> wrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (word.empty()) break;
    // The 1 is the blank between the words. "abc def" needs 3 + 1 + 3 = 7, so it stays on one line
    // at width 7 and breaks at width 6.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before it is filled again.
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // Cuts only a word longer than a whole line, which by now stands on an empty line: at width 4,
    // "abcdefgh" leaves "abcd" and the rest is dropped. A word that fits is not changed.
    line += word.substr(0, width - line.size());
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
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
  if (findings.empty()) return std::string(MSG_NO_PROBLEMS) + "\n";
  std::string text;
  for (const Finding& f : findings) text += findingLine(f) + "\n";
  return text;
}

}  // namespace mrqp
