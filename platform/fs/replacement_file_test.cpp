#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Both commits refuse a folder that took the target's place after Open(); the work-file
// commit exchanges the names, and a folder must not trade places with the file.
TEST_F(ReplacementFileTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
  for (bool work_file : {false, true}) {
    ReplacementFile f;
    ASSERT_TRUE(f.Open(t_ / "dir"));
    ASSERT_TRUE(Put(f, "new"));
    if (work_file) {
      ASSERT_TRUE(MakeFolder(t_ / "dir"));
      ASSERT_TRUE(WriteFile(t_ / "dir/inside", "kept"));
    }
    if (!work_file) {
      ASSERT_TRUE(MakeFolder(t_ / "dir"));
      ASSERT_TRUE(WriteFile(t_ / "dir/inside", "kept"));
    }
    EXPECT_EQ(work_file ? f.CommitWorkFile() : f.Commit(), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(ReadFileOrEmpty(t_ / "dir/inside"), "kept");
    EXPECT_EQ(DiskNames(t_.path()), (std::vector<std::string>{"Mirk.CFG", "dir"}));
    ASSERT_EQ(std::filesystem::remove_all(t_ / "dir"), 2u);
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
// the commit, also after a drain has reported it, and the target stays as it was; a
// discard drops what is still queued.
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

  // Drained before the commit: the failure the drain reported still fails the commit.
  ReplacementFile drained;
  int drain_err = 0;
  {
    plat::testing::FileSizeLimit limit(256 * 1024);
    ASSERT_TRUE(limit.ok());
    ASSERT_TRUE(drained.Open(target_));
    for (int i = 0; i < 8; ++i) {
      std::string block(64 * 1024, 'y');
      if (!drained.WriteBehind(&block)) break;
    }
    drain_err = drained.DrainWrites();
    rc = drained.Commit();
    err = errno;
  }
  EXPECT_EQ(drain_err, EFBIG);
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

// The output's name may stand for something else than a file of its own: a link is
// written through (the file it leads to is replaced whole and the link stays), whatever is
// no regular file, and a file its owner protected from writing, are refused at Open().
// The superuser is refused a protected file too.
TEST_F(ReplacementFileTest, TargetsThatAreNoPlainFileOfTheUserAreRefused) {
  ASSERT_TRUE(MakeFolder(t_ / "dir"));
  ASSERT_EQ(mkfifo((t_ / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", (t_ / "device").c_str()), 0);
  ASSERT_TRUE(WriteFile(t_ / "protected", "mine"));
  ASSERT_EQ(chmod((t_ / "protected").c_str(), 0444), 0);
  ASSERT_EQ(symlink("protected", (t_ / "to_protected").c_str()), 0);
  ASSERT_EQ(symlink("loop_b", (t_ / "loop_a").c_str()), 0);
  ASSERT_EQ(symlink("loop_a", (t_ / "loop_b").c_str()), 0);
  const std::vector<std::string> before = DiskNames(t_.path());
  const struct {
    const char* name;
    int error;
  } kRefused[] = {
      {"dir", EISDIR},     {"fifo", ENOTSUP},         {"device", ENOTSUP},
      {"protected", EACCES}, {"to_protected", EACCES}, {"loop_a", ELOOP},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    ReplacementFile f;
    errno = 0;
    EXPECT_FALSE(f.Open(t_ / c.name));  // a FIFO must not make this wait for a reader
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(DiskNames(t_.path()), before);
  EXPECT_EQ(ReadFileOrEmpty(t_ / "protected"), "mine");
  EXPECT_EQ(PermissionBits(t_ / "protected"), 0444u);
}

TEST_F(ReplacementFileTest, LinksAreWrittenThroughToTheFileTheyLeadTo) {
  ASSERT_TRUE(MakeFolder(t_ / "real"));
  ASSERT_TRUE(WriteFile(t_ / "real/plan.dxf", "old plan"));
  ASSERT_EQ(chmod((t_ / "real/plan.dxf").c_str(), 0600), 0);
  ASSERT_EQ(symlink((t_ / "real/plan.dxf").c_str(), (t_ / "absolute.dxf").c_str()), 0);
  ASSERT_EQ(symlink("real/plan.dxf", (t_ / "relative.dxf").c_str()), 0);
  ASSERT_EQ(symlink("relative.dxf", (t_ / "chain.dxf").c_str()), 0);
  ASSERT_EQ(symlink("real/new.dxf", (t_ / "dangling.dxf").c_str()), 0);
  const struct {
    const char* link;
    const char* file;
  } kLinks[] = {{"absolute.dxf", "real/plan.dxf"},
                {"relative.dxf", "real/plan.dxf"},
                {"chain.dxf", "real/plan.dxf"},
                {"dangling.dxf", "real/new.dxf"}};
  for (const auto& c : kLinks) {
    SCOPED_TRACE(c.link);
    ReplacementFile f;
    ASSERT_TRUE(f.Open(t_ / c.link));
    ASSERT_TRUE(Put(f, std::string("through ") + c.link));
    ASSERT_EQ(f.Commit(), 0);
    struct stat st;
    ASSERT_EQ(lstat((t_ / c.link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileOrEmpty(t_ / c.file), std::string("through ") + c.link);
  }
  EXPECT_EQ(PermissionBits(t_ / "real/plan.dxf"), 0600u);
  EXPECT_EQ(DiskNames(t_ / "real"), (std::vector<std::string>{"new.dxf", "plan.dxf"}));
  EXPECT_EQ(DiskNames(t_.path()),
            (std::vector<std::string>{"Mirk.CFG", "absolute.dxf", "chain.dxf", "dangling.dxf",
                                      "real", "relative.dxf"}));
}

// Names in `after` that are not in `before`.
std::vector<std::string> Added(const std::vector<std::string>& before,
                               const std::vector<std::string>& after) {
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

// A run killed during its write leaves its temporary file behind; the next Open() in that
// folder removes it. Files of the same naming that a living run holds, that belong to
// another user, or that are no regular files, and names that only look alike, stay.
TEST_F(ReplacementFileTest, TemporaryFilesOfEndedRunsAreRemovedAndNoOthers) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplacementFile f;
    if (!f.Open(t_ / "killed.dxf") || !Put(f, "half") || fflush(f.get()) != 0) _exit(1);
    _exit(0);  // no destructor runs, as in a killed run
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(DiskNames(t_.path()).size(), 2u);  // Mirk.CFG and the dead run's file
  ASSERT_TRUE(WriteFile(t_ / ".~ordavin-Stale1", "left by an older run"));

  std::vector<std::string> kept = {"Mirk.CFG", ".~ordavin-abc", ".~ordavin-abcdefg",
                                   ".~ordavin-folder"};
  ASSERT_TRUE(WriteFile(t_ / kept[1], ""));
  ASSERT_TRUE(WriteFile(t_ / kept[2], ""));
  ASSERT_TRUE(MakeFolder(t_ / kept[3]));
  if (geteuid() == 0) {
    kept.push_back(".~ordavin-Other1");
    ASSERT_TRUE(WriteFile(t_ / kept.back(), "another user's"));
    ASSERT_EQ(chown((t_ / kept.back()).c_str(), 4242, 4242), 0);
  }
  std::vector<std::string> before = DiskNames(t_.path());
  ReplacementFile living;
  ASSERT_TRUE(living.Open(t_ / "living.dxf"));
  const std::vector<std::string> living_temp = Added(before, DiskNames(t_.path()));
  ASSERT_EQ(living_temp.size(), 1u);
  kept.push_back(living_temp[0]);

  before = DiskNames(t_.path());
  ReplacementFile next;
  ASSERT_TRUE(next.Open(target_));
  const std::vector<std::string> next_temp = Added(before, DiskNames(t_.path()));
  ASSERT_EQ(next_temp.size(), 1u);
  kept.push_back(next_temp[0]);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(DiskNames(t_.path()), kept);
}

}  // namespace
}  // namespace plat::fs
