// Dimensions in the walk: DXF dimensions (references to their anonymous block), drawn as
// the block holds them or redrawn with the program's own figure, and collected as one
// Jw_cad dimension for the JWW writer; Jw_cad dimensions with their part records.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour_tables.h"
#include "core/settings.h"
#include "settings/output/output_option_record.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/qx_view.h"
#include "view/walk_files.h"
#include "view/walk_output.h"

namespace {

// Longest measured text a dimension record keeps.
constexpr size_t kMaxDimensionText = 47;

struct Pt {
  double x = 0;
  double y = 0;
};

// Accepts digits, commas, blanks and points, so "1,250" passes while "1,250mm", "R1250" and a text
// with a minus sign fail. An empty text passes too.
bool IsPlainNumberText(const std::string& text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '.')) return false;
  }
  return true;
}

}  // namespace

// Draws a Jw_cad dimension from the dimension buffer: first its line, then its text, then its
// parts. Each is placed in the shared entity buffer and given to the ordinary drawer. The
// dimension is copied first, so the loop below does not depend on what happens to its buffer
// meanwhile.
void CQxView::DrawDimensionLines() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDimRecord dim = QxRecordBuffers.dim;

  e = {};
  e.type = kEntLine;
  e.linetype = 1;
  e.colour = dim.colour;
  e.jw_pen = static_cast<uint16_t>(dim.jw_pen);
  SelectEntityPen();
  e.layer = dim.layer;
  e.x1 = dim.dim_x1;
  e.y1 = dim.dim_y1;
  e.x2 = dim.dim_x2;
  e.y2 = dim.dim_y2;
  DrawLine(0);

  // The record is cleared again so that nothing of the line is left in the text. A text record
  // carries its height in y2 and its spacing in width_factor.
  e = {};
  e.type = kEntDim;
  e.colour = dim.colour;
  e.jw_pen = static_cast<uint16_t>(dim.jw_pen);
  SelectEntityPen();
  e.linetype = 1;
  e.layer = dim.layer;
  e.x1 = dim.text_x;
  e.y1 = dim.text_y;
  e.angle = dim.text_angle;
  e.y2 = dim.text_height;
  e.width_factor = dim.text_spacing;
  DrawText(0);

  if (QxDrawingMode.QxDisplayMode != 0) return;
  QxDimDraw.QxDimPartDrawing = 1;
  // Entry 0 of the group is the dimension's own head, so the parts start at 1: a group_count of 3
  // gives parts 1 and 2. A failed read ends the loop, and the flag is still lowered after it.
  for (int32_t j = 1; j < dim.group_count && !QxWalk.read_failed; ++j) {
    if (!ReadWalkRecord(QxDrawFiles.dat_fp, QxSection::kDim, int64_t{dim.group_start} + j, &e)) {
      break;
    }
    if (e.type == kEntLine) DrawLine(j);
    if (e.type == kEntPoint) DrawPoint(j);
  }
  QxDimDraw.QxDimPartDrawing = 0;
}

