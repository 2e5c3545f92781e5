// Single templates and the header in and out of the store, the text lineweight, the
// template clipboard and the DWG reset values.
#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "settings/output/template_test_support.h"

namespace {

using namespace template_test;

// Comparing raw bytes covers the whole record, including parts that no test names.
std::string CurrentBytes() {
  return std::string(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord);
}
std::string Bytes(const DxfTemplateRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), kRecord);
}

// In DXF mode index n is record n + 1, and in DWG mode it is record n + 101. The cases take both
// ends of each half and the first index outside it; DWG index 200 would otherwise reach record
// 301, the output options.
TEST_F(TemplateStoreTest, TemplatesLoadAndSaveInTheirHalf) {
  std::string fresh = NewStore();
  struct Case {
    int dwg_mode;
    int n;
    int record;  // -1: refused
  } cases[] = {
      {0, 0, 1},    {0, 99, 100}, {1, 0, 101},  {1, 199, 300},
      {0, 100, -1}, {0, -1, -1},  {1, 200, -1}, {1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dwg_mode) + "/" + std::to_string(c.n));
    // Each case starts from the same store, so the expected file differs from it by one record at
    // most.
    WriteStore(fresh);
    QxTemplateStore.DwgOutputMode = c.dwg_mode;
    QxTemplateStore.CurrentDxfTemplate = BuiltinDxfTemplate(7);
    QxTemplateStore.CurrentDxfTemplate.text_shift_x_percent = -50;
    std::string edited = CurrentBytes();
    // A refused index must leave both the file and the template in memory alone, and the check
    // after the loop shows that it is also silent.
    if (c.record < 0) {
      EXPECT_EQ(SaveDxfTemplate(c.n), -1);
      EXPECT_EQ(LoadDxfTemplate(c.n), -1);
      EXPECT_EQ(CurrentBytes(), edited);
      EXPECT_EQ(StoreBytes(), fresh);
      continue;
    }
    ASSERT_EQ(SaveDxfTemplate(c.n), 0);
    std::string expected = fresh;
    expected.replace(static_cast<size_t>(c.record) * kRecord, kRecord, edited);
    EXPECT_EQ(StoreBytes(), expected);
    // Clearing the current template means the load has to supply every byte of it.
    QxTemplateStore.CurrentDxfTemplate = {};
    ASSERT_EQ(LoadDxfTemplate(c.n), 0);
    EXPECT_EQ(CurrentBytes(), edited);
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TemplateStoreTest, TextLineweightFollowsTheTemplateChoice) {
  NewStore();
  // The codes as the DXF writer reads them, and the store's own table of the same values as
  // bytes (253, 254, ..., 246).
  const int codes[] = {-3, -2, 0,  5,  9,  13, 15, 18, 20,  25, 30,
                       35, 40, 50, 53, 60, 70, 80, 90, 100, -10};
  // The table holds negative codes as unsigned bytes: 253 read as a signed byte is 253 - 256 = -3,
  // and 246 is -10.
  const uint8_t bytes[] = {253, 254, 0,  5,  9,  13, 15, 18, 20,  25, 30,
                           35,  40,  50, 53, 60, 70, 80, 90, 100, 246};
  // The template stores an index from 0 to 20 into these tables, not the lineweight itself. Choice
  // 5, for example, gives 13.
  for (int choice = 0; choice < 21; ++choice) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(static_cast<int8_t>(bytes[choice]), codes[choice]);
    QxTemplateStore.CurrentDxfTemplate.text_lineweight = static_cast<uint8_t>(choice);
    ASSERT_EQ(SaveDxfTemplate(3), 0);
    EXPECT_EQ(QxTemplateStore.DxfTextLineweight, codes[choice]);
  }
  // A damaged choice counts as 規定値.
  for (int choice : {21, 255}) {
    // 21 is the first index past the table and 255 the largest a byte can hold; both fall back to
    // the code of choice 0.
    QxTemplateStore.CurrentDxfTemplate.text_lineweight = static_cast<uint8_t>(choice);
    ASSERT_EQ(SaveDxfTemplate(3), 0);
    EXPECT_EQ(QxTemplateStore.DxfTextLineweight, -3);
  }
  // A load sets it too, so a write without the dialog uses the loaded template's choice.
  QxTemplateStore.CurrentDxfTemplate.text_lineweight = 20;
  ASSERT_EQ(SaveDxfTemplate(4), 0);
  // The save above has already set -10, so the value is overwritten to prove that the load sets it
  // again.
  QxTemplateStore.DxfTextLineweight = 0;
  OpenDxfTemplateFile();  // template 5 is current
  EXPECT_EQ(QxTemplateStore.DxfTextLineweight, -10);
}

