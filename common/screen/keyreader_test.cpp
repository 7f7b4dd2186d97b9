/*
 * Checks KeyDecoder with scripted bytes on a simulated clock, so a wait of a second costs no real
 * time. A script gives each byte an arrival time; the decoder asks for bytes with a timeout, and
 * the waiting moves the clock. The keys read are compared with an expected list, and some tests
 * also check the time used. The decoder keeps bytes it has read ahead, so a script has to be read
 * to its end through the same decoder.
 */
#include "keyreader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "keys.h"

namespace mrqp {
namespace {

// Bytes that arrive at given times on a clock of its own: a wait for a byte that comes later
// than the wait allows passes the whole wait.
class ScriptedBytes final : public KeyBytes {
 public:
  struct Arrival {
    int atMs;
    std::string bytes;
  };
  // All bytes of one arrival get the same time, so they follow each other without a gap. Only the
  // front of the queue is looked at, so arrivals must be listed in rising time.
  explicit ScriptedBytes(const std::vector<Arrival>& script) {
    for (const Arrival& a : script)
      for (char c : a.bytes) queue_.push_back({a.atMs, static_cast<unsigned char>(c)});
  }
  std::optional<unsigned char> next(int timeoutMs) override {
    // Once the script is used up, an unlimited wait returns at once and leaves the clock alone. A
    // timed wait still passes in full, which lets a lone Esc reach the end of its wait.
    if (queue_.empty()) {
      if (timeoutMs > 0) now_ += timeoutMs;
      return std::nullopt;
    }
    const auto [at, byte] = queue_.front();
    // A byte due exactly at the deadline still counts. With the clock at 0 and a byte at 300, a
    // wait of 100 gives nothing and sets the clock to 100; a further wait of 900 gives the byte at
    // 300.
    if (timeoutMs >= 0 && at > now_ + timeoutMs) {
      now_ += timeoutMs;
      return std::nullopt;
    }
    // The clock never runs back: a byte already due is given at the present time.
    if (at > now_) now_ = at;
    queue_.pop_front();
    return byte;
  }
  int now() const { return now_; }

