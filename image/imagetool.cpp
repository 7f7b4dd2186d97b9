/*
 * Turns a personality file into a 512-byte radio image, turns an image back into a personality, or
 * lists an image's fields as text. runImageTool picks the command from the first word; each
 * command splits the remaining words with splitArgs, checks the option values it uses before
 * reading its input file, and returns a status, with errors on err and notes or listings on out.
 * Encoding goes from the dated record through the dispatch case and its questions to a handler's
 * image. The listing decodes the image once and prints decoded fields beside the raw bytes they
 * came from. No state is kept between calls.
 */
#include "imagetool.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "atomicfile.h"
#include "codetables.h"
#include "decoder.h"
#include "encoder.h"
#include "personality.h"

namespace mrqp {

namespace {

constexpr const char* USAGE =
    "usage: mrqpimage encode PERSONALITY MODEL [--capacity C] [--mask MASK] [--date MM/DD/YY]\n"
    "                        -o IMAGE [--saved FILE]\n"
    "       mrqpimage decode IMAGE --model-code 0xNN --version 0xNN -o PERSONALITY\n"
    "       mrqpimage dump IMAGE [--layout full|standard]\n"
    "models: Scan16, Standard2, Standard8, Plus2, Plus8, Consolidated\n";

struct Args {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;

  // Gives the value of the named option, or null if it was not given. The loop runs to the end, so
  // the last of several wins: "--date 01/02/93 --date 03/04/93" gives 03/04/93. The pointer leads
  // into options and holds only while this Args lives unchanged.
  const std::string* option(std::string_view name) const {
    const std::string* found = nullptr;
    for (const auto& [n, v] : options) {
      if (n == name) found = &v;
    }
    return found;
  }
};

// Splits the words after the command into positional words and "--name value" options;
// nullopt (with a message) for an unknown option or one without its value.
std::optional<Args> splitArgs(const std::vector<std::string>& words, std::size_t from,
                              std::initializer_list<std::string_view> known, std::ostream& err) {
  Args a;
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" counts as a positional word; anything longer that starts with a dash must be a
    // known option.
    if (w.size() > 1 && w[0] == '-') {
      bool ok = false;
      for (std::string_view k : known) ok = ok || w == k;
      if (!ok) {
        err << "mrqpimage: unknown option " << w << "\n";
        return std::nullopt;
      }
      if (i + 1 >= words.size()) {
        err << "mrqpimage: option " << w << " needs a value\n";
        return std::nullopt;
      }
      // The increment takes the value along with its name, so the loop does not look at it again.
      // The value is taken as it stands, even if it starts with a dash.
      a.options.emplace_back(w, words[++i]);
    } else {
      a.positional.push_back(w);
    }
  }
  return a;
}

// Reads a decimal or 0x-prefixed number from 0 to 255; nullopt for empty text, a foreign character
// or a larger number. "0x2C" gives 2, then 2 * 16 + 12 = 44. A bare "0x" is too short for the
// prefix test, is read as decimal and fails at the x.
std::optional<std::uint8_t> parseByte(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::size_t i = 0;
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  }
  unsigned v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Tested after each digit, so v is at most 255 before the next multiplication and cannot
    // overflow. "256" reaches 25, then 25 * 10 + 6 = 256, and is refused.
    if (v > 0xFF) return std::nullopt;
  }
  return static_cast<std::uint8_t>(v);
}

enum class ReadResult { OK, CANNOT_OPEN, WRONG_LENGTH };

// Fills out only when the result is OK; on the other results it is left as it was.
ReadResult readImage(const std::string& path, RadioImage& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::CANNOT_OPEN;
  // One byte more than an image, so that a file that is too long shows itself: it gives IMAGE_SIZE
  // + 1 bytes instead of passing as an image with its tail cut off.
  std::vector<char> buf(IMAGE_SIZE + 1);
  in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
  // Only bad() is tested. A file of the right length ends before the extra byte, which sets the
  // end and fail bits, so testing the stream itself would refuse every good image.
  if (in.bad()) return ReadResult::CANNOT_OPEN;
  if (in.gcount() != static_cast<std::streamsize>(IMAGE_SIZE)) return ReadResult::WRONG_LENGTH;
  for (std::size_t i = 0; i < IMAGE_SIZE; ++i) out[i] = static_cast<std::uint8_t>(buf[i]);
  return ReadResult::OK;
}

