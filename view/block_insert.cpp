// Block insert expansion: every member of the block is read into the entity buffer,
// mapped into drawing coordinates by the insert, and drawn by the drawer of its kind;
// nested inserts expand recursively, each placed by the product of the references around it.
#include <cmath>
#include <cstring>

#include "core/colour_tables.h"
#include "core/settings.h"
#include "dxf/block_names.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/qx_view.h"
#include "view/walk_files.h"

namespace {

// Block members one top-level insert may expand, nested ones included: a drawing whose
// blocks insert each other many times over would otherwise keep the walk busy for ages.
constexpr int64_t kMaxMembersPerInsert = 50'000'000;

}  // namespace

int CQxView::DrawBlockInsert(int32_t nesting, int32_t step) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  ProgramSettingsState& s = ProgramSettings;
  InsertTransformState& t = QxInsertTransform;
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  int result = 0;
  if (nesting == 0) {
    t.QxInsertScaleX = t.QxInsertScaleY = 1.0;
    t.QxInsertAngle = 0;
    QxWalk.insert_depth = 0;
    QxWalk.expanded_members = 0;
  }
  // A block that inserts itself, directly or through others, stops here.
  if (QxWalk.insert_depth >= kMaxInsertNesting) return result;

  // A nested reference lands where the product of the references puts it, as the DXF
  // output nests them.
  ComposeInsertTransform(t.QxInsertScaleX, t.QxInsertScaleY, t.QxInsertAngle, e.x2, e.y2,
                         e.angle);
  const double sx = t.QxInsertScaleX;
  const double sy = t.QxInsertScaleY;
  double ang = t.QxInsertAngle;
  const double bx = e.x1;
  const double by = e.y1;
  if ((-0.00001 < sx && sx < 0.00001) || (-0.00001 < sy && sy < 0.00001)) return result;
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ang)) return result;
  ang = std::fmod(ang, 360.0);
  if (ang < 0) ang += 360;

  const QxEntityRecord insert = e;
  if (nesting == 0 && insert.linetype > 0) QxWalk.byblock_linetype = insert.linetype;

  QxBlockRecord block;
  if (!ReadWalkRecord(QxDrawFiles.bro_fp, QxSection::kBro, insert.block - 1, &block)) {
    return result;
  }
  int64_t count = block.count;
  if (block.name[0] == '\0') count = 0;
  if (count <= 0) return result;
  const bool reserved = IsReservedBlockName(block.name) != 0;

  if (insert.linetype == 0 || (insert.linetype == 256 && QxWalk.byblock_linetype == 0)) {
    LoadEntityLayer();
  }
  // What BYBLOCK members, and BYLAYER ones of layer 0, take: the insert's colour and its
  // layer's (they came out in colour 7).
  const int32_t layer_colour = QxRecordBuffers.layer.colour;
  const int32_t reference_colour = ReferenceColour(insert.colour, layer_colour);
  const int32_t saved_dim_mode = QxDrawingMode.QxDimDisplayMode;
  const int32_t saved_75cf = s.s75CF;
  bool block_colour_used = false;
  int32_t colour_before_block = QxPenState.made_colour;

  ++QxWalk.insert_depth;
  for (int64_t m = 0; m < count && !QxWalk.read_failed; ++m) {
    if (++QxWalk.expanded_members > kMaxMembersPerInsert) break;
    const int64_t index = int64_t{block.first} + m;
    if (!ReadWalkRecord(QxDrawFiles.bro_fp, QxSection::kBda, index, &e)) break;
    QxDrawFiles.bro_position =
        QxDrawFiles.bro_fp.RecordOffset(QxSection::kBda, index) + kEntityRecordSize;
    if (IsDimensionType(e.type)) {
      if (!ReadWalkRecord(QxDrawFiles.bro_fp, QxSection::kBda, index, &QxRecordBuffers.dim)) {
        break;
      }
      e.layer = QxRecordBuffers.dim.layer;
      e.colour = QxRecordBuffers.dim.colour;
    }
    if (h.source_kind == kSourceDxf || h.source_kind == kSourceDwg) e.layer = insert.layer;
    if (e.colour == 0 || e.colour == 256) {
      e.colour = BlockMemberColour(e.colour, reference_colour, layer_colour);
      // A solid is filled in the colour it now has (as the reader fills it), not in the
      // colour of its layer in the block.
      if (e.type == kEntSolid || e.type == kEntSolid2) {
        int pen = 0;
        uint32_t rgb = 0;
        AciToPenAndColour(e.colour, &pen, &rgb);
        e.align_v = static_cast<int32_t>(rgb);
      }
    }
    if (e.paper_space != 0) ApplyPaperSpaceScale();

    if (QxDimDraw.QxDimensionActive == 0 && block.point_block == 0 &&
        !IsDimensionType(e.type)) {
      int32_t one_colour = 0;
      if (s.s6SCB != 0 && QxDimDraw.QxInDxfDimension == 0) {
        one_colour = s.s6SCB;
      } else if (s.s6SCD != 0 && (QxDimDraw.QxInDxfDimension != 0 || e.jw_mark != 0)) {
        one_colour = s.s6SCD;
      }
      if (one_colour != 0) {
        if (!block_colour_used) colour_before_block = QxPenState.made_colour;
        block_colour_used = true;
        e.colour = one_colour;
        s.s75CF = 0;
        SelectEntityPen();
        s.s75CF = saved_75cf;
      } else {
        SelectEntityPen();
      }
    }
    if (QxWalk.QxShowBlockNames == 1 && reserved) SetPenColor(0x505050);

    PlaceBlockMember(QxDrawFiles.bro_position, bx, by, sx, sy, ang);
    if (e.linetype == 256) e.linetype = QxWalk.byblock_linetype;

    switch (e.type) {
      case kEntLine:
        DrawLine(step);
        break;
      case kEntCircle:
        DrawArc(step);
        break;
      case kEntPoint:
        if (!(h.dxf_origin != 0 && s.s6DLP == 0 && e.jw_mark >= 2)) DrawPoint(step);
        break;
      case kEntLeader:
        DrawLeader(step);
        break;
      case kEntText:
        DrawText(step);
        break;
      case kEntBlock:
        if (e.block >= 1 && e.block <= h.block_count) DrawBlockInsert(1, step);
        t.QxInsertScaleX = sx;
        t.QxInsertScaleY = sy;
        t.QxInsertAngle = ang;
        break;
      case kEntDimBlock:
        if (e.align_h == 1 || e.align_h == 2) QxDrawingMode.QxDimDisplayMode = 0;
        DrawDimension(step);
        if (h.source_kind != kSourceSfc) {
          t.QxInsertScaleX = sx;
          t.QxInsertScaleY = sy;
          t.QxInsertAngle = ang;
        }
        QxDrawingMode.QxDimDisplayMode = saved_dim_mode;
        break;
      case kEntSolid:
      case kEntSolid2:
        DrawSolid(step);
        break;
      case kEntSpline: {
        QxCurrentInsert = {bx, by, sx, sy, ang, index};
        const int64_t n = e.text_len > 1 ? e.text_len : 1;
        m += n - 1;
        DrawBlockSpline(step);
        break;
      }
      case kEntXline:
        MakeXlineLine();
        DrawLine(step);
        break;
      case kEntDim:
      case kEntDim2:
        if (t.QxInsertScaleX != 1.0 || t.QxInsertScaleY != 1.0) result = 1;
        DrawDimensionLines();
        break;
      default:
        break;
    }
  }
  --QxWalk.insert_depth;

  if (nesting == 0 && QxWalk.QxShowBlockNames == 1 && !reserved) {
    QxTextDraw.text_buffer.assign(block.name, strnlen(block.name, sizeof block.name));
    e.type = kEntMark;
    e.text_len = static_cast<int16_t>(QxTextDraw.text_buffer.size());
    e.x1 = bx;
    e.y1 = by;
    e.y2 = h.ext_max_y / 200;
    e.x2 = 1.0;
    e.text_kind = 0;
    e.angle = 0;
    SetPenColor(0x0000FF);
    DrawText(step);
  }
  if (s.s6SCB != 0 && block_colour_used) SetPenColor(static_cast<ColorRef>(colour_before_block));
  return result;
}
