#pragma once
// A temporary file of the menu (the record handed to the writer, a report on its way to a
// printer or the screen): a unique name in $TMPDIR (default /tmp), made with mode 0600, so
// that no user's file is ever overwritten or deleted; removed when the object ends, and also
// when the program is killed by SIGTERM or SIGHUP meanwhile.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mrqp {

class TempFile {
 public:
  // Creates the file; ok() tells whether that worked.
  TempFile();
  ~TempFile();  // removes the file (whatever has happened to it meanwhile)
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return !path_.empty(); }
  // The whole path, as the child programs and the help viewer are given it.
  const std::string& path() const { return path_; }
  // Replaces the contents with the bytes; false when they could not all be written.
  bool write(const std::uint8_t* data, std::size_t size);
  // Removes the file now.
  void remove();

 private:
  std::string path_;
  void* slot_ = nullptr;  // its entry in the list a killing signal cleans up
};

// The folder temporary files go to: $TMPDIR when set and not empty, else /tmp.
std::string tempFolder();

}  // namespace mrqp
