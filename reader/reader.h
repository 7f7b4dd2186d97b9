#pragma once
// The reader's run: the overwrite question, the variant-15 then variant-6 attempts, the
// memory read, and either the raw dump or the decoded personality saved. The read itself
// (readRadioMemory) stands alone, for callers that want the radio in memory only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "personality.h"
#include "radioimage.h"
#include "radiolink.h"
#include "readerargs.h"

namespace mrqp {

inline constexpr const char* MSG_FILE_EXISTS =
    "File exists. Press 'Y' to overwrite, 'N' to quit. ";
inline constexpr const char* MSG_CONVERTING = "Converting Channel Data";
inline constexpr const char* MSG_COULD_NOT_SAVE = "Could not save record. ";
inline constexpr const char* MSG_READER_COMM_INIT_FAILED = "Failed to initialize Comm Port.";

// Exit statuses.
inline constexpr int RD_NOTHING_WRITTEN = 0;
inline constexpr int RD_FILE_WRITTEN = 1;
inline constexpr int RD_LINK_LOST = 3;  // the port went away during the read; nothing written

// What the reader shows and asks besides the link's notices.
class ReaderUi : public LinkUi {
 public:
  // The overwrite question (a MB_CHOICE box); true for Y/y, false for N/n.
  virtual bool askOverwrite(std::string_view text) = 0;
  // A MB_WAIT box with one or two lines.
  virtual void waitNotice(std::string_view text, std::string_view second_text) = 0;
};

struct ReaderState {
  ReaderArgs args;
  std::string output_path;  // the file as found on disk (names match without case)
  RadioImage full{};
  RadioImage standard{};
  std::array<std::uint8_t, 2> identity{};
  bool consolidated = false;
  bool plus_read = false;
  Personality record;
  bool memory_read = false;      // the whole memory came in
  bool variant15 = false;        // read by variant 15, else by variant 6
  bool standard_layout = false;  // a Standard radio's memory, in standard, else in full
  bool file_written = false;
  // The port was lost during the read: the address of the last block received whole (none
  // when not one came).
  bool link_lost = false;
  std::optional<int> link_address;
  // The user stopped the run: nothing more was asked of the radio and nothing written.
  bool cancelled = false;
  // Called once the whole memory is in, before the file is written (the fleet log keeps it).
  std::function<void()> on_memory_read;

  // The memory as received.
  const RadioImage& asRead() const { return standard_layout ? standard : full; }
};

// Identifies the radio and reads its whole memory into s (the image as received and, unless
// s.args.raw_dump, the decoded record as mrqprd would save it, shown "Converting Channel
// Data" and the Tx Tonegate warning). Asks nothing, writes no file and leaves the link open:
// end it with closeReaderLink. True when the whole memory was read. A port lost during the
// read is told ("The link to the radio was lost.") and kept in s.link_lost; a run the user
// stopped (s.cancelled) ends without another notice.
bool readRadioMemory(ReaderState& s, RadioLink& link, LinkPort& port, ReaderUi& ui);

// The closing pause and "G9" that end every run.
void closeReaderLink(RadioLink& link, LinkPort& port);

// The run from the overwrite question to the closing "G9"; returns the exit status.
int runReader(ReaderState& s, RadioLink& link, LinkPort& port, ReaderUi& ui);

}  // namespace mrqp
