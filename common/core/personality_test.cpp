/*
 * Pins the on-disk formats byte by byte and checks how loading and saving behave when a file is
 * missing, of the wrong size, protected or not a plain file. The layout tests send a table of
 * single-field records through encoding and decoding, then random and all-ones data. Many of the
 * save tests compare the folder listing as well as the contents, so that a leftover temporary file
 * is noticed. Tests that lower a limit or change the user do so in a forked child, which reports
 * through its exit status.
 */
#include "personality.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "atomicfile.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::readBytes;
using test::writeBytes;

// --- The 1278-byte layout ---------------------------------------------------------------

// Each case sets one field of a zero record; the encoded record must then hold exactly the
// given bytes at the field's offset and zero everywhere else.
struct FieldCase {
  const char* name;
  // Byte position counted from the start of the record, written out as a number so that it does
  // not depend on the constants of the code under test.
  std::size_t offset;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*set)(Personality&);
  Bytes bytes;
};

// 16-bit fields get 0xA1B2, 8-bit fields 0xC3, floating fields -2.5, texts their first and
// last byte.
const Bytes W16 = {0xB2, 0xA1};
// These constants must stay above RECORD_FIELDS: the table copies them while it is initialized,
// and initialization within one source file runs from top to bottom.
const Bytes W8 = {0xC3};
// -2.5f is 0xC0200000, stored low byte first.
const Bytes F32 = {0x00, 0x00, 0x20, 0xC0};
// -2.5 as a double is 0xC004000000000000, so only the last two bytes are nonzero.
const Bytes F64 = {0, 0, 0, 0, 0, 0, 0x04, 0xC0};

// Expected bytes for a field filled by markText. Marking both ends shows that the field starts at
// its offset and has its full length n; n must be at least 2, or the two marks fall on one byte.
Bytes textBytes(std::size_t n) {
  Bytes b(n, 0);
  b.front() = 'A';
  b.back() = 'Z';
  return b;
}
template <std::size_t N>
void markText(std::array<char, N>& t) {
  t.front() = 'A';
  t.back() = 'Z';
}
// 0xA1B2 is 41394, too big for a signed 16-bit field, so the cast turns it into -24142. The set
// top bit also shows that the sign survives the trip.
constexpr std::int16_t I16 = static_cast<std::int16_t>(0xA1B2);

