// The drawing walk: the one traversal of the central drawing file that serves the screen,
// the metafile and the JWC, JWW and PDF writers. Three passes over the entity records
// (pictures, solids, everything), so that lines and texts lie on top; each record goes
// through the layer filter and the pen selection to the drawer of its kind.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/stroke_font.h"
#include "core/text_utils.h"
#include "dxf/reader_state.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/insert_transform.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/text_variables.h"
#include "store/transforms.h"
#include "store/xline.h"
#include "view/debug_log.h"
#include "view/instruction_drawing.h"
#include "view/qx_view.h"
#include "view/walk_files.h"

namespace {

using plat::text::Cp932Literal;

// Records of ENT read in one transfer by the walk's passes.
constexpr int64_t kEntityChunk = 1024;

// The walk's copy of the ENT records around the one being drawn: pass after pass reads
// the section in order, so records come in chunks instead of one read each.
struct EntityChunk {
  std::vector<QxEntityRecord> records;
  int64_t first = -1;  // index of records[0]; -1 for none
};
// Shared by the whole walk; CloseDrawFiles must empty it, or the next drawing would be served
// records of the last one.
EntityChunk g_chunk;

// The walk's copy of ENT record `index`; null when the chunk does not hold it.
QxEntityRecord* ChunkCopyOf(int64_t index) {
  // The pointer holds only until ReadEntity refills the chunk, which may move the records.
  if (g_chunk.first < 0 || index < g_chunk.first ||
      index >= g_chunk.first + static_cast<int64_t>(g_chunk.records.size())) {
    return nullptr;
  }
  return &g_chunk.records[static_cast<size_t>(index - g_chunk.first)];
}

// Guards both the opening of the stroke font in OpenDrawingForRedraw and its closing in
// FinishWalk, so the two tests must agree within a walk.
bool AnyStrokeSwitch() {
  const ProgramSettingsState& s = ProgramSettings;
  return s.sVSTL != 0 || s.sVSTF != 0 || s.sVSTJ != 0 || s.sVSTE != 0 || s.sVSTP != 0;
}

// The type is used directly as an index into QxEntityTally, so a type added here needs a slot
// there. Types 12, 14 and 19 are left out.
bool IsTallied(int32_t type) {
  return (type >= 1 && type <= 11) || type == 13 || type == 15 || type == 16 || type == 17 ||
         type == 18 || type == 20 || type == 21;
}

// The extension of the header's source path becomes ".DWG" (a drawing converted from DWG).
void SetExtensionDwg() {
  char* path = QxRecordBuffers.header.source_path;
  const size_t n = strnlen(path, sizeof QxRecordBuffers.header.source_path);
  // Without a dot in the last path component the extension is appended. The search runs backward
  // and stops at a slash, so "a.b/plan" becomes "a.b/plan.DWG" and the dot of the folder is left
  // alone.
  size_t dot = n;
  for (size_t i = n; i > 0; --i) {
    if (path[i - 1] == '.') {
      dot = i - 1;
      break;
    }
    if (path[i - 1] == '/') break;
  }
  // Five bytes are copied, the last being the terminating zero, so dot + 4 must still lie in the
  // field. A path without that room stays unchanged.
  if (dot + 4 < sizeof QxRecordBuffers.header.source_path) std::memcpy(path + dot, ".DWG", 5);
}

// Ends the chunk together with the handles it was read through; only the index is reset, so the
// vector's memory is reused by the next walk.
void CloseDrawFiles() {
  ResetDrawFiles();
  g_chunk.first = -1;
}

}  // namespace

bool CQxView::ReadEntity(int64_t index) {
  // Once a read has failed, every further call returns false, which ends the loops of all three
  // passes.
  if (QxWalk.read_failed) return false;
  DrawingFile& f = QxDrawFiles.dat_fp;
  if (ChunkCopyOf(index) == nullptr) {
    const int64_t total = f.records(QxSection::kEnt);
    // An index outside the section goes to the single-record read, whose result is returned, and
    // never reaches the chunk arithmetic.
    if (index < 0 || index >= total) {
      return ReadWalkRecord(f, QxSection::kEnt, index, &QxRecordBuffers.entity);
    }
    // The chunk starts at the record asked for and is cut at the section's end: with 2500 records,
    // index 2048 loads 452.
    const int64_t count = std::min(kEntityChunk, total - index);
    g_chunk.records.resize(static_cast<size_t>(count));
    if (f.ReadRecords(QxSection::kEnt, index, count, g_chunk.records.data()) != 0) {
      // The buffer may be partly overwritten, so the chunk is dropped. The single read then still
      // gets this record if the failure lay at a later one.
      g_chunk.first = -1;
      return ReadWalkRecord(f, QxSection::kEnt, index, &QxRecordBuffers.entity);
    }
    // Placement is applied once, when the chunk is loaded; records served from it later are
    // already placed and must not be placed again.
    PlaceWalkRecords(g_chunk.records.data(), count);
    g_chunk.first = index;
  }
  // The drawers get a copy, so what they change in the entity buffer does not reach the chunk and
  // a later pass reads the record afresh.
  QxRecordBuffers.entity = *ChunkCopyOf(index);
  // The position just past this record, as if it had been read alone, although the file was read
  // further ahead.
  QxDrawFiles.dat_position = f.RecordOffset(QxSection::kEnt, index) + kEntityRecordSize;
  return true;
}

