#include "store/transforms.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "store/drawing_extents.h"
#include "store/drawing_reader.h"
#include "store/insert_transform.h"
#include "store/paper.h"
#include "store/parallel_blocks.h"
#include "store/record_blocks.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

}  // namespace

void MoveDimensionHead(QxDimRecord& d, double dx, double dy) {
  d.dim_x1 += dx;
  d.dim_x2 += dx;
  d.ext_x1 += dx;
  d.ext_x2 += dx;
  d.text_x += dx;
  d.dim_y1 += dy;
  d.dim_y2 += dy;
  d.ext_y1 += dy;
  d.ext_y2 += dy;
  d.text_y += dy;
  std::fill(std::begin(d.reserved_192), std::end(d.reserved_192), 0);
}

void MoveDimensionMember(QxEntityRecord& e, double dx, double dy) {
  if (e.type == kEntLine) {
    e.x1 += dx;
    e.y1 += dy;
    e.x2 += dx;
    e.y2 += dy;
  } else if (e.type == kEntPoint || e.type == kEntText) {
    e.x1 += dx;
    e.y1 += dy;
  }
}

namespace {

// Moves the group of the dimension in the dimension buffer: its head in DIM and the
// members after it. A group that lies outside DIM is left alone.
bool MoveDimensionGroup(DrawingFile& file, double dx, double dy) {
  const QxDimRecord ent = QxRecordBuffers.dim;
  const int64_t head = ent.group_start;
  QxDimRecord group_head;
  if (file.Read(QxSection::kDim, head, &group_head) != 0) return true;
  MoveDimensionHead(group_head, dx, dy);
  if (file.Write(QxSection::kDim, head, &group_head) != 0) return false;
  const int64_t members =
      std::min<int64_t>(ent.group_count - 1, file.records(QxSection::kDim) - head - 1);
  for (int64_t m = 1; m <= members; ++m) {
    QxEntityRecord& e = QxRecordBuffers.entity;
    if (file.Read(QxSection::kDim, head + m, &e) != 0) return false;
    MoveDimensionMember(e, dx, dy);
    if (file.Write(QxSection::kDim, head + m, &e) != 0) return false;
  }
  return true;
}

void MoveEntity(QxEntityRecord& e, double dx, double dy) {
  switch (e.type) {
    case kEntLine:
    case kEntLeader:
      e.x2 += dx;
      e.y2 += dy;
      [[fallthrough]];
    case kEntCircle:
    case kEntPoint:
    case kEntText:
    case kEntBlock:
    case kEntDimBlock:
    case kEntLabelLayer:
    case kEntLabelFrame:
    case kEntLabelBlock:
    case kEntXline:
      e.x1 += dx;
      e.y1 += dy;
      break;
    case kEntSolid:
    case kEntSolid2:
      e.x1 += dx;
      e.y1 += dy;
      e.x2 += dx;
      e.y2 += dy;
      e.x3 += dx;
      e.y3 += dy;
      e.x4 += dx;
      e.y4 += dy;
      break;
    default:
      break;
  }
}

}  // namespace

void MoveEntRecord(QxEntityRecord& e, double dx, double dy) {
  if (IsDimensionType(e.type)) {
    QxDimRecord d;
    std::memcpy(&d, &e, sizeof d);
    MoveDimensionHead(d, dx, dy);
    std::memcpy(&e, &d, sizeof e);
  } else {
    MoveEntity(e, dx, dy);
  }
}

namespace {

void ScaleEntity(QxEntityRecord& e, double f) {
  switch (e.type) {
    case kEntCircle:
      e.radius *= f;
      [[fallthrough]];
    case kEntPoint:
    case kEntBlock:
    case kEntDimBlock:
      e.x1 *= f;
      e.y1 *= f;
      break;
    case kEntSolid:
      e.x3 *= f;
      e.y3 *= f;
      e.x4 *= f;
      e.y4 *= f;
      [[fallthrough]];
    case kEntLine:
    case kEntLeader:
    case kEntText:
    case kEntLabelLayer:
    case kEntLabelFrame:
    case kEntLabelBlock:
      e.x1 *= f;
      e.y1 *= f;
      e.x2 *= f;
      e.y2 *= f;
      break;
    default:
      break;
  }
}

}  // namespace