// The two bytes of 0xA1B2 differ, so a swapped byte order fails. Of an array, mostly the first and
// last or one middle element is listed, which is enough to pin the element size: user_text[6] must
// start at 1028 + 6 x 35 = 1238.
const FieldCase RECORD_FIELDS[] = {
    {"option_bits", 0, [](Personality& p) { p.option_bits = 0xA1B2; }, W16},
    {"alt_ref_osc", 2, [](Personality& p) { p.alt_ref_osc = I16; }, W16},
    {"cct_steps", 4, [](Personality& p) { p.cct_steps = I16; }, W16},
    {"backlight", 6, [](Personality& p) { p.backlight = I16; }, W16},
    {"alt_control", 8, [](Personality& p) { p.alt_control = I16; }, W16},
    {"scan_ptt_hang", 10, [](Personality& p) { p.scan_ptt_hang = I16; }, W16},
    {"scan_tonegate", 12, [](Personality& p) { p.scan_tonegate = I16; }, W16},
    {"scan_tx_receive", 14, [](Personality& p) { p.scan_tx_receive = I16; }, W16},
    {"scan_hang_tenths", 16, [](Personality& p) { p.scan_hang_tenths = -2.5f; }, F32},
    {"scan_prog_mode", 20, [](Personality& p) { p.scan_prog_mode = 0xC3; }, W8},
    {"priority1_channel", 21, [](Personality& p) { p.priority1_channel = 0xC3; }, W8},
    {"spare_channel_ref", 22, [](Personality& p) { p.spare_channel_ref = 0xC3; }, W8},
    {"home_channel", 23, [](Personality& p) { p.home_channel = 0xC3; }, W8},
    {"home_enabled", 24, [](Personality& p) { p.home_enabled = I16; }, W16},
    {"emergency_enabled", 26, [](Personality& p) { p.emergency_enabled = I16; }, W16},
    {"emergency_beep", 28, [](Personality& p) { p.emergency_beep = I16; }, W16},
    {"monitor_squelch", 30, [](Personality& p) { p.monitor_squelch = I16; }, W16},
    {"tonegate_auto", 32, [](Personality& p) { p.tonegate_auto = I16; }, W16},
    {"ani_at_end", 34, [](Personality& p) { p.ani_at_end = I16; }, W16},
    {"ani_end_beep", 36, [](Personality& p) { p.ani_end_beep = I16; }, W16},
    {"priority1_beep", 38, [](Personality& p) { p.priority1_beep = I16; }, W16},
    {"tq4_alert_beep", 40, [](Personality& p) { p.tq4_alert_beep = I16; }, W16},
    {"tq4_beep_volume", 42, [](Personality& p) { p.tq4_beep_volume = I16; }, W16},
    {"tq4_powerup_monitor", 44, [](Personality& p) { p.tq4_powerup_monitor = I16; }, W16},
    {"tq4_table1_not_kt", 46, [](Personality& p) { p.tq4_table1_not_kt = 0xC3; }, W8},
    {"tq4_table2_not_kt", 47, [](Personality& p) { p.tq4_table2_not_kt = 0xC3; }, W8},
    {"band", 48, [](Personality& p) { p.band = 0xA1B2; }, W16},
    {"tq4_table1_tones[0]", 882, [](Personality& p) { p.tq4_table1_tones[0] = -2.5; }, F64},
    {"tq4_table1_tones[3]", 906, [](Personality& p) { p.tq4_table1_tones[3] = -2.5; }, F64},
    {"tq4_table2_tones[0]", 914, [](Personality& p) { p.tq4_table2_tones[0] = -2.5; }, F64},
    {"tq4_table2_tones[3]", 938, [](Personality& p) { p.tq4_table2_tones[3] = -2.5; }, F64},
    {"ani_delay_steps", 1006, [](Personality& p) { p.ani_delay_steps = I16; }, W16},
    {"ani_code", 1008, [](Personality& p) { p.ani_code = 0xA1B2; }, W16},
    {"emergency_repeats", 1010, [](Personality& p) { p.emergency_repeats = I16; }, W16},
    {"emergency_gap", 1012, [](Personality& p) { p.emergency_gap = I16; }, W16},
    {"last_programmed", 1014, [](Personality& p) { markText(p.last_programmed); },
     textBytes(11)},
    {"software_rev", 1025, [](Personality& p) { markText(p.software_rev); }, textBytes(3)},
    {"user_text[0]", 1028, [](Personality& p) { markText(p.user_text[0]); }, textBytes(35)},
    {"user_text[6]", 1238, [](Personality& p) { markText(p.user_text[6]); }, textBytes(35)},
    {"pad", 1273, [](Personality& p) { p.pad = 0xC3; }, W8},
    {"radio_type", 1274, [](Personality& p) { p.radio_type = 0xA1B2; }, W16},
    {"plus_installed", 1276, [](Personality& p) { p.plus_installed = 0xC3; }, W8},
    {"current_format", 1277, [](Personality& p) { p.current_format = 0xC3; }, W8},
    // Channel 7 (1-based) starts at 50 + 52 x 6 = 362.
    {"ch7.tx_mhz", 362, [](Personality& p) { p.channels[6].tx_mhz = -2.5; }, F64},
    {"ch7.rx_mhz", 370, [](Personality& p) { p.channels[6].rx_mhz = -2.5; }, F64},
    {"ch7.tx_tg_text", 378, [](Personality& p) { markText(p.channels[6].tx_tg_text); },
     textBytes(6)},
    {"ch7.rx_tg_text", 384, [](Personality& p) { markText(p.channels[6].rx_tg_text); },
     textBytes(6)},
    {"ch7.tx_tg_value", 390, [](Personality& p) { p.channels[6].tx_tg_value = 0xA1B2; }, W16},
    {"ch7.rx_tg_value", 392, [](Personality& p) { p.channels[6].rx_tg_value = 0xA1B2; }, W16},
    {"ch7.rx_5k_raster", 394, [](Personality& p) { p.channels[6].rx_5k_raster = I16; }, W16},
    {"ch7.tx_5k_raster", 396, [](Personality& p) { p.channels[6].tx_5k_raster = I16; }, W16},
    {"ch7.tx_tg_kind", 398, [](Personality& p) { p.channels[6].tx_tg_kind = I16; }, W16},
    {"ch7.rx_tg_kind", 400, [](Personality& p) { p.channels[6].rx_tg_kind = I16; }, W16},
    {"ch7.spare_word", 402, [](Personality& p) { p.channels[6].spare_word = I16; }, W16},
    {"ch7.ste", 404, [](Personality& p) { p.channels[6].ste = 0xC3; }, W8},
    {"ch7.dtmf", 405, [](Personality& p) { p.channels[6].dtmf = 0xC3; }, W8},
    {"ch7.ani", 406, [](Personality& p) { p.channels[6].ani = 0xC3; }, W8},
    {"ch7.busy_lockout", 407, [](Personality& p) { p.channels[6].busy_lockout = 0xC3; }, W8},
    {"ch7.power_bits", 408, [](Personality& p) { p.channels[6].power_bits = 0xC3; }, W8},
    {"ch7.tq4_table", 409, [](Personality& p) { p.channels[6].tq4_table = 0xC3; }, W8},
    {"ch7.tq4_individual", 410, [](Personality& p) { p.channels[6].tq4_individual = 0xC3; },
     W8},
    {"ch7.tq4_group", 411, [](Personality& p) { p.channels[6].tq4_group = 0xC3; }, W8},
    {"ch7.tq4_super", 412, [](Personality& p) { p.channels[6].tq4_super = 0xC3; }, W8},
    {"ch7.tq4_quick", 413, [](Personality& p) { p.channels[6].tq4_quick = 0xC3; }, W8},
    {"ch1.tx_mhz", 50, [](Personality& p) { p.channels[0].tx_mhz = -2.5; }, F64},
    {"ch16.tq4_quick", 881, [](Personality& p) { p.channels[15].tq4_quick = 0xC3; }, W8},
    // Dial location 2 starts at 946 + 20 = 966.
    {"dial2.digits", 966, [](Personality& p) { markText(p.dial_table[1].digits); },
     textBytes(13)},
    {"dial2.pad", 979, [](Personality& p) { p.dial_table[1].pad = 0xC3; }, W8},
    {"dial2.start_gap_ms", 980, [](Personality& p) { p.dial_table[1].start_gap_ms = I16; }, W16},
    {"dial2.digit_len_ms", 982, [](Personality& p) { p.dial_table[1].digit_len_ms = I16; }, W16},
    {"dial2.gap_ms", 984, [](Personality& p) { p.dial_table[1].gap_ms = I16; }, W16},
    {"dial1.digits", 946, [](Personality& p) { p.dial_table[0].digits[0] = 'A'; }, {'A'}},
    {"dial3.gap_ms", 1004, [](Personality& p) { p.dial_table[2].gap_ms = I16; }, W16},
};