// Writes the entity buffer back over ENT record `index` (and over the walk's copy of it).
// Only pictures are written back so, which an output's placement never moves: the record
// read placed is the file's own.
bool CQxView::WriteEntity(int64_t index) {
  // The file is written first and the copy after it, so a failed write leaves the chunk as it was.
  if (QxDrawFiles.dat_fp.Write(QxSection::kEnt, index, &QxRecordBuffers.entity) != 0) {
    ReportWalkDamage("an entity record cannot be rewritten",
                     QxDrawFiles.dat_fp.RecordOffset(QxSection::kEnt, index));
    return false;
  }
  if (QxEntityRecord* copy = ChunkCopyOf(index)) *copy = QxRecordBuffers.entity;
  return true;
}

// Marks ENT insert `index` as holding a dimension drawn at a scale (text_kind 1, which the
// DXF writer breaks up). The mark is put on the record as the file holds it: a walk that
// reads the records placed (an output's placement) writes no moved coordinates back. The
// entity buffer and the walk's copy hold the record as read, marked.
bool CQxView::MarkInsert(int64_t index) {
  // Loads the insert into the entity buffer again, so the caller need not preserve it there while
  // the block is drawn.
  if (!ReadEntity(index)) return false;
  DrawingFile& f = QxDrawFiles.dat_fp;
  const int64_t at = f.RecordOffset(QxSection::kEnt, index);
  QxEntityRecord stored;
  if (f.Read(QxSection::kEnt, index, &stored) != 0) {
    ReportWalkDamage("an entity record cannot be read", at);
    return false;
  }
  stored.text_kind = 1;
  if (f.Write(QxSection::kEnt, index, &stored) != 0) {
    ReportWalkDamage("an entity record cannot be rewritten", at);
    return false;
  }
  QxRecordBuffers.entity.text_kind = 1;
  if (QxEntityRecord* copy = ChunkCopyOf(index)) copy->text_kind = 1;
  return true;
}

// Judges the layer buffer, so the record's layer must be loaded first. Any display mode but 0
// shows every layer, and so do the JWC and JWW outputs unless hidden layers are to be left out.
bool CQxView::PassesLayerFilter() const {
  if (QxDrawingMode.QxDisplayMode != 0) return true;
  const int32_t mode = QxCulling.QxOutputMode;
  if ((mode == kOutputModeJwc || mode == kOutputModeJww) &&
      QxJwOutputOptions.HiddenLayersLeftOut == 0) {
    return true;
  }
  const uint32_t flags = static_cast<uint32_t>(QxRecordBuffers.layer.flags);
  // 0 shows layers that are not hidden, 2 only the hidden ones, 3 only the locked ones; any other
  // value lets every layer pass.
  switch (QxWalk.QxLayerFilter) {
    case 0: return !TestFlagBit(flags, kLayerHiddenBit);
    case 2: return TestFlagBit(flags, kLayerHiddenBit) != 0;
    case 3: return TestFlagBit(flags, kLayerLockedBit) != 0;
    default: return true;
  }
}

// The layer step of a record: a new layer is loaded and its pen selected.
void CQxView::LoadLayerIfChanged() {
  const int16_t layer = QxRecordBuffers.entity.layer;
  // For a record on the cached layer nothing is done, not even the pen selection; that is why the
  // callers select the pen again after the filter.
  if (layer == QxWalk.layer_cache) return;
  LoadEntityLayer();
  QxWalk.layer_cache = layer;
  SelectEntityPen();
}

// The steps shared by the picture and solid passes. False means skip this record; after a failed
// layer read the caller's next ReadEntity ends the pass. On success the entity buffer already has
// the paper-space scale applied.
bool CQxView::RecordStepsPass12() {
  LoadLayerIfChanged();
  if (QxWalk.read_failed || !PassesLayerFilter()) return false;
  SelectEntityPen();
  if (QxRecordBuffers.entity.paper_space != 0) ApplyPaperSpaceScale();
  return true;
}

