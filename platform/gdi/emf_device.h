// The metafile device: every call becomes enhanced-metafile records, written by our own
// writer into memory, or into a file as they come (StreamTo). Close() gives the finished
// metafile as bytes (for the clipboard); WriteEmfFile() puts them into a file.
//
// Pens, brushes and fonts become objects in the metafile's handle table when they are
// set, and are deleted as soon as neither the current state nor a saved state holds them.
// Texts are written as UTF-16 (converted from CP932) with the advance of every character
// by the cell measure (cell_metrics.h). Face names are kept as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/emf_handles.h"
#include "platform/gdi/emf_writer.h"
#include "platform/text/cp932.h"

namespace plat::gdi {

// The reference device of the metafiles the view writes (EMF files and the clipboard copy),
// fixed so that a metafile does not depend on the screen it was made on: a screen of
// 1024 x 768 pixels on 320 x 240 mm, the facts the metafile scale was made for (its factor
// 452 / HORZSIZE x 0.898 then maps a millimetre of the picture onto a millimetre of the
// frame, and HORZRES / 1024 is 1).
inline constexpr DeviceFacts kMetafileReference = {1024, 768, 320, 240, 96, 96};

class EmfDevice : public Device {
 public:
  // `reference`: the device the metafile is made for (its size in pixels and millimetres
  // goes into the header, and the device answers facts() with it). `frame`: the picture's
  // frame in 0.01 mm; without one the frame is the drawn bounds in millimetres of the
  // reference device.
  explicit EmfDevice(const DeviceFacts& reference, std::optional<Rect> frame = std::nullopt);

  // Writes the records into `file` (open, empty) as they come, written behind while the
  // next ones are drawn, instead of keeping them in memory (emf::Writer::StreamTo); before
  // anything is drawn. The file's commit stays the caller's.
  void StreamTo(fs::ReplacementFile* file) { writer_.StreamTo(file); }
  // The errno of a write to that file that failed; 0 when none did.
  int stream_error() const { return writer_.stream_error(); }

  // Finishes the metafile. False when it grew past emf::kMaxMetafileBytes, could not be
  // written to its file, or was already closed; `error` says why. A streamed metafile is
  // then complete in its file, and `metafile` stays empty. The device draws nothing after it.
  bool Close(std::vector<uint8_t>* metafile, std::string* error);

  DeviceFacts facts() const override { return reference_; }
  const DeviceState& state() const override { return state_; }

  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  bool SetFont(const Font& font) override;
  void SetTextColor(ColorRef colour) override;
  void SetBkColor(ColorRef colour) override;
  void SetBkMode(BkMode mode) override;
  void SetTextAlign(uint32_t flags) override;
  void SetRop2(Rop2 rop) override;
  void SetArcDirection(ArcDirection direction) override;
  bool SaveState() override;
  bool RestoreState() override;
  void IntersectClipRect(const Rect& box) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(std::span<const Point> points) override;
  bool PolyBezier(std::span<const Point> points) override;
  void Arc(const Rect& box, Point start, Point end) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& box) override;
  void Rectangle(const Rect& box) override;
  void FillRect(const Rect& box, ColorRef colour) override;
  void FillPolygon(std::span<const Point> points, ColorRef colour) override;
  void SetPixel(int32_t x, int32_t y, ColorRef colour) override;
  bool TextOut(int32_t x, int32_t y, std::string_view cp932) override;
  Size TextExtent(std::string_view cp932) override;
  bool DrawImage(const Rect& box, const Image& image) override;

 private:
  // Handles of the selected objects (stock numbers or table indices).
  struct Selected {
    uint32_t pen = 0;
    uint32_t brush = 0;
    uint32_t font = 0;
  };
  struct Saved {
    DeviceState state;
    Selected selected;
  };

  bool open() const { return !closed_ && !writer_.failed(); }
  void Simple(uint32_t type, std::initializer_list<uint32_t> values);
  // A font's face in UTF-16, converted once while the face stays the same.
  const text::Converted16& Face(const std::string& cp932);
  uint32_t NewObject();
  void Select(uint32_t handle);
  void Unhold(uint32_t handle);
  void Hold(uint32_t handle);
  void Replace(uint32_t* slot, uint32_t handle);
  uint32_t CreateBrush(const Brush& brush);
  void Poly(uint32_t type16, uint32_t type32, std::span<const Point> points, bool filled);
  void Box(uint32_t type, const Rect& box, bool filled);
  // Unites a shape's box with the bounds, widened by half a wide pen.
  void AddShapeBounds(Rect box, bool outlined);

  DeviceFacts reference_;
  std::optional<Rect> frame_;
  emf::Writer writer_;
  emf::HandleTable handles_;
  DeviceState state_;
  Selected selected_;
  SavedStates<Saved> saved_;
  bool closed_ = false;
  struct KnownFace {
    bool known = false;
    std::string cp932;
    text::Converted16 utf16;
  };
  KnownFace faces_[2];
};

// Writes a finished metafile to `path` (CP932) through a replacement file, so an existing
// file is either fully replaced or left as it was. 0, or -1 with `error` and errno set.
int WriteEmfFile(std::string_view path, const std::vector<uint8_t>& metafile, std::string* error);

}  // namespace plat::gdi