TEST(PersonalityLayout, EveryFieldSitsAtItsOffset) {
  for (const FieldCase& c : RECORD_FIELDS) {
    // A fresh record for each case, so nothing set by the previous one remains.
    Personality p;
    c.set(p);
    PersonalityBytes b = encodePersonality(p);
    for (std::size_t i = 0; i < PERSONALITY_SIZE; ++i) {
      std::uint8_t want = 0;
      // Bytes past the listed ones must be zero, which is why the dial1.digits case can give a
      // single byte for a 13-byte field.
      if (i >= c.offset && i < c.offset + c.bytes.size()) want = c.bytes[i - c.offset];
      ASSERT_EQ(b[i], want) << c.name << " byte " << i;
    }
    // And the same bytes decode into the same field.
    EXPECT_EQ(encodePersonality(decodePersonality(b)), b) << c.name;
    // Comparing records catches a decoder that puts the right bytes into the wrong field. The
    // expected record is built with the same setter.
    Personality back = decodePersonality(b);
    Personality expect;
    c.set(expect);
    EXPECT_TRUE(back == expect) << c.name;
  }
}

TEST(PersonalityLayout, ArbitraryBytesSurviveDecodeAndEncode) {
  // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
  std::mt19937 rng(1278);
  for (int round = 0; round < 50; ++round) {
    PersonalityBytes b;
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    EXPECT_EQ(encodePersonality(decodePersonality(b)), b) << round;
  }
  PersonalityBytes ones;
  ones.fill(0xFF);  // NaN patterns in every floating field
  // Compares bytes and not records, because a NaN is unequal to itself and operator== would report
  // a difference.
  EXPECT_EQ(encodePersonality(decodePersonality(ones)), ones);
}

