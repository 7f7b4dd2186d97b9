// Property: for random plausible personalities of every size and band, programmed into the
// radio model that matches them, the reader's record from that memory gives back every field
// the image carries.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "codetables.h"
#include "decoder.h"
#include "handlers.h"

namespace mrqp {
namespace {

// One radio to test. radio_type and plus shape the random personality, model and capacity select
// the dispatch case, and model_code, version and variant15 are what the reader is told about the
// radio.
struct Target {
  const char* name;
  RadioModel model;
  int capacity;
  std::uint16_t radio_type;
  std::uint8_t plus;
  std::uint8_t model_code;
  std::uint8_t version;
  bool variant15;
};

// capacity is nonzero only in the Consolidated rows, where it tells apart three sizes that share
// one RadioModel.
const Target TARGETS[] = {
    {"Scan16", RadioModel::Scan16, 0, 2, 1, MODEL_CODE_SCAN, 0x05, true},
    {"Consolidated 16", RadioModel::Consolidated, 16, 2, 1, MODEL_CODE_CONSOLIDATED_RADIO, 0xF2, true},
    {"Consolidated 8", RadioModel::Consolidated, 8, 1, 1, MODEL_CODE_CONSOLIDATED_RADIO, 0x23, true},
    {"Consolidated 2", RadioModel::Consolidated, 2, 0, 1, MODEL_CODE_CONSOLIDATED_RADIO, 0x13, true},
    {"Plus2", RadioModel::Plus2, 0, 0, 1, MODEL_CODE_V6, 0x24, false},
    {"Plus8", RadioModel::Plus8, 0, 1, 1, MODEL_CODE_V6, 0x31, false},
    {"Standard2", RadioModel::Standard2, 0, 0, 0, MODEL_CODE_V6, 0x05, false},
    {"Standard8", RadioModel::Standard8, 0, 1, 0, MODEL_CODE_V6, 0x16, false},
};

// One seeded engine feeds every draw, so a record depends on the order of the calls: adding or
// removing a draw changes all values after it. The standard fixes the engine's output but not the
// distributions', so another standard library may produce other records.
class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::uint8_t flag() { return static_cast<std::uint8_t>(range(0, 1)); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

// A frequency on the channel raster of the band, in MHz.
double frequency(Gen& g, int band, bool raster_5k) {
  static const double LO[] = {136, 150, 403, 440, 470};
  static const double HI[] = {153, 174, 440, 470, 512};
  int step = raster_5k ? 5000 : (band < 2 ? 6250 : 12500);
  // The +1 here and the -1 below keep the result off the band edges. Band 2 on the 12.5 kHz raster
  // gives steps 32241 to 35199, which is 403.0125 to 439.9875 MHz.
  long lo = static_cast<long>(LO[band] * 1e6) / step + 1;
  long hi = static_cast<long>(HI[band] * 1e6) / step - 1;
  long k = lo + g.range(0, static_cast<int>(hi - lo));
  return static_cast<double>(k * step) / 1e6;
}

// A Tonegate side: none, a tone of 67.0-250.3 Hz, or a code from the table.
void tonegate(Gen& g, std::int16_t& kind, std::uint16_t& value) {
  kind = static_cast<std::int16_t>(g.range(0, 3));
  if (kind == TG_NONE) {
    value = 0;
  } else if (kind == TG_TONE) {
    // In tenths of a hertz.
    value = static_cast<std::uint16_t>(g.range(670, 2503));
  } else {
    // Drawn from the table rather than at random, so that the value is a code the table knows.
    value = DigitalCodeTable[static_cast<std::size_t>(g.range(0, DIGITAL_CODE_ROWS - 1))].radio_value;
  }
}

double tq4Tone(Gen& g, bool standard) {
  // About one tone in five is left unset.
  if (g.range(0, 4) == 0) return 0.0;
  // The Standard radios' 8-bit timer holds tones of 254.5-436 Hz and above 444.4 Hz.
  if (standard && g.flag()) return g.real(300.0, 430.0);
  // The Standard ranges stop at 430 and resume at 450, which leaves a margin around the gap the
  // timer cannot hold.
  return g.real(standard ? 450.0 : 300.0, 3000.0);
}

// Starts from newPersonality and overwrites fields with values the image has room for. Values that
// a given layout drops are drawn all the same; expectCarried knows what to expect for them.
Personality randomRecord(Gen& g, const Target& t, int band) {
  Personality p = newPersonality(t.radio_type, t.plus, static_cast<std::uint16_t>(band));
  bool standard = t.model == RadioModel::Standard2 || t.model == RadioModel::Standard8;
  p.option_bits = static_cast<std::uint16_t>(g.range(0, 7));
  p.alt_ref_osc = g.flag();
  p.cct_steps = static_cast<std::int16_t>(g.range(0, 15));
  p.backlight = g.flag();
  p.alt_control = g.flag();
  p.scan_ptt_hang = g.flag();
  p.scan_tonegate = g.flag();
  p.scan_tx_receive = g.flag();
  p.scan_hang_tenths = static_cast<float>(g.range(3, 50));
  p.scan_prog_mode = static_cast<std::uint8_t>(g.range(0, 2));
  p.priority1_channel = static_cast<std::uint8_t>(g.range(0, 16));
  p.home_channel = static_cast<std::uint8_t>(g.range(0, 16));
  p.home_enabled = g.flag();
  p.emergency_enabled = g.flag();
  p.emergency_beep = g.flag();
  p.monitor_squelch = g.flag();
  p.tonegate_auto = g.flag();
  p.ani_at_end = g.flag();
  p.ani_end_beep = g.flag();
  p.priority1_beep = g.flag();
  p.tq4_alert_beep = g.flag();
  p.tq4_beep_volume = g.flag();
  p.tq4_powerup_monitor = g.flag();
  p.tq4_table1_not_kt = g.flag();
  p.tq4_table2_not_kt = g.flag();
  p.ani_delay_steps = static_cast<std::int16_t>(g.range(0, 20));
  // 16383 is ANI_CODE_MASK, the largest 14-bit code.
  p.ani_code = static_cast<std::uint16_t>(g.range(0, 16383));
  // Repeats and gap share one image byte, four bits each, hence the upper limit of 15 for both.
  p.emergency_repeats = static_cast<std::int16_t>(g.range(1, 15));
  p.emergency_gap = static_cast<std::int16_t>(g.range(1, 15));
  p.current_format = g.flag();
  // Gives eight characters such as 03/17/25, which with the NUL fill the nine date bytes of the
  // image.
  setLastProgrammed(p, "0" + std::to_string(g.range(1, 9)) + "/1" + std::to_string(g.range(0, 9)) +
                           "/2" + std::to_string(g.range(0, 9)));
  for (int k = 0; k < 4; ++k) {
    p.tq4_table1_tones[k] = tq4Tone(g, standard);
    p.tq4_table2_tones[k] = tq4Tone(g, standard);
  }
  for (DialEntry& d : p.dial_table) {
    std::string digits;
    int n = g.range(0, 12);
    for (int i = 0; i < n; ++i) {
      int c = g.range(0, 11);
      // '*' and '#' can only come first. In later places the draws 10 and 11 wrap to '0' and '1',
      // so c = 10 is '*' at i = 0 but '0' at i = 3.
      digits += i == 0 && c == 10 ? '*' : i == 0 && c == 11 ? '#' : static_cast<char>('0' + c % 10);
    }
    setFieldText(d.digits, digits);
    // The image stores dial times in units of 100 ms, so only multiples of 100 can come back
    // unchanged.
    d.start_gap_ms = static_cast<std::int16_t>(100 * g.range(0, 50));
    d.digit_len_ms = static_cast<std::int16_t>(100 * g.range(0, 50));
    d.gap_ms = static_cast<std::int16_t>(100 * g.range(0, 50));
  }
  int used = g.range(1, 16);
  for (int i = 0; i < 16; ++i) {
    ChannelEntry& e = p.channels[i];
    // Channel 1 always gets a receive frequency. Later channels within used stay blank about one
    // time in six, which leaves holes in the list.
    if (i < used && (i == 0 || g.range(0, 5) != 0)) {
      e.rx_5k_raster = g.flag();
      e.rx_mhz = frequency(g, band, e.rx_5k_raster != 0);
      // About one channel in five with a receive frequency has no transmit frequency.
      if (g.range(0, 4) != 0) {
        e.tx_5k_raster = g.flag();
        e.tx_mhz = frequency(g, band, e.tx_5k_raster != 0);
      }
    }
    // Signalling is filled in for blank channels too, so the check that unused channels come back
    // as defaults has something to catch.
    tonegate(g, e.rx_tg_kind, e.rx_tg_value);
    tonegate(g, e.tx_tg_kind, e.tx_tg_value);
    e.ste = g.flag();
    e.dtmf = g.flag();
    e.ani = g.flag();
    e.busy_lockout = g.flag();
    e.power_bits = static_cast<std::uint8_t>(g.range(0, 3));
    e.tq4_table = g.flag();
    e.tq4_individual = g.flag();
    e.tq4_group = g.flag();
    e.tq4_super = g.flag();
    e.tq4_quick = g.flag();
  }
  return p;
}

// The Xtal flag the radio gets, from the rule of the programming arithmetic.
bool expectedXtal(const Personality& p, const ChannelEntry& e, const Target& t, bool own_plus_nonplus) {
  bool consolidated = t.model == RadioModel::Consolidated;
  // In the current format the flag comes from a frequency table where one applies: table A for
  // Standard radios, table B for Scan16 and Consolidated. A small radio with plus_installed set
  // that is not Consolidated matches neither test and falls through to the record's own PWR_XTAL
  // bit.
  if (p.current_format == 1) {
    if (p.radio_type < 2 && !consolidated && own_plus_nonplus) return inXtalTable(XtalTableA, e.rx_mhz);
    if (p.radio_type >= 2 || (consolidated && !own_plus_nonplus)) return inXtalTable(XtalTableB, e.rx_mhz);
  }
  return (e.power_bits & PWR_XTAL) != 0;
}

// A tone record that decodes as no tone: reload low byte 0 and no positive fraction (on the
// Standard radios the full record's reload byte is always 0).
bool toneLost(const RadioImage& img, bool standard, int table, int k) {
  const std::uint8_t* r = img.data() + toneOffset(table, k);
  // The Standard form holds its fraction in bytes 9 and 10, one earlier than the full form. It is
  // read as signed, so 0x80 0x00 is -32768 and counts as no tone.
  if (standard) return static_cast<std::int16_t>((r[9] << 8) | r[10]) <= 0;
  return r[0] == 0 && static_cast<std::int16_t>((r[10] << 8) | r[11]) <= 0;
}

// Compares field by field instead of whole records, because each layout drops or rewrites some
// fields. own_pn is worked out by the caller before runHandler receives the record.
void expectCarried(const Personality& sent, const Personality& got, const Target& t, bool own_pn,
                   const HandlerRun& run, const std::string& where) {
  SCOPED_TRACE(where);
  bool standard = t.model == RadioModel::Standard2 || t.model == RadioModel::Standard8;
  bool consolidated = t.model == RadioModel::Consolidated;
  EXPECT_EQ(got.radio_type, t.radio_type);
  EXPECT_EQ(got.plus_installed, standard ? 0 : 1);
  EXPECT_EQ(got.band, sent.band);
  EXPECT_EQ(got.cct_steps, sent.cct_steps);
  EXPECT_EQ(got.alt_ref_osc, sent.alt_ref_osc);
  EXPECT_EQ(got.alt_control, consolidated ? 0 : sent.alt_control);
  EXPECT_EQ(got.backlight, sent.backlight);
  EXPECT_EQ(fieldText(got.last_programmed), fieldText(sent.last_programmed));
  // Other radios carry the alert beep alone; the 2-channel Consolidated radio returns all three
  // option bits.
  std::uint16_t options = sent.option_bits & OPT_ALERT_BEEP;
  if (consolidated && sent.radio_type == 0) options = sent.option_bits & 7;
  EXPECT_EQ(got.option_bits, options);
  int count = channelsInUse(sent, run.n);
  // The Standard header has no place for the scan, home, emergency, A.N.I. and dial fields, so
  // they are not compared for it.
  if (!standard) {
    EXPECT_EQ(got.scan_ptt_hang, sent.scan_ptt_hang);
    EXPECT_EQ(got.scan_tonegate, sent.scan_tonegate);
    EXPECT_EQ(got.scan_tx_receive, sent.scan_tx_receive);
    EXPECT_EQ(got.scan_hang_tenths, sent.scan_hang_tenths);
    EXPECT_EQ(got.scan_prog_mode, sent.scan_prog_mode);
    // Select mode stores channel 1 whatever was chosen: mode 2 with priority channel 9 comes back
    // as 1.
    EXPECT_EQ(got.priority1_channel, sent.scan_prog_mode == 2 ? 1 : sent.priority1_channel);
    EXPECT_EQ(got.home_channel, sent.home_channel);
    EXPECT_EQ(got.home_enabled, sent.home_enabled);
    EXPECT_EQ(got.emergency_enabled, sent.emergency_enabled);
    EXPECT_EQ(got.emergency_beep, sent.emergency_beep);
    EXPECT_EQ(got.monitor_squelch, sent.monitor_squelch);
    EXPECT_EQ(got.tonegate_auto, sent.tonegate_auto);
    EXPECT_EQ(got.ani_at_end, sent.ani_at_end);
    EXPECT_EQ(got.ani_end_beep, sent.ani_end_beep);
    EXPECT_EQ(got.priority1_beep, sent.priority1_beep);
    EXPECT_EQ(got.tq4_alert_beep, sent.tq4_alert_beep);
    EXPECT_EQ(got.tq4_beep_volume, sent.tq4_beep_volume);
    EXPECT_EQ(got.tq4_powerup_monitor, sent.tq4_powerup_monitor);
    EXPECT_EQ(got.ani_code, sent.ani_code);
    EXPECT_EQ(got.ani_delay_steps, sent.ani_delay_steps);
    EXPECT_EQ(got.emergency_repeats, sent.emergency_repeats);
    EXPECT_EQ(got.emergency_gap, sent.emergency_gap);
    // The image has room for three DialRecords.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(got.dial_table[k].digits, sent.dial_table[k].digits) << "dial " << k;
      EXPECT_EQ(got.dial_table[k].start_gap_ms, sent.dial_table[k].start_gap_ms);
      EXPECT_EQ(got.dial_table[k].digit_len_ms, sent.dial_table[k].digit_len_ms);
      EXPECT_EQ(got.dial_table[k].gap_ms, sent.dial_table[k].gap_ms);
    }
  }
  // Notes which Type-Q4 tables a carried channel uses in the not-KT format. The table flags and
  // the fourth tone checked after the loop depend on it.
  std::array<bool, 2> table_used{};
  for (int i = 0; i < 16; ++i) {
    const ChannelEntry& s = sent.channels[i];
    const ChannelEntry& g = got.channels[i];
    SCOPED_TRACE("channel " + std::to_string(i + 1));
    if (i >= count) {
      EXPECT_EQ(g, ChannelEntry{});
      continue;
    }
    EXPECT_NEAR(g.rx_mhz, s.rx_mhz, 1e-9);
    EXPECT_NEAR(g.tx_mhz, s.tx_mhz, 1e-9);
    // A channel without a frequency is stored as zero bytes, which leave no divider to tell the
    // raster from.
    if (s.rx_mhz != 0) {
      EXPECT_EQ(g.rx_5k_raster, s.rx_5k_raster);
    }
    if (s.tx_mhz != 0) {
      EXPECT_EQ(g.tx_5k_raster, s.tx_5k_raster);
    }
    EXPECT_EQ(g.rx_tg_kind, s.rx_tg_kind);
    EXPECT_EQ(g.rx_tg_value, s.rx_tg_value);
    EXPECT_EQ(g.tx_tg_kind, s.tx_tg_kind);
    EXPECT_EQ(g.tx_tg_value, s.tx_tg_value);
    EXPECT_EQ(g.ste, s.ste);
    EXPECT_EQ(g.dtmf, s.dtmf);
    EXPECT_EQ(g.ani, standard ? 0 : s.ani);
    EXPECT_EQ(g.busy_lockout, standard ? 0 : s.busy_lockout);
    EXPECT_EQ(g.power_bits & PWR_LOW, s.power_bits & PWR_LOW);
    EXPECT_EQ((g.power_bits & PWR_XTAL) != 0, expectedXtal(sent, s, t, own_pn));
    // The format belongs to the table the channel points to, not to the channel.
    bool not_kt = (s.tq4_table == 0 ? sent.tq4_table1_not_kt : sent.tq4_table2_not_kt) != 0;
    // Super counts only in the KT format and quick only outside it, so a bit of the wrong format
    // does not make the decode active.
    bool any = s.tq4_individual || s.tq4_group || (not_kt ? s.tq4_quick : s.tq4_super);
    // A Standard radio keeps the table choice only with an active decode. A not-KT channel with
    // just tq4_super set therefore comes back with table 0.
    bool carried = !standard || any;
    EXPECT_EQ(g.tq4_individual, s.tq4_individual);
    EXPECT_EQ(g.tq4_table, carried ? s.tq4_table : 0);
    EXPECT_EQ(g.tq4_group, carried ? s.tq4_group : 0);
    EXPECT_EQ(g.tq4_super, carried && !not_kt ? s.tq4_super : 0);
    EXPECT_EQ(g.tq4_quick, carried && not_kt ? s.tq4_quick : 0);
    if (carried && not_kt) table_used[s.tq4_table] = true;
  }
  // The format travels only in the channels' Type-Q4 bytes, so a not-KT table that no carried
  // channel uses comes back as KT.
  EXPECT_EQ(got.tq4_table1_not_kt, table_used[0] ? 1 : 0);
  EXPECT_EQ(got.tq4_table2_not_kt, table_used[1] ? 1 : 0);
  for (int table = 0; table < 2; ++table) {
    const auto& st = table == 0 ? sent.tq4_table1_tones : sent.tq4_table2_tones;
    const auto& gt = table == 0 ? got.tq4_table1_tones : got.tq4_table2_tones;
    for (int k = 0; k < 4; ++k) {
      // A table in use as not-KT is expected to come back without its fourth tone.
      double want = k == 3 && table_used[table] ? 0.0 : st[k];
      if (toneLost(run.toSend(), standard, table, k)) want = 0.0;
      // The tolerance is relative: 0.01 Hz at 1000 Hz, and none for a missing tone, which must be
      // exactly 0.
      EXPECT_NEAR(gt[k], want, want * 1e-5) << "table " << table + 1 << " tone " << k;
    }
  }
}

class RoundTrip : public ::testing::TestWithParam<Target> {};

TEST_P(RoundTrip, DecodingTheImageGivesBackEveryCarriedField) {
  const Target& t = GetParam();
  // Capacities stay below 17, so the factor gives every target its own seed. A fixed seed makes a
  // failing iteration repeatable.
  Gen g(1234u + static_cast<unsigned>(t.model) * 17u + static_cast<unsigned>(t.capacity));
  for (int iteration = 0; iteration < 300; ++iteration) {
    // Cycles through the bands, 60 records for each.
    int band = iteration % 5;
    Personality p = randomRecord(g, t, band);
    bool own_pn = p.radio_type < 2 && p.plus_installed == 0;
    const DispatchCase* c = findDispatchCase(t.model, t.capacity, p);
    // ASSERT rather than EXPECT, since c is dereferenced next.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->handler, 0);
    RadioTarget target;
    target.model = t.model;
    target.capacity = t.capacity;
    HandlerRun run = runHandler(p, *c, target);
    Personality got;
    personalityFromRead(run.toSend(), t.model_code, t.version, t.variant15, got);
    // Applied to the decoded record before the comparison, so the test covers the result of
    // reading followed by saving.
    cleanTxTonesAtSaving(got);
    expectCarried(p, got, t, own_pn, run, std::string(t.name) + " #" + std::to_string(iteration));
    // Stops at the first bad record, as its name and number in the trace are enough to find it.
    if (HasFailure()) return;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Consolidated 16"
// becomes "Consolidated_16".
std::string targetName(const ::testing::TestParamInfo<Target>& param) {
  std::string n = param.param.name;
  for (char& ch : n) {
    if (ch == ' ') ch = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, RoundTrip, ::testing::ValuesIn(TARGETS), targetName);


}  // namespace
}  // namespace mrqp
