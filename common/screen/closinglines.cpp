/*
 * Turns closing messages into boxes of two lines or prints them to their streams. For boxes, a
 * text wider than the box is split into sentences, each sentence is wrapped at blanks, and the
 * resulting lines are paired. Both ways only read the stored lines, so neither uses them up.
 */
#include "closinglines.h"

namespace mrqp {

bool startedByMenu(int argc, const char* const* argv) {
  return argc > 0 && argv != nullptr && argv[0] != nullptr && argv[0][0] == '\0';
}

namespace {

// text wrapped at blanks into lines of at most width characters.
void wrapInto(std::string_view text, std::size_t width, std::vector<std::string>& lines) {
  std::string line;
  while (!text.empty()) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    text.remove_prefix(word.size());
    if (word.empty()) break;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    // With width 57 a word of 66 characters gives one full line, and its last 9 stay in line for
    // the next word to join. A width of 0 would loop forever here; closingBoxes does not wrap in
    // that case.
    while (word.size() > width) {  // a path longer than the box
      if (!line.empty()) lines.push_back(std::move(line));
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<BoxLines> closingBoxes(std::string_view text, std::size_t width) {
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
  std::vector<std::string> lines;
  if (text.size() <= width || width == 0) {
    lines.emplace_back(text.substr(0, width == 0 ? text.size() : width));
  } else {
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find(". ", at);
      // Keeps the full stop with its sentence; the blank after it is skipped by wrapInto.
      end = end == std::string_view::npos ? text.size() : end + 1;
      wrapInto(text.substr(at, end - at), width, lines);
      at = end;
    }
  }
  std::vector<BoxLines> boxes;
  for (std::size_t i = 0; i < lines.size(); i += 2)
    boxes.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
  return boxes;
}

std::vector<BoxLines> ClosingLines::boxes(std::size_t width) const {
  std::vector<BoxLines> out;
  for (const Line& l : lines_)
    for (BoxLines& b : closingBoxes(l.text, width)) out.push_back(std::move(b));
  return out;
}

void ClosingLines::print() const {
  for (const Line& l : lines_) {
    if (l.stream == stderr) std::fprintf(stderr, "%s: ", program_.c_str());
    std::fprintf(l.stream, "%s\n", l.text.c_str());
    // Flushing each line keeps the order when both streams go to the same terminal.
    std::fflush(l.stream);
  }
}

}  // namespace mrqp