TEST(PersonalityLayout, NewRecordIsZeroApartFromItsDefaults) {
  // Starts all zero, so a default that is set in newPersonality but not listed here makes the test
  // fail.
  PersonalityBytes want{};
  auto put16 = [&](std::size_t off, std::uint16_t v) {
    want[off] = static_cast<std::uint8_t>(v & 0xFF);
    want[off + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put16(0, 1);      // option_bits
  put16(4, 4);      // cct_steps
  put16(6, 1);      // backlight
  put16(10, 1);     // scan_ptt_hang
  put16(12, 1);     // scan_tonegate
  // The float occupies offsets 16 to 19 as 00 00 A0 41; the first two bytes are already zero.
  want[18] = 0xA0;  // scan_hang_tenths 20.0f = 0x41A00000
  want[19] = 0x41;
  want[21] = 16;    // priority1_channel
  want[22] = 16;    // spare_channel_ref
  want[23] = 16;    // home_channel
  put16(28, 1);     // emergency_beep
  put16(36, 1);     // ani_end_beep
  put16(38, 1);     // priority1_beep
  put16(40, 1);     // tq4_alert_beep
  put16(42, 1);     // tq4_beep_volume
  put16(48, 3);     // band
  put16(1006, 3);   // ani_delay_steps
  // 12345 is 0x3039, so 0x39 lands at 1008 and 0x30 at 1009.
  put16(1008, 12345);
  put16(1010, 1);   // emergency_repeats
  put16(1012, 1);   // emergency_gap
  put16(1274, 2);   // radio_type
  want[1276] = 1;   // plus_installed
  want[1277] = 1;   // current_format
  EXPECT_EQ(encodePersonality(newPersonality(RT_SCAN, 1, 3)), want);

  // Other arguments show that the three parameters are really stored, and that the hang time does
  // not depend on the radio type.
  Personality two = newPersonality(RT_TWO_CHANNEL, 0, 1);
  EXPECT_EQ(two.radio_type, 0);
  EXPECT_EQ(two.plus_installed, 0);
  EXPECT_EQ(two.band, 1);
  EXPECT_EQ(two.scan_hang_tenths, 20.0f);
}

TEST(PersonalityLayout, RadioChannelCounts) {
  EXPECT_EQ(radioChannelCount(0), 2);
  EXPECT_EQ(radioChannelCount(1), 8);
  // Only the known types are covered; any other value also gives 16.
  EXPECT_EQ(radioChannelCount(2), 16);
}

// --- Loading and saving -----------------------------------------------------------------

TEST(PersonalityFile, OnlyA1278ByteFileIsAPersonality) {
  test::TempDir dir;
  struct Case {
    std::size_t size;
    LoadResult result;
  };
  // One byte less and one byte more than the record, an empty file, two records in a row and a
  // file larger than one read block.
  const Case cases[] = {{1278, LoadResult::LOADED},
                        {1277, LoadResult::WRONG_LENGTH},
                        {1279, LoadResult::WRONG_LENGTH},
                        {0, LoadResult::WRONG_LENGTH},
                        {1278 * 2, LoadResult::WRONG_LENGTH},
                        {100000, LoadResult::WRONG_LENGTH}};
  for (const auto& c : cases) {
    // Filled with 0x5A, so a record that was really loaded shows 0x5A5A in ani_code.
    Bytes b(c.size, 0x5A);
    std::string path = dir.file("F.MQP");
    writeBytes(path, b);
    Personality p;
    // A marker that no test file contains; it must survive each refused load.
    p.ani_code = 777;
    EXPECT_EQ(loadPersonality(path, p), c.result) << c.size;
    if (c.result == LoadResult::LOADED) {
      EXPECT_EQ(p.ani_code, 0x5A5A);
    } else {
      EXPECT_EQ(p.ani_code, 777) << "a refused file leaves the record alone";
    }
  }
  Personality p;
  EXPECT_EQ(loadPersonality(dir.file("MISSING.MQP"), p), LoadResult::CANNOT_OPEN);
  // A folder can be opened for reading on POSIX systems, so it is the file type test that turns it
  // down.
  EXPECT_EQ(loadPersonality(dir.path(), p), LoadResult::CANNOT_OPEN);  // a folder
}

TEST(PersonalityFile, SaveThenLoadGivesTheSameBytes) {
  test::TempDir dir;
  std::mt19937 rng(7);
  PersonalityBytes b;
  // Random bytes fill the pads and the space behind each NUL too, which a record built from
  // defaults would leave at zero.
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  Personality p = decodePersonality(b);
  std::string path = dir.file("R.MQP");
  ASSERT_TRUE(savePersonality(path, p));
  Bytes on_disk = readBytes(path);
  ASSERT_EQ(on_disk.size(), PERSONALITY_SIZE);
  // The raw file is checked before it is loaded, so that a mistake made alike in saving and
  // loading cannot cancel out.
  EXPECT_TRUE(std::equal(on_disk.begin(), on_disk.end(), b.begin()));
  Personality q;
  ASSERT_EQ(loadPersonality(path, q), LoadResult::LOADED);
  // Random data may contain NaN patterns, so the encoded bytes are compared and not the records.
  EXPECT_EQ(encodePersonality(q), b);
}

// --- The settings file ------------------------------------------------------------------

TEST(SettingsFile, MissingOrShortFileGivesNoSettingsAndDefaultsAreThoseOfTheMenu) {
  test::TempDir dir;
  EXPECT_FALSE(loadSettings(dir.path()).has_value());
  // 11 bytes, one short of the full size.
  writeBytes(dir.file("mrqp.ovr"), Bytes(11, 0));
  EXPECT_FALSE(loadSettings(dir.path()).has_value());
  // The values a caller gets when it falls back to a default-built Settings.
  Settings d;
  EXPECT_EQ(fieldText(d.extension), "MQP");
  EXPECT_EQ(d.radio_type, 0);
  EXPECT_EQ(d.plus_installed, 1);
  EXPECT_EQ(d.com_port, 1);
  EXPECT_EQ(d.band, 1);
}

TEST(SettingsFile, BytesOnDisk) {
  test::TempDir dir;
  Settings s;
  s.extension = {'D', 'A', 'T', '\0'};
  s.radio_type = 2;
  s.plus_installed = 0;
  s.com_port = 0;  // written as 1
  s.band = 4;
  ASSERT_TRUE(saveSettings(s, dir.path()));
  EXPECT_EQ(readBytes(dir.file("mrqp.ovr")),
            (Bytes{'D', 'A', 'T', 0, 2, 0, 0, 0, 1, 0, 4, 0}));
  // The round trip needs a nonzero port: a 0 would come back as 1 and the records would differ.
  // The type stays 2 for a similar reason, as 1 is read as 2.
  s.com_port = 2;
  ASSERT_TRUE(saveSettings(s, dir.path()));
  auto back = loadSettings(dir.path());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, s);
}

TEST(SettingsFile, ReadingRules) {
  struct Case {
    // Four bytes of extension, then type, plus_installed, port and band as little-endian words.
    Bytes bytes;
    std::int16_t radio_type;
    const char* ext;
    std::int16_t com;
    // Result of radioProgramComPort, which can differ from the stored port in com: 3 selects port
    // 2.
    int program_port;
  };
  // The port bytes 1, 1 mean 257 and must select port 2, which shows that the whole word is
  // compared and not its low byte. A stored 0 is read back as 0, because only writing replaces it.
  const Case cases[] = {
      {{'M', 'Q', 'P', 0, 1, 0, 1, 0, 1, 0, 1, 0}, 2, "MQP", 1, 1},  // type 1 taken as 2
      {{'m', 'q', 'p', 0, 0, 0, 1, 0, 2, 0, 1, 0}, 0, "mqp", 2, 2},
      {{'X', 0, 0, 0, 2, 0, 1, 0, 3, 0, 1, 0}, 2, "X", 3, 2},        // any other port: second
      {{'M', 'Q', 'P', 0, 2, 0, 1, 0, 0, 0, 1, 0}, 2, "MQP", 0, 2},
      {{'.', '.', '/', 0, 2, 0, 1, 0, 1, 1, 1, 0}, 2, "MQP", 257, 2},  // unusable extension
      {{0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0}, 2, "", 1, 1},  // empty: files without one
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so only its own settings file can be found.
    test::TempDir dir;
    writeBytes(dir.file("mrqp.ovr"), c.bytes);
    auto s = loadSettings(dir.path());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->radio_type, c.radio_type);
    EXPECT_EQ(fieldText(s->extension), c.ext);
    EXPECT_EQ(s->com_port, c.com);
    EXPECT_EQ(radioProgramComPort(dir.path()), c.program_port);
  }
  test::TempDir empty;
  // This differs from a file that holds an unusual port number, which selects the second port.
  EXPECT_EQ(radioProgramComPort(empty.path()), 1);  // no file: the first port
}

