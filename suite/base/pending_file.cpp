#include "suite/base/pending_file.hpp"

#include "posix/write_all.hpp"
#include "suite/base/quoted.hpp"
#include "suite/base/signal_cleanup.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace kluven::suite {
namespace {

// The filesystem type of /proc (PROC_SUPER_MAGIC), whose links name open
// descriptors rather than places.
constexpr unsigned long kProcFilesystem = 0x9fa0;
// As the kernel: more links in a row than this is a loop.
constexpr int kMostLinks = 40;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool OnProcFilesystem(const std::string& path) {
  struct statfs filesystem {};
  return ::statfs(path.c_str(), &filesystem) == 0 &&
         static_cast<unsigned long>(filesystem.f_type) == kProcFilesystem;
}

bool ReadLink(const std::string& link, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return false;
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      target = buffer.substr(0, static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Where `path` leads once every symlink of its last part is followed: a
// name that is not a link (or not there yet), or a descriptor's link in
// /proc. False with errno set.
struct LinkEnd {
  std::string name;
  bool descriptor = false;
};
bool FollowLinks(std::string name, LinkEnd& end) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) {
      if (errno != ENOENT) {
        return false;
      }
      end.name = name;
      return true;
    }
    if (!S_ISLNK(status.st_mode) || OnProcFilesystem(DirectoryOf(name))) {
      end.name = name;
      end.descriptor = S_ISLNK(status.st_mode);
      return true;
    }
    std::string target;
    if (!ReadLink(name, target)) {
      return false;
    }
    const std::string folder = DirectoryOf(name);
    name = target.starts_with('/') ? target : (folder == "/" ? "" : folder) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// Short, so that a name near the longest a folder allows still has room
// for its temporary.
std::string TemporaryName() {
  static std::uint64_t count = 0;
  std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++count * 0x9e3779b97f4a7c15U;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9U;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebU;
  x ^= x >> 31;
  std::string name = ".kluven_suite-";
  for (int i = 0; i < 8; ++i, x >>= 5) {
    name += "abcdefghijklmnopqrstuvwxyz012345"[x & 31];
  }
  return name;
}

bool IsNullDevice(const struct stat& status) {
  return S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3);
}

}  // namespace

bool WriteAll(int descriptor, const std::string& contents) {
  return posix::WriteAll(descriptor, contents.data(), contents.size());
}

std::string PendingFile::Failed() const { return "cannot write " + Quoted(path_) + ": " + std::strerror(errno); }

bool PendingFile::Open(const std::string& path, std::string& problem) {
  path_ = path;
  const int descriptor = OpenToWrite(path);
  struct stat status {};
  if ((descriptor < 0 && errno != ENOENT) || (descriptor >= 0 && ::fstat(descriptor, &status) != 0)) {
    problem = Failed();
    if (descriptor >= 0) {
      ::close(descriptor);
    }
    return false;
  }
  if (descriptor >= 0 && !S_ISREG(status.st_mode)) {
    return OpenDirect(descriptor, false, problem);
  }
  LinkEnd end;
  const bool followed = FollowLinks(path, end);
  const int followError = errno;
  if (followed && descriptor >= 0 && end.descriptor) {
    return OpenDirect(descriptor, true, problem);
  }
  if (descriptor >= 0) {
    ::close(descriptor);
    NoteReplaced(status);
  }
  if (!followed) {
    errno = followError;
    problem = Failed();
    return false;
  }
  return OpenFolder(end.name, problem) && MakeTemporary(problem);
}

// Without O_NONBLOCK a FIFO with no reader would hold the open; with it that
// open fails (ENXIO), and then waiting for the reader is what was asked for.
int PendingFile::OpenToWrite(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return descriptor < 0 && errno == ENXIO ? ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC) : descriptor;
}

void PendingFile::NoteReplaced(const struct stat& status) {
  replacing_ = true;
  mode_ = status.st_mode & 07777;
  owner_ = status.st_uid;
  group_ = status.st_gid;
  device_ = status.st_dev;
  inode_ = status.st_ino;
}

bool PendingFile::OpenDirect(int descriptor, bool regular, std::string& problem) {
  descriptor_ = descriptor;
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  // A regular file behind a descriptor's name is another process's output
  // (`> log`, `>> log`): the report goes after what it holds.
  if (::fstat(descriptor, &status) != 0 || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, (flags & ~O_NONBLOCK) | (regular ? O_APPEND : 0)) != 0) {
    problem = Failed();
    return false;
  }
  device_ = status.st_dev;
  inode_ = status.st_ino;
  nullDevice_ = IsNullDevice(status);
  return true;
}

