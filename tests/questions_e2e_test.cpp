// Every Y/N question of the menu and of the radio programs, in a real terminal: a resize to
// 60 x 20 and back draws the question again, a "y" typed while it cannot be seen never acts,
// and Esc, F10 and Esc 0 answer No, which changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "personality.h"
#include "radiotestutil.h"

namespace mrqp::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> OLD = {'o', 'l', 'd'};

class QuestionTest : public RadioProgramTest {};

// What a question guards, in the test folder: FIRE1.MQP as written first (fire), FIRE1.LST
// holding OLD, no folder NEWDIR.
using Guarded = std::function<bool(const std::string& folder, const std::vector<std::uint8_t>& fire)>;

struct QuestionCase {
  const char* name;
  std::vector<std::string> radio;  // mrqpsim options; empty: no radio
  const char* program;
  std::vector<std::string> args;
  // From the start to the question: tmux key names, or text to type after a ":".
  std::vector<std::string> keys;
  const char* question;
  const char* prompt;  // the box's own prompt line
  // True while nothing the question guards has happened.
  Guarded unchanged;
};

bool fireKept(const std::string& folder, const std::vector<std::uint8_t>& fire) {
  return readBytes(folder + "/FIRE1.MQP") == fire;
}

const QuestionCase CASES[] = {
    {"Delete", {}, "mrqpmenu", {}, {"F3", "F5", "F1"}, "Press 'Y' to Delete, 'N' to quit.",
     "Please enter choice.", fireKept},
    {"CreateFolder", {}, "mrqpmenu", {}, {"F3", "F3", "C-x", ":NEWDIR", "F1"},
     "Dir doesn't exist, Press 'Y' to create, 'N' to continue.", "Please enter choice.",
     [](const std::string& folder, const std::vector<std::uint8_t>&) {
       return !fs::exists(folder + "/NEWDIR");
     }},
    {"SaveOverAFile", {}, "mrqpmenu", {}, {"F4", "F10", "C-x", ":FIRE1", "F1"},
     "File exists. Press 'Y' to overwrite, 'N' to quit.", "Please enter choice.", fireKept},
    {"PrintOverAFile", {}, "mrqpmenu", {}, {"F3", "F6", "Tab", "Tab", "Tab", "F1"},
     "The file already exists!...Overwrite?! (Y/N)", "Please enter choice.",
     [](const std::string& folder, const std::vector<std::uint8_t>&) {
       return readBytes(folder + "/FIRE1.LST") == OLD;
     }},
    {"WriterMismatch", {"--model", "Standard2"}, "mrqpwt",
     {"FIRE1.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"}, {},
     "Radio/personality mismatch. Only 2 chans active", "Press 'Y' to continue, 'N' to return.",
     fireKept},
    {"ReaderOverwrite", {"--model", "Scan16"}, "mrqprd", {"FIRE1.MQP"}, {},
     "File exists. Press 'Y' to overwrite, 'N' to quit.", "Please enter choice.", fireKept},
};

TEST_F(QuestionTest, EachQuestionSurvivesAResizeAndEscOrF10AnswersNo) {
  const std::vector<std::vector<std::string>> NO_KEYS = {{"Escape"}, {"F10"}, {"Escape", "0"}};
  for (const QuestionCase& c : CASES) {
    for (std::size_t k = 0; k < NO_KEYS.size(); ++k) {
      SCOPED_TRACE(std::string(c.name) + " answered with " + NO_KEYS[k].front() +
                   (NO_KEYS[k].size() > 1 ? " " + NO_KEYS[k].back() : ""));
      freshFolder();
      ASSERT_TRUE(savePersonality(path("FIRE1.MQP"), recordWithOneChannel(2, 1)));
      const std::vector<std::uint8_t> fire = readBytes(path("FIRE1.MQP"));
      ASSERT_TRUE(writeBytes(path("FIRE1.LST"), OLD));
      if (!c.radio.empty()) startRadio(c.radio);
      auto t = runProgram(c.program, c.args);
      if (std::string(c.program) == "mrqpmenu") expectScreen(*t, "Current Personalities -");
      for (const std::string& key : c.keys) {
        if (key[0] == ':') t->type(key.substr(1));
        else t->key(key);
      }
      respond(*t, c.question, "x");  // a key that does not answer
      if (k == 0) {
        t->resize(60, 20);
        expectScreen(*t, "Terminal too small.");
        t->type("y");  // typed at a question that cannot be seen
        t->resize(80, 25);
        ASSERT_TRUE(t->waitUntil([&](const Screen& s) {
          return s.contains(c.question) && s.contains(c.prompt);
        })) << t->last().dump();
        EXPECT_TRUE(c.unchanged(dir->path(), fire));
      }
      EXPECT_TRUE(t->last().contains(c.prompt)) << t->last().dump();
      for (const std::string& key : NO_KEYS[k]) t->key(key);
      EXPECT_TRUE(t->waitForGone(c.prompt)) << t->last().dump();
      EXPECT_TRUE(c.unchanged(dir->path(), fire)) << t->last().dump();
      if (!c.radio.empty()) exitStatus(*t);  // the radio program ends at No
    }
  }
}

}  // namespace
}  // namespace mrqp::test
