// Layer thumbnails: every used layer of the drawing in a cell of its own, side by side in a
// square grid, drawn by the ordinary walk from a copy of the central file ($QX_SUM$.TMP)
// whose entity section holds each entity moved into the cell of its layer and a label
// for each cell; and the frames, state marks and texts over the cells. Layer states
// changed here, and the layer styles taken from the entities, go into both files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/entity_record.h"
#include "store/layer_record.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"
#include "view/walk_files.h"

namespace {

using plat::text::Cp932Literal;

constexpr ColorRef kLockedMark = 0x00F000;  // RGB(0, 240, 0)
constexpr ColorRef kHiddenMark = 0x0000F0;  // RGB(240, 0, 0)

// The layer records of an open file, in order (record i is layer i + 1).
std::vector<QxLayerRecord> ReadLayers(DrawingFile& file) {
  std::vector<QxLayerRecord> layers(size_t(file.records(QxSection::kLay)));
  if (!layers.empty() &&
      file.ReadRecords(QxSection::kLay, 0, int64_t(layers.size()), layers.data()) != 0) {
    layers.clear();
  }
  return layers;
}

bool Hidden(const QxLayerRecord& l) { return TestFlagBit(uint32_t(l.flags), kLayerHiddenBit) != 0; }
bool Locked(const QxLayerRecord& l) { return TestFlagBit(uint32_t(l.flags), kLayerLockedBit) != 0; }

std::string LayerName(const QxLayerRecord& l) { return std::string(l.name, strnlen(l.name, sizeof l.name)); }

// Moves the points of an entity record by (dx, dy) as its kind asks.
void MoveRecord(QxEntityRecord* e, double dx, double dy) {
  switch (e->type) {
    case kEntLine:
    case kEntLeader:
      e->x1 += dx; e->y1 += dy; e->x2 += dx; e->y2 += dy;
      break;
    case kEntCircle: case kEntPoint: case kEntText: case kEntBlock: case kEntDimBlock:
    case kEntLabelLayer: case kEntLabelFrame: case kEntLabelBlock: case kEntSpline:
      e->x1 += dx; e->y1 += dy;
      break;
    case kEntSolid:
    case kEntSolid2:
      e->x1 += dx; e->y1 += dy; e->x2 += dx; e->y2 += dy;
      e->x3 += dx; e->y3 += dy; e->x4 += dx; e->y4 += dy;
      break;
    case kEntDim:
    case kEntDim2: {
      QxDimRecord d;
      std::memcpy(&d, e, sizeof d);
      d.dim_x1 += dx; d.dim_x2 += dx; d.dim_y1 += dy; d.dim_y2 += dy;
      d.text_x += dx; d.text_y += dy;
      std::memcpy(e, &d, sizeof d);
      break;
    }
    default:
      break;  // pictures and the rest keep their place
  }
}

// The open files of a build: the central file and the thumbnail copy being written.
struct BuildFiles {
  DrawingFile central;
  plat::fs::File sum;
  QxDrawingHeader header = {};
  std::vector<QxLayerRecord> layers;
};
BuildFiles* g_build = nullptr;

bool WriteSumRecord(const void* record) {
  return g_build != nullptr && std::fwrite(record, kEntityRecordSize, 1, g_build->sum.get()) == 1;
}

// Starts the thumbnail copy `sum` from the central file: the sections the copy keeps (all
// but ENT and DIM) at the offsets they have in the central file, so that a layer record
// has one place in both; the thumbnail records then go where the central file's
// entities begin, or behind the kept sections when the entities lie before them (the
// entities' place stays empty). Sets ENT's offset in `h` and leaves the stream there.
// False when a section cannot be read or written.
bool CopyKeptSections(DrawingFile& central, QxDrawingHeader* h, std::FILE* sum) {
  const QxSection kept[] = {QxSection::kStr, QxSection::kLay, QxSection::kLin, QxSection::kBro,
                            QxSection::kBda};
  int64_t kept_end = static_cast<int64_t>(kHeaderSize);
  std::vector<char> block(64 * 1024);
  for (QxSection section : kept) {
    const int64_t records = central.records(section);
    if (records <= 0) continue;
    int64_t from = central.RecordOffset(section, 0);
    int64_t left = records * static_cast<int64_t>(SectionRecordSize(section));
    kept_end = std::max(kept_end, from + left);
    if (fseeko(sum, from, SEEK_SET) != 0) return false;
    while (left > 0) {
      const size_t n = static_cast<size_t>(std::min<int64_t>(left, int64_t(block.size())));
      if (fseeko(central.get(), from, SEEK_SET) != 0 ||
          std::fread(block.data(), 1, n, central.get()) != n ||
          std::fwrite(block.data(), 1, n, sum) != n) {
        return false;
      }
      from += static_cast<int64_t>(n);
      left -= static_cast<int64_t>(n);
    }
  }
  if (h->ent_offset < kept_end) h->ent_offset = static_cast<int32_t>(kept_end);
  return fseeko(sum, h->ent_offset, SEEK_SET) == 0;
}

}  // namespace