bool loadImageOrSay(const std::string& path, RadioImage& out, std::ostream& err) {
  switch (readImage(path, out)) {
    case ReadResult::OK: return true;
    case ReadResult::CANNOT_OPEN: err << "mrqpimage: cannot read " << path << "\n"; return false;
    case ReadResult::WRONG_LENGTH:
      err << "mrqpimage: " << path << " is not a radio image (it must be exactly 512 bytes)\n";
      return false;
  }
  // Reached only for a value outside the enumeration; each named case returns by itself.
  return false;
}

bool loadPersonalityOrSay(const std::string& path, Personality& p, std::ostream& err) {
  switch (loadPersonality(path, p)) {
    case LoadResult::OK: return true;
    case LoadResult::CANNOT_OPEN: err << "mrqpimage: cannot read " << path << "\n"; return false;
    case LoadResult::WRONG_LENGTH:
      err << "mrqpimage: " << path << " is not a personality (it must be exactly 1278 bytes)\n";
      return false;
  }
  return false;
}

// Builds the image a radio would be sent. Every compatibility question is taken as answered Y and
// noted on out; today serves only as the default programming date.
int encodeCommand(const std::vector<std::string>& words, const std::tm& today, std::ostream& out,
                  std::ostream& err) {
  std::optional<Args> a =
      splitArgs(words, 1, {"--capacity", "--mask", "--date", "-o", "--saved"}, err);
  if (!a) return TOOL_USAGE;
  if (a->positional.size() != 2 || !a->option("-o")) {
    err << USAGE;
    return TOOL_USAGE;
  }
  std::optional<RadioModel> model = modelFromName(a->positional[1]);
  if (!model) {
    err << "mrqpimage: unknown model " << a->positional[1]
        << " (Scan16, Standard2, Standard8, Plus2, Plus8 or Consolidated)\n";
    return TOOL_USAGE;
  }
  RadioTarget target;
  target.model = *model;
  // The capacity is part of the target that findDispatchCase is asked about. Only the Consolidated
  // model takes one, with 16 when the option is absent; for the other models the target keeps its
  // initial value.
  if (const std::string* c = a->option("--capacity")) {
    if (*model != RadioModel::Consolidated) {
      err << "mrqpimage: --capacity applies to the Consolidated model only\n";
      return TOOL_USAGE;
    }
    // Compared as text, so stoi below sees only these three strings and cannot throw. "08" is
    // refused.
    if (*c != "2" && *c != "8" && *c != "16") {
      err << "mrqpimage: the capacity must be 2, 8 or 16\n";
      return TOOL_USAGE;
    }
    target.capacity = std::stoi(*c);
  } else if (*model == RadioModel::Consolidated) {
    target.capacity = 16;
  }
  if (const std::string* m = a->option("--mask")) {
    // The length must match before the copy, since the loop below reads one character for each
    // channel.
    if (m->size() != CHANNEL_COUNT) {
      err << "mrqpimage: the mask must have 16 characters, one per channel (F = fix)\n";
      return TOOL_USAGE;
    }
    for (int i = 0; i < CHANNEL_COUNT; ++i) target.tx_fix_mask[i] = (*m)[i];
  }
  std::string date = programmingDate(today);
  if (const std::string* d = a->option("--date")) {
    if (!isDateText(*d)) {
      err << "mrqpimage: the date must be MM/DD/YY\n";
      return TOOL_USAGE;
    }
    date = *d;
  }

  Personality p;
  if (!loadPersonalityOrSay(a->positional[0], p, err)) return TOOL_FAILED;
  // Must come before runHandler, so that the handler works from the record with this date and not
  // the one loaded from the file.
  setLastProgrammed(p, date);
  if (p.alt_ref_osc != 0) out << "note: the alternate reference oscillator is taken as installed\n";
  // Two different refusals can follow: a null here means that no case fits the model and capacity,
  // while a case whose handler is 0, tested after the questions, means that this record's radio
  // type cannot be programmed on the model.
  const DispatchCase* c = findDispatchCase(*model, target.capacity, p);
  if (!c) {
    err << "mrqpimage: no radio model\n";
    return TOOL_FAILED;
  }
  for (CompatQuestion q : c->questions) {
    if (q == CompatQuestion::NONE) continue;
    const CompatQuestionText& t = questionText(q);
    out << "note: \"" << t.line1 << "\"";
    if (*t.line2) out << " / \"" << t.line2 << "\"";
    out << " answered Y\n";
    // A Y can still be refused by the record itself: a non-null text is the reason, and the
    // command ends before the image file is written.
    if (const char* failed = checkAfterYes(q, p)) {
      err << "mrqpimage: " << failed << ": the writer programs nothing\n";
      return TOOL_FAILED;
    }
  }
  if (c->handler == 0) {
    err << "mrqpimage: a record of radio type " << p.radio_type
        << " has no handler on this model: the writer programs nothing\n";
    return TOOL_FAILED;
  }
  HandlerRun run = runHandler(p, *c, target);
  const RadioImage& img = run.toSend();
  if (!saveFileAtomic(*a->option("-o"), img.data(), img.size())) {
    err << "mrqpimage: cannot write " << *a->option("-o") << "\n";
    return TOOL_FAILED;
  }
  out << "handler H" << run.handler->number << ", " << run.n << " channels, "
      << (run.handler->write == WriteSequence::STANDARD ? "Standard" : "full") << " layout\n";
  if (const std::string* saved = a->option("--saved")) {
    // Changes the record for saving, using the run's results, so it comes after the image has been
    // made and written. If the save then fails, the command reports failure though the image file
    // is already in place.
    prepareRecordForSave(p, run);
    if (!savePersonality(*saved, p)) {
      err << "mrqpimage: cannot write " << *saved << "\n";
      return TOOL_FAILED;
    }
  }
  return TOOL_OK;
}

