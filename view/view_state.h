// Process-wide state of the drawing view: the world window and its transform, the pen of
// the renderer, the drawing walk with its open work files, block and dimension expansion,
// the display switches of the view commands, and what the text and picture drawers keep.
// The view object (CQxView) holds none of it. Each struct has its Reset function for tests.
//
// State that lives below the view because lower folders read it:
// - the walk's output mode: QxCulling.QxOutputMode (core/geometry.h; kOutputModeScreen ..
//   kOutputModePdf), which the culling test reads;
// - QxDrawingMode (store/store_state.h): QxDisplayMode, QxFreshDrawing, QxFitPending,
//   QxTextSizeFactor, QxDimDisplayMode;
// - QxInsertTransform (store/insert_transform.h): the accumulated insert scales and angle,
//   QxMirroredTextSeen;
// - QxJwPen.QxJwPenColour (core/colour_tables.h), QxStatusText (core/text_utils.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/device.h"
#include "platform/gdi/gdi_types.h"
#include "store/drawing_reader.h"

using plat::gdi::ColorRef;

// ---------------------------------------------------------------------------------------
// World window and transform (view_transform.cpp).

// One window of the history: the ordered corners in (x, y') coordinates.
struct ViewHistoryEntry {
  double x_min = 0.0;
  double x_max = 0.0;
  double y_min = 0.0;
  double y_max = 0.0;
};

// The view shows world x from origin_x and the flipped ordinate y' = flip_top - y from
// origin_y, at `scale` client pixels per world unit.
struct ViewWindowState {
  double origin_x = 0.0;
  double origin_y = 0.0;
  double scale = 1.0;
  double zoom_in_limit = -1.0;  // -1: fixed by the next window set
  double extent_max_x = 0.0;
  double flip_top = 0.0;
  double extent_min_x = 0.0;
  double extent_min_y = 0.0;
  double home_origin_x = 0.0;
  double home_origin_y = 0.0;
  int32_t home_pending = 1;  // the next window takes the home origin
  double window_width = 1.0;
  double window_height = 1.0;
  ViewHistoryEntry history[3] = {};  // current, previous, the one before
  double point_marks = 0.0;          // 1.0 when point marks are drawn
  double drawing_scale = 100.0;
  // The paper-space scale copy that FitDrawingToWindow takes from the header.
  double paper_space_scale = 0.0;
  // The zoom-limit notices are shown only while this is 1 (the batch and the resize handler
  // lower it around their calls).
  uint8_t zoom_notices = 1;
};
extern ViewWindowState QxViewWindow;
void ResetViewWindow();

// ---------------------------------------------------------------------------------------
// Pen of the renderer (pens.cpp).

struct ViewPenState {
  ColorRef pen_colour = 0xFFFFFF;  // colour of the next pen
  int32_t pen_style = 0;           // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  int32_t last_linetype_style = 0;
  int32_t pen_width = 1;  // device units
  // The pen made last and the one it replaced on its device.
  plat::gdi::Pen pen = {plat::gdi::PenStyle::kSolid, 1, 0xFFFFFF};
  plat::gdi::Pen previous_pen = {};
  int32_t made_colour = 0xFFFFFF;
  int32_t made_style = 0;
  int32_t made_width = -1;
};
extern ViewPenState QxPenState;
void ResetViewPenState();

// ---------------------------------------------------------------------------------------
// The metafile target of the walk. The metafile primitives and the metafile device belong
// to the EMF output; the walk and the pens only route to them while QxMetafileTarget is 1.

struct MetafileTargetState {
  int32_t QxMetafileTarget = 0;  // 1 while a metafile copy or EMF save draws
  int32_t QxMetafileColor = 0;   // 1 colour, 0 black on white
  double metafile_scale = 1.0;   // replaces the view's scale in WorldToScreen
  double screen_factor = 1.0;    // HORZRES / 1024 of the screen
  plat::gdi::Device* device = nullptr;  // the metafile device context while one is open
};
extern MetafileTargetState QxMetafile;
void ResetMetafileTarget();

