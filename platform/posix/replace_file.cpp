#include "posix/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "posix/write_all.hpp"

namespace kluven::posix {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Opens `path` to write without waiting and without making it the
// controlling terminal; a pipe that has no reader yet is waited for, as a
// plain open waits.
int OpenToWrite(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 || errno != ENXIO) {
    return fd;
  }
  return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

bool WriteInPlace(int fd, const std::string& contents) {
  const int flags = ::fcntl(fd, F_GETFL);
  bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
            WriteAll(fd, contents.data(), contents.size());
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// The file a name stands for: a symbolic link is followed, so that the
// rename replaces the file it names and the link stays.
std::string FileNamedBy(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return path;
  }
  std::string file(resolved);
  std::free(resolved);
  return file;
}

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReplaceFile(const std::string& requested, const std::string& contents) {
  // What the name is, decided on the descriptor it opens to.
  struct stat st {};
  bool exists = false;
  const int existing = OpenToWrite(requested);
  if (existing >= 0) {
    if (::fstat(existing, &st) == 0 && !S_ISREG(st.st_mode)) {
      return WriteInPlace(existing, contents);
    }
    ::close(existing);
    exists = true;
  } else if (errno != ENOENT) {
    // Not writable itself (read-only, say): it is still replaced when its
    // folder allows, as a regular file.
    exists = ::stat(requested.c_str(), &st) == 0;
    if (!exists || !S_ISREG(st.st_mode)) {
      return false;
    }
  }
  const std::string path = exists ? FileNamedBy(requested) : requested;
  std::string name = path + ".XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    return false;
  }
  const std::string temporary(pattern.data());
  const bool ok = WriteAll(fd, contents.data(), contents.size()) &&
                  ::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) == 0 && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = ok ? errno : saved;
    ::unlink(temporary.c_str());
    errno = cause;
    return false;
  }
  SyncFolderOf(path);
  return true;
}

void SyncFolderOf(const std::string& path) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace kluven::posix
