/*
 * Turns digital codes, tones and receive frequencies into what a radio record needs, and back into
 * text. One table, built at compile time, gives each code its radio value, its inverse and its
 * aliases; the converter's list is derived from it with two rows changed. Storing a code and
 * showing it again both go through codeWantsInverse, so the two directions must be given the same
 * side, kind, band and PLUS flag. The frequency checks scan lists that end with 0. In the code
 * lookups 0 means that nothing was found.
 */
#include "codetables.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace mrqp {

namespace {

// The radio value of a code is the octal value of its three digits, except for eight codes
// that the radio numbers 3 to 10.
struct RadioValueException {
  std::uint16_t code;
  std::uint16_t radio_value;
};
// These values cannot clash with the octal ones, because the lowest code of the table, 023,
// already gives 19.
constexpr RadioValueException RADIO_VALUE_EXCEPTIONS[] = {
    {446, 3}, {447, 4}, {452, 5}, {454, 6}, {455, 7}, {462, 8}, {523, 9}, {526, 10},
};

// Takes the decimal spelling apart and weighs the digits by 64, 8 and 1: 172 gives 64 + 56 + 2 =
// 122.
constexpr std::uint16_t octalValue(std::uint16_t code) {
  return static_cast<std::uint16_t>((code / 100) * 64 + (code / 10 % 10) * 8 + code % 10);
}

constexpr std::uint16_t radioValueOf(std::uint16_t code) {
  for (const auto& e : RADIO_VALUE_EXCEPTIONS) {
    if (e.code == code) return e.radio_value;
  }
  return octalValue(code);
}

// Alias slots not filled stay 0, which the lookups rely on. There is room for four aliases; since
// the table is constexpr, a fifth fails to compile. Code numbers are passed without leading zeros,
// because C++ would read 023 as the number 19.
constexpr DigitalCodeRow row(std::uint16_t code, std::uint16_t inverse,
                             std::initializer_list<std::uint16_t> aliases) {
  DigitalCodeRow r{code, inverse, {0, 0, 0, 0}, radioValueOf(code)};
  std::size_t i = 0;
  for (std::uint16_t a : aliases) r.aliases[i++] = a;
  return r;
}

// Code numbers are written as the decimal numbers their octal digits spell: 23 is code 023.
//      code inverse  aliases
constexpr std::array<DigitalCodeRow, DIGITAL_CODE_ROWS> DIGITAL_CODE_ROWS_TABLE = {{
    row( 23,  47, {340, 766}),
    row( 25, 176, {}),
    row( 26, 237, {566}),
    row( 31,  37, {374, 643}),
    row( 32,  51, {}),
    row( 36,  57, {137}),
    row( 37,  31, {560, 627}),
    row( 43, 222, {355}),
    row( 47,  23, {375, 707}),
    row( 51,  32, {520, 771}),
    row( 53, 452, {}),
    row( 54, 133, {405, 675}),
    row( 56, 331, {465, 656}),
    row( 60,  76, {116, 737}),
    row( 65, 271, {301}),
    row( 66, 217, {734}),
    row( 67, 276, {516, 720}),
    row( 71, 147, {603, 717, 746}),
    row( 72, 245, {470, 701}),
    row( 73, 224, {640}),
    row( 74, 142, {360, 721}),
    row( 75, 123, {501, 624}),
    row( 76,  60, {203, 754}),
    row(104, 117, {226, 557}),
    row(107, 125, {365}),
    row(114, 136, {327, 615}),
    row(115, 152, {534, 674}),
    row(117, 104, {411, 756}),
    row(122, 225, {535}),
    row(123,  75, {632, 657}),
    row(125, 107, {173}),
    row(127, 143, {412, 441, 711}),
    row(130, 131, {364, 641}),
    row(131, 130, {572, 702}),
    row(132, 317, {605, 634, 714}),
    row(133,  54, {413, 620}),
    row(134, 223, {273}),
    row(135, 213, {205, 610}),
    row(136, 114, {502, 712}),
    row(142,  74, {174, 270}),
    row(143, 127, {333}),
    row(144, 363, {466, 666}),
    row(145, 274, {525}),
    row(147,  71, {303, 306, 761}),
    row(150, 307, {256, 703}),
    row(152, 115, {366, 415}),
    row(153, 231, {606, 630}),
    row(155, 447, {233, 660}),
    row(156, 171, {517, 741}),
    row(157, 162, {322, 503}),
    row(161, 324, {345, 532}),
    row(162, 157, {416}),
    row(163, 312, {460, 607, 654}),
    row(164, 227, {207, 732}),
    row(165, 236, {354}),
    row(171, 156, {265, 426}),
    row(172,  36, {}),
    row(176,  25, {244, 417}),
    row(212, 356, {253}),
    row(213, 135, {263, 736}),
    row(217,  66, {371, 453, 530}),
    row(222,  43, {445, 457, 575}),
    row(223, 134, {350, 475, 750}),
    row(224,  73, {313, 506, 574}),
    row(225, 122, {536}),
    row(227, 164, {261, 567}),
    row(231, 153, {504, 631, 636, 745}),
    row(234, 315, {423, 563, 621, 713}),
    row(235, 262, {611, 671, 723}),
    row(236, 165, {251, 704, 742}),
    row(237,  26, {464, 642, 772}),
    row(243, 351, {267, 342}),
    row(245,  72, {370, 554}),
    row(246, 523, {542, 653}),
    row(252, 462, {661}),
    row(254, 346, {314, 612, 706}),
    row(255, 446, {425}),
    row(262, 235, {316, 431, 730}),
    row(266, 454, {655}),
    row(271,  65, {427, 510, 762}),
    row(274, 145, {652}),
    row(276,  67, {326, 432}),
    row(307, 150, {362, 565}),
    row(311, 344, {330, 456, 561}),
    row(312, 163, {515, 663, 743}),
    row(315, 234, {321, 673}),
    row(317, 132, {546, 614, 751}),
    row(324, 161, {343, 570}),
    row(325, 526, {550, 626}),
    row(331,  56, {372, 507}),
    row(332, 455, {433, 552}),
    row(344, 311, {471, 664, 715}),
    row(346, 254, {616, 635, 724}),
    row(351, 243, {353, 435}),
    row(356, 212, {521}),
    row(363, 144, {436, 443, 444, 662}),
    row(446, 255, {467, 511, 672}),
    row(447, 155, {473, 474, 731, 744}),
    row(452,  53, {524, 765}),
    row(454, 266, {513, 545, 564}),
    row(455, 332, {533, 551}),
    row(462, 252, {472, 623, 725}),
    row(523, 246, {647, 726}),
    row(526, 325, {562, 645}),
}};

// The converter's list is the code table without aliases, with two rows different: 057
// (inverse 036) stands where 172 stands in the table, and the row of radio value 115
// carries the code 654 in place of 163.
struct ConverterRowChange {
  std::uint16_t table_code;
  ConverterCodeRow row;
};
// Keyed by the code in the main table; the whole row is replaced. With 172 gone, the list has no
// row for value 122, and 057 brings in its own octal value, 47. The code 654 is an alias of 163 in
// the main table, so value 115 stays.
constexpr ConverterRowChange CONVERTER_ROW_CHANGES[] = {
    {172, {57, 36, 47}},
    {163, {654, 312, 115}},
};

// Copies code, inverse and value row by row and drops the aliases. A changed row keeps its index,
// so the list runs parallel to the main table.
constexpr std::array<ConverterCodeRow, DIGITAL_CODE_ROWS> makeConverterList() {
  std::array<ConverterCodeRow, DIGITAL_CODE_ROWS> list{};
  for (std::size_t i = 0; i < DIGITAL_CODE_ROWS; ++i) {
    const DigitalCodeRow& r = DIGITAL_CODE_ROWS_TABLE[i];
    list[i] = {r.code, r.inverse, r.radio_value};
    for (const auto& change : CONVERTER_ROW_CHANGES) {
      // The comparison is with the main table's code, so a change that names a code missing there
      // has no effect.
      if (change.table_code == r.code) list[i] = change.row;
    }
  }
  return list;
}

}  // namespace

