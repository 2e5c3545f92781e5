#include "view/view_test_support.h"

namespace view_test {
namespace {

class WalkTest : public ViewTest {};

TEST_F(WalkTest, LineOfTheDrawingReachesTheScreen) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  QxEntityRecord line = Entity(kEntLine, 0, 0, 400, 300);
  line.layer = 1;
  line.colour = 1;
  line.linetype = 1;
  d.entities = {line};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  FreshWalk();
  EXPECT_EQ(Calls("LineTo").size(), 1u) << device_.Text();
  EXPECT_EQ(Calls("SetPen solid 1 0000FF").size(), 1u) << device_.Text();
}

}  // namespace
}  // namespace view_test
