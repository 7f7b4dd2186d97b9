#include "radiocommands.h"

#include "files.h"
#include "names.h"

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
  return {program, personalityPath, outputPath};
}

std::string_view readNameError(std::string_view name, std::string_view ext) {
  if (name.empty()) return "Must specify a file name";
  if (name.find('/') != std::string_view::npos) return "Invalid characters in file name.";
  std::string file = fileNameWithExtension(name, ext);
  return filePathError(file);
}

std::int16_t dialogComPort(const std::optional<Settings>& fromFile) {
  if (!fromFile) return 1;
  return fromFile->com_port == 1 ? 1 : 2;
}

}  // namespace mrqp