int32_t ThumbnailGridSide(int32_t count) {
  // Grows past 20 as well, so that every used layer has a cell inside the grid.
  int32_t n = 1;
  while (int64_t{n} * n < count) ++n;
  return n;
}

void CQxView::ThumbnailCellOrigin(int32_t cell) {
  ThumbnailState& t = QxThumbnails;
  const int32_t n = t.side > 0 ? t.side : 1;
  t.cell_x = (cell % n) * t.cell_width + QxViewWindow.extent_min_x;
  t.cell_y = (n - cell / n - 1) * t.cell_height + QxViewWindow.extent_min_y;
}

int32_t CQxView::ThumbnailCellAtWorld(double x, double y_flipped) {
  const ThumbnailState& t = QxThumbnails;
  const ViewWindowState& v = QxViewWindow;
  if (t.cell_width <= 0.0 || t.cell_height <= 0.0) return -1;
  const int32_t n = t.side;
  // The cell drawn under the point: rows counted from the top of the grid, which lies
  // below the margin the build leaves above it.
  const double column = std::floor((x - v.extent_min_x) / t.cell_width);
  const double grid_top = v.flip_top - (n * t.cell_height + v.extent_min_y);
  const double row = std::floor((y_flipped - grid_top) / t.cell_height);
  if (column < 0 || column >= n || row < 0 || row >= n) return -1;
  return int32_t(column) + int32_t(row) * n;
}

int64_t CQxView::ThumbnailCellAtPoint(int32_t px, int32_t py) {
  const int32_t cell = ThumbnailCellAtWorld(ScreenToWorld(1, px), ScreenToWorld(2, py));
  if (cell < 0) return -1;
  DrawingFile file;
  QxDrawingHeader header;
  if (file.Open(DrawingFilePath(kThumbnailFileName), "rb", &header) != DrawingFile::kOk) return -1;
  const std::vector<QxLayerRecord> layers = ReadLayers(file);
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].out_number != 0 && layers[i].out_index == cell) {
      return file.RecordOffset(QxSection::kLay, int64_t(i));
    }
  }
  return -1;
}

void CQxView::WriteThumbnailLabels() {
  if (g_build == nullptr) return;
  const ThumbnailState& t = QxThumbnails;
  QxDrawingHeader& h = g_build->header;
  for (size_t i = 0; i < g_build->layers.size() && int64_t(i) < h.layer_count; ++i) {
    const QxLayerRecord& layer = g_build->layers[i];
    if (layer.out_number == 0) continue;
    ThumbnailCellOrigin(layer.out_number - 1);
    QxEntityRecord e = {};
    e.type = kEntLabelLayer;
    e.layer = int16_t(i + 1);
    e.colour = 7;
    e.linetype = 1;
    e.x2 = 1.0;
    e.text_kind = 0;
    e.x1 = t.cell_x + 0.02 * t.cell_width;
    e.y1 = t.cell_y + 0.02 * t.cell_height;
    const size_t name_length = LayerName(layer).size();
    e.y2 = name_length >= 20 ? 2.0 * t.cell_height / double(name_length) : 0.15 * t.cell_height;
    e.width_factor = 1.0;
    if (WriteSumRecord(&e)) ++h.entity_count;
  }
}

