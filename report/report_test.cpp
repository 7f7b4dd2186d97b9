/*
 * Checks the report at three depths. Three sample records are compared with their complete
 * expected text, which pins every column; then single fields are changed and a fragment of the
 * result is searched for; last, the built mrqppt is run through the shell on files in a temporary
 * directory. The sample records are shared by many tests, so a changed field in one of them can
 * move expected text far below it.
 */
#include "report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "codetables.h"
#include "tempdir.h"

namespace mrqp {
namespace {

// Expected reports are written line by line; the lines are joined with the DOS line end.
std::string dosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line end goes between lines, not after them: a leading "" makes the text start with CR
    // LF, and the last line ends without one, as the report does after its form feed.
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// The lines that open the channel table.
const std::vector<std::string> CHANNEL_HEAD = {
    "",
    "                                Channel Data",
    "",
    "       Tx        Rx       Tx    Rx       Chan Options      Type-Q4 Decode",
    "Ch Frequency Frequency  T.G.  T.G.  Pw Ste Dtmf ANI Busy Tb Ind Grp Spr Qck",
};

// Lets the expected lines be appended both from CHANNEL_HEAD and from a braced list.
std::vector<std::string>& operator+=(std::vector<std::string>& a,
                                     const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Right-aligned in two columns like the "%2d" of the channel line; good for numbers up to 99.
std::string channelNumber(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

void setText(std::array<char, 6>& field, const char* t) { setFieldText(field, t); }

// --- A 2-channel record without PLUS ----------------------------------------------------

Personality twoChannelRecord() {
  // The arguments are the radio type, the PLUS flag and the band. Fields not set below keep what
  // newPersonality gives them, and the expected text relies on that too, as in the 60 second
  // carrier control timer.
  Personality p = newPersonality(RT_TWO_CHANNEL, 0, 1);
  // The second line is filled and the first left empty, which must suppress the whole radio text.
  setFieldText(p.user_text[1], "NOT PRINTED: LINE 1 IS EMPTY");
  // Table 1 stays in KT format and table 2 does not, so the two channels below fill different
  // decode columns.
  p.tq4_table2_not_kt = 1;
  p.tq4_table1_tones = {1000.0, 1500.5, 0.0, 2000.0};
  p.tq4_table2_tones = {600.0, 700.0, 800.0, 900.0};
  setFieldText(p.dial_table[0].digits, "555");  // not printed on a 2-channel radio
  ChannelEntry& c1 = p.channels[0];
  c1.tx_mhz = 151.805;
  c1.rx_mhz = 151.805;
  c1.tx_tg_kind = TG_TONE;
  // Tone values are tenths of a hertz: 670 prints as "67.00".
  c1.tx_tg_value = 670;
  c1.rx_tg_kind = TG_TONE;
  c1.rx_tg_value = 670;
  c1.ste = 1;
  // Set although the radio has no PLUS: the column must still read "N/A".
  c1.ani = 1;
  c1.tq4_individual = 1;
  // Super and quick are both set on both channels. Channel 1 uses table 1 (KT) and must show only
  // Spr; channel 2 uses table 2 and must show only Qck.
  c1.tq4_super = 1;
  c1.tq4_quick = 1;
  ChannelEntry& c2 = p.channels[1];
  // No transmit frequency or tonegate is given, so the line shows 0.00000 and "--" on that side.
  c2.rx_mhz = 155.5;
  c2.rx_tg_kind = TG_CODE;
  c2.rx_tg_value = 19;  // 023 on VHF without PLUS
  c2.power_bits = PWR_LOW;
  c2.tq4_table = 1;
  c2.tq4_super = 1;
  c2.tq4_quick = 1;
  p.channels[2].rx_mhz = 160.0;  // beyond the radio's two channels
  return p;
}

// With neither scan nor PLUS this is the shortest full report: no right-hand column, no dialing
// table and two channel lines. Tones D shows table 1's value alone, since only that table is in KT
// format.
TEST(Report, TwoChannelRecordWithoutPlus) {
  std::vector<std::string> lines = {
      "",
      "Personality: TWOCH.MQP    2 Channel Radio    VHF 150 - 174",
      "",
      "",
      "",
      "Radio Text",
      "", "", "", "", "", "", "",
      "                             Radio Options",
      "",
      " Carrier Control Timer (sec):  60",
      " Audio Alert Beep           : Yes",
      " Backlight                  : Yes",
      " Normal Control Function    : Yes",
      " Standard Reference OSC     : Yes",
      " ",
      " T-Q4 Alert Beep            : Not programmable ",
      " T-Q4 Beep Volume level     : Not programmable.",
      "",
      " Type-Q4 Tone Table  ",
      "            Table 1      Table 2",
      " KT Format    Yes           No  ",
      " Tones A    1000.0        600.0",
      " Tones B    1500.5        700.0",
      " Tones C       0.0        800.0",
      " Tones D    2000.0",
  };
  lines += CHANNEL_HEAD;
  lines += {
      " 1 151.80500 151.80500  67.00 67.00 Hi Yes No   N/A N/A  1  Yes No  Yes    ",
      " 2 0.00000   155.50000   --   023   Lo No  No   N/A N/A  2  No  No      Yes",
      "  * * * End of Data * * *\f",
  };
  EXPECT_EQ(personalityReport(twoChannelRecord(), "TWOCH.MQP"), dosLines(lines));
}

// --- A 3-16 channel PLUS record on UHF, fixed scan mode, dialing table -----------------

Personality scanPlusRecord() {
  // Scan and PLUS together switch on every optional column and row, so this record covers the
  // widest layout.
  Personality p = newPersonality(RT_SCAN, 1, 3);
  // A filled date is what brings up the header line with the date and the software version.
  setFieldText(p.last_programmed, "03/14/25");
  setFieldText(p.software_rev, "12");
  setFieldText(p.user_text[0], "FIRE DEPT ENGINE 1");
  setFieldText(p.user_text[2], "NORTH STATION");
  setFieldText(p.user_text[6], "CALL 555-0100");
  p.scan_hang_tenths = 35.0f;
  p.monitor_squelch = 1;
  // Mode 1 (fixed) is needed for the priority channel to be printed; the stored 4 then appears as
  // channel 5.
  p.scan_prog_mode = 1;
  p.priority1_channel = 4;
  p.emergency_enabled = 1;
  p.emergency_repeats = 3;
  p.emergency_gap = 5;
  p.home_enabled = 1;
  // Stored from 0, printed as channel 1.
  p.home_channel = 0;
  p.tq4_beep_volume = 0;
  // The reverse of the 2-channel record: here table 1 is not in KT format, so Tones D has a value
  // under table 2 only and the 0.0 of table 1 must not show.
  p.tq4_table1_not_kt = 1;
  p.tq4_table1_tones = {1200.0, 1800.0, 600.0, 0.0};
  p.tq4_table2_tones = {800.0, 900.0, 1000.0, 1100.0};
  // The third location is left unset, which checks that an empty one prints blanks and zero times.
  // Its '*' is in first position, where it is printed.
  setFieldText(p.dial_table[0].digits, "*123");
  p.dial_table[0].start_gap_ms = 100;
  p.dial_table[0].digit_len_ms = 80;
  p.dial_table[0].gap_ms = 60;
  setFieldText(p.dial_table[1].digits, "12");
  p.dial_table[1].start_gap_ms = 250;
  p.dial_table[1].digit_len_ms = 70;
  p.dial_table[1].gap_ms = 70;

  ChannelEntry& c1 = p.channels[0];
  c1.tx_mhz = 453.1;
  c1.rx_mhz = 458.1;
  setText(c1.tx_tg_text, "023");
  c1.tx_tg_kind = TG_CODE;
  c1.tx_tg_value = 39;  // transmit 023 with PLUS: the value of its inverse 047
  c1.rx_tg_kind = TG_CODE;
  c1.rx_tg_value = 19;  // receive 023 on UHF with PLUS: its own value
  c1.power_bits = PWR_LOW;
  c1.ste = c1.dtmf = c1.ani = c1.busy_lockout = 1;
  // Super stays clear and quick is set. As table 1 is not in KT format, Spr must be blank rather
  // than "No ".
  c1.tq4_individual = c1.tq4_group = 1;
  c1.tq4_quick = 1;
  ChannelEntry& c2 = p.channels[1];
  c2.tx_mhz = 453.2;
  c2.rx_mhz = 458.2;
  c2.tx_tg_kind = TG_INVERTED_CODE;
  c2.tx_tg_value = 0xA000 | 122;  // I172; bits 12-15 are not part of the value
  c2.rx_tg_kind = TG_INVERTED_CODE;
  c2.rx_tg_value = 39;  // I023 on UHF with PLUS
  // Table 2 is in KT format, so this channel fills Spr and leaves Qck blank, the opposite of
  // channel 1.
  c2.tq4_table = 1;
  c2.tq4_super = 1;
  ChannelEntry& c3 = p.channels[2];
  c3.tx_mhz = 460.0125;
  c3.rx_mhz = 465.0125;
  c3.tx_tg_kind = TG_TONE;
  // The two tones sit on either side of 100 Hz, where the text changes from two decimals to one:
  // 100 gives "10.00" and 1035 gives "103.5".
  c3.tx_tg_value = 100;
  c3.rx_tg_kind = TG_TONE;
  c3.rx_tg_value = 1035;
  ChannelEntry& c4 = p.channels[3];
  // Both tonegates hold values that have no meaning: the unknown kind must print "?" and the
  // unknown code "000".
  c4.rx_mhz = 461.0;
  c4.tx_tg_kind = 5;    // no such kind
  c4.rx_tg_kind = TG_CODE;
  c4.rx_tg_value = 1;   // no code has radio value 1
  return p;
}

// Long lines are written as adjacent literals, the tone table's part first and the dialing table's
// part below it; the compiler joins them into one line.
TEST(Report, ScanRadioWithPlusFixedModeAndDialTable) {
  std::vector<std::string> lines = {
      "",
      "Personality: FIRE1.MQP   3 - 16 Chan Radio   UHF 440 - 470",
      "",
      "Last programmed:     03/14/25     Radio Software Version: 12",
      "",
      "Radio Text",
      "   FIRE DEPT ENGINE 1",
      "   ",
      "   NORTH STATION",
      "   ",
      "   ",
      "   ",
      "   CALL 555-0100",
      "                             Radio Options",
      "",
      " Carrier Control Timer (sec):  60     Scan Hang Time (sec)         : 3.5",
      " Audio Alert Beep           : Yes     Hang After PTT Release       : Yes",
      " Backlight                  : Yes     Scan For Tonegate       : Yes",
      " Normal Control Function    : Yes     Scan Transmit Channel        : Sel CH",
      " Standard Reference OSC     : Yes     Beep on receiving Priority 1 : Yes",
      " Monitor Function           : Squelch Scan Programming Mode        : Fixed",
      " Tonegate Enable          : Manual      Priority 1 is Channel   5",
      " ",
      " A.N.I Code                 : 12345   A.N.I Transmission           : Front",
      " A.N.I Delay (msec)         :  300    A.N.I End Beep               : Yes",
      " Number of emergency transmission repeats:  3 ",
      " Gap btween emergency transmission repeats:  5 ",
      " Beep after emergency transmission repeats:  Yes",
      " Home channel is:  1 ",
      " ",
      " T-Q4 Alert Beep            : Yes",
      " T-Q4 Beep Volume level     : Max.",
      "",
      " Type-Q4 Tone Table  "
      "                 Loc  Number       Start  Digit  Gap ",
      " Power Up Mode : Selective"
      "                              (msec) (msec) (msec)",
      "            Table 1      Table 2"
      "       1   *123         "
      " 100     80     60  ",
      " KT Format     No          Yes  "
      "       2   12           "
      " 250     70     70",
      " Tones A    1200.0        800.0"
      "        3               "
      "   0      0      0",
      " Tones B    1800.0        900.0",
      " Tones C     600.0       1000.0",
      " Tones D                   1100.0",
  };
  lines += CHANNEL_HEAD;
  lines += {
      " 1 453.10000 458.10000  023   023   Lo Yes Yes  Yes Yes  1  Yes Yes     Yes",
      " 2 453.20000 458.20000  I172  I023  Hi No  No   No  No   2  No  No  Yes    ",
      " 3 460.01250 465.01250  10.00 103.5 Hi No  No   No  No   1  No  No      No ",
      " 4 0.00000   461.00000  ?     000   Hi No  No   No  No   1  No  No      No ",
  };
  // Channels 5 to 16 were never filled but are printed all the same. They use table 1, so Spr is
  // blank and Qck reads "No ".
  for (int n = 5; n <= 16; ++n) {
    lines.push_back(channelNumber(n) +
                    " 0.00000   0.00000     --    --   Hi No  No   No  No   1  No  No      No ");
  }
  lines.push_back("  * * * End of Data * * *\f");
  EXPECT_EQ(personalityReport(scanPlusRecord(), "FIRE1.MQP"), dosLines(lines));
}

// --- An 8-channel record: printed as a 3-16 channel radio -------------------------------

Personality eightChannelRecord() {
  // No PLUS, unlike the scan record above, so scan columns are checked here without the PLUS rows.
  Personality p = newPersonality(RT_EIGHT_CHANNEL, 0, 0);
  setFieldText(p.user_text[0], "UNIT 7");
  ChannelEntry& c1 = p.channels[0];
  c1.tx_mhz = 146.52;
  c1.rx_mhz = 146.52;
  c1.tx_tg_kind = TG_TONE;
  // Exactly 100 Hz already takes the one-decimal form: 1000 prints as "100.0".
  c1.tx_tg_value = 1000;
  c1.rx_tg_kind = TG_CODE;
  c1.rx_tg_value = 39;  // 047 on VHF without PLUS
  // The last of the radio's own eight channels, to show that it lands on its line among the
  // sixteen printed.
  p.channels[7].rx_mhz = 147.0;
  return p;
}

// Dialing locations appear beside the tones, but their two heading lines do not, since those are
// printed for PLUS radios only.
TEST(Report, EightChannelRecordPrintsAsAScanRadio) {
  std::vector<std::string> lines = {
      "",
      "Personality: PATROL.MQP   3 - 16 Chan Radio   VHF 136 - 153",
      "",
      "",
      "",
      "Radio Text",
      "   UNIT 7",
      "   ", "   ", "   ", "   ", "   ", "   ",
      "                             Radio Options",
      "",
      " Carrier Control Timer (sec):  60     Scan Hang Time (sec)         : 2.0",
      " Audio Alert Beep           : Yes     Hang After PTT Release       : Yes",
      " Backlight                  : Yes     Scan For Tonegate       : Yes",
      " Normal Control Function    : Yes     Scan Transmit Channel        : Sel CH",
      " Standard Reference OSC     : Yes     Beep on receiving Priority 1 : Yes",
      " ",
      " T-Q4 Alert Beep            : Not programmable ",
      " T-Q4 Beep Volume level     : Not programmable.",
      "",
      " Type-Q4 Tone Table  ",
      "            Table 1      Table 2"
      "       1               "
      "   0      0      0  ",
      " KT Format    Yes          Yes  "
      "       2               "
      "   0      0      0",
      " Tones A       0.0          0.0"
      "        3               "
      "   0      0      0",
      " Tones B       0.0          0.0",
      " Tones C       0.0          0.0",
      " Tones D       0.0          0.0",
  };
  lines += CHANNEL_HEAD;
  lines.push_back(" 1 146.52000 146.52000  100.0 047   Hi No  No   N/A N/A  1  No  No  No     ");
  for (int n = 2; n <= 16; ++n) {
    // The short value is padded by hand to the nine columns of the frequency field.
    std::string rx = n == 8 ? "147.00000" : "0.00000  ";
    lines.push_back(channelNumber(n) + " 0.00000   " + rx +
                    "   --    --   Hi No  No   N/A N/A  1  No  No  No     ");
  }
  lines.push_back("  * * * End of Data * * *\f");
  EXPECT_EQ(personalityReport(eightChannelRecord(), "PATROL.MQP"), dosLines(lines));
}

// --- Smaller rules, one fragment at a time ----------------------------------------------

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lengths tried are an empty file and one byte to either side of 1278. A file of 1278 zero
// bytes must get a full report, because nothing but the length is judged.
TEST(Report, WrongLengthFileGivesTwoLinesOnly) {
  EXPECT_EQ(notAPersonalityReport("OLD.MQP"),
            "\r\n***  Invalid Personality  *** OLD.MQP"
            "\r\n***  File is not a correct Personality  *** OLD.MQP");
  for (std::size_t size : {0u, 1277u, 1279u}) {
    std::vector<std::uint8_t> bytes(size, 0);
    EXPECT_EQ(reportForFileBytes(bytes, "OLD.MQP"), notAPersonalityReport("OLD.MQP"));
  }
  std::vector<std::uint8_t> ok(1278, 0);
  EXPECT_TRUE(contains(reportForFileBytes(ok, "Z.MQP"), "End of Data"));
}

TEST(Report, OptionWordsFollowTheirFlags) {
  // Starts from the record with every optional row and turns the flags to their other value, so
  // each two-way word is seen in both forms across the two tests.
  Personality p = scanPlusRecord();
  // No steps means no timer, printed as "No " where the number would be.
  p.cct_steps = 0;
  p.option_bits = OPT_TALKAROUND;  // bit 0 clear: no alert beep
  p.alt_control = 1;
  p.alt_ref_osc = 1;
  p.scan_tx_receive = 1;
  p.monitor_squelch = 0;
  p.tonegate_auto = 1;
  // Mode 2 prints "Select" and takes the priority channel off the line, though the record still
  // holds channel 4.
  p.scan_prog_mode = 2;
  p.ani_code = 0;
  p.ani_at_end = 1;
  p.ani_end_beep = 0;
  p.emergency_enabled = 0;
  p.home_enabled = 0;
  p.tq4_alert_beep = 0;
  p.tq4_beep_volume = 1;
  p.tq4_powerup_monitor = 1;
  std::string r = personalityReport(p, "X");
  // Most fragments start at a line end and run into the next column or line. That way the padding
  // between cells is checked along with the word.
  for (const char* part : {
           "\r\n Carrier Control Timer (sec): No      Scan Hang",
           "\r\n Audio Alert Beep           : No      Hang",
           "\r\n Normal Control Function    : No      Scan Transmit Channel        : Rec CH",
           "\r\n Standard Reference OSC     : No      Beep",
           "\r\n Monitor Function           : Tonegt  Scan Programming Mode        : Select\r\n",
           "\r\n Tonegate Enable          : Automatic\r\n",
           "\r\n A.N.I Code                 : None    A.N.I Transmission           : End\r\n",
           "    A.N.I End Beep               : No\r\n",
           "\r\n Emergency Functions turned off\r\n Home function inactive\r\n",
           "\r\n T-Q4 Alert Beep            : No \r\n T-Q4 Beep Volume level     : Vol.\r\n",
           "\r\n Power Up Mode : Monitor                                (msec)",
       }) {
    EXPECT_TRUE(contains(r, part)) << part;
  }
  EXPECT_FALSE(contains(r, "Priority 1 is Channel"));  // only in fixed mode
}

TEST(Report, PriorityChannelNoneAndOddScanModes) {
  Personality p = scanPlusRecord();
  // The scan mode is still fixed, so the label is printed and "None" takes the place of a number.
  p.priority1_channel = NO_CHANNEL;
  EXPECT_TRUE(contains(personalityReport(p, "X"),
                       "Manual      Priority 1 is Channel   None\r\n"));
  // A mode without a name leaves the value empty but keeps the label, and as it is not mode 1 the
  // priority channel disappears as well.
  p.scan_prog_mode = 7;
  EXPECT_TRUE(contains(personalityReport(p, "X"),
                       "Squelch Scan Programming Mode        : \r\n Tonegate Enable"));
}

TEST(Report, ToneDLineFollowsBothFormatFlags) {
  struct Case {
    std::uint8_t t1, t2;
    const char* line;  // what follows the Tones C line; "" = nothing
  };
  // The four combinations of 0 and 1, and then a flag of 2, which matches none of them: the
  // Channel Data heading must follow Tones C directly.
  const Case cases[] = {
      {0, 0, "\r\n Tones D     400.0        800.0\r\n"},
      {0, 1, "\r\n Tones D     400.0\r\n"},
      {1, 0, "\r\n Tones D                    800.0\r\n"},
      {1, 1, "\r\n Tones D\r\n"},
      {2, 0, "\r\n\r\n                                Channel Data"},
  };
  for (const auto& c : cases) {
    // The search is anchored on the 800.0 that this record has for tone C in table 2. Another
    // value there would break every case.
    Personality p = twoChannelRecord();
    p.tq4_table1_not_kt = c.t1;
    p.tq4_table2_not_kt = c.t2;
    p.tq4_table1_tones[3] = 400.0;
    p.tq4_table2_tones[3] = 800.0;
    std::string r = personalityReport(p, "X");
    // The flags are cast to int because a std::uint8_t would be streamed as a character.
    EXPECT_TRUE(contains(r, std::string("        800.0") + c.line)) << int(c.t1) << int(c.t2);
  }
}

TEST(Report, DialLocationsPrintThirteenPositions) {
  struct Case {
    // Raw bytes rather than text, so that a case can place characters behind a NUL.
    std::array<char, 13> digits;
    const char* printed;
  };
  // Each expected text is as wide as the print: thirteen columns, or twelve when the first byte
  // prints nothing, as in the empty location.
  const Case cases[] = {
      {{'*', '1', '2', '3'}, "*123         "},
      {{'#', '9'}, "#9           "},
      {{'1', '2'}, "12           "},
      {{}, "            "},
      {{'A', '1'}, "1           "},                    // another first byte prints nothing
      {{'1', '*', '2', '#'}, "1 2          "},           // '*' and '#' only count first
      {{'1', 0, '7'}, "1 7          "},                // past the NUL as well
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3'}, "1234567890123"},
  };
  for (const auto& c : cases) {
    Personality p = newPersonality(RT_SCAN, 1, 1);
    p.dial_table[0].digits = c.digits;
    // A negative time must keep its sign within the four columns: "  -5".
    p.dial_table[0].start_gap_ms = -5;
    // Runs from the table heading to the line end, so a missing or surplus column in the digits
    // makes the match fail.
    std::string want = std::string("Table 2       1   ") + c.printed + "  -5      0      0  \r\n";
    EXPECT_TRUE(contains(personalityReport(p, "X"), want)) << c.printed;
  }
}

TEST(Report, TonegateTextsOfTheChannelLine) {
  struct Case {
    std::uint16_t radio_type;
    std::uint8_t plus;
    std::uint16_t band;
    std::int16_t tx_kind;
    std::uint16_t tx_value;
    std::int16_t rx_kind;
    std::uint16_t rx_value;
    // Eleven characters in each case: two fields of five and the space between them.
    const char* texts;  // both columns as printed
  };
  // The first and third cases differ in PLUS, the first and second in radio type. The marker rule
  // must apply only when both fit, and only on the transmit side.
  const Case cases[] = {
      // A transmit tone of 10.0 Hz is the PLUS 2-channel radios' marker: shown as none.
      {0, 1, 1, TG_TONE, 100, TG_TONE, 100, " --   10.00"},
      {2, 1, 1, TG_TONE, 100, TG_TONE, 100, "10.00 10.00"},
      {0, 0, 1, TG_TONE, 100, TG_NONE, 0, "10.00  -- "},
      {2, 1, 1, TG_TONE, 1035, TG_TONE, 2107, "103.5 210.7"},
      // Receive codes: the same value reads differently on UHF and VHF.
      {2, 0, 3, TG_NONE, 0, TG_CODE, 39, " --   023  "},
      {2, 0, 1, TG_NONE, 0, TG_CODE, 39, " --   047  "},
      {2, 0, 1, TG_INVERTED_CODE, 39, TG_INVERTED_CODE, 39, "I023  I023 "},
      {2, 1, 1, TG_CODE, 30, TG_CODE, 30, "057   057  "},
      {2, 0, 1, TG_CODE, 0, TG_INVERTED_CODE, 0, "000   I000 "},
      // Kinds and bands no rule covers.
      {2, 0, 1, -1, 19, 4, 19, "?     ?    "},
      {2, 0, 5, TG_CODE, 19, TG_CODE, 19, "023   ?    "},
  };
  for (const auto& c : cases) {
    Personality p = newPersonality(c.radio_type, c.plus, c.band);
    ChannelEntry& ch = p.channels[0];
    // Fixed frequencies keep the start of the line the same in every case, so only the tonegate
    // columns vary.
    ch.tx_mhz = 150.0;
    ch.rx_mhz = 150.0;
    ch.tx_tg_kind = c.tx_kind;
    ch.tx_tg_value = c.tx_value;
    ch.rx_tg_kind = c.rx_kind;
    ch.rx_tg_value = c.rx_value;
    // The closing space belongs to the gap before the power column; with it a receive text that is
    // too long would not match.
    std::string want = std::string("\r\n 1 150.00000 150.00000  ") + c.texts + " ";
    EXPECT_TRUE(contains(personalityReport(p, "X"), want)) << c.texts;
  }
}

// Values are picked at the limits: 15 steps give 225 seconds without wrapping, and home channel
// 255 must come out as 256 rather than start again at 0.
TEST(Report, NumbersAre16BitAndSinglePrecision) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  p.cct_steps = 15;
  p.scan_hang_tenths = 50.0f;
  p.ani_delay_steps = 400;   // 40000 wraps to -25536 in 16 bits
  p.ani_code = 54321;        // the code itself is an unsigned word
  p.home_enabled = 1;
  p.home_channel = 255;
  std::string r = personalityReport(p, "X");
  EXPECT_TRUE(contains(r, "(sec): 225     Scan Hang Time (sec)         : 5.0\r\n"));
  EXPECT_TRUE(contains(r, "(msec)         : -25536    A.N.I End Beep"));
  EXPECT_TRUE(contains(r, "A.N.I Code                 : 54321   A.N.I"));
  EXPECT_TRUE(contains(r, "Home channel is:  256\r\n"));
  p.cct_steps = 3000;  // 45000 wraps to -20536
  // 3000 steps of 15 are 45000, less 65536 is -20536. The number is wider than its three columns
  // and pushes the rest of the line along.
  EXPECT_TRUE(contains(personalityReport(p, "X"), "(sec): -20536     Scan"));
}

TEST(Report, UnnamedRadioTypesAndBands) {
  // Both numbers lie past the last named one, so the header must print them as numbers. Type 7
  // also shows that the two layout choices are separate: no scan columns, yet sixteen channels.
  Personality p = newPersonality(7, 0, 9);
  std::string r = personalityReport(p, "X");
  EXPECT_TRUE(contains(r, "\r\nPersonality: X   Radio type 7   Band 9\r\n"));
  EXPECT_FALSE(contains(r, "Scan Hang Time"));  // not a scan radio
  EXPECT_TRUE(contains(r, "\r\n16 0.00000"));    // but 16 channels
}

TEST(Report, TextsStopAtTheEndOfTheirFieldsAndLineFeedsBecomeCrLf) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  // With no NUL in the field, only its size can end the text. Reading on would bring in the
  // neighbouring field, which is why that one is filled with another letter.
  p.user_text[0].fill('A');  // no NUL in the field
  p.user_text[1].fill('B');
  // The line feed inside the text must become CR LF just like the report's own.
  setFieldText(p.user_text[2], "X\nY");
  p.last_programmed.fill('9');
  p.software_rev.fill('8');
  std::string r = personalityReport(p, "X");
  EXPECT_TRUE(contains(r, "\r\n   " + std::string(35, 'A') + "\r\n   " + std::string(35, 'B') +
                              "\r\n   X\r\nY\r\n"));
  // The date field holds 11 characters and the revision 3, and each is printed to its full size.
  EXPECT_TRUE(contains(r, "Last programmed:     99999999999     Radio Software Version: 888\r\n"));
}

// The radio text, the date and the revision in UTF-8 for files and pipes; a printer gets the
// record's CP437 bytes (0x82 is e acute, 0x9C the pound sign, 0xF8 the degree sign).
TEST(Report, RecordTextInUtf8OrForAPrinterInCp437) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  setFieldText(p.user_text[0], "CAF\x82 caf\x82");
  // The literal is split after the escape, or the 5 would be read as a further hexadecimal digit.
  setFieldText(p.user_text[1], "\x9C""5 90\xF8");
  setFieldText(p.last_programmed, "01/04/27");
  setFieldText(p.software_rev, "\xE1");
  const std::string utf8 = personalityReport(p, "CAFE.MQP");
  EXPECT_TRUE(contains(utf8, "\r\n   CAF\u00E9 caf\u00E9\r\n   \u00A3" "5 90\u00B0\r\n")) << utf8;
  EXPECT_TRUE(contains(utf8, "Radio Software Version: \u00DF\r\n"));
  // The raw byte must be gone, not merely accompanied by its UTF-8 form.
  EXPECT_FALSE(contains(utf8, "\x82"));
  const std::string printer = personalityReport(p, "CAFE.MQP", ReportText::CP437);
  EXPECT_TRUE(contains(printer, "\r\n   CAF\x82 caf\x82\r\n   \x9C" "5 90\xF8\r\n"));
  EXPECT_TRUE(contains(printer, "Radio Software Version: \xE1\r\n"));
  // Apart from those texts the two are the same report.
  EXPECT_EQ(utf8.size(), printer.size() + 5);
}

TEST(Report, EveryLineFeedHasItsCarriageReturn) {
  std::string r = personalityReport(scanPlusRecord(), "FIRE1.MQP");
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '\n') {
      // A fatal assertion, so one wrong line end does not bring a message for every line of the
      // report.
      ASSERT_TRUE(i > 0 && r[i - 1] == '\r') << i;
    }
  }
  // The form feed is the very last character, with no line end behind it.
  EXPECT_EQ(r.back(), '\f');
}

