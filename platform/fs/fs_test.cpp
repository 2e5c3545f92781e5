#include "platform/fs/fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace plat::fs {
namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;

std::vector<std::string> Names(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.name);
  return names;
}

bool WriteCp932File(const std::string& path, std::string_view bytes) {
  File f = File::Open(path, "wb");
  return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() && f.Close() == 0;
}

std::string ReadCp932File(const std::string& path) {
  File f = File::Open(path, "rb");
  std::string bytes;
  char buf[256];
  size_t n;
  while (f && (n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, n);
  return bytes;
}

// 表, ソ and 能 have 0x5C (the backslash) as their trail byte; the name must neither be
// split there nor be mangled on its way to and from the disk.
TEST(FsNames, TrailByte5CNamesAreCreatedListedAndFound) {
  TempFolder t;
  const std::string folder = t / Cp932Literal("ソフト");
  ASSERT_TRUE(MakeFolder(folder));
  for (const char* utf8 : {"表.txt", "能力.jww", "ソ"}) {
    SCOPED_TRACE(utf8);
    const std::string path = folder + "/" + Cp932Literal(utf8);
    ASSERT_TRUE(WriteCp932File(path, utf8));
    EXPECT_TRUE(IsFile(path));
    EXPECT_EQ(ReadCp932File(path), utf8);
    // On the disk the name is the UTF-8 form.
    EXPECT_EQ(ReadFileOrEmpty(t / "ソフト/" + utf8), utf8);
  }
  EXPECT_EQ(Names(List(folder, "*.*")),
            (std::vector<std::string>{Cp932Literal("ソ"), Cp932Literal("能力.jww"),
                                      Cp932Literal("表.txt")}));
  EXPECT_EQ(Names(List(folder + "/", "*.JWW")),
            (std::vector<std::string>{Cp932Literal("能力.jww")}));
}

TEST(FsNames, NameWithoutUtf8FormIsRefused) {
  TempFolder t;
  const char* const kBad[] = {"\x85\x40.txt", "abc\x81", "\xA0", "\xFF.dxf"};
  for (const char* name : kBad) {
    SCOPED_TRACE(::testing::PrintToString(std::string(name)));
    std::string native;
    errno = 0;
    EXPECT_FALSE(ToNative(t / name, &native));
    EXPECT_EQ(errno, EILSEQ);
    errno = 0;
    EXPECT_FALSE(File::Open(t / name, "wb"));
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_FALSE(MakeFolder(t / name));
    EXPECT_EQ(errno, EILSEQ);
  }
  EXPECT_TRUE(List(t.path(), "*").empty());
}

TEST(FsNames, LinuxNameWithoutCp932FormIsSkippedByList) {
  TempFolder t;
  ASSERT_TRUE(WriteFile(t / "😀.txt", "x"));
  ASSERT_TRUE(WriteFile(t / "\xFF.txt", "x"));  // not even UTF-8
  ASSERT_TRUE(WriteFile(t / "ok.txt", "x"));
  std::string path;
  errno = 0;
  EXPECT_FALSE(FromNative("😀.txt", &path));
  EXPECT_EQ(errno, EILSEQ);
  EXPECT_EQ(Names(List(t.path(), "*.txt")), (std::vector<std::string>{"ok.txt"}));
}

// Some characters share their CP932 form with another one and come back as that one: a
// name holding them would lead to another file ("a〜b.dxf" to "a～b.dxf"), so it is refused
// like a name without a CP932 form, and List skips it. The characters they come back as
// are names of their own and work.
TEST(FsNames, NamesThatComeBackAsOtherCharactersAreRefused) {
  TempFolder t;
  const char* const kChanged[] = {"a〜b.dxf", "s〜.dxf", "x−1.dxf", "¢.txt",
                                  "£.txt",    "¬.txt",   "¥.txt",   "a‖b.txt"};
  const char* const kExact[] = {"a～b.dxf", "x－1.dxf", "￠.txt", "￡.txt", "￢.txt", "∥.txt"};
  for (const char* name : kChanged) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteFile(t / name, "other"));
    std::string path;
    errno = 0;
    EXPECT_FALSE(FromNative(t / name, &path));
    EXPECT_EQ(errno, EILSEQ);
  }
  std::vector<std::string> exact;
  for (const char* name : kExact) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteFile(t / name, name));
    std::string path, native;
    ASSERT_TRUE(FromNative(t / name, &path));
    ASSERT_TRUE(ToNative(path, &native));
    EXPECT_EQ(native, t / name);
    EXPECT_EQ(ReadCp932File(path), name);
    exact.push_back(Cp932Literal(name));
  }
  std::sort(exact.begin(), exact.end());
  EXPECT_EQ(Names(List(t.path(), "*")), exact);
}