// Both tables have constant initialisers, so they are ready before any dynamic initialisation in
// the program reads them. The extern declarations in the header give these const objects external
// linkage.
const std::array<DigitalCodeRow, DIGITAL_CODE_ROWS> DigitalCodeTable = DIGITAL_CODE_ROWS_TABLE;
const std::array<ConverterCodeRow, DIGITAL_CODE_ROWS> ConverterCodeList = makeConverterList();

namespace {

const DigitalCodeRow* rowOfCode(std::uint16_t code) {
  if (code == 0) return nullptr;
  for (const auto& r : DigitalCodeTable) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// A row's own code is tried before the aliases.
const DigitalCodeRow* rowOfCodeOrAlias(std::uint16_t code) {
  if (const DigitalCodeRow* r = rowOfCode(code)) return r;
  // Unused alias slots hold 0, so without this test code 0 would match the free slots of the first
  // row and pass for 023.
  if (code == 0) return nullptr;
  for (const auto& r : DigitalCodeTable) {
    for (std::uint16_t a : r.aliases) {
      if (a == code) return &r;
    }
  }
  return nullptr;
}

}  // namespace

// The inverse value takes two steps: the row's inverse number is looked up as a code in its own
// right, and that row's value is returned. So 023 leads to 047 and gives 39. The inverse of 036 is
// 057, which has no row, so that lookup gives 0.
std::uint16_t code_to_value(std::uint16_t code, bool want_inverse) {
  const DigitalCodeRow* r = rowOfCodeOrAlias(code);
  if (r == nullptr) return 0;
  if (!want_inverse) return r->radio_value;
  const DigitalCodeRow* inv = rowOfCode(r->inverse);
  return inv == nullptr ? 0 : inv->radio_value;
}

// Here the inverse is read straight from the row found and need not be a code of the table. The
// two directions therefore differ for one code: 172 inverted gives 30, the value of 036, and 30
// inverted gives 057.
std::uint16_t value_to_code(std::uint16_t value, bool want_inverse) {
  value &= TG_VALUE_MASK;
  if (value == 0) return 0;
  for (const auto& r : DigitalCodeTable) {
    if (r.radio_value == value) return want_inverse ? r.inverse : r.code;
  }
  return 0;
}

// Aliases are not known here: 340 gives 0, although code_to_value takes it as 023.
std::uint16_t list_code_to_value(std::uint16_t code) {
  if (code == 0) return 0;
  for (const auto& r : ConverterCodeList) {
    if (r.code == code) return r.radio_value;
  }
  return 0;
}

// Returns the value of the row that has this number as its inverse, not the value of the code
// itself: 47 gives 19, from the row of 023.
std::uint16_t list_inverse_to_value(std::uint16_t code) {
  if (code == 0) return 0;
  for (const auto& r : ConverterCodeList) {
    if (r.inverse == code) return r.radio_value;
  }
  return 0;
}

// Unlike value_to_code, this does not mask the value, so a word with any of bits 12 to 15 set
// finds no row.
std::uint16_t list_value_to_code(std::uint16_t value) {
  if (value == 0) return 0;
  for (const auto& r : ConverterCodeList) {
    if (r.radio_value == value) return r.code;
  }
  return 0;
}

std::uint16_t list_value_to_inverse(std::uint16_t value) {
  if (value == 0) return 0;
  for (const auto& r : ConverterCodeList) {
    if (r.radio_value == value) return r.inverse;
  }
  return 0;
}

bool codeWantsInverse(TgSide side, int kind, int band, bool plus) {
  bool inverse = kind == TG_INVERTED_CODE;
  // PLUS radios swap the sense of inversion on both sides; UHF receivers swap it once more.
  if (plus) inverse = !inverse;
  // Two swaps cancel out: a plain code on the receive side of a UHF PLUS radio ends up not
  // inverted.
  if (side == TgSide::RECEIVE && band >= 2) inverse = !inverse;
  return inverse;
}

std::uint16_t storedCodeValue(TgSide side, int kind, std::uint16_t code, int band, bool plus) {
  return code_to_value(code, codeWantsInverse(side, kind, band, plus));
}

std::string codeText(TgSide side, int kind, std::uint16_t value, int band, bool plus) {
  unsigned code = value_to_code(value, codeWantsInverse(side, kind, band, plus));
  char buf[8];
  std::snprintf(buf, sizeof buf, kind == TG_INVERTED_CODE ? "I%03u" : "%03u", code);
  return buf;
}

std::uint16_t encodeTone(double hz) {
  double tenths = hz * 10.0 + 0.5;
  // Written as a negated comparison because NaN fails every ordered comparison; tenths < 1.0 would
  // let it through to the cast.
  if (!(tenths >= 1.0)) return 0;  // below a tenth of a hertz, negative or NaN
  // The limit must come before the cast, since converting a double too large for the integer type
  // is undefined.
  if (tenths >= static_cast<double>(TG_VALUE_MASK)) return TG_VALUE_MASK;
  return static_cast<std::uint16_t>(tenths);
}

float toneHz(std::uint16_t value) {
  return static_cast<float>(value & TG_VALUE_MASK) * 0.1f;
}

std::string toneText(std::uint16_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(toneHz(value)));
  return buf;
}