// ---------------------------------------------------------------------------------------
// The drawing walk (walk.cpp).

// QxViewColors: the colours of the walk's own texts and marks, set at each walk's start.
struct ViewColors {
  ColorRef foreground = 0xFFFFFF;
  ColorRef highlight = 0xFFFF00;
  ColorRef green = 0x00FF00;
  ColorRef yellow = 0x00FFFF;
  ColorRef magenta = 0xFF00FF;
  ColorRef blue = 0xFF0000;
  ColorRef red = 0x0000FF;
};

// Record kinds 0-21 each have a tally slot (only the kinds the walk counts are used).
inline constexpr int kTallyKinds = 22;
// The layer cache value that matches no layer: the walk starts with it.
inline constexpr int16_t kNoCachedLayer = 9999;

struct WalkState {
  int32_t QxPaintSuspended = 0;  // OnDraw paints nothing while 1
  int32_t QxLayerFilter = 0;     // 0 hide hidden layers, 1 all, 2 only hidden, 3 only locked
  int32_t QxShowBlockNames = 0;  // top level grey, inserts labelled with their block names
  int32_t QxBlockExpansion = 0;  // 1 while a top-level insert is expanded
  int32_t QxTopLevel = 1;        // 0 while an insert or a DXF dimension is expanded
  ViewColors QxViewColors;
  ColorRef QxBackgroundColor = 0x000000;
  int32_t QxEntityTally[kTallyKinds] = {};  // by kind, from the first walk after a reset
  int32_t QxTallyDone = 0;
  int16_t layer_cache = kNoCachedLayer;  // layer whose record is in the layer buffer
  int32_t QxPaperSpacePresent = 0;
  int32_t walk_running = 0;  // the mouse handlers wait while 1
  int32_t first_walk_done = 0;  // the first walk after start has opened its file
  // The device and the client size in pixels (right - left + 1, bottom - top + 1) of the
  // screen walk; null and 0 in output modes 1-3 and for a view without a window.
  plat::gdi::Device* device = nullptr;
  int32_t client_width = 0;
  int32_t client_height = 0;
  // 1 while an arrowhead is drawn (the PDF solid primitive reads it).
  int32_t arrowhead_active = 0;
  // Counts filled triangles; the hatching marks its lines with it. Starts at 100.
  int32_t QxSolidCounter = 100;
  // The line type of the outermost insert, taken by members with line type 256.
  int32_t byblock_linetype = 0;
  // A record could not be read: the walk stopped after the damaged-file message.
  int32_t read_failed = 0;
  // Nesting depth of the insert being expanded, and the members expanded for the current
  // top-level insert (both bounded).
  int32_t insert_depth = 0;
  int64_t expanded_members = 0;
};
extern WalkState QxWalk;
void ResetWalkState();

// QxDrawFiles: the central file (or its thumbnail copy) as the walk opened it. The walk
// reads every record through these, addressed by number, and the drawers read texts,
// layers and blocks through them; all are closed between walks.
// Windows of consecutive records of one section of a file only read, kept so that reads
// coming back to the same records (the members of blocks that many inserts show, in no
// order) cost no transfer: a few slots of kWindowRecords records, window w in slot w modulo
// kSlots.
class RecordWindows {
 public:
  // Record `index` of `section` into `record`; false when its window cannot be read (the
  // caller then reads the record alone, and reports what fails).
  bool Read(DrawingFile& file, QxSection section, int64_t index, void* record);

 private:
  static constexpr int64_t kWindowRecords = 64;
  static constexpr size_t kSlots = 32;
  std::unique_ptr<char[]> bytes_;  // kSlots windows, made at the first read
  int64_t window_[kSlots] = {};    // window held by each slot, -1 for none
};

