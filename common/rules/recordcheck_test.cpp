// The whole-record check over records built by hand: a clean 3-16 channel VHF record, then
// one broken rule of the channel or a radio-wide screen at a time, each with the editor's
// message, its field and whether the editor refuses, advises or lets Ctrl-E through.

#include "recordcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "channelchecks.h"
#include "optionchecks.h"

namespace mrqp {

// GoogleTest finds this by the namespace of Finding, so it has to stand in mrqp itself; inside the
// unnamed namespace below it would not be found, and a failed comparison would not print the
// readable line.
void PrintTo(const Finding& f, std::ostream* os) { *os << '"' << findingLine(f) << '"'; }

namespace {

constexpr FindingKind REFUSED = FindingKind::REFUSAL;
constexpr FindingKind ADVISED = FindingKind::ADVICE;
constexpr FindingKind CTRL_E = FindingKind::EXTENDED;

// Builds an expected channel finding. The channel is 1-based as in Finding, and the screen stays
// empty, because the comparison includes it.
Finding at(int channel, std::string field, std::string text, FindingKind kind = REFUSED) {
  return Finding{channel, {}, std::move(field), std::move(text), kind};
}

// Builds an expected finding of a radio-wide screen, whose channel is 0.
Finding on(std::string_view screen, std::string field, std::string text,
           FindingKind kind = REFUSED) {
  return Finding{0, screen, std::move(field), std::move(text), kind};
}

// Puts the two lines of a notice together with one blank, as noticeText does.
std::string joined(std::string_view a, std::string_view b) {
  return std::string(a) + " " + std::string(b);
}

// The value is in tenths of a hertz, so 1000 is 100.0 Hz. The stored text is not touched, since
// checkRecord rebuilds it from kind and value before judging.
void tone(ChannelEntry& ch, bool transmit, std::uint16_t value) {
  (transmit ? ch.tx_tg_kind : ch.rx_tg_kind) = TG_TONE;
  (transmit ? ch.tx_tg_value : ch.rx_tg_value) = value;
}

// 3-16 channel PLUS radio, VHF 150-174; channel 1 a 151.805 MHz simplex channel with a
// 100.0 Hz tone both ways (value 1000), STE on; channel 2 a 6.25 kHz raster pair without
// Tonegates. Every other value is the New record's.
Personality cleanRecord(std::uint16_t type = RT_SCAN, std::uint8_t plus = 1,
                        std::uint16_t band = 1) {
  // The cases rely on this record giving no findings of its own, which the case "Clean" proves. A
  // change here that breaks a rule would make nearly the whole suite fail.
  Personality p = newPersonality(type, plus, band);
  ChannelEntry& one = p.channels[0];
  one.tx_mhz = one.rx_mhz = 151.805;
  one.tx_5k_raster = one.rx_5k_raster = 1;
  tone(one, true, 1000);
  tone(one, false, 1000);
  one.ste = 1;
  ChannelEntry& two = p.channels[1];
  two.tx_mhz = 154.2625;
  two.rx_mhz = 159.00625;
  return p;
}

struct RecordCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its suite.
  const char* name;
  // Changes a fresh clean record in place, so a case states just what differs from it.
  std::function<void(Personality&)> breakRule;
  // The complete list in report order; an empty one states that the change must not be reported.
  std::vector<Finding> expected;
};

// Carries no state of its own. Both TEST_P bodies below run for each case of both suites, so a new
// case is tested for its message and for its field.
class RecordCheck : public ::testing::TestWithParam<RecordCase> {};

// Compares whole lists, so an extra finding, a different order or a wrong kind fails just as a
// wrong message does.
TEST_P(RecordCheck, FindsTheBrokenRuleWithTheEditorsMessage) {
  const RecordCase& k = GetParam();
  Personality p = cleanRecord();
  k.breakRule(p);
  EXPECT_EQ(checkRecord(p), k.expected);
}

// Each finding names a field the editor can take the cursor to, on the finding's own screen.
TEST_P(RecordCheck, EachFindingNamesAFieldOfItsScreen) {
  const RecordCase& k = GetParam();
  Personality p = cleanRecord();
  k.breakRule(p);
  // Cases that expect nothing pass here without a comparison; the test above is the one that holds
  // them to an empty list.
  for (const Finding& f : checkRecord(p)) {
    const FieldPlace place = findingPlace(f);
    EXPECT_NE(place.field, RecordField::NONE) << findingLine(f);
    // Guards against a name that exists on another screen: the field must lead back to the screen
    // the finding was reported on.
    EXPECT_EQ(fieldScreen(place.field), f.channel != 0 ? SCREEN_CHANNELS : f.screen)
        << findingLine(f);
  }
}

// Takes the channel number as the user sees it, 1 to 16, so the cases read like the messages they
// expect. 0 would wrap to a huge index.
ChannelEntry& ch(Personality& p, int number) {
  return p.channels[static_cast<std::size_t>(number - 1)];
}

// Not equal to 0.0, so the check does not treat the field as empty; it is printed as text and
// refused as not numeric.
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Cases for the channel columns, each expecting findings with a channel number. Where a limit has
// a Ctrl-E margin, one case lies inside it and one beyond: 149.0 MHz is let through with Ctrl-E,
// 139.0 MHz is not, and 250.0 Hz is let through while 260.0 Hz is not.
INSTANTIATE_TEST_SUITE_P(
    ChannelScreen, RecordCheck,
    ::testing::Values(
        RecordCase{"Clean", [](Personality&) {}, {}},
        RecordCase{"OffRaster", [](Personality& p) { ch(p, 1).tx_mhz = 151.8051; },
                   {at(1, "Tx Frequency", "Incorrect channel spacing.")}},
        RecordCase{"BelowBandWithinCtrlE", [](Personality& p) { ch(p, 2).rx_mhz = 149.0; },
                   {at(2, "Rx Frequency", "Frequency is out of range.", CTRL_E)}},
        RecordCase{"BelowBandBeyondCtrlE", [](Personality& p) { ch(p, 2).tx_mhz = 139.0; },
                   {at(2, "Tx Frequency", "Frequency is out of range.")}},
        RecordCase{"NotANumber", [](Personality& p) { ch(p, 2).tx_mhz = NOT_A_NUMBER; },
                   {at(2, "Tx Frequency", "Invalid data. Please enter numeric data.")}},
        RecordCase{"AltRefOscAdvice",
                   [](Personality& p) { ch(p, 2).rx_mhz = 153.6; },  // 153.585 + 15 kHz
                   {at(2, "Rx Frequency",
                       "Select alternate REF.OSC (Option F7) for this frequency set", ADVISED)}},
        RecordCase{"TransmitWithoutReceive", [](Personality& p) { ch(p, 2).rx_mhz = 0.0; },
                   {at(2, "Rx Frequency",
                       "Invalid TX/RX frequency pair. Please enter RX frequency.")}},
        RecordCase{"ToneAboveStandardWithinCtrlE",
                   [](Personality& p) { tone(ch(p, 1), true, 2500); },  // 250.0 Hz
                   {at(1, "Tx Tonegate",
                       "WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz", CTRL_E)}},
        RecordCase{"ToneBeyondCtrlE", [](Personality& p) { tone(ch(p, 1), false, 2600); },
                   {at(1, "Rx Tonegate",
                       "WARNING ! Standard T.G frequency are 67.0 Hz - 210.7 Hz")}},
        RecordCase{"TextOfNoKind",
                   [](Personality& p) {
                     // With no kind there is no value to rebuild the text from, so the stored text
                     // itself reaches the Tonegate check. This covers a record whose text
                     // contradicts its kind.
                     ch(p, 2).tx_tg_kind = TG_NONE;
                     setFieldText(ch(p, 2).tx_tg_text, "x23");
                   },
                   {at(2, "Tx Tonegate", "Invalid tonegate entered")}},
        RecordCase{"CodeWithoutValue",
                   [](Personality& p) {
                     ch(p, 2).rx_tg_kind = TG_CODE;  // reads back as 000
                     ch(p, 2).rx_tg_value = 0;
                   },
                   {at(2, "Rx Tonegate", "Invalid tonegate entered")}},
        RecordCase{"InvertedCodeWithoutValue",
                   [](Personality& p) {
                     // Unlike the plain code above, this one is refused without a notice, with
                     // Enter and with Ctrl-E, so the finding carries the fixed text and is a
                     // refusal.
                     ch(p, 2).tx_tg_kind = TG_INVERTED_CODE;  // reads back as I000
                     ch(p, 2).tx_tg_value = 0;
                   },
                   {at(2, "Tx Tonegate", "Refused without a message.")}},
        RecordCase{"SteWithoutTonegates", [](Personality& p) { ch(p, 2).ste = 1; },
                   {at(2, "STE", "STE does not operate properly without RX and TX T.Gs",
                       ADVISED)}},
        RecordCase{"AniWithoutCode",
                   [](Personality& p) {
                     // A code of 0 counts as not programmed, so choosing ANI on a channel is
                     // refused at the channel, while the A.N.I. screen itself has no complaint
                     // about the 0.
                     p.ani_code = 0;
                     ch(p, 1).ani = 1;
                   },
                   {at(1, "ANI", "Can not make selection. ANI is not programmed.")}},
        RecordCase{"BusyWithGroupDecode",
                   [](Personality& p) {
                     // The tones a group decode needs are present, so the lock-out is the only
                     // thing wrong. It is found twice, by the Bsy column's own check and by the
                     // decode check, and both findings stay because their texts differ.
                     p.tq4_table1_tones = {1031.0, 0.0, 0.0, 1600.0};  // A and D, KT format
                     ch(p, 1).tq4_group = 1;
                     ch(p, 1).busy_lockout = 1;
                   },
                   {at(1, "Bsy", "T-Q4 enabled on this channel, busy not allowed"),
                    at(1, "Bsy", "Tx Busy lock-out already enabled on this channel.")}},
        RecordCase{"IndividualWithoutTones", [](Personality& p) { ch(p, 1).tq4_individual = 1; },
                   {at(1, "Ind", "Tone A and B should be programmed in Table 1 (F6 - Tone).")}},
        RecordCase{"SuperWithoutTonesOfTable2",
                   [](Personality& p) {
                     // The table number is 0-based: 1 selects Table 2, as the expected message
                     // shows.
                     ch(p, 2).tq4_table = 1;
                     ch(p, 2).tq4_super = 1;
                   },
                   {at(2, "Spr", "Tone C and D are not programmed in Table 2 (F6 - Tone).")}},
        RecordCase{"QuickWithoutToneB",
                   [](Personality& p) {
                     // Quick counts as a decode only in a table that is not KT. The next case sets
                     // the same flag with a KT table and expects nothing.
                     p.tq4_table1_not_kt = 1;
                     ch(p, 1).tq4_quick = 1;
                   },
                   {at(1, "Qck", "Tone B should be programmed in Table 1 (F6 - Tone).")}},
        RecordCase{"QuickOfAKtTableIsNotADecode",
                   [](Personality& p) { ch(p, 1).tq4_quick = 1; }, {}},
        RecordCase{"GroupNotKtWithoutTones",
                   [](Personality& p) {
                     // The format of the table decides which tones a group needs: C and B here, A
                     // and D in a KT table, as the next case shows.
                     p.tq4_table2_not_kt = 1;
                     ch(p, 1).tq4_table = 1;
                     ch(p, 1).tq4_group = 1;
                   },
                   {at(1, "Grp", "Tone C and B should be programmed in Table 2 (F6 - Tone).")}},
        RecordCase{"TwoDecodesTwoMessages",
                   [](Personality& p) {
                     // Each decode is judged by itself, so the missing tones are reported at both
                     // columns, Ind before Grp, though one channel holds both.
                     ch(p, 1).tq4_individual = 1;
                     ch(p, 1).tq4_group = 1;
                   },
                   {at(1, "Ind", "Tone A and B should be programmed in Table 1 (F6 - Tone)."),
                    at(1, "Grp", "Tone A and D should be programmed in Table 1 (F6 - Tone).")}},
        RecordCase{"DecodeOnAnEmptyChannel", [](Personality& p) { ch(p, 16).tq4_individual = 1; },
                   {at(16, "Ind",
                       "Tone A and B should be programmed in Table 1 (F6 - Tone).")}}),
    [](const auto& param) { return std::string(param.param.name); });

// Runs the same two tests over the screens that belong to the radio as a whole. Many values lie
// right at a limit: 288.4 Hz where 288.5 is the lowest, code 16384 where 16383 is the highest, 16
// where 15 is.
INSTANTIATE_TEST_SUITE_P(
    RadioWideScreens, RecordCheck,
    ::testing::Values(
        RecordCase{"TimerAbove225", [](Personality& p) { p.cct_steps = 16; },
                   {on(SCREEN_RADIO_OPTIONS, "Carrier Control Timer",
                       "CCT range is 0 to 225 seconds")}},
        RecordCase{"NegativeTimer", [](Personality& p) { p.cct_steps = -1; },
                   {on(SCREEN_RADIO_OPTIONS, "Carrier Control Timer",
                       "Invalid data. Please enter numeric data.")}},
        RecordCase{"AltRefOscSelected", [](Personality& p) { p.alt_ref_osc = 1; },
                   {on(SCREEN_RADIO_OPTIONS, "Standard REF. OSC",
                       "Alt REF.OSC is selected. Be sure Alt REF.OSC is installed.", ADVISED)}},
        RecordCase{"ToneBelowRange", [](Personality& p) { p.tq4_table1_tones[0] = 288.4; },
                   {on(SCREEN_TONE_TABLE, "Table 1 Tone A",
                       "Valid range is 288.5 Hz to 2400.0 Hz")}},
        RecordCase{"HiddenToneDNotJudged",
                   [](Personality& p) {
                     // Tone D is not shown for a table that is not KT. 5000.0 Hz is far above the
                     // 2400.0 Hz limit, so it would be reported if the hidden field were judged.
                     p.tq4_table2_not_kt = 1;
                     p.tq4_table2_tones[3] = 5000.0;
                   },
                   {}},
        RecordCase{"AniCodeTooLarge", [](Personality& p) { p.ani_code = 16384; },
                   {on(SCREEN_ANI, "A.N.I. Code", "Maximum value is 16383")}},
        RecordCase{"AniDelayTooLong", [](Personality& p) { p.ani_delay_steps = 21; },
                   {on(SCREEN_ANI, "PTT A.N.I. Delay (msec)", "Enter value between 0 and 2000")}},
        RecordCase{"EmergencyWithoutRepeats",
                   [](Personality& p) {
                     // Switches the emergency rows on, without which neither value is judged. 0
                     // and 16 lie just outside the range 1 to 15 on either side, and each field
                     // gets its own finding.
                     p.emergency_enabled = 1;
                     p.emergency_repeats = 0;
                     p.emergency_gap = 16;
                   },
                   {on(SCREEN_ANI, "How many repeat xmits", "Value is not between 1 and 15"),
                    on(SCREEN_ANI, "Delay between repeats", "Value is not between 1 and 15")}},
        RecordCase{"EmergencyOffNotJudged", [](Personality& p) { p.emergency_repeats = 0; }, {}},
        RecordCase{"HomeChannelUnused",
                   [](Personality& p) {
                     p.home_enabled = 1;
                     p.home_channel = 2;  // channel 3 has no receive frequency
                   },
                   {on(SCREEN_ANI, "Home Channel",
                       "Invalid Home Channel. Try a different channel.")}},
        RecordCase{"DialDigitsWithStar",
                   [](Personality& p) {
                     // The star is the only fault: the times below are multiples of 100 from 100
                     // to 5000 and add no findings.
                     setFieldText(p.dial_table[0].digits, "1*2");
                     p.dial_table[0].start_gap_ms = 300;
                     p.dial_table[0].digit_len_ms = 100;
                     p.dial_table[0].gap_ms = 100;
                   },
                   {on(SCREEN_DIALING, "location 1 Number",
                       "Invalid data. Please enter numeric data")}},
        RecordCase{"DialTimes",
                   [](Personality& p) {
                     // Location 2 has one time off the 100 ms steps (250), one below the range
                     // (50) and a good one (300), so two findings are expected from it, in field
                     // order.
                     setFieldText(p.dial_table[1].digits, "911");
                     p.dial_table[1].start_gap_ms = 250;
                     p.dial_table[1].digit_len_ms = 50;
                     p.dial_table[1].gap_ms = 300;
                     // 6000 is above the 5000 ms limit. In a location without a number the editor
                     // refuses it silently, so the fixed text is expected instead of the range
                     // message.
                     p.dial_table[2].gap_ms = 6000;  // an empty location
                   },
                   {on(SCREEN_DIALING, "location 2 Start Gap", "Value is not divisable by 100"),
                    on(SCREEN_DIALING, "location 2 Digit Length",
                       "Valid range is 100 msec to 5000 msec"),
                    on(SCREEN_DIALING, "location 3 Gap Length", "Refused without a message.")}},
        RecordCase{"NoHangTime", [](Personality& p) { p.scan_hang_tenths = 0.0f; },
                   {on(SCREEN_SCAN, "Scan Hang Time (seconds)",
                       "Incorrect Hang Time value. Enter between 0.3 and 5.0 sec")}},
        RecordCase{"FixedModeWithoutPriorityChannel",
                   [](Personality& p) { p.scan_prog_mode = SCAN_FIXED; },
                   {on(SCREEN_SCAN, "Priority 1 is Channel",
                       "Invalid Priority 1 Channel. Try a different channel.")}},
        RecordCase{"FixedModeOnAnEmptyRecord",
                   [](Personality& p) {
                     // Without a channel in use there is no priority channel to choose, so the
                     // message comes as advice and does not hold the user on the screen. The case
                     // before has channels in use and expects a refusal.
                     p.channels = {};
                     p.scan_prog_mode = SCAN_FIXED;
                   },
                   {on(SCREEN_SCAN, "Priority 1 is Channel",
                       "Invalid Priority 1 Channel. Try a different channel.", ADVISED)}},
        RecordCase{"FixedModeWithPriorityChannel",
                   [](Personality& p) {
                     p.scan_prog_mode = SCAN_FIXED;
                     // Channel numbers are stored 0-based, so 1 means channel 2, which has a
                     // receive frequency in the clean record.
                     p.priority1_channel = 1;
                   },
                   {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A 2-channel radio without PLUS: ANI and busy lock-out cannot be set, its A.N.I., dialing
// and scan screens are never opened, and only its two channels are on screen, though the
// Type-Q4 check still judges all 16.
TEST(RecordCheckTwoChannel, JudgesWhatTheEditorOffers) {
  // Combines faults that must be reported with faults that must not, so the exact list below
  // proves both at once.
  Personality p = cleanRecord(RT_TWO_CHANNEL, 0, 1);
  ch(p, 1).ani = 1;
  ch(p, 2).busy_lockout = 1;
  // This and the next two values would be refused on a radio with the PLUS options: no hang time,
  // a gap above 5000 ms and a code above 16383. Here their screens do not open.
  p.scan_hang_tenths = 0.0f;
  p.dial_table[0].start_gap_ms = 6000;
  p.ani_code = 20000;
  // Out of the band, but on a row that a 2-channel radio does not show.
  ch(p, 3).tx_mhz = 139.0;
  // Reported although channel 5 is not on the screen, because the Type-Q4 check does not stop at
  // the radio's channels.
  ch(p, 5).tq4_individual = 1;
  EXPECT_EQ(checkRecord(p),
            (std::vector<Finding>{
                at(1, "ANI", joined(MSG_ANI_NO_PLUS, MSG_ANI_NO_PLUS_2)),
                at(2, "Bsy", joined(MSG_BUSY_NO_PLUS, MSG_BUSY_NO_PLUS_2)),
                at(5, "Ind", "Tone A and B should be programmed in Table 1 (F6 - Tone)."),
            }));
}

// Channel 3 of a 2-channel radio is not on its screen and not in the radio: a transmit
// frequency out of the band without its receive side, and A.N.I. and busy lock-out without
// the PLUS options, each refused on channel 2, are not judged there.
TEST(RecordCheckTwoChannel, ChannelThreeIsNotJudged) {
  // Starts from the good channel 2, so only the four changes below can cause findings.
  ChannelEntry broken = cleanRecord(RT_TWO_CHANNEL, 0, 1).channels[1];
  broken.tx_mhz = 139.0;
  broken.rx_mhz = 0.0;
  broken.ani = 1;
  broken.busy_lockout = 1;
  Personality on_two = cleanRecord(RT_TWO_CHANNEL, 0, 1);
  ch(on_two, 2) = broken;
  const std::vector<Finding> found = checkRecord(on_two);
  // Proves that the channel really is broken. Without it the second half could pass simply because
  // nothing was wrong with the entry.
  ASSERT_GE(found.size(), 3u);
  for (const Finding& f : found) EXPECT_EQ(f.channel, 2) << findingLine(f);
  Personality on_three = cleanRecord(RT_TWO_CHANNEL, 0, 1);
  ch(on_three, 3) = broken;
  // A second fault beyond the radio's channels, this time on the receive side, with a frequency
  // far outside the band.
  ch(on_three, 4).rx_mhz = 999.0;
  EXPECT_EQ(checkRecord(on_three), std::vector<Finding>{});
}

// UHF 440-470: the 12.5 kHz raster, and 5 kHz only with Ctrl-E.
TEST(RecordCheckUhf, FiveKilohertzOnlyWithCtrlE) {
  Personality p = newPersonality(RT_SCAN, 1, 3);
  // 460.0125 lies on the 12.5 kHz raster. 460.005 is a multiple of 5 kHz but not of 12.5 kHz, so
  // it needs Ctrl-E, and 460.0051 fits neither. Both sides get the same value, so each fault is
  // expected twice and the frequency pair rule has nothing to add.
  ch(p, 1).tx_mhz = ch(p, 1).rx_mhz = 460.0125;
  ch(p, 2).tx_mhz = ch(p, 2).rx_mhz = 460.005;
  ch(p, 3).tx_mhz = ch(p, 3).rx_mhz = 460.0051;
  EXPECT_EQ(checkRecord(p), (std::vector<Finding>{
                                at(2, "Tx Frequency", "Incorrect channel spacing.", CTRL_E),
                                at(2, "Rx Frequency", "Incorrect channel spacing.", CTRL_E),
                                at(3, "Tx Frequency", "Incorrect channel spacing."),
                                at(3, "Rx Frequency", "Incorrect channel spacing."),
                            }));
}

// A 3-16 channel record stored without the PLUS flag is opened with it, as the editor does.
TEST(RecordCheckOpening, ScanRadioHasPlus) {
  // The flag is passed as 0 on purpose. Busy lock-out is refused without PLUS, as the 2-channel
  // test shows, so an empty result means that checkRecord itself opened the record with the option
  // on.
  Personality p = cleanRecord(RT_SCAN, 0, 1);
  ch(p, 1).busy_lockout = 1;
  EXPECT_EQ(openedRecord(p).plus_installed, 1);
  EXPECT_TRUE(checkRecord(p).empty());
}

TEST(FindingPlace, TheFieldAndItsTableOrLocation) {
  struct Case {
    Finding finding;
    FieldPlace place;
    const char* text;
  };
  // Table and location numbers in the names count from 1, the index of a FieldPlace from 0:
  // "location 3" is index 2 and "Table 2" is index 1.
  const Case cases[] = {
      {at(16, "Rx Frequency", "x"), {RecordField::RX_FREQ, 0},
       "Channel Data Screen, channel 16, Rx Frequency"},
      {at(2, "Bsy", "x"), {RecordField::BUSY, 0}, "Channel Data Screen, channel 2, Bsy"},
      {on(SCREEN_DIALING, "location 3 Start Gap", "x"), {RecordField::DIAL_START_GAP, 2},
       "Automatic Dialing Table, location 3 Start Gap"},
      {on(SCREEN_DIALING, "location 1 Number", "x"), {RecordField::DIAL_NUMBER, 0},
       "Automatic Dialing Table, location 1 Number"},
      {on(SCREEN_TONE_TABLE, "Table 2 Tone D", "x"), {RecordField::TONE_D, 1},
       "Type-Q4 Tone Table, Table 2 Tone D"},
      {on(SCREEN_ANI, "Home Channel", "x"), {RecordField::HOME_CHANNEL, 0},
       "A.N.I. Options, Home Channel"},
      {on(SCREEN_SCAN, "Priority 1 is Channel", "x"), {RecordField::PRIORITY_CHANNEL, 0},
       "Scan Options, Priority 1 is Channel"},
      {on(SCREEN_RADIO_OPTIONS, "Carrier Control Timer", "x"), {RecordField::CCT, 0},
       "Radio Options, Carrier Control Timer"},
      // A label of another screen, or no field at all.
      {on(SCREEN_SCAN, "Home Channel", "x"), {}, "Scan Options, Home Channel"},
      {on(SCREEN_DIALING, "location 4 Number", "x"), {}, "Automatic Dialing Table, location 4 Number"},
      {at(1, "Xtal", "x"), {}, "Channel Data Screen, channel 1, Xtal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findingPlace(c.finding), c.place) << c.text;
    // The place text is put together from the finding's own strings, so it is also right for the
    // last three cases, whose names lead to no field.
    EXPECT_EQ(findingPlaceText(c.finding), c.text);
  }
}

TEST(FindingLine, NamesChannelOrScreenFieldAndMessage) {
  EXPECT_EQ(findingLine(at(2, "Bsy", "Tx Busy lock-out already enabled on this channel.")),
            "channel 2: Bsy: Tx Busy lock-out already enabled on this channel.");
  EXPECT_EQ(findingLine(on(SCREEN_SCAN, "Scan Hang Time (seconds)", "x", ADVISED)),
            "Scan Options: Scan Hang Time (seconds): x (advice)");
  EXPECT_EQ(findingLine(at(3, "Tx Frequency", "Frequency is out of range.", CTRL_E)),
            "channel 3: Tx Frequency: Frequency is out of range. (accepted with Ctrl-E)");
  EXPECT_EQ(findingsText({}), "No problems found.\n");
  // Neither advice nor a value that Ctrl-E lets through counts as a refusal, even when both are in
  // the list.
  EXPECT_FALSE(hasRefusal({at(1, "STE", "x", ADVISED), at(1, "Tx Frequency", "y", CTRL_E)}));
  EXPECT_TRUE(hasRefusal({at(1, "STE", "x", ADVISED), at(1, "Bsy", "y")}));
}

// What leaving a screen judges: the first refusal of that screen (of the page's channels on
// the channel data screen); advice and Ctrl-E values never hold the user back.
TEST(FirstRefusal, OfTheScreenOrTheChannelsOnThePage) {
  // The expectations refer to these entries by position, so inserting one means renumbering them.
  // The advice and the Ctrl-E value come first to show that they are passed over.
  const std::vector<Finding> findings = {
      at(2, "STE", "a", ADVISED),
      at(3, "Tx Frequency", "b", CTRL_E),
      at(10, "Bsy", "c"),
      on(SCREEN_SCAN, "Scan Hang Time (seconds)", "d", ADVISED),
      on(SCREEN_DIALING, "location 3 Start Gap", "e"),
      on(SCREEN_DIALING, "location 3 Digit Length", "f"),
  };
  EXPECT_EQ(firstRefusal(findings, SCREEN_CHANNELS), findings[2]);
  // The only channel refusal is on channel 10, outside 1 to 8, and the Ctrl-E value on channel 3
  // does not count, so nothing is found for the first page.
  EXPECT_EQ(firstRefusal(findings, SCREEN_CHANNELS, 1, 8), std::nullopt);
  EXPECT_EQ(firstRefusal(findings, SCREEN_CHANNELS, 9, 16), findings[2]);
  // Two refusals are on this screen; the one listed first is returned, so report order decides.
  EXPECT_EQ(firstRefusal(findings, SCREEN_DIALING), findings[4]);
  // The screen has a finding, but only advice, which gives the same result as a screen without
  // findings.
  EXPECT_EQ(firstRefusal(findings, SCREEN_SCAN), std::nullopt);
  EXPECT_EQ(firstRefusal(findings, SCREEN_ANI), std::nullopt);
}

TEST(WrapText, BreaksBetweenWordsWithinTheWidth) {
  struct Case {
    const char* text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // In the long text the first line reaches 53 characters with "in"; adding a blank and "this"
  // makes 58, one more than 57, so the break comes there. The others cover an exact fit, a line
  // one character too short, a word cut at the width, extra blanks and empty text.
  const Case cases[] = {
      {"Value is not divisable by 100", 57, {"Value is not divisable by 100"}},
      {"Can not make selection. PLUS options not installed in this radio. See MTB #########", 57,
       {"Can not make selection. PLUS options not installed in", "this radio. See MTB #########"}},
      {"abc def", 7, {"abc def"}},
      {"abc def", 6, {"abc", "def"}},
      {"abcdefgh ij", 4, {"abcd", "ij"}},
      {"  two  blanks ", 20, {"two blanks"}},
      {"", 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace mrqp