// Works on the header as it stands before the drawing is opened again. The first check has no
// request flag, so it applies at each walk of a drawing on that paper; by clearing QxDxfJustRead
// it also keeps the last check from zooming a second time.
void CQxView::RunZoomAllChecks() {
  QxDrawingHeader& h = QxRecordBuffers.header;
  if (std::strcmp(h.paper_name, Cp932Literal(kInfinitePaperName).c_str()) == 0) {
    zoom_all();
    QxDxfReader.QxDxfJustRead = 0;
  }
  if (QxReadingExtents.QxZoomAllRequest != 0 && h.dxf_origin == 1) {
    zoom_all();
    QxReadingExtents.QxZoomAllRequest = 0;
    QxDxfReader.QxDxfJustRead = 0;
  }
  // Depends on QxFitPending, which OpenDrawingForRedraw clears, so these checks have to run before
  // the opening.
  if (QxDxfReader.QxDxfJustRead != 0 && ProgramSettings.s6ZOA != 0 &&
      QxDrawingMode.QxFitPending != 0 &&
      (h.source_kind == kSourceDxf || h.source_kind == kSourceJwk)) {
    zoom_all();
    QxDxfReader.QxDxfJustRead = 0;
  }
}

// Does the start of a walk without drawing: the opening loads the header, resets and fits the view
// where that is pending, and the files are closed again at once.
void CQxView::PrepareAsWalk() {
  RunZoomAllChecks();
  const char* name = QxDrawingMode.QxDisplayMode == 1 ? kThumbnailFileName : kDrawingFileName;
  QxWalk.read_failed = 0;
  if (OpenDrawingForRedraw(name) != 0) {
    ShowInfoBox("open error f_name=%s", name);
    CloseDrawFiles();
    return;
  }
  QxDimDraw.dimension_count = 0;
  QxDrawingMode.QxFitPending = 0;
  QxViewWindow.home_pending = 0;
  QxViewWindow.paper_space_scale = 0;
  CloseDrawFiles();
}

// On the white background the first colour turns from white to black and the second and fourth are
// darkened from FF to 96 in their components. A metafile gets the white set whatever sKSCO says.
void CQxView::SetWalkColours() {
  ViewColors& c = QxWalk.QxViewColors;
  if (ProgramSettings.sKSCO == 0 && QxMetafile.QxMetafileTarget == 0) {
    c = {0xFFFFFF, 0xFFFF00, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFF0000, 0x0000FF};
    QxWalk.QxBackgroundColor = 0x000000;
  } else {
    c = {0x000000, 0x969600, 0x00FF00, 0x009696, 0xFF00FF, 0xFF0000, 0x0000FF};
    QxWalk.QxBackgroundColor = 0xFFFFFF;
  }
}