// --- The program ------------------------------------------------------------------------

struct ProgramRun {
  // The exit status of the shell command, or -1 when it did not exit normally.
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so absence has to be checked with exists
// instead.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs mrqppt with the temporary directory as its working directory, so names in args can be short
// and appear in the report just as given. args goes to the shell unquoted, which lets a test pass
// several arguments, a pipe or a redirection. With a pipe, the captured output and the status are
// those of the last command in it.
ProgramRun runReport(const test::TempDir& dir, const std::string& args) {
  std::string cmd = "cd '" + dir.path() + "' && '" MRQP_BIN_DIR "/mrqppt' " + args +
                    " >stdout.txt 2>stderr.txt";
  int rc = std::system(cmd.c_str());
  ProgramRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(dir.file("stdout.txt")),
        readFile(dir.file("stderr.txt"))};
  // The captures lie in the tested directory itself, so they are removed once read and the next
  // run starts without them.
  std::remove(dir.file("stdout.txt").c_str());
  std::remove(dir.file("stderr.txt").c_str());
  return r;
}

TEST(ReportProgram, WritesToStandardOutputOrToTheOutputFile) {
  test::TempDir dir;
  ASSERT_TRUE(savePersonality(dir.file("TWOCH.MQP"), twoChannelRecord()));
  // Built with the short name, since the report repeats the path from the command line and not a
  // full one.
  std::string want = personalityReport(twoChannelRecord(), "TWOCH.MQP");
  ProgramRun r = runReport(dir, "TWOCH.MQP");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.err, "");

  std::ofstream(dir.file("OUT.LST")) << "an older, longer report that must go away entirely";
  // Arguments after the output name are ignored. The old file must be replaced entirely, and
  // nothing may go to standard output as well.
  r = runReport(dir, "TWOCH.MQP OUT.LST extra ignored");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(dir.file("OUT.LST")), want);
}