void CQxView::PlaceEntitiesInCells(int32_t layer) {
  if (g_build == nullptr) return;
  const ThumbnailState& t = QxThumbnails;
  QxDrawingHeader& h = g_build->header;
  for (int64_t i = 0; i < t.saved_entity_count; ++i) {
    QxEntityRecord e;
    if (g_build->central.Read(QxSection::kEnt, i, &e) != 0) break;
    int32_t record_layer = e.layer;
    if (IsDimensionType(e.type)) {
      QxDimRecord d;
      std::memcpy(&d, &e, sizeof d);
      record_layer = d.layer;
    }
    if (layer != 0 && record_layer != layer) continue;
    if (record_layer >= 1 && size_t(record_layer) <= g_build->layers.size()) {
      const QxLayerRecord& l = g_build->layers[size_t(record_layer - 1)];
      if (l.out_number > 0) {
        ThumbnailCellOrigin(l.out_number - 1);
        MoveRecord(&e, t.cell_x, t.cell_y);
      }
    }
    if (WriteSumRecord(&e)) ++h.entity_count;
  }
}

int CQxView::BuildLayerThumbnails(int32_t mode) {
  ThumbnailState& t = QxThumbnails;
  ViewWindowState& v = QxViewWindow;
  if (window_.device != nullptr) FillBackground(QxWalk.QxBackgroundColor);
  if (mode == 0) {
    ResetDrawFiles();
    BuildFiles files;
    const std::string central = DrawingFilePath(kDrawingFileName);
    const std::string sum = DrawingFilePath(kThumbnailFileName);
    if (files.central.Open(central, "r+b", &files.header) != DrawingFile::kOk) {
      ShowErrorBox("%s をオープンできない(dat_fp)sum", central.c_str());
      return -1;
    }
    files.sum = plat::fs::File::Open(sum, "w+b");
    if (!files.sum) {
      ShowErrorBox("%s をオープンできない(sum_fp)", sum.c_str());
      return -1;
    }
    QxDrawingHeader& h = files.header;
    t.saved_ent_offset = h.ent_offset;
    t.saved_entity_count = h.entity_count;
    files.layers = ReadLayers(files.central);

    if (!CopyKeptSections(files.central, &h, files.sum.get())) {
      ShowErrorBox("%s をオープンできない(sum_fp)", sum.c_str());
      return -1;
    }

    t.side = ThumbnailGridSide(h.used_layer_count);
    const int32_t n = t.side;
    h.entity_count = 0;
    h.scale = n * h.scale;
    v.extent_min_x = v.extent_min_y = 0.0;
    t.cell_width = std::fabs(v.extent_max_x);
    t.cell_height = std::fabs(v.flip_top);

    g_build = &files;
    WriteThumbnailLabels();
    PlaceEntitiesInCells(0);
    g_build = nullptr;

    v.extent_max_x = n * v.extent_max_x * 1.1;
    v.flip_top = n * v.flip_top * 1.1;
    h.ext_max_x = v.extent_max_x;
    h.ext_max_y = v.flip_top;
    // The sections after the entity section are not carried over.
    h.dim_offset = 0;
    h.dim_count = 0;
    std::fseek(files.sum.get(), 0, SEEK_SET);
    const bool header_written = std::fwrite(&h, sizeof h, 1, files.sum.get()) == 1;
    const bool closed = files.sum.Close() == 0;
    files.central.Close();
    if (!header_written || !closed) {
      ShowErrorBox("%s をオープンできない(sum_fp)", sum.c_str());
      plat::fs::Remove(sum);
      return -1;
    }
  }
  QxDrawingMode.QxFitPending = 1;
  QxViewFrame.QxThumbnailRebuild = 0;
  SetViewWindow(0.0, 0.0, v.extent_max_x, v.flip_top);
  RedrawAll(0);
  if (ProgramSettings.sCRCN < 1 && !t.notice_shown) {
    t.notice_shown = true;
    ShowInfoBox("%s", Cp932Literal("<< マウス操作でレイヤー別のプロパティを変更できます >>\n\n"
                                   "左クリック:表示・非表示と読み取り専用の設定ができます。\n\n"
                                   "右クリック:レイヤー別の名前・基準色・基準線種・線の太さ\n"
                                   "           Ordavin独自のByLayerの設定等をできます。").c_str());
  }
  return 0;
}

