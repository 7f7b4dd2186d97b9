// mrqpfleet's command line on any words (split at NUL bytes): parsed or refused with a
// reason, never a crash; an accepted range is never backwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fleetargs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  mrqp::FleetArgsResult r = mrqp::parseFleetArgs(words);
  if (r.args && r.args->last_ani < r.args->first_ani) __builtin_trap();
  if (!r.args && r.error.empty()) __builtin_trap();
  if (r.args) {
    mrqp::Personality p;
    p.plus_installed = 1;
    (void)mrqp::checkUnitRange(p, r.args->first_ani, r.args->last_ani);
    (void)mrqp::connectPrompt(1, r.args->last_ani - r.args->first_ani + 1, r.args->first_ani);
  }
  return 0;
}
