/*
 * Turns the symbol files named in the symbol list into DXF blocks, in two passes over that list.
 * Pass 1 measures the symbols and writes one box record for each, in list order, to the box file;
 * pass 0 appends one block for each to the caller's DXF text. JWK files are decoded straight from
 * their bytes, while JWS files are loaded by set_jww into a central drawing file and read back
 * from there. TakeJwTextTypes has to run before JWK symbols are read, since their text sizes and
 * pens come from the table it fills.
 */
#include "jwcad/catalogue_symbols.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "dxf/writer_output.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jww_reader.h"
#include "jwcad/layer_map.h"
#include "jwcad/symbol_catalogue.h"
#include "platform/fs/fs.h"
#include "platform/fs/regular_file.h"
#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/jw_read_options.h"
#include "store/jww_colour_flag.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace fs = plat::fs;

constexpr int64_t kMostCatalogueFileBytes = int64_t{64} << 20;
constexpr double kDegree = 0.0174532925199433;
// Every JWK text size is taken at this share (per cent).
constexpr double kTextFactor = 78;
// The DXF colours of Jw_cad pens 1-9.
constexpr int kPenColours[10] = {7, 4, 7, 3, 2, 6, 5, 40, 20, 25};
constexpr const char* kLineTypeNames[10] = {"CONTINUOUS", "CONTINUOUS", "DOT",     "DASHED",
                                            "DASHED2",    "CENTER",     "CENTER2", "PHANTOM",
                                            "PHANTOM2",   "HIDDEN"};
// Jw_cad's auxiliary line type and pen.
constexpr int kAuxiliary = 9;

const char* LineTypeName(int code) {
  return code >= 1 && code <= 9 ? kLineTypeNames[code] : kLineTypeNames[0];
}
int PenColour(int pen) { return pen >= 1 && pen <= 9 ? kPenColours[pen] : 7; }

// Text types 1-10 for JWK texts: pen, width plus spacing, height (0.1 mm).
struct TextTypes {
  int pen[11] = {};
  double width[11] = {};
  double height[11] = {};
} g_text_types;

// The box of the symbol being read.
struct Box {
  // The limits start crossed, so the first Widen sets all four. A symbol with nothing to measure
  // leaves them crossed, and AppendBox passes them on like that.
  double max_x = -10000000, max_y = -10000000, min_x = 10000000, min_y = 10000000;
  void Widen(double x, double y) {
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
  }
};

void BlockHead(std::string* dxf, const std::string& path) {
  const std::string name = fs::SplitPath(path).name;
  *dxf += FormatDxf("0\nBLOCK\n8\n0\n2\n%s\n70\n0\n10\n0.0\n20\n0.0\n3\n%s\n1\n\n", name, name);
}

// Appends the record as raw bytes, so the box file is a plain array and a symbol's place in the
// list is its index. The box is in the symbol's own coordinates; k, x0 and y0 go along to relate
// it to the block.
bool AppendBox(const Box& box, double k, double x0, double y0, std::string* boxes) {
  SymbolBoxRecord r = FitSymbolBox(box.max_x, box.max_y, box.min_x, box.min_y);
  r.k = k;
  r.x0 = x0;
  r.y0 = y0;
  boxes->append(reinterpret_cast<const char*>(&r), sizeof r);
  return true;
}

// The drawing that is open while the symbols are read through the JWW reader: the symbols'
// central file and work files go into a private folder of the run's own (removed at the
// end), so the open drawing's stay as they were, and the process-wide state the reader
// sets about the drawing it loaded is given back.
class KeepOpenDrawing {
 public:
  // The initialisers copy the shared states before the body changes anything. When no private
  // folder can be used, RunFolder stays as it was and error() is non-zero.
  KeepOpenDrawing()
      : buffers_(QxRecordBuffers),
        layer_map_(QxJwLayerMap),
        jw_read_(QxJwRead),
        jww_colour_(QxJwwColour),
        extents_(QxReadingExtents),
        mode_(QxDrawingMode) {
    std::memcpy(run_folder_, QxFolders.RunFolder, kMaxPath);
    // Room for the longest work file name behind the folder.
    if (folder_.Make(QxFolders.WorkFolder) && folder_.path().size() + 16 < kMaxPath) {
      std::snprintf(QxFolders.RunFolder, kMaxPath, "%s", folder_.path().c_str());
    } else {
      // A folder that was made but whose path is too long may leave errno at 0, which would read
      // as success.
      if (errno == 0) errno = ENAMETOOLONG;
      error_ = errno;
      folder_.Remove();
    }
  }
  // Runs on every way out of the block, early returns included. After a failed start it merely
  // writes back values that have not changed.
  ~KeepOpenDrawing() {
    std::memcpy(QxFolders.RunFolder, run_folder_, kMaxPath);
    folder_.Remove();
    QxRecordBuffers = buffers_;
    QxJwLayerMap = layer_map_;
    QxJwRead = jw_read_;
    QxJwwColour = jww_colour_;
    QxReadingExtents = extents_;
    QxDrawingMode = mode_;
  }
  KeepOpenDrawing(const KeepOpenDrawing&) = delete;
  KeepOpenDrawing& operator=(const KeepOpenDrawing&) = delete;
  // 0, or the error that kept the private folder from being made.
  int error() const { return error_; }

