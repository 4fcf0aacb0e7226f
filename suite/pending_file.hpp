// A file written whole or not at all: the contents go to a temporary file
// beside it, which takes the name only once every byte is written. A name
// that is already a device or a pipe (/dev/null, /dev/full, a FIFO) is
// written directly, since nothing can be renamed over it.
#pragma once

#include <string>

namespace kluven::suite {

class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() { Abandon(); }

  // Makes the temporary file (or opens the device); false with `problem`.
  bool Open(const std::string& path, std::string& problem);
  // Writes and closes it; false with `problem`.
  bool Write(const std::string& contents, std::string& problem);
  // Gives the written file its name; false with `problem`.
  bool Publish(std::string& problem);
  // Removes the temporary file, if any.
  void Abandon();

 private:
  std::string path_;
  std::string temporaryPath_;  // empty when writing directly
  int descriptor_ = -1;
};

// Writes all of `contents` to the descriptor; false with errno set.
bool WriteAll(int descriptor, const std::string& contents);

}  // namespace kluven::suite
