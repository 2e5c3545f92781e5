// Exploded references: the members of a block or dimension block written in the place of
// the reference, each mapped by the accumulated insert transform.
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_attributes.h"
#include "dxf/writer_emitters.h"
#include "dxf/writer_entities.h"
#include "dxf/writer_inserts.h"
#include "dxf/writer_layers.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "settings/output/template_store.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// One level of nested exploded references; a block that inserts itself would otherwise
// recurse without end.
class ExplodeLevel {
 public:
  ExplodeLevel() { ++QxDxfWriter.ExplodeDepth; }
  ~ExplodeLevel() { --QxDxfWriter.ExplodeDepth; }
  ExplodeLevel(const ExplodeLevel&) = delete;
  ExplodeLevel& operator=(const ExplodeLevel&) = delete;
  // The constructor has already counted this level, so kMaxInsertNesting levels are written and
  // the next returns at once.
  bool too_deep() const { return QxDxfWriter.ExplodeDepth > kMaxInsertNesting; }
};

// Held by value, because reading a member overwrites the entity buffer and a nested reference
// changes the shared accumulators.
struct Transform {
  double bx, by, sx, sy, a;
};

// Accumulates the reference in the entity buffer onto the insert transform.
Transform Accumulate() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  InsertTransformState& t = QxInsertTransform;
  // Only the scales and the angle accumulate. The insertion point is taken as it stands, since
  // ExplodeInsert maps a nested reference through the outer transform before it recurses.
  ComposeInsertTransform(t.QxInsertScaleX, t.QxInsertScaleY, t.QxInsertAngle, e.x2, e.y2,
                         e.angle);
  return {e.x1, e.y1, t.QxInsertScaleX, t.QxInsertScaleY, t.QxInsertAngle};
}

void SetAccumulators(const Transform& t) {
  QxInsertTransform.QxInsertScaleX = t.sx;
  QxInsertTransform.QxInsertScaleY = t.sy;
  QxInsertTransform.QxInsertAngle = t.a;
}

// Member `index` of the block into the entity buffer; a Jw_cad dimension also into the
// dimension buffer.
bool ReadMember(const QxBlockRecord& block, int32_t index) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  // Each read replaces the one shared entity record, so a caller must first copy whatever it still
  // needs of the reference.
  if (QxDxfWriter.BlockFile.Read(QxSection::kBda, int64_t{block.first} + index, &e) != 0) {
    return false;
  }
  TakeDimensionRecord();
  return true;
}

// Leaders, texts and solids, which both explosions write alike; false for other types.
bool WriteCommonMember() {
  switch (QxRecordBuffers.entity.type) {
    case kEntLeader:
      WriteDxfLeader();
      return true;
    case kEntText:
      WriteDxfText();
      return true;
    case kEntSolid:
    case kEntSolid2:
      WriteDxfSolid();
      return true;
    default:
      return false;
  }
}

// Block numbers count from 1, so 0 is never known.
bool BlockIsKnown(int block) {
  return block >= 1 && block <= QxRecordBuffers.header.block_count;
}

}  // namespace

void SetDimensionLineRecord(const QxDimRecord& d) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  e = {};
  e.type = kEntLine;
  e.colour = d.colour;
  e.jw_pen = static_cast<uint16_t>(d.jw_pen);
  e.layer = d.layer;
  e.linetype = kLtContinuous;
  e.x1 = d.dim_x1;
  e.y1 = d.dim_y1;
  e.x2 = d.dim_x2;
  e.y2 = d.dim_y2;
  e.width_factor = 1;
}

// Sets only the text's own fields. Colour, layer and pen stay as SetDimensionLineRecord left them,
// so that has to run first.
void SetDimensionTextRecord(const QxDimRecord& d) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  e.type = d.type;
  e.x1 = d.text_x;
  e.y1 = d.text_y;
  e.x2 = d.text_spacing;
  e.y2 = d.text_height;
  e.angle = d.text_angle;
  e.width_factor = d.text_spacing;
}

