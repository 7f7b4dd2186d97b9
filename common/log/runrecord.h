#pragma once
// One run of a radio program as the fleet log keeps it: who ran what on which port, the
// radio it found, the personality file before and after, the 512 bytes sent or read, the
// questions asked and how the run ended.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handlers.h"

namespace mrqp {

enum class RunOperation { PROGRAM, READ, IDENTIFY };

// What a run was for. A fleet's backup read is a read whose role is BACKUP; a compare of the
// radio with a personality (mrqpdiff --radio) is a read whose role is COMPARE.
enum class RunRole { PROGRAM, READ, IDENTIFY, BACKUP, COMPARE };

// How a run ended, as its exit status says it.
enum class RunOutcome {
  INTERRUPTED,      // ended by a signal before it finished (or still running)
  VERIFIED,         // programmed and read back equal
  READ,             // the memory read and the file written
  IDENTIFIED,       // the radio told its model and version
  VERIFY_FAILED,    // written, but the read-back differs (first differing address kept)
  TRANSFER_FAILED,  // the link failed during the write or the read
  NO_RADIO,         // nothing answered, or an unknown model code
  WRONG_MODEL,      // the personality is not for the radio found
  CANCELLED,        // a question answered N, or the overwrite declined
  FILE_MISSING,     // no such personality file
  NOT_PERSONALITY,  // the file cannot be read or is not a personality
  NOT_SAVED,        // the memory was read but the file could not be written
  LINK_LOST,        // the device went away mid-transfer (address of the last block kept)
  SKIPPED,          // a fleet unit the technician skipped
  NOT_REACHED,      // a fleet unit left when the run ended (Quit, a signal)
  SAME,             // a compare found the radio holding the personality
  DIFFERENT,        // a compare found a difference
};

std::string_view operationText(RunOperation op);
std::optional<RunOperation> operationFromText(std::string_view text);
std::string_view outcomeText(RunOutcome outcome);
std::optional<RunOutcome> outcomeFromText(std::string_view text);
std::string_view roleText(RunRole role);
std::optional<RunRole> roleFromText(std::string_view text);
// The role a run of this operation has outside a fleet (rows logged before roles were kept).
RunRole defaultRole(RunOperation op);
// Verified, read, identified and compared (same or different) runs succeeded; every other
// outcome is a failure.
bool outcomeSucceeded(RunOutcome outcome);

// The model as mrqpsim names it: "Scan16", "Plus8", ...; empty for NoRadio.
std::string_view modelName(RadioModel model);

struct Question {
  std::string text;
  bool answer = false;  // Y
};

struct RunRecord {
  std::int64_t id = 0;
  std::string started;  // UTC, "2026-12-26T02:52:20Z"
  std::int64_t duration_ms = 0;
  std::string user;
  std::string host;
  std::string device;
  std::string program;  // "mrqpwt", "mrqprd", "mrqpfleet"
  RunOperation operation = RunOperation::PROGRAM;
  RunRole role = RunRole::PROGRAM;
  // The mrqpfleet run this run belongs to; none outside a fleet.
  std::optional<std::int64_t> session;
  // The fleet unit (A.N.I. code) the run was for; none outside a fleet.
  std::optional<int> unit;
  // The radio as it identified itself (model empty when nothing answered).
  std::string model;
  int link_variant = 0;  // 15 or 6; 0 when nothing answered
  std::optional<int> model_code;
  std::optional<int> version_byte;
  std::string sw_version;  // "8 Channel MRQ Plus - SW Version 4"
  std::string file;        // the personality file as named
  // SHA-256 of its 1278 bytes in hex; empty when there was no such file. sha_before is
  // nullopt until it has been taken.
  std::optional<std::string> sha_before;
  std::string sha_after;
  std::vector<std::uint8_t> image;  // the 512 bytes sent or read; empty when none
  std::optional<int> ani;           // the A.N.I. code (unit number); none for 0
  // The A.N.I. code the radio held before the run, when it was read (a fleet's backup).
  std::optional<int> ani_before;
  std::vector<Question> questions;
  RunOutcome outcome = RunOutcome::INTERRUPTED;
  std::optional<int> verify_address;  // first differing address of a failed verify
  // A lost link: the address of the last block sent (a write) or received (a read).
  std::optional<int> link_address;
  std::optional<int> status;          // the exit status; none while running
};

// The questions one per line, "text = Y" or "text = N".
std::string questionsText(const std::vector<Question>& questions);
std::vector<Question> questionsFromText(std::string_view text);

// The first address at which two images differ; none when they are equal over the shorter.
std::optional<int> firstDifference(const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b);

// The A.N.I. code as the log keeps it: none for 0 (no code programmed).
std::optional<int> aniOf(std::uint16_t ani_code);

// The outcome the writer's exit status allows, from what the run said of itself: status 1
// is always a verified radio, 2 a missing file; 3 a failed transfer or verify (or the early
// stop the run told); 0 whatever stopped it before the transfer.
RunOutcome writerOutcome(int status, RunOutcome told);
// The reader's: status 1 read; 0 the reason the run told (never READ).
RunOutcome readerOutcome(int status, RunOutcome told);

}  // namespace mrqp
