#pragma once
// The match between the identified radio and the personality: the compatibility questions,
// the home and priority checks, and the choice of one of the 25 handlers. Everything here
// decides; the questions reach the user through a small interface, so the whole dispatch
// runs without a terminal.

#include <string_view>

#include "personality.h"
#include "writerids.h"

namespace mrqp {

// How the writer talks to the user while it decides.
class WriterPrompts {
 public:
  virtual ~WriterPrompts() = default;
  // A MB_YES_NO question box, then Y/y (true) or N/n (false); other keys are ignored.
  virtual bool askYesNo(std::string_view text, std::string_view second_text) = 0;
  // A MB_WAIT notice that waits for a key.
  virtual void notice(std::string_view text) = 0;
};

inline constexpr const char* TEXT_SCAN_WARNING =
    "WARNING: Non-scan personality going to scan radio";
inline constexpr const char* TEXT_TWO_ACTIVE = "Radio/personality mismatch. Only 2 chans active";
inline constexpr const char* TEXT_NO_SCAN = "No scan functions available";
inline constexpr const char* TEXT_EIGHT_ACTIVE = "Radio/personality mismatch. Only 8 chans active";
inline constexpr const char* TEXT_TWO_AVAILABLE =
    "Radio/personality mismatch. Only 2 chans available";
inline constexpr const char* TEXT_PLUS_DISABLED =
    "Radio/personality mismatch. PLUS options disabled.";
inline constexpr const char* TEXT_HOME_INVALID = "Home Channel Invalid";
inline constexpr const char* TEXT_PRIORITY_INVALID = "Priority 1 Channel Invalid";

// The compatibility questions; each returns true to go on.
bool confirmScanWarning(const Personality& p, WriterPrompts& ui);
bool confirmTwoActiveNoScan(const Personality& p, WriterPrompts& ui);
bool confirmTwoActive(const Personality& p, WriterPrompts& ui);
bool confirmEightActive(const Personality& p, WriterPrompts& ui);
bool confirmTwoAvailable(const Personality& p, WriterPrompts& ui);
bool confirmPlusDisabled(const Personality& p, WriterPrompts& ui);

// "Home Channel Invalid" when the home function points past channel limit (0-based).
bool homeCheck(const Personality& p, int limit, WriterPrompts& ui);
// "Priority 1 Channel Invalid" when a fixed priority channel lies past limit (0-based).
bool priorityCheck(const Personality& p, int limit, WriterPrompts& ui);

struct DispatchDecision {
  // 1 when programming goes ahead (or every question was answered Y), 0 when it stops.
  int status = 0;
  // Handler 1..25 to run, 0 for none.
  int handler = 0;
  // Channel count to encode.
  int n = 0;
  // Consolidated radios: set plus_installed to 1 and re-derive the code values before H1.
  bool consolidated_plus_step = false;
};

// The questions and the choice of handler for the identified model; capacity is the
// Consolidated radio's channel capacity (2, 8 or 16).
DispatchDecision dispatchRadio(const Personality& p, RadioModel model, int capacity,
                               WriterPrompts& ui);

}  // namespace mrqp
