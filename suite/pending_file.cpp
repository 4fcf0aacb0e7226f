/*
 * Puts contents under a name in steps: Open picks the target, Write fills and closes it, Publish
 * renames it into place and Abandon drops what is left. The steps share descriptor_, which is -1
 * when nothing is open, and temporaryPath_, which is empty when there is nothing to rename or
 * remove. They must run in that order, since Write needs an open descriptor and Publish needs the
 * finished contents. A step that fails leaves its cause in `problem`, taken from errno.
 */
#include "suite/pending_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kluven::suite {
namespace {

std::string Failed(const std::string& path) { return "cannot write '" + path + "': " + std::strerror(errno); }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new file would get: mkstemp makes 0600.
mode_t NewFileMode() {
  // umask gives the old mask only when a new one is set, so it is put back at once. A mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool WriteAll(int descriptor, const std::string& contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(descriptor, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      // write sets no errno for a zero count, so EIO gives the caller a cause to report.
      if (n == 0) {
        errno = EIO;
      }
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool PendingFile::Open(const std::string& path, std::string& problem) {
  path_ = path;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor_ < 0) {
      problem = Failed(path);
      return false;
    }
    return true;
  }
  // The same directory keeps both names on one file system, which rename needs.
  std::string pattern = DirectoryOf(path) + "/." + BaseNameOf(path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkstemp(name.data());
  if (descriptor_ < 0) {
    problem = Failed(path);
    return false;
  }
  temporaryPath_ = name.data();
  ::fchmod(descriptor_, NewFileMode());
  return true;
}

bool PendingFile::Write(const std::string& contents, std::string& problem) {
  const bool written = WriteAll(descriptor_, contents);
  // close may overwrite errno, so the write's own error is kept for the message.
  const int writeError = errno;
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  if (!written || !closed) {
    errno = written ? errno : writeError;
    problem = Failed(path_);
    return false;
  }
  return true;
}

bool PendingFile::Publish(std::string& problem) {
  if (temporaryPath_.empty()) {
    return true;
  }
  if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    problem = Failed(path_);
    return false;
  }
  temporaryPath_.clear();
  return true;
}

void PendingFile::Abandon() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

}  // namespace kluven::suite
