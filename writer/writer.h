#pragma once
// The writer's run: load the personality, stamp the date, identify the radio, match it
// (dispatch), build the image, write and verify it, save the personality back.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch.h"
#include "handlers.h"
#include "personality.h"
#include "radiolink.h"
#include "writerargs.h"
#include "writerids.h"

namespace mrqp {

// Exit statuses.
inline constexpr int WT_NOT_ATTEMPTED = 0;
inline constexpr int WT_PROGRAMMED = 1;
inline constexpr int WT_FILE_MISSING = 2;
inline constexpr int WT_TRANSFER_FAILED = 3;

inline constexpr const char* MSG_COMM_INIT_FAILED = "Failed to initialize Comm Port.";
inline constexpr const char* MSG_COMM_RESTORE_FAILED = "Failed to Restore initialized Comm Port.";
inline constexpr const char* MSG_COMM_RESTORE_SECOND = "   ERROR:  Interrupts still active     ";
inline constexpr const char* MSG_FILE_MISSING = "\n File does not exist - Cannot Continue.";
inline constexpr const char* MSG_NOT_PERSONALITY = "File is not a Personality - Cannot Continue.";
inline constexpr const char* MSG_CANNOT_READ = "File cannot be read - Cannot Continue.";
inline constexpr const char* MSG_ALT_REF_QUESTION =
    "Is Alt. REF.OSC installed? Press 'Y' if yes or 'N' to abort";
inline constexpr const char* MSG_RADIO_ID_ERROR =
    "Radio ID Error - Check Connections. Recycle power on radio.";
inline constexpr const char* MSG_READING_ID = "Reading radio ID and Version";
inline constexpr const char* MSG_VERIFYING = "verifying the write.";
inline constexpr const char* MSG_VERIFY_ERROR = "Error in verify.";
inline constexpr const char* MSG_RECORD_NOT_SAVED = "Could not save record. ";
inline constexpr const char* MSG_DEBUG_WRITE_FAILURE = "debug file mrqpper.dat write failure";
inline constexpr const char* DEBUG_IMAGE_FILE = "mrqpper.dat";
// The second line of a lost link that went before any block was written (the radio's own
// bytes being read first).
inline constexpr const char* MSG_LINK_LOST_NOT_WRITTEN = "Nothing was written to the radio.";

// Everything the writer shows: the link's notices and progress, the questions and notices of
// the dispatch, and the writer's own boxes.
class WriterUi : public LinkUi, public WriterPrompts {
 public:
  // A question whose text names its keys (a MB_CHOICE box), then Y/y (true) or N/n (false).
  virtual bool askStandbyYesNo(std::string_view text) = 0;
  // A line on standard output outside the screen, then one character from the keyboard.
  virtual void consoleWait(std::string_view text) = 0;
  // A MB_WAIT box with two lines.
  virtual void waitNotice(std::string_view text, std::string_view second_text) = 0;
};

// The writer's state for its one run.
struct WriterState {
  WriterArgs args;
  std::string personality_path;  // the file as found on disk (names match without case)
  Personality personality;
  // The handler's result: restore flags and the full and Standard images.
  HandlerRun run;
  RadioImage readback_full{};
  RadioImage readback_standard{};
  std::array<std::uint8_t, 2> identity{};
  bool consolidated = false;
  int consolidated_capacity = 0;
  std::string today;  // MM/DD/YY
  int stored_port = 1;  // the settings file's COM port: 2 = COM2, else COM1
  RadioModel model = RadioModel::NoRadio;  // as the radio identified itself
  // The fleet programs a copy of its master held in memory: nothing is saved over a file.
  bool keep_file = false;
  // Called once the image to send is built, before the transfer (the fleet log keeps it).
  std::function<void()> on_image_built;
  // Called at once after the record was saved over the personality file (the fleet log
  // keeps the file's new hash).
  std::function<void()> on_record_saved;
  // The port was lost during the transfer: the address of the last block sent (the write)
  // or received (a read), none when not one block went or came.
  bool link_lost = false;
  std::optional<int> link_address;
  // The user stopped the run before the personality was sent.
  bool cancelled = false;
};

// "Failed to initialize Comm Port." with the reason the port could not be opened.
void showPortFailure(const SerialPort& port, WriterUi& ui);

// Identification: variant 15 (scan and Consolidated radios), then variant 6.
RadioModel identifyRadioModel(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui);

// The ID query mode.
void queryRadioVersion(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui);

// Finds the personality file (names match without regard to case) and puts its path into
// s.personality_path; false when there is no such file.
bool findWriterPersonality(WriterState& s);

// Loads the record; WT_FILE_MISSING when there is no such file, WT_NOT_ATTEMPTED (after a
// notice) when it cannot be read (with the reason) or is not a personality, WT_PROGRAMMED
// when loaded.
int loadWriterPersonality(WriterState& s, WriterUi& ui);

// The handler's restore flag and cleanTxMarkers, then the record saved over the
// personality file (atomically), then on_record_saved. A failed save is told (MSG_RECORD_NOT_SAVED and why): the
// radio holds what the file does not, such as the programming date.
void saveWriterPersonality(WriterState& s, WriterUi& ui);

// The full-layout image into mrqpper.dat.
void dumpImage(const WriterState& s, WriterUi& ui);

// The two write sequences; their exit status: WT_PROGRAMMED when written and verified,
// WT_NOT_ATTEMPTED when the radio refused the link before anything was sent ("Incorrect
// radio type.") or the user stopped the run (nothing sent, the file not saved),
// WT_TRANSFER_FAILED otherwise. A port lost during the write or the read-back ends the
// sequence at once with "The link to the radio was lost." and s.link_lost.
int writeFullImage(WriterState& s, RadioLink& link, WriterUi& ui, int variant);
int writeStandardImage(WriterState& s, RadioLink& link, WriterUi& ui);

// Runs the handler of the dispatch case: PLUS changes, encoding, dump, write and verify.
// The exit status of the write sequence.
int programRadio(WriterState& s, RadioModel model, const DispatchCase& c, RadioLink& link,
                 WriterUi& ui);

// The whole programming run after the port and the screen are set up; returns the exit
// status. Sends the closing "G9" and waits after it, except for a missing file.
// An identified radio programmed: the consolidated capacity, the link closed, the dispatch
// with its questions, then the write sequence; the exit status (WT_NOT_ATTEMPTED when the
// dispatch declined or no handler fits).
int programIdentifiedRadio(WriterState& s, RadioModel model, RadioLink& link, SerialPort& port,
                           WriterUi& ui);

int runWriter(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui);

}  // namespace mrqp