// One walk for the output mode in force: open, prepare the device, three passes, FinishWalk. The
// drawers take their input from the shared record buffers, so the steps before each of them must
// leave the right record, layer and pen there.
void CQxView::RedrawAll(int32_t /*unused*/) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  const int32_t mode = QxCulling.QxOutputMode;
  const bool screen = mode == kOutputModeScreen;
  const bool log = ProgramSettings.sKDLG != 0 && screen;

  RunZoomAllChecks();
  QxWalk.QxTopLevel = 1;
  // The header's flag alone is not enough: with all four paper limits zero the drawing counts as
  // having no paper space.
  QxWalk.QxPaperSpacePresent =
      h.has_paper_space != 0 && (h.plim_max_x != 0 || h.plim_max_y != 0 ||
                                 h.plim_min_x != 0 || h.plim_min_y != 0)
          ? 1
          : 0;

  const char* name = QxDrawingMode.QxDisplayMode == 1 ? kThumbnailFileName : kDrawingFileName;
  if (log) OpenDebugLog();
  QxWalk.read_failed = 0;
  if (screen && HasWindow() && QxDrawingMode.QxDisplayMode != 1) ShowInstructionDrawingAtFirstWalk();
  // Opening reads the header anew into the buffer that h refers to, so header values are taken for
  // drawing only after this. A failure returns before painting is suspended, and only the files
  // and the log need closing.
  if (OpenDrawingForRedraw(name) != 0) {
    ShowInfoBox("open error f_name=%s", name);
    CloseDrawFiles();
    if (log) CloseDebugLog();
    return;
  }
  // Stays set until FinishWalk clears it. From here on errors only break out of the passes, so
  // that FinishWalk is reached in every case.
  QxWalk.QxPaintSuspended = 1;

  ViewDisplayState& d = QxViewDisplay;
  if (d.bylayer_pending != 0) {
    h.bylayer_colour = d.pending_bylayer_colour;
    h.bylayer_text_colour = d.pending_bylayer_text_colour;
    h.bylayer_linetype = d.pending_bylayer_linetype;
  }
  SetWalkColours();

  if (screen && QxMetafile.QxMetafileTarget == 0) {
    FillBackground(QxWalk.QxBackgroundColor);
    if (d.base_point_move != 0) {
      DrawStatusLine(18, Cp932Literal("基準位置の移動 ←↑→↓キーで移動。 Shiftキーを押しながら"
                                      "操作すると、大きく移動。 ＥＳＣキーで終了。"));
    }
  }

  QxWalk.walk_running = 1;
  FormatStatusText("%s", "");

  QxDimDraw.dimension_count = 0;
  QxDrawingMode.QxFitPending = 0;
  QxViewWindow.home_pending = 0;
  QxViewWindow.paper_space_scale = 0;

  ViewPenState& pen = QxPenState;
  // Stays null for the file outputs and for a view without a window; FinishWalk uses that to know
  // whether there is a pen to restore.
  QxWalk.device = nullptr;
  QxWalk.client_width = QxWalk.client_height = 0;
  if (screen && HasWindow()) {
    plat::gdi::Device* device = window_.device;
    QxWalk.device = device;
    const plat::gdi::Rect client = GetClientRect();
    QxWalk.client_width = client.right - client.left + 1;
    QxWalk.client_height = client.bottom - client.top + 1;
    device->SetBkMode(plat::gdi::BkMode::kTransparent);
    // The device's own pen is remembered before the walk selects its pen, so that FinishWalk can
    // put it back.
    pen.previous_pen = device->state().pen;
    device->SetPen(pen.pen);
    pen.made_colour = static_cast<int32_t>(pen.pen_colour);
    if (QxMetafile.QxMetafileTarget == 0) FillBackground(QxWalk.QxBackgroundColor);
    DrawPaperFrame();
    if (QxDrawingMode.QxDisplayMode == 1) DrawLayerThumbnailOverlay(0);
  }

  if (QxLoadSource.QxLoadedFromDwg != 0) SetExtensionDwg();

  // Matches no layer, so the first record loads its layer instead of trusting what an earlier walk
  // left in the buffer.
  QxWalk.layer_cache = kNoCachedLayer;
  // Some dimensions are drawn in mode 0; DrawRecordPass3 restores this value after each of them.
  const int32_t saved_dim_mode = QxDrawingMode.QxDimDisplayMode;

  // Culling against the drawing window; off inside inserts and dimensions.
  QxCulling.CullingEnabled = 1;
  QxCulling.X1 = h.ext_min_x;
  QxCulling.Y1 = h.ext_min_y;
  QxCulling.X2 = h.ext_max_x;
  QxCulling.Y2 = h.ext_max_y;

  const int64_t count = QxDrawFiles.dat_fp.records(QxSection::kEnt);
  QxEntityRecord& e = QxRecordBuffers.entity;

  // Pass 1: pictures.
  if (h.image_count != 0 || h.image_count2 != 0) {
    // Only this pass draws pictures, as DrawRecordPass3 has no case for them. Records whose kind
    // has a zero count in both header fields would therefore stay invisible.
    for (int64_t i = 0; i < count && ReadEntity(i); ++i) {
      if (e.type != kEntJpeg && e.type != kEntImage) continue;
      if (!RecordStepsPass12()) continue;
      const int32_t step = static_cast<int32_t>(i);
      if (e.type == kEntImage && mode == kOutputModePdf) {
        // DrawText works on the entity buffer, whose colour is changed here, so the frame is built
        // from a copy taken before. This branch does not write the record back.
        const QxEntityRecord picture = e;
        e.colour = 7;
        DrawText(step);
        DrawPictureFrameLines(picture);
      } else {
        DrawImageRecord(step);
        // The picture drawer keeps the picture's size in the record.
        if (!WriteEntity(i)) break;
      }
    }
  }

  // Pass 2: solids.
  if (h.solid_count != 0) {
    // Solids too are drawn in this pass alone, under the texts and lines of the third one.
    for (int64_t i = 0; i < count && ReadEntity(i); ++i) {
      if (e.type != kEntSolid && e.type != kEntSolid2) continue;
      if (!RecordStepsPass12()) continue;
      DrawSolid(static_cast<int32_t>(i));
    }
  }

  // Pass 3: every record.
  for (int64_t i = 0; i < count && !QxWalk.read_failed; ++i) {
    if (!ReadEntity(i)) break;
    // Counted before the layer filter, so records on hidden layers are included. FinishWalk sets
    // QxTallyDone, which keeps redraws of the same drawing from adding to the counts.
    if (QxWalk.QxTallyDone == 0 && IsTallied(e.type)) ++QxWalk.QxEntityTally[e.type];
    if (IsDimensionType(e.type)) {
      // The same record is read a second time in the dimension layout. Layer and colour are copied
      // over because the layer and pen steps look at the entity buffer.
      if (!ReadWalkRecord(QxDrawFiles.dat_fp, QxSection::kEnt, i, &QxRecordBuffers.dim)) break;
      e.layer = QxRecordBuffers.dim.layer;
      e.colour = QxRecordBuffers.dim.colour;
    }
    if (e.type > kEntDim2) continue;
    LoadLayerIfChanged();
    if (QxWalk.read_failed) break;
    if (!PassesLayerFilter()) continue;
    SelectEntityPen();
    if (e.paper_space != 0) ApplyPaperSpaceScale();
    // Comes after SelectEntityPen so that this one colour replaces the record's own.
    if (QxWalk.QxShowBlockNames == 1) SetPenColor(0x505050);
    // Returns the index of the last record used, from which the loop steps on; a spline covers
    // several records.
    i = DrawRecordPass3(i, saved_dim_mode);
  }

  FinishWalk(log);
}

