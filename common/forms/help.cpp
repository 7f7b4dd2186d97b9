/*
 * Loads a help or report text from disk and shows it one page at a time in a framed window.
 * showHelp reads the bytes, has their line ends normalised and gives the text to a HelpPager, then
 * alternates between drawing the current page and passing a key to the pager. The pager's position
 * is a byte offset and a screen-line number that must move together. Text is wrapped only going
 * forward, so the bytes taken by each screen line are remembered and paging back subtracts them.
 */
#include "help.h"

#include <fstream>
#include <iterator>

#include "files.h"
#include "forms.h"
#include "messagebox.h"

namespace mrqp {

namespace {

const char* const HELP_LABELS[10] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, " Back "};

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string helpTextFromFile(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    // Ctrl-Z is dropped only as the very last byte; an earlier one stays in the text, where
    // fillHelpPage consumes it unseen.
    if (c == '\x1A' && i + 1 == bytes.size()) break;
    out += c;
  }
  return out;
}

HelpPage fillHelpPage(std::string_view text, std::size_t pos, int pageLines, int width) {
  HelpPage page;
  for (int line = 0; line < pageLines; ++line) {
    std::string shown;
    int used = 0;
    // Only drawn characters count towards width. With width 37, a line of 100 characters gives
    // rows of 37, 37 and 26, and the third row also consumes the LF.
    while (static_cast<int>(shown.size()) < width) {
      if (pos >= text.size()) {
        shown += ' ';  // past the end of the text
        continue;
      }
      char c = text[pos++];
      // Counted before the tests below so that LF and skipped bytes are included: pageUp needs the
      // exact distance walked.
      ++used;
      if (c == '\n') break;
      // A report's form feed, a lone CR, a tab: control bytes are layout for a printer, not
      // text, so they are passed over rather than drawn as their code page 437 pictures.
      if (static_cast<unsigned char>(c) < 0x20) continue;
      shown += c;
    }
    shown.resize(static_cast<std::size_t>(width), ' ');
    page.lines.push_back(std::move(shown));
    page.consumed.push_back(used);
  }
  page.next = pos;
  return page;
}

HelpPager::HelpPager(std::string text, int pageLines, int width)
    : text_(std::move(text)), pageLines_(pageLines), width_(width) {
  fill();
}

void HelpPager::fill() {
  page_ = fillHelpPage(text_, textPos_, pageLines_, width_);
  std::size_t need = static_cast<std::size_t>(lineIndex_ + pageLines_);
  // The table only grows. Refilling a page seen before rewrites the same lengths, since wrapping
  // from the same offset at the same width gives the same rows.
  if (lineLengths_.size() < need) lineLengths_.resize(need, 0);
  for (int l = 0; l < pageLines_; ++l) lineLengths_[static_cast<std::size_t>(lineIndex_ + l)] = page_.consumed[static_cast<std::size_t>(l)];
}

std::string_view HelpPager::pageDown() {
  if (!canPageDown()) return "Cannot page down";
  textPos_ = page_.next;
  lineIndex_ += pageLines_;
  fill();
  return {};
}

std::string_view HelpPager::pageUp() {
  if (lineIndex_ == 0) return "Cannot page up";
  // If the 13 rows before this page took 7 bytes nine times and 8 bytes four times, the offset
  // goes back by 95 to where that page began.
  for (int k = 0; k < pageLines_ && lineIndex_ > 0; ++k) {
    --lineIndex_;
    textPos_ -= static_cast<std::size_t>(lineLengths_[static_cast<std::size_t>(lineIndex_)]);
  }
  fill();
  return {};
}

std::string_view HelpPager::home() {
  if (lineIndex_ == 0) return "Start of help reached.";
  textPos_ = 0;
  lineIndex_ = 0;
  fill();
  return {};
}

std::string_view HelpPager::end() {
  if (!canPageDown()) return "End of help reached.";
  // Visits each page instead of jumping, because fill must record the row lengths that pageUp
  // later subtracts.
  while (canPageDown()) {
    textPos_ = page_.next;
    lineIndex_ += pageLines_;
    fill();
  }
  return {};
}

std::string HelpPager::statusLine() const {
  std::string s = "Active: [F10-Back]";
  s += canPageUp() ? " [PgUp]" : "       ";
  s += canPageDown() ? " [PgDn]" : "       ";
  return s;
}

void showHelp(std::string_view name, int key) {
  if (name.empty()) {
    messageBox(14, "Sorry, Help not available.", MB_WAIT);
    return;
  }
  std::string path = name.front() == '/' ? std::string(name) : joinPath(helpDir(), name);
  std::ifstream in(path, std::ios::binary);
  // On some platforms a directory opens as a stream and fails only when read, hence the separate
  // test.
  if (!in || dirExists(path)) {
    messageBox(14, endsWith(name, "hlp") ? "Sorry, Help not available." : "Could not display file.",
               MB_WAIT);
    return;
  }
  std::string bytes;
  bytes.resize(HELP_MAX_SIZE);
  in.read(bytes.data(), static_cast<std::streamsize>(HELP_MAX_SIZE));
  // A file shorter than the limit ends the read early; gcount then cuts off the unused zero bytes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  in.close();

  SavedScreen saved;
  FormField none[1];
  Form frame{.top = 5, .left = static_cast<std::uint8_t>(key == KC_FIELD_HELP ? 20 : 0), .bottom = 20,
             .right = static_cast<std::uint8_t>(key == KC_FIELD_HELP ? 60 : 79), .field_count = 0,
             .key_labels = HELP_LABELS, .fields = none};
  if (!openForm(&frame)) return;
  activateForm(&frame);
  // Rows 5 to 20 give 13 text lines and status row 15; the width is 37 in the narrow frame and 76
  // in the full one.
  const int pageLines = frame.bottom - frame.top - 2;
  const int width = frame.right - frame.left - 3;
  const int statusRow = frame.bottom - frame.top;
  HelpPager pager(helpTextFromFile(bytes), pageLines, width);
  WINDOW* win = frame.window;
  for (;;) {
    const HelpPage& page = pager.page();
    for (int l = 0; l < pageLines; ++l) putText(win, l + 1, 2, page.lines[static_cast<std::size_t>(l)], 14);
    putText(win, statusRow, 2, pager.statusLine(), 3);
    wmove(win, statusRow, 2);
    refreshWindow(win);
    int k = readKey();
    std::string_view message;
    if (k == KC_PGDN) message = pager.pageDown();
    else if (k == KC_PGUP) message = pager.pageUp();
    else if (k == KC_HOME) message = pager.home();
    else if (k == KC_END) message = pager.end();
    else if (k == KC_UP) message = "Cannot cursor up";
    else if (k == KC_DOWN) message = "Cannot cursor down";
    else if (k == KC_BACK || k == KC_F10) break;
    else {
      errorBeep();
      continue;
    }
    if (!message.empty()) {
      errorBeep();
      deactivateForm(&frame);
      messageBox(14, message, MB_WAIT);
      activateForm(&frame);
    }
  }
  closeForm(&frame);
  saved.restore();
}

}  // namespace mrqp
