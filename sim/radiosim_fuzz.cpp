// The simulated radio takes any bytes from the host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "radiosim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  mrqp::sim::SimConfig config;
  // The first byte picks the model; the rest is host traffic.
  config.model = mrqp::sim::SIM_MODELS[data[0] % 6];
  mrqp::sim::RadioSim radio(config, mrqp::sim::SimMemory{});
  std::string out;
  for (std::size_t i = 1; i < size; ++i) {
    radio.receive(data[i], out);
    // Two input bytes can draw a 1025-character "G7" reply, so the output is emptied past 1 MiB.
    if (out.size() > (1u << 20)) out.clear();
  }
  return 0;
}
