#pragma once
// The printed report of a personality: a header, the radio text, the radio-wide options, the
// Type-Q4 tone tables (with the automatic dialing table beside them on scan radios) and the
// channel table, as DOS text (CR LF line ends, a form feed at the end of a full report).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "personality.h"

namespace mrqp {

// How the record's own text (radio text, programming date, software revision) is written:
// UTF-8 for files, pipes and terminals; code page 437, the record's bytes, for a printer.
enum class ReportText { UTF8, CP437 };

// The full report of a record read from the file at path (path is printed as given).
std::string personalityReport(const Personality& p, std::string_view path,
                              ReportText code = ReportText::UTF8);

// The two lines printed instead of a report for a file that is not 1278 bytes long.
std::string notAPersonalityReport(std::string_view path);

// The report of a file's whole contents: a full report when they are exactly 1278 bytes,
// otherwise the two "not a correct Personality" lines.
std::string reportForFileBytes(std::span<const std::uint8_t> contents, std::string_view path,
                               ReportText code = ReportText::UTF8);

}  // namespace mrqp
