/*
 * Pins the byte offsets at which the fields of a new personality are encoded.
 */
#include "personality.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(PersonalityLayout, NewRecordBytesSitAtTheirOffsets) {
  PersonalityBytes b = encodePersonality(newPersonality(RT_TWO_CHANNEL, 1, 3));
  EXPECT_EQ(b[0], 1);      // option_bits
  EXPECT_EQ(b[4], 4);      // cct_steps
  EXPECT_EQ(b[21], 16);    // priority1_channel
  EXPECT_EQ(b[48], 3);     // band
  // 12345 is 0x3039, stored low byte first: 0x39 here, 0x30 in the next byte.
  EXPECT_EQ(b[1008], 12345 & 0xFF);
  EXPECT_EQ(b[1009], 12345 >> 8);
  EXPECT_EQ(b[1276], 1);   // plus_installed
  EXPECT_EQ(b[1277], 1);   // current_format
}

}  // namespace
}  // namespace mrqp
