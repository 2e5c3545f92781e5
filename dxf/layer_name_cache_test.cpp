#include "dxf/layer_name_cache.h"

#include <gtest/gtest.h>

#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

class LayerNameCacheTest : public WriterTest {
 protected:
  std::vector<std::string> LayersOfLines(const Drawing& d) {
    std::vector<std::string> layers;
    for (const WrittenEntity& e : OfType(Entities(SectionText(WriteText(d), "ENTITIES")), "LINE")) {
      layers.push_back(e.Value(8));
    }
    return layers;
  }
};

// The kept layers belong to one write: the next drawing, with other names under the same
// layer numbers, is written with its own names.
TEST_F(LayerNameCacheTest, EachWriteNamesItsOwnLayers) {
  Drawing first;
  first.layers = {Layer("WALL"), Layer("DOOR")};
  first.entities = {Line(0, 0, 1, 1, 1), Line(0, 0, 2, 2, 2), Line(0, 0, 3, 3, 1)};
  EXPECT_EQ(LayersOfLines(first), (std::vector<std::string>{"WALL", "DOOR", "WALL"}));
  Drawing second = first;
  second.layers = {Layer("ROOF"), Layer("FLOOR")};
  EXPECT_EQ(LayersOfLines(second), (std::vector<std::string>{"ROOF", "FLOOR", "ROOF"}));
}

}  // namespace
}  // namespace dxf_writer_test