struct Lookup {
  const char* what;
  const char* asked;  // relative to the folder
  const char* found;  // the Linux name used
};

TEST(FsCaseBlind, ComponentsResolveToTheOneCaseVariant) {
  TempFolder t;
  ASSERT_TRUE(MakeFolder(t / "Work"));
  ASSERT_TRUE(WriteFile(t / "Work/Mirk.CFG", "old"));
  ASSERT_TRUE(WriteFile(t / "Work/twin.txt", ""));
  ASSERT_TRUE(WriteFile(t / "Work/TWIN.txt", ""));
  ASSERT_TRUE(MakeFolder(t / Cp932Literal("図面")));
  ASSERT_TRUE(WriteFile(t / "図面/Plan.JWW", ""));
  const Lookup kLookups[] = {
      {"exact", "Work/Mirk.CFG", "Work/Mirk.CFG"},
      {"every component differs", "WORK/mirk.cfg", "Work/Mirk.CFG"},
      {"missing file keeps its name", "work/new.cfg", "Work/new.cfg"},
      {"missing folder stops the lookup", "Gone/MIRK.CFG", "Gone/MIRK.CFG"},
      {"two variants: none chosen", "Work/Twin.TXT", "Work/Twin.TXT"},
      {"exact twin wins", "Work/twin.txt", "Work/twin.txt"},
      {"double-byte names compare exactly", "図面/plan.jww", "図面/Plan.JWW"},
      {"trailing slash", "work/", "Work/"},
      {"dot components", "work/./../WORK/mirk.cfg", "Work/./../Work/Mirk.CFG"},
      // Only ASCII letters fold: a name that differs in another character is another name.
      {"wave dash is no tilde", "Work/A～B.DXF", "Work/A～B.DXF"},
      {"full-width letters do not fold", "Work/ｍｉｒｋ.cfg", "Work/ｍｉｒｋ.cfg"},
  };
  ASSERT_TRUE(WriteFile(t / "Work/a〜b.dxf", ""));
  ASSERT_TRUE(WriteFile(t / "Work/ＭＩＲＫ.cfg", ""));
  for (const Lookup& l : kLookups) {
    SCOPED_TRACE(l.what);
    std::string native;
    ASSERT_TRUE(ToNative(t / Cp932Literal(l.asked), &native));
    EXPECT_EQ(native, t / l.found);
  }
}

TEST(FsCaseBlind, OpeningAVariantForWritingRewritesTheExistingFile) {
  TempFolder t;
  ASSERT_TRUE(WriteFile(t / "Mirk.CFG", "old"));
  ASSERT_TRUE(WriteCp932File(t / "MIRK.cfg", "new"));
  EXPECT_EQ(Names(List(t.path(), "*.*")), (std::vector<std::string>{"Mirk.CFG"}));
  EXPECT_EQ(ReadFileOrEmpty(t / "Mirk.CFG"), "new");
  EXPECT_EQ(ReadCp932File(t / "mirk.cfg"), "new");
}

