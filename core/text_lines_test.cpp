/*
 * Drives the line reader and the file helpers through real files in a temporary folder and checks
 * what lands in QxTextLines, in the caller's buffers and on disk. A reader test resets the shared
 * state, points CurrentTextFile at a file it opened itself, sets the mode and then reads, in that
 * order, because the reader takes its input and mode from that state. Tests that raise a question
 * queue the answer first, since the call asks and returns in one go, and then look at what was
 * shown.
 */
#include "core/text_lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::TempFolder;
using plat::testing::Ui;

// Reads `bytes` through ReadTextLine in `mode` (or ReadCrLfLine when mode is 0) and returns
// the results as "line" for 1 and "<EOF>" for -1, up to the first -1.
std::vector<std::string> ReadAll(const std::string& bytes, int mode, int max_length = 4096) {
  TempFolder dir;
  plat::testing::WriteFile(dir / "f.txt", bytes);
  // The reset comes first, as it would undo the file and mode set below. With mode 0 LineEndMode
  // stays as the reset leaves it.
  ResetTextLineState();
  plat::fs::File f = plat::fs::File::Open(dir / "f.txt", "rb");
  QxTextLines.CurrentTextFile = f.get();
  if (mode) QxTextLines.LineEndMode = mode;
  std::vector<std::string> out;
  // The cap ends the loop for a mode that never returns -1.
  for (int i = 0; i < 100; ++i) {
    int r = mode ? ReadTextLine(max_length) : ReadCrLfLine();
    if (r == -1) {
      EXPECT_STREQ(QxTextLines.TextLineBuffer, "EOF");
      out.push_back("<EOF>");
      break;
    }
    EXPECT_EQ(r, 1);
    out.push_back(QxTextLines.TextLineBuffer);
  }
  // The shared pointer is cleared while `f` is still open, so it never outlives the handle. `f` is
  // then closed before `dir` goes, as locals are destroyed in reverse order.
  QxTextLines.CurrentTextFile = nullptr;
  ResetTextLineState();
  return out;
}

using Lines = std::vector<std::string>;

TEST(TextLines, ReadsUnderEveryLineEndMode) {
  struct Case {
    const char* what;
    std::string bytes;
    int mode;  // 0: ReadCrLfLine
    Lines expected;
  } cases[] = {
      {"CR LF", "AB\r\nCD\r\n", 1, {"AB", "CD", "<EOF>"}},
      {"CR LF, last line unterminated", "AB\r\nCD", 1, {"AB", "<EOF>"}},
      {"CR LF mode drops any byte after CR", "AB\rxCD\r\n", 1, {"AB", "CD", "<EOF>"}},
      {"CR: the LF stays", "AB\r\nCD\r\n", 2, {"AB", "\nCD", "<EOF>"}},
      {"LF", "AB\nCD\n", 3, {"AB", "CD", "<EOF>"}},
      {"LF keeps a CR", "AB\r\nCD\n", 3, {"AB\r", "CD", "<EOF>"}},
      {"CR after a header", "AB\rCD\r", 4, {"AB", "CD", "<EOF>"}},
      {"empty lines are lines", "\r\n\r\nX\r\n", 1, {"", "", "X", "<EOF>"}},
      {"ReadCrLfLine takes the last line", "AB\r\nCD", 0, {"AB", "CD", "<EOF>"}},
      {"ReadCrLfLine stops at an empty line", "A\r\n\r\nB\r\n", 0, {"A", "<EOF>"}},
      {"empty file", "", 1, {"<EOF>"}},
  };
  // An unterminated "CD" separates the two readers: ReadTextLine overwrites it with "EOF" and
  // returns -1, while ReadCrLfLine delivers it and reports the end on the next call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(c.bytes, c.mode), c.expected);
  }
}

// An empty first entry means the call returned 1 with an empty buffer; a -1 would have put "<EOF>"
// there.
TEST(TextLines, AnUnknownModeReadsNothing) {
  EXPECT_EQ(ReadAll("AB\r\n", 0 + 7).front(), "");
}

