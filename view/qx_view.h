// CQxView: the view of the main window, and the context in which every output of the
// drawing runs the one drawing walk over the central file. The class holds no drawing
// data: what it draws comes from the central file and the process-wide state of
// view_state.h. A view built without a window (the writers build one on their stack) runs
// the walk in output modes 1-3 (walk_output.h); a view with a window draws on its device.
//
// How a drawer works: the walk reads a record into QxRecordBuffers.entity, loads its layer
// into QxRecordBuffers.layer, selects its pen (SelectEntityPen) and calls the drawer of its
// kind with the record's step number. A drawer converts world points with WorldToScreen
// (axis 1 for x, axis 2 for the flipped ordinate flip_top - y, axis 0 for lengths) and
// draws on ScreenDevice() with the pen the walk made (QxPenState), or, while
// QxMetafile.QxMetafileTarget is 1, calls its Meta primitive; in output modes 1-3 it hands
// the record to QxWalkOutputs instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/geometry.h"  // QxCulling.QxOutputMode
#include "platform/gdi/device.h"
#include "store/entity_record.h"
#include "view/view_geometry.h"
#include "view/view_state.h"

// The window of a view: its client area's device and size in pixels. The main window
// attaches it while it paints; a view without one draws only in output modes 1-3.
struct ViewSurface {
  plat::gdi::Device* device = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

class CQxView {
 public:
  CQxView() = default;
  virtual ~CQxView() = default;
  CQxView(const CQxView&) = delete;
  CQxView& operator=(const CQxView&) = delete;
  static CQxView* CreateObject() { return new CQxView; }

  // --- The window (view_frame.cpp).
  void AttachWindow(const ViewSurface& surface) { window_ = surface; }
  void DetachWindow() { window_ = {}; }
  bool HasWindow() const { return window_.device != nullptr; }
  // The client rectangle: left = top = 0, right and bottom the width and height; all 0
  // without a window.
  plat::gdi::Rect GetClientRect() const { return {0, 0, window_.width, window_.height}; }
  // The device of the screen walk (the view's own device, also during a metafile walk,
  // where the drawers draw into the metafile instead); null in output modes 1-3 and
  // without a window.
  plat::gdi::Device* ScreenDevice() const { return QxWalk.device; }
  // The device pens are selected into: the metafile's while the metafile target is on,
  // else ScreenDevice().
  plat::gdi::Device* PenDevice() const;

  // --- Helpers of the drawers (drawers.cpp). Device coordinates as doubles: the values
  // WorldToScreen truncates (its 0.5 included), to be turned into pixels with
  // DeviceCoordinate; DeviceY takes the flipped ordinate flip_top - y.
  double DeviceX(double x) const;
  double DeviceY(double y_flipped) const;
  // The client area widened by kClipGuard on every side.
  ClipBox ClientGuardBox() const;
  // A world segment on the screen device with the current pen, clipped near the client
  // area so that far points keep within the device's range.
  void ScreenSegment(double x1, double y1, double x2, double y2);

  // --- View frame (view_frame.cpp).
  // Paints the view: nothing while paint is suspended or a writer runs; the splash on the
  // first paint; then the walk. `device` is not drawn on.
  virtual void OnDraw(plat::gdi::Device* device);
  void OnRedrawCommand();
  // Prepares the process-wide state for a new drawing.
  void ResetViewState();
  void ClearTextWidthConversion();
  void PaintSplashText(int32_t size, int32_t x, int32_t y, std::string_view text);

  // --- The walk (walk.cpp).
  void RedrawAll(int32_t unused);
  // 0 when every handle opened, -1 otherwise (after the message).
  int OpenDrawingForRedraw(const char* name);
  void FitDrawingToWindow();
  void SelectEntityPen();

  // --- Block inserts (block_insert.cpp). 1 when a dimension record was drawn under a
  // scale other than (1, 1).
  int DrawBlockInsert(int32_t nesting, int32_t step);

  // --- Dimensions (dimensions.cpp).
  void DrawDimension(int32_t step);
  void DrawDimensionLines();

