#pragma once
// The command lines the menu hands to the radio reader, the radio writer and the report
// program, and the COM port number its dialogs show. Pure: no process is started here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personality.h"

namespace mrqp {

// The exit statuses of the radio programs that tell of a success.
inline constexpr int WRITER_PROGRAMMED = 1;  // programmed and verified
inline constexpr int READER_WROTE_FILE = 1;  // a personality file was written

// Mode words of the writer.
inline constexpr std::string_view WRITER_PROGRAM_FIXED = "TXTGSW_FIX";
inline constexpr std::string_view WRITER_PROGRAM_EDITED = "NO_TXTGSW_FIX";
inline constexpr std::string_view WRITER_IDENTITY = "RADIO_VER_ID";
inline constexpr std::string_view WRITER_NO_FILE = "NONE";

// Arguments 1.. of a reader run: the personality file to create.
std::vector<std::string> readerArguments(const std::string& personalityPath);
// Arguments 1.. of a writer run: the personality file (or "NONE"), the mode word and the
// per-channel override text of 16 "F"/"O" characters; then, when not empty, the name the
// fleet log is to keep for the personality (an edited record goes in a temporary file).
std::vector<std::string> writerArguments(const std::string& personalityPath,
                                         std::string_view mode, std::string_view override,
                                         std::string_view loggedName = {});
// The whole argument list of a report run: the program's own path as argument 0, then
// "--cp437" for a report in the record's own code page (a printer device, the report
// viewer), the personality and the output file.
std::vector<std::string> reportArguments(const std::string& program,
                                         const std::string& personalityPath,
                                         const std::string& outputPath, bool cp437 = false);

// The refusal message for a name typed in the Read dialog, or empty when the reader may
// create name.ext in the current folder: the name rules of new personality files, and no
// folder in the name.
std::string_view readNameError(std::string_view name, std::string_view ext);

// The directory's one-line notices of a success, each said only after the child's own exit
// status told it: "FLEET1 programmed and verified.", "Radio read into BACK1.MQP.",
// "FLEET1.MQP saved.", "Report written to FLEET1.LST." (the file's own name, not its folder).
std::string programmedNotice(std::string_view name);
std::string readIntoNotice(std::string_view fileName);
std::string savedNotice(std::string_view path);
std::string reportWrittenNotice(std::string_view path);

// The COM port (1 or 2) a dialog shows: the one the radio programs will open, from the
// settings file as it is now (its port word 1 is COM1, any other value COM2), or COM1 when
// there is no settings file, as the radio programs then use COM1.
std::int16_t dialogComPort(const std::optional<Settings>& fromFile);

}  // namespace mrqp
