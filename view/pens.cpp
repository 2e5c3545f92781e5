// Pens, colours and the current layer: the layer of the current record, colour indexes to
// screen colours (by-layer resolution, the nine Jw_cad colours, dimming on a white
// background), line types to pen styles, and the pen of the renderer.
#include <array>
#include <cstdint>
#include <cstring>

#include "core/colour_tables.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/text_utils.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"
#include "view/walk_files.h"

namespace {

// Drawn for layers that SelectEntityPen greys out. It goes into the pen as it stands, without
// passing through Dim.
constexpr ColorRef kGreyed = 0x606060;

// The divisor of the dimming on a white background: 15 on the screen, 1000 / VMEX while a
// metafile is drawn. VMEX is taken within its setting's range 1-100, so the divisor is
// always defined and at least 10 (no brightening beyond the colour itself).
int DimDivisor() {
  if (QxMetafile.QxMetafileTarget != 1) return 15;
  int vmex = ProgramSettings.sVMEX;
  if (vmex < 1) vmex = 1;
  if (vmex > 100) vmex = 100;
  // Integer division: VMEX 66 gives 15, the same as on the screen, 100 gives 10 and leaves colours
  // unchanged, and 1 gives 1000, which takes 255 down to 2.
  return 1000 / vmex;
}

ColorRef Dim(ColorRef c) {
  // Each channel c * 10 / d, from a table made again when the divisor changes: a walk dims
  // the colour of every record.
  thread_local int table_divisor = 0;
  thread_local std::array<uint8_t, 256> dimmed;
  const int d = DimDivisor();
  // The starting value 0 is never a real divisor, so the first call on each thread fills the table
  // before it is read.
  if (d != table_divisor) {
    for (int v = 0; v < 256; ++v) {
      // Rounded down: 255 * 10 / 15 = 170. With a divisor of at least 10 the result never exceeds
      // v, so it fits the byte.
      dimmed[static_cast<size_t>(v)] = static_cast<uint8_t>(v * 10 / d);
    }
    table_divisor = d;
  }
  return MakeColorRef(dimmed[plat::gdi::RedOf(c)], dimmed[plat::gdi::GreenOf(c)],
                      dimmed[plat::gdi::BlueOf(c)]);
}

// The colour of a nine-colour display kind (75C1-75C9); 0 for kinds outside the table.
ColorRef NineColourKind(int k, ColorRef palette) {
  switch (k) {
    case 1: return MakeColorRef(0, 255, 255);
    // White is for the black screen; with any other sKSCO the kind becomes black so that it stays
    // visible.
    case 2: return ProgramSettings.sKSCO == 0 ? MakeColorRef(255, 255, 255) : 0;
    case 3: return MakeColorRef(0, 255, 0);
    case 4: return MakeColorRef(255, 255, 0);
    case 5: return MakeColorRef(255, 0, 255);
    case 6: return MakeColorRef(0, 0, 255);
    case 7: return MakeColorRef(0, 128, 0);
    case 8: return MakeColorRef(255, 0, 0);
    case 9: return MakeColorRef(64, 64, 64);
    // Any other kind keeps the palette colour handed in by the caller.
    default: return palette;
  }
}

}  // namespace

// While the metafile target is on, its device takes the place of the walk's. Either may be null,
// which MakePen checks for.
plat::gdi::Device* CQxView::PenDevice() const {
  if (QxMetafile.QxMetafileTarget == 1) return QxMetafile.device;
  return QxWalk.device;
}

// Stores the pen even when there is no device to receive it. The made_ values are left to the
// callers, which set them before or around this call so that they can skip a pen that is already
// current.
void CQxView::MakePen(int32_t width) {
  ViewPenState& p = QxPenState;
  // A style outside 0-4 falls back to 0, solid, before the cast.
  p.pen = {static_cast<plat::gdi::PenStyle>(p.pen_style < 0 || p.pen_style > 4 ? 0 : p.pen_style),
           width, p.pen_colour};
  if (plat::gdi::Device* device = PenDevice()) device->SetPen(p.pen);
}

