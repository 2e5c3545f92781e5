/*
 * Runs WriteDxfFile from end to end and checks the sections of each dialect, the fixed BLOCKS and
 * OBJECTS text, the handle numbering, the messages, and what a finished or failed write leaves
 * behind. A test assembles a Drawing into the central file, sets the global template and settings,
 * calls the writer, and then reads back the output, the message boxes and the central file. During
 * a write the records are shifted and some settings replaced, so several tests check that these
 * are restored afterwards. The last test calls the rounding helper TrimDxfDecimals directly.
 */
#include "dxf/writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dxf/writer_output.h"
#include "dxf/writer_test_support.h"
#include "platform/sys/sys.h"

namespace dxf_writer_test {
namespace {

class WriteDxfFileTest : public WriterTest {
 protected:
  // Names of the files in the work folder (to find left-over temporary files).
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(work_.path())) {
      names.push_back(e.path().filename().string());
    }
    // A directory_iterator has no specified order; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WriteDxfFileTest, SectionsComeInOrderAndOnlyWhereTheDialectHasThem) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  struct Case {
    int32_t dialect;
    std::vector<std::string> sections;
  };
  const Case cases[] = {
      {kDxfGeneric, {"HEADER", "TABLES", "BLOCKS", "ENTITIES"}},
      {kDxfR12, {"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}},
      {kDxfR13, {"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}},
      {kDxf2000, {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}},
  };
  for (const Case& c : cases) {
    const std::string text = WriteText(d, c.dialect);
    std::vector<std::string> found;
    for (size_t pos = text.find("SECTION\n"); pos != std::string::npos;
         pos = text.find("SECTION\n", pos + 1)) {
      // "SECTION\n" is 8 characters long, so pos + 8 is the start of the group code line, and the
      // name begins after that line's end. In "SECTION\n2\nHEADER\n" with pos 0, the code is at 8,
      // its line end at 9 and the name at 10. Searching for the line end also copes with padded
      // codes such as "  2".
      const size_t name = text.find('\n', pos + 8) + 1;
      found.push_back(text.substr(name, text.find('\n', name) - name));
    }
    EXPECT_EQ(found, c.sections) << c.dialect;
    EXPECT_EQ(text.substr(text.size() - 13), "ENDSEC\n0\nEOF\n") << c.dialect;
  }
  // The generic dialect leaves out BLOCKS altogether when every block is exploded.
  UseDialect(kDxfGeneric);
  // Set after UseDialect, which would overwrite it, and followed by the WriteText that leaves the
  // template alone.
  Template().explode_blocks = 1;
  EXPECT_EQ(WriteText(d).find("BLOCKS"), std::string::npos);
}

TEST_F(WriteDxfFileTest, ObjectsAreTheFixedDictionaries) {
  Drawing d;
  // Fixed handles tie these objects together: C lists D and E, and E lists 13, the STANDARD
  // multiline style. A changed handle has to change in each place that points to it. The blanks in
  // front of some codes belong to the expected text.
  const std::string dictionaries =
      " 0\nSECTION\n  2\nOBJECTS\n"
      " 0\nDICTIONARY\n  5\nC\n100\nAcDbDictionary\n  3\nACAD_GROUP\n350\nD\n  3\n"
      "ACAD_MLINESTYLE\n350\nE\n";
  const std::string lines =
      "51\n90.0\n52\n90.0\n71\n2\n49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0.5\n62\n256\n6\nBYLAYER\n";
  EXPECT_EQ(
      SectionText(WriteText(d, kDxfR13), "OBJECTS"),
      dictionaries +
          " 0\nDICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n"
          " 0\nDICTIONARY\n  5\nE\n330\nC\n100\nAcDbDictionary\n  3\nSTANDARD\n350\n13\n"
          "0\nMLINESTYLE\n  5\n13\n330\nE\n100\nAcDbMlineStyle\n  2\nSTANDARD\n 70\n    0\n3\n\n"
          "62\n256\n" +
          lines + "0\nENDSEC\n");
  // This dialect adds empty reactor groups and a placeholder with handle 14, the one its layer
  // records name in group 390.
  EXPECT_EQ(SectionText(WriteText(d, kDxf2000), "OBJECTS"),
            dictionaries +
                " 0\nDICTIONARY\n  5\nD\n102\n{ACAD_REACTORS\n102\n}\n330\nC\n100\n"
                "AcDbDictionary\n"
                " 0\nDICTIONARY\n  5\nE\n102\n{ACAD_REACTORS\n102\n}\n330\nC\n100\n"
                "AcDbDictionary\n"
                "  3\nSTANDARD\n350\n13\n"
                "0\nMLINESTYLE\n  5\n13\n102\n{ACAD_REACTORS\n102\n}\n330\nE\n100\n"
                "AcDbMlineStyle\n  2\n"
                "STANDARD\n 70\n    0\n3\n\n62\n256\n" +
                lines + "0\nACDBPLACEHOLDER\n  5\n14\n102\n{ACAD_REACTORS\n102\n}\n0\nENDSEC\n");
}

TEST_F(WriteDxfFileTest, BlocksHoldModelPaperAndMarkerBlocks) {
  Drawing d;
  // The marker block contains the time of writing, so the clock is held at 2026-03-04 05:06 local
  // time. tm_mon counts from 0, hence 2 for March, and a tm_isdst of -1 leaves daylight saving to
  // mktime.
  plat::sys::SetClockForTests([] {
    std::tm t = {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_isdst = -1;
    return std::mktime(&t);
  });
  // The block handles depend on how many the tables used up before them, so they are masked here;
  // their numbering has its own test.
  const std::string blocks = MaskHandles(SectionText(WriteText(d, kDxf2000), "BLOCKS"));
  plat::sys::SetClockForTests(nullptr);
  // The three places take the Y position, the text and the tag. The four attributes are stacked
  // 2.0 apart, from 0.0 to 6.0.
  const std::string attribute =
      "0\nATTDEF\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n%s\n30\n0.0\n"
      "40\n1.0\n1\n%s\n100\nAcDbAttributeDefinition\n3\n\n2\n%s\n70\n8\n";
  EXPECT_EQ(
      blocks,
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*MODEL_SPACE\n70\n0\n"
      "10\n0.0\n20\n0.0\n30\n0.0\n3\n*MODEL_SPACE\n1\n\n"
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*PAPER_SPACE\n70\n0\n"
      "10\n0.0\n20\n0.0\n30\n0.0\n3\n*PAPER_SPACE\n1\n\n"
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n"
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n_ORDAVIN_\n70\n2\n"
      "10\n0.0\n20\n0.0\n30\n0.0\n3\n_ORDAVIN_\n1\n_ORDAVIN_\n" +
          FormatDxf(attribute, "0.0", "User:UnSettingUp", "USER") +
          FormatDxf(attribute, "2.0", "Date:26/03/04 05:06", "REVDATE") +
          FormatDxf(attribute, "4.0", "File:out.dxf", "FNAME") +
          FormatDxf(attribute, "6.0", "Ordavin Ver1.00", "VER") +
          "0\nENDBLK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n"
          "0\nENDSEC\n");
  // Written by this program and read back: no second marker.
  d.dxf_origin = 2;
  EXPECT_EQ(WriteText(d, kDxf2000).find("_ORDAVIN_"), std::string::npos);
}

TEST_F(WriteDxfFileTest, HandlesRunOnFromTheTablesThroughTheEntities) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2), Point(3, 3)};
  const std::string text = WriteText(d, kDxf2000);
  // Every handle (group 5, and 105 of the dimension styles) from TABLES on, in file order.
  std::vector<long> handles;
  // Starting at TABLES leaves out the header, where $HANDSEED also uses group 5 without being the
  // handle of an object.
  std::stringstream lines(text.substr(text.find("0\nSECTION\n2\nTABLES\n")));
  std::string code, value;
  // Reading code and value as a pair keeps a value that happens to be 5 from being taken for a
  // group code.
  while (std::getline(lines, code) && std::getline(lines, value)) {
    code.erase(0, code.find_first_not_of(' '));
    if (code == "5" || code == "105") handles.push_back(std::strtol(value.c_str(), nullptr, 16));
  }
  // VPORT's own 190 and 191, the template's from 1f4, then the counter from 403 on.
  ASSERT_GE(handles.size(), 4u);
  EXPECT_EQ(handles[0], 0x190);
  EXPECT_EQ(handles[1], 0x191);
  std::vector<long> counted;
  for (long h : handles) {
    // 1027 is hex 403. The filter drops the lower, fixed handles of VPORT, the template and the
    // OBJECTS section, which comes last and would otherwise break the run. The rest must rise by
    // one each time, without gap or repeat.
    if (h >= 1027) counted.push_back(h);
  }
  ASSERT_FALSE(counted.empty());
  for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i], 1027 + static_cast<long>(i));
  // Hex 61a82 is 400002. In DXF the seed is the next free handle, so it must lie above the handles
  // in use.
  EXPECT_NE(text.find("9\n$HANDSEED\n5\n61a82\n"), std::string::npos);
}