bool PendingFile::OpenFolder(const std::string& name, std::string& problem) {
  name_ = BaseNameOf(name);
  if (name_.empty()) {
    errno = EISDIR;
    problem = Failed();
    return false;
  }
  folder_ = ::open(DirectoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (folder_ < 0 || (replacing_ && ::fstatat(folder_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)) {
    problem = Failed();
    return false;
  }
  if (replacing_ && (status.st_dev != device_ || status.st_ino != inode_)) {
    problem = "cannot write " + Quoted(path_) + ": it was replaced while being opened";
    return false;
  }
  if (!replacing_ && ::fstat(folder_, &status) == 0) {
    device_ = status.st_dev;
    inode_ = status.st_ino;
    newName_ = name_;
  }
  return true;
}

// A file replaced keeps its mode, set once the contents are in; until then
// its temporary is private. A new file gets what a new file gets.
mode_t PendingFile::TemporaryMode() const { return replacing_ ? 0600 : 0666; }

bool PendingFile::MakeTemporary(std::string& problem) {
#ifdef O_TMPFILE
  if (kind_ == TemporaryKind::UnnamedWhereSupported) {
    descriptor_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, TemporaryMode());
    struct stat status {};
    // An emulator or an old kernel may take the flag for something else.
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 0) {
      return true;
    }
    if (descriptor_ >= 0) {
      ::close(descriptor_);
      descriptor_ = -1;
    }
  }
#endif
  return MakeNamedTemporary(problem);
}

bool PendingFile::MakeNamedTemporary(std::string& problem) {
  const SignalsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    descriptor_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                           TemporaryMode());
    if (descriptor_ >= 0) {
      temporaryName_ = name;
      cleanupSlot_ = RegisterTemporary(folder_, name.c_str());
      return true;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  problem = Failed();
  return false;
}

// The unnamed temporary, complete, gets a temporary name, from which a
// rename can replace the file (a link cannot).
bool PendingFile::NameTemporary() {
  const SignalsHeld held;
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    // AT_EMPTY_PATH needs a privilege; the /proc name works for anyone.
    if (::linkat(descriptor_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST && ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
      temporaryName_ = name;
      cleanupSlot_ = RegisterTemporary(folder_, name.c_str());
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool PendingFile::Write(const std::string& contents, std::string& problem) {
  bool written = folder_ < 0 ? WriteAll(descriptor_, contents) : FillTemporary(contents);
  if (written && folder_ >= 0 && temporaryName_.empty() && !NameTemporary()) {
    // Nothing to link the unnamed file from (no /proc): the contents again,
    // into a named one.
    ::close(descriptor_);
    descriptor_ = -1;
    if (!MakeNamedTemporary(problem)) {
      return false;
    }
    written = FillTemporary(contents);
  }
  const int writeError = errno;
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  if (!written || !closed) {
    errno = written ? errno : writeError;
    problem = Failed();
    return false;
  }
  return true;
}

bool PendingFile::FillTemporary(const std::string& contents) {
  return WriteAll(descriptor_, contents) && KeepOwnerAndMode() && ::fsync(descriptor_) == 0;
}

// The replaced file's owner where permitted (as root, or its group where
// this user is in it), and its mode, less set-ID bits for an owner or group
// that could not be kept.
bool PendingFile::KeepOwnerAndMode() {
  if (!replacing_) {
    return true;
  }
  mode_t mode = mode_;
  if (::fchown(descriptor_, owner_, group_) != 0) {
    mode &= static_cast<mode_t>(~S_ISUID);
    if (::fchown(descriptor_, static_cast<uid_t>(-1), group_) != 0) {
      mode &= static_cast<mode_t>(~S_ISGID);
    }
  }
  return ::fchmod(descriptor_, mode) == 0;
}

bool PendingFile::Publish(std::string& problem) {
  if (folder_ < 0) {
    return true;
  }
  const SignalsHeld held;
  if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) {
    problem = Failed();
    return false;
  }
  ForgetTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
  temporaryName_.clear();
  // The rename on the disk too; a folder that cannot be synced (EINVAL) has
  // nothing to sync.
  const bool synced = ::fsync(folder_) == 0 || errno == EINVAL;
  if (!synced) {
    problem = Failed();
  }
  ::close(folder_);
  folder_ = -1;
  return synced;
}

void PendingFile::Abandon() {
  const SignalsHeld held;
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!temporaryName_.empty()) {
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
    ForgetTemporary(cleanupSlot_);
    cleanupSlot_ = -1;
    temporaryName_.clear();
  }
  if (folder_ >= 0) {
    ::close(folder_);
    folder_ = -1;
  }
}

bool PendingFile::SameFileAs(const PendingFile& other) const {
  return !nullDevice_ && !other.nullDevice_ && device_ == other.device_ && inode_ == other.inode_ && newName_ == other.newName_;
}

bool PendingFile::IsOpenAs(int descriptor) const {
  struct stat status {};
  return !nullDevice_ && newName_.empty() && ::fstat(descriptor, &status) == 0 && status.st_dev == device_ &&
         status.st_ino == inode_;
}

}  // namespace kluven::suite
