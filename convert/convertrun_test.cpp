/*
 * Tests convertFolder, the two single-file converters and printWelcome against real files in a
 * temporary folder. The fixture points a ConvertRun at that folder and at an in-memory console, so
 * a test writes old files, runs, and then compares the exit status, the exact console text and the
 * files left behind. The expected texts depend on order: .MQS files come before .MRQ files, and
 * the first .MRQ file has its own message form. The inputs are zero-filled apart from one byte,
 * which a test can find again in the converted record.
 */
#include "convertrun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "personality.h"
#include "tempdir.h"

namespace mrqp {
namespace {

using Bytes = std::vector<std::uint8_t>;

void writeFile(const std::string& path, const Bytes& b) {
  // The stream is a temporary, so it is closed at the end of this statement and the bytes are on
  // file before the converter runs.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                              static_cast<std::streamsize>(b.size()));
}

// A file that cannot be opened gives nullopt and an empty one gives an empty vector, so a test can
// tell "not made" from "made with nothing in it".
std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The console output of a run, captured in memory.
class Console {
 public:
  // open_memstream keeps the two addresses and updates what they point to when the stream is
  // flushed or closed.
  Console() : f_(open_memstream(&buf_, &len_)) {}
  ~Console() {
    // The stream is closed before the buffer is freed, because closing may still write to the
    // buffer or move it. The buffer belongs to the caller of open_memstream, hence the free.
    std::fclose(f_);
    std::free(buf_);
  }
  std::FILE* file() { return f_; }
  std::string text() {
    // buf_ and len_ are valid after a flush, until the next write. Flushing here lets a test take
    // the text in the middle of a run and again later.
    std::fflush(f_);
    return std::string(buf_, len_);
  }

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  // Declared last because members are initialised in declaration order: buf_ and len_ must get
  // their starting values before open_memstream fills them, not after.
  std::FILE* f_;
};

// A format B .MQS file (1418 bytes) for band `band`, and an .MRQ file for radio type `type`.
Bytes mqsFile(std::uint8_t band, std::size_t size = 1418) {
  Bytes b(size, 0);
  // Offset 42 comes back as Personality::band, which is how a test recognises the record made from
  // this file.
  b[42] = band;
  return b;
}
Bytes mrqFile(std::uint8_t type) {
  Bytes b(796, 0);
  // Offset 4 comes back as Personality::radio_type.
  b[4] = type;
  return b;
}

Personality loaded(const std::string& path) {
  Personality p;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  // After a failed load the caller goes on with whatever p holds.
  EXPECT_EQ(loadPersonality(path, p), LoadResult::LOADED) << path;
  return p;
}

class ConvertFolder : public ::testing::Test {
 protected:
  int run() {
    // A fresh ConvertRun for each call, so the counts start at zero and first_mrq is true again.
    ConvertRun r;
    r.dir = dir.path();
    r.out = console.file();
    return convertFolder(r);
  }
  test::TempDir dir;
  Console console;
};

TEST_F(ConvertFolder, ConvertsEveryOldFileAndReportsTheFailedOne) {
  writeFile(dir.file("OLD.MQS"), mqsFile(3));
  writeFile(dir.file("BAD.MQS"), mqsFile(3, 1420));
  writeFile(dir.file("first.mrq"), mrqFile(1));
  writeFile(dir.file("Second.MRQ"), mrqFile(0));
  writeFile(dir.file("OLD.MQP"), {1, 2, 3});

  EXPECT_EQ(run(), 1);
  EXPECT_EQ(console.text(),
            "Converting BAD.MQS\n  Invalid file size for BAD.MQS \n "
            "Converting OLD.MQS\n "
            "Converting first.mrq\n "
            "Converting Second.MRQ\n"
            "\n\n1 of 4 files could not be converted\n ");

  EXPECT_EQ(loaded(dir.file("OLD.MQP")).band, 3);  // the earlier OLD.MQP is replaced
  EXPECT_EQ(loaded(dir.file("first.MQP")).radio_type, 1);
  EXPECT_EQ(loaded(dir.file("Second.MQP")).radio_type, 0);
  EXPECT_FALSE(readFile(dir.file("BAD.MQP")));
  // The old files are left as they were.
  EXPECT_EQ(readFile(dir.file("OLD.MQS")), mqsFile(3));
  EXPECT_EQ(readFile(dir.file("BAD.MQS")), mqsFile(3, 1420));
  EXPECT_EQ(readFile(dir.file("first.mrq")), mrqFile(1));
}

// The largest format is 1434 bytes: a file one byte longer is not read as that format with
// its last byte left over, but refused for its size.
TEST_F(ConvertFolder, AnMqsFileOneByteOverTheLargestFormatIsRefusedForItsSize) {
  writeFile(dir.file("BIG.MQS"), mqsFile(3, 1435));
  // MQS_MAX_SIZE + 1 bytes are asked for, so 1435 bytes arrive as 1435 and are refused, while
  // these 1434 pass. The exit status 1 comes from BIG.MQS alone.
  writeFile(dir.file("EDGE.MQS"), mqsFile(3, 1434));
  EXPECT_EQ(run(), 1);
  EXPECT_NE(console.text().find("Converting BIG.MQS\n  Invalid file size for BIG.MQS \n "),
            std::string::npos)
      << console.text();
  EXPECT_EQ(console.text().find("Invalid file size for EDGE.MQS"), std::string::npos);
  EXPECT_FALSE(readFile(dir.file("BIG.MQP")));
  EXPECT_EQ(readFile(dir.file("EDGE.MQP")).value_or(Bytes{}).size(), PERSONALITY_SIZE);
}

TEST_F(ConvertFolder, EveryFileConverted) {
  writeFile(dir.file("A.MQS"), mqsFile(1, 1408));
  writeFile(dir.file("D.MQS"), mqsFile(1, 1434));
  writeFile(dir.file("M.MRQ"), mrqFile(0));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.text(),
            "Converting A.MQS\n Converting D.MQS\n Converting M.MRQ\n "
            "\n\nAll files converted successfully\n ");
  for (const char* name : {"A.MQP", "D.MQP", "M.MQP"})
    EXPECT_EQ(readFile(dir.file(name)).value_or(Bytes{}).size(), PERSONALITY_SIZE) << name;
}

TEST_F(ConvertFolder, EmptyFolder) {
  // With nothing to convert, failed stays 0, and that alone decides the status and the closing
  // line.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.text(), "\n\nAll files converted successfully\n ");
}

TEST_F(ConvertFolder, ExtensionsMatchInAnyCaseAndOnlyFilesCount) {
  writeFile(dir.file("low.mqs"), mqsFile(2));
  writeFile(dir.file("Mix.MqS"), mqsFile(2));
  writeFile(dir.file("up.mRq"), mrqFile(0));
  // A bare "MQS" has no extension, and "old.MQSX" merely begins with the right one. The folder
  // made below must not be counted as a failed file either, or the status would be 1.
  writeFile(dir.file("MQS"), mqsFile(2));
  writeFile(dir.file("note.txt"), mqsFile(2));
  writeFile(dir.file("old.MQSX"), mqsFile(2));
  ASSERT_EQ(::mkdir(dir.file("folder.MQS").c_str(), 0755), 0);

  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.text(),
            "Converting low.mqs\n Converting Mix.MqS\n Converting up.mRq\n "
            "\n\nAll files converted successfully\n ");
  EXPECT_TRUE(readFile(dir.file("low.MQP")));
  EXPECT_TRUE(readFile(dir.file("Mix.MQP")));
  EXPECT_TRUE(readFile(dir.file("up.MQP")));
  EXPECT_FALSE(readFile(dir.file("note.MQP")));
  EXPECT_FALSE(readFile(dir.file("old.MQP")));
}

