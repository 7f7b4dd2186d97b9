// The checks and layout rules of the radio options, Type-Q4 tone table, A.N.I., automatic
// dialing and scan screens, without a terminal.

#include "optionchecks.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

// Each call gives a fresh record, so nothing a test writes reaches the next case. Several tests
// lean on its defaults: hang time 20.0 tenths, emergency_beep 1, ani_delay_steps 3, priority 1
// channel none and no channel with a receive frequency.
Personality scanRadio() { return newPersonality(RT_SCAN, 1, 1); }

// --- Radio options ----------------------------------------------------------------------------

TEST(CctCheck, SecondsInStepsOf15WithinRange) {
  // 65 is within range but leaves 5 over 4 x 15, so it gets the step message. 240 is 16 x 15, a
  // proper multiple, and fails on range alone. The 20-digit text is too long for a 64-bit integer,
  // yet must still be reported as out of range and not as non-numeric.
  struct Case {
    const char* text;
    bool accepted;
    std::string_view message;
    std::int16_t steps;  // cct_steps afterwards (starting from 7)
  } cases[] = {
      {"60", true, {}, 4},
      {"0", true, {}, 0},
      {"", true, {}, 0},  // empty: no timer
      {"15", true, {}, 1},
      {"225", true, {}, 15},
      {"65", false, MSG_CCT_STEP, 7},
      {"240", false, MSG_CCT_RANGE, 7},
      {"999", false, MSG_CCT_RANGE, 7},
      {"6O", false, MSG_NUMERIC, 7},
      // The integer field takes "." but no letter: this is the text that reaches the digit rule.
      {"6.0", false, MSG_NUMERIC, 7},
      {"60 ", false, MSG_NUMERIC, 7},
      {"99999999999999999999", false, MSG_CCT_RANGE, 7},
  };
  for (const Case& c : cases) {
    Personality p = scanRadio();
    // No accepted row ends at 7, so a refusal that still wrote to the record would show up, as
    // would an acceptance that forgot to.
    p.cct_steps = 7;
    Verdict v = cctCheck(p, c.text);
    EXPECT_EQ(v.accepted, c.accepted) << c.text;
    EXPECT_EQ(v.message, c.message) << c.text;
    EXPECT_EQ(p.cct_steps, c.steps) << c.text;
  }
}

TEST(ScreenValues, FilledFromTheRecord) {
  Personality p = scanRadio();
  // 15 steps x 15 seconds is 225, the top of the range cctCheck takes, so the largest accepted
  // timer survives the way to the record and back.
  p.cct_steps = 15;
  EXPECT_EQ(cctSecondsShown(p), 225);
  p.cct_steps = 4;
  EXPECT_EQ(cctSecondsShown(p), 60);
  EXPECT_FLOAT_EQ(hangSecondsShown(p), 2.0f);  // New: 20.0 tenths
  p.ani_delay_steps = 20;
  EXPECT_EQ(aniDelayShown(p), 2000);
  // 16 is the stored form of "none". Any index beyond it, such as 200, must also read 0 and not
  // 201, so a bad index is never shown as a channel number.
  EXPECT_EQ(channelShown(16), 0);
  EXPECT_EQ(channelShown(0), 1);
  EXPECT_EQ(channelShown(3), 4);
  EXPECT_EQ(channelShown(200), 0);
}

TEST(RefOscAdvice, OnlyForTheAlternateOscillatorAndAlwaysAccepted) {
  Personality p = scanRadio();
  EXPECT_TRUE(refOscAdvice(p).accepted);
  EXPECT_TRUE(refOscAdvice(p).message.empty());
  // The advice hangs on this flag alone: the same record gave an empty message just before. The
  // verdict stays accepted, so a caller has to look at the message as well as at accepted.
  p.alt_ref_osc = 1;
  EXPECT_TRUE(refOscAdvice(p).accepted);
  EXPECT_EQ(refOscAdvice(p).message,
            "Alt REF.OSC is selected. Be sure Alt REF.OSC is installed.");
}

TEST(OptionRows, ByRadioSizeAndPlus) {
  // The PLUS rows follow the plus flag whatever the radio size. The switch rows need both: PLUS on
  // a 2-channel radio shows them, PLUS on an 8-channel or scan radio does not.
  struct Case {
    std::uint16_t type;
    std::uint8_t plus;
    bool plusRows, switchRows;
  } cases[] = {
      {RT_TWO_CHANNEL, 0, false, false},
      {RT_TWO_CHANNEL, 1, true, true},
      {RT_EIGHT_CHANNEL, 1, true, false},
      {RT_EIGHT_CHANNEL, 0, false, false},
      {RT_SCAN, 1, true, false},
  };
  for (const Case& c : cases) {
    Personality p = newPersonality(c.type, c.plus, 1);
    OptionRows r = optionRows(p);
    EXPECT_EQ(r.plusRows, c.plusRows) << c.type << "/" << int(c.plus);
    EXPECT_EQ(r.switchRows, c.switchRows) << c.type << "/" << int(c.plus);
  }
}