TEST_F(TemplateStoreTest, HeaderSaveWritesTheSeventySixBytesOnly) {
  std::string fresh = NewStore();
  OpenDxfTemplateFile();
  // 99 and 199 are the highest zero-based indexes of the two halves, so they must be accepted.
  QxTemplateStore.CurrentTemplateHeader.current_dxf = 99;
  QxTemplateStore.CurrentTemplateHeader.current_dwg = 199;
  ASSERT_EQ(SaveTemplateHeader(), 0);
  std::string expected = fresh;
  // The DWG index is at byte 60 and the DXF index at byte 72, which makes the latter the last four
  // of the 76 bytes.
  PutI32(&expected, 60, 199);
  PutI32(&expected, 72, 99);
  EXPECT_EQ(StoreBytes(), expected);

  // Each pair puts one index just outside its range and keeps the other at 0, so both limits are
  // tested separately. The refused values stay in memory while the file keeps 99 and 199.
  for (auto [dxf, dwg] : {std::pair{100, 0}, {-1, 0}, {0, 200}, {0, -1}}) {
    QxTemplateStore.CurrentTemplateHeader.current_dxf = dxf;
    QxTemplateStore.CurrentTemplateHeader.current_dwg = dwg;
    EXPECT_EQ(SaveTemplateHeader(), -1);
    EXPECT_EQ(StoreBytes(), expected);
  }
}

TEST_F(TemplateStoreTest, WritesToAStoreThatCannotBeOpenedAreRefused) {
  // A folder under the store's name makes opening fail and also blocks the creation of a new file
  // there.
  ASSERT_TRUE(plat::fs::MakeFolder(StorePath()));
  EXPECT_EQ(SaveDxfTemplate(0), -1);
  EXPECT_EQ(LoadDxfTemplate(0), -1);
  EXPECT_EQ(SaveTemplateHeader(), -1);
  WriteBuiltinDxfTemplates();  // quiet
  // Four calls were made but three messages are expected, which is how the silence of
  // WriteBuiltinDxfTemplates is checked.
  ASSERT_EQ(Shown().size(), 3u);
  for (const std::string& shown : Shown()) EXPECT_EQ(shown, StorePath() + " を読み込めない");
  EXPECT_TRUE(plat::fs::IsFolder(StorePath()));
}

