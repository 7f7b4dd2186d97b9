/*
 * Plays the radio's end of the link one byte at a time. receive() goes by the state: a zero byte
 * wakes the radio, a "U" then opens the link, and in the open link a command gathers in pending_
 * until command() finds it whole and carries it out. Answers go through reply(), which applies the
 * silent and garbage faults and logs what is sent; wake() writes the flood itself. "G9" puts the
 * radio back to sleep, so a new wake-up must come before the next command.
 */
#include "radiosim.h"

#include <cstdio>

#include "files.h"

namespace mrqp::sim {

namespace {

// Gives -1 for lower-case letters too, so receive() takes one inside a command as a break.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of hex digits text[at..at+n), or -1 when one is not an upper-case hex digit.
int parseHex(std::string_view text, std::size_t at, std::size_t n) {
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void appendHex(std::string& out, std::uint8_t byte) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  out += DIGITS[byte >> 4];
  out += DIGITS[byte & 0x0F];
}

constexpr std::size_t COMMAND_HEAD = 8;  // "G1" or "G4", two count digits, four address digits

}  // namespace

const SimModel* findSimModel(std::string_view name) {
  for (const auto& model : SIM_MODELS)
    if (equalsNoCase(name, model.name)) return &model;
  return nullptr;
}

// The mask keeps the software version out of the capacity bits: capacity 8 with version 3 gives
// 0x20 | 0x03 = 0x23.
std::optional<std::uint8_t> consolidatedVersion(int capacity, int software_version) {
  const auto low = static_cast<std::uint8_t>(software_version & 0x0F);
  switch (capacity) {
    case 2:
    case 4:
      return static_cast<std::uint8_t>(0x10 | low);
    case 8:
      return static_cast<std::uint8_t>(0x20 | low);
    case 16:
      return low;
    default:
      return std::nullopt;
  }
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so an escape in the log can't be mistaken for characters
    // really sent.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", byte);
      out += esc;
    }
  }
  return out;
}

// A zero seed becomes 1 because xorshift maps zero to zero and would yield nothing but zero bytes.
RadioSim::RadioSim(const SimConfig& config, const SimMemory& memory)
    : config_(config), memory_(memory), rng_(config.seed == 0 ? 1 : config.seed) {}

std::uint8_t RadioSim::random() {
  // xorshift32: deterministic for a seed, so a failing garbage test can be replayed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<std::uint8_t>(rng_ >> 24);
}

bool RadioSim::keptAddress(int address) const {
  return config_.model.variant == 15 && address >= SIM_KEPT_ADDRESS &&
         address < SIM_KEPT_ADDRESS + SIM_KEPT_SIZE;
}

void RadioSim::log(std::string_view prefix, std::string_view text) {
  if (!log_) return;
  const std::string body = printable(text);
  std::string line;
  line.reserve(prefix.size() + body.size());
  line.append(prefix.data(), prefix.size());
  line.append(body);
  log_(line);
}

// An empty text, as from a "G4" for zero bytes, leaves no log line. Garbage keeps the length of
// the reply.
void RadioSim::reply(std::string_view text, std::string& out) {
  if (config_.faults.silent || text.empty()) return;
  if (config_.faults.garbage) {
    std::string noise;
    for (std::size_t i = 0; i < text.size(); ++i) noise += static_cast<char>(random());
    log("< ", noise);
    out += noise;
    return;
  }
  log("< ", text);
  out += text;
}

void RadioSim::receive(std::uint8_t byte, std::string& out) {
  const char c = static_cast<char>(byte);
  // Tested before the state and pending_, so a zero byte wakes the radio at any moment and drops a
  // half-received command.
  if (byte == 0x00) {
    pending_.clear();
    wake(out);
    return;
  }
  if (state_ != State::Open) {
    if (state_ == State::Awake && c == 'U') {
      attention(out);
    } else {
      log("> ignored ", std::string_view(&c, 1));
    }
    return;
  }
  if (!pending_.empty()) {
    // The character after "G" is taken whatever it is and judged by command(); later ones must be
    // hex digits, so parseHex() can't fail on them.
    if (hexValue(c) >= 0 || (pending_.size() == 1)) {
      pending_ += c;
      command(out);
      return;
    }
    log("> incomplete ", pending_);
    pending_.clear();  // a broken command; the byte may start the next one
  }
  if (c == 'U') {
    attention(out);
  } else if (c == 'G') {
    pending_.assign(1, 'G');
  } else {
    log("> ignored ", std::string_view(&c, 1));
  }
}