// --- Type-Q4 tone table -----------------------------------------------------------------------

TEST(ToneCheck, ZeroOrTheDecoderRange) {
  // 288.4 and 2400.1 lie one tenth outside the two limits, which are themselves accepted. 0.1
  // shows that only exactly 0.0 counts as not programmed; small values near it are refused.
  struct Case {
    double hz;
    bool accepted;
  } cases[] = {{0.0, true},    {288.5, true},  {2400.0, true}, {1000.0, true},
               {288.4, false}, {2400.1, false}, {0.1, false},  {9999.9, false}};
  for (const Case& c : cases) {
    Verdict v = toneCheck(c.hz);
    EXPECT_EQ(v.accepted, c.accepted) << c.hz;
    EXPECT_EQ(v.message, c.accepted ? std::string_view{} : MSG_TQ4_TONE_RANGE) << c.hz;
  }
}

TEST(ToneTableLayout, ToneDOnlyInKtFormatPowerUpModeOnlyWithPlus) {
  // The argument is the not-KT flag, so its sense is reversed: 0 means KT format and shows Tone D.
  EXPECT_TRUE(toneDShown(0));
  EXPECT_FALSE(toneDShown(1));
  EXPECT_TRUE(powerUpModeShown(newPersonality(RT_TWO_CHANNEL, 1, 1)));
  EXPECT_FALSE(powerUpModeShown(newPersonality(RT_TWO_CHANNEL, 0, 1)));
}

// --- Which screens a radio has -----------------------------------------------------------------

TEST(ScreenAvailability, ByRadioSizeAndPlus) {
  // The dialer and scan columns depend on the radio size only. A.N.I. needs PLUS on the 2-channel
  // and 8-channel radios, while a scan radio has it either way.
  struct Case {
    std::uint16_t type;
    std::uint8_t plus;
    bool ani, dialer, scan;
  } cases[] = {
      {RT_TWO_CHANNEL, 0, false, false, false},
      {RT_TWO_CHANNEL, 1, true, false, false},
      {RT_EIGHT_CHANNEL, 0, false, true, true},
      {RT_EIGHT_CHANNEL, 1, true, true, true},
      {RT_SCAN, 0, true, true, true},  // not made by the editor, yet allowed: a scan radio
      {RT_SCAN, 1, true, true, true},
  };
  for (const Case& c : cases) {
    Personality p = newPersonality(c.type, c.plus, 1);
    EXPECT_EQ(aniAvailable(p).accepted, c.ani) << c.type << "/" << int(c.plus);
    EXPECT_EQ(dialerAvailable(p).accepted, c.dialer) << c.type << "/" << int(c.plus);
    EXPECT_EQ(scanAvailable(p).accepted, c.scan) << c.type << "/" << int(c.plus);
  }
  // The messages are spelled out here, so a change to the wording of the constants fails the test;
  // comparing with the constants would let it through.
  Personality two = newPersonality(RT_TWO_CHANNEL, 0, 1);
  EXPECT_EQ(aniAvailable(two).message, "A.N.I. not available for this radio model");
  EXPECT_EQ(dialerAvailable(two).message, "Auto-dialer not available for this radio model");
  EXPECT_EQ(scanAvailable(two).message, "Scan not available for this radio model");
}

// --- A.N.I., emergency and home -----------------------------------------------------------------

