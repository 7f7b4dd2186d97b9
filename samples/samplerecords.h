#pragma once
// The sample personalities of this folder, described here and built as the editor builds a
// record: the New record of the radio, the radio-wide values as the option screens store
// them, and every channel typed through the channel screen's own checks (frequencies,
// Tonegates and their fill-ins, raster and Xtal flags). `makesamples` writes them; a test
// holds the shipped files to them.

#include <string>
#include <vector>

#include "personality.h"

namespace mrqp {

struct SampleRecord {
  std::string file;  // "FIRE1.MQP"
  Personality record;
};

// Every sample; an entry that a check of the editor refuses is named in errors (the samples
// are then not to be written).
std::vector<SampleRecord> sampleRecords(std::vector<std::string>& errors);

}  // namespace mrqp
