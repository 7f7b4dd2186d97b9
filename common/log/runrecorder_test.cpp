// The recorder's hash of a personality file: only a regular file is read, so that a pipe or
// a device named as the personality never blocks the run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "runrecorder.h"
#include "sha256.h"
#include "tempdir.h"
#include "testfiles.h"

namespace mrqp {
namespace {

TEST(FileSha256, OnlyARegularFileIsHashed) {
  test::TempDir dir;
  const std::vector<std::uint8_t> bytes(1278, 0x41);
  ASSERT_TRUE(test::writeBytes(dir.file("FLEET.MQP"), bytes));
  ASSERT_EQ(::mkfifo(dir.file("PIPE.MQP").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string sha;
  } cases[] = {
      {dir.file("FLEET.MQP"), sha256Hex(bytes)},
      {dir.file("PIPE.MQP"), ""},  // nobody writes it: reading would wait for ever
      {dir.file("NONE.MQP"), ""},
      {dir.path(), ""},
      {"/dev/zero", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fileSha256(c.path), c.sha);
  }
}

}  // namespace
}  // namespace mrqp