void WriteJwDimensionAsLineAndText(bool entity_rules) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDimRecord& d = QxRecordBuffers.dim;
  // Both writers draw from the entity buffer, so the caller's record is put aside here and
  // restored at the end.
  const QxEntityRecord kept = e;
  SetDimensionLineRecord(d);
  WriteDxfLine();
  SetDimensionTextRecord(d);
  if (entity_rules) {
    e.jw_mark = 1;
    e.text_lineweight = static_cast<uint16_t>(d.lineweight + 100);
    e.linetype = 2;  // lower centre
  }
  WriteDxfText();
  e = kept;
}

void ExplodeInsert(int /*nested*/) {
  ExplodeLevel level;
  if (level.too_deep()) return;
  const Transform m = Accumulate();
  QxBlockRecord block;
  if (!ReadBlockRecord(QxRecordBuffers.entity.block, &block)) return;
  QxEntityRecord& e = QxRecordBuffers.entity;
  // BYBLOCK members take the reference's colour and BYLAYER members of layer 0 its layer's,
  // written as they are drawn (exploded, they would take white from where they lie).
  SelectLayerForEntity();
  // Copied now, because SelectLayerForEntity in the loop puts the member's layer into the same
  // buffer.
  const int32_t layer_colour = QxRecordBuffers.layer.colour;
  const int32_t reference_colour = ReferenceColour(e.colour, layer_colour);
  for (int32_t j = 0; j < block.count; ++j) {
    if (!ReadMember(block, j)) return;
    // This also applies to a nested reference: one with colour 0 gets the outer colour here,
    // before the recursive call reads it to colour its own members.
    if (e.colour == 0) {
      e.colour = reference_colour;
    } else if (e.colour == 256) {
      SelectLayerForEntity();
      if (std::strcmp(QxRecordBuffers.layer.name, "0") == 0) e.colour = layer_colour;
    }
    QxDxfWriter.DxfCurrentColour = std::abs(ResolveDxfColour());
    if (IsDimensionType(e.type)) {
      TransformDimensionByInsert(0, m.bx, m.by, m.sx, m.sy, m.a);
    } else {
      // The shift is in block coordinates, so it has to precede the transform. With a negative sx,
      // a text_len of 4 and a height y2 of 5 move x1 by 4 * 5 / 2 = 10.
      if (e.type == kEntText) {
        // Moved against the mirroring, so that a mirrored text keeps its place.
        if (m.sx < 0) e.x1 += e.text_len * e.y2 / 2;
        if (m.sy < 0) e.y1 += e.y2;
      }
      TransformEntityByInsert(m.bx, m.by, m.sx, m.sy, m.a);
      // The transform moves a construction line's base point; its direction turns with
      // the insert.
      if (e.type == kEntXline) {
        // For a construction line x2, y2 is a direction, not a point: it is scaled and turned but
        // not moved. A scale of 0 counts as 1, so that it cannot wipe out a component.
        e.x2 *= m.sx != 0 ? m.sx : 1;
        e.y2 *= m.sy != 0 ? m.sy : 1;
        RotateAboutOrigin(e.x2, e.y2, m.a);
      }
    }
    if (WriteCommonMember()) continue;
    switch (e.type) {
      case kEntLine:
        WriteDxfLine();
        break;
      case kEntXline:
        if (MakeXlineAcrossPaper()) WriteDxfLine();
        break;
      case kEntCircle:
        WriteDxfCircle();
        break;
      case kEntPoint:
        WriteDxfPoint();
        break;
      case kEntBlock:
        ExplodeInsert(1);
        // The nested call composed its own scales and angle onto the accumulators; without this
        // reset the next nested reference would be composed on top of them.
        SetAccumulators(m);
        break;
      case kEntDimBlock: {
        // The display mode is shared state, so the override for align_h 1 lasts for this one
        // dimension only.
        const int32_t mode = QxDrawingMode.QxDimDisplayMode;
        if (e.align_h == 1) QxDrawingMode.QxDimDisplayMode = 0;
        SetAccumulators(m);
        WriteDxfDimensionInsert();
        QxDrawingMode.QxDimDisplayMode = mode;
        break;
      }
      case kEntDim:
      case kEntDim2:
        WriteJwDimensionAsLineAndText(false);
        break;
      default:
        break;
    }
  }
}