// --- Atomic saving ----------------------------------------------------------------------

std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted before they are compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicSave, WritesANewFileAndReplacesAnOldOne) {
  test::TempDir dir;
  std::string path = dir.file("OUT.LST");
  ASSERT_TRUE(saveFileAtomic(path, std::string_view("first version, rather long")));
  // Shorter than the first text, so leftovers from the old contents would show up in the next
  // check.
  ASSERT_TRUE(saveFileAtomic(path, std::string_view("second")));
  EXPECT_EQ(readBytes(path), (Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
  // A null pointer is accepted together with length 0 and gives an empty file.
  ASSERT_TRUE(saveFileAtomic(path, nullptr, 0));
  EXPECT_TRUE(readBytes(path).empty());
  // A single name in the folder proves that three saves left no temporary file.
  EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"OUT.LST"});
}

TEST(AtomicSave, KeepsThePermissionsOfAReplacedFile) {
  test::TempDir dir;
  std::string path = dir.file("P.MQP");
  writeBytes(path, Bytes(3, 1));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(saveFileAtomic(path, std::string_view("new")));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits from st_mode and keeps the permissions along with the
  // set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicSave, ReplacesTheFileBehindASymbolicLink) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("real"));
  writeBytes(dir.file("real/P.MQP"), Bytes{1});
  // A relative target is resolved from the folder of the link, not from the current folder of the
  // test.
  std::filesystem::create_symlink("real/P.MQP", dir.file("LINK.MQP"));
  ASSERT_TRUE(saveFileAtomic(dir.file("LINK.MQP"), std::string_view("ab")));
  // Renaming over the link itself would have turned it into a plain file and left real/P.MQP with
  // its old contents.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.MQP")));
  EXPECT_EQ(readBytes(dir.file("real/P.MQP")), (Bytes{'a', 'b'}));
  EXPECT_EQ(folderNames(dir.file("real")), std::vector<std::string>{"P.MQP"});
  std::filesystem::create_symlink("real/GONE.MQP", dir.file("DANGLING.MQP"));
  // A link whose target does not exist is refused: the target is not created and the link stays.
  EXPECT_FALSE(saveFileAtomic(dir.file("DANGLING.MQP"), std::string_view("ab")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("DANGLING.MQP")));
}

