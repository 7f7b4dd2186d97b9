/*
 * Checks the decoding of identity bytes from fixed values, with no radio attached: first the two
 * model lookups, then the channel capacity, then the version text from a table. Many values sit at
 * the edges of the high four bits or set two deciding bits at once.
 */
#include "writerids.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(WriterIds, ModelsCapacitiesAndVersionTexts) {
  EXPECT_EQ(modelFromVariant15(0x37), RadioModel::Scan16);
  EXPECT_EQ(modelFromVariant15(0x53), RadioModel::Consolidated);
  EXPECT_EQ(modelFromVariant6(0x04), RadioModel::Standard2);
  EXPECT_EQ(modelFromVariant6(0x13), RadioModel::Standard8);
  EXPECT_EQ(modelFromVariant6(0x0F), RadioModel::Standard2);  // the boundary of the sizes
  EXPECT_EQ(modelFromVariant6(0x10), RadioModel::Standard8);
  EXPECT_EQ(modelFromVariant6(0x23), RadioModel::Plus2);
  EXPECT_EQ(modelFromVariant6(0x3F), RadioModel::Plus8);
  // The lowest version byte of kind 4, one past 0x3F, the last value that names a model.
  EXPECT_EQ(modelFromVariant6(0x40), RadioModel::NoRadio);
  EXPECT_EQ(modelFromVariant6(0xBF), RadioModel::NoRadio);  // no answer to "G2"

  EXPECT_EQ(consolidatedCapacity(0xF2), 16);
  EXPECT_EQ(consolidatedCapacity(0x12), 2);
  EXPECT_EQ(consolidatedCapacity(0x32), 2);  // bit 4 before bit 5
  EXPECT_EQ(consolidatedCapacity(0x22), 8);
  EXPECT_EQ(consolidatedCapacity(0x02), 16);

  // Each row calls versionText directly, so its model does not depend on the lookups above. The
  // Plus rows pin the added one: 0x23 shows 4, and 0x39 shows 10, two digits from a low half of 9.
  struct {
    RadioModel model;
    std::uint8_t version;
    const char* text;
  } texts[] = {
      {RadioModel::Scan16, 0x05, "16 Channel Scan - SW Version 5"},
      {RadioModel::Standard2, 0x04, "2 Channel MRQ Standard - SW Version 4"},
      {RadioModel::Standard8, 0x13, "8 Channel MRQ Standard - SW Version 3"},
      {RadioModel::Plus2, 0x23, "2 Channel MRQ Plus - SW Version 4"},
      {RadioModel::Plus8, 0x39, "8 Channel MRQ Plus - SW Version 10"},
      {RadioModel::Consolidated, 0x12, "2 or 4 Channel Consolidated - SW Version 2"},
      {RadioModel::Consolidated, 0x27, "8 Channel Consolidated - SW Version 7"},
      {RadioModel::Consolidated, 0x01, "16 Channel Consolidated - SW Version 1"},
      // All four high bits: named the 2 or 4 channel radio, programmed as 16.
      {RadioModel::Consolidated, 0xF3, "2 or 4 Channel Consolidated - SW Version 3"},
      {RadioModel::NoRadio, 0x00, ""},
  };
  for (const auto& t : texts) EXPECT_EQ(versionText(t.model, t.version), t.text);
}

}  // namespace
}  // namespace mrqp
