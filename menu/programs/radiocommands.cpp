/*
 * Turns a dialog's choices into the argument lists for the radio and report programs, and a
 * child's success into a one-line notice. Nothing is kept between calls, so each result depends on
 * its arguments alone. The notices that take a path cut it to its last part through baseName,
 * while programmedNotice prints its name as given.
 */
#include "radiocommands.h"

#include "files.h"
#include "names.h"

namespace mrqp {

namespace {

// The result is a view into path, so callers copy it into a string. With no slash the whole path
// comes back; "/shop/FLEET1.LST" gives "FLEET1.LST".
std::string_view baseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string programmedNotice(std::string_view name) {
  return std::string(name) + " programmed and verified.";
}

std::string readIntoNotice(std::string_view fileName) {
  return "Radio read into " + std::string(baseName(fileName)) + ".";
}

std::string savedNotice(std::string_view path) { return std::string(baseName(path)) + " saved."; }

std::string reportWrittenNotice(std::string_view path) {
  return "Report written to " + std::string(baseName(path)) + ".";
}

std::vector<std::string> readerArguments(const std::string& personalityPath) {
  return {personalityPath};
}

std::vector<std::string> writerArguments(const std::string& personalityPath,
                                         std::string_view mode, std::string_view override,
                                         std::string_view loggedName) {
  std::vector<std::string> args = {personalityPath, std::string(mode), std::string(override)};
  // An empty name adds no argument, so the writer gets three arguments or four, never an empty
  // fourth.
  if (!loggedName.empty()) args.emplace_back(loggedName);
  return args;
}

std::vector<std::string> reportArguments(const std::string& program,
                                         const std::string& personalityPath,
                                         const std::string& outputPath, bool cp437) {
  if (cp437) return {program, "--cp437", personalityPath, outputPath};
  return {program, personalityPath, outputPath};
}

std::string_view readNameError(std::string_view name, std::string_view ext) {
  if (name.empty()) return "Must specify a file name";
  // Tested on the typed name before the extension is joined, so "SUB/X" is refused here and
  // filePathError sees only a bare file name.
  if (name.find('/') != std::string_view::npos) return "Invalid characters in file name.";
  std::string file = fileNameWithExtension(name, ext);
  return filePathError(file);
}

std::int16_t dialogComPort(const std::optional<Settings>& fromFile) {
  if (!fromFile) return 1;
  return fromFile->com_port == 1 ? 1 : 2;
}

}  // namespace mrqp
