/*
 * Checks the code tables and the functions that read them against fixed numbers and against rules
 * that must hold for whole tables. The table tests guard what the lookups take for granted, such
 * as unique values and a closing 0. The lookup, storing and tone tests then follow values through
 * the functions, with the failing cases included. The last tests probe the edges of the frequency
 * windows and the choice between the two Xtal tables.
 */
#include "codetables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace mrqp {
namespace {

using enum TgSide;

// --- The digital code table itself ---------------------------------------------------------

TEST(DigitalCodeTable, CodesAliasesAndRadioValuesAreUniqueAndNonZero) {
  // The lookups return the first match, so a duplicate would hide a later row without any error.
  // An insert whose second is false marks such a duplicate.
  std::set<unsigned> codes, aliases, values;
  for (const auto& r : DigitalCodeTable) {
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.radio_value, 0);
    EXPECT_TRUE(codes.insert(r.code).second) << r.code;
    EXPECT_TRUE(values.insert(r.radio_value).second) << r.code;
    for (auto a : r.aliases) {
      if (a != 0) {
        EXPECT_TRUE(aliases.insert(a).second) << a;
      }
    }
  }
  EXPECT_EQ(codes.size(), 104u);
  // An alias equal to a real code could never be reached, since rowOfCodeOrAlias tries the codes
  // first.
  for (unsigned a : aliases) EXPECT_EQ(codes.count(a), 0u) << a;
}

TEST(DigitalCodeTable, RadioValueIsTheOctalValueExceptForEightCodes) {
  struct Case {
    std::uint16_t code;
    std::uint16_t value;
  };
  const Case cases[] = {
      {23, 19},  {25, 21},  {36, 30},  {172, 122}, {163, 115}, {356, 238}, {363, 243},
      {446, 3},  {447, 4},  {452, 5},  {454, 6},   {455, 7},   {462, 8},   {523, 9},
      {526, 10},
  };
  for (const auto& c : cases) {
    // Each pair is checked in both directions, so a value shared with an earlier row would show up
    // here too.
    EXPECT_EQ(code_to_value(c.code, false), c.value) << c.code;
    EXPECT_EQ(value_to_code(c.value, false), c.code) << c.code;
  }
  // Every other row: the digits read as octal.
  int exceptions = 0;
  for (const auto& r : DigitalCodeTable) {
    // Worked out again from the digits instead of calling the table's own helper, so that a
    // mistake there is not repeated here.
    unsigned octal = (r.code / 100) * 64u + (r.code / 10 % 10) * 8u + r.code % 10;
    if (r.radio_value != octal) {
      ++exceptions;
      // A row that departs from the octal rule must hold one of the low exception values; together
      // with the count of eight this catches a mistyped exception.
      EXPECT_LE(r.radio_value, 10) << r.code;
    }
  }
  EXPECT_EQ(exceptions, 8);
}

// The pairing is one-way here: 172 names 036 as its inverse, but 036 names 057. This is why 172
// reads back as 057 in the tests of stored values.
TEST(DigitalCodeTable, OnlyThe172RowHas036AsItsInverse) {
  int rows = 0;
  for (const auto& r : DigitalCodeTable) {
    if (r.inverse == 36) {
      ++rows;
      EXPECT_EQ(r.code, 172);
    }
  }
  EXPECT_EQ(rows, 1);
}

// --- code_to_value / value_to_code ------------------------------------------------------

TEST(CodeLookup, PlainAndInverseLookups) {
  struct Case {
    std::uint16_t code;
    bool inverse;
    std::uint16_t value;
  };
  // The expected inverse values are those of the inverse's own row: 023 leads to 047, whose octal
  // value is 39. For 053 and 255 the inverse is one of the eight exceptions, so the result is 5 or
  // 3 and not an octal value.
  const Case cases[] = {
      {23, false, 19},   // 023
      {23, true, 39},    // inverse 047
      {340, false, 19},  // alias of 023
      {766, true, 39},   // alias of 023, inverse 047
      {36, false, 30},
      {36, true, 0},     // inverse 057 is not a code of the table
      {172, true, 30},   // inverse 036
      {57, false, 0},    // neither code nor alias
      {57, true, 0},
      {999, false, 0},
      {0, false, 0},
      {53, true, 5},     // inverse 452, an exception value
      {255, true, 3},    // inverse 446
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_to_value(c.code, c.inverse), c.value) << c.code << " " << c.inverse;
  }
}

