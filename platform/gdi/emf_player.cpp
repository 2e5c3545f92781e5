/*
 * Walks a metafile held in memory record by record and turns the drawing and state records it
 * knows into calls on a Device. PlayEmf checks the header through ReadEmfSummary, then each
 * record's size before wrapping the record in a RecordView, which the fields are read through.
 * Created pens, brushes and fonts wait in a map by handle and reach the device only when a select
 * record names them. Playback succeeds only on reaching an end record.
 */
#include "platform/gdi/emf_player.h"

#include <map>
#include <variant>

#include "platform/gdi/emf_format.h"
#include "platform/text/cp932.h"

namespace plat::gdi {
namespace {

// Bounds-checked reading of one record.
class RecordView {
 public:
  // Keeps a reference to the bytes, so the vector must outlive the view. The caller has already
  // checked that `size` bytes follow `at`.
  RecordView(const std::vector<uint8_t>& b, size_t at, uint32_t size) : b_(b), at_(at), size_(size) {}
  // Subtracting from size_ after the first test avoids a sum that could wrap: with a size of 32,
  // offset 28 allows 4 bytes and offset 33 fails at once.
  bool Has(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
  // A field that doesn't fit in the record reads as 0, so a short record gives zeros rather than
  // its neighbour's bytes.
  uint32_t U32(size_t offset) const {
    if (!Has(offset, 4)) return 0;
    const uint8_t* p = b_.data() + at_ + offset;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  uint16_t U16(size_t offset) const {
    if (!Has(offset, 2)) return 0;
    const uint8_t* p = b_.data() + at_ + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint8_t U8(size_t offset) const { return Has(offset, 1) ? b_[at_ + offset] : 0; }
  Rect RectAt(size_t offset) const {
    return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)};
  }
  uint32_t size() const { return size_; }
  // Unlike the readers above it checks nothing; call Has() for the whole range first.
  const uint8_t* data(size_t offset) const { return b_.data() + at_ + offset; }

 private:
  const std::vector<uint8_t>& b_;
  size_t at_;
  uint32_t size_;
};

using Object = std::variant<Pen, Brush, Font>;

// The count is at byte 24 and the points follow at 28, 4 bytes each in the 16-bit records and 8 in
// the others. On false `points` is left as it was.
bool ReadPoints(const RecordView& r, bool small, std::vector<Point>* points) {
  const uint32_t count = r.U32(24);
  const size_t each = small ? 4 : 8;
  // Checked before reserve(), so a damaged count can't ask for a huge allocation: 1000 small
  // points need 4000 bytes after byte 28.
  if (!r.Has(28, size_t{count} * each)) return false;
  points->clear();
  points->reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 28 + i * each;
    if (small) {
      points->push_back({static_cast<int16_t>(r.U16(at)), static_cast<int16_t>(r.U16(at + 2))});
    } else {
      points->push_back({r.I32(at), r.I32(at + 4)});
    }
  }
  return true;
}

Font ReadFont(const RecordView& r) {
  Font f;
  f.height = r.I32(12);
  f.width = r.I32(16);
  f.escapement = r.I32(20);
  f.orientation = r.I32(24);
  f.weight = r.I32(28);
  f.italic = r.U8(32) != 0;
  f.charset = r.U8(35);
  std::u16string face;
  // The name may fill all 32 units without a closing zero. In a short record the missing units
  // read as 0 and end it.
  for (size_t i = 0; i < 32; ++i) {
    const char16_t c = r.U16(40 + 2 * i);
    if (c == 0) break;
    face.push_back(c);
  }
  f.face = text::Utf16ToCp932(face).text;
  return f;
}

// The 32-bit bottom-up pictures the writer stores, as an Image; false for other forms.
bool ReadPicture(const RecordView& r, Rect* box, Image* image) {
  // Both offsets count from the record's start. The 40 bytes at header_at are the bitmap header,
  // with width at 4, height at 8, bit count at 14 and compression at 16.
  const uint32_t header_at = r.U32(48), bits_at = r.U32(56), bits_size = r.U32(60);
  if (!r.Has(header_at, 40) || !r.Has(bits_at, bits_size)) return false;
  const int32_t w = r.I32(header_at + 4), h = r.I32(header_at + 8);
  // A negative height, which marks a top-down bitmap, is refused with the rest. The products are
  // taken in 64 bits, since 65536 x 65536 would not fit in 32.
  if (r.U16(header_at + 14) != 32 || r.U32(header_at + 16) != 0 || w <= 0 || h <= 0 ||
      int64_t{w} * h > kMaxImagePixels || int64_t{w} * h * 4 > bits_size) {
    return false;
  }
  image->width = w;
  image->height = h;
  image->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int32_t row = 0; row < h; ++row) {
    // Row 0 of the image is the last stored row: with h = 3 it starts 2 * w * 4 bytes into the
    // bits.
    const uint8_t* src = r.data(bits_at) + static_cast<size_t>(h - 1 - row) * w * 4;
    uint8_t* dst = image->rgba.data() + static_cast<size_t>(row) * w * 4;
    for (int32_t col = 0; col < w; ++col, src += 4, dst += 4) {
      // Stored pixels are blue, green, red and an unused byte; the image takes red first and gets
      // full alpha.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  }
  const int32_t x = r.I32(24), y = r.I32(28);
  *box = {x, y, x + r.I32(72), y + r.I32(76)};
  return true;
}

// Stock numbers without a case, such as the default font, leave the device's current object in
// place.
void SelectStock(Device& device, uint32_t handle) {
  switch (handle) {
    case emf::kStockWhiteBrush: device.SetBrush({BrushStyle::kSolid, Rgb(255, 255, 255)}); break;
    case emf::kStockNullBrush: device.SetBrush({BrushStyle::kNull, 0}); break;
    case emf::kStockBlackPen: device.SetPen({PenStyle::kSolid, 0, 0}); break;
    case emf::kStockNullPen: device.SetPen({PenStyle::kNull, 0, 0}); break;
    default: break;
  }
}

}  // namespace

bool ReadEmfSummary(const std::vector<uint8_t>& emf, EmfSummary* summary, std::string* error) {
  if (emf.size() < 88) {
    *error = "the metafile has no header";
    return false;
  }
  RecordView r(emf, 0, static_cast<uint32_t>(std::min<size_t>(emf.size(), 0xFFFFFFFFu)));
  if (r.U32(0) != emf::kHeader || r.U32(40) != emf::kSignature || r.U32(4) < 88 ||
      r.U32(4) > emf.size()) {
    *error = "the metafile has no header";
    return false;
  }
  summary->bounds = r.RectAt(8);
  summary->frame = r.RectAt(24);
  summary->device = {r.I32(72), r.I32(76)};
  summary->millimetres = {r.I32(80), r.I32(84)};
  return true;
}

bool PlayEmf(const std::vector<uint8_t>& emf, Device& device, std::string* error) {
  EmfSummary summary;
  if (!ReadEmfSummary(emf, &summary, error)) return false;
  std::map<uint32_t, Object> objects;
  std::vector<Point> points;
  size_t at = 0;
  // Leaving the loop by its condition means the bytes ran out without an end record, which counts
  // as damage even when each record was whole.
  while (at < emf.size()) {
    if (emf.size() - at < 8) {
      *error = "a record is cut off";
      return false;
    }
    const RecordView head(emf, at, 8);
    const uint32_t type = head.U32(0), size = head.U32(4);
    // A size of 0 would keep `at` on the same record for ever. Comparing with the bytes left
    // avoids adding to `at` before the size is known to fit.
    if (size < 8 || size % 4 != 0 || size > emf.size() - at) {
      *error = "a record has a bad size";
      return false;
    }
    const RecordView r(emf, at, size);
    at += size;
    switch (type) {
      case emf::kEof: return true;
      case emf::kSetPixelV: device.SetPixel(r.I32(8), r.I32(12), r.U32(16)); break;
      case emf::kSetBkMode:
        device.SetBkMode(r.U32(8) == 2 ? BkMode::kOpaque : BkMode::kTransparent);
        break;
      case emf::kSetRop2:
        device.SetRop2(r.U32(8) == 7 ? Rop2::kXorPen : Rop2::kCopyPen);
        break;
      case emf::kSetTextAlign: device.SetTextAlign(r.U32(8)); break;
      case emf::kSetTextColor: device.SetTextColor(r.U32(8)); break;
      case emf::kSetBkColor: device.SetBkColor(r.U32(8)); break;
      case emf::kSetArcDirection:
        device.SetArcDirection(r.U32(8) == 2 ? ArcDirection::kClockwise
                                             : ArcDirection::kCounterClockwise);
        break;
      case emf::kMoveToEx: device.MoveTo(r.I32(8), r.I32(12)); break;
      case emf::kLineTo: device.LineTo(r.I32(8), r.I32(12)); break;
      case emf::kIntersectClipRect: device.IntersectClipRect(r.RectAt(8)); break;
      case emf::kSaveDc: device.SaveState(); break;
      case emf::kRestoreDc: {
        const int32_t n = r.I32(8);
        for (int32_t i = 0; i < (n < 0 ? -n : 1) && i < 64; ++i) device.RestoreState();
        break;
      }
      case emf::kCreatePen: {
        const uint32_t style = r.U32(12);
        // A handle used again replaces the object stored before. Style numbers above 5 fall back
        // to a solid pen.
        objects[r.U32(8)] = Pen{style <= 5 ? static_cast<PenStyle>(style) : PenStyle::kSolid,
                                r.I32(16), r.U32(24)};
        break;
      }
      case emf::kCreateBrushIndirect: {
        const uint32_t style = r.U32(12), hatch = r.U32(20);
        objects[r.U32(8)] = Brush{style <= 2 ? static_cast<BrushStyle>(style) : BrushStyle::kSolid,
                                  r.U32(16), hatch <= 5 ? static_cast<HatchStyle>(hatch)
                                                        : HatchStyle::kHorizontal};
        break;
      }
      case emf::kExtCreateFontIndirectW: objects[r.U32(8)] = ReadFont(r); break;
      case emf::kDeleteObject: objects.erase(r.U32(8)); break;
      case emf::kSelectObject: {
        const uint32_t handle = r.U32(8);
        if (emf::IsStock(handle)) {
          SelectStock(device, handle);
          break;
        }
        auto it = objects.find(handle);
        if (it == objects.end()) break;
        if (const Pen* pen = std::get_if<Pen>(&it->second)) device.SetPen(*pen);
        if (const Brush* brush = std::get_if<Brush>(&it->second)) device.SetBrush(*brush);
        if (const Font* font = std::get_if<Font>(&it->second)) device.SetFont(*font);
        break;
      }
      case emf::kEllipse: device.Ellipse(r.RectAt(8)); break;
      case emf::kRectangle: device.Rectangle(r.RectAt(8)); break;
      case emf::kArc:
        device.Arc(r.RectAt(8), {r.I32(24), r.I32(28)}, {r.I32(32), r.I32(36)});
        break;
      case emf::kPolyline:
      case emf::kPolyline16:
      case emf::kPolygon:
      case emf::kPolygon16:
      case emf::kPolyBezier:
      case emf::kPolyBezier16: {
        const bool small = type == emf::kPolyline16 || type == emf::kPolygon16 ||
                           type == emf::kPolyBezier16;
        if (!ReadPoints(r, small, &points)) {
          *error = "a polygon record is cut off";
          return false;
        }
        if (type == emf::kPolyline || type == emf::kPolyline16) device.Polyline(points);
        else if (type == emf::kPolygon || type == emf::kPolygon16) device.Polygon(points);
        else device.PolyBezier(points);
        break;
      }
      case emf::kExtTextOutW: {
        const uint32_t count = r.U32(44), offset = r.U32(48);
        if (!r.Has(offset, size_t{count} * 2)) {
          *error = "a text record is cut off";
          return false;
        }
        std::u16string text;
        for (uint32_t i = 0; i < count; ++i) text.push_back(r.U16(offset + 2 * i));
        device.TextOut(r.I32(36), r.I32(40), text::Utf16ToCp932(text).text);
        break;
      }
      case emf::kStretchDiBits: {
        Rect box;
        Image image;
        // A picture in another form is left out and playback goes on, unlike cut-off points or
        // text, which end it.
        if (ReadPicture(r, &box, &image)) device.DrawImage(box, image);
        break;
      }
      default: break;
    }
  }
  *error = "the metafile has no end record";
  return false;
}

}  // namespace plat::gdi