 private:
  fs::PrivateFolder folder_;
  char run_folder_[kMaxPath];
  int error_ = 0;
  const RecordBufferState buffers_;
  const JwLayerMapState layer_map_;
  const JwReadOptionsState jw_read_;
  const JwwColourState jww_colour_;
  const ReadingExtentsState extents_;
  const DrawingModeState mode_;
};

// Commit is reached only when every byte was written. An empty list gives an empty file: fwrite of
// 0 bytes returns 0, which equals the size.
bool WriteBoxFile(const std::string& boxes) {
  fs::ReplacementFile file;
  return file.Open(CatalogueWorkFile(kSymbolBoxFileName)) &&
         std::fwrite(boxes.data(), 1, boxes.size(), file.get()) == boxes.size() &&
         file.Commit() == 0;
}

// --- JWK -------------------------------------------------------------------------------

// One JWK symbol: its counts and scale from the second header block, and its records.
struct JwkSymbol {
  const std::string* bytes = nullptr;
  int lines = 0, arcs = 0, points = 0, texts = 0;
  double scale = 0;
};

// The nine values of the second header block; false when the file is no JWK symbol or its
// records do not fit in it.
bool ReadJwkHead(const std::string& bytes, JwkSymbol* s) {
  if (bytes.size() < kJwcSymbolRecordsAt ||
      bytes.compare(0, kJwcSymbolSignatureSize, kJwcSymbolSignature) != 0) {
    return false;
  }
  const std::string block(bytes.data() + kJwcBlock1At,
                          strnlen(bytes.data() + kJwcBlock1At, kJwcTextBlockSize));
  std::vector<double> v;
  size_t at = 0;
  // Splits at commas until nine values are found: "12,3,0,2,0,0,0,0,50" gives 12 lines, 3 arcs, no
  // points, 2 texts and a scale of 50. An empty field counts as 0, and the last one runs to the
  // end of the block.
  while (at <= block.size() && v.size() < 9) {
    const size_t comma = block.find(',', at);
    v.push_back(std::atof(block.substr(at, comma - at).c_str()));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (v.size() < 9) return false;
  // Written as a negated range so that NaN fails too. The upper limit keeps the casts to int below
  // in range.
  for (int i = 0; i < 4; ++i) {
    if (!(v[i] >= 0 && v[i] < 1e7)) return false;
  }
  s->lines = static_cast<int>(v[0]);
  s->arcs = static_cast<int>(v[1]);
  s->points = static_cast<int>(v[2]);
  s->texts = static_cast<int>(v[3]);
  s->scale = v[8] > 0 ? v[8] : 0;
  // Covers the fixed-size records, which lets the Write functions use RecordAt without checks of
  // their own. The strings of the texts lie behind them and are not counted here; WriteJwkTexts
  // tests their position itself.
  const size_t records = kJwcSymbolRecordsAt + size_t(s->lines) * sizeof(JwcLineRecord) +
                         size_t(s->arcs) * sizeof(JwcArcRecord) +
                         size_t(s->points) * sizeof(JwcPointRecord) +
                         size_t(s->texts) * sizeof(JwcTextRecord);
  return records <= bytes.size();
}

// Copies the record out because its offset need not be aligned for R. The caller must know that it
// lies inside the bytes, and R has to match the layout in the file.
template <typename R>
R RecordAt(const std::string& bytes, size_t at) {
  R r;
  std::memcpy(&r, bytes.data() + at, sizeof r);
  return r;
}

// Rounds to two decimals before printing three, so 12.346 goes out as 12.350. Auxiliary lines go
// to a layer of their own with a fixed line type and colour, whatever their pen.
void JwkLine(std::string* dxf, int linetype, int pen, double x1, double y1, double x2,
             double y2) {
  x1 = TwoDecimalCoord(x1);
  y1 = TwoDecimalCoord(y1);
  x2 = TwoDecimalCoord(x2);
  y2 = TwoDecimalCoord(y2);
  if (linetype == kAuxiliary) {
    *dxf += FormatDxf("0\nLINE\n8\n0-3Add\n6\nDOT\n62\n5\n10\n%0.3f\n20\n%0.3f\n11\n%0.3f\n21\n%0.3f\n",
                      x1, y1, x2, y2);
  } else {
    *dxf += FormatDxf(
        "0\nLINE\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n11\n%0.3f\n21\n%0.3f\n",
        LineTypeName(linetype), PenColour(pen), x1, y1, x2, y2);
  }
}

// Returns the offset behind its last record, where the arcs begin. Lines, arcs, points and texts
// must be read in that order, each starting where the one before stopped.
size_t WriteJwkLines(const JwkSymbol& s, size_t at, int pass, Box* box, std::string* dxf) {
  for (int i = 0; i < s.lines; ++i, at += sizeof(JwcLineRecord)) {
    const auto r = RecordAt<JwcLineRecord>(*s.bytes, at);
    if (pass == 1) {
      box->Widen(r.x1, r.y1);
      box->Widen(r.x2, r.y2);
    } else {
      JwkLine(dxf, r.linetype, r.pen, r.x1, r.y1, r.x2, r.y2);
    }
  }
  return at;
}

size_t WriteJwkArcs(const JwkSymbol& s, size_t at, int pass, Box* box, std::string* dxf) {
  for (int i = 0; i < s.arcs; ++i, at += sizeof(JwcArcRecord)) {
    const auto r = RecordAt<JwcArcRecord>(*s.bytes, at);
    if (pass == 1) {
      // An arc is measured as its full circle, whatever its angles: centre (10, 5) with radius 3
      // widens the box to (7, 2) and (13, 8).
      box->Widen(r.cx + r.radius, r.cy + r.radius);
      box->Widen(r.cx - r.radius, r.cy - r.radius);
      continue;
    }
    const double f = r.flatness / kJwcFlatnessUnit;
    const double tilt = r.tilt / kJwcAngleUnit;
    const double cx = TwoDecimalCoord(r.cx);
    const double cy = TwoDecimalCoord(r.cy);
    const double radius = TwoDecimalCoord(r.radius);
    const bool aux = r.linetype == kAuxiliary;
    if (f > 0.9999 && f < 1.0001) {
      const double a = r.start / kJwcAngleUnit + tilt;
      double b = r.end / kJwcAngleUnit + tilt;
      // Lifts the end above the start: 350 to 10 becomes 350 to 370, a sweep of 20 degrees. The
      // guard ends the loop for values that adding 360 cannot bring there.
      for (int guard = 0; b <= a && guard < 100000; ++guard) b += 360;
      if (r.start == r.end || std::fabs(b - a) >= 359.88) {
        *dxf += aux ? FormatDxf("0\nCIRCLE\n8\n0-3Add\n6\nDOT\n62\n5\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n",
                                cx, cy, radius)
                    : FormatDxf("0\nCIRCLE\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n",
                                LineTypeName(r.linetype), PenColour(r.pen), cx, cy, radius);
      } else {
        *dxf += aux ? FormatDxf(
                          "0\nARC\n8\n0-3Add\n6\nDOT\n62\n5\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n50\n%f\n51\n%f\n",
                          cx, cy, radius, a, b)
                    : FormatDxf(
                          "0\nARC\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n50\n%f\n51\n%f\n",
                          LineTypeName(r.linetype), PenColour(r.pen), cx, cy, radius, a, b);
      }
      continue;
    }
    // An elliptic arc: a chain of lines in steps of 0.0873 radians, the last one ending
    // exactly at the end angle.
    const double a = r.start / kJwcAngleUnit;
    double b = r.end / kJwcAngleUnit;
    for (int guard = 0; b <= a && guard < 100000; ++guard) b += 360;
    const double from = a * kDegree;
    const double to = b * kDegree;
    constexpr double kStep = 0.0873;
    const double phi = tilt * kDegree;
    // Finds the point on an untilted ellipse, turns it by phi and moves it to the centre. With
    // radius 10, f 0.5 and no tilt, a t of 90 degrees lies 5 above the centre.
    auto point = [&](double t, double* x, double* y) {
      *x = r.cx + r.radius * std::cos(t) * std::cos(phi) - r.radius * f * std::sin(t) * std::sin(phi);
      *y = r.cy + r.radius * std::cos(t) * std::sin(phi) + r.radius * f * std::sin(t) * std::cos(phi);
    };
    double px, py;
    point(from, &px, &py);
    // A quarter turn is 1.5708 / 0.0873 = 17.99, so 18 lines. The 1e-9 keeps rounding noise from
    // adding a step to an exact multiple, and at least one line is drawn.
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kStep - 1e-9)));
    for (int k = 1; k <= steps; ++k) {
      const double t = k == steps ? to : from + kStep * k;
      double x, y;
      point(t, &x, &y);
      JwkLine(dxf, r.linetype, r.pen, px, py, x, y);
      px = x;
      py = y;
    }
  }
  return at;
}