// A folder's names are kept between lookups and brought up to date from the system's
// notices: every change, by this process or by another way, counts at the next lookup, also
// the names that an exchange of two files or a rename leaves.
TEST(FsCaseBlind, KeptNamesFollowEveryChangeOfTheFolder) {
  TempFolder t;
  ASSERT_TRUE(WriteFile(t / "Plan.DXF", ""));
  const std::string folder = t / "";
  auto found = [&folder](const char* asked) {
    std::string native;
    EXPECT_TRUE(ToNative(folder + asked, &native));
    return native.substr(folder.size());
  };
  EXPECT_EQ(found("plan.dxf"), "Plan.DXF");  // the first lookup lists the folder
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* asked;
    const char* expected;
  } steps[] = {
      {"created by another way", [&] { ASSERT_TRUE(WriteFile(t / "Room.JWW", "")); }, "room.jww",
       "Room.JWW"},
      {"a second variant", [&] { ASSERT_TRUE(WriteFile(t / "ROOM.jww", "")); }, "room.jww",
       "room.jww"},
      {"one variant removed", [&] { ASSERT_EQ(unlink((t / "ROOM.jww").c_str()), 0); },
       "room.jww", "Room.JWW"},
      {"renamed", [&] { ASSERT_EQ(rename((t / "Room.JWW").c_str(), (t / "Hall.JWW").c_str()), 0); },
       "ROOM.jww", "ROOM.jww"},
      {"renamed, the new name", [] {}, "hall.jww", "Hall.JWW"},
      {"written through a replacement file",
       [&] {
         ReplacementFile f;
         ASSERT_TRUE(f.Open(t / "Out.PDF"));
         ASSERT_EQ(f.Commit(), 0);
       },
       "out.pdf", "Out.PDF"},
      {"exchanged with a file of the same name",
       [&] {
         ASSERT_TRUE(WriteFile(t / "next", "new"));
         ASSERT_EQ(renameat2(AT_FDCWD, (t / "next").c_str(), AT_FDCWD, (t / "Plan.DXF").c_str(),
                             RENAME_EXCHANGE),
                   0);
         ASSERT_EQ(unlink((t / "next").c_str()), 0);
       },
       "PLAN.dxf", "Plan.DXF"},
      {"removed", [&] { ASSERT_TRUE(Remove(t / "Plan.DXF")); }, "PLAN.dxf", "PLAN.dxf"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(found(s.asked), s.expected);
  }
  // A folder put in the place of the kept one under the same path is listed anew.
  std::string dir = t.path();
  dir.pop_back();
  ASSERT_EQ(rename(dir.c_str(), (dir + ".old").c_str()), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
  ASSERT_TRUE(WriteFile(t / "Hall.jww", ""));
  EXPECT_EQ(found("HALL.JWW"), "Hall.jww");
  // The first folder back in its place, for the clean-up.
  ASSERT_EQ(unlink((t / "Hall.jww").c_str()), 0);
  ASSERT_EQ(rmdir(dir.c_str()), 0);
  ASSERT_EQ(rename((dir + ".old").c_str(), dir.c_str()), 0);
}

// The streams of the central file's entity section start past the room of its header.
TEST(FsFile, StreamsFromAnOffsetKeepTheBytesBeforeIt) {
  TempFolder t;
  const std::string path = t / "ent.tmp";
  {
    File f = OpenFromOffset(path, "w+b", 4);
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fputs("abcdef", f.get()), 1);
    ASSERT_EQ(fseeko(f.get(), 2, SEEK_SET), 0);
    ASSERT_EQ(std::fputc('X', f.get()), 'X');
    ASSERT_EQ(fseeko(f.get(), 0, SEEK_END), 0);
    EXPECT_EQ(ftello(f.get()), 6);
    ASSERT_EQ(f.Close(), 0);
  }
  EXPECT_EQ(ReadFileOrEmpty(path), std::string("\0\0\0\0abXdef", 10));
  File in = OpenFromOffset(path, "rb", 4);
  char back[8] = {};
  ASSERT_EQ(std::fread(back, 1, sizeof back, in.get()), 6u);
  EXPECT_STREQ(back, "abXdef");
  File behind = OpenWriteBehind(t / "behind.tmp", 3);
  ASSERT_TRUE(behind);
  ASSERT_EQ(std::fputs("xyz", behind.get()), 1);
  ASSERT_EQ(behind.Close(), 0);
  EXPECT_EQ(ReadFileOrEmpty(t / "behind.tmp"), std::string("\0\0\0xyz", 6));
  EXPECT_FALSE(OpenFromOffset(t / "missing", "rb", 4));
  EXPECT_FALSE(OpenFromOffset(path, "ab", 4));
}

