// Fixtures shared by the tests of the Jw_cad formats: the store's folders and state, the
// Jw_cad state of this folder, and small helpers for CP932 literals and central files.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jwcad/layer_map.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/test_support.h"

namespace jwcad_test {

class JwcadTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetJwLayerMap();
    ResetJwOutputOptions();
  }
};

// The program's own UTF-8 literal in CP932.
inline std::string Sj(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// A layer record of a central file written by hand.
struct LayerSpec {
  std::string name;  // CP932
  bool in_use = true;
  int32_t flags = 0;
};

// Writes a central file that holds only a header and the given layers (any number of them,
// also beyond what the assembly accepts).
inline void WriteCentralLayers(const std::vector<LayerSpec>& layers, int32_t source_kind) {
  QxDrawingHeader h = {};
  h.source_kind = source_kind;
  h.scale = 1;
  h.layer_count = static_cast<int32_t>(layers.size());
  h.lay_offset = layers.empty() ? 0 : static_cast<int32_t>(kHeaderSize);
  std::string bytes = store_test::Bytes(h);
  for (const LayerSpec& l : layers) {
    QxLayerRecord r = {};
    std::snprintf(r.name, sizeof r.name, "%s", l.name.c_str());
    r.use_count = l.in_use ? 1 : 0;
    r.flags = l.flags;
    bytes += store_test::Bytes(r);
  }
  ASSERT_TRUE(plat::testing::WriteFile(DrawingFilePath(), bytes));
}

}  // namespace jwcad_test