size_t WriteJwkPoints(const JwkSymbol& s, size_t at, int pass, Box* box, std::string* dxf) {
  for (int i = 0; i < s.points; ++i, at += sizeof(JwcPointRecord)) {
    const auto r = RecordAt<JwcPointRecord>(*s.bytes, at);
    if (pass == 1) {
      box->Widen(r.x, r.y);
      continue;
    }
    // The point becomes a small ring: a closed polyline with two vertices d apart and a bulge of
    // 1, which makes each side a half circle. A scale of 1 gives d = 0.4, so the vertices lie 0.2
    // to each side of x.
    const double d = 40 * s.scale / 100;
    const double x = TwoDecimalCoord(r.x);
    const double y = TwoDecimalCoord(r.y);
    const int colour = PenColour(r.pen);
    *dxf += "0\nPOLYLINE\n";
    *dxf += FormatDxf("8\n%s\n6\nCONTINUOUS\n62\n%d\n66\n1\n10\n0\n20\n0\n70\n1\n40\n%0.3f\n41\n%0.3f\n",
                      "0-2Zukei", colour, d * s.scale * 10, d * s.scale * 10);
    for (double vx : {x - d / 2, x + d / 2}) {
      *dxf += "0\nVERTEX\n";
      *dxf += FormatDxf("8\n%s\n6\nCONTINUOUS\n62\n%d\n10\n%0.3f\n20\n%0.3f\n42\n%0.3f\n", "0-2Zukei",
                        colour, vx, y, 1.0);
    }
    *dxf += "0\nSEQEND\n";
    *dxf += FormatDxf("8\n%s\n", "0-2Zukei");
  }
  return at;
}

