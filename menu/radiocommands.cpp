/*
 * Builds the argument lists as owned strings in a fixed order and reduces the stored port word to
 * 1 or 2.
 */
#include "radiocommands.h"

namespace mrqp {

std::vector<std::string> readerArguments(const std::string& personalityPath) {
  return {personalityPath};
}

std::vector<std::string> writerArguments(const std::string& personalityPath,
                                         std::string_view mode, std::string_view override) {
  return {personalityPath, std::string(mode), std::string(override)};
}

std::vector<std::string> reportArguments(const std::string& program,
                                         const std::string& personalityPath,
                                         const std::string& outputPath) {
  // Unlike the other two lists, this one starts with argument 0.
  return {program, personalityPath, outputPath};
}

std::int16_t dialogComPort(const std::optional<Settings>& fromFile) {
  if (!fromFile) return 1;
  // A stored 0 gives 2, unlike a missing file.
  return fromFile->com_port == 1 ? 1 : 2;
}

}  // namespace mrqp