TEST_F(TemplateStoreTest, PastedTemplateIsAFullCopyUnderTheCopiedName) {
  std::string fresh = NewStore();
  OpenDxfTemplateFile();  // template 5
  ASSERT_EQ(CopyTemplateToClipboard(), 0);
  EXPECT_EQ(QxTemplateStore.TemplateClipboardFull, 1);
  EXPECT_EQ(std::string(QxTemplateStore.TemplateClipboardName), Cp932("AutoCAD 2000(LT2000)"));
  std::string clip = plat::testing::ReadFileOrEmpty(work_ / "ds_copy_dat.tmp");
  // The clipboard file is the bare 1792-byte record, with nothing before or after it.
  EXPECT_EQ(clip, Record(fresh, 5));

  ASSERT_EQ(PasteTemplateFromClipboard(19), 0);  // template 20
  std::string expected = fresh;
  // The paste index is zero-based, so 19 is record 20. The name is copied along with the rest, so
  // the whole record equals template 5.
  expected.replace(20 * kRecord, kRecord, Record(fresh, 5));
  EXPECT_EQ(StoreBytes(), expected);

  DeleteTemplateClipboard();
  EXPECT_FALSE(plat::fs::Exists(work_ / "ds_copy_dat.tmp"));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TemplateStoreTest, BadClipboardFilesChangeNothing) {
  std::string fresh = NewStore();
  OpenDxfTemplateFile();
  std::string current = CurrentBytes();
  // The sizes are 0, 1791 and 1793 bytes. The last one yields a full record on the first read, and
  // it is refused because one more byte can still be read.
  for (std::string bytes :
       {std::string(), std::string(kRecord - 1, 'x'), std::string(kRecord + 1, 'x')}) {
    SCOPED_TRACE(bytes.size());
    // Resetting the recorded messages lets each round expect exactly one.
    plat::testing::Ui().Reset();
    ASSERT_TRUE(plat::testing::WriteFile(work_ / "ds_copy_dat.tmp", bytes));
    EXPECT_EQ(PasteTemplateFromClipboard(19), -1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], work_ / "ds_copy_dat.tmp" + "をオープンできない");
    // The current template is replaced after the size checks, so a refused file leaves it
    // untouched.
    EXPECT_EQ(CurrentBytes(), current);
    EXPECT_EQ(StoreBytes(), fresh);
  }
  // A clipboard file that cannot be made (a folder stands in its place).
  plat::testing::Ui().Reset();
  // The last round left a file under this name, and it has to go before a folder can take its
  // place.
  ASSERT_TRUE(plat::fs::Remove(work_ / "ds_copy_dat.tmp"));
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "ds_copy_dat.tmp"));
  EXPECT_EQ(CopyTemplateToClipboard(), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], work_ / "ds_copy_dat.tmp" + "を生成できない");
  // The flag is set after both the write and the close have succeeded, so a failed copy leaves it
  // at 0.
  EXPECT_EQ(QxTemplateStore.TemplateClipboardFull, 0);
}

TEST_F(TemplateStoreTest, DwgResetValuesStartFromTheBuiltIns) {
  std::string store = NewStore();
  std::string r12 = Record(store, 2), r13 = Record(store, 3), r14 = Record(store, 4),
              r2000 = Record(store, 5);
  // Versions 0 and 3 are the built-in records with just the DWG version byte, 49, set.
  std::string v0 = r12;
  v0[49] = 0;
  std::string v1 = r13;
  v1[49] = 1;
  std::string name = Cp932("AutoCAD R13(LT95)～");
  // The whole 21-byte name field is cleared first so that no tail of the old name remains. The new
  // name takes 19 bytes in CP932, leaving two zeros.
  v1.replace(160, 21, std::string(21, '\0'));
  v1.replace(160, name.size(), name);
  std::string v2 = r12;
  // Version 2 is a mixture: the R12 record supplies the base, and R14 supplies the name and the
  // 300 note bytes at 190 to 489.
  v2.replace(160, 21, r14.substr(160, 21));
  v2.replace(190, 300, r14.substr(190, 300));
  SetPublishedFields(&v2, "+0 = 0; +1, +2, +3 = 1; +4 = 0; +5 = 1; +17 = 2; +49 = 2; +1531 = 0");
  // Bytes 10 and 11 are not in the list above, so they must still have the R12 values.
  EXPECT_EQ(v2[10], 0);
  EXPECT_EQ(v2[11], 0);
  std::string v3 = r2000;
  v3[49] = 3;
  EXPECT_EQ(Bytes(DwgTemplateInitialValues(0)), v0);
  EXPECT_EQ(Bytes(DwgTemplateInitialValues(1)), v1);
  EXPECT_EQ(Bytes(DwgTemplateInitialValues(2)), v2);
  EXPECT_EQ(Bytes(DwgTemplateInitialValues(3)), v3);
}

}  // namespace