size_t WriteJwkTexts(const JwkSymbol& s, size_t at, int pass, Box* box, std::string* dxf) {
  const std::string& bytes = *s.bytes;
  // The strings stand behind all the text records, in the same order, so two positions move
  // forward together: `at` over the records and string_at over the strings.
  size_t string_at = at + size_t(s.texts) * sizeof(JwcTextRecord);
  for (int i = 0; i < s.texts; ++i, at += sizeof(JwcTextRecord)) {
    const auto r = RecordAt<JwcTextRecord>(bytes, at);
    int type = r.type;
    if (type == 0) type = 4;
    // Folds higher types back to 1-9 to stay inside the table: 11 becomes 2 and 19 becomes 1,
    // while 10 keeps its own entry.
    if (type > 10) type = (type - 1) % 9 + 1;
    const double w = g_text_types.width[type] / 10 * s.scale * kTextFactor / 100;
    double h = g_text_types.height[type] / 10 * s.scale * kTextFactor / 100;
    // Holds when, of the flags above the low four, only 0x20 is set; equal height and width make
    // the width factor 1.
    if ((r.flags >> 4) == 0x2) h = w;
    const double dx = r.x2 - r.x1;
    const double dy = r.y2 - r.y1;
    double theta;
    // The direction from the first to the second point, in degrees: dx 1 and dy 1 give -45 + 90 =
    // 45, and dx 1 with dy -1 gives 45 + 90 + 180 = 315. Level texts are handled apart, as dy
    // would divide by zero.
    if (dy != 0) {
      theta = std::atan(dx / -dy) / kDegree + 90;
      if (dy < 0) theta += 180;
    } else {
      theta = dx >= 0 ? 0 : 180;
    }
    // The string: up to its zero byte (at most 4096 bytes looked at), of which 255 are used.
    std::string text;
    if (string_at < bytes.size()) {
      const size_t most = std::min<size_t>(4096, bytes.size() - string_at);
      const size_t n = strnlen(bytes.data() + string_at, most);
      text.assign(bytes.data() + string_at, std::min<size_t>(n, 255));
      string_at += n + 1;
    }
    const bool vertical = (r.flags & 0x20) != 0;
    if (pass == 1) {
      // Each byte counts as half a height, so a two-byte character takes one full height: 10 bytes
      // of height 3 at angle 0 reach 15 to the right.
      const int t = static_cast<int>(theta) % 360;
      const double length = static_cast<double>(text.size());
      box->max_x = std::max(box->max_x, r.x1 + std::cos(t * kDegree) * h / 2 * length);
      box->max_y = std::max(box->max_y, r.y1 + std::sin(t * kDegree) * h / 2 * length);
      box->min_x = std::min<double>(box->min_x, r.x1);
      box->min_y = std::min<double>(box->min_y, r.y1);
      continue;
    }
    const int t = static_cast<int>(vertical ? theta + 90 : theta) % 360;
    double x = TwoDecimalCoord(r.x1);
    double y = TwoDecimalCoord(r.y1);
    if (vertical || t != 0) {
      x += std::cos(t * kDegree) * h / 2;
      y += std::sin(t * kDegree) * h / 2;
    }
    // A text of no height (a symbol without its scale) keeps a width factor of 1.
    const double factor = h != 0 ? w / h : 1.0;
    *dxf += FormatDxf("0\nTEXT\n8\n%s\n62\n%d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n41\n%0.3f\n50\n%0.3f\n1\n%s\n",
                      "0-2Zukei", g_text_types.pen[type], x, y, h, factor,
                      static_cast<double>(t), text);
    if (vertical) *dxf += "  7\nTATEGAKI\n";
  }
  return at;
}

