#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/testing/testing.h"

namespace plat::fs {
namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;

// Every name in the folder, temporary files included.
std::vector<std::string> DiskNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t PermissionBits(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool Put(ReplacementFile& f, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

class ReplacementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFile(target_, "old"));
    ASSERT_EQ(chmod(target_.c_str(), 0640), 0);
  }
  void ExpectOldTargetOnly() {
    EXPECT_EQ(ReadFileOrEmpty(target_), "old");
    EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
  }

  TempFolder t_;
  const std::string target_ = t_ / "Mirk.CFG";
};

TEST_F(ReplacementFileTest, CommitReplacesTheTargetAndKeepsItsPermissions) {
  ReplacementFile f;
  ASSERT_TRUE(f.Open(t_ / "MIRK.cfg"));  // the existing case-variant is the target
  ASSERT_TRUE(Put(f, "new"));
  EXPECT_EQ(ReadFileOrEmpty(target_), "old");  // nothing changes before the commit
  ASSERT_EQ(f.Commit(), 0);
  EXPECT_EQ(ReadFileOrEmpty(target_), "new");
  EXPECT_EQ(PermissionBits(target_), 0640u);
  EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
}

TEST_F(ReplacementFileTest, NewTargetGetsTheUsualPermissions) {
  mode_t old_mask = umask(027);
  ReplacementFile f;
  ASSERT_TRUE(f.Open(t_ / "fresh.txt", "w+b"));
  ASSERT_TRUE(Put(f, "fresh"));
  EXPECT_EQ(f.Commit(), 0);
  umask(old_mask);
  EXPECT_EQ(ReadFileOrEmpty(t_ / "fresh.txt"), "fresh");
  EXPECT_EQ(PermissionBits(t_ / "fresh.txt"), 0640u);
}

TEST_F(ReplacementFileTest, WithoutCommitTheOldContentStays) {
  {
    ReplacementFile f;
    ASSERT_TRUE(f.Open(target_));
    ASSERT_TRUE(Put(f, "half"));
  }
  ExpectOldTargetOnly();
  ReplacementFile f;
  ASSERT_TRUE(f.Open(target_));
  ASSERT_TRUE(Put(f, "half"));
  f.Discard();
  ExpectOldTargetOnly();
  EXPECT_EQ(f.Commit(), -1);
  EXPECT_EQ(errno, EBADF);
}

// A write that fails half-way (here: the file-size limit) must not reach the target.
TEST_F(ReplacementFileTest, FailedWriteKeepsTheOldContent) {
  ReplacementFile f;
  ASSERT_TRUE(f.Open(target_));
  int rc;
  {
    plat::testing::FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    Put(f, std::string(64 * 1024, 'x'));
    rc = f.Commit();
  }
  EXPECT_EQ(rc, -1);
  EXPECT_NE(errno, 0);
  ExpectOldTargetOnly();
}

// Both commits refuse a folder in the target's place; the work-file commit exchanges the
// names, and a folder must not trade places with the file.
TEST_F(ReplacementFileTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
  ASSERT_TRUE(MakeFolder(t_ / "dir"));
  ASSERT_TRUE(WriteFile(t_ / "dir/inside", "kept"));
  for (bool work_file : {false, true}) {
    ReplacementFile f;
    ASSERT_TRUE(f.Open(t_ / "dir"));
    ASSERT_TRUE(Put(f, "new"));
    EXPECT_EQ(work_file ? f.CommitWorkFile() : f.Commit(), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(ReadFileOrEmpty(t_ / "dir/inside"), "kept");
    EXPECT_EQ(DiskNames(t_.path()), (std::vector<std::string>{"Mirk.CFG", "dir"}));
  }
}

TEST_F(ReplacementFileTest, ReadOnlyFolderRefusesAndKeepsTheTarget) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ASSERT_EQ(chmod(t_.path().c_str(), 0555), 0);
  ReplacementFile f;
  EXPECT_FALSE(f.Open(target_));
  EXPECT_EQ(errno, EACCES);
  ASSERT_EQ(chmod(t_.path().c_str(), 0755), 0);
  ExpectOldTargetOnly();
}

TEST_F(ReplacementFileTest, MovedFileCommitsOnceAndAssignmentDropsTheOldTemporary) {
  ReplacementFile a;
  ASSERT_TRUE(a.Open(target_));
  ASSERT_TRUE(Put(a, "from a"));
  ReplacementFile b;
  ASSERT_TRUE(b.Open(t_ / "other.txt"));
  b = std::move(a);  // b's temporary file for other.txt goes away
  ReplacementFile c(std::move(b));
  EXPECT_EQ(c.Commit(), 0);
  EXPECT_EQ(ReadFileOrEmpty(target_), "from a");
  EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
}

