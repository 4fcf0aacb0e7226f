// Temporary files and folders for tests, made in the temporary folder
// ($TMPDIR, or /tmp when it is unset) and removed when the object goes out of
// scope: at the end of the test, and also when an ASSERT fails (it returns
// from the test body) or the test throws.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kluven::testing {

namespace scoped_temp_detail {

// `prefix` followed by six random characters, in the temporary folder: the
// template mkstemp and mkdtemp fill in.
inline std::string Template(std::string_view prefix) {
  return (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
}

}  // namespace scoped_temp_detail

// A fresh empty folder, removed with everything in it.
class ScopedTempFolder {
 public:
  explicit ScopedTempFolder(std::string_view prefix = "kluven-test") {
    std::string name = scoped_temp_detail::Template(prefix);
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
    }
    path_ = name;
  }
  ~ScopedTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the folder, as the text a command line takes.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // What the folder holds, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// A fresh empty file, open for reading and writing on descriptor(); closed
// and removed when the object goes.
class ScopedTempFile {
 public:
  explicit ScopedTempFile(std::string_view prefix = "kluven-test") {
    std::string name = scoped_temp_detail::Template(prefix);
    descriptor_ = ::mkstemp(name.data());
    if (descriptor_ < 0) {
      throw std::system_error(errno, std::generic_category(), "mkstemp " + name);
    }
    path_ = name;
  }
  ~ScopedTempFile() {
    Close();
    ::unlink(path_.c_str());
  }
  ScopedTempFile(const ScopedTempFile&) = delete;
  ScopedTempFile& operator=(const ScopedTempFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int descriptor() const { return descriptor_; }
  // Closes the descriptor before the end (the file stays until then).
  void Close() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
      descriptor_ = -1;
    }
  }

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
};

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kluven::testing