// The limit counts the NUL: of 5000 bytes 4095 are kept, and the other 905 are skipped up to the
// line end, so they don't turn up as a line of their own. Likewise a max_length of 4 leaves "abc".
TEST(TextLines, LongLinesKeepTheirStartAndTheNextLineFollows) {
  std::string bytes = std::string(5000, 'x') + "\r\nnext\r\n";
  Lines lines = ReadAll(bytes, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(4095, 'x'));
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(ReadAll("abcdef\r\n", 1, 4)[0], "abc");
}

// Lines are found in what the stream has read ahead, a buffer at a time: line ends, the
// byte after a CR and the cut of long lines must come out alike wherever a buffer ends.
TEST(TextLines, LinesAcrossTheStreamsBufferEndsReadAsAnyOther) {
  std::string bytes;
  Lines expected_crlf, expected_lf;
  for (size_t i = 0; bytes.size() < 40000; ++i) {
    // Lengths around the 4 KiB buffer and its divisors, and lines longer than kept.
    const size_t length = i % 7 == 6 ? 4090 + i % 13 : (i * 37) % 61;
    // The letter changes with each line, so a line delivered twice or skipped differs from its
    // neighbour even at equal length. For i = 6 the length is 4096: both modes keep 4095 letters,
    // and the CR that LF mode would keep falls beyond the cut. For i = 13 it is 4090, and LF mode
    // delivers 4091 bytes with the CR.
    const std::string line(length, static_cast<char>('a' + i % 26));
    bytes += line + "\r\n";
    expected_crlf.push_back(line.substr(0, kTextLineSize - 1));
    expected_lf.push_back((line + "\r").substr(0, kTextLineSize - 1));
  }
  for (int mode : {kLineEndCrLf, kLineEndLf}) {
    SCOPED_TRACE(mode);
    TempFolder dir;
    plat::testing::WriteFile(dir / "f.txt", bytes);
    ResetTextLineState();
    plat::fs::File f = plat::fs::File::Open(dir / "f.txt", "rb");
    QxTextLines.CurrentTextFile = f.get();
    QxTextLines.LineEndMode = mode;
    const Lines& expected = mode == kLineEndCrLf ? expected_crlf : expected_lf;
    for (const std::string& line : expected) {
      // Asserting stops at the first wrong line; once the reader is out of step the later ones
      // would fail too.
      ASSERT_EQ(ReadTextLine(kTextLineSize), 1);
      ASSERT_EQ(QxTextLines.TextLineBuffer, line);
    }
    EXPECT_EQ(ReadTextLine(kTextLineSize), -1);
    QxTextLines.CurrentTextFile = nullptr;
    ResetTextLineState();
  }
}

TEST(TextLines, TheBufferIsClearBehindEachLine) {
  TempFolder dir;
  plat::testing::WriteFile(dir / "f.txt", "LONGLINE\r\nab\r\n");
  ResetTextLineState();
  plat::fs::File f = plat::fs::File::Open(dir / "f.txt", "rb");
  QxTextLines.CurrentTextFile = f.get();
  ASSERT_EQ(ReadTextLine(4096), 1);
  QxTextLines.TextLineBuffer[4] = '\0';  // a caller splits the line in place
  ASSERT_EQ(ReadTextLine(4096), 1);
  // After the split the buffer holds "LONG", a NUL, "INE" and a NUL. Clearing only as far as
  // strlen reaches would leave "INE" at bytes 5 to 7 behind "ab"; DirtyBytes remembers the full 9.
  for (size_t i = 2; i < 20; ++i) EXPECT_EQ(QxTextLines.TextLineBuffer[i], '\0') << i;
  QxTextLines.CurrentTextFile = nullptr;
}