// The frame of a picture in PDF output: four dotted lines around its box.
void CQxView::DrawPictureFrameLines(const QxEntityRecord& picture) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const double x = picture.x1;
  const double y = picture.y1;
  const double w = picture.x3;
  const double hgt = picture.y3;
  // x3 and y3 of a picture are its width and height. At 10,20 with size 30 by 40 the sides run
  // through 40,20, 40,60 and 10,60 back to the start.
  const double sides[4][4] = {{x, y, x + w, y},
                              {x + w, y, x + w, y + hgt},
                              {x + w, y + hgt, x, y + hgt},
                              {x, y + hgt, x, y}};
  for (const auto& s : sides) {
    // Each side starts from the picture again, since the previous side changed the buffer and
    // DrawLine may have too.
    e = picture;
    e.type = kEntLine;
    e.linetype = 2;
    e.colour = 4;
    e.pen_width = 0;
    e.x1 = s[0];
    e.y1 = s[1];
    e.x2 = s[2];
    e.y2 = s[3];
    // Clears the picture's size, which has no meaning in a line record.
    e.x3 = e.y3 = e.x4 = e.y4 = 0;
    DrawLine(0);
  }
}

// An XLINE becomes a line across the paper.
void CQxView::MakeXlineLine() {
  // The line through the base point in its direction, across the paper (whose corner is the
  // origin of the central file's coordinates).
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The far corner is the paper size times the drawing scale: 420 x 297 at scale 100 gives 42000 x
  // 29700.
  if (!XlineAcrossPaper(&e, 0, 0, h.paper_width * h.scale, h.paper_height * h.scale)) {
    e.x2 = e.x1;  // no finite line: nothing but its base point
    e.y2 = e.y1;
    e.type = kEntLine;
  }
}

