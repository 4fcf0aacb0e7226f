// ReplaceFile: the name holds the whole new contents with the old file's
// mode, nothing is left beside it, a link stays a link to the new contents,
// and what is not a regular file is written in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "posix/replace_file.hpp"
#include "scoped_temp.hpp"

namespace {

using kluven::testing::ScopedTempFolder;

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

long Entries(const std::string& folder) {
  return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

TEST(ReplaceFile, WritesWholeKeepsTheModeAndLeavesNothingBeside) {
  const ScopedTempFolder scoped;
  const std::string folder = scoped.path().string();
  const std::string path = folder + "/report.json";
  ASSERT_TRUE(kluven::posix::ReplaceFile(path, "first\n"));
  EXPECT_EQ(Contents(path), "first\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(kluven::posix::ReplaceFile(path, "second, longer\n"));
  EXPECT_EQ(Contents(path), "second, longer\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_EQ(Entries(folder), 1);

  errno = 0;
  EXPECT_FALSE(kluven::posix::ReplaceFile(folder + "/missing/report.json", "x"));
  EXPECT_EQ(errno, ENOENT);
  // A pipe (held open for reading here, so that opening it to write does
  // not wait) is written into, not renamed over.
  const std::string pipe = folder + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(kluven::posix::ReplaceFile(pipe, "into the pipe\n"));
  char text[32] = {};
  EXPECT_EQ(::read(reader, text, sizeof text - 1), 14);
  EXPECT_STREQ(text, "into the pipe\n");
  struct stat fifo {};
  ASSERT_EQ(::lstat(pipe.c_str(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
  ::close(reader);
}

TEST(ReplaceFile, FollowsALinkToTheFileItNames) {
  const ScopedTempFolder folder;
  const std::string file = folder / "report.json";
  const std::string link = folder / "latest.json";
  ASSERT_TRUE(kluven::posix::ReplaceFile(file, "first\n"));
  ASSERT_EQ(::symlink("report.json", link.c_str()), 0);
  ASSERT_TRUE(kluven::posix::ReplaceFile(link, "second\n"));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was renamed over";
  EXPECT_EQ(Contents(file), "second\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"latest.json", "report.json"}));
}

}  // namespace
