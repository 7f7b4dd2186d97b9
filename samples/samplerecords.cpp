/*
 * Builds three sample records in memory and collects the refusals of the channel checks. Each
 * builder starts from newPersonality, sets radio-wide values and channel options directly in the
 * record, then lets a Typist enter the channels through an editor page. Options are set before the
 * typing because the page is loaded from the record and saved back to it. A refusal does not stop
 * the work: it adds a line to the shared errors list, and the caller must look there before using
 * the records.
 */
#include "samplerecords.h"

#include <cstdlib>
#include <string_view>

#include "channelchecks.h"
#include "editorstate.h"

namespace mrqp {

namespace {

// An empty text is a field left blank, such as the transmit frequency of a receive-only channel.
// The views do not own their characters; here they point at string literals.
struct ChannelText {
  int number;  // 1-based
  std::string_view tx, rx, txTg, rxTg;
};

// Types one channel as a user would on the channel screen: transmit frequency, receive
// frequency, transmit Tonegate, receive Tonegate, each field stored and then checked.
class Typist {
 public:
  // Keeps references to the record and the error list, so both must outlive the Typist. The band
  // limits must agree with the band given to newPersonality, since the record does not supply them
  // here.
  Typist(Personality& p, BandLimits band, std::string_view sample, std::vector<std::string>& errors)
      : p_(p), band_(band), sample_(sample), errors_(errors) {}

  void channel(const ChannelText& c) {
    // Channel numbers count from 1, pages and rows from 0. Channel 1 is row 0 of page 0, and
    // channel CHANNEL_ROWS + 1 is row 0 of page 1.
    e_.currentPage = (c.number - 1) / CHANNEL_ROWS;
    loadPage(e_, p_);
    const int row = (c.number - 1) % CHANNEL_ROWS;
    ChannelRow& r = e_.rows[static_cast<std::size_t>(row)];
    ChannelEdit edit{p_, e_, inUse_, row};
    r.tx_mhz = number(c.tx);
    expect(txFrequencyCheck(edit, c.tx, false, band_), c, "transmit frequency");
    r.rx_mhz = number(c.rx);
    expect(rxFrequencyCheck(edit, c.rx, false, band_), c, "receive frequency");
    store(r.tx_tg, c.txTg);
    CheckResult tx = tonegateCheck(edit, true, c.txTg, false, answered_);
    // When the check asks about the transmit default, the answer given is false. It is applied
    // before the receive side is checked, because that check is handed the same answered_ array.
    if (tx.askTxDefault) applyTxDefaultAnswer(c.number - 1, false, overrides_, answered_);
    expect(tx, c, "transmit Tonegate");
    store(r.rx_tg, c.rxTg);
    expect(tonegateCheck(edit, false, c.rxTg, false, answered_), c, "receive Tonegate");
    // The page is saved even after a refusal, so a record can hold refused values; the errors list
    // is what marks it.
    savePage(e_, p_);
  }

 private:
  // The copy supplies the terminating NUL that strtod needs and a view does not promise. Empty
  // text gives 0.0, which is how a blank frequency is stored.
  static double number(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }
  static void store(char (&field)[TG_TEXT_WIDTH + 1], std::string_view text) {
    // Writes the whole field, so nothing of an earlier text remains. Longer text is cut to
    // TG_TEXT_WIDTH characters and the last position is NUL in every case.
    for (std::size_t i = 0; i <= TG_TEXT_WIDTH; ++i) field[i] = i < text.size() && i < TG_TEXT_WIDTH ? text[i] : '\0';
  }
  // Builds entries such as "FIRE1 channel 3: receive Tonegate" and carries on, so one run shows
  // all refusals.
  void expect(const CheckResult& r, const ChannelText& c, const char* what) {
    if (!r.accepted)
      errors_.push_back(std::string(sample_) + " channel " + std::to_string(c.number) + ": " + what);
  }