TEST_F(WriteDxfFileTest, CompletionMessagesAndTheMirroredTextFlag) {
  Drawing d;
  d.Assemble();
  ASSERT_EQ(WriteDxfFile(1), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], Output() + "の名前で保存しました");

  // A JWW drawing with a mirrored text in a block, written as R13.
  d.source_kind = kSourceJww;
  d.Assemble();
  UseDialect(kDxfR13);
  // Raised by hand, as this drawing has no mirrored insert to do it.
  QxInsertTransform.QxMirroredTextSeen = 1;
  ASSERT_EQ(WriteDxfFile(1), 0);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1],
            "変換前のJWWファイル内に文字列を含むブロック\n\n鏡像挿入があるためブロック分解して保存"
            "しました。\n\n(鏡文字になる状態を回避するため)\n\n\n保存名 " +
                Output());
  // If the flag stayed at 1, the next write would show the same notice for a drawing it does not
  // concern.
  EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, 0);

  // Silent writes show nothing, and clear the flag all the same.
  QxInsertTransform.QxMirroredTextSeen = 1;
  ASSERT_EQ(WriteDxfFile(0), 0);
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, 0);
}

TEST_F(WriteDxfFileTest, DwgOutputGoesToTheStagingFileAndNamesTheCallersPath) {
  Drawing d;
  d.Assemble();
  const std::string staging = work_ / "DtoD.DXF";
  std::strcpy(ProgramSettings.DwgStagingDxfPath, staging.c_str());
  std::strcpy(QxOutputTarget.QxOutputPath, (work_ / "drawing.dwg").c_str());
  // In this mode the DXF goes to DwgStagingDxfPath. The caller's path is kept for the message, and
  // nothing is created there.
  QxTemplateStore.DwgOutputMode = 1;
  ASSERT_EQ(WriteDxfFile(1), 0);
  EXPECT_TRUE(plat::fs::IsFile(staging));
  EXPECT_FALSE(plat::fs::Exists(work_ / "drawing.dwg"));
  EXPECT_STREQ(QxOutputTarget.QxOutputPath, (work_ / "drawing.dwg").c_str());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], work_ / "drawing.dwg" + "の名前で保存しました");
  // The marker block names the file written.
  EXPECT_NE(plat::testing::ReadFileOrEmpty(staging).find("File:DtoD.DXF"), std::string::npos);
}