TEST_F(ConvertFolder, ReplacesTheExistingFileOfTheNewNameInAnyCase) {
  writeFile(dir.file("OLD.MQS"), mqsFile(4));
  writeFile(dir.file("old.mqp"), {9, 9});
  EXPECT_EQ(run(), 0);
  // saveResult takes over the spelling already in the folder, so the result is in old.mqp and no
  // OLD.MQP appears beside it.
  EXPECT_EQ(loaded(dir.file("old.mqp")).band, 4);
  EXPECT_FALSE(readFile(dir.file("OLD.MQP")));
}

// The folder is read once, before the run: a file the run has made is still found by the
// next old file of the same name, which replaces it rather than making a second one that
// differs only in case.
TEST_F(ConvertFolder, AFileMadeInTheRunIsReplacedByTheNextOfItsName) {
  writeFile(dir.file("OLD.MQS"), mqsFile(4));
  writeFile(dir.file("old.mrq"), mrqFile(1));
  EXPECT_EQ(run(), 0);
  std::vector<std::string> made;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (equalsNoCase(e.path().extension().string(), ".MQP")) made.push_back(e.path().filename());
  EXPECT_EQ(made, std::vector<std::string>{"OLD.MQP"});
  // OLD.MQS made the file first, with radio type 0 or another value of its own; type 1 shows that
  // old.mrq wrote to the same name afterwards.
  EXPECT_EQ(loaded(dir.file("OLD.MQP")).radio_type, 1);  // the .MRQ file's, converted last
}