void CQxView::DrawLayerThumbnailOverlay(int32_t layer) {
  if (ScreenDevice() == nullptr) return;
  const ThumbnailState& t = QxThumbnails;
  const ViewWindowState& v = QxViewWindow;
  QxDrawingHeader& h = QxRecordBuffers.header;
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxEntityRecord saved_entity = e;
  const double d = v.scale > 0.0 ? 1.0 / v.scale : 0.0;
  const double flip = v.flip_top;
  for (int32_t i = 1; i <= h.layer_count; ++i) {
    if (layer != 0 && i != layer) continue;
    QxLayerRecord own;
    if (!ReadWalkRecord(QxDrawFiles.LAY_fp, QxSection::kLay, i - 1, &own)) break;
    if (own.out_number == 0) continue;
    e = {};
    e.layer = int16_t(i);
    LoadEntityLayer();  // the group states of Jw_cad drawings applied
    const QxLayerRecord l = QxRecordBuffers.layer;
    const bool group_hidden = Hidden(l) && !Hidden(own);
    const bool group_locked = Locked(l) && !Locked(own);

    ThumbnailCellOrigin(l.out_number - 1);
    const double x0 = t.cell_x;
    const double y0 = t.cell_y;
    const double x1 = x0 + t.cell_width;
    const double y1 = y0 + t.cell_height;

    e.colour = l.colour;
    SetPenColor(ColorIndexToRgb(l.colour));
    SelectPenStyle(l.linetype);
    const int32_t m = l.pen_width < 1 ? 0 : l.pen_width - 1;
    for (int32_t k = 1; k <= m + 1; ++k) {
      ScreenSegment(x0 + k * d, y0, x0 + k * d, y1);
      ScreenSegment(x1 - k * d, y0, x1 - k * d, y1);
      ScreenSegment(x0, y0 + k * d, x1, y0 + k * d);
      ScreenSegment(x0, y1 - k * d, x1, y1 - k * d);
    }
    if (Locked(l)) {
      SetPenColor(kLockedMark);
      SelectPenStyle(group_locked ? 3 : 1);
      ScreenSegment(x0, y0, x1, y1);
    }
    if (Hidden(l)) {
      SetPenColor(kHiddenMark);
      SelectPenStyle(group_hidden ? 3 : 1);
      ScreenSegment(x1, y0, x0, y1);
    }
    SelectPenStyle(1);
    if (Hidden(l) || Locked(l) || l.pen_width != 0) {
      const double th = 0.1 * t.cell_height;
      double tx = x0 + 0.01 * t.cell_width;
      const double ty = y0 + t.cell_height - th;
      // Texts are placed by their top-left corner in flipped ordinates.
      auto text = [&](ColorRef colour, const std::string& s) {
        DrawRotatedText(0, 0, colour, th, 0.0, tx, flip - (ty + th), s, 1.0);
      };
      if (Hidden(l)) text(QxWalk.QxViewColors.red, "Hide");
      tx += 2.5 * th;
      if (Locked(l)) text(QxWalk.QxViewColors.green, "Lock");
      tx += 2.5 * th;
      if (l.pen_width != 0) {
        char width[32];
        std::snprintf(width, sizeof width, "W=%d", l.pen_width);
        text(QxWalk.QxViewColors.highlight, width);
      }
    }
  }
  if (layer == 0) {
    const int32_t n = t.side;
    const double ch = t.cell_height;
    const double gh = 0.02 * n * ch;
    const ColorRef fg = QxWalk.QxViewColors.foreground;
    auto text = [&](double x, double y, double height, const std::string& s) {
      DrawRotatedText(0, 0, fg, height, 0.0, x, flip - (y + height), s, 1.0);
    };
    text(0.6 * n * ch + v.extent_min_x, n * ch + v.extent_min_y + 0.02 * ch, gh,
         Cp932Literal(QxViewDisplay.zoom_mode != 0
                          ? "                          プロパティ(右クリック)"
                          : "表示(Ctrl)・保 護(Shift)左クリック   プロパティ(右クリック)"));
    text(0.8 * n * ch + v.extent_min_x, 0.1 * ch + v.extent_min_y, gh,
         Cp932Literal("ここを左クリックすると全レイヤーを表示・非表示切替"));
    const std::string source(h.source_path, strnlen(h.source_path, sizeof h.source_path));
    const plat::fs::PathParts parts = plat::fs::SplitPath(source);
    text(0.02 * ch + v.extent_min_x, n * ch + v.extent_min_y + 0.02 * ch, 0.032 * n * ch,
         parts.name + parts.ext);
  }
  e = saved_entity;
}