TEST(AtomicSave, FailsWhenTheFolderCannotTakeTheFile) {
  test::TempDir dir;
  // The save does not create missing folders.
  EXPECT_FALSE(saveFileAtomic(dir.file("NOFOLDER/X.MQP"), std::string_view("x")));
  writeBytes(dir.file("FILE"), Bytes(1, 0));
  // Here a plain file stands where the path needs a folder.
  EXPECT_FALSE(saveFileAtomic(dir.file("FILE/X.MQP"), std::string_view("x")));
  EXPECT_FALSE(saveFileAtomic("", std::string_view("x")));
  // A folder in the way of the name is not replaced.
  std::filesystem::create_directory(dir.file("SUB.MQP"));
  // The name is taken by a folder, so the save must report failure and leave it in place.
  EXPECT_FALSE(saveFileAtomic(dir.file("SUB.MQP"), std::string_view("x")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("SUB.MQP")));
  // Nor is a pipe (or a device) swapped for a plain file.
  ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  EXPECT_FALSE(saveFileAtomic(dir.file("PIPE"), std::string_view("x")));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("PIPE").c_str(), &st), 0);
  // The file type is checked afterwards because a rename over the pipe would succeed and silently
  // put a plain file there.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Lists only what the test made itself, so the failed saves left nothing behind.
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"FILE", "PIPE", "SUB.MQP"}));
}

TEST(AtomicSave, FailsInAReadOnlyFolderAndLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  test::TempDir dir;
  std::string path = dir.file("OLD.MQP");
  writeBytes(path, Bytes{1, 2, 3});
  // Without write permission on the folder no new name can be created in it, and no file can be
  // renamed over the old one.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  EXPECT_FALSE(saveFileAtomic(path, std::string_view("replacement")));
  ::chmod(dir.path().c_str(), 0700);
  // The old contents are read only after the folder's permissions are back at 0700.
  EXPECT_EQ(readBytes(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"OLD.MQP"});
}

