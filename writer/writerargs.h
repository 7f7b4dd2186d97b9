#pragma once
// The writer's command line: personality path, mode word and per-channel fix mask, as the
// menu passes them.

#include <string>

#include "encoder.h"

namespace mrqp {

inline constexpr const char* MODE_RADIO_VER_ID = "RADIO_VER_ID";
inline constexpr const char* MODE_TXTGSW_FIX = "TXTGSW_FIX";

struct WriterArgs {
  std::string personality_path;
  bool id_query = false;
  // One character per channel 1..16; 'F' applies the transmit Tonegate fix.
  TxFixMask tx_fix_mask{};
  // The name the fleet log keeps for the personality programmed, when it is not the file's
  // own (the menu programs an edited record from a temporary file); empty: the file's path.
  std::string logged_name;
};

// argv[1] the personality path, argv[2] the mode word, argv[3] the mask, argv[4] (optional)
// the name to log. The mode word "TXTGSW_FIX" sets all sixteen characters to 'F' and ignores
// argv[3]; any other word takes the mask from argv[3], where missing characters count as not
// 'F'.
WriterArgs parseWriterArgs(int argc, const char* const* argv);

}  // namespace mrqp