TEST(AniLayout, RowsByRadioPlusCodeAndSwitches) {
  // The rows build on each other. A code of 0 hides the emergency switch, and with it the repeat
  // rows, even though emergency_enabled is 1. The repeat rows need a code and the switch on;
  // wherever they are hidden the beep ends at 0. In the 2-channel row home_enabled goes in as 1
  // and comes out as 0, because that radio has no home row.
  struct Case {
    const char* name;
    std::uint16_t type;
    std::uint16_t code;
    std::int16_t emergency, home;
    bool emergencySwitch, emergencyRows, homeSwitch, homeChannel;
    std::int16_t beepAfter, homeAfter;
  } cases[] = {
      // A 2-channel PLUS radio: neither emergency nor home.
      {"two channel", RT_TWO_CHANNEL, 12345, 1, 1, false, false, false, false, 0, 0},
      {"code 0", RT_SCAN, 0, 1, 0, false, false, true, false, 0, 0},
      {"emergency off", RT_SCAN, 12345, 0, 0, true, false, true, false, 0, 0},
      {"emergency on", RT_SCAN, 12345, 1, 0, true, true, true, false, 1, 0},
      {"home on", RT_EIGHT_CHANNEL, 1, 0, 1, true, false, true, true, 0, 1},
  };
  for (const Case& c : cases) {
    // PLUS is set for every case, so the differences between the rows come from the radio type,
    // the code and the two switches.
    Personality p = newPersonality(c.type, 1, 1);
    p.ani_code = c.code;
    p.emergency_enabled = c.emergency;
    p.home_enabled = c.home;
    AniRows r = aniLayout(p);
    EXPECT_EQ(r.emergencySwitch, c.emergencySwitch) << c.name;
    EXPECT_EQ(r.emergencyRows, c.emergencyRows) << c.name;
    EXPECT_EQ(r.homeSwitch, c.homeSwitch) << c.name;
    EXPECT_EQ(r.homeChannel, c.homeChannel) << c.name;
    EXPECT_EQ(p.emergency_beep, c.beepAfter) << c.name;
    EXPECT_EQ(p.home_enabled, c.homeAfter) << c.name;
    EXPECT_EQ(p.emergency_enabled, c.emergency) << c.name;  // the switch itself is left alone
  }
}

TEST(AniLayout, NewRecordLosesItsEmergencyBeepOnOpening) {
  Personality p = scanRadio();
  // An ASSERT, because if the new record already had the beep off, the check after the layout
  // would pass without proving that aniLayout cleared anything.
  ASSERT_EQ(p.emergency_beep, 1);
  aniLayout(p);
  EXPECT_EQ(p.emergency_beep, 0);
  // The leading blank makes both texts three characters long, so either one fully covers the other
  // when drawn in the same place.
  EXPECT_EQ(yesNoText(0), " No");
  EXPECT_EQ(yesNoText(1), "Yes");
}

TEST(AniChecks, CodeDelayRepeats) {
  // 16383 is 2^14 - 1, the largest 14-bit number, and is still accepted; 16384 is the first value
  // refused. Code 0 passes the check although aniLayout then hides the emergency rows.
  EXPECT_TRUE(aniCodeCheck(16383).accepted);
  EXPECT_TRUE(aniCodeCheck(0).accepted);
  EXPECT_EQ(aniCodeCheck(16384).message, "Maximum value is 16383");
  EXPECT_FALSE(aniCodeCheck(65535).accepted);

  // 2100 and -100 are multiples of 100, so only the range rule can refuse them. 2050 breaks both
  // rules and must bring the range message; 250 is in range and brings the step message. 2000 /
  // 100 gives the 20 steps.
  struct Case {
    std::int16_t ms;
    bool accepted;
    std::string_view message;
    std::int16_t steps;  // from 3
  } delays[] = {
      {2000, true, {}, 20},
      {0, true, {}, 0},
      {300, true, {}, 3},
      {2100, false, MSG_ANI_DELAY_RANGE, 3},
      {2050, false, MSG_ANI_DELAY_RANGE, 3},  // the range is looked at first
      {250, false, MSG_ANI_DELAY_STEP, 3},
      {-100, false, MSG_ANI_DELAY_RANGE, 3},
  };
  for (const Case& c : delays) {
    Personality p = scanRadio();
    Verdict v = aniDelayCheck(p, c.ms);
    EXPECT_EQ(v.accepted, c.accepted) << c.ms;
    EXPECT_EQ(v.message, c.message) << c.ms;
    EXPECT_EQ(p.ani_delay_steps, c.steps) << c.ms;
  }

  // The elements are written as std::int16_t so that the list has the parameter's own type and no
  // narrowing from int takes place.
  for (std::int16_t n : {std::int16_t{1}, std::int16_t{15}}) EXPECT_TRUE(oneToFifteenCheck(n).accepted) << n;
  for (std::int16_t n : {std::int16_t{0}, std::int16_t{16}, std::int16_t{99}}) {
    EXPECT_FALSE(oneToFifteenCheck(n).accepted) << n;
    EXPECT_EQ(oneToFifteenCheck(n).message, "Value is not between 1 and 15");
  }
}