TEST(CodeLookup, ValueToCode) {
  EXPECT_EQ(value_to_code(19, false), 23);
  EXPECT_EQ(value_to_code(19, true), 47);
  // The inverse number is returned although no row has 057 as its code.
  EXPECT_EQ(value_to_code(30, true), 57);  // 036's inverse
  EXPECT_EQ(value_to_code(0, false), 0);
  EXPECT_EQ(value_to_code(122, false), 172);
  EXPECT_EQ(value_to_code(1, false), 0);      // no row carries 1
  EXPECT_EQ(value_to_code(0xF013, false), 23);  // bits 12-15 are not part of the value
}

// --- Which value a channel stores -------------------------------------------------------

TEST(CodeWantsInverse, MatchesTheStoreTable) {
  // The four flags are the expected answers for VHF and UHF, each without and with PLUS.
  struct Case {
    TgSide side;
    int kind;
    bool vhf_plain, vhf_plus, uhf_plain, uhf_plus;
  };
  // Each cell: true = inverse.
  const Case cases[] = {
      {TRANSMIT, 1, false, true, false, true},
      {TRANSMIT, 3, true, false, true, false},
      {RECEIVE, 1, false, true, true, false},
      {RECEIVE, 3, true, false, false, true},
  };
  // Bands 1 and 2 lie on either side of the VHF and UHF limit, so moving that limit fails the
  // receive rows. The transmit rows have the same answers in both halves, as the band plays no
  // part there.
  for (const auto& c : cases) {
    for (int band : {0, 1}) {
      EXPECT_EQ(codeWantsInverse(c.side, c.kind, band, false), c.vhf_plain);
      EXPECT_EQ(codeWantsInverse(c.side, c.kind, band, true), c.vhf_plus);
    }
    for (int band : {2, 3, 4}) {
      EXPECT_EQ(codeWantsInverse(c.side, c.kind, band, false), c.uhf_plain);
      EXPECT_EQ(codeWantsInverse(c.side, c.kind, band, true), c.uhf_plus);
    }
  }
}

TEST(StoredCodeValue, EdgeCases) {
  struct Case {
    TgSide side;
    int kind;
    std::uint16_t code;
    int band;
    bool plus;
    std::uint16_t value;
    // What codeText shows for the stored value when it is given the same side, kind, band and PLUS
    // flag.
    const char* reads_back;
  };
  const Case cases[] = {
      // VHF without PLUS: 023 stores 19, I023 stores the value of 047; PLUS exchanges them.
      {TRANSMIT, 1, 23, 1, false, 19, "023"},
      {TRANSMIT, 3, 23, 1, false, 39, "I023"},
      {TRANSMIT, 1, 23, 1, true, 39, "023"},
      {TRANSMIT, 3, 23, 1, true, 19, "I023"},
      // UHF without PLUS, receive side.
      {RECEIVE, 1, 23, 3, false, 39, "023"},
      {RECEIVE, 3, 23, 3, false, 19, "I023"},
      // An alias reads back as the code of its row.
      {TRANSMIT, 1, 340, 0, false, 19, "023"},
      // 036 where the inverse is needed fails and reads back as 000.
      {TRANSMIT, 1, 36, 1, true, 0, "000"},
      {TRANSMIT, 3, 36, 1, false, 0, "I000"},
      // 172 there stores the value of 036 and reads back as 057.
      {TRANSMIT, 1, 172, 1, true, 30, "057"},
      {RECEIVE, 1, 172, 2, false, 30, "057"},
      // 057 is not in the table at all.
      {TRANSMIT, 1, 57, 0, false, 0, "000"},
  };
  for (const auto& c : cases) {
    // The value goes straight back into codeText, failed lookups included: 0 finds no row and must
    // show as 000 or I000.
    std::uint16_t v = storedCodeValue(c.side, c.kind, c.code, c.band, c.plus);
    EXPECT_EQ(v, c.value) << c.code;
    EXPECT_EQ(codeText(c.side, c.kind, v, c.band, c.plus), c.reads_back) << c.code;
  }
}

