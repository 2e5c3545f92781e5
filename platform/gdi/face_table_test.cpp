/*
 * Runs StandInFace over a table of names and expected faces. The lower-case "ms gothic" covers the
 * case folding, while an unlisted face, a doubled space and an empty name must all miss, which
 * shows as an empty result.
 */
#include "platform/gdi/face_table.h"

#include <gtest/gtest.h>

namespace plat::gdi {
namespace {

TEST(FaceTable, NamesOfTheDrawingsMapToInstalledFaces) {
  struct Case {
    const char* face;
    const char* installed;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳゴシック", "IPAGothic"},
      {"ms gothic", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"MS UI Gothic", "IPAPGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"MS Mincho", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"ＭＳＰ明朝", "IPAPMincho"},
      {"HG正楷書体-PRO", "IPAMincho"},
      {"HGPｺﾞｼｯｸE", "IPAPGothic"},
      {"Terminal", "IPAGothic"},
      {"DejaVu Sans", ""},
      {"ＭＳ  ゴシック", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StandInFace(c.face), c.installed) << c.face;
  }
}

}  // namespace
}  // namespace plat::gdi