// A finished work file takes the place of the central file in one step, with the bits of
// the file it replaces.
TEST(FsFile, AWorkFileIsPutInPlaceOfTheTarget) {
  TempFolder t;
  ASSERT_TRUE(WriteFile(t / "target", "old"));
  ASSERT_EQ(chmod((t / "target").c_str(), 0640), 0);
  ASSERT_TRUE(WriteFile(t / "work", "new"));
  ASSERT_TRUE(PutWorkFileInPlace(t / "work", t / "target"));
  EXPECT_EQ(ReadFileOrEmpty(t / "target"), "new");
  EXPECT_FALSE(Exists(t / "work"));
  struct stat st;
  ASSERT_EQ(stat((t / "target").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_TRUE(WriteFile(t / "work", "newer"));
  EXPECT_FALSE(PutWorkFileInPlace(t / "work", t / "no/such/target"));
  EXPECT_TRUE(Exists(t / "work"));
}

TEST(FsList, PatternsMatchCaseBlindAndSortByName) {
  TempFolder t;
  for (const char* name : {"a.jww", "B.JWW", "c.dxf", "noext", "ab.txt", "表.jww", ".hidden"}) {
    ASSERT_TRUE(WriteFile(t / name, "12345"));
  }
  ASSERT_TRUE(MakeFolder(t / "sub"));
  const std::string kHyo = Cp932Literal("表.jww");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case kCases[] = {
      {"*.*", {".hidden", "B.JWW", "a.jww", "ab.txt", "c.dxf", "noext", "sub", kHyo}},
      {"*", {".hidden", "B.JWW", "a.jww", "ab.txt", "c.dxf", "noext", "sub", kHyo}},
      {"*.jww", {"B.JWW", "a.jww", kHyo}},
      {"?.JwW", {"B.JWW", "a.jww", kHyo}},  // a double-byte character is one '?'
      {"??.jww", {}},
      {"A*", {"a.jww", "ab.txt"}},
      {"*b*", {"B.JWW", "ab.txt", "sub"}},
      {"NOEXT", {"noext"}},
      {"*.", {}},
      {"missing", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Names(List(t.path(), c.pattern)), c.names);
  }
  std::vector<Entry> entries = List(t.path(), "s*");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].is_folder);
  entries = List(t.path(), "c.dxf");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].is_folder);
  EXPECT_EQ(entries[0].size, 5u);
  errno = 0;
  EXPECT_TRUE(List(t / "nowhere", "*.*").empty());
  EXPECT_EQ(errno, ENOENT);
}

TEST(FsFolders, FilesAndFoldersAreMadeQueriedRenamedAndRemoved) {
  TempFolder t;
  const std::string folder = t / Cp932Literal("能");
  ASSERT_TRUE(MakeFolder(folder));
  EXPECT_FALSE(MakeFolder(folder));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(IsFolder(folder));
  EXPECT_FALSE(IsFile(folder));
  ASSERT_TRUE(WriteCp932File(folder + "/a.txt", "abc"));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (t / "能/a.txt").c_str(), times, 0), 0);
  Entry e;
  ASSERT_TRUE(Stat(folder + "/A.TXT", &e));
  EXPECT_EQ(e.name, "A.TXT");
  EXPECT_EQ(e.size, 3u);
  EXPECT_EQ(e.write_time, 1'000'000'000);
  EXPECT_FALSE(e.is_folder);
  EXPECT_FALSE(Stat(folder + "/b.txt", &e));

  EXPECT_FALSE(RemoveFolder(folder));
  EXPECT_EQ(errno, ENOTEMPTY);
  ASSERT_TRUE(Rename(folder + "/A.TXT", folder + "/" + Cp932Literal("表.txt")));
  EXPECT_FALSE(Exists(folder + "/a.txt"));
  EXPECT_EQ(ReadCp932File(folder + "/" + Cp932Literal("表.txt")), "abc");
  ASSERT_TRUE(Remove(folder + "/" + Cp932Literal("表.txt")));
  EXPECT_FALSE(Remove(folder + "/" + Cp932Literal("表.txt")));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(RemoveFolder(folder));
  EXPECT_FALSE(Exists(folder));
}