TEST(StoredCodeValue, EveryCodeReadsBackUnchangedExcept172UnderInverse) {
  for (const auto& r : DigitalCodeTable) {
    for (TgSide side : {TRANSMIT, RECEIVE}) {
      for (int kind : {1, 3}) {
        for (int band : {0, 1, 2, 3, 4}) {
          for (bool plus : {false, true}) {
            std::uint16_t v = storedCodeValue(side, kind, r.code, band, plus);
            // Happens for 036 when the inverse is wanted, since 057 has no row. There is nothing
            // stored to read back.
            if (v == 0) continue;  // the inverse row is missing
            unsigned expect = r.code;
            // Under inversion 172 stores 30, the value of 036, and reading 30 back gives the
            // inverse of 036, which is 057. The other rows come in pairs that name each other,
            // such as 023 and 047, and return to where they began.
            if (r.code == 172 && codeWantsInverse(side, kind, band, plus)) expect = 57;
            char buf[8];
            std::snprintf(buf, sizeof buf, kind == 3 ? "I%03u" : "%03u", expect);
            EXPECT_EQ(codeText(side, kind, v, band, plus), buf) << r.code;
          }
        }
      }
    }
  }
}

// The value 39 belongs to 047. A UHF receiver without PLUS wants the inverse and shows 023; a VHF
// one shows the row's own code.
TEST(CodeText, UHFAndVHFReadTheSameValueDifferently) {
  EXPECT_EQ(codeText(RECEIVE, 1, 39, 3, false), "023");
  EXPECT_EQ(codeText(RECEIVE, 1, 39, 1, false), "047");
}

// --- The converter's list ---------------------------------------------------------------

TEST(ConverterCodeList, DiffersFromTheTableInTwoRows) {
  int differing = 0;
  // Rows are compared by index, so the test also fails if the list loses the order of the table.
  for (std::size_t i = 0; i < ConverterCodeList.size(); ++i) {
    const auto& t = DigitalCodeTable[i];
    const auto& l = ConverterCodeList[i];
    if (t.code != l.code || t.inverse != l.inverse || t.radio_value != l.radio_value) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 2);
  std::set<unsigned> values;
  for (const auto& l : ConverterCodeList) values.insert(l.radio_value);
  // The value 47 that comes in with 057 must not meet one already in the list, or
  // list_value_to_code would find just the first of the two.
  EXPECT_EQ(values.size(), 104u);
  // This value went out with the row of 172.
  EXPECT_EQ(values.count(122), 0u);
}

TEST(ConverterCodeList, Operations) {
  EXPECT_EQ(list_code_to_value(57), 47);
  EXPECT_EQ(list_code_to_value(172), 0);
  EXPECT_EQ(list_code_to_value(163), 0);
  EXPECT_EQ(list_code_to_value(654), 115);
  EXPECT_EQ(list_code_to_value(23), 19);
  EXPECT_EQ(list_code_to_value(340), 0);  // no aliases in the list
  // The row found is 057, which has 036 as its inverse, so the result is 47 and not 30, the value
  // of 036 itself.
  EXPECT_EQ(list_inverse_to_value(36), 47);
  EXPECT_EQ(list_inverse_to_value(47), 19);  // the row of 023
  EXPECT_EQ(list_inverse_to_value(312), 115);
  EXPECT_EQ(list_value_to_code(115), 654);
  EXPECT_EQ(list_value_to_inverse(115), 312);
  EXPECT_EQ(list_value_to_code(47), 57);
  EXPECT_EQ(list_value_to_inverse(47), 36);
  EXPECT_EQ(list_value_to_code(122), 0);
  EXPECT_EQ(list_value_to_inverse(122), 0);
  EXPECT_EQ(list_value_to_code(3), 446);
  EXPECT_EQ(list_code_to_value(0), 0);
  EXPECT_EQ(list_inverse_to_value(0), 0);
  EXPECT_EQ(list_value_to_code(0), 0);
  EXPECT_EQ(list_value_to_inverse(0), 0);
}

// --- Tones ------------------------------------------------------------------------------

TEST(Tones, EncodingRoundsToTenths) {
  struct Case {
    double hz;
    std::uint16_t value;
  };
  // Half a tenth is added before the fraction is cut off: 67.04 becomes 670.9 and gives 670, 67.06
  // becomes 671.1 and gives 671. The largest value, 4095, is reached exactly at 409.5 Hz and by
  // saturation at 1e9.
  const Case cases[] = {
      {67.0, 670}, {210.7, 2107}, {103.5, 1035}, {250.3, 2503}, {67.04, 670}, {67.06, 671},
      {0.0, 0},    {-5.0, 0},     {1e9, 0x0FFF}, {409.5, 4095},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeTone(c.hz), c.value) << c.hz;
  EXPECT_EQ(encodeTone(std::numeric_limits<double>::quiet_NaN()), 0);
  // Infinity must meet the upper limit before the cast to an integer.
  EXPECT_EQ(encodeTone(std::numeric_limits<double>::infinity()), 0x0FFF);
}