// Makes a personality from an image as if it had just been read from a radio. The image alone does
// not tell which radio it came from, so the model code and version bytes must be given.
int decodeCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::optional<Args> a = splitArgs(words, 1, {"--model-code", "--version", "-o"}, err);
  if (!a) return TOOL_USAGE;
  if (a->positional.size() != 1 || !a->option("-o") || !a->option("--model-code") ||
      !a->option("--version")) {
    err << USAGE;
    return TOOL_USAGE;
  }
  std::optional<std::uint8_t> code = parseByte(*a->option("--model-code"));
  std::optional<std::uint8_t> version = parseByte(*a->option("--version"));
  // Text that is no byte and a byte that is no known model code get the same message, as both mean
  // that the code cannot be used.
  if (!code || (*code != MODEL_CODE_SCAN && *code != MODEL_CODE_CONSOLIDATED_RADIO &&
                *code != MODEL_CODE_V6)) {
    err << "mrqpimage: the model code must be 0x37 (16 Channel Scan), 0x53 (Consolidated) or "
           "0x2C (MRQ Standard and Plus)\n";
    return TOOL_USAGE;
  }
  if (!version) {
    err << "mrqpimage: the version must be a byte, 0x00 to 0xFF\n";
    return TOOL_USAGE;
  }
  RadioImage img{};
  if (!loadImageOrSay(a->positional[0], img, err)) return TOOL_FAILED;
  Personality p;
  // The fourth argument is true for the 16 Channel Scan and Consolidated codes and false for the
  // code shared by MRQ Standard and Plus.
  DecodeReport report = personalityFromRead(img, *code, *version, *code != MODEL_CODE_V6, p);
  if (report.tx_tonegate_warning) {
    out << "note: " << TX_TG_WARNING_1 << "\n      " << TX_TG_WARNING_2 << "\n";
  }
  // Done between decoding and saving, so the saved file holds the cleaned transmit tones; the
  // warning above comes from the decode report, before this change.
  cleanTxTonesAtSaving(p);
  if (!savePersonality(*a->option("-o"), p)) {
    err << "mrqpimage: cannot write " << *a->option("-o") << "\n";
    return TOOL_FAILED;
  }
  return TOOL_OK;
}

int dumpCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::optional<Args> a = splitArgs(words, 1, {"--layout"}, err);
  if (!a) return TOOL_USAGE;
  if (a->positional.size() != 1) {
    err << USAGE;
    return TOOL_USAGE;
  }
  // Stays empty without --layout, which is different from false: empty lets looksStandard decide
  // from the image, while a given layout overrules it.
  std::optional<bool> standard;
  if (const std::string* l = a->option("--layout")) {
    if (*l == "full") {
      standard = false;
    } else if (*l == "standard") {
      standard = true;
    } else {
      err << "mrqpimage: the layout must be full or standard\n";
      return TOOL_USAGE;
    }
  }
  RadioImage img{};
  if (!loadImageOrSay(a->positional[0], img, err)) return TOOL_FAILED;
  out << imageListing(img, standard.value_or(looksStandard(img)));
  // The listing is this command's only product, so a stream that failed while it was written
  // counts as a failure.
  return out ? TOOL_OK : TOOL_FAILED;
}

// ---- The listing

std::string fmt(const char* f, auto... v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, v...);
  return buf;
}

// Two digits a byte with a space between: the bytes 0x0A and 0xFF give "0A FF", and n = 0 gives
// empty text.
std::string hexBytes(const std::uint8_t* b, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += fmt(i ? " %02X" : "%02X", b[i]);
  return s;
}

const char* yesNo(int v) { return v ? "yes" : "no"; }

const char* bandName(int band) {
  static const char* NAMES[] = {"VHF 136-153 MHz", "VHF 150-174 MHz", "UHF 403-440 MHz",
                                "UHF 440-470 MHz", "UHF 470-512 MHz"};
  // The band comes from the image, so any number can arrive here; the range test keeps it from
  // indexing past the five names.
  return band >= 0 && band < 5 ? NAMES[band] : "unknown band";
}

// Words a Tonegate value by its kind. Every kind other than none and tone is treated as a code,
// shown with its masked number beside the text because codeText also depends on side, band and
// plus.
std::string tonegateText(TgSide side, int kind, std::uint16_t value, int band, bool plus) {
  switch (kind) {
    case TG_NONE: return "-";
    case TG_TONE: return toneText(value) + " Hz";
    default:
      return fmt("%s (value %u)", codeText(side, kind, value, band, plus).c_str(),
                 static_cast<unsigned>(value & TG_VALUE_MASK));
  }
}