TEST_F(ReplacementFileTest, WorkFileCommitReplacesTheTargetAndLeavesNoTemporaryFile) {
  ReplacementFile f;
  ASSERT_TRUE(f.Open(target_));
  ASSERT_TRUE(Put(f, "work"));
  ASSERT_EQ(f.CommitWorkFile(), 0);
  EXPECT_EQ(ReadFileOrEmpty(target_), "work");
  EXPECT_EQ(PermissionBits(target_), 0640u);
  EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
  ASSERT_TRUE(f.Open(t_ / "new.tmp"));
  ASSERT_TRUE(Put(f, "fresh"));
  ASSERT_EQ(f.CommitWorkFile(), 0);
  EXPECT_EQ(ReadFileOrEmpty(t_ / "new.tmp"), "fresh");
  EXPECT_EQ(DiskNames(t_.path()), (std::vector<std::string>{"Mirk.CFG", "new.tmp"}));
}

// Flushes run beside the writing: whatever was written after them, and a move of the file
// while one runs, must still reach the target whole; a discard must wait for them.
TEST_F(ReplacementFileTest, FlushesBehindKeepEverythingWritten) {
  const std::string block(256 * 1024, 'b');
  std::string expected;
  ReplacementFile f;
  ASSERT_TRUE(f.Open(target_));
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(Put(f, block));
    expected += block;
    f.FlushBehind();
  }
  ReplacementFile moved(std::move(f));
  ASSERT_TRUE(Put(moved, "end"));
  expected += "end";
  ASSERT_EQ(moved.Commit(), 0);
  EXPECT_EQ(ReadFileOrEmpty(target_), expected);

  ReplacementFile discarded;
  ASSERT_TRUE(discarded.Open(t_ / "gone.txt"));
  ASSERT_TRUE(Put(discarded, block));
  discarded.FlushBehind();
  discarded.Discard();
  EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
}

// Blocks written behind land in order between what the stream wrote before and after
// them, also across a move of the file; the stream then stands at their end, so a seek and
// patch (as of a number written early) works as on a plain stream.
TEST_F(ReplacementFileTest, WritesBehindLandInOrderBetweenStreamWrites) {
  std::string expected = "head ";
  ReplacementFile f;
  ASSERT_TRUE(f.Open(target_));
  ASSERT_TRUE(Put(f, expected));
  std::string block;
  for (int i = 0; i < 40; ++i) {
    block.assign(100 * 1024 + i, static_cast<char>('a' + i % 26));
    expected += block;
    ASSERT_TRUE(f.WriteBehind(&block));
    EXPECT_TRUE(block.empty());
    if (i == 20) f = ReplacementFile(std::move(f));  // moves while blocks are queued
  }
  ASSERT_EQ(f.DrainWrites(), 0);
  EXPECT_EQ(ftello(f.get()), static_cast<off_t>(expected.size()));
  ASSERT_TRUE(Put(f, " tail"));
  expected += " tail";
  ASSERT_EQ(fseeko(f.get(), 0, SEEK_SET), 0);
  ASSERT_TRUE(Put(f, "HEAD"));
  expected.replace(0, 4, "HEAD");
  block = "after the patch";
  ASSERT_EQ(fseeko(f.get(), 0, SEEK_END), 0);
  ASSERT_TRUE(f.WriteBehind(&block));
  expected += "after the patch";
  ASSERT_EQ(f.Commit(), 0);
  EXPECT_EQ(ReadFileOrEmpty(target_), expected);
}

// A write behind that fails (here past the file-size limit) fails the next hand-over or
// the commit, and the target stays as it was; a discard drops what is still queued.
TEST_F(ReplacementFileTest, FailedWriteBehindFailsTheCommitAndDiscardDropsTheQueue) {
  ReplacementFile f;
  bool handed, refused = false;
  int rc, err;
  {
    plat::testing::FileSizeLimit limit(256 * 1024);
    ASSERT_TRUE(limit.ok());
    handed = f.Open(target_);
    for (int i = 0; i < 64 && handed && !refused; ++i) {
      std::string block(64 * 1024, 'x');
      refused = !f.WriteBehind(&block);
    }
    rc = handed ? f.Commit() : 0;
    err = errno;
  }
  ASSERT_TRUE(handed);
  EXPECT_TRUE(refused);  // the failure reaches the writer long before 64 blocks
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(err, EFBIG);
  ExpectOldTargetOnly();

  ReplacementFile discarded;
  ASSERT_TRUE(discarded.Open(t_ / "gone.txt"));
  for (int i = 0; i < 8; ++i) {
    std::string block(1 << 20, 'd');
    ASSERT_TRUE(discarded.WriteBehind(&block));
  }
  discarded.Discard();
  EXPECT_EQ(DiskNames(t_.path()), std::vector<std::string>{"Mirk.CFG"});
}

}  // namespace
}  // namespace plat::fs
