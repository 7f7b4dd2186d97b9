// Writes the sample personalities into a folder: makesamples FOLDER. Nothing is written when
// a check of the editor refuses one of them.

#include <cstdio>
#include <string>

#include "atomicfile.h"
#include "samplerecords.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makesamples FOLDER\n");
    return 2;
  }
  std::vector<std::string> errors;
  std::vector<mrqp::SampleRecord> samples = mrqp::sampleRecords(errors);
  for (const std::string& e : errors) std::fprintf(stderr, "makesamples: refused: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  for (const mrqp::SampleRecord& s : samples) {
    mrqp::PersonalityBytes bytes = mrqp::encodePersonality(s.record);
    std::string path = std::string(argv[1]) + "/" + s.file;
    if (!mrqp::saveFileAtomic(path, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "makesamples: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