void listHeader(std::ostringstream& o, const RadioImage& img, const Personality& p, bool standard) {
  if (standard) {
    o << "Standard header: " << hexBytes(img.data(), 16) << "\n";
    // The sum covers the bytes from the start of the header up to, but not including, the checksum
    // byte itself.
    std::uint8_t sum = imageChecksum({img.data(), SH_CHECKSUM});
    // Only the low four bits of the count byte are the channel count; 0x12 would be listed as 2.
    o << fmt("  channels in use %u, radio size %u, checksum %s\n", img[SH_COUNT] & 0x0F,
             static_cast<unsigned>(img[SH_SIZE]), sum == img[SH_CHECKSUM] ? "good" : "BAD");
  } else {
    o << "Header: " << hexBytes(img.data(), 16) << "\n        " << hexBytes(img.data() + 16, 16)
      << "\n";
    o << fmt("  channels in use %u, radio size %d, PLUS %s\n", img[FH_CHANNEL_COUNT],
             p.radio_type, yesNo(p.plus_installed));
  }
  o << fmt("  band %u (%s), programmed \"%s\"\n", p.band, bandName(p.band),
           std::string(fieldText(p.last_programmed)).c_str());
  // The timer is kept as steps, so 4 is listed as 4 x 15 s, which is 60 seconds.
  o << fmt("  carrier control timer %d x 15 s, alternate reference %s, alternate control %s, "
           "backlight %s, alert beep %s\n",
           p.cct_steps, yesNo(p.alt_ref_osc), yesNo(p.alt_control), yesNo(p.backlight),
           yesNo(p.option_bits & OPT_ALERT_BEEP));
  // The rest of the header lines are printed for the full layout only.
  if (standard) return;
  const char* modes[] = {"front", "fixed", "select", "mode 3"};
  o << fmt("  scan: mode %s, priority 1 byte %u, hang %.0f tenths, hang after PTT %s, "
           "Tonegate %s, transmit on %s, priority beep %s\n",
           modes[p.scan_prog_mode & 3], p.priority1_channel, static_cast<double>(p.scan_hang_tenths),
           yesNo(p.scan_ptt_hang), yesNo(p.scan_tonegate),
           p.scan_tx_receive ? "received channel" : "selected channel", yesNo(p.priority1_beep));
  const std::uint8_t* ani = img.data() + FH_ANI;
  // The word is built anew from the decoded code, and its fourth byte is compared with the one
  // stored in the image. The listing shows the stored word, so a BAD check appears beside the
  // bytes that caused it.
  AniWord expect = makeAniWord(p.ani_code);
  o << fmt("  A.N.I.: code %u, word %s (check %s), delay %d x 100 ms, at %s, end beep %s\n",
           p.ani_code, hexBytes(ani, 4).c_str(), expect[3] == ani[3] ? "good" : "BAD",
           p.ani_delay_steps, p.ani_at_end ? "end" : "front", yesNo(p.ani_end_beep));
  o << fmt("  emergency %s (repeats %d, gap %d s, beep %s); home %s (channel byte %u)\n",
           yesNo(p.emergency_enabled), p.emergency_repeats, p.emergency_gap,
           yesNo(p.emergency_beep), yesNo(p.home_enabled), p.home_channel);
  o << fmt("  monitor %s, Tonegate enable %s, Type-Q4: alert beep %s, beep %s, power up in %s\n",
           p.monitor_squelch ? "opens squelch" : "disables Tonegate",
           p.tonegate_auto ? "automatic" : "manual", yesNo(p.tq4_alert_beep),
           p.tq4_beep_volume ? "at volume" : "maximum",
           p.tq4_powerup_monitor ? "monitor" : "selective");
  o << fmt("  switches: talkaround %s, hi/low power %s\n", yesNo(p.option_bits & OPT_TALKAROUND),
           yesNo(p.option_bits & OPT_HILO_POWER));
}

