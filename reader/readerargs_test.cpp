/*
 * Checks that only "/H", in either case, turns on the raw dump, and that the output name is kept
 * whatever follows it, also when there is no second argument.
 */
#include "readerargs.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

TEST(ReaderArgs, RawDumpOnlyForSlashH) {
  struct {
    int argc;
    const char* second;
    bool raw;
  } cases[] = {{3, "/H", true}, {3, "/h", true}, {3, "/X", false}, {3, "H", false},
               {3, "/HH", false}, {2, nullptr, false}};
  for (const auto& c : cases) {
    const char* argv[] = {"", "OUT.MQP", c.second, nullptr};
    ReaderArgs a = parseReaderArgs(c.argc, argv);
    EXPECT_EQ(a.output_name, "OUT.MQP");
    EXPECT_EQ(a.raw_dump, c.raw) << (c.second ? c.second : "(none)");
  }
}

}  // namespace
}  // namespace mrqp