// Run as an ordinary user (the superuser ignores file permissions): a file made read-only
// stays as it was.
TEST(AtomicSave, LeavesAReadOnlyFileAlone) {
  // A child process is used because giving up superuser rights cannot be undone and would affect
  // the tests that follow.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group has to change first; once the user is no longer the superuser, setgid would be
    // refused. Exit codes 10 and 11 mark a failed set-up, apart from the results 1 to 3.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    // The child makes its own folder after the change of user, so it owns it and may write there.
    // mkdtemp replaces the X characters in place, which needs a writable array.
    char folder[] = "/tmp/mrqp-ro-XXXXXX";
    if (::mkdtemp(folder) == nullptr) ::_exit(11);
    std::string path = std::string(folder) + "/KEEP.MQP";
    writeBytes(path, Bytes{1, 2, 3});
    ::chmod(path.c_str(), 0444);
    // The folder is writable, so a rename over the read-only file would be allowed by the system.
    // The save itself has to notice the file's permissions and refuse.
    bool saved = saveFileAtomic(path, std::string_view("replacement"));
    // Both results are taken before the folder is removed.
    bool kept = readBytes(path) == Bytes{1, 2, 3};
    bool alone = folderNames(folder) == std::vector<std::string>{"KEEP.MQP"};
    // Cleaning up by hand is needed because _exit runs no destructors.
    std::filesystem::remove_all(folder);
    ::_exit(saved ? 1 : !kept ? 2 : !alone ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit status to look at, so this comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 saved, 2 changed, 3 left a temporary file";
}

TEST(AtomicSave, FileSizeLimitMidWriteLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  std::string path = dir.file("OLD.MQP");
  Bytes old(200, 0x11);
  writeBytes(path, old);
  // The limit applies to a whole process and could not be raised again by an ordinary user, so
  // only the child lowers it.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The limit lets the first 1000 bytes through, then the write fails.
    rlimit lim{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    // Far above the limit, so the write is certain to stop partway.
    std::vector<std::uint8_t> big(100000, 0x22);
    bool ok = saveFileAtomic(path, big.data(), big.size());
    ::_exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. The test passes only
  // when the save survives that and returns false.
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
  // The old 200 bytes must be complete, which rules out writing directly into the existing file.
  EXPECT_EQ(readBytes(path), old);
  EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"OLD.MQP"});
}

TEST(AtomicSave, APersonalitySaveThatFailsLeavesTheOldRecord) {
  test::TempDir dir;
  std::string path = dir.file("KEEP.MQP");
  // Differs from the child's record in type and band, so a replacement would be seen in the
  // comparison below.
  Personality old = newPersonality(RT_TWO_CHANNEL, 1, 1);
  ASSERT_TRUE(savePersonality(path, old));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 512 bytes is less than half of the 1278 a record needs, so the save cannot finish.
    rlimit lim{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    Personality p = newPersonality(RT_SCAN, 1, 3);
    ::_exit(savePersonality(path, p) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  Personality back;
  ASSERT_EQ(loadPersonality(path, back), LoadResult::LOADED);
  // Records can be compared directly here, since the defaults contain no NaN.
  EXPECT_TRUE(back == old);
  EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"KEEP.MQP"});
}

}  // namespace
}  // namespace mrqp

namespace mrqp {
namespace {

TEST(PersonalityFile, APipeInPlaceOfTheFileIsRefusedWithoutBlocking) {
  test::TempDir dir;
  std::string fifo = dir.file("PIPE.MQP");
  // Nobody opens the writing end, so an ordinary blocking open for reading would wait forever and
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Personality p;
  EXPECT_EQ(loadPersonality(fifo, p), LoadResult::CANNOT_OPEN);
  std::string ovr = dir.file("mrqp.ovr");
  ASSERT_EQ(::mkfifo(ovr.c_str(), 0600), 0);
  // The settings are read through the same helper as the record, so a pipe is treated like a
  // missing file.
  EXPECT_FALSE(loadSettings(dir.path()).has_value());
}

}  // namespace
}  // namespace mrqp