namespace {

// One shift of the drawing: model-space records move by (dx, dy), paper-space records by
// the same offset in paper millimetres at `scale` (0: the scale of the file's header).
struct Shift {
  double dx = 0;
  double dy = 0;
  double scale = 0;
};

// The scale that paper-space offsets are divided by: the header's, when it is usable.
double PaperScale(const QxDrawingHeader& h) {
  return h.scale > 0 && std::isfinite(h.scale) ? h.scale : 1.0;
}

// ENT blocks moved between the dimension groups of their records: 32 blocks of
// kRecordBlockSize records, 7 MiB, whatever the drawing's size.
constexpr int64_t kShiftWindowBlocks = 32;

// Shifts one pass takes at most (zoom_all's two).
constexpr size_t kMostShifts = 2;

// A dimension record of ENT as the shifts left it, and the offsets each shift gave it: its
// group in DIM is moved by them afterwards, in the order of ENT.
struct MovedDimension {
  QxEntityRecord record;
  double dx[kMostShifts];
  double dy[kMostShifts];
};

// Shifts every record of the central file by each of `shifts` (at most kMostShifts) in turn, in
// one pass over the file: the bytes are those of one pass per shift. The ENT records are
// moved a block at a time on a few threads (each record on its own); the groups of the
// dimension records in DIM after each window of blocks, in the order of ENT, as a record
// by record pass moves them. The file's header is read into `header` (the header buffer
// for MoveCentralFile). Reports a failure as MoveCentralFile.
int ShiftCentralFile(int mode, const Shift* shifts, size_t count, QxDrawingHeader* header) {
  const std::string path = DrawingFilePath();
  DrawingFile file;
  DrawingFile::Result opened = file.Open(path, "r+b", header);
  if (opened == DrawingFile::kDamaged) {
    ReportDrawingFileOpenError(path.c_str(), "MoveCentralFile", file, opened);
    return -1;
  }
  if (opened != DrawingFile::kOk) {
    ShowInfoBox("移動失敗");
    return -1;
  }
  assert(count <= kMostShifts && "more shifts than one pass takes");
  count = std::min(count, kMostShifts);
  const double header_scale = PaperScale(*header);
  const int64_t records = file.records(QxSection::kEnt);
  const int64_t ent_offset = records > 0 ? file.RecordOffset(QxSection::kEnt, 0) : 0;
  const int fd = fileno(file.get());
  // The blocks go to the file beside the stream: nothing of it may stay in its buffer.
  bool ok = std::fflush(file.get()) == 0;
  const int64_t blocks = (records + kRecordBlockSize - 1) / kRecordBlockSize;
  const unsigned workers = BlockWorkersFor(std::min(blocks, kShiftWindowBlocks));
  std::vector<std::vector<QxEntityRecord>> buffers(workers);
  std::vector<std::vector<MovedDimension>> dimensions(static_cast<size_t>(kShiftWindowBlocks));
  std::atomic<bool> failed{false};
  // Moves the records of block `b` (of the window starting at block `first`).
  auto move_block = [&](int64_t first, int64_t b, unsigned worker) {
    const int64_t start = (first + b) * kRecordBlockSize;
    const int64_t n = std::min(kRecordBlockSize, records - start);
    std::vector<QxEntityRecord>& block = buffers[worker];
    block.resize(static_cast<size_t>(n));
    std::vector<MovedDimension>& moved_dimensions = dimensions[static_cast<size_t>(b)];
    moved_dimensions.clear();
    const size_t bytes = static_cast<size_t>(n) * kEntityRecordSize;
    const int64_t at = ent_offset + start * static_cast<int64_t>(kEntityRecordSize);
    if (!ReadBytesAt(fd, block.data(), bytes, at)) {
      failed = true;
      return;
    }
    for (QxEntityRecord& e : block) {
      if (e.paper_space == 1 && mode == 1) continue;
      MovedDimension d;
      for (size_t i = 0; i < count; ++i) {
        double ox = shifts[i].dx, oy = shifts[i].dy;
        if (e.paper_space == 1) {
          const double scale = shifts[i].scale > 0 ? shifts[i].scale : header_scale;
          ox = shifts[i].dx / scale;
          oy = shifts[i].dy / scale;
        }
        MoveEntRecord(e, ox, oy);
        d.dx[i] = ox;
        d.dy[i] = oy;
      }
      if (IsDimensionType(e.type)) {
        d.record = e;
        moved_dimensions.push_back(d);
      }
    }
    if (!WriteBytesAt(fd, block.data(), bytes, at)) failed = true;
  };
  BlockWorkers workers_of_pass(workers);
  for (int64_t first = 0; ok && first < blocks; first += kShiftWindowBlocks) {
    const int64_t window = std::min(kShiftWindowBlocks, blocks - first);
    workers_of_pass.Run(window, [&](int64_t b, unsigned worker) {
      if (!failed) move_block(first, b, worker);
    });
    ok = !failed;
    for (int64_t b = 0; ok && b < window; ++b) {
      for (const MovedDimension& d : dimensions[static_cast<size_t>(b)]) {
        // The group is read through the entity buffer, the head through the dimension
        // buffer, as every record edit does.
        std::memcpy(&QxRecordBuffers.dim, &d.record, sizeof QxRecordBuffers.dim);
        for (size_t i = 0; ok && i < count; ++i) ok = MoveDimensionGroup(file, d.dx[i], d.dy[i]);
        if (!ok) break;
      }
    }
  }
  // The entity buffer holds the last record, as a record by record pass leaves it.
  if (ok && records > 0 && file.Read(QxSection::kEnt, records - 1, &QxRecordBuffers.entity) != 0) {
    ok = false;
  }
  if (file.Close() != 0) ok = false;
  if (!ok) {
    ShowInfoBox("移動失敗");
    return -1;
  }
  return 0;
}

}  // namespace

