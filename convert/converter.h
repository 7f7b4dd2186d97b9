#pragma once
// Conversion of the earlier programmer's personality files into the current record: the four
// .MQS record formats (told apart by the file size) and the shorter .MRQ format. Everything
// here is a function of the old file's bytes; reading and writing files is the caller's job.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codetables.h"
#include "personality.h"

namespace mrqp {

// The .MQS record formats, oldest first.
enum class MqsFormat { A, B, C, D };

inline constexpr std::size_t MQS_SIZE_A = 1408;
inline constexpr std::size_t MQS_SIZE_B = 1418;
inline constexpr std::size_t MQS_SIZE_C = 1424;
inline constexpr std::size_t MQS_SIZE_D = 1434;
inline constexpr std::size_t MQS_MAX_SIZE = MQS_SIZE_D;
inline constexpr std::size_t MRQ_RECORD_SIZE = 796;

// The format of an .MQS file of this size; nullopt for any other size (not an .MQS record).
std::optional<MqsFormat> mqsFormatForSize(std::size_t size);

// The record of an .MQS file; nullopt when the file's size is not one of the four formats.
std::optional<Personality> convertMqs(std::span<const std::uint8_t> file);

// The record of an .MRQ file. A file shorter than the 796-byte record is read as far as it
// goes and the missing bytes count as 0; bytes after the record are ignored.
Personality convertMrq(std::span<const std::uint8_t> file);

// The Tonegate text of one channel side as the converter builds it from the kind and bits
// 0-11 of the value word, looking codes up in the converter's code list.
std::string converterTonegateText(TgSide side, int kind, std::uint16_t value, int band,
                                  bool plus);

// Rebuilds tx_tg_text and rx_tg_text of all 16 channels from their kinds and values.
void buildTonegateTexts(Personality& p);

// The name of the converted file: the old name with its extension replaced by "MQP"
// (OLD.MQS becomes OLD.MQP).
std::string convertedFileName(std::string_view old_name);

}  // namespace mrqp
