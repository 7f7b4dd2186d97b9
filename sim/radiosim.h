#pragma once
// The radio side of the programming link, as a pure state machine: bytes from the host go
// in, the radio's reply characters come out. No device, no clock; the pty host around it
// does the pacing, the logging to a file and the vanishing device.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mrqp::sim {

inline constexpr std::size_t SIM_MEMORY_SIZE = 512;
inline constexpr int SIM_KEPT_ADDRESS = 0x120;  // the variant-15 radios' own bytes
inline constexpr int SIM_KEPT_SIZE = 16;

using SimMemory = std::array<std::uint8_t, SIM_MEMORY_SIZE>;

struct SimModel {
  const char* name;
  std::uint8_t model_code;
  std::uint8_t version;  // default version byte
  int variant;           // 15 or 6
};

// Every model of the family.
inline constexpr SimModel SIM_MODELS[] = {
    {"Scan16", 0x37, 0x05, 15},
    {"Consolidated", 0x53, 0x01, 15},  // capacity 16; 2/4 and 8 set bits 4 and 5
    {"Standard2", 0x2C, 0x04, 6},
    {"Standard8", 0x2C, 0x13, 6},
    {"Plus2", 0x2C, 0x23, 6},
    {"Plus8", 0x2C, 0x32, 6},
};

// The model of the given name, any case.
const SimModel* findSimModel(std::string_view name);

// The version byte of a Consolidated radio of the given capacity (2, 4, 8 or 16) and
// software version (0..15); nullopt for another capacity.
std::optional<std::uint8_t> consolidatedVersion(int capacity, int software_version);

struct SimFaults {
  bool silent = false;        // answers nothing at all
  bool third_u_only = false;  // after a wake-up, answers only from the third "U" on
  bool no_final = false;      // the "G7" reply lacks its closing character
  bool garbage = false;       // every reply character is replaced by a random byte
  bool no_identity = false;   // "G2" gets no reply
  int cut_g7 = -1;            // >= 0: the "G7" reply stops after this many bytes
  long flood = 0;             // random bytes sent unasked after each wake-up
  std::optional<std::uint8_t> model_code;  // a wrong model code in the identity reply
};

struct SimConfig {
  SimModel model = SIM_MODELS[0];
  std::uint8_t version = SIM_MODELS[0].version;
  SimFaults faults;
  std::uint32_t seed = 1;
};

inline constexpr char G7_FINAL = '\r';  // the closing character of the "G7" reply

class RadioSim {
 public:
  using LogFn = std::function<void(std::string_view)>;

  RadioSim(const SimConfig& config, const SimMemory& memory);

  // One byte from the host; the radio's reply characters are appended to out.
  void receive(std::uint8_t byte, std::string& out);

  const SimMemory& memory() const { return memory_; }
  bool linkOpen() const { return state_ == State::Open; }
  // "G9" commands taken so far; a wake-up seen so far (a session has begun).
  int closes() const { return closes_; }
  bool woken() const { return woken_; }
  // Called with one line per command taken and per reply ("> G2", "< 3705").
  void setLog(LogFn log) { log_ = std::move(log); }

 private:
  enum class State { Asleep, Awake, Open };

  void wake(std::string& out);
  void attention(std::string& out);
  void command(std::string& out);
  void reply(std::string_view text, std::string& out);
  void log(std::string_view prefix, std::string_view text);
  std::uint8_t random();
  bool keptAddress(int address) const;

  SimConfig config_;
  SimMemory memory_;
  State state_ = State::Asleep;
  int attention_count_ = 0;
  std::string pending_;  // the command being received
  int closes_ = 0;
  bool woken_ = false;
  std::uint32_t rng_;
  LogFn log_;
};

// Log form of host or radio characters: printable ASCII as is, others as \xNN.
std::string printable(std::string_view text);

}  // namespace mrqp::sim
