#pragma once
// The help viewer: a plain CP437 text file paged in a framed window over the current screen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mrqp {

// Shows a help file: name is relative to helpDir, or a full path when it starts with "/"
// (the print dialog shows its report so). key KC_FIELD_HELP gives the narrow frame (columns
// 20 to 60), any other code the full-width one. The screen image is put back afterwards
// without updating the terminal.
void showHelp(std::string_view name, int key);

// --- Pure parts ------------------------------------------------------------------------------

// Largest text shown; a longer file is shown up to this size.
inline constexpr std::size_t HELP_MAX_SIZE = 1 << 20;

// The file's contents as the viewer pages them: CR LF line ends become LF, and a DOS end-of-
// file mark (Ctrl-Z) ends the text.
std::string helpTextFromFile(std::string_view bytes);

// One page: pageLines screen lines of width characters each (blank-padded), the number of
// text bytes each line consumed, and the position after the page. Control bytes (below 0x20,
// LF ending the line) are consumed but not shown.
struct HelpPage {
  std::vector<std::string> lines;
  std::vector<int> consumed;
  std::size_t next = 0;
};
HelpPage fillHelpPage(std::string_view text, std::size_t pos, int pageLines, int width);

// The viewer's position in a text, with the paging rules of the keys.
class HelpPager {
 public:
  HelpPager(std::string text, int pageLines, int width);
  const HelpPage& page() const { return page_; }
  std::size_t textPos() const { return textPos_; }
  int lineIndex() const { return lineIndex_; }
  bool canPageUp() const { return textPos_ > 0; }
  bool canPageDown() const { return page_.next < text_.size(); }
  // Each returns the message to show when the key cannot act, or an empty view when it acted.
  std::string_view pageDown();
  std::string_view pageUp();
  std::string_view home();
  std::string_view end();
  std::string statusLine() const;  // "Active: [F10-Back] [PgUp] [PgDn]" with blanks for absent keys

 private:
  void fill();
  std::string text_;
  int pageLines_;
  int width_;
  std::size_t textPos_ = 0;
  int lineIndex_ = 0;
  std::vector<int> lineLengths_;
  HelpPage page_;
};

}  // namespace mrqp