// Expects the record in the entity buffer with its layer loaded, its pen selected and paper-space
// coordinates converted. Kinds without a case, such as pictures and solids, are passed over here.
int64_t CQxView::DrawRecordPass3(int64_t i, int32_t saved_dim_mode) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const int32_t mode = QxCulling.QxOutputMode;
  const bool thumbnails = QxDrawingMode.QxDisplayMode != 0;
  const int32_t step = static_cast<int32_t>(i);
  switch (e.type) {
    case kEntXline:
      MakeXlineLine();
      [[fallthrough]];
    case kEntLine:
      // Lines with jw_mark of 2 or more are drawn only when the display mode is not 0.
      if (e.jw_mark < 2 || thumbnails) DrawLine(step);
      break;
    case kEntCircle:
      DrawArc(step);
      break;
    case kEntPoint:
      // A marked point is left out only if the drawing has dxf_origin set and s6DLP is 0; in other
      // cases it is drawn like the rest.
      if (!(h.dxf_origin != 0 && ProgramSettings.s6DLP == 0 && e.jw_mark >= 2)) DrawPoint(step);
      break;
    case kEntLeader:
      DrawLeader(step);
      break;
    case kEntText: {
      const int k = e.text_kind;
      // The tens of text_kind choose the drawer, but JWC and JWW output sends every kind through
      // DrawText. In the other modes a kind of 40 or more draws nothing.
      if (k < 10 || mode == kOutputModeJwc || mode == kOutputModeJww) {
        DrawText(step);
      } else if (k < 20) {
        DrawTextKind1x(step);
      } else if (k < 30) {
        DrawTextKind2x(step);
      } else if (k < 40) {
        // The units of the kind are taken off the length: 10 bytes of kind 33 make the width
        // factor 7/10 of what it was. The test keeps an empty text from dividing by zero.
        if (e.text_len > 0) e.width_factor *= double(e.text_len - (k - 30)) / e.text_len;
        // The factor now carries the correction, so DrawText receives the record as an ordinary
        // text.
        e.text_kind = 0;
        DrawText(step);
      }
      break;
    }
    case kEntBlock: {
      QxWalk.QxTopLevel = 0;
      ResetInsertTransform();
      QxWalk.QxBlockExpansion = 1;
      // Block numbers start at 1. An insert outside the range draws nothing, but the flags below
      // are still set back for the next record.
      if (e.block >= 1 && e.block <= h.block_count) {
        QxCulling.CullingEnabled = 0;
        const int marked = DrawBlockInsert(0, step);
        QxCulling.CullingEnabled = 1;
        // The mark goes into the file through MarkInsert, after the block is finished and culling
        // is on again.
        if (marked == 1) MarkInsert(i);
      }
      QxWalk.QxBlockExpansion = 0;
      QxWalk.QxTopLevel = 1;
      break;
    }
    case kEntDimBlock:
      QxWalk.QxTopLevel = 0;
      QxDimDraw.QxDimensionActive = 1;
      // These dimensions are drawn in display mode 0 and without the active mark; alignment 1
      // needs sVDDO as well, alignment 2 does not.
      if ((e.align_h == 1 && ProgramSettings.sVDDO != 0) || e.align_h == 2) {
        QxDrawingMode.QxDimDisplayMode = 0;
        QxDimDraw.QxDimensionActive = 0;
      }
      ResetInsertTransform();
      QxCulling.CullingEnabled = 0;
      DrawDimension(step);
      QxCulling.CullingEnabled = 1;
      // Mode and flags are restored here whichever way the dimension was drawn, so one record's
      // setting does not leak into the next.
      QxDrawingMode.QxDimDisplayMode = saved_dim_mode;
      QxWalk.QxTopLevel = 1;
      QxDimDraw.QxDimensionActive = 0;
      break;
    case kEntLabelLayer:
    case kEntLabelFrame:
    case kEntLabelBlock:
      DrawText(step);
      break;
    case kEntSpline: {
      // A spline is a run of text_len records, and a length of 0 or 1 counts as one. From i = 5
      // with length 4 it moves to 8, DrawSpline gets that last index and the loop goes on at 9.
      const int64_t n = e.text_len > 1 ? e.text_len : 1;
      i += n - 1;
      DrawSpline(static_cast<int32_t>(i));
      break;
    }
    case kEntDim:
    case kEntDim2:
      // Takes no step: the record was already read into the dimension buffer by RedrawAll.
      DrawDimensionLines();
      break;
    default:
      break;
  }
  return i;
}

void CQxView::FinishWalk(bool log) {
  const int32_t mode = QxCulling.QxOutputMode;
  const bool screen = mode == kOutputModeScreen;
  const ProgramSettingsState& s = ProgramSettings;
  const QxDrawingHeader& h = QxRecordBuffers.header;

  if (screen && QxWalk.device != nullptr) {
    // Done while QxWalk.device is still set; it is cleared below, before the files are closed.
    QxWalk.device->SetPen(QxPenState.previous_pen);
    if (QxViewDisplay.zoom_mode != 0 && s.sKSBO == 0) {
      SetStatusText(0, Cp932Literal("ズームモード(右クリックで終了)").c_str());
    }
  }
  if (screen && QxPictureDraw.PictureState == 1) DrawPicture(2);
  QxWalk.device = nullptr;
  QxWalk.walk_running = 0;

  CloseDrawFiles();
  if (log) CloseDebugLog();
  if (AnyStrokeSwitch()) CloseStrokeFont();

  // This and the following messages all go to status index 0, so their order is their priority,
  // with the layer filter's message last.
  if ((s.s6SCD != 0 || s.s6SCB != 0) && h.source_kind != kSourceJwc &&
      h.source_kind != kSourceJwk) {
    const char* text = s.s6SCD != 0 && s.s6SCB != 0 ? "ブロック図形・寸法図形の色を統一しています"
                       : s.s6SCD != 0              ? "寸法図形の色を統一しています"
                                                   : "ブロック図形の色を統一しています";
    SetStatusText(0, Cp932Literal(text).c_str());
  }
  if (QxViewDisplay.nine_colour != 0) {
    SetStatusText(0, Cp932Literal(s.s75CF != 0 ? "ＪＷＣ用の６色で表示と色補正しています"
                                               : "ＪＷＣ用の６色で表示しています")
                         .c_str());
  }
  if (QxWalk.QxLayerFilter == 3) {
    SetStatusText(0, Cp932Literal("保護レイヤーのみを表示中(右クリックで設定変更)").c_str());
  } else if (QxWalk.QxLayerFilter == 2) {
    SetStatusText(0, Cp932Literal("非表示レイヤーのみを表示中(右クリックで設定変更)").c_str());
  }

  // Lifted only when the files are closed and the device is released; the guides are drawn after
  // that, on top of the finished picture.
  QxWalk.QxPaintSuspended = 0;
  if (screen && QxDrawingMode.QxDisplayMode == 0 && HasWindow()) PutPlacementGuides();

  QxViewDisplay.band_x = QxViewDisplay.band_y = -1;
  if (QxTextVariableHooks.CloseRefVariableLookup) QxTextVariableHooks.CloseRefVariableLookup();
  // The counts now stand until OpenDrawingForRedraw meets a fresh drawing and starts them again.
  QxWalk.QxTallyDone = 1;
}

