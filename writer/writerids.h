#pragma once
// What the identity reply of a radio says: the model, the Consolidated radio's channel
// capacity and the model and version text of the ID query.

#include <cstdint>
#include <string>

#include "handlers.h"
#include "radiolink.h"

namespace mrqp {

// Variant 15: 0x53 is the Consolidated radio, every other accepted code the scan radio.
RadioModel modelFromVariant15(std::uint8_t model_code);
// Variant 6: bits 7-4 of the version byte, 0..3 = Standard2..Plus8; NoRadio above.
RadioModel modelFromVariant6(std::uint8_t version);

// Channel capacity of a Consolidated radio from bits 7-4 of its version byte: all four set
// 16; else bit 4 gives 2 (the 2 or 4 channel radio); else bit 5 gives 8; else 16.
int consolidatedCapacity(std::uint8_t version);

// The ID query's text for the model and version byte, for example
// "2 Channel MRQ Plus - SW Version 4"; empty for NoRadio.
std::string versionText(RadioModel model, std::uint8_t version);

// The radio's own PLUS value.
int radioPlusValue(RadioModel model);

}  // namespace mrqp
