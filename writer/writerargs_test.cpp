/*
 * Checks the parser on literal argument vectors: both mode words, full and short masks, the name
 * to log and a bare command line.
 */
#include "writerargs.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

// The array holds no terminating zero, so the length is passed explicitly.
std::string mask(const WriterArgs& a) { return std::string(a.tx_fix_mask.data(), 16); }

TEST(WriterArgs, ModeWordsAndMask) {
  const char* fix[] = {"", "A.MQP", "TXTGSW_FIX", "OOOOOOOOOOOOOOOO"};
  WriterArgs a = parseWriterArgs(4, fix);
  EXPECT_EQ(a.personality_path, "A.MQP");
  EXPECT_FALSE(a.id_query);
  EXPECT_EQ(mask(a), "FFFFFFFFFFFFFFFF");  // argument 3 ignored

  // This word contains "TXTGSW_FIX" yet must not match it: the whole word is compared.
  const char* nofix[] = {"", "A.MQP", "NO_TXTGSW_FIX", "OOOOOOOOOOOOOOOO"};
  EXPECT_EQ(mask(parseWriterArgs(4, nofix)), "OOOOOOOOOOOOOOOO");

  const char* mixed[] = {"", "A.MQP", "ANYTHING", "FOFOOOOOOOOOOOOF"};
  EXPECT_EQ(mask(parseWriterArgs(4, mixed)), "FOFOOOOOOOOOOOOF");

  // Two characters given, so channels 3 to 16 keep the 'O' they were filled with.
  const char* shortmask[] = {"", "A.MQP", "NO_TXTGSW_FIX", "FF"};
  EXPECT_EQ(mask(parseWriterArgs(4, shortmask)), "FFOOOOOOOOOOOOOO");

  const char* idq[] = {"", "NONE", "RADIO_VER_ID", "FFFFFFFFFFFFFFFF"};
  EXPECT_TRUE(parseWriterArgs(4, idq).id_query);

  const char* named[] = {"", "/tmp/mrqp-a1b2c3", "NO_TXTGSW_FIX", "FF", "/shop/FIRE1.MQP"};
  WriterArgs n = parseWriterArgs(5, named);
  EXPECT_EQ(n.personality_path, "/tmp/mrqp-a1b2c3");
  EXPECT_EQ(n.logged_name, "/shop/FIRE1.MQP");
  // With argc 4 the parser never reads argv[4], and the name stays empty.
  EXPECT_EQ(parseWriterArgs(4, nofix).logged_name, "");

  const char* bare[] = {"", "A.MQP"};
  WriterArgs b = parseWriterArgs(2, bare);
  EXPECT_FALSE(b.id_query);
  EXPECT_EQ(mask(b), "OOOOOOOOOOOOOOOO");
}

}  // namespace
}  // namespace mrqp
