#pragma once
// The radio on a port read into memory for a compare: the reader's own identification and
// read, with its notices on standard error, no question asked and no file written.

#include <optional>
#include <string>

#include "personality.h"
#include "reader.h"

namespace mrqp {

// Reads the radio on COM port (1 or 2, the devices MRQP_COM1 and MRQP_COM2) and decodes it
// as mrqprd would save it. nullopt with the reason in error when the port cannot be opened or
// the radio is not read whole; the state's link_lost then tells a port that went away during
// the read. When kept is given, the reader's state (identification, the memory as received,
// link_lost) is left there for the log, whether or not the read went through.
std::optional<Personality> readRadioRecord(int port, std::string& error,
                                           ReaderState* kept = nullptr);

}  // namespace mrqp
