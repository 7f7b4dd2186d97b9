#pragma once
// What a radio program tells once its screen has done its work: the missing personality
// file, the serial device that could not be opened, a run the log did not keep. From a shell
// the lines are printed after the screen has ended, so that they stay on the terminal. The
// menu starts the radio programs with an empty argument 0; it draws its own screen again as
// soon as the child ends, so anything printed then would be hidden from the user and found in
// the shell after the menu ends: under the menu the lines are shown in the program's own
// boxes, before its screen ends, and nothing is printed.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mrqp {

// True when the program was started by the menu: argument 0 is the empty string.
bool startedByMenu(int argc, const char* const* argv);

// The boxes of two lines each that show one closing line: the text without its leading line
// breaks and blanks, wrapped to width where it is wider (each sentence on a line of its own,
// then at blanks, a word wider than the box cut), two lines to a box.
using BoxLines = std::pair<std::string, std::string>;
std::vector<BoxLines> closingBoxes(std::string_view text, std::size_t width);

class ClosingLines {
 public:
  explicit ClosingLines(std::string program) : program_(std::move(program)) {}

  // A line for standard output, printed as it is.
  void addOutput(std::string text) { lines_.push_back({stdout, std::move(text)}); }
  // A line for standard error, printed after "PROGRAM: ".
  void addError(std::string text) { lines_.push_back({stderr, std::move(text)}); }

  bool empty() const { return lines_.empty(); }
  // Every line's boxes (closingBoxes), in order.
  std::vector<BoxLines> boxes(std::size_t width) const;
  // Prints every line to its stream.
  void print() const;

 private:
  struct Line {
    std::FILE* stream;
    std::string text;
  };
  std::string program_;
  std::vector<Line> lines_;
};

}  // namespace mrqp
