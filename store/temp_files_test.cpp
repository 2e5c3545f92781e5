/*
 * Runs the cleanup and the two header functions on real files in temporary work and program
 * folders. Each test prepares files or assembles a small drawing, calls the function, then looks
 * at what is on disk and at the messages shown.
 */
#include "store/temp_files.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "store/test_support.h"

namespace store_test {
namespace {

class TempFilesTest : public StoreTest {
 protected:
  void Touch(const std::string& path) { ASSERT_TRUE(plat::testing::WriteFile(path, "x")); }
};

TEST_F(TempFilesTest, DeletesTheWorkFilesAndKeepsTheDrawing) {
  // These are the table's names that belong to the work folder; "$QX_SUM$.TMP" is created
  // separately in the program folder.
  const char* work_files[] = {"$JW_LAY$.TMP", "$QX_REN$.TMP", "$QX_LIN$.TMP", "$QX_LAY$.TMP",
                              "$QX_BRO$.TMP", "$QX_BDA$.TMP", "$QX_DIM$.TMP", "$QX_STR$.TMP",
                              "$QX_SUB$.TMP", "$IND_B$.TMP",  "$QX_FON$.TMP", "$QX_REF$.TMP"};
  for (const char* f : work_files) Touch(work_ / f);
  Touch(work_ / "Mirk.CFG");
  Touch(program_ / "$QX_SUM$.TMP");
  Touch(program_ / "$QX_DAT$.QOV");
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "JwwBmp"));
  Touch(work_ / "JwwBmp/pic1.bmp");
  Touch(work_ / "JwwBmp/photo.jpg");
  // Matches none of the picture patterns, so it survives and also keeps "JwwBmp" from being
  // removed.
  Touch(work_ / "JwwBmp/ab");  // not a picture
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "temp$TFC_i$"));
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "temp$TFC_o$"));
  Touch(work_ / "temp$TFC_o$/left.dxf");  // a folder with files stays

  DeleteTempFiles();
  for (const char* f : work_files) EXPECT_FALSE(plat::fs::Exists(work_ / f)) << f;
  EXPECT_FALSE(plat::fs::Exists(program_ / "$QX_SUM$.TMP"));
  EXPECT_FALSE(plat::fs::Exists(work_ / "JwwBmp/pic1.bmp"));
  EXPECT_FALSE(plat::fs::Exists(work_ / "JwwBmp/photo.jpg"));
  EXPECT_TRUE(plat::fs::Exists(work_ / "JwwBmp/ab"));
  EXPECT_TRUE(plat::fs::Exists(program_ / "$QX_DAT$.QOV"));
  EXPECT_TRUE(plat::fs::Exists(work_ / "Mirk.CFG"));
  EXPECT_FALSE(plat::fs::Exists(work_ / "temp$TFC_i$"));
  EXPECT_TRUE(plat::fs::Exists(work_ / "temp$TFC_o$"));
  // Cleanup stays silent even though one converter folder could not be removed.
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TempFilesTest, InstructionDrawingIsSavedFromTheWorkFolder) {
  struct Case {
    const char* source;
    bool moved;
  } cases[] = {{"/p/mirk_hlp.jwc", true}, {"/p/$QX_DAT$.QOV", true}, {"/p/plan.jww", false}};
  for (const Case& c : cases) {
    Drawing d;
    d.entities = {Entity(kEntLine)};
    d.WriteFiles();
    // The path has to be in the buffer before assembly, which puts it into the file; make_cur_path
    // reads it back from there.
    std::strcpy(QxRecordBuffers.header.source_path, c.source);
    ASSERT_EQ(AssembleDrawingFile(1), 0);
    make_cur_path();
    plat::fs::PathParts parts = plat::fs::SplitPath(c.source);
    // For "/p/mirk_hlp.jwc" the result is the work folder plus "mirk_hlp.jwc", with the lower case
    // kept. The third source matches neither name and stays as it was.
    std::string expected = c.moved ? work_.path() + parts.name + parts.ext : c.source;
    EXPECT_EQ(std::string(HeaderOnDisk().source_path), expected);
  }
  std::strcpy(QxFolders.ProgramFolder, "/nonexistent/");
  make_cur_path();
  // Exactly one message also proves that the three cases above reported nothing.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "/nonexistent/$QX_DAT$.QOV をオープンできない(make_cur_path)");
}

TEST_F(TempFilesTest, HeaderRewrite) {
  Drawing d;
  d.entities = {Entity(kEntLine)};
  ASSERT_EQ(d.Assemble(), 0);
  QxRecordBuffers.header.scale = 250;
  // The buffer now holds scale 250 and the file 1, so the value on disk tells whether a write took
  // place.
  QxDrawingMode.QxDisplayMode = 1;  // thumbnails: nothing written
  HedRewrite();
  EXPECT_EQ(HeaderOnDisk().scale, 1);
  QxDrawingMode.QxDisplayMode = 0;
  HedRewrite();
  EXPECT_EQ(HeaderOnDisk().scale, 250);

  // A header of another drawing would make the file's counts wrong: refused.
  const std::string before = CentralBytes();
  // The file counts one entity, so zero makes the section tables differ. Comparing all bytes shows
  // that the refusal left the whole file unchanged, not just its header.
  QxRecordBuffers.header.entity_count = 0;
  HedRewrite();
  EXPECT_EQ(CentralBytes(), before);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("(HedRewrite)"), std::string::npos);

  std::strcpy(QxFolders.ProgramFolder, "/nonexistent/");
  HedRewrite();
  // The buffer's entity count is still wrong here, but opening fails before the tables are
  // compared, so the open error appears. It is the last message because the earlier refusal is
  // still in the list.
  EXPECT_EQ(Shown().back(), "/nonexistent/$QX_DAT$.QOV をオープンできない(HedRewrite)");
}

}  // namespace
}  // namespace store_test