TEST_F(ConvertFolder, FailedSaveIsReportedAndLosesNothing) {
  writeFile(dir.file("S.MQS"), mqsFile(1));
  writeFile(dir.file("T.MRQ"), mrqFile(1));
  ASSERT_EQ(::mkdir(dir.file("S.MQP").c_str(), 0755), 0);  // nothing can replace a folder
  // A file inside the folder lets the test see that the failed save left the folder's contents
  // alone.
  writeFile(dir.file("S.MQP/keep"), {7});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(console.text(),
            "Converting S.MQS\n  Save of new file failed\n "
            "Converting T.MRQ\n "
            "\n\n1 of 2 files could not be converted\n ");
  EXPECT_EQ(readFile(dir.file("S.MQP/keep")), Bytes{7});
  EXPECT_EQ(readFile(dir.file("S.MQS")), mqsFile(1));
  EXPECT_TRUE(readFile(dir.file("T.MQP")));
}

TEST_F(ConvertFolder, FilesThatCannotBeOpened) {
  ConvertRun r;
  r.dir = dir.path();
  r.out = console.file();
  // Called directly, without convertFolder, so run.names is null. One ConvertRun serves all three
  // calls: ONE.MRQ uses up first_mrq although it fails, and TWO.MRQ therefore gets the other
  // wording.
  EXPECT_FALSE(convertMqsFile(r, "GONE.MQS"));
  EXPECT_FALSE(convertMrqFile(r, "ONE.MRQ"));
  EXPECT_FALSE(convertMrqFile(r, "TWO.MRQ"));
  EXPECT_EQ(console.text(),
            "Converting GONE.MQS\n  Initial file opening for GONE.MQS failed\n "
            "Converting ONE.MRQ\n  Initial file opening for ONE.MRQ failed\n "
            "Converting TWO.MRQ\n File opening failed for TWO.MRQ\n ");
  EXPECT_FALSE(readFile(dir.file("GONE.MQP")));
  EXPECT_FALSE(readFile(dir.file("ONE.MQP")));
  EXPECT_FALSE(readFile(dir.file("TWO.MQP")));
}

TEST_F(ConvertFolder, ControlCharactersOfNamesAreNotSentToTheTerminal) {
  // The name holds an escape sequence that clears a terminal. Just its ESC byte is shown as '?',
  // and the name of the new file keeps the byte unchanged.
  writeFile(dir.file("a\x1b[2Jb.MQS"), mqsFile(1));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.text(),
            "Converting a?[2Jb.MQS\n \n\nAll files converted successfully\n ");
  EXPECT_TRUE(readFile(dir.file("a\x1b[2Jb.MQP")));
}

TEST(ConverterWelcome, Text) {
  Console console;
  printWelcome(console.file());
  EXPECT_EQ(console.text(),
            "\n\n\n Welcome to HKT's MRQ Plus Programmer file converter Version 2.0\n\n "
            "This program will take all the files with  '.MQS' or '.MRQ' extensions in the\n "
            "current directory and write them to a file with a '.MQP' extension which can\n "
            "be used by the new MRQ Plus Programmer.  The old file will not be disturbed,\n "
            "and can still be used by the old PC programmer.\n\n\n "
            "If for some reason you want to bail out of the program at any time,\n "
            "type in Control-c and it will stop.  Note that any files already\n "
            "converted will stay that way...\n\n\n "
            "Type Enter to continue\n\n ");
}

}  // namespace
}  // namespace mrqp
