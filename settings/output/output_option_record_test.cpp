// Record 301: the Jw_cad output options on disk and in memory.
#include "settings/output/output_option_record.h"

#include <gtest/gtest.h>

#include "settings/output/template_test_support.h"

namespace {

using namespace template_test;

// The seventeen live values in record order.
std::string LiveBytes() {
  // The members are named one by one instead of taken from the table under test, so a wrong
  // pairing there shows up as a difference. Their order matches bytes 84 to 100 of the record.
  const JwOutputOptionsState& o = QxJwOutputOptions;
  uint8_t v[] = {o.JwwVersion,          o.JwwDimensionObjects,  o.JwfLayerAttributes,
                 o.TextFullToHalfAlnum, o.JwwFillsAsHatching,   o.FileCommentScalePaper,
                 o.TextHalfToFull,      o.JwcFillsLeftOut,      o.JwcTextSizeMode,
                 o.HiddenLayersLeftOut, o.JwcTextTypesUnscaled, o.QxBatchFormat,
                 o.QxBatchInputKind,    o.LayerNamesSerialOnly, o.LayerNamesUnique,
                 o.LayerNamesHalfWidth, o.LayerNamesSplitGroup};
  // The length is passed because many values are zero, and a plain C string would end at the first
  // of them.
  return std::string(reinterpret_cast<const char*>(v), sizeof v);
}

// Seventeen consecutive values make any two swapped fields visible: SetAll(10) gives JwwVersion 10
// and LayerNamesSplitGroup 26.
void SetAll(uint8_t first) {
  JwOutputOptionsState& o = QxJwOutputOptions;
  uint8_t* fields[] = {&o.JwwVersion,          &o.JwwDimensionObjects,  &o.JwfLayerAttributes,
                       &o.TextFullToHalfAlnum, &o.JwwFillsAsHatching,   &o.FileCommentScalePaper,
                       &o.TextHalfToFull,      &o.JwcFillsLeftOut,      &o.JwcTextSizeMode,
                       &o.HiddenLayersLeftOut, &o.JwcTextTypesUnscaled, &o.QxBatchFormat,
                       &o.QxBatchInputKind,    &o.LayerNamesSerialOnly, &o.LayerNamesUnique,
                       &o.LayerNamesHalfWidth, &o.LayerNamesSplitGroup};
  for (uint8_t* f : fields) *f = first++;
}

// The explicit 17 keeps the embedded zeros. The nonzero bytes are at 0, 5 and 14 to 16, which are
// record bytes 84, 89 and 98 to 100.
const std::string kStartValues = std::string("\x02\0\0\0\0\x01\0\0\0\0\0\0\0\0\x01\x01\x01", 17);

TEST_F(TemplateStoreTest, FirstLoadWithoutAStoreMakesOneWithTheStartValues) {
  LoadGlobalOptionRecord();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(LiveBytes(), kStartValues);
  std::string rec = Record(StoreBytes(), 301);
  EXPECT_EQ(rec.substr(84, 17), kStartValues);
  EXPECT_EQ(rec.substr(0, 84), std::string(84, '\0'));
  EXPECT_EQ(rec.substr(101), std::string(kRecord - 101, '\0'));
}

TEST_F(TemplateStoreTest, SaveWritesOnlyTheSeventeenBytesAndLoadReadsThemBack) {
  std::string before = NewStore();
  SetAll(10);
  SaveGlobalOptionRecord();
  std::string after = StoreBytes();
  std::string expected = before;
  std::string values;
  for (int i = 0; i < 17; ++i) values += static_cast<char>(10 + i);
  // The comparison covers the whole store, so a write that strays into the header or another
  // template fails too. The replaced range starts at 301 * 1792 + 84 = 539,476.
  expected.replace(301 * kRecord + 84, 17, values);
  EXPECT_EQ(after, expected);

  // The reset removes 10 to 26 from memory, so the load has to bring them back from the file.
  ResetJwOutputOptions();
  LoadGlobalOptionRecord();
  EXPECT_EQ(LiveBytes(), values);
  // A load and save without a change leaves the record as it was.
  SaveGlobalOptionRecord();
  EXPECT_EQ(StoreBytes(), after);
  EXPECT_TRUE(Shown().empty());
}

// Regression: record 301 went through the current DXF template's buffer, so saving wrote
// the template's bytes into the reserved part of the record and loading replaced the
// template that the next DXF write would use.
TEST_F(TemplateStoreTest, OptionRecordLeavesTheCurrentTemplateAlone) {
  NewStore();
  OpenDxfTemplateFile();
  std::string current(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord);
  // An all-zero template would make the later checks for zero reserved bytes pass even if its
  // bytes had leaked into the record.
  ASSERT_NE(current, std::string(kRecord, '\0'));
  SaveGlobalOptionRecord();
  LoadGlobalOptionRecord();
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord),
      current);
  std::string rec = Record(StoreBytes(), 301);
  EXPECT_EQ(rec.substr(0, 84), std::string(84, '\0'));
  EXPECT_EQ(rec.substr(101), std::string(kRecord - 101, '\0'));
}

TEST_F(TemplateStoreTest, SaveWithoutAStoreMakesOneWithTheLiveValues) {
  SetAll(1);
  SaveGlobalOptionRecord();
  // The live values are 1 to 17 here, so this also shows that making the store does not put them
  // back to their start values.
  EXPECT_EQ(Record(StoreBytes(), 301).substr(84, 17), LiveBytes());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TemplateStoreTest, DamagedStoreKeepsTheLiveValuesAndTheFile) {
  // The cut falls inside the option bytes: the first six, 84 to 89, are present and the other
  // eleven are gone. A load that accepted a partial record would change some live values.
  std::string shortened = NewStore().substr(0, 301 * kRecord + 90);
  WriteStore(shortened);
  // The values 3 to 19 differ from every start value, so a reset to the defaults would be noticed
  // as well.
  SetAll(3);
  std::string live = LiveBytes();
  LoadGlobalOptionRecord();
  EXPECT_EQ(LiveBytes(), live);
  SaveGlobalOptionRecord();
  // A save must neither extend the shortened file nor replace it with a new store.
  EXPECT_EQ(StoreBytes(), shortened);
  // Each call says once that the store is damaged.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[0].find("QovWD.QOV は壊れています"), std::string::npos);
}

}  // namespace