// Fills the shared layer buffer for the current record. The colour, line type and pen functions
// below read that buffer, so it has to be loaded before they run for a record.
void CQxView::LoadEntityLayer() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // Without a layer the buffer keeps what the previous record left in it, apart from the line
  // type.
  if (e.layer == 0) {
    layer.linetype = 1;
    return;
  }
  // This number is one past the last stored layer, so it must be caught before the read below,
  // which would look for a record that the file does not have.
  if (e.layer == h.layer_count + 1) {
    // The frame of the layer-thumbnail display.
    layer = {};
    std::strcpy(layer.name, "Waku");
    layer.colour = 5;
    layer.flags = static_cast<int32_t>(
        SetFlagBit(SetFlagBit(0, kLayerFrameBit), kLayerLockedBit));
    layer.linetype = 1;
    return;
  }
  // Layer numbers start at 1 and file records at 0. When the read fails, no group state is
  // applied.
  if (!ReadWalkRecord(QxDrawFiles.LAY_fp, QxSection::kLay, e.layer - 1, &layer)) return;
  if (h.source_kind == kSourceJwc || h.source_kind == kSourceJww) {
    // A group has 16 slots, so slot 52 belongs to group 3. The range test keeps the group index
    // within 0-15. State 0 adds the hidden bit and state 1 the locked bit; other states leave the
    // layer's own flags alone.
    if (layer.jw_slot >= 0 && layer.jw_slot < 256) {
      const int state = h.jw_group_state[layer.jw_slot / 16];
      uint32_t flags = static_cast<uint32_t>(layer.flags);
      if (state == 0) flags = SetFlagBit(flags, kLayerHiddenBit);
      if (state == 1) flags = SetFlagBit(flags, kLayerLockedBit);
      layer.flags = static_cast<int32_t>(flags);
    }
  }
}

// The steps build on each other: the index is first resolved by layer, then looked up in the
// palette, then possibly replaced by a nine-colour kind, and dimmed last, so that a replaced
// colour is dimmed as well.
ColorRef CQxView::ColorIndexToRgb(int32_t i) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const bool own_text_colour =
      e.type == kEntText && (h.bylayer_text_colour != 0 || layer.bylayer_text_colour != 0);
  // Index 0 or 256 takes the layer's colour, as does any index when the layer or the drawing asks
  // for it. Block members and texts under a text by-layer switch keep the index passed in.
  if (!own_text_colour && QxWalk.QxBlockExpansion != 1 &&
      (layer.bylayer_colour != 0 || h.bylayer_colour == 1 || i == 0 || i == 256)) {
    i = layer.colour;
  }
  ColorRef c = AciToRgb(i);
  if (QxViewDisplay.nine_colour != 0 && QxCulling.QxOutputMode == kOutputModeScreen &&
      e.type != kEntSolid) {
    // The kind depends on the current Jw_cad pen, not on the index. Pens outside 1-9 keep the
    // palette colour, and the range test also guards the array access.
    const int n = QxJwPen.QxJwPenColour;
    if (n >= 1 && n <= 9) c = NineColourKind(ProgramSettings.s75C[n - 1], c);
  }
  if (ProgramSettings.sKSCO == 1 && e.type != kEntSolid) c = Dim(c);
  return c;
}

// Works from the record and layer buffers, so both must hold the current record. The result is
// also kept in the pen state.
int32_t CQxView::LinetypeToPenStyle(int32_t /*linetype*/) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  ViewPenState& p = QxPenState;
  int32_t style;
  // Tested before the by-layer switches, so these two codes repeat the style of the previous
  // lookup even on a layer that imposes its own line type. The result therefore depends on the
  // drawing order.
  if (e.linetype == 0 || e.linetype == 256) {
    style = p.last_linetype_style;
  } else {
    int32_t code = e.linetype;
    if ((layer.bylayer_linetype != 0 || h.bylayer_linetype == 1) && e.type != kEntText &&
        QxWalk.QxBlockExpansion == 0) {
      code = layer.linetype;
    }
    // Several line types share a style; for example, a record of type 1 on a layer that imposes
    // type 5 gets style 3. Unlisted codes are drawn solid.
    switch (code) {
      case 2: case 3: case 9: style = 2; break;
      case 4: style = 1; break;
      case 5: case 6: style = 3; break;
      case 7: case 8: style = 4; break;
      default: style = 0; break;
    }
  }
  p.pen_style = style;
  p.last_linetype_style = style;
  return style;
}

void CQxView::SelectPenStyle(int32_t linetype) {
  ViewPenState& p = QxPenState;
  p.pen_style = LinetypeToPenStyle(linetype);
  // A pen is made only when the style differs from the last one made, which saves device calls in
  // long runs of equal records.
  if (p.pen_style != p.made_style) {
    p.made_style = p.pen_style;
    MakePen(p.pen_width);
  }
}

// The comparison uses the colour as given against the stored, possibly dimmed one: on the
// white background with dimming a pen is made at every call.
void CQxView::SetPenColor(ColorRef c) {
  ViewPenState& p = QxPenState;
  if (static_cast<int32_t>(c) == p.made_colour) return;
  if (ProgramSettings.sKSCO == 1 && QxRecordBuffers.entity.type != kEntSolid) c = Dim(c);
  p.pen_colour = c;
  p.made_colour = static_cast<int32_t>(c);
  MakePen(p.pen_width);
}

