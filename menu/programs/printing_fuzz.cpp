// The printer variables (MRQP_LPT1, MRQP_LPT2, MRQP_PRINT_TIMEOUT) and the dialog fields
// the print and read dialogs take as typed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "printing.h"
#include "radiocommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)mrqp::printerPortFromText(text);
  (void)mrqp::commandWords(text);
  (void)mrqp::printerNumber(text);
  (void)mrqp::printTimeoutSeconds(std::string(text).c_str());
  (void)mrqp::readNameError(text, "MQP");
  if (size > 0) (void)mrqp::printerStatusMessage(data[0]);
  return 0;
}