TEST(ReportProgram, EightChannelFileKeepsItsType) {
  test::TempDir dir;
  ASSERT_TRUE(savePersonality(dir.file("PATROL.MQP"), eightChannelRecord()));
  // Taken before the run and compared afterwards: printing as a scan radio must not reach the
  // file.
  std::string before = readFile(dir.file("PATROL.MQP"));
  ProgramRun r = runReport(dir, "PATROL.MQP");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.out, "3 - 16 Chan Radio"));
  EXPECT_EQ(readFile(dir.file("PATROL.MQP")), before);
  // Radio type byte of the saved record. It was read before the run, but the comparison above
  // makes it hold for the file afterwards too.
  EXPECT_EQ(static_cast<unsigned char>(before[1274]), 1);
}

TEST(ReportProgram, WrongLengthFile) {
  test::TempDir dir;
  // One byte short of a record. The two notice lines count as a report, so the exit status is
  // still 0.
  std::ofstream(dir.file("SHORT.MQP"), std::ios::binary) << std::string(1277, '\0');
  ProgramRun r = runReport(dir, "SHORT.MQP");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\r\n***  Invalid Personality  *** SHORT.MQP"
            "\r\n***  File is not a correct Personality  *** SHORT.MQP");
}

TEST(ReportProgram, FailuresSayWhyAndLoseNothing) {
  test::TempDir dir;
  ASSERT_TRUE(savePersonality(dir.file("A.MQP"), twoChannelRecord()));
  std::ofstream(dir.file("OLD.LST")) << "keep me";

  // No personality file: no output file is created.
  ProgramRun r = runReport(dir, "MISSING.MQP NEW.LST");
  // The personality is loaded before the output is touched, which is why a failed load leaves no
  // new file.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "MISSING.MQP"));
  EXPECT_FALSE(exists(dir.file("NEW.LST")));

  // An output that cannot be written leaves no trace.
  r = runReport(dir, "A.MQP nofolder/OUT.LST");
  // The directory does not exist, so the report cannot be saved there; the message has to name the
  // output, not the personality.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "nofolder/OUT.LST"));
  EXPECT_EQ(r.out, "");

  // A file size limit hit mid-write (512 bytes, less than a report) keeps the earlier file.
  std::string cmd = "cd '" + dir.path() + "' && (ulimit -f 1; '" MRQP_BIN_DIR
                    "/mrqppt' A.MQP OLD.LST 2>/dev/null)";
  // The limit is set inside a subshell and ends with it. Exit status 1 shows that the program met
  // a failed write and reported it; death by a signal would reach us from the shell as a status
  // above 128.
  int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  EXPECT_EQ(readFile(dir.file("OLD.LST")), "keep me");
  EXPECT_FALSE(exists(dir.file("nofolder")));

  // Usage.
  r = runReport(dir, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "usage"));
}

