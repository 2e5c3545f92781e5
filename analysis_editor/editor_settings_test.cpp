// Taldrin.CFG, _QOV_.CSV and $J_KOU$.TMP in Taldrin's own folder.
#include "analysis_editor/editor_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "analysis_editor/editor_font_file.h"
#include "analysis_editor/editor_test_support.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;

TEST(EditorSettingsTest, FirstStartWritesTheFilesInItsOwnFolder) {
  // Without the settings file the read takes the path of a first start, which writes the defaults
  // and builds the dictionary and the index.
  plat::fs::Remove(EditorFilePath("Taldrin.CFG"));
  ReadEditorSettings();
  EXPECT_NE(EditorStartFolder().find("/Ordavin/Taldrin/"), std::string::npos);
  const std::string cfg = ReadFileOrEmpty(EditorFilePath("Taldrin.CFG"));
  // The leading line end pins the key to the start of its line, and the blanks show that the value
  // is exactly 1.
  EXPECT_NE(cfg.find("\r\nKHO=1           "), std::string::npos);
  EXPECT_NE(cfg.find("\r\nTMM=1 (MS-DOS=1  MAC=2  UNIX=3)"), std::string::npos);
  const std::string csv = ReadFileOrEmpty(EditorFilePath("_QOV_.CSV"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 279);
  // Twelve blanks and four bytes of text make 16, the longest comment an index record can hold
  // with its zero byte.
  EXPECT_NE(csv.find("ENDSEC," + std::string(12, ' ') + plat::text::Cp932Literal("終了") + "\r\n"),
            std::string::npos);
  const std::string index = ReadFileOrEmpty(EditorFilePath("$J_KOU$.TMP"));
  // 279 entries and the header record, 38 bytes each.
  ASSERT_EQ(index.size(), 38u * 280);
  int32_t count, first_plain;
  std::memcpy(&count, index.data(), 4);
  std::memcpy(&first_plain, index.data() + 4, 4);
  EXPECT_EQ(count, 279);
  // Counted from 1: the 216 names before this entry begin with '$'.
  EXPECT_EQ(first_plain, 217);
  ItemIndex read;
  ASSERT_TRUE(ReadItemIndex(&read));
  // entries[15] is record 16 of the file, since the header is not among the entries.
  EXPECT_EQ(read.entries[15].comment, plat::text::Cp932Literal("線の太さ初期値"));
  EXPECT_EQ(read.entries[201].comment, "CELWEIGHT");
}

TEST(EditorSettingsTest, KeyLinesAreReadAndCheckedTheLaterWinning) {
  taldrin_test::FreshSettings();
  const std::string text =
      "KED=1\r\nKK3=\"\"\r\nFHS=\"abcdefghijk\"\r\nKKS=1 first\r\nKKS=0 second\r\n"
      "TMM=7\r\nFSM=-1\r\nKM1=\"5\"\r\nKDE=13\r\nKTM=2\r\nXYZ=5\r\nKM2=\"~\"\r\n";
  // One text covers an empty item, a prefix over its limit, a key given twice, values out of range
  // and an unknown key, which must change nothing.
  ApplyEditorSettingsText(text);
  const EditorSettingsRecord& s = EditorSettings;
  EXPECT_EQ(s.KED, 1);
  EXPECT_EQ(s.KK[3], "");
  EXPECT_EQ(s.FHS, "abcdefgh");
  // Both KKS lines are valid; the second one wins, and the word behind each number is cut off at
  // the blank.
  EXPECT_EQ(s.KKS, 0);
  EXPECT_EQ(s.TMM, 1);   // out of range: the default
  EXPECT_EQ(s.FSM, 2);
  EXPECT_EQ(s.KM1, ':');  // a digit cannot be a mark
  EXPECT_EQ(s.KDE, 24);   // a line end cannot be the end code
  EXPECT_EQ(s.KTM, 2);
  EXPECT_EQ(s.KM2, '~');
  // What is written reads back the same.
  const EditorSettingsRecord before = s;
  ApplyEditorSettingsText(EditorSettingsText());
  // `s` refers to the global record itself, so the comparison needs the copy taken before the text
  // was applied again.
  EXPECT_EQ(s.KK[0], before.KK[0]);
  EXPECT_EQ(s.FTX, before.FTX);
  EXPECT_EQ(s.KM2, '~');
}

TEST(EditorSettingsTest, ForeignFilesAreNotRead) {
  taldrin_test::FreshSettings();
  // A settings file that is not text gives the defaults, written anew.
  ASSERT_TRUE(WriteFile(EditorFilePath("Taldrin.CFG"), std::string("KHO=0\x02\x03\x04", 9)));
  // Set to 0 in memory as well, so that the 1 below can only come from the defaults and not from a
  // value left over.
  EditorSettings.KHO = 0;
  ReadEditorSettings();
  EXPECT_EQ(EditorSettings.KHO, 1);
  EXPECT_NE(ReadFileOrEmpty(EditorFilePath("Taldrin.CFG")).find("KHO=1"), std::string::npos);
  // A Taldrin.CFG in the current folder (a drawing's folder) steers nothing.
  plat::testing::TempFolder drawings;
  ASSERT_TRUE(WriteFile(drawings / "Taldrin.CFG", "FSM=0\r\n"));
  const std::string previous = plat::fs::CurrentFolder();
  ASSERT_TRUE(plat::fs::ChangeFolder(drawings.path()));
  ReadEditorSettings();
  // The current folder belongs to the whole process, so it is put back before the tests that
  // follow.
  plat::fs::ChangeFolder(previous);
  EXPECT_EQ(EditorSettings.FSM, 2);
}

TEST(EditorSettingsTest, FontFileKeepsItsLayout) {
  EditorFontRecord f = DefaultEditorFont();
  // The face takes 13 bytes in CP932 and its zero byte, well within the 32 of the field.
  std::strcpy(f.face, plat::text::Cp932Literal("ＭＳ ゴシック").c_str());
  f.height = 240;
  f.effects = kFontBold;
  ASSERT_TRUE(WriteEditorFont(f));
  const std::string bytes = ReadFileOrEmpty(EditorFilePath("QOV_EDIT.JFN"));
  ASSERT_EQ(bytes.size(), 60u);
  // Read at offset 26, where the face begins; the 14 bytes include the closing zero.
  EXPECT_EQ(bytes.substr(26, 14), plat::text::Cp932Literal("ＭＳ ゴシック") + std::string(1, '\0'));
  EditorFontRecord back;
  ASSERT_TRUE(ReadEditorFont(&back));
  EXPECT_EQ(back.height, 240);
  // A damaged file is not taken.
  ASSERT_TRUE(WriteFile(EditorFilePath("QOV_EDIT.JFN"), bytes.substr(0, 59)));
  // One byte short of the record is enough for the file to be refused.
  EXPECT_FALSE(ReadEditorFont(&back));
}

}  // namespace