// --- JWS -------------------------------------------------------------------------------

// The origin and factor of a JWS symbol (reals at 204, 212 and 220 of its file); a factor
// of 0 is taken as 1, so that nothing is divided by it.
void ReadJwsFrame(const std::string& path, double* x0, double* y0, double* k) {
  *x0 = *y0 = 0;
  *k = 1;
  std::string bytes;
  // 228 is 220 plus the eight bytes of the last real. A file that cannot be read or is shorter
  // keeps the frame set above, which changes nothing.
  if (!ReadCatalogueFile(path, &bytes) || bytes.size() < 228) return;
  std::memcpy(x0, bytes.data() + 204, 8);
  std::memcpy(y0, bytes.data() + 212, 8);
  std::memcpy(k, bytes.data() + 220, 8);
  if (!std::isfinite(*x0)) *x0 = 0;
  if (!std::isfinite(*y0)) *y0 = 0;
  if (!std::isfinite(*k) || *k == 0) *k = 1;
}

void JwsLine(std::string* dxf, bool aux, int linetype, int colour, double x1, double y1,
             double x2, double y2) {
  if (aux) {
    *dxf += FormatDxf("0\nLINE\n8\n0-3Add\n6\nDOT\n62\n-5\n10\n%0.3f\n20\n%0.3f\n11\n%0.3f\n21\n%0.3f\n",
                      x1, y1, x2, y2);
  } else {
    *dxf += FormatDxf(
        "0\nLINE\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n11\n%0.3f\n21\n%0.3f\n",
        LineTypeName(linetype), colour, x1, y1, x2, y2);
  }
}

void JwsText(std::string* dxf, int colour, double x, double y, double height, double factor,
             double angle, const std::string& text, bool vertical) {
  *dxf += FormatDxf("0\nTEXT\n8\n0-2Zukei\n62\n%d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n41\n%0.3f\n50\n%0.3f\n1\n%s\n",
                    colour, x, y, height, factor, angle, text);
  if (vertical) *dxf += "  7\nTATEGAKI\n";
}

