#pragma once
// The reader's command line.

#include <string>

namespace mrqp {

struct ReaderArgs {
  std::string output_name;
  // "/H" in any case as the second argument: save the memory as received.
  bool raw_dump = false;
};

ReaderArgs parseReaderArgs(int argc, const char* const* argv);

}  // namespace mrqp
