/*
 * Checks that the contents given to a PendingFile reach their final name only through Publish, and
 * that nothing else stays behind in the folder. Each test works in a temporary folder owned by the
 * fixture, calls Open, Write and Publish in that order as far as the case needs, then compares the
 * folder's names, contents, modes or owner with what should be there. A failing step returns false
 * and puts its reason in a string, which the tests compare or print.
 */
#include "suite/base/pending_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scoped_temp.hpp"

namespace {

using kluven::suite::PendingFile;
using kluven::suite::TemporaryKind;
using kluven::testing::ReadFile;
namespace fs = std::filesystem;

// stat follows links, so a link gives the mode of the file it leads to. The mask keeps the
// permission bits with setuid, setgid and sticky, and drops the file type.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// umask can only be read by setting it, so it is set to 0 and put back at once; the mask belongs
// to the whole process. With a mask of 022 the result is 0666 & ~022 = 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Stops at the first step that fails, so `problem` is not touched by a later one.
bool Writes(PendingFile& file, const std::string& path, const std::string& contents, std::string& problem) {
  return file.Open(path, problem) && file.Write(contents, problem) && file.Publish(problem);
}

class PendingFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> Names() const { return temporary_.Names(); }
  void Make(const std::string& name, mode_t mode) const {
    // The stream is destroyed at the end of this statement, so the text is on file before the mode
    // changes. The mode is set separately because one given at creation would be cut by the umask.
    std::ofstream(folder_ / name) << "old";
    fs::permissions(folder_ / name, static_cast<fs::perms>(mode));
  }

  const kluven::testing::ScopedTempFolder temporary_{"kluven-pending"};
  // Initialised from temporary_, so it must stay declared after it.
  const fs::path folder_ = temporary_.path();
};