// Reads the block twice: first to count its inserts, then to write it. With a display mode set and
// at least two inserts, the dimension line is redrawn. A block of three lines, one text and two
// inserts then gives its first two lines and the text; the third line is dropped, and the inserts
// only supply the end points for a new line and its end marks.
void ExplodeDimensionInsert() {
  ExplodeLevel level;
  if (level.too_deep()) return;
  QxEntityRecord& e = QxRecordBuffers.entity;
  const int32_t linetype = e.linetype;
  const int32_t align = e.align_h;
  const Transform m = Accumulate();
  const int colour = ClampDxfColor(QxTemplateStore.CurrentDxfTemplate.dimension_line_colour);
  QxBlockRecord block;
  if (!ReadBlockRecord(e.block, &block)) return;
  int inserts = 0;
  for (int32_t j = 0; j < block.count; ++j) {
    if (!ReadMember(block, j)) return;
    if (e.type == kEntBlock) ++inserts;
  }
  int32_t& mode = QxDrawingMode.QxDimDisplayMode;
  // mode refers to the shared setting itself, so this 0 outlasts the call.
  if (align == 2) mode = 0;
  const bool redraw = mode != 0 && inserts >= 2;
  int lines = 0;
  int arrows = 0;
  double ax[2] = {0, 0}, ay[2] = {0, 0};
  for (int32_t j = 0; j < block.count; ++j) {
    if (!ReadMember(block, j)) return;
    // Members take the reference's linetype and the template's dimension line colour in place of
    // their own.
    e.linetype = linetype;
    TransformEntityByInsert(m.bx, m.by, m.sx, m.sy, m.a);
    e.colour = colour;
    QxDxfWriter.DxfCurrentColour = colour;
    if (WriteCommonMember()) continue;
    switch (e.type) {
      case kEntLine:
        if (!redraw || lines < 2) {
          WriteDxfLine();
          ++lines;
        }
        break;
      case kEntCircle:
        if (!redraw) WriteDxfCircle();
        break;
      case kEntBlock:
        if (redraw) {
          // Read after the transform, so the end points are in the coordinates of the reference's
          // surroundings. Inserts beyond the second are ignored.
          if (arrows < 2) {
            ax[arrows] = e.x1;
            ay[arrows] = e.y1;
            ++arrows;
          }
        } else if (BlockIsKnown(e.block)) {
          WriteDxfInsert();
          SetAccumulators(m);
        }
        break;
      default:
        break;
    }
  }
  if (!redraw) return;
  QxDxfWriter.DxfCurrentColour = colour;
  WriteDxfLineBetween(ax[1], ay[1], ax[0], ay[0]);
  if (mode == 1) {
    for (const int k : {1, 0}) {
      // The buffer still holds the last member read, so the fields a point needs are set anew; its
      // layer stays that member's.
      e.type = kEntPoint;
      e.text_offset = 0;
      e.x1 = ax[k];
      e.y1 = ay[k];
      WriteDxfPoint();
    }
  } else if (mode == 2 || mode == 3) {
    const double length = ProgramSettings.s6ALL * QxRecordBuffers.header.scale;
    const int filled = mode == 3 ? 1 : 0;
    // The two calls swap the end points, which gives a head for each end. Modes 2 and 3 differ
    // only in the filled flag.
    DrawArrowHead(filled, ax[1], ay[1], ax[0], ay[0], length, 0);
    DrawArrowHead(filled, ax[0], ay[0], ax[1], ay[1], length, 0);
  }
}
