// Lock files and the private folders of a run: held while their run lives, dropped when it
// ends however it ends, and only then taken for stale.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/testing/testing.h"

namespace plat::fs {
namespace {

using plat::testing::TempFolder;
using plat::testing::WriteFile;

// Runs `body` in a child process that ends without running any destructor, as a killed
// run does; its exit code.
int InEndedChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FsLockFile, OneHolderAtATimeAndNoneAfterTheHolderEnded) {
  TempFolder t;
  LockFile a, b;
  ASSERT_TRUE(a.TryLock(t / "$QX_RUN$.LCK"));
  EXPECT_TRUE(a.Covers(t / "$QX_RUN$.LCK"));
  EXPECT_TRUE(a.Covers(t / "./$QX_RUN$.LCK"));
  EXPECT_FALSE(a.Covers(t / "other.LCK"));
  errno = 0;
  EXPECT_FALSE(b.TryLock(t / "$QX_RUN$.LCK"));  // also within one process
  EXPECT_EQ(errno, EWOULDBLOCK);
  // Another process finds it held.
  EXPECT_EQ(InEndedChild([&] { return LockFile().TryLock(t / "$QX_RUN$.LCK") ? 0 : 1; }), 1);
  a.Release();
  EXPECT_TRUE(b.TryLock(t / "$QX_RUN$.LCK"));
  b.Release();
  // A holder that ends without releasing leaves the lock free.
  EXPECT_EQ(InEndedChild([&] {
              static LockFile held;  // never released by the child
              return held.TryLock(t / "$QX_RUN$.LCK") ? 0 : 1;
            }),
            0);
  EXPECT_TRUE(a.TryLock(t / "$QX_RUN$.LCK"));
  EXPECT_EQ(FolderNames(t.path()), std::vector<std::string>{"$QX_RUN$.LCK"});
}

TEST(FsPrivateFolder, MadeHeldAndRemovedWithAllItHolds) {
  TempFolder t;
  std::string path;
  {
    PrivateFolder p;
    ASSERT_TRUE(p.Make(t.path()));
    path = p.path();
    ASSERT_EQ(path.rfind(t / ".~ordavin-run-", 0), 0u) << path;
    ASSERT_EQ(path.back(), '/');
    ASSERT_TRUE(WriteFile(path + "$QX_ENT$.TMP", "records"));
    ASSERT_TRUE(MakeFolder(path + "JwwBmp"));
    ASSERT_TRUE(WriteFile(path + "JwwBmp/p1.bmp", "picture"));
    // A link inside goes, what it leads to stays.
    ASSERT_TRUE(WriteFile(t / "outside.txt", "kept"));
    ASSERT_EQ(symlink((t / "outside.txt").c_str(), (path + "link").c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Held: no sweep takes it.
    RemoveStalePrivateFolders(t.path());
    EXPECT_TRUE(IsFile(path + "$QX_ENT$.TMP"));
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(FolderNames(t.path()), std::vector<std::string>{"outside.txt"});
}

// The folders of runs that ended (here: children that exit without removing theirs) are
// removed by the next sweep; a living run's folder, another user's, an empty one just made
// (its lock file may be about to come) and names that only look alike stay.
TEST(FsPrivateFolder, SweepRemovesOnlyTheFoldersOfEndedRuns) {
  TempFolder t;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(InEndedChild([&] {
                static PrivateFolder p;
                return p.Make(t.path()) && WriteFile(p.path() + "$QX_DAT$.QOV", "x") ? 0 : 1;
              }),
              0);
  }
  PrivateFolder living;
  ASSERT_TRUE(living.Make(t.path()));
  ASSERT_TRUE(MakeFolder(t / ".~ordavin-run-new123"));   // empty and new
  ASSERT_TRUE(MakeFolder(t / ".~ordavin-run-longer12"));  // not of the naming
  ASSERT_TRUE(WriteFile(t / ".~ordavin-run-file12", ""));  // no folder
  std::vector<std::string> kept = {".~ordavin-run-file12", ".~ordavin-run-longer12",
                                   ".~ordavin-run-new123",
                                   living.path().substr(t.path().size(), 20)};
  if (geteuid() == 0) {
    ASSERT_TRUE(MakeFolder(t / ".~ordavin-run-other1"));
    ASSERT_TRUE(WriteFile(t / ".~ordavin-run-other1/$QX_RUN$.LCK", ""));
    ASSERT_EQ(chown((t / ".~ordavin-run-other1").c_str(), 4242, 4242), 0);
    kept.push_back(".~ordavin-run-other1");
  }
  ASSERT_EQ(FolderNames(t.path()).size(), kept.size() + 2);
  RemoveStalePrivateFolders(t.path());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderNames(t.path()), kept);
}

}  // namespace
}  // namespace plat::fs
