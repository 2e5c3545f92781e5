// Writes a large AutoCAD R12 drawing for the benchmarks: `entities` entities (lines 35%,
// arcs 15%, circles 15%, polylines of four vertices 15%, texts 10% of them Japanese in
// CP932, block inserts 10%) spread over a few hundred layers, with a few hundred block
// definitions. The drawing is the same for the same count.
//
// Usage: bench_make_large_dxf OUTPUT [ENTITIES]   (default 1,000,000)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/cp932.h"

namespace {

// Within the 255 layers a drawing of this system can hold.
constexpr int kLayers = 250;
// Both name helpers wrap at their count, so a reference always names a table entry or block that
// the loops below define.
constexpr int kBlocks = 200;
// Bytes gathered before they are written.
constexpr size_t kFlushBytes = 1 << 20;

// Gathers group code and value pairs in memory and hands them to the file in large pieces. The
// FILE is borrowed: main opens and closes it, and the Writer must be gone before the close.
class Writer {
 public:
  // Pair flushes only after appending, so the buffer runs a little past kFlushBytes; the extra
  // 4096 bytes take that overshoot without a reallocation.
  explicit Writer(FILE* f) : f_(f) { buffer_.reserve(kFlushBytes + 4096); }
  ~Writer() { Flush(); }
  // A pair is two lines: the code padded to three columns, then the value as it stands, so a value
  // must hold no line break. Code 0 with "LINE" becomes "  0", then "LINE".
  void Pair(int code, const std::string& value) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d\n", code);
    buffer_ += head;
    buffer_ += value;
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  // Four fixed decimals, so 5 is written as 5.0000; the values used here stay far below what 48
  // characters hold.
  void Real(int code, double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", value);
    Pair(code, text);
  }
  void Int(int code, long value) { Pair(code, std::to_string(value)); }
  void Flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), f_);
    buffer_.clear();
  }

 private:
  FILE* f_;
  std::string buffer_;
};

// A small linear congruential generator: the same drawing on every machine.
struct Random {
  // The fixed seed makes runs repeatable; changing it changes every coordinate.
  uint64_t state = 12345;
  // Returns a value from 0 up to but not including range. The shift keeps the upper 53 bits, which
  // a double holds exactly, and drops the low bits, which repeat soonest in such a generator.
  double Next(double range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * range;
  }
};

