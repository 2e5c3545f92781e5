// A loaded drawing with a thumbnail copy, for the tests of the layer dialogs and the layer
// settings file.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "settings/input/layer_settings_file.h"
#include "store/temp_files.h"
#include "store/test_support.h"

namespace store_test {

class LayerFileTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetLayerDialogState();
    plat::testing::Ui().Reset();
  }

  // A drawing of `names.size()` layers (colour 1 + index, line type 1) at scale 50, source
  // `source`, its thumbnail copy beside it, the layer buffer holding layer `edited`.
  void LoadLayers(const std::vector<std::string>& names, const char* source = "/data/plan.dxf",
                  int edited = 0, int32_t kind = kSourceDxf) {
    Drawing d;
    d.scale = 50;
    d.source_kind = kind;
    for (size_t i = 0; i < names.size(); ++i) {
      QxLayerRecord l = Layer(names[i].c_str());
      l.colour = int32_t(i + 1);
      l.jw_slot = int32_t(i);
      d.layers.push_back(l);
    }
    d.entities = {Entity(kEntLine, 0, 0, 10, 10)};
    ASSERT_EQ(d.Assemble(), 0);
    std::strcpy(QxRecordBuffers.header.source_path, source);
    ASSERT_EQ(QxRecordBuffers.header.source_path[std::strlen(source)], '\0');
    HedRewrite();
    ASSERT_TRUE(plat::testing::WriteFile(SumPath(), CentralBytes()));
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
    if (!names.empty()) {
      QxLayerDialog.CurrentLayerRecordOffset = f.RecordOffset(QxSection::kLay, edited);
      ASSERT_EQ(f.Read(QxSection::kLay, edited, &QxRecordBuffers.layer), 0);
    }
  }

  std::string SumPath() const { return program_ / kThumbnailFileName; }

  // Layer record `index` of the central file (sum false) or of the thumbnail copy.
  QxLayerRecord LayerOf(int64_t index, bool sum = false) {
    DrawingFile f;
    QxDrawingHeader h;
    QxLayerRecord r = {};
    EXPECT_EQ(f.Open(sum ? SumPath() : CentralPath(), "rb", &h), DrawingFile::kOk);
    EXPECT_EQ(f.Read(QxSection::kLay, index, &r), 0);
    return r;
  }
  void PutLayer(int64_t index, const QxLayerRecord& r, bool sum) {
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(sum ? SumPath() : CentralPath(), "r+b", &h), DrawingFile::kOk);
    ASSERT_EQ(f.Write(QxSection::kLay, index, &r), 0);
  }
};

}  // namespace store_test