TEST(FileUtilities, PathTextOperations) {
  struct Case {
    const char* what;
    void (*op)(char*);
    const char* in;
    const char* out;
  } cases[] = {
      {"trailing separators", StripTrailingBackslashes, "/work//", "/work"},
      {"a lone separator stays", StripTrailingBackslashes, "/", "/"},
      {"directory stripped", StripDirectory, "/a/b/name.dxf", "name.dxf"},
      {"one-letter name stays", StripDirectory, "/a/b/x", "/a/b/x"},
      {"dots and blanks of the name", SanitizeFileName, "/a.b/my file.v2.dxf",
       "/a.b/my_file_v2.dxf"},
      {"double-byte name with trail 0x5C", SanitizeFileName, "/d/\x95\x5C x.jww",
       "/d/\x95\x5C_x.jww"},
  };
  // In the double-byte case 0x5C is the second half of a character, not a backslash, so it must
  // pass unchanged while the blank after it becomes '_'. Only dots of the name before its
  // extension are replaced, not those of folders.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char buf[260];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    c.op(buf);
    EXPECT_STREQ(buf, c.out);
  }
  char ext[260];
  // The dot in the folder "b.c" must not count as the start of an extension; the result keeps its
  // own dot and case.
  GetExtension("/a/b.c/name.DXF", ext);
  EXPECT_STREQ(ext, ".DXF");
  GetExtension("/a/b.c/name", ext);
  EXPECT_STREQ(ext, "");
}

TEST(FileUtilities, ExistenceSizeAndTime) {
  TempFolder dir;
  plat::testing::WriteFile(dir / "a.dxf", "12345");
  EXPECT_EQ(FileExists((dir / "a.dxf").c_str()), 1);
  EXPECT_EQ(FileExists((dir / "A.DXF").c_str()), 1);  // names are found case-blind
  EXPECT_EQ(FileExists(dir.path().c_str()), 0);        // a folder is not a file
  EXPECT_EQ(FileExists((dir / "none").c_str()), 0);
  EXPECT_EQ(PathExists(dir.path().c_str()), 0);
  EXPECT_EQ(PathExists((dir / "none").c_str()), -1);
  // A pattern works as well as a path, and one that matches nothing gives 0.
  EXPECT_EQ(GetFileSizeByFind((dir / "*.dxf").c_str()), 5u);
  EXPECT_EQ(GetFileSizeByFind((dir / "*.jww").c_str()), 0u);
  EXPECT_GT(GetFileWriteTime((dir / "a.dxf").c_str()), 0u);
}

TEST(FileUtilities, ConfirmOverwriteAsksOnlyForExistingFiles) {
  TempFolder dir;
  EXPECT_EQ(ConfirmOverwrite((dir / "new.dxf").c_str()), 0);
  EXPECT_TRUE(Ui().shown().empty());
  plat::testing::WriteFile(dir / "old.dxf", "x");
  Ui().PushAnswer(plat::ui::kIdNo);
  EXPECT_EQ(ConfirmOverwrite((dir / "old.dxf").c_str()), -1);
  Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(ConfirmOverwrite((dir / "old.dxf").c_str()), 0);
  // Two questions for three calls: the new file raised none.
  ASSERT_EQ(Ui().shown().size(), 2u);
  EXPECT_EQ(Ui().shown()[0].text, dir / "old.dxf" + "\n\nを上書きしますか？");
  EXPECT_EQ(Ui().shown()[0].icon, plat::ui::Icon::kNone);
}

TEST(FileUtilities, ConfirmCreateFolder) {
  TempFolder dir;
  std::string cwd = plat::fs::CurrentFolder();
  std::string target = dir / "made";
  // Declining leaves no folder, and that is a failure for the caller.
  bool declined = false;
  Ui().PushAnswer(plat::ui::kIdNo);
  EXPECT_EQ(ConfirmCreateFolder(target.c_str(), &declined), -1);
  EXPECT_TRUE(declined);
  EXPECT_FALSE(plat::fs::IsFolder(target));
  Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(ConfirmCreateFolder(target.c_str()), 0);
  EXPECT_TRUE(plat::fs::IsFolder(target));
  EXPECT_EQ(Ui().shown().back().text, target + "を作成しました。");
  EXPECT_EQ(ConfirmCreateFolder(target.c_str()), 0);  // exists: no question
  // The parent folders are missing, so creation fails in spite of the Yes.
  std::string deep = dir / "no/such/level";
  Ui().PushAnswer(plat::ui::kIdYes);
  // `declined` is still true from the first question, so the call itself has to set it to false
  // for a failure that was not a No.
  EXPECT_EQ(ConfirmCreateFolder(deep.c_str(), &declined), -1);
  EXPECT_FALSE(declined);
  EXPECT_EQ(Ui().shown().back().text, deep + "を作成できませんでした。");
  // Testing whether a folder can be entered must not leave the process inside it.
  EXPECT_EQ(plat::fs::CurrentFolder(), cwd);
}