std::string LayerName(int i) {
  return "L" + std::to_string(i % kLayers);
}
std::string BlockName(int i) {
  return "B" + std::to_string(i % kBlocks);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT [ENTITIES]\n", argv[0]);
    return 2;
  }
  // Text that is no number gives 0, and the result is then a drawing with an empty ENTITIES
  // section.
  const long entities = argc > 2 ? std::atol(argv[2]) : 1000000;
  // Binary mode keeps line ends and CP932 bytes exactly as the Writer forms them.
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  // The texts are stored as CP932 bytes to match the ANSI_932 code page declared in the header
  // section.
  const std::string words[] = {
      plat::text::Cp932Literal("平面図"), plat::text::Cp932Literal("寸法 1:100"),
      plat::text::Cp932Literal("株式会社 設計室"), "ROOM", plat::text::Cp932Literal("居間と台所")};
  const double extent = 100000.0;
  Random r;
  {
    // The inner scope ends the Writer before fclose, so its destructor can still write the last
    // partial buffer.
    Writer w(f);
    w.Pair(0, "SECTION");
    w.Pair(2, "HEADER");
    w.Pair(9, "$ACADVER");
    w.Pair(1, "AC1009");
    w.Pair(9, "$DWGCODEPAGE");
    w.Pair(3, "ANSI_932");
    w.Pair(9, "$EXTMIN");
    w.Real(10, 0);
    w.Real(20, 0);
    w.Pair(9, "$EXTMAX");
    w.Real(10, extent);
    w.Real(20, extent);
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "TABLES");
    w.Pair(0, "TABLE");
    w.Pair(2, "LTYPE");
    w.Int(70, 1);
    w.Pair(0, "LTYPE");
    w.Pair(2, "CONTINUOUS");
    w.Int(70, 0);
    w.Pair(3, "Solid line");
    w.Int(72, 65);
    w.Int(73, 0);
    w.Real(40, 0);
    w.Pair(0, "ENDTAB");
    w.Pair(0, "TABLE");
    w.Pair(2, "LAYER");
    // In a table head, group 70 gives the number of entries, so it follows the loop count.
    w.Int(70, kLayers);
    for (int i = 0; i < kLayers; ++i) {
      w.Pair(0, "LAYER");
      w.Pair(2, LayerName(i));
      w.Int(70, 0);
      // Colours run from 1 to 250 for the 250 layers, which avoids 0 and 256, the codes for
      // by-block and by-layer.
      w.Int(62, 1 + i % 255);
      w.Pair(6, "CONTINUOUS");
    }
    w.Pair(0, "ENDTAB");
    w.Pair(0, "TABLE");
    w.Pair(2, "STYLE");
    w.Int(70, 1);
    w.Pair(0, "STYLE");
    w.Pair(2, "STANDARD");
    w.Int(70, 0);
    w.Real(40, 0);
    w.Real(41, 1);
    w.Real(50, 0);
    w.Int(71, 0);
    w.Real(42, 2.5);
    w.Pair(3, "txt");
    w.Pair(4, "");
    w.Pair(0, "ENDTAB");
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "BLOCKS");
    // Definitions come before the ENTITIES section that inserts them. Each block holds three
    // slanted lines and one circle, on layer 0, so that they take the layer of the insert.
    for (int b = 0; b < kBlocks; ++b) {
      w.Pair(0, "BLOCK");
      w.Pair(8, "0");
      w.Pair(2, BlockName(b));
      w.Int(70, 0);
      w.Real(10, 0);
      w.Real(20, 0);
      w.Real(30, 0);
      w.Pair(3, BlockName(b));
      for (int k = 0; k < 3; ++k) {
        w.Pair(0, "LINE");
        w.Pair(8, "0");
        w.Real(10, k * 10.0);
        w.Real(20, 0);
        w.Real(30, 0);
        w.Real(11, k * 10.0 + 5);
        w.Real(21, 50);
        w.Real(31, 0);
      }
      w.Pair(0, "CIRCLE");
      w.Pair(8, "0");
      w.Real(10, 20);
      w.Real(20, 20);
      w.Real(30, 0);
      w.Real(40, 5 + b % 7);
      w.Pair(0, "ENDBLK");
      w.Pair(8, "0");
    }
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "ENTITIES");
    for (long i = 0; i < entities; ++i) {
      const std::string layer = LayerName(static_cast<int>(i));
      // x is drawn before y, and later draws follow in statement order. Adding, removing or moving
      // a call to Next changes all the geometry after it.
      const double x = r.Next(extent), y = r.Next(extent);
      // Each remainder stands for 5% of the entities: of every twenty, seven are lines, three each
      // arcs, circles and polylines, two texts and two inserts.
      switch (i % 20) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:  // 35% lines
          w.Pair(0, "LINE");
          w.Pair(8, layer);
          w.Real(10, x);
          w.Real(20, y);
          w.Real(30, 0);
          w.Real(11, x + r.Next(500));
          w.Real(21, y + r.Next(500));
          w.Real(31, 0);
          break;
        case 7:
        case 8:
        case 9:  // 15% arcs
          w.Pair(0, "ARC");
          w.Pair(8, layer);
          w.Real(10, x);
          w.Real(20, y);
          w.Real(30, 0);
          w.Real(40, 10 + r.Next(300));
          w.Real(50, r.Next(180));
          // The start angle lies in the first half turn and the end angle in the second, so the
          // end does not fall before the start.
          w.Real(51, 180 + r.Next(180));
          break;
        case 10:
        case 11:
        case 12:  // 15% circles
          w.Pair(0, "CIRCLE");
          w.Pair(8, layer);
          w.Real(10, x);
          w.Real(20, y);
          w.Real(30, 0);
          w.Real(40, 10 + r.Next(300));
          break;
        case 13:
        case 14:
        case 15: {  // 15% polylines
          w.Pair(0, "POLYLINE");
          w.Pair(8, layer);
          // Group 66 announces that VERTEX records follow, up to SEQEND. The zero point below is
          // only a placeholder; the vertices carry the real positions.
          w.Int(66, 1);
          w.Real(10, 0);
          w.Real(20, 0);
          w.Real(30, 0);
          // Bit 1 closes the polyline: remainders 13 and 15 give closed ones, 14 an open one.
          w.Int(70, i % 2);
          for (int v = 0; v < 4; ++v) {
            w.Pair(0, "VERTEX");
            w.Pair(8, layer);
            w.Real(10, x + r.Next(400));
            w.Real(20, y + r.Next(400));
            w.Real(30, 0);
          }
          w.Pair(0, "SEQEND");
          w.Pair(8, layer);
          break;
        }
        case 16:
        case 17:  // 10% texts
          w.Pair(0, "TEXT");
          w.Pair(8, layer);
          w.Real(10, x);
          w.Real(20, y);
          w.Real(30, 0);
          w.Real(40, 50 + r.Next(200));
          w.Pair(1, words[i % 5]);
          break;
        default:  // 10% block inserts
          w.Pair(0, "INSERT");
          w.Pair(8, layer);
          // Both inserts of a group of twenty use the same block: entities 18 and 19 take B0, 38
          // and 39 take B1. All 200 blocks are in use from 4000 entities on.
          w.Pair(2, BlockName(static_cast<int>(i / 20)));
          w.Real(10, x);
          w.Real(20, y);
          w.Real(30, 0);
          break;
      }
    }
    w.Pair(0, "ENDSEC");
    w.Pair(0, "EOF");
  }
  // Closing writes what stdio still holds, so a full disk may show only here.
  if (std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