TEST(ReportProgram, DeviceOutputIsWrittenDirectly) {
  test::TempDir dir;
  ASSERT_TRUE(savePersonality(dir.file("A.MQP"), twoChannelRecord()));
  // Standard output is redirected to the capture file, so the report written to /dev/stdout has to
  // turn up in r.out.
  ProgramRun r = runReport(dir, "A.MQP /dev/stdout");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, personalityReport(twoChannelRecord(), "A.MQP"));
  // /dev/null is a character device but no terminal, so it is treated as a printer. Nothing can be
  // read back, and only the status is checked.
  r = runReport(dir, "A.MQP /dev/null");
  EXPECT_EQ(r.status, 0);
}

// The radio text reaches files, pipes and terminals in UTF-8; the record's CP437 bytes go
// out only with --cp437 (a printer).
TEST(ReportProgram, RadioTextInUtf8UnlessForAPrinter) {
  test::TempDir dir;
  Personality p = twoChannelRecord();
  // One character outside ASCII is enough to tell the two encodings apart: byte 0x82 in CP437, two
  // bytes in UTF-8.
  setFieldText(p.user_text[0], "caf\x82");
  ASSERT_TRUE(savePersonality(dir.file("CAFE.MQP"), p));
  const std::string utf8 = personalityReport(p, "CAFE.MQP");
  const std::string cp437 = personalityReport(p, "CAFE.MQP", ReportText::CP437);
  // Makes sure first that the two expected texts really differ in that word; otherwise the
  // comparisons below would prove nothing.
  ASSERT_TRUE(contains(utf8, "\r\n   caf\u00E9\r\n"));
  ASSERT_TRUE(contains(cp437, "\r\n   caf\x82\r\n"));
  EXPECT_EQ(runReport(dir, "CAFE.MQP").out, utf8);
  EXPECT_EQ(runReport(dir, "CAFE.MQP /dev/stdout").out, utf8);
  // The shell attaches the capture to cat, so mrqppt itself writes into a pipe here.
  EXPECT_EQ(runReport(dir, "CAFE.MQP | cat").out, utf8);
  EXPECT_EQ(runReport(dir, "CAFE.MQP OUT.LST").status, 0);
  EXPECT_EQ(readFile(dir.file("OUT.LST")), utf8);
  EXPECT_EQ(runReport(dir, "--cp437 CAFE.MQP").out, cp437);
  // The option also holds for a regular file, which by itself would get UTF-8.
  EXPECT_EQ(runReport(dir, "--cp437 CAFE.MQP LPT.LST").status, 0);
  EXPECT_EQ(readFile(dir.file("LPT.LST")), cp437);

  // A terminal named as the output is no printer.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // Access must be granted and the pair unlocked before the other side can be opened by its name.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  // Copied into a string at once, because ptsname may return a buffer that a later call
  // overwrites.
  const std::string slave = ::ptsname(master);
  // The slave stays open here, so that the report can be read after mrqppt ends.
  int keep = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keep, 0);
  // "<&-" closes standard input, so descriptor 0 is free and an open inside mrqppt may return it;
  // 0 has to count as success. The run ends before anything is read from master, so the report
  // must fit in the terminal's buffer or the write would block.
  EXPECT_EQ(runReport(dir, "CAFE.MQP '" + slave + "' <&-").status, 0);
  std::string shown;
  pollfd pfd{master, POLLIN, 0};
  char buf[4096];
  // Waits at most two seconds for each piece, so a report that never arrives fails the test
  // instead of hanging it.
  while (::poll(&pfd, 1, 2000) > 0) {
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<std::size_t>(n));
    // With the terminal kept open here no end of file arrives, so the report's last line is the
    // signal to stop.
    if (shown.find("End of Data") != std::string::npos) break;
  }
  ::close(keep);
  ::close(master);
  // Only the word is searched for, not the whole report, because a terminal may alter line ends on
  // the way through.
  EXPECT_TRUE(contains(shown, "caf\u00E9")) << shown;
  EXPECT_FALSE(contains(shown, "caf\x82"));
}

}  // namespace
}  // namespace mrqp