 private:
  std::deque<std::pair<int, unsigned char>> queue_;
  int now_ = 0;
};

// A terminal description of the xterm kind, as the screen builds it from terminfo.
std::vector<KeySequence> xtermTable() {
  return {{"\033OA", PK_UP},  {"\033OB", PK_DOWN}, {"\033OP", PK_F1},
          {"\033[4~", PK_END}, {"\033[20;2~", PK_SHIFT_F9}, {"\033[1;5F", PK_CTRL_END}};
}

// The terminal type "screen" lists no shifted or control keys at all.
std::vector<KeySequence> screenTable() {
  return {{"\033OA", PK_UP}, {"\033OP", PK_F1}, {"\033[4~", PK_END}};
}

// Every key of the script, read as a screen reads them (waiting as long as it takes; the
// script running out ends the reading).
std::vector<int> keysOf(KeyDecoder& d, ScriptedBytes& in) {
  std::vector<int> keys;
  // PK_NONE and KEY_UNKNOWN_SEQUENCE stay in the list, so a test also sees the input that gave no
  // key.
  for (int k = d.read(in, -1); k != KEY_TIMED_OUT; k = d.read(in, -1)) keys.push_back(k);
  return keys;
}

struct TimingCase {
  const char* what;
  std::vector<ScriptedBytes::Arrival> script;
  std::vector<int> keys;
};

TEST(KeyDecoder, EscAndADigitTypedByHand) {
  // An octal escape takes at most three digits, so "\0331" is Esc followed by the character 1. The
  // default wait is split into 100 ms for a sequence and 900 ms for a typed key: a digit at 990
  // still makes a function key, while one at 1200 finds the Esc already given at 1000.
  const TimingCase cases[] = {
      {"Esc 9 after 0.3 s", {{0, "\033"}, {300, "9"}}, {PK_F9}},
      {"Esc 4 after 0.8 s", {{0, "\033"}, {800, "4"}}, {pkF(4)}},
      {"Esc 0 after 0.99 s", {{0, "\033"}, {990, "0"}}, {PK_F10}},
      {"Esc ! after 0.5 s", {{0, "\033"}, {500, "!"}}, {PK_SHIFT_F9}},
      {"Esc 1 at once", {{0, "\0331"}}, {PK_F1}},
      {"the digit after the wait", {{0, "\033"}, {1200, "9"}}, {PK_ESC, '9'}},
      {"Esc Esc, then a digit", {{0, "\033"}, {300, "\033"}, {600, "9"}}, {PK_ESC, '9'}},
      {"Esc Esc together", {{0, "\033\033"}}, {PK_ESC}},
      {"Esc, then a letter", {{0, "\033"}, {400, "y"}}, {PK_ESC, 'y'}},
      {"Esc, then Enter", {{0, "\033"}, {400, "\r"}}, {PK_ESC, PK_ENTER}},
      {"Esc, then the Up key", {{0, "\033"}, {500, "\033OA"}}, {PK_ESC, PK_UP}},
      {"Esc, then [ typed by hand", {{0, "\033"}, {400, "[A"}}, {PK_ESC, '[', 'A'}},
  };
  for (const TimingCase& c : cases) {
    ScriptedBytes in(c.script);
    KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
    EXPECT_EQ(keysOf(d, in), c.keys) << c.what;
  }
}

TEST(KeyDecoder, LoneEscActsWhenTheWaitHasPassed) {
  for (int wait : {1000, 250, 0}) {
    ScriptedBytes in({{0, "\033"}});
    KeyDecoder d(xtermTable(), wait, 127, true);
    EXPECT_EQ(d.read(in, -1), PK_ESC);
    // The two waits inside afterEsc must add up to the whole: 250 is 100 and then 150. With 0 both
    // are skipped over without moving the clock.
    EXPECT_EQ(in.now(), wait) << "the Esc is given at the end of the wait, not before";
  }
  // Esc Esc does not wait.
  ScriptedBytes in({{0, "\033"}, {200, "\033"}});
  KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
  EXPECT_EQ(d.read(in, -1), PK_ESC);
  // The second Esc may itself begin a sequence, so the decoder listens one more gap after it, here
  // until 300.
  EXPECT_LE(in.now(), 200 + SEQUENCE_GAP_MS);
}

TEST(KeyDecoder, AShorterWaitSetByTheUser) {
  ScriptedBytes in({{0, "\033"}, {300, "9"}, {1000, "\033"}, {1100, "9"}});
  KeyDecoder d(xtermTable(), 200, 127, true);
  // The first 9 comes 300 ms after its Esc, past the wait of 200, and is typed as a character; the
  // second comes after 100 and makes F9.
  EXPECT_EQ(keysOf(d, in), (std::vector<int>{PK_ESC, '9', PK_F9}));
}

TEST(KeyDecoder, EscWaitFromTheEnvironmentText) {
  const struct {
    const char* text;
    int ms;
  } cases[] = {{nullptr, 1000}, {"", 1000}, {"250", 250}, {"0", 0}, {"10000", 10000},
               {"10001", 1000}, {"-5", 1000}, {"1.5", 1000}, {"abc", 1000}, {"99999999999", 1000}};
  // Reading stops as soon as the value passes the maximum, so the eleven-digit text cannot
  // overflow. A null text needs a label of its own because it must not be streamed.
  for (const auto& c : cases) EXPECT_EQ(escWaitFromText(c.text), c.ms) << (c.text ? c.text : "(none)");
}

struct SequenceCase {
  const char* what;
  std::string bytes;
  std::vector<int> keys;
};

// Sequences sent at once, then "a" typed half a second later: an unknown sequence is dropped
// whole and nothing of it is typed.
void expectSequences(const std::vector<KeySequence>& table, const std::vector<SequenceCase>& cases) {
  for (const SequenceCase& c : cases) {
    // The half second is longer than SEQUENCE_GAP_MS, so the "a" cannot be taken as part of the
    // sequence before it.
    ScriptedBytes in({{0, c.bytes}, {500, "a"}});
    KeyDecoder d(table, DEFAULT_ESC_WAIT_MS, 127, true);
    std::vector<int> want = c.keys;
    want.push_back('a');
    EXPECT_EQ(keysOf(d, in), want) << c.what;
  }
}

TEST(KeyDecoder, SequencesUnderTheTerminalTypeScreen) {
  // Keys missing from this table are worked out from their numbers: in "20;2" the 20 gives F9 (20
  // - 11) and the 2 gives Shift. Modifier 4 and a shifted Up have no PC key, so they are unknown.
  expectSequences(screenTable(), {
      {"Shift-F9", "\033[20;2~", {PK_SHIFT_F9}},
      {"Ctrl-End", "\033[1;5F", {PK_CTRL_END}},
      {"Ctrl-Left", "\033[1;5D", {PK_CTRL_LEFT}},
      {"Shift-F1 (older form)", "\033O2P", {pkShiftF(1)}},
      {"Ctrl-F5", "\033[15;5~", {pkCtrlF(5)}},
      {"F10", "\033[21~", {PK_F10}},
      {"Up in the description", "\033OA", {PK_UP}},
      {"Up in the normal cursor mode", "\033[A", {PK_UP}},
      {"End", "\033[4~", {PK_END}},
      {"Shift-Tab", "\033[Z", {PK_BACKTAB}},
      {"Alt-Shift-F9", "\033[20;4~", {KEY_UNKNOWN_SEQUENCE}},
      {"Shift-Up", "\033[1;2A", {KEY_UNKNOWN_SEQUENCE}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // The long form has 38 bytes, more than MAX_SEQUENCE, so its tail is read and dropped up to the
  // "~". Alt-Up must give one unknown key, not an Esc and an Up.
  expectSequences(xtermTable(), {
      {"keypad 5", "\033Ou", {KEY_UNKNOWN_SEQUENCE}},
      {"keypad 5, normal mode", "\033[E", {KEY_UNKNOWN_SEQUENCE}},
      {"Alt-x", "\033x", {KEY_UNKNOWN_SEQUENCE}},
      {"Alt-Up", "\033\033[A", {KEY_UNKNOWN_SEQUENCE}},
      {"F13 in a long form", "\033[25;1;2;3;4;5;6;7;8;9;10;11;12;13;14~", {KEY_UNKNOWN_SEQUENCE}},
      {"private parameters", "\033[?1;2c", {KEY_UNKNOWN_SEQUENCE}},
      {"F1 in the table", "\033OP", {PK_F1}},
      {"Shift-F9 in the table", "\033[20;2~", {PK_SHIFT_F9}},
      {"two keys at once", "\033OA\033OB", {PK_UP, PK_DOWN}},
  });
}

TEST(KeyDecoder, ASequenceCutShortIsUnknownAndTheNextKeyStays) {
  ScriptedBytes in({{0, "\033[1"}, {500, "x"}});
  KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
  EXPECT_EQ(keysOf(d, in), (std::vector<int>{KEY_UNKNOWN_SEQUENCE, 'x'}));
  // A control key inside a sequence is a key of its own.
  ScriptedBytes in2({{0, "\033[1\r"}});
  // The Enter is pushed back into the decoder, not into the source, and comes out on the next
  // read.
  EXPECT_EQ(keysOf(d, in2), (std::vector<int>{KEY_UNKNOWN_SEQUENCE, PK_ENTER}));
}

TEST(KeyDecoder, TheLinuxConsole) {
  const std::vector<KeySequence> table = {{"\033[[A", PK_F1}, {"\033[33~", PK_SHIFT_F9},
                                          {"\033[A", PK_UP}};
  // "[" is itself in the range of final bytes, so "Esc [ [" needs its own rule to take one more
  // byte. F5 is then counted from the letter, while 33 has a meaning only through the table.
  expectSequences(table, {
      {"F1", "\033[[A", {PK_F1}},
      {"F5 (not in the table)", "\033[[E", {pkF(5)}},
      {"Shift-F9 (F19)", "\033[33~", {PK_SHIFT_F9}},
      {"Up", "\033[A", {PK_UP}},
  });
}

TEST(KeyDecoder, PlainBytesAndCharacters) {
  ScriptedBytes in({{0, "a\r\n\x7f\b\x18\x03 \xc3\xa9\xc3\x84\xe2\x82\xac\xf0\x9f\x98\x80"}});
  KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
  // The euro sign shows the decoding: E2 leaves 2, then 82 and AC add six bits each, giving
  // 0x20AC.
  EXPECT_EQ(keysOf(d, in), (std::vector<int>{'a', PK_ENTER, PK_ENTER, PK_BACKSPACE,
                                             PK_BACKSPACE, PK_CTRL_X, 3, ' ', pkText(0xE9),
                                             pkText(0xC4), pkText(0x20AC), pkText(0x1F600)}));
  // A terminal whose Backspace sends ^H keeps 127 as the PC's Ctrl-Backspace.
  ScriptedBytes in2({{0, "\x7f\b"}});
  KeyDecoder d2(xtermTable(), DEFAULT_ESC_WAIT_MS, 8, true);
  EXPECT_EQ(keysOf(d2, in2), (std::vector<int>{PK_DEL_CHAR, PK_BACKSPACE}));
}

TEST(KeyDecoder, BrokenCharactersAreNoKeys) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"a lone continuation byte", "\x80z", {PK_NONE, 'z'}},
      {"a lead byte cut short", "\xc3z", {PK_NONE, 'z'}},
      {"an overlong slash", "\xc0\xafz", {PK_NONE, PK_NONE, 'z'}},
      {"a surrogate", "\xed\xa0\x80z", {PK_NONE, 'z'}},
      {"a C1 control", "\xc2\x85z", {PK_NONE, 'z'}},
  };
  for (const auto& c : cases) {
    ScriptedBytes in({{0, c.bytes}});
    KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
    EXPECT_EQ(keysOf(d, in), c.keys) << c.what;
  }
  // Without UTF-8, bytes above 127 are no keys.
  ScriptedBytes in({{0, "\xc3\xa9z"}});
  KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, false);
  EXPECT_EQ(keysOf(d, in), (std::vector<int>{PK_NONE, PK_NONE, 'z'}));
}

TEST(KeyDecoder, ATimedReadGivesUpOnlyBeforeTheFirstByte) {
  ScriptedBytes in({{300, "\033"}, {700, "5"}});
  KeyDecoder d(xtermTable(), DEFAULT_ESC_WAIT_MS, 127, true);
  EXPECT_EQ(d.read(in, 200), KEY_TIMED_OUT);
  // The first read moved the clock to 200, so this one may wait until 400 and gets the Esc at 300.
  // The digit at 700 is measured against the Esc wait, not against the 200.
  EXPECT_EQ(d.read(in, 200), pkF(5)) << "the Esc came in time; its digit has the Esc wait";
}

}  // namespace
}  // namespace mrqp