void CQxView::PutPlacementGuides() {
  const bool long_form = ProgramSettings.sKSBO != 0;
  const ViewDisplayState& d = QxViewDisplay;
  const char* text = nullptr;
  switch (QxViewInput.PlacementMode) {
    case 1:
      if (d.output_range != 0) {
        text = long_form ? "出力範囲を指定します。Ctrl + 左クリックで終了。" : "出力範囲を指定します。";
      } else {
        text = long_form ? "用紙を配置します。Ctrl + 左クリックで終了。" : "用紙を配置します。";
      }
      break;
    case 3:
      text = long_form ? "画像データの位置を指定しますCtrl + 左クリックで終了。"
                       : "画像データの位置を指定します";
      break;
    case 2:
      text = long_form ? "モデル空間のみを移動します(ペーパー空間は固定)Ctrl + 左クリックで終了。"
                       : "モデル空間のみを移動します(ペーパー空間は固定)";
      break;
    default:
      break;
  }
  if (text != nullptr) DrawStatusLine(18, Cp932Literal(text));
  const ViewInputState& in = QxViewInput;
  if (in.TextMoveMode != 0) {
    char line[256];
    // The full-width percent signs are ordinary characters to snprintf, so they are not doubled as
    // an ASCII one would be.
    std::snprintf(line, sizeof line,
                  "文字位置を補正します。(補正:←↑↓→  終了:ESC) 横方向%d％  縦方向%d％",
                  in.TextMoveCounters[0], in.TextMoveCounters[1]);
    DrawStatusLine(18, Cp932Literal(line));
  }
}