void RadioSim::wake(std::string& out) {
  log("> ", "WAKE");
  woken_ = true;
  state_ = State::Awake;
  attention_count_ = 0;
  if (config_.faults.flood > 0 && !config_.faults.silent) {
    std::string noise;
    noise.reserve(static_cast<std::size_t>(config_.faults.flood));
    for (long i = 0; i < config_.faults.flood; ++i) noise += static_cast<char>(random());
    log("< flood ", std::to_string(config_.faults.flood) + " bytes");
    out += noise;
  }
}

void RadioSim::attention(std::string& out) {
  log("> ", "U");
  ++attention_count_;
  // The state stays Awake here, so commands sent before the third "U" are still ignored.
  if (config_.faults.third_u_only && attention_count_ < 3) return;
  state_ = State::Open;
  reply(">", out);
}

// Runs after each added character. "G2", "G7" and "G9" are whole at two characters; "G1" and "G4"
// leave pending_ untouched until enough has come.
void RadioSim::command(std::string& out) {
  const char op = pending_[1];
  if (op == '2') {
    log("> ", pending_);
    pending_.clear();
    if (config_.faults.no_identity) return;
    std::string text;
    appendHex(text, config_.faults.model_code.value_or(config_.model.model_code));
    appendHex(text, config_.version);
    reply(text, out);
  } else if (op == '7') {
    log("> ", pending_);
    pending_.clear();
    std::size_t count = SIM_MEMORY_SIZE;
    const bool cut = config_.faults.cut_g7 >= 0;
    if (cut && static_cast<std::size_t>(config_.faults.cut_g7) < count)
      count = static_cast<std::size_t>(config_.faults.cut_g7);
    std::string text;
    text.reserve(2 * count + 1);
    for (std::size_t i = 0; i < count; ++i) appendHex(text, memory_[i]);
    // A cut reply has no closing character, even when cut_g7 is 512 and all the bytes are sent.
    if (!cut && !config_.faults.no_final) text += G7_FINAL;
    reply(text, out);
  } else if (op == '9') {
    log("> ", pending_);
    pending_.clear();
    state_ = State::Asleep;
    ++closes_;
  } else if (op == '4' || op == '1') {
    if (pending_.size() < COMMAND_HEAD) return;
    const int count = parseHex(pending_, 2, 2);
    const int address = parseHex(pending_, 4, 4);
    if (op == '4') {
      log("> ", pending_);
      pending_.clear();
      std::string text;
      for (int i = 0; i < count; ++i) {
        const int at = address + i;
        // Addresses past the memory read as 00, so the reply keeps the length asked for:
        // "G40401FE" gives bytes 0x1FE and 0x1FF, then 0000.
        appendHex(text, at < static_cast<int>(SIM_MEMORY_SIZE) ? memory_[static_cast<std::size_t>(at)] : 0);
      }
      reply(text, out);
      return;
    }
    // Each data byte takes two digits: "G1020120BEEF" has count 2 and is carried out at 8 + 4 = 12
    // characters. A write gets no reply.
    if (pending_.size() < COMMAND_HEAD + 2 * static_cast<std::size_t>(count)) return;
    log("> ", pending_);
    for (int i = 0; i < count; ++i) {
      const int at = address + i;
      const int value = parseHex(pending_, COMMAND_HEAD + 2 * static_cast<std::size_t>(i), 2);
      // The variant-15 radios keep their own bytes at 0x120-0x12F whatever they are sent.
      if (at < static_cast<int>(SIM_MEMORY_SIZE) && !keptAddress(at))
        memory_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
    }
    pending_.clear();
  } else {
    log("> unknown ", pending_);
    pending_.clear();
  }
}

}  // namespace mrqp::sim