TEST(FileUtilities, BrowseForFolderReplacesTheTextOnlyWhenChosen) {
  plat::headless::HeadlessDialogs dialogs;
  char folder[260] = "/start";
  dialogs.AnswerFolder(std::nullopt);
  EXPECT_EQ(BrowseForFolder(folder, "\x8C\x9F"), 0);
  EXPECT_STREQ(folder, "/start");
  // The last byte is 0x5C, the trail of a double-byte character, and must not be cut off as a
  // separator.
  dialogs.AnswerFolder(std::string("/chosen/\x95\x5C"));
  EXPECT_NE(BrowseForFolder(folder, "title"), 0);
  EXPECT_STREQ(folder, "/chosen/\x95\x5C");
}

TEST(FileUtilities, DeleteAllFilesOnlyInTheConverterFolders) {
  TempFolder dir;
  ResetFolderState();
  // WorkFolder is shared state, set here for this test and put back by the reset at the end.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", dir.path().c_str());
  std::string in = dir / "temp$TFC_i$";
  ASSERT_TRUE(plat::fs::MakeFolder(in));
  EXPECT_EQ(DeleteAllFilesInFolder(in.c_str()), 0);
  plat::testing::WriteFile(in + "/one.dxf", "1");
  plat::testing::WriteFile(in + "/two.dwg", "2");
  plat::testing::WriteFile(in + "/ab", "short names are left");
  // The result counts deleted files, so "ab" is not in it. An empty folder gives 0, a missing or
  // refused one -1.
  EXPECT_EQ(DeleteAllFilesInFolder((in + "/").c_str()), 2);
  EXPECT_FALSE(plat::fs::Exists(in + "/one.dxf"));
  EXPECT_TRUE(plat::fs::Exists(in + "/ab"));
  EXPECT_EQ(DeleteAllFilesInFolder((dir / "temp$missing").c_str()), -1);
  // Any other folder is refused and keeps its files.
  std::string other = dir / "mine";
  ASSERT_TRUE(plat::fs::MakeFolder(other));
  plat::testing::WriteFile(other + "/keep.jww", "k");
  EXPECT_EQ(DeleteAllFilesInFolder(other.c_str()), -1);
  EXPECT_EQ(DeleteAllFilesInFolder(dir.path().c_str()), -1);
  EXPECT_TRUE(plat::fs::Exists(other + "/keep.jww"));
  ResetFolderState();
}

TEST(FileUtilities, CopiesAreWholeOrNothing) {
  TempFolder dir;
  std::string data(200000, '\0');
  // As 7 is odd, the bytes run through all 256 values, NUL, CR and LF among them, so a text-mode
  // copy or one that stops at a NUL would show. The length is no multiple of 4096, which leaves a
  // partial block at the end.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  plat::testing::WriteFile(dir / "src.bin", data);
  EXPECT_EQ(CopyFileBytes(1, (dir / "src.bin").c_str(), (dir / "dst.bin").c_str()), 0);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(dir / "dst.bin"), data);

  EXPECT_EQ(CopyFileBytes(0, (dir / "none").c_str(), (dir / "x").c_str()), -1);
  EXPECT_EQ(Ui().shown().back().text, "コピー失敗(in_fp)" + dir / "none");
  // The source is fine here but the folder "no" does not exist, so the message names the
  // destination.
  EXPECT_EQ(CopyFileBytes(0, (dir / "src.bin").c_str(), (dir / "no/x").c_str()), -1);
  EXPECT_EQ(Ui().shown().back().text, "コピー失敗(out_fp)" + dir / "no/x");

  plat::testing::WriteFile(dir / "my drawing.dxf", "dxf");
  char out[260];
  EXPECT_EQ(CopyToBlankFreeName((dir / "my drawing.dxf").c_str(), out), 1);
  EXPECT_EQ(std::string(out), dir / "my_drawing.dxf");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(out), "dxf");
  // A name without blanks returns 0 and hands back the path as it came; "plain.dxf" was never
  // written, so no file is needed for this.
  EXPECT_EQ(CopyToBlankFreeName((dir / "plain.dxf").c_str(), out), 0);
  EXPECT_EQ(std::string(out), dir / "plain.dxf");
}

}  // namespace