TEST(HomeChannelCheck, ZeroIsNoneOtherwiseAChannelInUse) {
  // The typed number counts from 1 and the stored index from 0, so 16 is stored as 15 and 1 as 0.
  // Typed 0 is a valid choice here and stores NO_CHANNEL. Channel 3 is in range but has no receive
  // frequency, so it is refused.
  struct Case {
    std::int16_t typed;
    bool accepted;
    std::uint8_t stored;  // from 5
  } cases[] = {
      {0, true, NO_CHANNEL}, {1, true, 0},  {16, true, 15}, {3, false, 5},
      {17, false, 5},        {-1, false, 5},
  };
  for (const Case& c : cases) {
    Personality p = scanRadio();
    p.channels[0].rx_mhz = 151.805;
    p.channels[15].rx_mhz = 152.0;
    // 5 is not the result of any accepted row, so a refusal that changes home_channel is noticed.
    p.home_channel = 5;
    Verdict v = homeChannelCheck(p, c.typed);
    EXPECT_EQ(v.accepted, c.accepted) << c.typed;
    EXPECT_EQ(v.message, c.accepted ? std::string_view{} : MSG_HOME_CHANNEL) << c.typed;
    EXPECT_EQ(p.home_channel, c.stored) << c.typed;
  }
}

// --- Automatic dialing table --------------------------------------------------------------------

TEST(DialDigitsCheck, FirstMayBeStarOrHashTheRestDigits) {
  // The place of the wrong character picks the message: a bad first character brings
  // MSG_DIAL_FIRST, a bad later one MSG_DIAL_DIGITS. That is why "#9" passes and "12#" fails with
  // the numeric message. No digits at all is a valid, empty location.
  struct Case {
    const char* digits;
    std::string_view message;  // empty: accepted
  } cases[] = {
      {"", {}},
      {"*123", {}},
      {"#9", {}},
      {"5551234", {}},
      {"123456789012", {}},
      {"1*2", "Invalid data. Please enter numeric data"},
      {"12#", MSG_DIAL_DIGITS},
      {"A12", "Invalid data. Valid entries are 0 - 9, * and #"},
      {" 12", MSG_DIAL_FIRST},
  };
  for (const Case& c : cases) {
    Verdict v = dialDigitsCheck(c.digits);
    // The table has no accepted column: each refusal in it carries a message, so an empty message
    // stands for acceptance.
    EXPECT_EQ(v.accepted, c.message.empty()) << c.digits;
    EXPECT_EQ(v.message, c.message) << c.digits;
  }
}

TEST(DialTimeCheck, StepsOf100AndShortTimesOnlyForAnEmptyLocation) {
  // A default entry has no digits and counts as empty; only the digits text set below makes the
  // other one filled.
  DialEntry empty;
  DialEntry filled;
  setFieldText(filled.digits, "*123");
  // Below 100 the location decides: 50 passes when it is empty and brings the range message, not
  // the step one, when it is filled. From 100 on the step rule holds for both, so 150 is refused
  // either way. 5100 is a multiple of 100 and over the limit, and only a filled location explains
  // the refusal.
  struct Case {
    std::int16_t ms;
    bool filled;
    bool accepted;
    std::string_view message;
  } cases[] = {
      {50, false, true, {}},
      {0, false, true, {}},
      {99, false, true, {}},
      {50, true, false, MSG_DIAL_RANGE},
      {0, true, false, MSG_DIAL_RANGE},
      {100, true, true, {}},
      {5000, true, true, {}},
      {5000, false, true, {}},
      {150, true, false, MSG_DIAL_STEP},
      {150, false, false, "Value is not divisable by 100"},
      {5100, true, false, "Valid range is 100 msec to 5000 msec"},
      {5100, false, false, {}},  // refused without a notice
  };
  for (const Case& c : cases) {
    Verdict v = dialTimeCheck(c.ms, c.filled ? filled : empty);
    EXPECT_EQ(v.accepted, c.accepted) << c.ms << (c.filled ? " filled" : " empty");
    EXPECT_EQ(v.message, c.message) << c.ms << (c.filled ? " filled" : " empty");
  }
}

// --- Scan options -------------------------------------------------------------------------------