// The windows of the Xtal tables are listed as the radios need them, out-of-order entries
// (442.814 in table A) included.
const std::array<double, 109> XtalTableA = {
    136.540, 137.905, 139.270, 140.635, 142.000, 143.365, 144.735, 146.100,
    147.465, 148.830, 150.195, 151.560, 152.925, 154.290, 155.655, 157.020,
    158.385, 159.755, 161.120, 162.485, 163.850, 165.215, 166.580, 167.945,
    169.310, 170.675, 172.040, 173.410, 404.124, 405.525, 406.854, 408.219,
    409.585, 410.950, 412.316, 413.681, 415.046, 416.412, 417.777, 419.142,
    420.508, 421.873, 423.328, 424.604, 425.969, 427.334, 428.699, 430.065,
    431.430, 432.796, 434.161, 435.526, 436.892, 438.257, 439.622, 440.988,
    442.353, 443.718, 445.084, 446.449, 442.814, 449.179, 450.545, 451.910,
    453.276, 454.461, 456.006, 457.372, 458.737, 460.102, 461.468, 462.833,
    464.198, 465.564, 466.929, 468.294, 469.659, 471.025, 472.390, 473.756,
    475.121, 476.486, 477.852, 479.217, 480.582, 481.948, 483.313, 484.678,
    486.044, 487.409, 488.774, 490.139, 491.505, 492.870, 494.236, 495.601,
    496.966, 498.332, 499.696, 501.062, 502.428, 503.064, 505.158, 506.524,
    507.889, 509.254, 510.619, 511.485,
    0.0,
};

