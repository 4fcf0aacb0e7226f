// A file written whole or not at all, as the user who named it expects.
//
// What the name leads to is decided once, on the descriptor it opens:
// - a regular file (or none yet): the contents go to a temporary file in
//   its folder, which takes the name only once every byte is on the disk,
//   with the mode and, where permitted, the owner of the file it replaces.
//   A symlink is followed to the file it names and stays a link.
// - anything else (a terminal, pipe, FIFO or device), and any file reached
//   through a descriptor's name (/dev/stdout, /proc/self/fd/N): written
//   directly, a regular file at its end, since nothing can be renamed over
//   it.
// The temporary has no name where the filesystem allows it (O_TMPFILE), so
// that not even SIGKILL leaves one behind; otherwise a short one, removed
// on SIGINT, SIGTERM and SIGHUP (signal_cleanup.hpp).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace kluven::suite {

enum class TemporaryKind {
  UnnamedWhereSupported,
  Named,  // always a named one, as where O_TMPFILE is missing
};

class PendingFile {
 public:
  explicit PendingFile(TemporaryKind kind = TemporaryKind::UnnamedWhereSupported) : kind_(kind) {}
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() { Abandon(); }

  // Opens what `path` leads to and makes the temporary; false with `problem`.
  bool Open(const std::string& path, std::string& problem);
  // Writes, and closes; false with `problem`.
  bool Write(const std::string& contents, std::string& problem);
  // Gives the written file its name; false with `problem`.
  bool Publish(std::string& problem);
  // Removes the temporary file, if any.
  void Abandon();

  // True when both lead to the same file (the null device aside, which
  // takes anything), or to the same new name.
  bool SameFileAs(const PendingFile& other) const;
  // True when this is the file open as `descriptor` (the null device aside).
  bool IsOpenAs(int descriptor) const;

 private:
  static int OpenToWrite(const std::string& path);
  void NoteReplaced(const struct stat& status);
  bool OpenDirect(int descriptor, bool regular, std::string& problem);
  bool OpenFolder(const std::string& name, std::string& problem);
  bool MakeTemporary(std::string& problem);
  bool MakeNamedTemporary(std::string& problem);
  bool NameTemporary();
  bool FillTemporary(const std::string& contents);
  mode_t TemporaryMode() const;
  bool KeepOwnerAndMode();
  std::string Failed() const;

  TemporaryKind kind_;
  std::string path_;            // as given, for messages
  int descriptor_ = -1;         // the file written directly, or the temporary
  int folder_ = -1;             // the folder of the file made; -1 when writing directly
  std::string name_;            // the file's name in that folder
  std::string temporaryName_;   // the temporary's name there, once it has one
  int cleanupSlot_ = -1;
  bool replacing_ = false;      // a file of that name was there
  mode_t mode_ = 0;             // the replaced file's
  uid_t owner_ = 0;
  gid_t group_ = 0;
  // What the name leads to: the file's device and inode, or for a new one
  // its folder's and its name there.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string newName_;
  bool nullDevice_ = false;
};

// Writes all of `contents` to the descriptor; false with errno set.
bool WriteAll(int descriptor, const std::string& contents);

}  // namespace kluven::suite