TEST_F(WriteDxfFileTest, ScaleAndSettingsAreTheWritesOwnAndPutBack) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  d.scale = 1;
  // With a drawing scale of 1, the 50 appears in $DIMSCALE and $LTSCALE. The checks after the
  // write make sure it did not stay behind, neither in the header buffer nor in the header on
  // disk.
  ProgramSettings.s6DSA = 50;
  ProgramSettings.s75CF = 7;
  Template().save_colour_fix = 1;
  std::strcpy(ProgramSettings.s6DIM, "MY DIM");
  std::strcpy(ProgramSettings.s6SGT, "GOTHIC");
  Template().correct_text_size = 1;
  Template().mtext_ms_gothic = 1;
  const std::string text = WriteText(d);
  EXPECT_NE(text.find("9\n$DIMSCALE\n40\n50.000000\n"), std::string::npos);
  EXPECT_NE(text.find("9\n$LTSCALE\n40\n50.000\n"), std::string::npos);
  // The dimension style is the Gothic style name for this write.
  EXPECT_NE(text.find("AcDbDimStyleTableRecord\n2\nGOTHIC\n"), std::string::npos);
  EXPECT_EQ(QxRecordBuffers.header.scale, 1);
  DrawingFile f;
  QxDrawingHeader on_disk;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &on_disk), DrawingFile::kOk);
  EXPECT_EQ(on_disk.scale, 1);
  EXPECT_EQ(ProgramSettings.s75CF, 7);
  EXPECT_STREQ(ProgramSettings.s6DIM, "MY DIM");
}