// Measures in the file's own coordinates, before the symbol's frame is applied. A full circle
// needs only its two corners; other curves are sampled.
void MeasureJwsArc(const QxEntityRecord& e, Box* box) {
  if (e.width_factor == 1.0 && e.start_angle == e.end_angle) {
    box->Widen(e.x1 + e.radius, e.y1 + e.radius);
    box->Widen(e.x1 - e.radius, e.y1 - e.radius);
    return;
  }
  const double a = e.start_angle;
  double b = e.end_angle;
  for (int guard = 0; b <= a && guard < 100000; ++guard) b += 360;
  const double phi = e.angle * kDegree;
  const double f = e.x2;  // flatness
  auto widen = [&](double t) {
    const double u = e.radius * std::cos(t);
    const double v = e.radius * f * std::sin(t);
    box->Widen(e.x1 + u * std::cos(phi) - v * std::sin(phi), e.y1 + u * std::sin(phi) + v * std::cos(phi));
  };
  const double to = b * kDegree;
  int steps = 0;
  // Steps of 0.2 radians: a quarter turn from 0 takes 8 samples (0 to 1.4), and the exact end is
  // added below. Between samples the curve rises by at most about 0.5 % of the larger half-axis.
  for (double t = a * kDegree; t < to && steps < 100000; t += 0.2, ++steps) widen(t);
  widen(to);
}

void WriteJwsArc(QxEntityRecord e, std::string* dxf) {
  double start = e.start_angle;
  double end = e.end_angle;
  double axis = e.angle;
  // Leaves start at 0 or more and end above start; equal angles become a full turn, such as 30 to
  // 390. Tiny negative axis components are set to 0.
  auto normalise = [&] {
    if (start > end) std::swap(start, end);
    axis = std::fmod(axis, 360);
    if (axis < 0) axis += 360;
    for (int guard = 0; end <= start && guard < 100000; ++guard) end += 360;
    if (e.x3 < 0 && e.x3 > -0.0001) e.x3 = 0;
    if (e.y3 < 0 && e.y3 > -0.0001) e.y3 = 0;
    if (start == end) {
      start = 0;
      end = 360;
    }
    for (int guard = 0; start < 0 && guard < 100000; ++guard) {
      start += 360;
      end += 360;
    }
  };
  normalise();
  const int colour = e.colour;
  // ELLIPSE takes the end of the main axis relative to the centre, in x3 and y3, and its limits in
  // radians, where ARC below takes degrees.
  if (e.x2 != 1.0) {  // an ellipse: flatness is not 1
    normalise();
    *dxf += FormatDxf(
        "0\nELLIPSE\n8\n0-2Zukei\n6\n%s\n62\n%8d\n10\n%0.8f\n20\n%0.8f\n11\n%0.8f\n21\n%0.8f\n40\n%0.8f\n41\n%0.8f\n42\n%0.8f\n",
        LineTypeName(e.linetype), colour, e.x1, e.y1, e.x3, e.y3, e.x2, start * kDegree,
        end * kDegree);
    return;
  }
  // A negative radius, as a negative k gives, points the other way, so the angles turn by 180:
  // radius -5 from 0 to 90 becomes radius 5 from 180 to 270.
  if (e.radius < 0) {
    start += 180;
    end += 180;
    for (int guard = 0; start >= 360 && guard < 100000; ++guard) {
      start -= 360;
      end -= 360;
    }
  }
  for (int guard = 0; start < 0 && guard < 100000; ++guard) {
    start += 360;
    end += 360;
  }
  const double radius = std::fabs(e.radius);
  if (start == end || std::fabs(end - start) >= 359.88) {
    *dxf += FormatDxf("0\nCIRCLE\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n",
                      LineTypeName(e.linetype), colour, e.x1, e.y1, radius);
  } else {
    *dxf += FormatDxf(
        "0\nARC\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n50\n%f\n51\n%f\n",
        LineTypeName(e.linetype), colour, e.x1, e.y1, radius, start, end);
  }
}