  // --- Transform, zoom and pan (view_transform.cpp).
  int32_t WorldToScreen(int axis, double value) const;
  double ScreenToWorld(int axis, int32_t pixels) const;
  void SetViewWindow(double x1, double y1, double x2, double y2);
  void PushViewHistory(double x_min, double y_min, double x_max, double y_max);
  void ResetDrawingView();
  void CenterAt(int32_t px, int32_t py);
  void PanUp();
  void PanDown();
  void PanLeft();
  void PanRight();
  void ZoomInStep(int32_t px, int32_t py);
  void ZoomOutStep(int32_t px, int32_t py);
  void ApplyPaperSpaceScale();

  // --- Pens, colours and the current layer (pens.cpp).
  void LoadEntityLayer();
  ColorRef ColorIndexToRgb(int32_t index);
  int32_t LinetypeToPenStyle(int32_t linetype);
  void SelectPenStyle(int32_t linetype);
  void SetPenColor(ColorRef colour);
  void SetPenBasicColour(int32_t kind);

  // --- Entity drawers (drawers_*.cpp). `step` serves the debug log only.
  void DrawPoint(int32_t step);
  void DrawLine(int32_t step);
  void DrawArc(int32_t step);
  // `step` is the index of the spline's last point record (the walk continues after it).
  void DrawSpline(int32_t step);
  // Reads the spline's points that follow it in the block contents.
  void DrawBlockSpline(int32_t step);
  void DrawSolid(int32_t step);
  void DrawSolidFill(int32_t step, double ax, double ay, double bx, double by, double cx,
                     double cy);
  void FillPolygonShape(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                        ColorRef colour);
  // style 1 filled, others two lines; limit 1 for leaders, 0 for dimensions.
  void DrawArrowHead(int32_t step, int32_t style, double tx, double ty, double ox, double oy,
                     double length, int32_t limit);
  void DrawLeader(int32_t step);

  // --- Texts (text_drawing.cpp).
  void DrawText(int32_t step);
  void DrawTextKind1x(int32_t step);
  void DrawTextKind2x(int32_t step);
  // (x, y') is the top-left corner, y' flipped.
  void DrawRotatedText(int32_t kind, int32_t opaque, ColorRef colour, double height,
                       double angle, double x, double y, std::string_view text,
                       double width_factor);

  // --- Stroke font (stroke_font_drawing.cpp). `text` may be cut in place (kinds 20-29).
  void DrawStrokeFontText(int32_t flag, int32_t kind, int32_t ordinate_flag, ColorRef colour,
                          double height, double angle, double x, double y, std::string* text,
                          double width_factor);

  // --- Pictures (pictures.cpp).
  void DrawImageRecord(int32_t step);
  // source 0 PictureRect in pixels, 1 the record picture box, 2 PictureRect in world
  // units; 0 drawn, -1 not drawn.
  int DrawPicture(int32_t source);

  // --- Metafile primitives of the EMF output (metafile_primitives.cpp): the drawers call
  // them while QxMetafile.QxMetafileTarget is 1 in output mode 0.
  // The open metafile's device for drawing `e` (its pen black in a black-and-white
  // metafile); null without a metafile, or when the record is left out of metafiles
  // (line type 9, or the display colour of Jw_cad pen 9 in a drawing from a JWW file).
  plat::gdi::Device* MetafileDeviceFor(const QxEntityRecord& e);
  void MetaDrawLine();
  void MetaDrawArc();
  void MetaDrawPoint();
  void MetaDrawText(int32_t kind, int32_t opaque, ColorRef colour, double height, double angle,
                    double x, double y, std::string_view text, double width_factor);
  void MetaDrawPolygon(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                       ColorRef colour);

  // --- Mouse, keys and wheel (view_input.cpp). Client pixels, y down; keys numbered as
  // platform/ui's (37 Left ... 40 Down, 33 Page Up, 34 Page Down, 27 Esc).
  void OnMouseWheel(int32_t delta);
  void OnKeyDown(int32_t key);
  void OnLButtonDown(int32_t x, int32_t y, bool ctrl, bool shift);
  void OnLButtonUp(int32_t x, int32_t y, bool ctrl, bool shift);
  void OnRButtonDown(int32_t x, int32_t y);
  void OnRButtonUp(int32_t x, int32_t y);
  void OnMouseMove(int32_t x, int32_t y);
  // Applies PendingWindow again without the zoom-limit notices.
  void OnSize();
  void ShowContextMenu(int32_t x, int32_t y);
  void OpenLayerPropertyDialog(int64_t layer_position);