TEST_F(WriteDxfFileTest, DrawingIsWrittenInItsOwnCoordinatesAndMovedBack) {
  Drawing d;
  d.entities = {Line(110, 60, 120, 70)};
  d.place_dx = 100;
  d.place_dy = 50;
  const std::string before = plat::testing::ReadFileOrEmpty(CentralPath());
  const std::string text = WriteText(d, kDxf2000);
  // The placing offset is taken off each point: 110 - 100 = 10 and 60 - 50 = 10, then 120 - 100 =
  // 20 and 70 - 50 = 20.
  EXPECT_NE(text.find("10\n10.000000000000\n20\n10.000000000000\n30\n0.0\n11\n20.000000000000\n"
                      "21\n20.000000000000\n"),
            std::string::npos);
  DrawingFile f;
  QxDrawingHeader on_disk;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &on_disk), DrawingFile::kOk);
  QxEntityRecord line;
  ASSERT_EQ(f.Read(QxSection::kEnt, 0, &line), 0);
  // The records on disk have the offset added again: 10 + 100 = 110 and 20 + 50 = 70.
  EXPECT_EQ(line.x1, 110);
  EXPECT_EQ(line.y2, 70);
  EXPECT_EQ(on_disk.half_width, 210);  // half the maximum extents after the shift back
}

