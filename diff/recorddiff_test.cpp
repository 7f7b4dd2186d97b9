// The compare of two records in the report's terms: pairs that differ in one field of each
// kind, the grouping, what --all and the radio's fields take in, and the command line.

#include "recorddiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mrqp {
namespace {

// 3-16 channel PLUS radio, VHF 150-174, channel 1 on 151.805 MHz with a 100.0 Hz tone both
// ways, programmed 04/18/25 by software revision 14.
Personality base() {
  // Each call builds a fresh record, so a test can change its copy without touching the side it is
  // compared with.
  Personality p = newPersonality(RT_SCAN, 1, 1);
  ChannelEntry& c = p.channels[0];
  c.tx_mhz = c.rx_mhz = 151.805;
  c.tx_tg_kind = c.rx_tg_kind = TG_TONE;
  // Tone values are in tenths of a hertz: 1000 prints as 100.0 and 1318 as 131.8.
  c.tx_tg_value = c.rx_tg_value = 1000;
  // The date and revision are filled in so that the tests can tell a changed value from a blank
  // one.
  setFieldText(p.last_programmed, "04/18/25");
  setFieldText(p.software_rev, "14");
  return p;
}

// Runs the compare and the line format together, so one expected list checks the fields found,
// their order and their wording. The default scope leaves out the programming fields.
std::vector<std::string> lines(const Personality& a, const Personality& b,
                               DiffScope scope = DiffScope::FILES) {
  std::vector<std::string> out;
  for (const FieldChange& c : diffRecords(a, b, scope)) out.push_back(changeLine(c));
  return out;
}

// One change applied to a copy of the base record, with the lines it must give. The name becomes
// part of the test's name, so it has to be unique here and made of letters and digits.
struct PairCase {
  const char* name;
  std::function<void(Personality&)> change;
  // Empty when the change must not be told in the default scope.
  std::vector<std::string> expected;
};

class DiffPair : public ::testing::TestWithParam<PairCase> {};

// Besides the expected lines, the changed record is compared with itself, which must give nothing
// whatever the change was.
TEST_P(DiffPair, OneFieldOneLine) {
  Personality b = base();
  GetParam().change(b);
  EXPECT_EQ(lines(base(), b), GetParam().expected);
  EXPECT_TRUE(lines(b, b).empty());
}

// Most cases give one line, but two differ. Turning the KT format off also takes Tones D out of
// the report, so a single flag yields a second line ending in (none). A changed date yields
// nothing, since the default scope leaves it out. The UTF-8 case checks that the bytes 0x82 and
// 0x9C are converted for printing; its literals are split before the 5 because a hex escape would
// otherwise take that digit in as well.
INSTANTIATE_TEST_SUITE_P(
    EachKind, DiffPair,
    ::testing::Values(
        PairCase{"Frequency", [](Personality& p) { p.channels[0].rx_mhz = 151.81; },
                 {"channel 1  Rx Frequency  151.80500 -> 151.81000"}},
        PairCase{"Tonegate", [](Personality& p) { p.channels[0].rx_tg_value = 1318; },
                 {"channel 1  Rx T.G.  100.0 -> 131.8"}},
        PairCase{"ToneGone",
                 [](Personality& p) {
                   // With this kind the report prints -- where a tone would stand.
                   p.channels[0].tx_tg_kind = TG_NONE;
                   p.channels[0].tx_tg_value = 0;
                 },
                 {"channel 1  Tx T.G.  100.0 -> --"}},
        PairCase{"ChannelOption", [](Personality& p) { p.channels[2].power_bits = PWR_LOW; },
                 {"channel 3  Pw  Hi -> Lo"}},
        PairCase{"Decode", [](Personality& p) { p.channels[15].tq4_group = 1; },
                 {"channel 16  Grp  No -> Yes"}},
        PairCase{"RadioOption", [](Personality& p) { p.backlight = 0; },
                 {"radio options  Backlight  Yes -> No"}},
        PairCase{"Timer", [](Personality& p) { p.cct_steps = 8; },
                 {"radio options  Carrier Control Timer (sec)  60 -> 120"}},
        PairCase{"AniCode", [](Personality& p) { p.ani_code = 1204; },
                 {"radio options  A.N.I Code  12345 -> 1204"}},
        PairCase{"Band", [](Personality& p) { p.band = 0; },
                 {"radio  Band  VHF 150 - 174 -> VHF 136 - 153"}},
        PairCase{"Tone", [](Personality& p) { p.tq4_table1_tones[0] = 1031.0; },
                 {"tone table  Table 1 Tones A  0.0 -> 1031.0"}},
        PairCase{"KtFormatHidesToneD", [](Personality& p) { p.tq4_table2_not_kt = 1; },
                 {"tone table  Table 2 KT Format  Yes -> No",
                  "tone table  Table 2 Tones D  0.0 -> (none)"}},
        PairCase{"DialNumber", [](Personality& p) { setFieldText(p.dial_table[1].digits, "911"); },
                 {"dialing table  Loc 2 Number  (blank) -> 911"}},
        PairCase{"RadioText",
                 [](Personality& p) { setFieldText(p.user_text[0], "ENGINE 12"); },
                 {"radio text  Radio Text 1  (blank) -> ENGINE 12"}},
        PairCase{"RadioTextInUtf8",
                 [](Personality& p) { setFieldText(p.user_text[1], "CAF\x82 \x9C" "5"); },
                 {"radio text  Radio Text 2  (blank) -> CAF\u00E9 \u00A3" "5"}},
        PairCase{"DateOnlyWithAll", [](Personality& p) { setFieldText(p.last_programmed, "x"); },
                 {}}),
    [](const auto& param) { return std::string(param.param.name); });

// One record differs in a date, a revision and a radio text at once, and each scope must pick its
// own share of the three.
TEST(DiffScopes, DateAndRevisionWithAllRadioTextNotOnARadio) {
  Personality b = base();
  setFieldText(b.last_programmed, "04/19/25");
  setFieldText(b.software_rev, "15");
  // Index 6 is Radio Text 7 in the report, which counts from 1.
  setFieldText(b.user_text[6], "SPARE");
  const std::vector<std::string> text = {"radio text  Radio Text 7  (blank) -> SPARE"};
  const std::vector<std::string> dates = {"programming  Last programmed  04/18/25 -> 04/19/25",
                                          "programming  Radio Software Version  14 -> 15"};
  EXPECT_EQ(lines(base(), b, DiffScope::FILES), text);
  // Built as text and then dates, so the order of the sections is checked along with their
  // content.
  std::vector<std::string> all = text;
  all.insert(all.end(), dates.begin(), dates.end());
  EXPECT_EQ(lines(base(), b, DiffScope::ALL), all);
  // All three differences fall outside this scope, so records that are not identical still compare
  // as equal.
  EXPECT_TRUE(lines(base(), b, DiffScope::RADIO).empty());
  EXPECT_EQ(lines(base(), b, DiffScope::RADIO_ALL), dates);
}

// The fields are changed in the reverse of the expected order, from the tone table back to channel
// 1.
TEST(DiffGrouping, ChannelsInOrderThenRadioOptionsThenOtherScreens) {
  Personality b = base();
  b.tq4_table2_tones[1] = 750.0;
  b.backlight = 0;
  b.channels[1].dtmf = 1;
  b.channels[0].ste = 1;
  EXPECT_EQ(lines(base(), b), (std::vector<std::string>{
                                  "channel 1  Ste  No -> Yes",
                                  "channel 2  Dtmf  No -> Yes",
                                  "radio options  Backlight  Yes -> No",
                                  "tone table  Table 2 Tones B  0.0 -> 750.0",
                              }));
}

// A 2-channel record against a 3-16 channel one: the screens only one of them has are named
// with "(none)" on the other side, and so is a channel in use that only one has; the unused
// channels 3 to 16 are not told.
TEST(DiffGrouping, FieldsOnOneSideOnly) {
  // Only the type changes. The channel entries are all still in the record, and it is the report
  // that leaves out those a 2-channel radio lacks.
  Personality two = base();
  two.radio_type = RT_TWO_CHANNEL;
  Personality sixteen = base();
  // Index 4 is channel 5. A receive frequency alone puts it in use, so all its fields are told,
  // the zero transmit frequency among them.
  sixteen.channels[4].rx_mhz = 151.82;
  const std::vector<std::string> out = lines(two, sixteen);
  // Stops the test before out[14] is read from a shorter list.
  ASSERT_GE(out.size(), 15u);
  EXPECT_EQ(out[0], "channel 5  Tx Frequency  (none) -> 0.00000");
  EXPECT_EQ(out[1], "channel 5  Rx Frequency  (none) -> 151.82000");
  // Channel 5 takes up entries 0 to 13, and the radio section begins right after it at 14.
  EXPECT_EQ(out[13], "channel 5  Qck  (none) -> (blank)");
  EXPECT_EQ(out[14], "radio  Radio  2 Channel Radio -> 3 - 16 Chan Radio");
  // Later lines are looked up by their text, so the test does not depend on their exact places.
  auto has = [&](const std::string& line) {
    return std::find(out.begin(), out.end(), line) != out.end();
  };
  // With the records swapped, (none) moves to the other side while channel 5 stays in front.
  EXPECT_EQ(lines(sixteen, two)[0], "channel 5  Tx Frequency  0.00000 -> (none)");
  EXPECT_TRUE(has("radio options  Scan Hang Time (sec)  (none) -> 2.0"));
  EXPECT_TRUE(has("dialing table  Loc 1 Number  (none) -> (blank)"));
}

// For a refused command line the expected values are not looked at.
struct ArgsCase {
  std::vector<std::string> args;
  bool ok;
  DiffArgs expected;
};

TEST(DiffArgsParse, FilesRadioPortAniAndAll) {
  const ArgsCase cases[] = {
      {{"A.MQP", "B.MQP"}, true, {"A.MQP", "B.MQP", false, 0, false, {}}},
      {{"--all", "A.MQP", "B.MQP"}, true, {"A.MQP", "B.MQP", false, 0, true, {}}},
      {{"--radio", "A.MQP"}, true, {"A.MQP", "", true, 0, false, {}}},
      {{"--radio", "--port", "2", "A.MQP", "--all"}, true, {"A.MQP", "", true, 2, true, {}}},
      {{"--radio", "--port=1", "A.MQP"}, true, {"A.MQP", "", true, 1, false, {}}},
      {{"A.MQP"}, false, {}},
      {{"A.MQP", "B.MQP", "C.MQP"}, false, {}},
      {{"--radio", "A.MQP", "B.MQP"}, false, {}},
      {{"--radio", "--port", "3", "A.MQP"}, false, {}},
      {{"--radio", "A.MQP", "--port"}, false, {}},
      {{"--port", "1", "A.MQP", "B.MQP"}, false, {}},
      {{"--color", "A.MQP", "B.MQP"}, false, {}},
      {{"-x", "A.MQP"}, false, {}},  // an option, not a file named "-x"
      {{"A.MQP", "B.MQP", "-a"}, false, {}},
      {{"--radio", "--ani", "1007", "A.MQP"}, true, {"A.MQP", "", true, 0, false, 1007}},
      {{"--radio", "A.MQP", "--ani", "0"}, true, {"A.MQP", "", true, 0, false, 0}},
      {{"--ani", "1007", "A.MQP", "B.MQP"}, false, {}},
      {{"--radio", "A.MQP", "--ani"}, false, {}},
      {{"--radio", "--ani", "10x", "A.MQP"}, false, {}},
      {{"--radio", "--ani", "-3", "A.MQP"}, false, {}},
  };
  for (const ArgsCase& k : cases) {
    // The second word is read only when there is one, as one case has a single argument.
    SCOPED_TRACE(k.args.size() > 1 ? k.args[0] + " " + k.args[1] : k.args[0]);
    std::string error;
    std::optional<DiffArgs> d = parseDiffArgs(k.args, error);
    ASSERT_EQ(d.has_value(), k.ok) << error;
    if (!d) {
      // A refusal without a reason would leave the user with nothing to go by.
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Compared member by member, since DiffArgs has no equality operator.
    EXPECT_EQ(d->first, k.expected.first);
    EXPECT_EQ(d->second, k.expected.second);
    EXPECT_EQ(d->radio, k.expected.radio);
    EXPECT_EQ(d->port, k.expected.port);
    EXPECT_EQ(d->all, k.expected.all);
    // Comparing the optionals keeps unit 0 apart from no --ani at all.
    EXPECT_EQ(d->ani, k.expected.ani);
  }
}

}  // namespace
}  // namespace mrqp