TEST(FsFolders, CurrentFolderIsCp932WithTrailingSlash) {
  TempFolder t;
  const std::string before = CurrentFolder();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(MakeFolder(t / Cp932Literal("ソ")));
  ASSERT_TRUE(ChangeFolder(t / Cp932Literal("ソ")));
  EXPECT_EQ(CurrentFolder(), t / Cp932Literal("ソ") + "/");
  EXPECT_FALSE(ChangeFolder(t / "missing"));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(ChangeFolder(before));
  EXPECT_EQ(CurrentFolder(), before);
  ASSERT_TRUE(ChangeFolder("/"));
  EXPECT_EQ(CurrentFolder(), "/");
  ASSERT_TRUE(ChangeFolder(before));
}

TEST(FsFolders, FreeSpaceAndErrorText) {
  TempFolder t;
  EXPECT_GT(FreeSpace(t.path()), 0u);
  EXPECT_EQ(FreeSpace(t / "missing"), 0u);
  EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(ErrorText(99999), "Unknown error 99999");
}

TEST(FsFile, CloseReportsWhatDidNotReachTheFile) {
  File full = File::Open("/dev/full", "wb");
  ASSERT_TRUE(full);
  std::fputs("lost", full.get());
  errno = 0;
  EXPECT_EQ(full.Close(), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(full.Close(), 0);  // already closed

  TempFolder t;
  File text = File::Open(t / "a.txt", "wt");
  ASSERT_TRUE(text);
  // Streams are not inherited by the programs the suite starts.
  EXPECT_TRUE(fcntl(fileno(text.get()), F_GETFD) & FD_CLOEXEC);
  std::fputs("line\r\n", text.get());
  EXPECT_EQ(text.Close(), 0);
  EXPECT_EQ(ReadFileOrEmpty(t / "a.txt"), "line\r\n");
  errno = 0;
  EXPECT_FALSE(File::Open(t / "a.txt", "x"));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(File::Open(t / "missing.txt", "rb"));
  EXPECT_EQ(errno, ENOENT);
}

struct Split {
  const char* path;  // UTF-8 here, CP932 in the call
  const char* folder;
  const char* name;
  const char* ext;
};

// Copies start where each stream stands (the source read ahead, the destination with
// bytes still buffered), and both streams stand behind the copy after it. Between a
// tmpfs and the test folder the system may refuse to copy, and read and write take over.
TEST(FsFile, CopyStreamBytesStartsAndEndsAtTheStreamPositions) {
  TempFolder t;
  std::string source;
  for (int i = 0; i < 300000; ++i) source += static_cast<char>('a' + i % 26);
  const std::string in_path = t / "in.bin";
  ASSERT_TRUE(WriteFile(in_path, source));
  const bool shm = access("/dev/shm", W_OK) == 0;
  const std::string shm_path = "/dev/shm/ordavin-copy-" + std::to_string(getpid());
  if (shm) {
    ASSERT_TRUE(WriteFile(shm_path, source));
  }
  const struct {
    bool from_shm;
    int64_t count;  // -1: to the end
    bool ok;
  } cases[] = {
      {false, 1000, true}, {false, -1, true}, {false, 200000, true}, {false, 299996, false},
      {true, 1000, true},  {true, -1, true},  {true, 299996, false},
  };
  for (const auto& c : cases) {
    if (c.from_shm && !shm) continue;
    SCOPED_TRACE(::testing::Message() << c.from_shm << " " << c.count);
    File from = File::Open(c.from_shm ? shm_path : in_path, "rb");
    File to = File::Open(t / "out.bin", "w+b");
    ASSERT_TRUE(from && to);
    char head[5];
    ASSERT_EQ(std::fread(head, 1, 5, from.get()), 5u);  // the stream reads far ahead
    ASSERT_EQ(std::fwrite("HEAD", 1, 4, to.get()), 4u);  // still in the stream buffer
    errno = 0;
    EXPECT_EQ(CopyStreamBytes(from.get(), to.get(), c.count), c.ok);
    const size_t copied = c.ok ? (c.count < 0 ? source.size() - 5 : c.count) : source.size() - 5;
    if (!c.ok) {
      EXPECT_EQ(errno, EIO);
    }
    EXPECT_EQ(ftello(from.get()), static_cast<off_t>(5 + copied));
    ASSERT_EQ(std::fwrite("TAIL", 1, 4, to.get()), 4u);
    ASSERT_EQ(to.Close(), 0);
    EXPECT_EQ(ReadFileOrEmpty(t / "out.bin"), "HEAD" + source.substr(5, copied) + "TAIL");
  }
  if (shm) unlink(shm_path.c_str());
}

// A write-behind stream behaves as a plain "w+b" stream: records appended, one rewritten in
// place, reads and seeks to the end between the writes, all seen by the next read.
TEST(FsFile, WriteBehindStreamReadsWhatWasWritten) {
  TempFolder t;
  ASSERT_TRUE(WriteFile(t / "work.tmp", "old contents"));
  File f = OpenWriteBehind(t / "work.tmp");
  ASSERT_TRUE(f);
  std::vector<char> buffer(4096);
  setvbuf(f.get(), buffer.data(), _IOFBF, buffer.size());
  std::string expected;
  char record[100];
  for (int i = 0; i < 2000; ++i) {
    std::memset(record, 'a' + i % 26, sizeof record);
    ASSERT_EQ(std::fwrite(record, sizeof record, 1, f.get()), 1u);
    expected.append(record, sizeof record);
    if (i % 500 == 499) {
      // Back to an earlier record, read it, rewrite it, and on at the end.
      const long at = (i / 2) * 100L;
      ASSERT_EQ(fseeko(f.get(), at, SEEK_SET), 0);
      ASSERT_EQ(std::fread(record, sizeof record, 1, f.get()), 1u);
      EXPECT_EQ(std::string(record, 5), expected.substr(at, 5));
      std::memset(record, '#', sizeof record);
      ASSERT_EQ(fseeko(f.get(), at, SEEK_SET), 0);
      ASSERT_EQ(std::fwrite(record, sizeof record, 1, f.get()), 1u);
      expected.replace(at, sizeof record, record, sizeof record);
      ASSERT_EQ(fseeko(f.get(), 0, SEEK_END), 0);
      EXPECT_EQ(ftello(f.get()), static_cast<off_t>(expected.size()));
    }
  }
  ASSERT_EQ(fseeko(f.get(), 0, SEEK_SET), 0);
  std::string back(expected.size(), '\0');
  ASSERT_EQ(std::fread(back.data(), 1, back.size(), f.get()), back.size());
  EXPECT_EQ(back, expected);
  ASSERT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadFileOrEmpty(t / "work.tmp"), expected);
}