struct DrawFilesState {
  DrawingFile dat_fp;  // header and ENT (read and rewritten), DIM
  DrawingFile LAY_fp;  // layer records
  DrawingFile bro_fp;  // block records and block contents
  DrawingFile str_fp;  // the string pool
  DrawingFile LAY_fp1;  // layer-thumbnail mode only: the central file itself
  bool open = false;
  // The file position after the record read last from ENT or DIM (dat_fp) and from BDA
  // (bro_fp), as the debug log shows it.
  int64_t dat_position = 0;
  int64_t bro_position = 0;
  // The walk's windows of BRO and BDA through bro_fp (gone with the handles).
  RecordWindows block_windows;
  RecordWindows member_windows;
};
extern DrawFilesState QxDrawFiles;
// Closes every handle (tests, and the walk's end).
void ResetDrawFiles();

// How the block member being drawn was placed: its insert's base point, accumulated scales
// and angle, and its index in BDA (the block spline drawer maps the following points).
struct InsertPlacement {
  double bx = 0.0;
  double by = 0.0;
  double sx = 1.0;
  double sy = 1.0;
  double angle = 0.0;
  int64_t member_index = 0;
};
extern InsertPlacement QxCurrentInsert;

// ---------------------------------------------------------------------------------------
// The view frame (view_frame.cpp).

struct ViewFrameState {
  int32_t paint_count1 = 0;
  int32_t paint_count2 = 0;
  int32_t QxRedrawOnMouseMove = 0;  // the mouse-move handler redraws instead of OnDraw
  std::string QxStartFileName;      // the drawing named on the command line (CP932)
  int32_t QxThumbnailRebuild = 1;   // the layer thumbnails are built anew
};
extern ViewFrameState QxViewFrame;
void ResetViewFrame();

// ---------------------------------------------------------------------------------------
// Dimensions in the walk (dimensions.cpp).

struct DimensionDrawState {
  int32_t QxDimensionActive = 0;      // a DXF dimension drawn with the program's own figure
  int32_t QxInDxfDimension = 0;       // DrawDimension runs
  int32_t QxJwwDimensionPending = 0;  // a DXF dimension is collected for the JWW writer
  int32_t QxDimPartDrawing = 0;       // the part records of a Jw_cad dimension are drawn
  int32_t dimension_count = 0;        // DXF dimensions drawn in this walk
};
extern DimensionDrawState QxDimDraw;
void ResetDimensionDrawState();

// ---------------------------------------------------------------------------------------
// Switches of the view commands that the walk and the drawers read.

struct ViewDisplayState {
  int32_t nine_colour = 0;           // "JWWの９色で表示(&J)"
  int32_t record_width_display = 0;  // pens as wide as the records' widths
  int32_t QxShowTextFullWidth = 0;   // "半角文字の全角化"
  int32_t QxShowTextHalfWidth = 0;   // "全角文字の半角化"
  int32_t QxQuickText = 0;           // texts as boxes until the next mouse move
  int32_t base_point_move = 0;       // the base-point move mode
  int32_t output_range = 0;          // mode 1 places the output range, not the paper
  int32_t zoom_mode = 0;
  // By-layer switches left by the by-layer dialog for the next walk.
  int32_t bylayer_pending = 0;
  int32_t pending_bylayer_colour = 0;
  int32_t pending_bylayer_text_colour = 0;
  int32_t pending_bylayer_linetype = 0;
  // The placement band's last position; -1, -1 for none.
  int32_t band_x = -1;
  int32_t band_y = -1;
  int32_t solid_area_running = 0;  // the solid-area tool runs: no zoom-limit notices
  int32_t QxNewVersionFlag = 0;  // the start-up found a newer version
};
extern ViewDisplayState QxViewDisplay;
void ResetViewDisplay();

// ---------------------------------------------------------------------------------------
// What the mouse, key and wheel handlers keep (QxViewInput) that the view's operations
// reset or set.