// Lists each record slot of the layout, not just the channels in use, so leftover data beyond the
// channel count shows as well.
void listChannels(std::ostringstream& o, const RadioImage& img, const Personality& p, bool standard) {
  using CR = ChannelRecord;
  int records = standard ? STD_CHANNEL_COUNT : CHANNEL_COUNT;
  bool plus = p.plus_installed != 0;
  o << "Channels:\n";
  for (int i = 0; i < records; ++i) {
    std::size_t at = standard ? stdChannelOffset(i) : fullChannelOffset(i);
    const std::uint8_t* r = img.data() + at;
    // A slot is empty only if all its bytes are zero. Such a slot is not decoded, so it gives no
    // checksum verdict and no frequencies.
    bool empty = true;
    for (std::size_t b = 0; b < RECORD_SIZE; ++b) empty = empty && r[b] == 0;
    if (empty) {
      o << fmt("  %2d  empty\n", i + 1);
      continue;
    }
    bool sum_ok = imageChecksum({r, CR::CHECKSUM}) == r[CR::CHECKSUM];
    o << fmt("  %2d  %s  checksum %s\n", i + 1, hexBytes(r, RECORD_SIZE).c_str(),
             sum_ok ? "good" : "BAD");
    auto rx = std::span<const std::uint8_t, SYNTH_WORD_SIZE>(r + CR::RX_SYNTH, SYNTH_WORD_SIZE);
    auto tx = std::span<const std::uint8_t, SYNTH_WORD_SIZE>(r + CR::TX_SYNTH, SYNTH_WORD_SIZE);
    bool alt = p.alt_ref_osc != 0;
    // A Tonegate value has 12 bits: the low byte, then the low half of the next byte, whose upper
    // half holds flags. With r[4] = 0x34 and r[5] = 0x81 the value is 0x134. Transmit uses r[11]
    // and r[12] in the same way.
    std::uint16_t rx_value = static_cast<std::uint16_t>(((r[5] & 0x0F) << 8) | r[4]);
    std::uint16_t tx_value = static_cast<std::uint16_t>(((r[12] & 0x0F) << 8) | r[11]);
    // The value is tested first, so a zero value means no Tonegate even with the digital flag set.
    // The inverted flag counts only when the digital flag is set too.
    auto kindOf = [](std::uint16_t v, std::uint8_t high) {
      if (v == 0) return static_cast<int>(TG_NONE);
      if ((high & CR::TG_DIGITAL) == 0) return static_cast<int>(TG_TONE);
      return static_cast<int>((high & CR::TG_INVERTED) ? TG_INVERTED_CODE : TG_CODE);
    };
    // The band and reference oscillator come from the decoded header, so the same synthesizer
    // bytes can list as another frequency under another header.
    o << fmt("      rx %10.5f MHz%s  tx %10.5f MHz%s  rx TG %s  tx TG %s\n",
             synthMhz(rx, true, p.band, alt), synthIs5k(rx, p.band, alt) ? " (5k)" : "     ",
             synthMhz(tx, false, p.band, alt), synthIs5k(tx, p.band, alt) ? " (5k)" : "     ",
             tonegateText(TgSide::RECEIVE, kindOf(rx_value, r[5]), rx_value, p.band, plus).c_str(),
             tonegateText(TgSide::TRANSMIT, kindOf(tx_value, r[12]), tx_value, p.band, plus).c_str());
    std::uint8_t q = r[CR::TQ4];
    o << fmt("      power %s, STE %s, DTMF %s, Xtal %s", r[CR::POWER] ? "high" : "low",
             yesNo(r[5] & CR::TG_STE), yesNo(r[12] & CR::TX_DTMF), yesNo(r[5] & CR::RX_XTAL));
    // These two options are listed for full-layout records only.
    if (!standard) {
      o << fmt(", A.N.I. %s, busy lock-out %s", yesNo(r[CR::OPTIONS] & CR::OPT_ANI),
               yesNo(r[CR::OPTIONS] & CR::OPT_BUSY_LOCKOUT));
    }
    o << fmt(", Type-Q4 table %d%s, byte 0x%02X\n", (q & CR::TQ4_TABLE2) ? 2 : 1,
             (q & CR::TQ4_NOT_KT) ? " (not KT)" : "", q);
  }
}

// Lists both Type-Q4 tables: the raw timing and tone bytes come from the image, the frequencies
// from the decoded record.
void listTones(std::ostringstream& o, const RadioImage& img, const Personality& p, bool standard) {
  for (int table = 0; table < 2; ++table) {
    const std::array<double, 4>& tones = table == 0 ? p.tq4_table1_tones : p.tq4_table2_tones;
    o << fmt("Type-Q4 table %d: timing bytes", table + 1);
    for (std::size_t b = 0; b < TQ4_TIMING_SIZE; ++b) o << fmt(" %u", img[TQ4_TIMING[table] + b]);
    o << "\n";
    for (int k = 0; k < TQ4_TONE_COUNT; ++k) {
      const std::uint8_t* r = img.data() + toneOffset(table, k);
      o << fmt("  %c  %s  ", 'A' + k, hexBytes(r, 12).c_str());
      // A tone of exactly 0.0 in the decoded record marks an unused place.
      if (tones[k] != 0.0) {
        o << fmt("%.1f Hz\n", tones[k]);
      } else {
        o << "no tone\n";
      }
    }
  }
  (void)standard;
}

void listDial(std::ostringstream& o, const RadioImage& img, const Personality& p) {
  o << "Automatic dialing table:\n";
  for (int k = 0; k < DIAL_COUNT; ++k) {
    const DialEntry& d = p.dial_table[k];
    // The raw bytes are taken from the image and the digits and times from the decoded record, so
    // the two can be compared on one line.
    o << fmt("  %d  %s  \"%s\", start gap %d ms, digit %d ms, gap %d ms\n", k + 1,
             hexBytes(img.data() + dialOffset(k), RECORD_SIZE).c_str(),
             std::string(fieldText(d.digits)).c_str(), d.start_gap_ms, d.digit_len_ms, d.gap_ms);
  }
}

}  // namespace