// Each entry is the lower edge of a window in MHz. The closing 0.0 counts towards the array size,
// 81 entries in 82 places, so adding an entry means changing the size here and in the header.
const std::array<double, 82> XtalTableB = {
    136.413, 138.256, 140.100, 141.944, 143.787, 145.631, 147.874, 149.318,
    151.162, 153.005, 154.848, 156.692, 158.536, 160.380, 162.223, 164.067,
    165.911, 167.740, 169.598, 171.451, 173.285, 403.737, 405.580, 407.422,
    409.268, 411.112, 412.955, 414.799, 416.643, 418.486, 420.330, 422.173,
    424.017, 425.861, 427.040, 429.548, 431.391, 433.235, 435.079, 436.922,
    438.766, 440.610, 442.453, 444.297, 446.140, 447.984, 449.828, 451.671,
    453.515, 455.358, 457.202, 459.046, 460.889, 462.733, 464.577, 466.420,
    468.264, 470.107, 471.951, 473.795, 475.638, 477.482, 479.325, 481.169,
    483.012, 484.856, 486.700, 488.543, 490.387, 492.231, 494.074, 495.918,
    497.762, 499.605, 501.449, 503.294, 505.136, 506.980, 508.823, 510.667,
    512.511,
    0.0,
};

const std::array<double, 13> AltRefOscTable = {
    140.785, 153.585, 166.385, 409.5875, 422.3875, 435.1875, 447.9875, 460.7875,
    473.5875, 486.3875, 499.1875, 511.9875,
    0.0,
};

namespace {

// Whole hertz of a frequency in MHz plus an offset, in extended precision as the radio
// programs compute it. Kept as a floating value, so that a frequency far outside every band
// (or not a number) simply lies outside every window.
long double wholeHertz(double mhz, long double offset_hz) {
  return std::trunc(static_cast<long double>(mhz) * 1000000.0L + offset_hz);
}

}  // namespace

// The half hertz rounds both sides to the nearest hertz before they are compared, and both edges
// belong to the window. For entry 136.540, a frequency of 136.5800004 rounds to 136580000 and is
// in; 136.581 is out. NaN fails the comparisons and is out.
bool inXtalWindow(double entry_mhz, double rx_mhz) {
  long double f = wholeHertz(rx_mhz, 0.5L);
  return wholeHertz(entry_mhz, 0.5L) <= f && f <= wholeHertz(entry_mhz, 40000.5L);
}

bool inXtalTable(std::span<const double> table, double rx_mhz) {
  for (double t : table) {
    // The closing 0 must not be tested as an entry: its window would run from 0 to 40 kHz and take
    // in a receive frequency of 0. The search cannot stop early at a larger entry either, as table
    // A is not in order.
    if (t == 0.0) break;
    if (inXtalWindow(t, rx_mhz)) return true;
  }
  return false;
}

std::span<const double> xtalTableFor(int radio_type, bool plus) {
  if (radio_type < 2 && !plus) return XtalTableA;
  return XtalTableB;
}

bool needsXtal(double rx_mhz, int radio_type, bool plus) {
  return inXtalTable(xtalTableFor(radio_type, plus), rx_mhz);
}

bool nearAltRefOsc(double rx_mhz) {
  for (double t : AltRefOscTable) {
    if (t == 0.0) break;
    // Compares in MHz without rounding to whole hertz. The first test is needed because the
    // difference is negative for every frequency below the entry and would pass the second.
    if (rx_mhz >= t && rx_mhz - t <= 0.04) return true;
  }
  return false;
}

}  // namespace mrqp
