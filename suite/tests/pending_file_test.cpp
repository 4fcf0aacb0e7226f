/*
 * Checks that PendingFile puts a file under its final name only on Publish, leaves nothing when
 * dropped before that, and reports failures with the path and the system's reason. Each test works
 * in a fresh folder that the fixture makes and removes, and inspects it through Names.
 */
#include "suite/pending_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kluven::suite::PendingFile;
namespace fs = std::filesystem;

class PendingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kluven-pending-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. A failure
    // here skips the test body.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The order is whatever the directory gives; sort before comparing more than one name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
};

TEST_F(PendingFileTest, TheFileTakesItsNameOnlyWhenPublished) {
  const std::string path = (folder_ / "report.csv").string();
  std::string problem;
  PendingFile file;
  ASSERT_TRUE(file.Open(path, problem)) << problem;
  ASSERT_TRUE(file.Write("a,b\n1,2\n", problem)) << problem;
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(file.Publish(problem)) << problem;
  std::ifstream in(path);
  std::ostringstream contents;
  contents << in.rdbuf();
  EXPECT_EQ(contents.str(), "a,b\n1,2\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"report.csv"}) << "no temporary file left";
}

TEST_F(PendingFileTest, AnAbandonedFileLeavesNothing) {
  {
    // The inner scope destroys the unpublished file before the folder is checked.
    std::string problem;
    PendingFile file;
    ASSERT_TRUE(file.Open((folder_ / "plot.svg").string(), problem)) << problem;
    ASSERT_TRUE(file.Write("<svg/>", problem)) << problem;
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(PendingFileTest, NamesTheFileThatCannotBeWritten) {
  // The missing folder fails at Open; /dev/full opens but refuses data.
  const struct {
    std::string path;
    bool opens;
    std::string problem;
  } cases[] = {
      {(folder_ / "missing" / "x.csv").string(), false,
       "cannot write '" + (folder_ / "missing" / "x.csv").string() + "': No such file or directory"},
      {"/dev/full", true, "cannot write '/dev/full': No space left on device"},
  };
  for (const auto& c : cases) {
    std::string problem;
    PendingFile file;
    const bool opened = file.Open(c.path, problem);
    EXPECT_EQ(opened, c.opens) << c.path;
    if (opened) {
      // Write itself must report the full device, not a later Publish.
      EXPECT_FALSE(file.Write("text", problem)) << c.path;
    }
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_TRUE(Names().empty());
}

}  // namespace