void CQxView::SetPenBasicColour(int32_t k) {
  ViewPenState& p = QxPenState;
  const bool full = ProgramSettings.sKSCO == 0 || QxRecordBuffers.entity.type == kEntSolid;
  int d = ProgramSettings.sKSCO == 1 ? 15 : 10;
  if (QxMetafile.QxMetafileTarget == 1) d = DimDivisor();
  // With sKSCO 2 outside a metafile the divisor is 10, so the strength stays at 255.
  const int v = full ? 255 : (255 * 10 / d) & 0xFF;
  switch (k) {
    case 1: p.pen_colour = MakeColorRef(v, 0, 0); break;
    case 2: p.pen_colour = MakeColorRef(v, v, 0); break;
    case 3: p.pen_colour = MakeColorRef(0, v, 0); break;
    case 4: p.pen_colour = MakeColorRef(0, v, v); break;
    case 5: p.pen_colour = MakeColorRef(0, 0, v); break;
    case 6: p.pen_colour = MakeColorRef(v, 0, v); break;
    // White at full strength, otherwise black, which also covers the undimmed white screen.
    case 7: p.pen_colour = full ? MakeColorRef(255, 255, 255) : 0; break;
    default: break;
  }
  SetPenColor(p.pen_colour);
}

// Chooses width, colour and style for the current record and makes a pen only if one of them
// differs from the last. LoadEntityLayer must have run, because flags, width and by-layer values
// come from the layer buffer.
void CQxView::SelectEntityPen() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  ViewPenState& p = QxPenState;
  const int32_t mode = QxCulling.QxOutputMode;
  const bool thumbnails = QxDrawingMode.QxDisplayMode != 0;

  // This changes the record itself, so code that reads its colour later sees the replacement too.
  if (ProgramSettings.s6SCD != 0 && e.jw_mark != 0) e.colour = ProgramSettings.s6SCD;

  int32_t width = p.pen_width;
  if (QxViewDisplay.record_width_display != 0 && !thumbnails) {
    // The layer's width wins over the record's; zero or less in the end counts as 1.
    width = layer.pen_width != 0 ? layer.pen_width : e.pen_width;
    if (width < 1) width = 1;
  }

  const uint32_t flags = static_cast<uint32_t>(layer.flags);
  const bool locked = TestFlagBit(flags, kLayerLockedBit) != 0;
  const bool hidden = TestFlagBit(flags, kLayerHiddenBit) != 0;
  bool grey = false;
  // PDF output greys locked layers only if sPCOG asks for it. On the screen, filter 0 greys locked
  // layers and filter 1 hidden ones. Other outputs and filters grey nothing.
  if (mode != kOutputModeScreen) {
    grey = mode == kOutputModePdf && locked && !thumbnails && ProgramSettings.sPCOG != 0;
  } else if (QxWalk.QxLayerFilter == 0) {
    grey = locked && !thumbnails;
  } else if (QxWalk.QxLayerFilter == 1) {
    grey = hidden;
  }
  if (grey) {
    p.pen_colour = kGreyed;
  } else if (e.colour != 0) {
    p.pen_colour = ColorIndexToRgb(e.colour);
  }

  // In these run contexts just the colour is chosen: style, pen and made_ values stay as they
  // were.
  if (QxStartup.QxRunContext > 1) return;
  // The style has to be settled before the comparison below, which decides whether a new pen is
  // needed.
  if (e.linetype != 0) p.pen_style = LinetypeToPenStyle(e.linetype);
  if ((static_cast<int32_t>(p.pen_colour) != p.made_colour || p.pen_style != p.made_style ||
       width != p.made_width) &&
      mode != kOutputModeJwc) {
    p.made_style = p.pen_style;
    p.made_colour = static_cast<int32_t>(p.pen_colour);
    if (mode == kOutputModeScreen) MakePen(width);
  }
  p.made_width = width;
}

// Writes the layer's colour into the record where by-layer rules apply. The result is the layer's
// own switch, not a sign of change: if only the drawing asks, the colour changes and 0 is
// returned.
int ResolveLayerColour() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  if (e.type == kEntText && (h.bylayer_text_colour != 0 || layer.bylayer_text_colour != 0)) {
    return 0;
  }
  const int result = layer.bylayer_colour;
  if (result == 0 && h.bylayer_colour != 1 && e.colour != 0 && e.colour != 256) return 0;
  // Block members keep their colour, though the switch is still returned.
  if (QxWalk.QxBlockExpansion == 0) e.colour = layer.colour;
  return result;
}
