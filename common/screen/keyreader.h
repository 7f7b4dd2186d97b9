#pragma once
// The keyboard decoder of the screen programs: the bytes a terminal sends become PC keys
// (keys.h). One table holds the terminal's own key sequences (from its terminal description);
// sequences it does not list are taken in the common xterm forms where they can be told
// (Shift-F9 as "Esc [ 20 ; 2 ~"), and any other escape sequence is read whole, up to its
// final byte, and reported as unknown, never as Esc followed by typed text.
//
// Esc is also a key of its own, and Esc followed by 1..9 or 0 stands for F1..F10 ("!" for
// Shift-F9) on terminals that keep function keys for themselves. People type the two one after
// the other, so the digit counts while it comes within the Esc wait (a second by default); Esc
// Esc gives Esc at once, and a lone Esc is given when the wait has passed.
//
// No curses here: the bytes come from a KeyBytes source, so the decoder is tested with
// scripted bytes and times.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrqp {

// Where the decoder takes its bytes from.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // The next byte, waiting at most timeoutMs (negative: as long as it takes); nothing when
  // none came in time.
  virtual std::optional<unsigned char> next(int timeoutMs) = 0;
};

// One key sequence of the terminal and the PC key it gives.
struct KeySequence {
  std::string bytes;
  int pcKey;
};

inline constexpr int DEFAULT_ESC_WAIT_MS = 1000;
inline constexpr int MAX_ESC_WAIT_MS = 10000;
// The bytes of one key sequence come from the terminal together; a byte that follows Esc
// within this time belongs to a sequence (or is a key typed with Alt held).
inline constexpr int SEQUENCE_GAP_MS = 100;
// The longest sequence kept; longer ones are still read to their end, and are unknown.
inline constexpr std::size_t MAX_SEQUENCE = 32;

// The Esc wait that the text of MRQP_ESC_MS asks for: a whole number of milliseconds from 0
// to MAX_ESC_WAIT_MS; the default for no text or anything else.
int escWaitFromText(const char* text);

// What read gives besides PC keys.
inline constexpr int KEY_TIMED_OUT = -1;         // no key came within the time asked
inline constexpr int KEY_UNKNOWN_SEQUENCE = -2;  // an escape sequence no table knows (read whole)

// The PC key of a sequence in the xterm forms ("Esc [ 20 ; 2 ~" Shift-F9, "Esc [ 1 ; 5 F"
// Ctrl-End, "Esc O P" F1, the Linux console's "Esc [ [ A" F1, ...), PK_NONE for any other.
// seq starts with the Esc.
int pcKeyForStandardSequence(std::string_view seq);

class KeyDecoder {
 public:
  // The terminal's sequences (each starting with Esc), the wait after Esc, the byte the
  // terminal's Backspace key sends (0: the usual ones, 8 and 127, are Backspace and
  // Ctrl-Backspace as on the PC) and whether the terminal speaks UTF-8 (otherwise bytes above
  // 127 give PK_NONE).
  KeyDecoder(std::vector<KeySequence> sequences, int escWaitMs, int backspaceByte, bool utf8);

  // One key: a PC key, a character beyond ASCII as pkText(code point), PK_NONE for a byte
  // that is no key (a broken UTF-8 character), KEY_UNKNOWN_SEQUENCE, or KEY_TIMED_OUT when no
  // byte came within timeoutMs (negative: waits as long as it takes).
  int read(KeyBytes& in, int timeoutMs);

  int escWait() const { return escWait_; }
  void setEscWait(int escWaitMs) { escWait_ = escWaitMs; }

 private:
  std::optional<unsigned char> take(KeyBytes& in, int timeoutMs);
  void pushBack(unsigned char b);
  void pushBack(char esc, unsigned char b);
  int afterEsc(KeyBytes& in);
  int readSequence(KeyBytes& in, std::string seq);
  int lookup(std::string_view seq, bool* longerExists) const;
  int plainByte(unsigned char b) const;
  int utf8Character(KeyBytes& in, unsigned char lead);

  std::vector<KeySequence> sequences_;
  int escWait_;
  int backspace_;
  bool utf8_;
  std::string pending_;  // bytes read ahead that belong to the next key
};

}  // namespace mrqp
