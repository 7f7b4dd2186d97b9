#include "keyreader.h"

#include <cstdlib>
#include <utility>

#include "keys.h"

namespace mrqp {

namespace {

constexpr unsigned char ESC = 27;

bool isParameterByte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool isFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The xterm modifier parameter: 1 (or none) plain, 2 Shift, 5 Ctrl; any other is Other.
enum class Modifier { Plain, Shift, Ctrl, Other };

Modifier modifierOf(int m) {
  switch (m) {
    case 0: case 1: return Modifier::Plain;
    case 2: return Modifier::Shift;
    case 5: return Modifier::Ctrl;
    default: return Modifier::Other;
  }
}

// The numbers of a parameter string "20;2" (at most two; missing ones 0). False when it is
// not of that form.
bool parameters(std::string_view text, int& first, int& second) {
  first = second = 0;
  int* target = &first;
  int count = 0;
  for (char c : text) {
    if (c == ';') {
      if (target == &second) return false;
      target = &second;
      continue;
    }
    if (c < '0' || c > '9' || ++count > 4) return false;
    *target = *target * 10 + (c - '0');
  }
  return true;
}

// The PC key of a function key F1..F10 with the modifier.
int functionWith(int n, Modifier m) {
  switch (m) {
    case Modifier::Plain: return pkF(n);
    case Modifier::Shift: return pkShiftF(n);
    case Modifier::Ctrl: return pkCtrlF(n);
    default: return PK_NONE;
  }
}

// The cursor and editing keys of a final letter (Up, Down, Right, Left, Home, End; SS3's
// F1..F4 as P..S; keypad Enter as M).
int letterKey(char final, Modifier m) {
  if (m == Modifier::Other) return PK_NONE;
  switch (final) {
    case 'A': return m == Modifier::Plain ? PK_UP : PK_NONE;
    case 'B': return m == Modifier::Plain ? PK_DOWN : PK_NONE;
    case 'C': return m == Modifier::Plain ? PK_RIGHT
                   : m == Modifier::Ctrl  ? PK_CTRL_RIGHT
                                          : PK_NONE;
    case 'D': return m == Modifier::Plain ? PK_LEFT
                   : m == Modifier::Ctrl  ? PK_CTRL_LEFT
                                          : PK_NONE;
    case 'H': return m == Modifier::Plain ? PK_HOME : PK_NONE;
    case 'F': return m == Modifier::Plain ? PK_END : m == Modifier::Ctrl ? PK_CTRL_END : PK_NONE;
    case 'P': case 'Q': case 'R': case 'S': return functionWith(final - 'P' + 1, m);
    case 'M': return m == Modifier::Plain ? PK_ENTER : PK_NONE;
    case 'Z': return m == Modifier::Plain ? PK_BACKTAB : PK_NONE;
    default: return PK_NONE;
  }
}

// The keys of "Esc [ n ~" by n.
int tildeKey(int n, Modifier m) {
  if (m == Modifier::Other) return PK_NONE;
  // F1..F10 are 11..15 and 17..21 (16 is not used).
  if (n >= 11 && n <= 15) return functionWith(n - 10, m);
  if (n >= 17 && n <= 21) return functionWith(n - 11, m);
  if (m == Modifier::Ctrl && (n == 4 || n == 8)) return PK_CTRL_END;
  if (m != Modifier::Plain) return PK_NONE;
  switch (n) {
    case 1: case 7: return PK_HOME;
    case 2: return PK_INS;
    case 3: return PK_DEL;
    case 4: case 8: return PK_END;
    case 5: return PK_PGUP;
    case 6: return PK_PGDN;
    default: return PK_NONE;
  }
}

}  // namespace

int escWaitFromText(const char* text) {
  if (!text || !*text) return DEFAULT_ESC_WAIT_MS;
  long v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return DEFAULT_ESC_WAIT_MS;
    v = v * 10 + (*p - '0');
    if (v > MAX_ESC_WAIT_MS) return DEFAULT_ESC_WAIT_MS;
  }
  return static_cast<int>(v);
}

