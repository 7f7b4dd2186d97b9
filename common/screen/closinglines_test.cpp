#include "closinglines.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

// Boxes of 57 characters, as the radio programs' boxes hold.
TEST(ClosingLines, EachLineIsWrappedIntoBoxesOfTwoLines) {
  struct Case {
    const char* text;
    std::vector<BoxLines> boxes;
  };
  const Case CASES[] = {
      {"\n File does not exist - Cannot Continue.",
       {{"File does not exist - Cannot Continue.", ""}}},
      {"There is no serial device /dev/ttyS1. Set MRQP_COM2 to the programming cable's device.",
       {{"There is no serial device /dev/ttyS1.",
         "Set MRQP_COM2 to the programming cable's device."}}},
      // A long path goes on a line of its own; the next sentence into a second box.
      {"There is no serial device /home/shop/cables/usb-programming-lead-0. Set MRQP_COM1 "
       "to the programming cable's device.",
       {{"There is no serial device", "/home/shop/cables/usb-programming-lead-0."},
        {"Set MRQP_COM1 to the programming cable's device.", ""}}},
      // A word wider than the box is cut.
      {"/dev/serial/by-id/usb-FTDI_programming_cable_with_a_long_name-if00 is busy.",
       {{"/dev/serial/by-id/usb-FTDI_programming_cable_with_a_long_", "name-if00 is busy."}}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(closingBoxes(c.text, 57), c.boxes);
  }
}

TEST(ClosingLines, OnlyAnEmptyArgumentZeroIsTheMenu) {
  const char* menu[] = {"", "FIRE1.MQP"};
  const char* shell[] = {"mrqpwt", "FIRE1.MQP"};
  EXPECT_TRUE(startedByMenu(2, menu));
  EXPECT_FALSE(startedByMenu(2, shell));
  EXPECT_FALSE(startedByMenu(0, nullptr));
}

}  // namespace
}  // namespace mrqp