void CQxView::ToggleThumbnailStateAt(int32_t x, int32_t y, bool ctrl, bool shift) {
  const int64_t position = ThumbnailCellAtPoint(x, y);
  if (position < 0) return;
  const std::string central_path = DrawingFilePath(kDrawingFileName);
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  DrawingFile sum;
  DrawingFile central;
  QxDrawingHeader sum_header;
  QxDrawingHeader central_header;
  if (central.Open(central_path, "r+b", &central_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(tmp_fp2)", central_path.c_str());
    return;
  }
  if (sum.Open(sum_path, "r+b", &sum_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(LAY_fp2)", sum_path.c_str());
    return;
  }
  const int64_t index = (position - sum_header.lay_offset) / int64_t{kLayerRecordSize};
  QxLayerRecord l;
  if (sum.Read(QxSection::kLay, index, &l) != 0) return;
  uint32_t flags = uint32_t(l.flags);
  if (ctrl) {
    flags ^= 1u << kLayerHiddenBit;
  } else if (shift) {
    flags ^= 1u << kLayerLockedBit;
  } else {
    // normal -> hidden -> locked -> locked and hidden -> normal
    const int state = (Hidden(l) ? 1 : 0) | (Locked(l) ? 2 : 0);
    const int next = (state + 1) % 4;
    flags = ClearFlagBit(ClearFlagBit(flags, kLayerHiddenBit), kLayerLockedBit);
    if (next & 1) flags = SetFlagBit(flags, kLayerHiddenBit);
    if (next & 2) flags = SetFlagBit(flags, kLayerLockedBit);
  }
  l.flags = int32_t(flags);
  sum.Write(QxSection::kLay, index, &l);
  central.Write(QxSection::kLay, index, &l);
  sum.Close();
  central.Close();
  QxRecordBuffers.layer = l;
  // The whole display again: repainting only the cell's crosses left its "Hide" and "Lock"
  // labels telling the state before the click.
  RedrawAll(0);
}

void CQxView::ApplyLayerStatesToDrawing() {
  const std::string central_path = DrawingFilePath(kDrawingFileName);
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  DrawingFile central;
  QxDrawingHeader central_header;
  if (central.Open(central_path, "r+b", &central_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(fp)", central_path.c_str());
    RedrawAll(0);
    return;
  }
  DrawingFile sum;
  QxDrawingHeader sum_header;
  const bool sum_open = sum.Open(sum_path, "r+b", &sum_header) == DrawingFile::kOk;
  if (!sum_open) ShowErrorBox("%s をオープンできない(LAY_fp2)", sum_path.c_str());

  // The style each layer takes: its texts first, then its lines and dimensions, so that a
  // layer ends with the style of its last line, or of its last text when it has none.
  struct Style {
    bool changed = false;
    int32_t colour = 0;
    int16_t linetype = 0;
  };
  std::vector<Style> styles(size_t(std::max<int64_t>(central.records(QxSection::kLay), 0)));
  // Colours by layer or by block and line types by layer or by block leave the layer's own.
  auto take = [&](int32_t layer, int32_t colour, int32_t linetype) {
    if (layer < 1 || size_t(layer) > styles.size()) return;
    Style& s = styles[size_t(layer - 1)];
    s.changed = true;
    if (colour >= 1 && colour <= 255) s.colour = colour;
    if (linetype >= 1 && linetype <= 9) s.linetype = int16_t(linetype);
  };
  const int64_t count = central.records(QxSection::kEnt);
  for (int pass = 0; pass < 2; ++pass) {
    for (int64_t i = 0; i < count; ++i) {
      QxEntityRecord e;
      if (central.Read(QxSection::kEnt, i, &e) != 0) break;
      if (pass == 0) {
        if (e.type == kEntText) take(e.layer, e.colour, 1);
      } else if (e.type == kEntLine) {
        take(e.layer, e.colour, e.linetype);
      } else if (IsDimensionType(e.type)) {
        QxDimRecord d;
        std::memcpy(&d, &e, sizeof d);
        take(d.layer, d.colour, 1);
      }
    }
  }
  for (size_t i = 0; i < styles.size(); ++i) {
    const Style& s = styles[i];
    if (!s.changed) continue;
    QxLayerRecord l;
    if (central.Read(QxSection::kLay, int64_t(i), &l) != 0) break;
    if (s.colour != 0) l.colour = s.colour;
    if (s.linetype != 0) l.linetype = s.linetype;
    central.Write(QxSection::kLay, int64_t(i), &l);
    if (sum_open) sum.Write(QxSection::kLay, int64_t(i), &l);
  }
  if (sum_open) sum.Close();
  central.Close();
  RedrawAll(0);
}
