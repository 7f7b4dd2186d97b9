/*
 * Takes the arguments by position; one that is absent or null leaves its field at the default.
 */
#include "readerargs.h"

#include "files.h"

namespace mrqp {

ReaderArgs parseReaderArgs(int argc, const char* const* argv) {
  ReaderArgs a;
  if (argc > 1 && argv[1] != nullptr) a.output_name = argv[1];
  if (argc > 2 && argv[2] != nullptr) a.raw_dump = equalsNoCase(argv[2], "/H");
  return a;
}

}  // namespace mrqp
