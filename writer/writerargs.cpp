/*
 * Turns the argument vector into WriterArgs, checking each argument's presence first, so a short
 * command line leaves the defaults.
 */
#include "writerargs.h"

#include <cstdio>
#include <cstring>

namespace mrqp {

WriterArgs parseWriterArgs(int argc, const char* const* argv) {
  WriterArgs a;
  a.tx_fix_mask.fill('O');
  if (argc > 1 && argv[1] != nullptr) a.personality_path = argv[1];
  const char* mode = argc > 2 ? argv[2] : nullptr;
  if (mode != nullptr && std::strcmp(mode, MODE_RADIO_VER_ID) == 0) {
    a.id_query = true;
  } else if (mode != nullptr && std::strcmp(mode, MODE_TXTGSW_FIX) == 0) {
    a.tx_fix_mask.fill('F');
  } else if (argc > 3 && argv[3] != nullptr) {
    const char* mask = argv[3];
    // Ends at the mask's terminator or the array's size, so "FF" changes two entries and the rest
    // stay 'O'.
    for (std::size_t i = 0; i < a.tx_fix_mask.size() && mask[i] != '\0'; ++i) {
      a.tx_fix_mask[i] = mask[i];
    }
  }
  if (argc > 4 && argv[4] != nullptr) a.logged_name = argv[4];
  return a;
}

}  // namespace mrqp