// One JWS symbol's records from the central drawing file: measured into `box` (pass 1) or
// written into `dxf` moved into the symbol's frame (pass 0). False when the file cannot be
// opened.
bool TranslateJwsSymbol(int pass, double x0, double y0, double k, Box* box, std::string* dxf) {
  DrawingFile file;
  QxDrawingHeader header;
  const std::string central = DrawingFilePath();
  const DrawingFile::Result opened = file.Open(central, "rb", &header);
  if (opened != DrawingFile::kOk) {
    if (opened == DrawingFile::kDamaged) {
      ShowErrorBox("%s をオープンできない(str_fp)", central.c_str());
    }
    return false;
  }
  // Moves the origin first and scales afterwards: with x0 = 100 and k = 2, x = 103 becomes 6. Only
  // pass 0 uses this, so the boxes stay in the file's coordinates.
  auto mx = [&](double x) { return (x - x0) * k; };
  auto my = [&](double y) { return (y - y0) * k; };
  const int64_t count = file.records(QxSection::kEnt);
  for (int64_t i = 0; i < count; ++i) {
    QxEntityRecord e;
    if (file.Read(QxSection::kEnt, i, &e) != 0) break;
    // Solids and dimensions do not widen the box.
    if (pass == 1) {
      switch (e.type) {
        case kEntLine:
          box->Widen(e.x1, e.y1);
          box->Widen(e.x2, e.y2);
          break;
        case kEntCircle: MeasureJwsArc(e, box); break;
        case kEntPoint: box->Widen(e.x1, e.y1); break;
        case kEntText:
          box->Widen(e.x1, e.y1);
          box->Widen(e.x2, e.y2);
          break;
        default: break;
      }
      continue;
    }
    const bool aux = e.linetype == kAuxiliary || e.jw_pen == kAuxiliary;
    switch (e.type) {
      case kEntLine:
        JwsLine(dxf, aux, e.linetype, e.colour, mx(e.x1), my(e.y1), mx(e.x2), my(e.y2));
        break;
      case kEntCircle: {
        // The centre is moved and scaled, while the radius and the axis (x3, y3) are lengths from
        // it and are only scaled. Flatness and angles do not depend on k.
        QxEntityRecord m = e;
        m.x1 = mx(e.x1);
        m.y1 = my(e.y1);
        m.radius = e.radius * k;
        m.x3 = e.x3 * k;
        m.y3 = e.y3 * k;
        WriteJwsArc(m, dxf);
        break;
      }
      case kEntPoint:
        if (aux) {
          *dxf += FormatDxf("0\nPOINT\n8\n0-3Add\n6\nDOT\n62\n-5\n10\n%0.3f\n20\n%0.3f\n", mx(e.x1),
                            my(e.y1));
        } else {
          *dxf += FormatDxf("0\nPOINT\n8\n0-2Zukei\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n",
                            LineTypeName(e.linetype), e.colour, mx(e.x1), my(e.y1));
        }
        break;
      case kEntText: {
        std::string text;
        if (e.text_len > 0) file.ReadText(e.text_offset, e.text_len, &text);
        JwsText(dxf, e.colour, mx(e.x1), my(e.y1), e.y2, e.width_factor, e.angle, text,
                e.text_kind % 10 != 0);
        break;
      }
      case kEntSolid:
      case kEntSolid2: {
        // Writes a triangle by giving the third corner twice. A four-sided solid is cut into 1-2-3
        // and 4-1-3, which avoids the crossed corner order of a four-cornered DXF SOLID.
        auto solid = [&](double ax, double ay, double bx, double by, double cx, double cy) {
          *dxf += FormatDxf(
              "0\nSOLID\n8\n0-2Zukei\n62\n%d\n10\n%0.12f\n20\n%0.12f\n30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n 12\n%0.12f\n22\n%0.12f\n32\n0.0\n13\n%0.12f\n23\n%0.12f\n33\n0.0\n",
              e.colour, mx(ax), my(ay), mx(bx), my(by), mx(cx), my(cy), mx(cx), my(cy));
        };
        solid(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
        if (e.x4 != e.x3 || e.y4 != e.y3) solid(e.x4, e.y4, e.x1, e.y1, e.x3, e.y3);
        break;
      }
      case kEntDim:
      case kEntDim2: {
        QxDimRecord d;
        // Dimension records share the entity slot, so the bytes just read are taken as a
        // QxDimRecord. Its line and its text are written as ordinary entities.
        std::memcpy(&d, &e, sizeof d);
        const bool dim_aux = d.jw_pen == kAuxiliary;
        JwsLine(dxf, dim_aux, 1, d.colour, mx(d.dim_x1), my(d.dim_y1), mx(d.dim_x2),
                my(d.dim_y2));
        // The text need not end in a zero byte, so strnlen stays inside the array; a negative
        // length counts as 0. With length 5 and "1200" stored, 4 bytes are taken.
        const size_t n = std::min<size_t>(std::max<int>(d.text_len, 0),
                                          strnlen(d.text, sizeof d.text));
        JwsText(dxf, d.colour, mx(d.text_x), my(d.text_y), d.text_height * k, d.text_spacing,
                d.text_angle, std::string(d.text, n), false);
        break;
      }
      default: break;
    }
  }
  return true;
}

}  // namespace