  // --- Layer thumbnails (layer_thumbnails.cpp).
  int BuildLayerThumbnails(int32_t mode);
  // The file position of the layer record of the cell under the point, or -1.
  int64_t ThumbnailCellAtPoint(int32_t px, int32_t py);
  int32_t ThumbnailCellAtWorld(double x, double y_flipped);
  void ThumbnailCellOrigin(int32_t cell);
  void WriteThumbnailLabels();
  void PlaceEntitiesInCells(int32_t layer);
  void DrawLayerThumbnailOverlay(int32_t layer);
  // Gives each layer the colour and line type of its entities (its last line or
  // dimension, else its last text), in the central file and the thumbnail copy.
  void ApplyLayerStatesToDrawing();

  // --- Background, paper frame and screen texts (screen_marks.cpp).
  void FillBackground(ColorRef colour);
  void DrawPaperFrame();
  void DrawPaperPlacementBand(int32_t x, int32_t y);
  void DrawStatusLine(int32_t height, std::string_view text);
  // Above or below QxViewDisplay.ModeTextAt.
  void ShowModeText(std::string_view text);
  void ShowModeTextBelow(std::string_view text);
  void SetStatusText(int32_t size, const char* text);
  int CheckDimensionCommand();

  // The refit a DXF drawing waits for at the start of the next walk (zoom_all), run now
  // when it is due; writers that take the drawing's placement back run it before that.
  void RunZoomAllChecks();
  // What a walk does to the view before its passes (the refit, a fresh drawing's resets,
  // the fit to the window), without the passes: for an output that takes the view's
  // window before it walks, on a view without a window, where a walk would draw nothing.
  void PrepareAsWalk();

 private:
  // Makes QxPenState.pen from its style, width and colour and selects it, keeping the
  // replaced one as previous_pen (nothing without a device).
  void MakePen(int32_t width);
  // The walk's steps (walk.cpp).
  bool ReadEntity(int64_t index);
  bool WriteEntity(int64_t index);
  bool MarkInsert(int64_t index);
  bool PassesLayerFilter() const;
  void LoadLayerIfChanged();
  bool RecordStepsPass12();
  void SetWalkColours();
  void DrawPictureFrameLines(const QxEntityRecord& picture);
  void MakeXlineLine();
  int64_t DrawRecordPass3(int64_t index, int32_t saved_dim_mode);
  void FinishWalk(bool log);
  void PutPlacementGuides();
  // Input handlers' parts (view_input.cpp).
  void StartGesture();
  void DrawGestureBand(int32_t kind, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
  void ToggleThumbnailStateAt(int32_t x, int32_t y, bool ctrl, bool shift);
  // A text in the text font at (x, y'), the top-left corner: vertical faces for kinds not
  // divisible by 10, the width factor taken within 0.1-10 (text_drawing.cpp).
  void TextOnDevice(plat::gdi::Device* device, int32_t kind, int32_t opaque, ColorRef colour,
                    double height, double angle, double x, double y, std::string_view text,
                    double width_factor);
  // Drawers' parts (drawers.cpp, solids.cpp).
  void DrawArcOnScreen();
  void DrawEllipseOnScreen();
  void DrawLargeArcOnScreen(bool full);
  void FillTriangleOnScreen(double ax, double ay, double bx, double by, double cx, double cy);
  void HatchTriangle(int32_t original_type, double ax, double ay, double bx, double by,
                     double cx, double cy);

  ViewSurface window_;
};

// Settles the colour of the current record from its layer's by-layer switches (used by
// the PDF primitives): returns the layer's bylayer_colour, after setting the entity's
// colour to the layer's unless a block insert is being expanded; 0 (colour kept) for
// texts under a text by-layer switch, and when neither the layer nor the drawing asks for
// by-layer colours and the record's colour is not 0 or 256.
int ResolveLayerColour();