// A write that fails behind the stream (here past the file-size limit) makes Close() fail.
TEST(FsFile, WriteBehindStreamReportsAFailedWriteAtClose) {
  TempFolder t;
  File f = OpenWriteBehind(t / "work.tmp");
  ASSERT_TRUE(f);
  int rc, err;
  {
    plat::testing::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.ok());
    const std::string block(256 * 1024, 'x');
    std::fwrite(block.data(), 1, block.size(), f.get());
    rc = f.Close();
    err = errno;
  }
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(err, EFBIG);
}

TEST(FsPath, SplitPathTable) {
  const Split kSplits[] = {
      {"", "", "", ""},
      {"/home/u/a.jww", "/home/u/", "a", ".jww"},
      {"a.b.c", "", "a.b", ".c"},
      {"dir.d/noext", "dir.d/", "noext", ""},
      {".profile", "", ".profile", ""},
      {"w/.profile.txt", "w/", ".profile", ".txt"},
      {"/x/..", "/x/", "..", ""},
      {"name.", "", "name", "."},
      {"folder/", "folder/", "", ""},
      {"表ソ.jww", "", "表ソ", ".jww"},  // trail bytes 0x5C are no separators
      {"/図面/能.dxf", "/図面/", "能", ".dxf"},
      {"a\\b.txt", "", "a\\b", ".txt"},
  };
  for (const Split& s : kSplits) {
    SCOPED_TRACE(s.path);
    const std::string path = Cp932Literal(s.path);
    PathParts parts = SplitPath(path);
    EXPECT_EQ(parts.drive, "");
    EXPECT_EQ(parts.folder, Cp932Literal(s.folder));
    EXPECT_EQ(parts.name, Cp932Literal(s.name));
    EXPECT_EQ(parts.ext, Cp932Literal(s.ext));
    EXPECT_EQ(JoinPath(parts), path);
  }
  EXPECT_EQ(JoinPath({"", "dir", "n", "txt"}), "dir/n.txt");
}

}  // namespace
}  // namespace plat::fs