int pcKeyForStandardSequence(std::string_view seq) {
  if (seq.size() < 3 || seq[0] != ESC) return PK_NONE;
  const char kind = seq[1];
  if (kind == '[' && seq.size() == 4 && seq[2] == '[') {
    // The Linux console's F1..F5.
    return seq[3] >= 'A' && seq[3] <= 'E' ? pkF(seq[3] - 'A' + 1) : PK_NONE;
  }
  if (kind != '[' && kind != 'O') return PK_NONE;
  const char final = seq.back();
  int a = 0, b = 0;
  if (!parameters(seq.substr(2, seq.size() - 3), a, b)) return PK_NONE;
  if (final == '~') return kind == '[' ? tildeKey(a, modifierOf(b)) : PK_NONE;
  // "Esc [ 1 ; 5 F", the older "Esc O 5 F", and plain "Esc [ F".
  const std::string_view params = seq.substr(2, seq.size() - 3);
  Modifier m = Modifier::Plain;
  if (params.find(';') != std::string_view::npos) {
    if (a != 1) return PK_NONE;
    m = modifierOf(b);
  } else if (a != 0) {
    if (kind != 'O') return PK_NONE;
    m = modifierOf(a);
  }
  return letterKey(final, m);
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> sequences, int escWaitMs, int backspaceByte,
                       bool utf8)
    : sequences_(std::move(sequences)),
      escWait_(escWaitMs < 0 ? 0 : escWaitMs),
      backspace_(backspaceByte),
      utf8_(utf8) {}

void KeyDecoder::pushBack(unsigned char b) { pending_ = static_cast<char>(b) + pending_; }

void KeyDecoder::pushBack(char esc, unsigned char b) {
  pending_ = std::string{esc, static_cast<char>(b)} + pending_;
}

std::optional<unsigned char> KeyDecoder::take(KeyBytes& in, int timeoutMs) {
  if (!pending_.empty()) {
    unsigned char b = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return b;
  }
  return in.next(timeoutMs);
}

int KeyDecoder::lookup(std::string_view seq, bool* longerExists) const {
  int found = PK_NONE;
  bool longer = false;
  for (const KeySequence& s : sequences_) {
    if (s.bytes == seq) found = s.pcKey;
    else if (s.bytes.size() > seq.size() && std::string_view(s.bytes).starts_with(seq))
      longer = true;
  }
  if (longerExists) *longerExists = longer;
  return found;
}

int KeyDecoder::plainByte(unsigned char b) const {
  if (backspace_ != 0 && b == backspace_) return PK_BACKSPACE;
  if (b == '\r' || b == '\n') return PK_ENTER;
  if (b >= 1 && b < 128) return b;
  return PK_NONE;
}

int KeyDecoder::utf8Character(KeyBytes& in, unsigned char lead) {
  int more = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) more = 1, cp = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) more = 2, cp = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) more = 3, cp = lead & 0x07;
  else return PK_NONE;
  for (int i = 0; i < more; ++i) {
    std::optional<unsigned char> b = take(in, SEQUENCE_GAP_MS);
    if (!b) return PK_NONE;
    if ((*b & 0xC0) != 0x80) {
      pushBack(*b);
      return PK_NONE;
    }
    cp = (cp << 6) | (*b & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are no characters.
  if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp < KC_TEXT_FIRST)
    return PK_NONE;
  return pkText(cp);
}

