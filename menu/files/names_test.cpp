/*
 * Runs the name rules over tables of texts, each paired with the exact message expected or with ""
 * for acceptance. The path, folder and new-folder tables share one case type, but each has its own
 * fixture class, so that a table runs against its own function. Many texts break more than one
 * rule or sit right at a limit, so the tables fix the order of the checks as well as the checks
 * themselves. A reordered check in the rules can therefore fail here though each rule still works.
 */
#include "names.h"

#include <gtest/gtest.h>

#include <string>

namespace mrqp {
namespace {

struct NameCase {
  const char* text;
  const char* message;  // "" = accepted
};

class FilePathRules : public ::testing::TestWithParam<NameCase> {};

// An accepted path gives an empty view, which becomes an empty string and so equals the "" of its
// case.
TEST_P(FilePathRules, GivesTheFirstFailingRulesMessage) {
  EXPECT_EQ(std::string(filePathError(GetParam().text)), GetParam().message)
      << "path: " << GetParam().text;
}

// Some cases depend on the order of the checks. "A.B.LONG" has two periods, but its extension is
// measured first and is what gets reported; "MY.F.Q" has a short one and so reaches the period
// rule. "FALCON.MQP" is refused because it contains "CON.", which "CONSOLE.MQP" does not, and
// "AUX" passes because no "." follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePathRules,
    ::testing::Values(
        NameCase{"", "Must specify a file name"},
        NameCase{"RADIO1.MQP", ""},
        NameCase{"/home/shop/FLEET/RADIO-1.MQP", ""},
        NameCase{"R_2", ""},
        NameCase{"12345678.MQP", ""},
        NameCase{"TOOLONGNAME.MQP", "File name invalid, too many chars."},
        NameCase{"/shop/123456789", "File name invalid, too many chars."},
        NameCase{"/shop/", "Must specify a file name"},
        NameCase{".MQP", "Must specify a file name"},
        // the first "." lies in the folder part: no name is left
        NameCase{"/shop/OLD.DIR/NAME.MQP", "Must specify a file name"},
        NameCase{"A.LONG", "Extension invalid, too many chars."},
        NameCase{"A.MQPX", "Extension invalid, too many chars."},
        NameCase{"A.B.LONG", "Extension invalid, too many chars."},
        NameCase{"A.", ""},
        NameCase{"MY.FILE.MQP", "Multiple periods not allowed"},
        NameCase{"MY.F.Q", "Multiple periods not allowed"},
        NameCase{"C:/SHOP/A.MQP", "Invalid drive specified."},
        NameCase{"A:B.MQP", "Invalid drive specified."},
        NameCase{"/shop//A.MQP", "Invalid path specified."},
        // a "/" after a "." always leaves the name part empty first
        NameCase{"A.M/Q", "Must specify a file name"},
        NameCase{"MY FILE.MQP", "Invalid characters in file name."},
        NameCase{"A\\B.MQP", "Invalid characters in file name."},
        NameCase{"A*.MQP", "Invalid characters in file name."},
        NameCase{"R\xc3\xa9.MQP", "Invalid characters in file name."},
        NameCase{"CON.MQP", "Invalid file name."},
        NameCase{"/shop/LPT1.LST", "Invalid file name."},
        NameCase{"FALCON.MQP", "Invalid file name."},
        NameCase{"com2.lst", "Invalid file name."},
        NameCase{"CONSOLE.MQP", ""},
        NameCase{"AUX", ""}));

// The order of the rules: a long name is reported before bad characters, characters in
// text order.
TEST(FilePathRuleOrder, EarlierRulesWin) {
  // The name runs to the first "." and has ten characters, so the length check returns before the
  // blank is looked at.
  EXPECT_EQ(filePathError("BAD NAME12.MQP"), "File name invalid, too many chars.");
  // The blank at position 1 comes before the ":" at position 3; the next line swaps the two, and
  // the message changes with them.
  EXPECT_EQ(filePathError("A B:C.MQP"), "Invalid characters in file name.");
  EXPECT_EQ(filePathError("A:B C.MQP"), "Invalid drive specified.");
}

class DirNameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(DirNameRules, GivesTheFirstFailingRulesMessage) {
  EXPECT_EQ(std::string(dirNameError(GetParam().text)), GetParam().message)
      << "folder: " << GetParam().text;
}

// "/" and "/home/shop/" pass because nothing follows their last "/", while "fleet1234" has nine
// characters, one too many. In "C:/SHOP" the last folder is short enough, so the scan gets as far
// as the ":". A single "." anywhere is refused with the message about periods, which is why ".."
// cannot be used to go up.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirNameRules,
    ::testing::Values(
        NameCase{"", "Must specify a directory"},
        NameCase{"/", ""},
        NameCase{"/home/shop/FLEET_2", ""},
        NameCase{"relative/dir", ""},
        NameCase{"/home/shop/", ""},
        NameCase{"/home/shop/fleet1234", "Directory name invalid, too many chars."},
        NameCase{"personalities", "Directory name invalid, too many chars."},
        NameCase{"/shop/OLD.DIR", "Multiple periods not allowed"},
        NameCase{"/shop/../up", "Multiple periods not allowed"},
        NameCase{"C:/SHOP", "Invalid drive specified."},
        NameCase{"/shop//x", "Invalid path specified."},
        NameCase{"/my shop", "Invalid characters in file name."},
        NameCase{"/shop\\x", "Invalid characters in file name."},
        NameCase{"/caf\xc3\xa9", "Invalid characters in file name."}));

class NewFolderRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NewFolderRules, JudgeEveryFolderToBeMade) {
  EXPECT_EQ(std::string(newFoldersError(GetParam().text)), GetParam().message)
      << "to be made: " << GetParam().text;
}

// These texts are cut at each "/" and judged piece by piece. "TOOLONGNAME/C" shows the difference:
// dirNameError alone would measure just "C" and accept it. The empty text is accepted here, though
// dirNameError refuses it, because the loop has no piece to pass on. "/B" fails on the empty piece
// before its "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, NewFolderRules,
    ::testing::Values(
        NameCase{"", ""},  // nothing to make
        NameCase{"NEW", ""},
        NameCase{"B/C", ""},
        NameCase{"B/C/", ""},
        NameCase{"FLEET_2/NORTH-1", ""},
        NameCase{"TOOLONGNAME/C", "Directory name invalid, too many chars."},  // not only the last
        NameCase{"B/personalities", "Directory name invalid, too many chars."},
        NameCase{"OLD.DIR/X", "Multiple periods not allowed"},
        NameCase{"../X", "Multiple periods not allowed"},
        NameCase{"B//C", "Invalid path specified."},
        NameCase{"/B", "Invalid path specified."},
        NameCase{"A:B", "Invalid drive specified."},
        NameCase{"MY SHOP", "Invalid characters in file name."}));

struct BadNameCase {
  const char* name;
  bool bad;
};

class BadNames : public ::testing::TestWithParam<BadNameCase> {};

TEST_P(BadNames, RefusesDevicesBlanksAndStrangeCharacters) {
  EXPECT_EQ(isBadName(GetParam().name), GetParam().bad) << "name: " << GetParam().name;
}

// Device names count in any case but have to be the whole name, so "CONX" passes, and "COM3"
// passes because it is not in the list. Separators, "." and ":" are accepted here, unlike in the
// path rules, where "A:B.MQP" is refused as a drive.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNames,
    ::testing::Values(BadNameCase{"RADIO1", false}, BadNameCase{"R-1_A", false},
                      BadNameCase{"A.B", false}, BadNameCase{"A:B", false},
                      BadNameCase{"SUB/A", false}, BadNameCase{"A\\B", false},
                      BadNameCase{"CON", true}, BadNameCase{"con", true},
                      BadNameCase{"Lpt2", true}, BadNameCase{"AUX", true},
                      BadNameCase{"COM3", false}, BadNameCase{"CONX", false},
                      BadNameCase{"A B", true}, BadNameCase{" A", true},
                      BadNameCase{"A*", true}, BadNameCase{"A?", true},
                      BadNameCase{"A\tB", true}, BadNameCase{"\xc3\xa9", true}));

// The last case is two bytes outside ASCII, neither of which counts as a letter.
TEST(Extension, LettersAndDigitsOnly) {
  EXPECT_TRUE(isValidExtension("MQP"));
  EXPECT_TRUE(isValidExtension("m1"));
  EXPECT_TRUE(isValidExtension(""));
  EXPECT_FALSE(isValidExtension("M.P"));
  EXPECT_FALSE(isValidExtension("M P"));
  EXPECT_FALSE(isValidExtension("*"));
  EXPECT_FALSE(isValidExtension("\xc3\xa9"));
}

}  // namespace
}  // namespace mrqp