TEST(Tones, ShownAsSinglePrecisionTenths) {
  // Compared bit for bit, so toneHz must multiply by the single-precision 0.1; a division by 10
  // could differ in the last bit.
  EXPECT_EQ(toneHz(670), 670.0f * 0.1f);
  EXPECT_EQ(toneText(670), "67.0");
  EXPECT_EQ(toneText(1035), "103.5");
  EXPECT_EQ(toneText(2107), "210.7");
  EXPECT_EQ(toneText(100), "10.0");
  // The word is 4766; without the mask the text would be 476.6.
  EXPECT_EQ(toneText(0x1000 | 670), "67.0");  // bits 12-15 are not part of the tone
}

// --- Xtal and alternate reference tables ------------------------------------------------

TEST(XtalTables, HaveTheirEntriesAndEnd) {
  // Counts up to the first 0, as the search does. A 0 inside a table, or a dropped entry that
  // leaves extra zeros at the end, makes the count too small.
  auto count = [](std::span<const double> t) {
    std::size_t n = 0;
    while (n < t.size() && t[n] != 0.0) ++n;
    return n;
  };
  EXPECT_EQ(count(XtalTableA), 108u);
  EXPECT_EQ(count(XtalTableB), 81u);
  EXPECT_EQ(count(AltRefOscTable), 12u);
  EXPECT_EQ(XtalTableA.back(), 0.0);
  EXPECT_EQ(XtalTableB.back(), 0.0);
  EXPECT_EQ(AltRefOscTable.back(), 0.0);
  EXPECT_EQ(XtalTableA[60], 442.814);  // kept where it is listed, out of order
  EXPECT_EQ(XtalTableB[80], 512.511);
}

TEST(XtalTables, WindowsAreFortyKilohertzInWholeHertz) {
  struct Case {
    double rx;
    bool in_a;
  };
  // The first window runs from 136.540 to 136.580, both edges included. 136.5399996 is less than
  // half a hertz below the lower edge and rounds into it. 511.525 is the upper edge of the last
  // entry, 511.485. A frequency of 0.0 must not match the closing 0, and 1e300 must be turned away
  // without overflowing an integer.
  const Case cases[] = {
      {136.540, true},   {136.560, true},  {136.580, true},  {136.5800004, true},
      {136.5399996, true}, {136.539, false}, {136.581, false}, {136.585, false},
      {442.830, true},   // the out-of-order entry 442.814
      {511.525, true},   {511.526, false}, {0.0, false},     {-136.56, false},
      {1e300, false},
  };
  for (const auto& c : cases) EXPECT_EQ(inXtalTable(XtalTableA, c.rx), c.in_a) << c.rx;
  EXPECT_FALSE(inXtalTable(XtalTableA, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(inXtalTable(XtalTableA, std::numeric_limits<double>::infinity()));
}

TEST(XtalTables, TableAForSmallRadiosWithoutPlusElseTableB) {
  // 136.560 lies only in table A's first window, 136.420 only in table B's.
  struct Case {
    int radio_type;
    bool plus;
    bool a;
  };
  const Case cases[] = {{0, false, true}, {1, false, true}, {0, true, false},
                        {1, true, false}, {2, false, false}, {2, true, false}};
  // The two frequencies must give opposite answers for each radio, so picking the wrong table
  // fails both checks.
  for (const auto& c : cases) {
    EXPECT_EQ(needsXtal(136.560, c.radio_type, c.plus), c.a);
    EXPECT_EQ(needsXtal(136.420, c.radio_type, c.plus), !c.a);
  }
}

TEST(AltRefOsc, NearMeansAtOrUpToFortyKilohertzAbove) {
  struct Case {
    double rx;
    bool near;
  };
  // 140.784 lies 1 kHz below its entry and 140.826 lies 41 kHz above it, so both are out. 151.805
  // falls in the gap between the entries 140.785 and 153.585. The closing 0 must not make 0.0
  // count as near.
  const Case cases[] = {{140.80, true},   {140.785, true},  {140.824, true}, {140.784, false},
                        {140.826, false}, {409.5875, true}, {409.6, true},   {151.805, false},
                        {511.9875, true}, {0.0, false}};
  for (const auto& c : cases) EXPECT_EQ(nearAltRefOsc(c.rx), c.near) << c.rx;
}

}  // namespace
}  // namespace mrqp