// Draws a DXF dimension by scanning the members of its block four times: to count arrows and
// texts, to test the text for the JWW writer, to find the arrow points, and to draw. In display
// mode 0 the block is drawn as it stands; in the other modes the arrow points and definition
// points gathered on the way are used to draw the figure after the last scan.
void CQxView::DrawDimension(int32_t step) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  QxDimRecord& dim = QxRecordBuffers.dim;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  ProgramSettingsState& s = ProgramSettings;
  InsertTransformState& t = QxInsertTransform;
  DimensionDrawState& d = QxDimDraw;
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);

  // The base point is kept here because the entity buffer is overwritten by each member in scan 4.
  const double bx = e.x1;
  const double by = e.y1;
  d.QxInDxfDimension = 1;
  // Combines this insert's scale and angle with the transform already in force. The results are
  // copied to locals, which serve to map the members and to restore the transform after a nested
  // block.
  ComposeInsertTransform(t.QxInsertScaleX, t.QxInsertScaleY, t.QxInsertAngle, e.x2, e.y2,
                         e.angle);
  const double sx = t.QxInsertScaleX;
  const double sy = t.QxInsertScaleY;
  const double ang = t.QxInsertAngle;
  const int32_t dim_mode = QxDrawingMode.QxDimDisplayMode;

  if (QxCulling.QxOutputMode == kOutputModeJww) {
    if (QxJwOutputOptions.JwwDimensionObjects != 0) d.QxJwwDimensionPending = 1;
    std::memset(&dim, 0, 192);
    dim.type = kEntDim;
  }

  ++d.dimension_count;
  const int32_t saved_75cf = s.s75CF;
  int32_t remembered_colour = QxPenState.made_colour;
  // With s6SCD set, one pen serves the whole dimension and scan 4 does not select a pen for each
  // member. s75CF is cleared for that time and given back by finish.
  if (s.s6SCD != 0) {
    s.s75CF = 0;
    int pen = 0;
    uint32_t rgb = 0;
    AciToPenAndColour(s.s6SCD, &pen, &rgb,
                      {QxCulling.QxOutputMode != kOutputModeScreen, false});
    SetPenColor(rgb);
  } else {
    SelectEntityPen();
  }

  const int32_t dim_linetype = e.linetype;
  const int32_t dim_colour = e.colour;
  std::vector<QxEntityRecord> members;
  // Block numbers count from 1, while records are read from index 0. A number out of range leaves
  // the member list empty, which forces mode 0 and draws nothing, but the state is still restored.
  if (e.block >= 1 && e.block <= h.block_count) {
    QxBlockRecord block;
    DrawingFile& f = QxDrawFiles.bro_fp;
    if (ReadWalkRecord(f, QxSection::kBro, e.block - 1, &block) && block.count > 0) {
      // The range is checked before the list is sized, so a damaged count cannot ask for a huge
      // amount of memory.
      if (f.RecordRangeOffset(QxSection::kBda, block.first, block.count) < 0) {
        ReportWalkDamage("the members of a dimension block lie outside BDA",
                         f.RecordOffset(QxSection::kBro, e.block - 1));
      } else {
        members.resize(static_cast<size_t>(block.count));
        if (f.ReadRecords(QxSection::kBda, block.first, block.count, members.data()) != 0) {
          members.clear();
          ReportWalkDamage("the members of a dimension block cannot be read",
                           f.RecordOffset(QxSection::kBda, block.first));
        }
      }
    }
  }

  // Scan 1: fewer than two arrow inserts draw the block as it is.
  int inserts = 0;
  int texts = 0;
  for (const QxEntityRecord& m : members) {
    if (m.type == kEntBlock) ++inserts;
    if (m.type == kEntText) ++texts;
  }
  if (inserts < 2) QxDrawingMode.QxDimDisplayMode = 0;

  // Scan 2: only a plain number goes to the JWW writer as one dimension.
  if (d.QxJwwDimensionPending == 1) {
    for (const QxEntityRecord& m : members) {
      if (m.type != kEntText) continue;
      std::string text;
      // One text that cannot be read or is not a plain number is enough to give up the single
      // dimension.
      if (!ReadWalkText(m.text_offset, m.text_len, &text) || !IsPlainNumberText(text)) {
        d.QxJwwDimensionPending = 0;
      }
    }
    if (texts == 0 || inserts == 0) d.QxJwwDimensionPending = 0;
    // Mode 1 makes scans 3 and 4 collect the arrow points whatever the display setting. It stays
    // in force if scan 4 cancels the single dimension, which then goes out as separate lines and
    // points.
    if (d.QxJwwDimensionPending == 1) QxDrawingMode.QxDimDisplayMode = 1;
  }

  // Scan 3: the arrow points before mapping.
  Pt a0;
  Pt a1;
  if (QxDrawingMode.QxDimDisplayMode != 0) {
    int taken = 0;
    for (const QxEntityRecord& m : members) {
      if (m.type != kEntBlock || taken >= 2) continue;
      if (taken == 0) a0 = {m.x1, m.y1};
      a1 = {m.x1, m.y1};
      ++taken;
    }
  }

  // Scan 4: drawing.
  Pt def[3];
  int defs = 0;
  int taken = 0;
  for (const QxEntityRecord& member : members) {
    if (QxWalk.read_failed) break;
    e = member;
    e.linetype = dim_linetype;
    // Without the common pen, a member other than text takes the dimension's colour, while texts
    // keep their own.
    if (s.s6SCD == 0) {
      if (e.type != kEntText) e.colour = dim_colour;
      SelectEntityPen();
    }
    TransformEntityByInsert(bx, by, sx, sy, ang);
    e.layer = QxWalk.layer_cache;
    if (QxWalk.QxShowBlockNames == 1) SetPenColor(0x505050);
    const int32_t mode = QxDrawingMode.QxDimDisplayMode;
    switch (e.type) {
      case kEntLine:
        // In the modes with an own figure the block's lines are left out, unless sVDLI is 0; the
        // figure then gets no extension lines instead.
        if (mode == 0 || s.sVDLI == 0) DrawLine(step);
        break;
      case kEntCircle:
        if (mode == 0) DrawArc(step);
        break;
      case kEntPoint:
        // Definition points are remembered, not drawn. The figure later joins the first to a0 and
        // the second to a1.
        if (defs < 3) def[defs++] = {e.x1, e.y1};
        break;
      case kEntLeader:
        DrawLeader(step);
        break;
      case kEntText: {
        if (d.QxJwwDimensionPending == 1) {
          std::string text;
          ReadWalkText(e.text_offset, e.text_len, &text);
          std::string digits;
          for (char c : text) {
            if (c != ',') digits.push_back(c);
          }
          const double v = std::strtod(digits.c_str(), nullptr);
          const double measured = std::hypot(a1.x - a0.x, a1.y - a0.y);
          // The number may differ from the arrow distance by 2 percent. At a distance of 1250 the
          // text "1300" is off by 50, more than 1300 / 50 = 26, and is refused.
          if (std::fabs(measured - std::fabs(v)) > std::fabs(v) / 50) {
            d.QxJwwDimensionPending = 0;
          }
          // The text moves into the dimension record, and the break leaves the switch before
          // DrawText, so it is not written a second time. It is cut to the record's limit and the
          // rest of the field is zero.
          if (d.QxJwwDimensionPending == 1 && s.sVDDM != 0) {
            dim.text_x = e.x1;
            dim.text_y = e.y1;
            dim.text_spacing = e.width_factor;
            dim.text_angle = e.angle;
            dim.text_height = e.y2;
            const size_t n = std::min(text.size(), kMaxDimensionText);
            std::memset(dim.text, 0, sizeof dim.text);
            std::memcpy(dim.text, text.data(), n);
            dim.text_len = static_cast<int16_t>(n);
            break;
          }
        }
        DrawText(step);
        break;
      }
      case kEntBlock:
        // The first two inserts give the arrow points and are not drawn; further ones are drawn as
        // blocks.
        if (mode != 0 && taken < 2) {
          if (defs >= 2 && h.dxf_origin != 0) break;
          if (taken == 0) a0 = {e.x1, e.y1};
          a1 = {e.x1, e.y1};
          ++taken;
        } else {
          if (e.block >= 1 && e.block <= h.block_count) DrawBlockInsert(1, step);
          // DrawBlockInsert works with the same global transform, so this dimension's values are
          // put back for whatever follows.
          t.QxInsertScaleX = sx;
          t.QxInsertScaleY = sy;
          t.QxInsertAngle = ang;
        }
        break;
      case kEntSolid:
      case kEntSolid2:
        DrawSolid(step);
        break;
      default:
        break;
    }
  }
  e.layer = QxWalk.layer_cache;

  // Restores the settings changed above and must run on both ways out. It leaves the pending flag
  // alone, because the JWW record is written after it.
  auto finish = [&] {
    QxDrawingMode.QxDimDisplayMode = dim_mode;
    s.s75CF = saved_75cf;
    if (s.s6SCD != 0) SetPenColor(static_cast<ColorRef>(remembered_colour));
    d.QxInDxfDimension = 0;
  };
  const int32_t mode = QxDrawingMode.QxDimDisplayMode;
  if (mode == 0) {
    finish();
    d.QxJwwDimensionPending = 0;
    return;
  }

  auto line = [&](Pt p, Pt q) {
    e.type = kEntLine;
    e.x1 = p.x, e.y1 = p.y, e.x2 = q.x, e.y2 = q.y;
    DrawLine(step);
  };
  if (d.QxJwwDimensionPending == 1) {
    dim.colour = e.colour;
    dim.layer = e.layer;
    dim.dim_x1 = a1.x;
    dim.dim_y1 = a1.y;
    dim.dim_x2 = a0.x;
    dim.dim_y2 = a0.y;
  } else {
    line(a1, a0);
  }
  const double arrow = s.s6ALL * h.scale;
  double extension = std::hypot(a1.x - def[1].x, a1.y - def[1].y);
  // An extension of 0 suppresses the extension lines, since the block's own lines were drawn in
  // scan 4.
  if (s.sVDLI == 0) extension = 0;
  if (mode == 1) {
    if (extension != 0) {
      if (taken >= 2) line(a1, def[1]);
      line(a0, def[0]);
    }
    for (Pt p : {a1, a0}) {
      e.type = kEntPoint;
      e.x1 = p.x;
      e.y1 = p.y;
      DrawPoint(step);
    }
  } else if (mode == 2 || mode == 3) {
    if (extension != 0) {
      line(a1, def[1]);
      line(a0, def[0]);
    }
    const int filled = mode == 3 ? 1 : 0;
    // Each head has its tip at one arrow point and opens towards the other, so the two point
    // outwards.
    DrawArrowHead(step, filled, a1.x, a1.y, a0.x, a0.y, arrow, 0);
    DrawArrowHead(step, filled, a0.x, a0.y, a1.x, a1.y, arrow, 0);
  }
  finish();
  // The collected dimension is written after its members and figure, with its colour and layer set
  // in the entity buffer for the writer.
  if (d.QxJwwDimensionPending == 1) {
    e.colour = dim.colour;
    e.layer = dim.layer;
    if (QxWalkOutputs.jww) QxWalkOutputs.jww->WriteJwwEntity(7, 0);
    d.QxJwwDimensionPending = 0;
  }
}