int KeyDecoder::readSequence(KeyBytes& in, std::string seq) {
  // seq holds Esc and the byte after it. A sequence the table knows ends where its entry
  // does; any other runs in the control-sequence form (parameters, intermediates, a final
  // byte) or, after "Esc O", to the byte after its parameters.
  const char kind = seq[1];
  const bool grammar = kind == '[' || kind == 'O';
  bool linuxBracket = false;
  for (;;) {
    bool longer = false;
    int known = lookup(seq, &longer);
    if (known != PK_NONE && !longer) return known;
    if (!grammar && !longer) return known != PK_NONE ? known : KEY_UNKNOWN_SEQUENCE;
    if (grammar && seq.size() > 2) {
      unsigned char last = static_cast<unsigned char>(seq.back());
      // "Esc [ [" is the Linux console's F1..F5, which take one byte more.
      const bool consoleStart = kind == '[' && seq.size() == 3 && last == '[';
      const bool ended = linuxBracket ? seq.size() == 4 : isFinalByte(last) && !consoleStart;
      if (ended && !longer) {
        if (known != PK_NONE) return known;
        int standard = pcKeyForStandardSequence(seq);
        return standard != PK_NONE ? standard : KEY_UNKNOWN_SEQUENCE;
      }
      if (consoleStart) linuxBracket = true;
    }
    std::optional<unsigned char> b = take(in, SEQUENCE_GAP_MS);
    if (!b) return known != PK_NONE ? known : KEY_UNKNOWN_SEQUENCE;
    const bool fits =
        linuxBracket || isParameterByte(*b) || isIntermediateByte(*b) || isFinalByte(*b);
    bool continues = false;
    if (!fits && lookup(seq + static_cast<char>(*b), &continues) == PK_NONE && !continues) {
      // Not part of a sequence (a control key typed meanwhile): it is the next key.
      pushBack(*b);
      return known != PK_NONE ? known : KEY_UNKNOWN_SEQUENCE;
    }
    if (seq.size() < MAX_SEQUENCE) seq.push_back(static_cast<char>(*b));
    else if (isFinalByte(*b)) return KEY_UNKNOWN_SEQUENCE;  // too long to be a key
  }
}

int KeyDecoder::afterEsc(KeyBytes& in) {
  const int gap = escWait_ < SEQUENCE_GAP_MS ? escWait_ : SEQUENCE_GAP_MS;
  std::optional<unsigned char> b = take(in, gap);
  if (b) {
    // Sent together with the Esc: a sequence of the terminal, or a key with Alt.
    const unsigned char c = *b;
    std::string seq{static_cast<char>(ESC), static_cast<char>(c)};
    bool longer = false;
    int known = lookup(seq, &longer);
    if (longer || c == '[' || c == 'O') return readSequence(in, seq);
    if (known != PK_NONE) return known;
    if (pcKeyAfterEsc(c) != PK_NONE) return pcKeyAfterEsc(c);
    if (c == ESC) {
      // Esc Esc; unless a sequence follows at once (a key with Alt, "Esc Esc [ A").
      std::optional<unsigned char> n = take(in, gap);
      if (n && (*n == '[' || *n == 'O')) {
        (void)readSequence(in, std::string{static_cast<char>(ESC), static_cast<char>(*n)});
        return KEY_UNKNOWN_SEQUENCE;
      }
      if (n) pushBack(*n);
      return PK_ESC;
    }
    if (c >= 32 && c < 127) return KEY_UNKNOWN_SEQUENCE;  // Alt and a character
    pushBack(c);
    return PK_ESC;
  }
  // Typed by hand: a digit or "!" within the wait is a function key, Esc Esc is Esc at once.
  if (escWait_ > gap) b = take(in, escWait_ - gap);
  if (!b) return PK_ESC;
  if (pcKeyAfterEsc(*b) != PK_NONE) return pcKeyAfterEsc(*b);
  if (*b == ESC) {
    // The second Esc may begin a key's sequence (Esc, then the Up key): that key follows.
    std::optional<unsigned char> n = take(in, gap);
    if (!n) return PK_ESC;
    bool longer = false;
    (void)lookup(std::string{static_cast<char>(ESC), static_cast<char>(*n)}, &longer);
    if (longer || *n == '[' || *n == 'O') pushBack(static_cast<char>(ESC), *n);
    else pushBack(*n);
    return PK_ESC;
  }
  pushBack(*b);
  return PK_ESC;
}

int KeyDecoder::read(KeyBytes& in, int timeoutMs) {
  std::optional<unsigned char> b = take(in, timeoutMs);
  if (!b) return KEY_TIMED_OUT;
  if (*b == ESC) return afterEsc(in);
  if (*b >= 0x80) return utf8_ ? utf8Character(in, *b) : PK_NONE;
  return plainByte(*b);
}

}  // namespace mrqp