  Personality& p_;
  EditorState e_;
  // These arrays and the overrides string last as long as the Typist, so what one channel leaves
  // in them is there for the next. A new sample needs a new Typist.
  std::array<bool, CHANNEL_COUNT> inUse_{};
  std::array<bool, CHANNEL_COUNT> answered_{};
  std::string overrides_ = std::string(CHANNEL_COUNT, 'F');
  BandLimits band_;
  std::string_view sample_;
  std::vector<std::string>& errors_;
};

void dial(DialEntry& d, std::string_view digits, std::int16_t start, std::int16_t length,
          std::int16_t gap) {
  setFieldText(d.digits, digits);
  d.start_gap_ms = start;
  d.digit_len_ms = length;
  d.gap_ms = gap;
}

// Replaces the whole of power_bits, not just the low-power bit.
void options(ChannelEntry& ch, std::uint8_t ste, std::uint8_t dtmf, std::uint8_t ani,
             std::uint8_t power) {
  ch.ste = ste, ch.dtmf = dtmf, ch.ani = ani, ch.power_bits = power;
}

// A 3-16 channel PLUS radio on VHF 150-174 with every screen filled in.
Personality fire1(std::vector<std::string>& errors) {
  // The arguments are the radio type, the PLUS flag and the band index; index 1 is the 150 to 174
  // band, matching the limits given to the Typist below.
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.scan_hang_tenths = 30.0f;
  p.scan_prog_mode = 1;  // fixed, priority channel 1
  p.priority1_channel = 0;
  p.home_enabled = 1;
  p.home_channel = 0;
  p.emergency_enabled = 1;
  p.monitor_squelch = 1;
  p.tonegate_auto = 1;
  p.ani_at_end = 1;
  p.ani_code = 1204;
  p.emergency_repeats = 3;
  p.emergency_gap = 5;
  p.tq4_table1_not_kt = 0;
  p.tq4_table2_not_kt = 1;  // table 2 has no tone D
  p.tq4_table1_tones = {1031.0, 1203.0, 1370.0, 1600.0};
  p.tq4_table2_tones = {600.0, 750.0, 900.0, 0.0};
  dial(p.dial_table[0], "911", 300, 100, 100);
  dial(p.dial_table[1], "*5550142", 200, 100, 100);
  setFieldText(p.last_programmed, "04/18/25");
  setFieldText(p.software_rev, "14");
  setFieldText(p.user_text[0], "COUNTY FIRE DISTRICT 1");
  setFieldText(p.user_text[1], "ENGINE 12 - FRONT CAB MOBILE");
  setFieldText(p.user_text[2], "CH 1-2 DISPATCH, 3 TAC, 4 MUTUAL");
  setFieldText(p.user_text[3], "INSTALLED BY RADIO SHOP 04/2025");
  // Options first (the channel screen keeps them in its rows): STE everywhere, DTMF on
  // channel 1, A.N.I. on 1-3, low power on 3; Type-Q4 decodes on channels 1 (table 1:
  // individual, group, super) and 2 (table 2: individual, quick), which take no busy
  // lock-out.
  for (int c = 0; c < 6; ++c) options(p.channels[static_cast<std::size_t>(c)], 1, c == 0, c < 3, c == 2 ? PWR_LOW : 0);
  ChannelEntry& ch1 = p.channels[0];
  ch1.tq4_individual = 1, ch1.tq4_group = 1, ch1.tq4_super = 1;
  ChannelEntry& ch2 = p.channels[1];
  // tq4_table counts from 0, so 1 selects the second table, whose not-KT flag is set above. That
  // is why this channel uses quick and channel 1 uses super.
  ch2.tq4_table = 1, ch2.tq4_individual = 1, ch2.tq4_quick = 1;
  Typist t(p, {150.0f, 174.0f}, "FIRE1", errors);
  t.channel({1, "154.430", "154.430", "156.7", "156.7"});
  t.channel({2, "154.280", "154.280", "023", "023"});
  t.channel({3, "153.830", "154.160", "I051", "I051"});
  // With no transmit frequency or transmit Tonegate typed, 0.0 is stored for the one and an empty
  // text for the other.
  t.channel({4, "", "154.2625", "", "88.5"});
  t.channel({5, "155.340", "155.340", "103.5", "246"});
  t.channel({6, "151.175", "151.175", "", ""});
  return p;
}

// An 8-channel radio without PLUS on UHF 440-470.
Personality patrol(std::vector<std::string>& errors) {
  Personality p = newPersonality(RT_EIGHT_CHANNEL, 0, 3);
  p.cct_steps = 8;  // 120 s
  setFieldText(p.user_text[0], "CITY PATROL UNIT 7");
  setFieldText(p.user_text[1], "1 DISPATCH  2 CAR-CAR  3-4 RPT");
  p.channels[1].power_bits = PWR_LOW;
  Typist t(p, {440.0f, 470.0f}, "PATROL", errors);
  t.channel({1, "453.100", "458.100", "131.8", "131.8"});
  t.channel({2, "453.300", "453.300", "131.8", "131.8"});
  t.channel({3, "460.0125", "465.0125", "025", "025"});
  t.channel({4, "460.125", "465.125", "I025", "I025"});
  t.channel({5, "462.550", "462.550", "67.0", ""});
  t.channel({6, "", "453.900", "", "076"});
  return p;
}

// A 2-channel PLUS radio on VHF 136-153, without an A.N.I. code.
Personality twoch(std::vector<std::string>& errors) {
  Personality p = newPersonality(RT_TWO_CHANNEL, 1, 0);
  // The report prints an A.N.I. code of 0 as "None".
  p.ani_code = 0;
  setFieldText(p.user_text[0], "PUBLIC WORKS TRUCK 3");
  p.channels[0].ste = 1;
  Typist t(p, {136.0f, 153.0f}, "TWOCH", errors);
  t.channel({1, "146.520", "146.520", "100.0", "100.0"});
  t.channel({2, "147.840", "147.240", "I155", "I155"});
  return p;
}

}  // namespace

// The three builders append to the same list, and the records are returned whether or not it
// stayed empty.
std::vector<SampleRecord> sampleRecords(std::vector<std::string>& errors) {
  std::vector<SampleRecord> out;
  out.push_back({"FIRE1.MQP", fire1(errors)});
  out.push_back({"PATROL.MQP", patrol(errors)});
  out.push_back({"TWOCH.MQP", twoch(errors)});
  return out;
}

}  // namespace mrqp
