#pragma once
// mrqpimage: a radio shop's offline work with radio memory images. Encodes a personality into
// the 512 bytes the writer would send to a model, decodes a memory as the reader would save
// it, and lists an image in readable form.

#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handlers.h"
#include "radioimage.h"

namespace mrqp {

inline constexpr int TOOL_OK = 0;
inline constexpr int TOOL_FAILED = 1;  // a file could not be read or written, or nothing to do
inline constexpr int TOOL_USAGE = 2;   // bad arguments

// Runs one command (args without the program name). today is the programming date used when
// encode has no --date.
int runImageTool(const std::vector<std::string>& args, const std::tm& today, std::ostream& out,
                 std::ostream& err);

// Model names as the tool takes them: Scan16, Standard2, Standard8, Plus2, Plus8,
// Consolidated (any case).
std::optional<RadioModel> modelFromName(std::string_view name);

// True when text is a date MM/DD/YY (month 01-12, day 01-31).
bool isDateText(std::string_view text);

// The readable listing of an image in the given layout.
std::string imageListing(const RadioImage& image, bool standard_layout);

// The layout an image's header says: the Standard header carries 0x04 at offset 1.
bool looksStandard(const RadioImage& image);

}  // namespace mrqp