TEST_F(PendingFileTest, TheFileTakesItsNameOnlyWhenPublished) {
  const std::string path = (folder_ / "report.csv").string();
  std::string problem;
  PendingFile file;
  ASSERT_TRUE(file.Open(path, problem)) << problem;
  ASSERT_TRUE(file.Write("a,b\n1,2\n", problem)) << problem;
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(file.Publish(problem)) << problem;
  EXPECT_EQ(ReadFile(path), "a,b\n1,2\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"report.csv"}) << "no temporary file left";
}

TEST_F(PendingFileTest, AnAbandonedFileLeavesNothing) {
  {
    std::string problem;
    PendingFile file;
    ASSERT_TRUE(file.Open((folder_ / "plot.svg").string(), problem)) << problem;
    ASSERT_TRUE(file.Write("<svg/>", problem)) << problem;
  }
  // The file went out of scope written but not published, so its destructor has already had to
  // discard it.
  EXPECT_TRUE(Names().empty());
}

TEST_F(PendingFileTest, NamesTheFileThatCannotBeWritten) {
  const struct {
    std::string path;
    bool opens;
    std::string problem;
  } cases[] = {
      {(folder_ / "missing" / "x.csv").string(), false,
       "cannot write '" + (folder_ / "missing" / "x.csv").string() + "': No such file or directory"},
      {"/dev/full", true, "cannot write '/dev/full': No space left on device"},
  };
  // The missing folder already fails in Open. /dev/full opens like a file but refuses what is
  // written with "No space left on device", which reaches the failure path of Write without
  // filling a disk.
  for (const auto& c : cases) {
    std::string problem;
    PendingFile file;
    const bool opened = file.Open(c.path, problem);
    EXPECT_EQ(opened, c.opens) << c.path;
    if (opened) {
      // Four bytes must already fail here: an error held back in a buffer until Publish would go
      // unseen by this check.
      EXPECT_FALSE(file.Write("text", problem)) << c.path;
    }
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_TRUE(Names().empty());
}

// What replacing a file leaves, with either kind of temporary: the file
// (through its links) with the new contents and the old mode, the links
// as they were, and no temporary.
TEST_F(PendingFileTest, AReplacedFileKeepsItsModeAndItsLinks) {
  // A temporary named by adding to the target's own name would be too long for the filesystem,
  // which the two rows with this name would show.
  const std::string longest(255, 'n');  // the most a name may have here
  const struct {
    const char* why;
    std::vector<std::pair<std::string, mode_t>> files;  // there before
    std::vector<std::pair<std::string, std::string>> links;
    std::string named;                                  // as given
    std::string written;                                // where the contents go
    mode_t mode;                                        // 0: a new file's
  } cases[] = {
      {"a new file", {}, {}, "r.txt", "r.txt", 0},
      {"a private file stays private", {{"r.txt", 0600}}, {}, "r.txt", "r.txt", 0600},
      {"a shared file stays shared", {{"r.txt", 0664}}, {}, "r.txt", "r.txt", 0664},
      {"a link to a file", {{"r.txt", 0600}}, {{"link", "r.txt"}}, "link", "r.txt", 0600},
      {"a chain of relative links", {{"r.txt", 0640}},
       {{"a", "b"}, {"b", "./c"}, {"c", "../" + fs::path(folder_).filename().string() + "/r.txt"}}, "a",
       "r.txt", 0640},
      {"a link to nothing yet", {}, {{"link", "r.txt"}}, "link", "r.txt", 0},
      {"a name of the longest length", {}, {}, longest, longest, 0},
      {"a file of the longest name", {{longest, 0600}}, {}, longest, longest, 0600},
  };
  for (const TemporaryKind kind : {TemporaryKind::UnnamedWhereSupported, TemporaryKind::Named}) {
    for (const auto& c : cases) {
      const std::string row = std::string(c.why) + (kind == TemporaryKind::Named ? ", named temporary" : "");
      // Every row starts from an empty folder at the same path, so folder_ stays valid and the
      // chain a, b, ./c, ../<folder>/r.txt can lead out of the folder and back in.
      fs::remove_all(folder_);
      fs::create_directory(folder_);
      std::vector<std::string> expectedNames;
      for (const auto& [name, mode] : c.files) {
        Make(name, mode);
      }
      for (const auto& [name, target] : c.links) {
        fs::create_symlink(target, folder_ / name);
        expectedNames.push_back(name);
      }
      // A link must still stand beside the file it leads to: for "a link to a file" the names are
      // "link" and "r.txt". They are sorted because the whole lists are compared.
      expectedNames.push_back(c.written);
      std::sort(expectedNames.begin(), expectedNames.end());

      PendingFile file(kind);
      std::string problem;
      if (!Writes(file, (folder_ / c.named).string(), "new", problem)) {
        ADD_FAILURE() << row << ": " << problem;
        // Goes on with the next row, so that one failure does not hide the others.
        continue;
      }
      EXPECT_EQ(ReadFile(folder_ / c.written), "new") << row;
      EXPECT_EQ(ModeOf(folder_ / c.written), c.mode == 0 ? NewFileMode() : c.mode) << row;
      for (const auto& [name, target] : c.links) {
        const bool link = fs::is_symlink(folder_ / name);
        EXPECT_TRUE(link) << row << ": " << name;
        // read_symlink throws on anything but a link, so a link that was replaced by a file is
        // compared as an empty path instead.
        EXPECT_EQ(link ? fs::read_symlink(folder_ / name) : "", target) << row;
      }
      EXPECT_EQ(Names(), expectedNames) << row << ": no temporary left";
    }
  }
}

TEST_F(PendingFileTest, AsRootAReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  const fs::path path = folder_ / "r.txt";
  Make("r.txt", 0640);
  // Neither id is root's 0, so a new file made by this process would not have them by chance.
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  PendingFile file;
  std::string problem;
  ASSERT_TRUE(Writes(file, path.string(), "new", problem)) << problem;
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 12345U);
  EXPECT_EQ(status.st_gid, 23456U);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
}

}  // namespace