// Matches the whole name without regard to case, in ASCII letters only: "plus2" gives Plus2, while
// "Plus" and "Plus22" give nullopt. The size test also keeps name[i] within range.
std::optional<RadioModel> modelFromName(std::string_view name) {
  struct Named {
    const char* name;
    RadioModel model;
  };
  static const Named MODELS[] = {
      {"Scan16", RadioModel::Scan16},       {"Standard2", RadioModel::Standard2},
      {"Standard8", RadioModel::Standard8}, {"Plus2", RadioModel::Plus2},
      {"Plus8", RadioModel::Plus8},         {"Consolidated", RadioModel::Consolidated},
  };
  for (const Named& m : MODELS) {
    std::string_view n = m.name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size(); ++i) {
      char a = n[i], b = name[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      same = same && a == b;
    }
    if (same) return m.model;
  }
  return std::nullopt;
}

// Accepts MM/DD/YY with month 1 to 12 and day 1 to 31, whatever the month; any two digits do for
// the year. "12/05/93" gives month 1 * 10 + 2 = 12 and day 5.
bool isDateText(std::string_view t) {
  auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  // The size test stands first because t[2], t[5] and the digit tests index without checking.
  if (t.size() != 8 || t[2] != '/' || t[5] != '/') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!digit(i)) return false;
  }
  int month = (t[0] - '0') * 10 + (t[1] - '0');
  int day = (t[3] - '0') * 10 + (t[4] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Judges by a single header byte, so it tells the two layouts apart but does not prove that the
// bytes are a valid image.
bool looksStandard(const RadioImage& image) { return image[SH_LAYOUT] == STANDARD_LAYOUT_MARK; }

// Decodes the image as the given layout and joins the sections in the order header, channels,
// tones and, for the full layout, dialing table. The layout is taken on the caller's word, so a
// wrong one still gives a listing, with bytes read under the wrong meaning.
std::string imageListing(const RadioImage& image, bool standard) {
  // The fields through the decoder, as a radio of that layout would be read.
  Personality p;
  // A type that fits the layout is set before decoding; for Standard the size byte from the header
  // replaces it afterwards.
  p.radio_type = standard ? RT_TWO_CHANNEL : RT_SCAN;
  // For a Standard image the full-layout argument is a zeroed image, so none of its bytes are
  // passed as full-layout data.
  RadioImage full = standard ? RadioImage{} : image;
  decodeImage(p, full, image, !standard, false);
  if (standard) p.radio_type = image[SH_SIZE];
  std::ostringstream o;
  o << (standard ? "Layout: Standard (MRQ Standard radios)\n"
                 : "Layout: full (16 Channel Scan, Consolidated and MRQ Plus radios)\n");
  listHeader(o, image, p, standard);
  listChannels(o, image, p, standard);
  listTones(o, image, p, standard);
  if (!standard) listDial(o, image, p);
  return o.str();
}

// Each command gets the whole word list, with its own name still at index 0, and therefore splits
// from index 1. Usage that was asked for goes to out with success; after a missing or unknown
// command it goes to err with the usage status.
int runImageTool(const std::vector<std::string>& args, const std::tm& today, std::ostream& out,
                 std::ostream& err) {
  if (args.empty()) {
    err << USAGE;
    return TOOL_USAGE;
  }
  const std::string& cmd = args[0];
  if (cmd == "encode") return encodeCommand(args, today, out, err);
  if (cmd == "decode") return decodeCommand(args, out, err);
  if (cmd == "dump") return dumpCommand(args, out, err);
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    out << USAGE;
    return TOOL_OK;
  }
  err << "mrqpimage: unknown command " << cmd << "\n" << USAGE;
  return TOOL_USAGE;
}

}  // namespace mrqp