TEST_F(WriteDxfFileTest, FailuresReportAndKeepWhatWasThere) {
  // No central file: the layer stream fails first.
  ProgramSettings.s75CF = 3;
  EXPECT_EQ(WriteDxfFile(1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], CentralPath() + " をオープンできない(LAY_fp)");
  EXPECT_FALSE(plat::fs::Exists(Output()));
  EXPECT_EQ(ProgramSettings.s75CF, 3);

  // An output that cannot be created: reported, and the shift is undone.
  Drawing d;
  d.entities = {Line(110, 60, 120, 70)};
  d.place_dx = 100;
  d.place_dy = 50;
  d.Assemble();
  const std::string central = plat::testing::ReadFileOrEmpty(CentralPath());
  const std::string missing = work_ / "no/such/folder/out.dxf";
  std::strcpy(QxOutputTarget.QxOutputPath, missing.c_str());
  EXPECT_EQ(WriteDxfFile(1), -1);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], missing + "\nを保存できませんでした。\n保存先のフォルダがありません。");
  const std::string after = plat::testing::ReadFileOrEmpty(CentralPath());
  // Only the bytes behind the header are compared, and they must match exactly.
  EXPECT_EQ(after.substr(kHeaderSize), central.substr(kHeaderSize)) << "records moved back";

  // A good file in place is never lost to a failed write: a missing stroke font stops
  // the write before anything is written ...
  std::strcpy(QxOutputTarget.QxOutputPath, Output().c_str());
  ASSERT_TRUE(plat::testing::WriteFile(Output(), "the previous file"));
  Template().stroke_mode = kStrokeAllTexts;
  EXPECT_EQ(WriteDxfFile(0), -1);
  // Errors are shown even when the write was called with 0.
  ASSERT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[2], (work_ / "KST32B_Qov.dat") + "\nをオープンできない");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(Output()), "the previous file");

  // ... and a file that cannot take the place of the target leaves no temporary file.
  Template().stroke_mode = kStrokeNone;
  const std::string folder = work_ / "taken.dxf";
  ASSERT_TRUE(plat::fs::MakeFolder(folder));
  std::strcpy(QxOutputTarget.QxOutputPath, folder.c_str());
  const std::vector<std::string> files_before = WorkFiles();
  EXPECT_EQ(WriteDxfFile(0), -1);
  EXPECT_TRUE(plat::fs::IsFolder(folder));
  ASSERT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Shown()[3], folder + "\nを保存できませんでした。\n通常のファイルではありません。");
  // The header templates, which a write makes on its way, may be new; nothing else.
  const auto without_templates = [](std::vector<std::string> files) {
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& n) { return n.rfind("ZQ_HED", 0) == 0; }),
                files.end());
    return files;
  };
  // files_before is not filtered, so this holds only while no earlier write in the test gets far
  // enough to make a template. The comparison after the size limit filters both lists, because the
  // write into the folder's place may have made templates by then.
  EXPECT_EQ(without_templates(WorkFiles()), files_before);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(CentralPath()).substr(kHeaderSize),
            central.substr(kHeaderSize));

  // A write that fails part way (here past the file-size limit, in the thread that writes
  // the output behind the formatting) is reported and keeps the previous file.
  std::strcpy(QxOutputTarget.QxOutputPath, Output().c_str());
  const std::vector<std::string> files_before_limit = WorkFiles();
  int limited;
  {
    // The limit lasts as long as this object. The inner block ends it before the files are read
    // back and before the last write, which has to succeed; the result is therefore declared
    // outside.
    plat::testing::FileSizeLimit limit(8 * 1024);
    ASSERT_TRUE(limit.ok());
    limited = WriteDxfFile(0);
  }
  EXPECT_EQ(limited, -1);
  ASSERT_EQ(Shown().size(), 5u);
  EXPECT_EQ(Shown()[4], Output() +
                            "\nを保存できませんでした。\n"
                            "ファイルの大きさの上限(ulimit -f)を超えます。");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(Output()), "the previous file");
  EXPECT_EQ(without_templates(WorkFiles()), without_templates(files_before_limit));

  // A successful write replaces the previous file.
  EXPECT_EQ(WriteDxfFile(0), 0);
  // Nine raw bytes with CR LF kept: one for the 0, two for the line end and six of SECTION.
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(Output()).substr(0, 9), "0\r\nSECTIO");
}

TEST(TrimDxfDecimalsTest, CutsJwcDrawingsOrEveryDrawingByTheTemplate) {
  // No fixture is used here, so the two global stores the function reads are reset by hand.
  ResetRecordBuffers();
  ResetTemplateStore();
  DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  t.decimals_minus_2 = 1;  // 3 decimals
  QxRecordBuffers.header.source_kind = kSourceDxf;
  // A DXF source is returned uncut unless round_every_source is set, while the JWC source further
  // down is cut without it.
  EXPECT_EQ(TrimDxfDecimals(1.23456), 1.23456);
  t.round_every_source = 1;
  // EXPECT_EQ compares doubles exactly, so the result must be the very double that the literal
  // 1.235 gives.
  EXPECT_EQ(TrimDxfDecimals(1.23456), 1.235);
  t.round_every_source = 0;
  QxRecordBuffers.header.source_kind = kSourceJwc;
  EXPECT_EQ(TrimDxfDecimals(-1.23449), -1.234);
  t.decimals_minus_2 = -2;
  // -2 + 2 leaves no decimals. 2.5 lies halfway and goes to the even neighbour 2, not up to 3.
  EXPECT_EQ(TrimDxfDecimals(2.5), 2);
  t.decimals_minus_2 = 100;  // more than 12 decimals print 12
  EXPECT_EQ(TrimDxfDecimals(1.0 / 3), 0.333333333333);
  // Such a value has 301 digits before the point and must still come back unchanged.
  EXPECT_EQ(TrimDxfDecimals(1e300), 1e300);
}

}  // namespace
}  // namespace dxf_writer_test