struct ViewInputState {
  int32_t HistoryPick = 0;
  int32_t GestureStart[2] = {-1, -1};
  int32_t GestureEnd[2] = {-1, -1};
  double PendingWindow[4] = {-1.0, -1.0, -1.0, -1.0};  // x_min, y_min, x_max, y_max
  int32_t Centring = 0;
  int32_t RightDown = 0;
  int32_t LeftDown = 0;
  int32_t GestureActive = 0;
  int32_t PlacementMode = 0;  // 1 paper or output range, 2 model space, 3 picture
  int32_t ModeTextAt[2] = {0, 0};  // where the mode texts go (client pixels)
  // 0 centre, 1 whole paper, 2 zoom window, 3 previous window, 4 the one before it; kept
  // between gestures.
  int32_t GestureKind = 0;
  int32_t PdfRangePick = 0;  // the placement click picks the PDF output range
  int32_t TextMoveMode = 0;  // 2 entered by the text-move command, 1 after its first step
  int32_t TextMoveCounters[2] = {0, 0};  // horizontal, vertical
  double PictureAspect = 1.4142;  // height / width of the picture being placed
  int32_t TextSizeChanged = 0;    // the next mouse move redraws once more
  int32_t Captured = 0;           // the view holds the mouse capture
};

// Gesture tolerance in pixels; a zoom window needs more than a quarter of it right and
// down.
inline constexpr int32_t kGestureTolerance = 24;

// What the view's input handlers hand to commands built elsewhere (the editing commands,
// the PDF output dialog, the layer settings dialog, the maintenance entry) and to the
// window (cursor, context menu). Unset hooks do nothing.
class CQxView;
struct ViewInputHooks {
  void (*MoveDrawingOrigin)(CQxView& view, int32_t mode, double dx, double dy) = nullptr;
  void (*MoveTextsStep)(CQxView& view, int32_t percent, int32_t direction) = nullptr;
  void (*OpenPdfOutputDialog)() = nullptr;
  void (*OpenLayerSettings)(int64_t layer_position) = nullptr;
  void (*OpenMaintenanceMode)() = nullptr;
  bool (*HomeKeyHeld)() = nullptr;
  // 0 arrow, 1 the gesture cursor, 2 wait.
  void (*SetCursor)(int32_t kind) = nullptr;
  void (*ShowContextMenu)(int32_t x, int32_t y) = nullptr;
};
extern ViewInputHooks QxViewInputHooks;
extern ViewInputState QxViewInput;
void ResetViewInput();

// ---------------------------------------------------------------------------------------
// Layer thumbnails (layer_thumbnails.cpp): every used layer in a cell of a square grid,
// drawn from the thumbnail copy $QX_SUM$.TMP of the central file.

struct ThumbnailState {
  int32_t side = 1;            // cells per row and per column
  double cell_width = 0.0;     // the drawing's extent width and height
  double cell_height = 0.0;
  int32_t saved_ent_offset = 0;    // of the central file at the last build
  int32_t saved_entity_count = 0;
  double cell_x = 0.0;         // lower-left corner of the cell last computed
  double cell_y = 0.0;
  bool notice_shown = false;   // the once-per-run guidance
};
extern ThumbnailState QxThumbnails;
void ResetThumbnailState();

// The smallest n from 1 to 19 with count <= n x n, else 20.
int32_t ThumbnailGridSide(int32_t count);

// ---------------------------------------------------------------------------------------
// Texts and pictures (text_drawing.cpp, pictures.cpp).

struct TextDrawState {
  // The characters of the text being drawn (CP932): the text drawer fills it from the
  // record; for transient texts (type 12) the caller fills it, with the record's text_len.
  std::string text_buffer;
  // The text kind of the record being drawn before the drawer reduced it to its units digit
  // for the Jw_cad writers: tens digit 1 or 2, the text carries Jw_cad's caret codes or
  // spread fillers, which those writers keep as they are.
  int16_t record_kind = 0;
};
extern TextDrawState QxTextDraw;
void ResetTextDrawState();

// A box in world units (x, y' and size) or pixels.
struct PictureBox {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

struct PictureDrawState {
  std::string record_path;   // the picture of the record being drawn
  PictureBox record_box;     // its box: x, y' of the top edge, width, height
  std::string placed_path;   // the picture the insert-picture command places
  PictureBox PictureRect;    // the placed picture: pixels while sized, then world units
  int32_t PictureState = 0;  // 1: the placed picture is drawn at the end of each walk
};
extern PictureDrawState QxPictureDraw;
void ResetPictureDrawState();

// Every struct above back to its start values, the work files closed.
void ResetAllViewState();
