// Writes a large JWW drawing (version 600) for the benchmarks: `objects` objects (lines 40%,
// arcs 15%, circles 15%, texts 10% of which one in ten Japanese, solids 5%, points 5%,
// block inserts 10%) spread over 250 of Jw_cad's 256 layers, with 200 block definitions of
// five lines each. The drawing is the same for the same count.
//
// Usage: bench_make_large_jww OUTPUT [OBJECTS]   (default 500,000)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "jwcad/jww_test_file.h"

namespace {

constexpr int kLayers = 250;
constexpr int kBlocks = 200;

// A small linear congruential generator: the same drawing on every machine.
class Random {
 public:
  uint32_t Next() {
    x_ = x_ * 1664525u + 1013904223u;
    return x_ >> 8;
  }
  // A coordinate on an A3 sheet around its centre (mm).
  double Coordinate(double half) { return (Next() % 20000) / 20000.0 * 2 * half - half; }

 private:
  uint32_t x_ = 12345;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_make_large_jww OUTPUT [OBJECTS]\n");
    return 2;
  }
  const long objects = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 500000;
  jww_test::JwwFile f(600);
  for (int g = 0; g < 16; ++g) f.group_names[g] = "G" + std::to_string(g);
  for (int s = 0; s < kLayers; ++s) f.layer_names[s] = "L" + std::to_string(s);
  const std::string japanese = plat::text::Cp932Literal("平面図 東棟 1階");
  Random r;
  for (long i = 0; i < objects; ++i) {
    const int slot = static_cast<int>(i % kLayers);
    jww_test::Head h = jww_test::Head().On(slot / 16, slot % 16).Pen(1 + i % 8);
    const double x = r.Coordinate(200), y = r.Coordinate(140);
    const int kind = static_cast<int>(r.Next() % 100);
    if (kind < 40) {
      f.Line(h.Type(1 + i % 4), x, y, x + r.Coordinate(20), y + r.Coordinate(20));
    } else if (kind < 55) {
      f.Arc(h, x, y, 1 + r.Next() % 10, 0.5, 2.0);
    } else if (kind < 70) {
      f.Arc(h, x, y, 1 + r.Next() % 10, 0, 2 * jww_test::kTestPi, 0, 1, 1);
    } else if (kind < 80) {
      f.Text(h, jww_test::Texted(i % 10 == 0 ? japanese : "TEXT " + std::to_string(i), x, y));
    } else if (kind < 85) {
      f.Solid(h, {x, y, x + 2, y, x + 2, y + 2, x, y + 2});
    } else if (kind < 90) {
      f.Point(h, x, y);
    } else {
      f.Insert(h, x, y, 1, 1, 0, static_cast<uint32_t>(i % kBlocks));
    }
  }
  for (int b = 0; b < kBlocks; ++b) {
    f.BeginBlock(static_cast<uint32_t>(b), "B" + std::to_string(b) + "@@SfigorgFlag@@4");
    for (int k = 0; k < 5; ++k) f.Line(jww_test::Head(), 0, k, 5, k);
    f.EndBlock();
  }
  const std::string bytes = f.Bytes();
  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "bench_make_large_jww: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
