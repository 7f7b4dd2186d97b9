// The help texts: every help file name that a form of mrqpmenu names (help/names.txt) is
// shipped, is copied beside the programs in the build tree, and shows cleanly in the help
// viewer.
//
// The viewer pages through a text 13 screen lines at a time. A line of the narrow frame
// (field help, F9) holds 37 characters, one of the wide frame (window help, Shift-F9) 76.
// A text line that fills a screen line completely is followed by an empty screen line, because
// its line end is taken as the first character of the next one; so field help lines are kept
// to 36 characters and window help lines to 75. Texts are plain CP437, one byte a character,
// lines ended by LF alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mrqp {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceHelp = fs::path(MRQP_SOURCE_DIR) / "help";
const fs::path kBuildHelp = fs::path(MRQP_BIN_DIR) / "HELP";

constexpr std::size_t kNarrowLine = 36;  // text width 37 of the field help frame, less one
constexpr std::size_t kWideLine = 75;    // text width 76 of the window help frame, less one
constexpr std::size_t kMaxSize = 65035;  // one buffer of the file's length + 500 within 64 KB

// The forms' window help files: shown by Shift-F9 in the wide frame. Every other name is a
// field help shown by F9 in the narrow frame ("nohelp.hlp" is both, so it is narrow).
const std::set<std::string> kWindowHelp = {
    "pers_win.hlp", "utly_win.hlp", "chng_win.hlp", "set_win.hlp",  "model3.hlp",
    "band_win.hlp", "chan_win.hlp", "text_win.hlp", "tone_win.hlp", "opt_win.hlp",
    "ani.hlp",      "dtmf_win.hlp", "scn_win.hlp",  "read_win.hlp", "prog_win.hlp",
    "prg2_win.hlp", "portwind.hlp", "dirwnd.hlp",   "del_wind.hlp", "extwind.hlp",
    "savewind.hlp", "printwn.hlp",
};

std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of help/names.txt as they stand (empty lines included, so the list test sees them).
std::vector<std::string> readNameLines() {
  std::vector<std::string> lines;
  const auto text = readFile(kSourceHelp / "names.txt");
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The names, once each, for the per-file tests.
std::vector<std::string> helpNames() {
  std::vector<std::string> names;
  for (const auto& line : readNameLines()) {
    if (!line.empty() && std::find(names.begin(), names.end(), line) == names.end()) {
      names.push_back(line);
    }
  }
  return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// True when bytes[i] starts a well-formed multi-byte UTF-8 sequence: such text was saved in
// the wrong code page and would show as two or three unrelated CP437 characters.
bool startsUtf8Sequence(const std::string& bytes, std::size_t i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  std::size_t follow = 0;
  if (b >= 0xC2 && b <= 0xDF) follow = 1;
  else if (b >= 0xE0 && b <= 0xEF) follow = 2;
  else if (b >= 0xF0 && b <= 0xF4) follow = 3;
  else return false;
  if (i + follow >= bytes.size()) return false;
  for (std::size_t k = 1; k <= follow; ++k) {
    const auto c = static_cast<unsigned char>(bytes[i + k]);
    if (c < 0x80 || c > 0xBF) return false;
  }
  return true;
}

TEST(HelpNames, ListIsOneFileNamePerLine) {
  const auto lines = readNameLines();
  ASSERT_FALSE(lines.empty()) << "help/names.txt is missing or empty";
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& name = lines[i];
    SCOPED_TRACE("names.txt line " + std::to_string(i + 1) + ": \"" + name + "\"");
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_of("/ \t\r"), std::string::npos) << "not a plain file name";
    // The build copies only these endings to bin/HELP and the install folder.
    EXPECT_TRUE(endsWith(name, ".hlp") || endsWith(name, ".HLP"));
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
  }
}

TEST(HelpNames, WindowHelpNamesAreListed) {
  const auto names = helpNames();
  for (const auto& name : kWindowHelp) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
        << name << " is taken as window help here but missing from help/names.txt";
  }
}

TEST(HelpNames, EveryShippedTextIsListed) {
  const auto names = helpNames();
  for (const auto& entry : fs::directory_iterator(kSourceHelp)) {
    const auto file = entry.path().filename().string();
    if (!endsWith(file, ".hlp") && !endsWith(file, ".HLP")) continue;
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end())
        << file << " is shipped but no form names it";
  }
}

// The viewer opens the name exactly as the form gives it, and file names are case-sensitive.
TEST(HelpNames, EveryListedNameIsShippedUnderItsExactName) {
  const auto names = helpNames();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    EXPECT_TRUE(fs::is_regular_file(kSourceHelp / name)) << "help/" << name << " is missing";
  }
}

class HelpFile : public ::testing::TestWithParam<std::string> {};

TEST_P(HelpFile, IsCopiedBesideThePrograms) {
  const auto& name = GetParam();
  const auto source = readFile(kSourceHelp / name);
  const auto copy = readFile(kBuildHelp / name);
  ASSERT_TRUE(source.has_value()) << "help/" << name << " is missing";
  ASSERT_TRUE(copy.has_value()) << "bin/HELP/" << name << " is missing from the build";
  EXPECT_EQ(*copy, *source) << "bin/HELP/" << name << " is out of date";
}

TEST_P(HelpFile, ShowsCleanlyInTheViewer) {
  const auto& name = GetParam();
  const auto text = readFile(kSourceHelp / name);
  ASSERT_TRUE(text.has_value()) << "help/" << name << " is missing";
  ASSERT_FALSE(text->empty());
  EXPECT_LE(text->size(), kMaxSize) << "too long for the viewer's buffer";
  // The viewer writes the last byte of a file as a blank; a final LF keeps the text whole.
  EXPECT_EQ(text->back(), '\n') << "the last line has no line end";

  const bool wide = kWindowHelp.count(name) != 0;
  const std::size_t limit = wide ? kWideLine : kNarrowLine;
  std::size_t lineNo = 1;
  std::size_t lineLen = 0;
  for (std::size_t i = 0; i < text->size(); ++i) {
    const auto b = static_cast<unsigned char>((*text)[i]);
    if (b == '\n') {
      EXPECT_LE(lineLen, limit) << "line " << lineNo << " is wider than the "
                                << (wide ? "wide" : "narrow") << " help frame";
      ++lineNo;
      lineLen = 0;
      continue;
    }
    ++lineLen;
    if (b < 0x20 || b == 0x7F) {
      ADD_FAILURE() << "line " << lineNo << " holds the control character " << int(b)
                    << " (tabs and CR are shown as characters, not expanded)";
    } else if (startsUtf8Sequence(*text, i)) {
      ADD_FAILURE() << "line " << lineNo << " holds UTF-8 text; help texts are CP437";
    }
  }
}

std::string paramName(const ::testing::TestParamInfo<std::string>& info) {
  std::string id = info.param;
  std::replace_if(
      id.begin(), id.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return id;
}

INSTANTIATE_TEST_SUITE_P(FormNames, HelpFile, ::testing::ValuesIn(helpNames()), paramName);

}  // namespace
}  // namespace mrqp