TEST(ScanMode, CyclesFrontFixedSelectAndLeavingFixedDropsThePriorityChannel) {
  Personality p = scanRadio();
  std::string seen;
  // Four turns over three modes, so the last text proves that select leads back to front.
  for (int i = 0; i < 4; ++i) {
    seen += std::string(scanModeText(p.scan_prog_mode)) + " ";
    p.scan_prog_mode = nextScanMode(p.scan_prog_mode);
  }
  EXPECT_EQ(seen, "FRONT FIXED SELEC FRONT ");
  // 7 is none of the three modes. A record holding such a value must read as front and move on to
  // front, not index past the texts.
  EXPECT_EQ(nextScanMode(7), SCAN_FRONT);
  EXPECT_EQ(scanModeText(7), "FRONT");

  p.scan_prog_mode = SCAN_FIXED;
  p.priority1_channel = 3;
  EXPECT_TRUE(scanModeLayout(p));
  EXPECT_EQ(p.priority1_channel, 3);
  p.scan_prog_mode = SCAN_SELECT;
  EXPECT_FALSE(scanModeLayout(p));
  EXPECT_EQ(p.priority1_channel, NO_CHANNEL);
  // The select layout has just cleared the channel, so it is set again; otherwise the front case
  // would pass without clearing anything.
  p.priority1_channel = 2;
  p.scan_prog_mode = SCAN_FRONT;
  EXPECT_FALSE(scanModeLayout(p));
  EXPECT_EQ(p.priority1_channel, NO_CHANNEL);
}

TEST(HangTimeCheck, ThreeTenthsToFiveSecondsKeptAsTyped) {
  // "1.25" is kept as 12.5 tenths and not rounded to a whole tenth. "nan" needs care in the range
  // test: every ordered comparison with it is false, so a test that only looks for values too low
  // or too high would let it in. "1e99" is beyond what a float can hold.
  struct Case {
    const char* text;
    bool accepted;
    float tenths;  // from 20.0
  } cases[] = {
      {"0.3", true, 3.0f}, {"5.0", true, 50.0f}, {"5", true, 50.0f},   {"2.0", true, 20.0f},
      {"1.25", true, 12.5f}, {".35", true, 3.5f}, {"0.2", false, 20.0f}, {"5.1", false, 20.0f},
      {"", false, 20.0f},  {".", false, 20.0f},  {"nan", false, 20.0f}, {"1e99", false, 20.0f},
  };
  for (const Case& c : cases) {
    Personality p = scanRadio();
    Verdict v = hangTimeCheck(p, c.text);
    EXPECT_EQ(v.accepted, c.accepted) << c.text;
    EXPECT_EQ(v.message, c.accepted ? std::string_view{} : MSG_HANG_TIME) << c.text;
    EXPECT_FLOAT_EQ(p.scan_hang_tenths, c.tenths) << c.text;
  }
}

TEST(PriorityChannelCheck, AChannelInUseAndNeverEmpty) {
  // Unlike the home channel, 0 is refused here: fixed mode needs a real channel. Typed 4 is stored
  // as index 3.
  struct Case {
    std::int16_t typed;
    bool accepted;
    std::uint8_t stored;  // from 16
  } cases[] = {
      {4, true, 3}, {1, true, 0}, {0, false, NO_CHANNEL}, {17, false, NO_CHANNEL},
      {2, false, NO_CHANNEL},  // no receive frequency
  };
  for (const Case& c : cases) {
    Personality p = scanRadio();
    p.channels[0].rx_mhz = 151.805;
    p.channels[3].rx_mhz = 152.4;
    p.channels[1].tx_mhz = 152.0;  // a transmit frequency alone does not put it in use
    Verdict v = priorityChannelCheck(p, c.typed);
    EXPECT_EQ(v.accepted, c.accepted) << c.typed;
    EXPECT_EQ(v.message, c.accepted ? std::string_view{} : MSG_PRIORITY_CHANNEL) << c.typed;
    EXPECT_EQ(p.priority1_channel, c.stored) << c.typed;
  }
}

TEST(PriorityChannelCheck, LeavingIsRefusedUnlessNoChannelCouldBeChosen) {
  Personality p = scanRadio();
  p.scan_prog_mode = SCAN_FIXED;
  // No channel in use: the field could never be left; leaving the screen is allowed, with
  // the notice, and the channel stays none.
  Verdict v = priorityChannelCheck(p, 0, true);
  // Accepted together with a message is the form of advice: the caller may close the screen but
  // still has the notice to show.
  EXPECT_TRUE(v.accepted);
  EXPECT_EQ(v.message, MSG_PRIORITY_CHANNEL);
  EXPECT_EQ(p.priority1_channel, NO_CHANNEL);
  EXPECT_FALSE(priorityChannelCheck(p, 0, false).accepted);
  // With a channel in use leaving is refused like any other key.
  p.channels[5].rx_mhz = 151.0;
  // One receive frequency is enough to change the outcome: now a valid choice (channel 6) exists,
  // so leaving with none or with 17 is refused.
  EXPECT_FALSE(priorityChannelCheck(p, 0, true).accepted);
  EXPECT_FALSE(priorityChannelCheck(p, 17, true).accepted);
}

}  // namespace
}  // namespace mrqp