// Returns 0 with all handles open, or -1 with some possibly still open, so the caller must call
// CloseDrawFiles on failure too. QxFreshDrawing is cleared only near the end, so after a failure
// the next attempt still treats the drawing as fresh.
int CQxView::OpenDrawingForRedraw(const char* name) {
  ViewDisplayState& d = QxViewDisplay;
  if (QxDrawingMode.QxFreshDrawing != 0) {
    // A new drawing is tallied anew, so that its counts are its own.
    QxWalk.QxTallyDone = 0;
    for (int32_t& n : QxWalk.QxEntityTally) n = 0;
    if (HasWindow()) {
      // The fraction is dropped: 1920 pixels give 1, 2560 give 2, and less than 1024 gives 0.
      QxMetafile.screen_factor = static_cast<int32_t>(window_.device->facts().horz_res / 1024);
    }
    d.output_range = 0;
    QxViewInput.PlacementMode = 0;
    QxViewInput.TextMoveCounters[0] = QxViewInput.TextMoveCounters[1] = 0;
    if (QxViewInput.TextMoveMode == 1) QxViewInput.TextMoveMode = 0;
    // A running batch keeps these two settings from one drawing to the next.
    if (QxBatchFlags.QxBatchRunning == 0) {
      d.base_point_move = 0;
      d.nine_colour = 0;
    }
  }
  d.bylayer_pending = 0;

  CloseDrawFiles();
  DrawFilesState& f = QxDrawFiles;
  // Takes the headers of the other handles; only the opening of dat_fp may fill the shared header
  // buffer.
  QxDrawingHeader scratch;
  // In this mode the walk reads the thumbnail file, while LAY_fp1 gives access to the layers' home
  // in the central drawing file as well.
  if (QxDrawingMode.QxDisplayMode == 1) {
    const std::string central = DrawingFilePath(kDrawingFileName);
    const DrawingFile::Result r = f.LAY_fp1.Open(central, "r+b", &scratch);
    if (r != DrawingFile::kOk) {
      ReportDrawingFileOpenError(central.c_str(), "LAY_fp1", f.LAY_fp1, r);
      return -1;
    }
  }
  const std::string path = DrawingFilePath(name);
  // Layers, blocks and texts are only read: those handles keep pages of the file.
  DrawingFile::Result r = f.LAY_fp.Open(path, "rb", &scratch);
  // Only damage is reported here; for other failures the callers' own box about the open error is
  // the notice.
  if (r == DrawingFile::kDamaged) ReportDrawingFileOpenError(path.c_str(), "LAY_fp", f.LAY_fp, r);
  if (r != DrawingFile::kOk) return -1;
  // Opened for update, because WriteEntity and MarkInsert write records back through this handle
  // during the walk.
  r = f.dat_fp.Open(path, "r+b", &QxRecordBuffers.header);
  if (r != DrawingFile::kOk) {
    if (r == DrawingFile::kDamaged) {
      ReportDrawingFileOpenError(path.c_str(), "dat_fp", f.dat_fp, r);
    } else {
      ShowErrorBox("%s をオープンできない(dat_fp)f_open", path.c_str());
    }
    return -1;
  }
  r = f.bro_fp.Open(path, "rb", &scratch);
  if (r != DrawingFile::kOk) {
    ReportDrawingFileOpenError(path.c_str(), "bro_fp", f.bro_fp, r);
    return -1;
  }
  r = f.str_fp.Open(path, "rb", &scratch);
  if (r != DrawingFile::kOk) {
    ReportDrawingFileOpenError(path.c_str(), "str_fp", f.str_fp, r);
    return -1;
  }
  f.open = true;

  // Needs to come before the fit, which would otherwise lose its origin, scale and history to the
  // reset.
  if (QxDrawingMode.QxFreshDrawing != 0) ResetDrawingView();
  if (AnyStrokeSwitch() && OpenStrokeFont() != 0) {
    ShowInfoBox("%s\nをオープンできない", QxStrokeFont.path);
    return -1;
  }
  QxDrawingMode.QxFreshDrawing = 0;
  QxWalk.first_walk_done = 1;
  // Uses the header just read and the home_pending flag set by the reset, so it cannot move
  // further up.
  if (QxDrawingMode.QxFitPending != 0) FitDrawingToWindow();
  QxDrawingMode.QxFitPending = 0;
  return 0;
}

void CQxView::FitDrawingToWindow() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  ViewWindowState& w = QxViewWindow;
  // A header without a scale would make every paper-space factor zero, so 200 stands in for it.
  w.drawing_scale = h.scale == 0 ? 200.0 : h.scale;
  w.paper_space_scale = w.drawing_scale;
  w.extent_max_x = h.ext_max_x;
  w.flip_top = h.ext_max_y;
  w.extent_min_x = h.ext_min_x;
  w.extent_min_y = h.ext_min_y;
  QxDrawingMode.QxDimDisplayMode = ProgramSettings.sVDDM;

  const double width = std::fabs(h.ext_max_x - h.ext_min_x);
  const double height = std::fabs(h.ext_max_y - h.ext_min_y);
  double x0 = h.ext_min_x;
  double y0 = 0;
  // The extents are centred in a frame whose height is 0.71 of its width. 400 x 200 is too flat,
  // so y0 = (200 - 284) / 2 = -42; for 400 x 300 from x = 0 the frame is about 422.5 wide and x0
  // is about -11.3.
  if (width * 0.71 > height) {
    y0 = (height - width * 0.71) / 2;
  } else {
    x0 = h.ext_min_x - (height / 0.71 - width) / 2;
  }
  // The home origin has to be set as well, because SetViewWindow below prefers it while
  // home_pending is 1.
  w.origin_x = w.home_origin_x = x0;
  w.origin_y = w.home_origin_y = y0;

  QxViewInput.PendingWindow[0] = h.ext_min_x;
  QxViewInput.PendingWindow[1] = h.ext_min_y;
  QxViewInput.PendingWindow[2] = h.ext_max_x;
  QxViewInput.PendingWindow[3] = h.ext_max_y;
  // Fills all three entries, so stepping back in a new view finds the extents and not empty
  // windows; the call below then pushes its own window on top.
  for (ViewHistoryEntry& e : w.history) e = {h.ext_min_x, h.ext_max_x, h.ext_min_y, h.ext_max_y};
  // After a reset this is the first window of the drawing, so its scale also fixes the zoom-in
  // limit at 50 times the fitted view.
  SetViewWindow(x0, y0, h.ext_max_x, h.ext_max_y - h.ext_min_y);
}