int MoveCentralFile(int mode, double dx, double dy) {
  const Shift shift{dx, dy, 0};
  return ShiftCentralFile(mode, &shift, 1, &H());
}

int ScaleCentralFile(double factor) {
  DrawingFile file;
  if (file.Open(DrawingFilePath(), "r+b", &H()) != DrawingFile::kOk) return -1;
  auto scale = [factor](QxEntityRecord& record, int64_t) {
    QxEntityRecord& e = QxRecordBuffers.entity;
    e = record;
    if (e.type >= kEntLine && e.type <= kEntLabelBlock) ScaleEntity(e, factor);
    record = e;
    return true;
  };
  if (WalkRecordBlocks<QxEntityRecord>(file, QxSection::kEnt, 0, file.records(QxSection::kEnt),
                                       true, scale) != 0) {
    return -1;
  }
  if (H().block_count != 0) {
    int64_t contents = 0;
    auto count = [&contents](const QxBlockRecord& block, int64_t) {
      QxRecordBuffers.block = block;
      contents += std::max<int32_t>(block.count, 0);
      return true;
    };
    if (WalkRecordBlocks<QxBlockRecord>(file, QxSection::kBro, 0, file.records(QxSection::kBro),
                                        false, count) != 0) {
      return -1;
    }
    contents = std::min(contents, file.records(QxSection::kBda));
    if (WalkRecordBlocks<QxEntityRecord>(file, QxSection::kBda, 0, contents, true, scale) != 0) {
      return -1;
    }
  }
  return file.Close() == 0 ? 0 : -1;
}

void zoom_all() {
  if (H().source_kind != kSourceDxf && H().source_kind != kSourceJwk) {
    ShowInfoBox("zoom_allはDWG･DXF読込時のみ利用できます");
    return;
  }
  QxExtents m;
  {
    DrawingFile file;
    if (file.Open(DrawingFilePath(), "rb", &H()) != DrawingFile::kOk) return;
    if (!MeasureDrawnExtents(fileno(file.get()), file.map(), H().block_count, &m)) return;
  }
  // Nothing drawn: nothing to measure the drawing by, so it stays as it is.
  if (!HasExtents(m)) return;
  // Two shifts: the lower left to the origin (paper-space records at the scale the drawing
  // had), then the drawing to the centre of the paper chosen for it. The paper is chosen
  // from the measures alone, so both shifts are known before the records are touched and
  // the file is rewritten once.
  Shift shifts[2];
  size_t count = 0;
  if (m.min_x != 0 || m.min_y != 0) shifts[count++] = {-m.min_x, -m.min_y, PaperScale(H())};
  const double width = m.max_x - m.min_x;
  const double height = m.max_y - m.min_y;
  QxReadingExtents.QxDrawnExtents = {0, 0, width, height};
  H().ext_min_x = H().ext_min_y = 100000;
  H().ext_max_x = H().ext_max_y = -100000;
  H().scale = 0;
  FitPaperAndScale(0);
  const QxDrawingHeader chosen = H();
  const double centre_dx = (chosen.paper_width * chosen.scale - width) / 2;
  const double centre_dy = (chosen.paper_height * chosen.scale - height) / 2;
  shifts[count++] = {centre_dx, centre_dy, PaperScale(chosen)};
  QxDrawingHeader on_disk;
  if (ShiftCentralFile(0, shifts, count, &on_disk) != 0) return;
  // Both shifts join the placement, which the DXF and JWC writers take back to give the
  // drawing its own coordinates; left out, their outputs came out moved by them.
  H().place_dx += centre_dx - m.min_x;
  H().place_dy += centre_dy - m.min_y;
  DrawingFile file;
  if (file.Open(DrawingFilePath(), "r+b", &on_disk) != DrawingFile::kOk) return;
  if (file.WriteHeader(H()) == 0) file.Close();
}