bool ReadCatalogueFile(const std::string& path, std::string* bytes) {
  std::vector<uint8_t> read;
  if (fs::ReadRegularFile(path, kMostCatalogueFileBytes, &read) != fs::ReadStatus::kRead) {
    return false;
  }
  bytes->assign(read.begin(), read.end());
  return true;
}

double TwoDecimalCoord(double v) {
  return std::atof(FormatDxf("%0.2f", v).c_str());
}

// Copies the settings, so a later change there needs another call. A width of 30 with a spacing of
// 5 is kept as 35, the advance of one character.
void TakeJwTextTypes() {
  const auto& t = ProgramSettings.JwTextTypeTable;
  for (int i = 1; i <= 10; ++i) {
    g_text_types.pen[i] = t[kJwTextPen][i];
    g_text_types.width[i] = t[kJwTextWidth][i] + t[kJwTextSpacing][i];
    g_text_types.height[i] = t[kJwTextHeight][i];
  }
}

// Returns 0, or -1 at the first symbol that fails. The box file is then not written, but `dxf`
// keeps what was appended before. Pass 1 leaves `dxf` untouched.
int ReadJwkSymbols(int pass, std::string* dxf) {
  std::vector<std::string> paths;
  if (!ReadSymbolList(&paths)) {
    ShowErrorBox("オープンできないrb(%s)", CatalogueWorkFile(kSymbolListFileName).c_str());
    return -1;
  }
  std::string boxes;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string bytes;
    JwkSymbol s;
    s.bytes = &bytes;
    // A file that is no JWK symbol, or whose records run past its end, is refused as one
    // that cannot be opened: nothing of it is read.
    if (!ReadCatalogueFile(paths[i], &bytes) || !ReadJwkHead(bytes, &s)) {
      ShowErrorBox("%sを開けません(%d / %d)", paths[i].c_str(), static_cast<int>(i),
                   static_cast<int>(paths.size()));
      return -1;
    }
    Box box;
    if (pass == 0) BlockHead(dxf, paths[i]);
    size_t at = kJwcSymbolRecordsAt;
    at = WriteJwkLines(s, at, pass, &box, dxf);
    at = WriteJwkArcs(s, at, pass, &box, dxf);
    at = WriteJwkPoints(s, at, pass, &box, dxf);
    WriteJwkTexts(s, at, pass, &box, dxf);
    if (pass == 0) {
      *dxf += "0\nENDBLK\n";
    } else {
      AppendBox(box, 1, 0, 0, &boxes);
    }
  }
  if (pass == 1 && !WriteBoxFile(boxes)) {
    ShowErrorBox("オープンできない(BroFp wb)");
    return -1;
  }
  return 0;
}

int ReadJwsSymbols(int pass, std::string* dxf) {
  std::vector<std::string> paths;
  if (!ReadSymbolList(&paths)) {
    ShowErrorBox("オープンできないrb(%s)", CatalogueWorkFile(kSymbolListFileName).c_str());
    return -1;
  }
  std::string boxes;
  {
    // Lives just for this block: the list is read before and the box file written after it, both
    // with the usual RunFolder.
    const KeepOpenDrawing keep;
    if (keep.error() != 0) {
      ShowErrorBox("作業フォルダに作業ファイルを作成できません\n(%s: %s)", QxFolders.WorkFolder,
                   std::strerror(keep.error()));
      return -1;
    }
    for (const std::string& path : paths) {
      // The JWW reader puts the symbol into the (private) central drawing file. A symbol it
      // refuses (after its message) keeps its cell with an empty block.
      char buffer[kMaxPath];
      std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
      const bool read = set_jww(buffer) == 0;
      double x0, y0, k;
      ReadJwsFrame(path, &x0, &y0, &k);
      if (pass == 0) BlockHead(dxf, path);
      Box box;
      // A refused symbol still gets its block or its box, so that the records keep step with the
      // list. An early return here lets `keep` restore the open drawing's state.
      if (read && !TranslateJwsSymbol(pass, x0, y0, k, &box, dxf)) return -1;
      if (pass == 0) {
        *dxf += "0\nENDBLK\n";
      } else {
        AppendBox(box, k, x0, y0, &boxes);
      }
    }
  }
  if (pass == 1 && !WriteBoxFile(boxes)) {
    ShowErrorBox("オープンできない(BroFp wb)");
    return -1;
  }
  return 0;
}
