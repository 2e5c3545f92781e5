#include "store/drawing_extents.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "store/block_record.h"
#include "store/insert_transform.h"
#include "store/parallel_blocks.h"
#include "store/record_buffers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180;
// ENT records read at once while measuring.
constexpr int64_t kRecordsPerRead = 1024;
// Blocks of ENT measured side by side before their references are expanded: 32 of them,
// 7 MiB of records at most for the references they hold.
constexpr int64_t kMeasureWindowBlocks = 32;
constexpr int64_t kEntitySize = static_cast<int64_t>(kEntityRecordSize);
constexpr int64_t kBlockSize = static_cast<int64_t>(kBlockRecordSize);
// BDA records read at a time while a reference is expanded (a window starts at a multiple
// of it).
constexpr int64_t kMembersPerRead = 256;
static_assert(sizeof(QxBlockRecord) == kBlockRecordSize);
static_assert(sizeof(QxEntityRecord) == kEntityRecordSize);

// The curve of a circle-family record as the walk draws it: centre + p cos t + q sin t for
// t from t0 over `sweep` radians. A circle (axis ratio 1) has absolute angles; an ellipse
// turns its parameter with its axis.
void WidenByCurve(QxExtents& box, const QxEntityRecord& e) {
  const double r = std::fabs(e.radius);
  if (!std::isfinite(r) || !std::isfinite(e.x2)) return;
  const bool circle = e.x2 == 1.0;
  const double a = circle ? 0 : e.angle * kDegToRad;
  const double k = circle ? 1 : e.x2;
  const double px = r * std::cos(a), py = r * std::sin(a);
  const double qx = -r * k * std::sin(a), qy = r * k * std::cos(a);
  double start = e.start_angle, end = e.end_angle;
  if (!circle) {
    start = std::fmod(start, 360.0);
    end = std::fmod(end, 360.0);
  }
  double sweep = 2 * kPi;
  if (std::isfinite(start) && std::isfinite(end) && !(circle && start == end)) {
    double turn = std::fmod(end - start, 360.0);
    if (turn <= 0) turn += 360;
    sweep = turn * kDegToRad;
  }
  const double t0 = std::isfinite(start) ? start * kDegToRad : 0;
  auto widen_with = [&](double cos_t, double sin_t) {
    WidenExtentsByPoint(box, e.x1 + px * cos_t + qx * sin_t, e.y1 + py * cos_t + qy * sin_t);
  };
  auto widen_at = [&](double t) { widen_with(std::cos(t), std::sin(t)); };
  widen_at(t0);
  widen_at(t0 + sweep);
  // Where x and where y turn back: t = atan2(q, p) and half a turn further.
  auto widen_turn = [&](double u, double cos_u, double sin_u) {
    double from_start = std::fmod(u - t0, 2 * kPi);
    if (from_start < 0) from_start += 2 * kPi;
    if (from_start <= sweep) widen_with(cos_u, sin_u);
  };
  if (circle && r > 0 && std::isfinite(r)) {
    // p = (r, 0) and q = (-0, r): the same four angles for every circle and arc, their
    // cosines and sines worked out once.
    struct Turn {
      double u, cos_u, sin_u;
    };
    static const auto kTurns = [] {
      std::array<Turn, 4> turns{};
      size_t i = 0;
      for (double t : {std::atan2(-0.0, 1.0), std::atan2(1.0, 0.0)}) {
        for (double u : {t, t + kPi}) turns[i++] = {u, std::cos(u), std::sin(u)};
      }
      return turns;
    }();
    for (const Turn& turn : kTurns) widen_turn(turn.u, turn.cos_u, turn.sin_u);
    return;
  }
  for (double t : {std::atan2(qx, px), std::atan2(qy, py)}) {
    for (double u : {t, t + kPi}) widen_turn(u, std::cos(u), std::sin(u));
  }
}

// The box of a text's characters: along its angle, one byte half the height times the
// width factor wide, one height high.
void WidenByText(QxExtents& box, const QxEntityRecord& e) {
  if ((e.flags & 1) != 0) return;  // invisible
  if (e.type == kEntText && e.text_kind >= 40) return;
  const double h = std::fabs(e.y2 * QxDrawingMode.QxTextSizeFactor);
  const double w = std::max<int>(e.text_len, 1) * h / 2 * UsableWidthFactor(e.width_factor);
  const double c = std::cos(e.angle * kDegToRad), s = std::sin(e.angle * kDegToRad);
  WidenExtentsByPoint(box, e.x1, e.y1);
  WidenExtentsByPoint(box, e.x1 + w * c, e.y1 + w * s);
  WidenExtentsByPoint(box, e.x1 - h * s, e.y1 + h * c);
  WidenExtentsByPoint(box, e.x1 + w * c - h * s, e.y1 + w * s + h * c);
}

// One measurement: the file, the blocks, and how many members may still be expanded.
class Measurement {
 public:
  Measurement(int fd, const SectionMap& map, int32_t block_count, QxExtents* box)
      : fd_(fd), map_(map), block_count_(block_count), box_(*box) {}

  // Every model-space ENT record. The blocks of records are measured on a few threads, a
  // window of them at a time; the references they hold are expanded afterwards on this
  // thread, in the order of the file, as the member budget and the record buffers ask,
  // while the threads measure the next window.
  bool Entities() {
    const SectionExtent& ent = map_[QxSection::kEnt];
    const int64_t blocks = (ent.records + kRecordsPerRead - 1) / kRecordsPerRead;
    const unsigned workers = BlockWorkersFor(std::min(blocks, kMeasureWindowBlocks));
    if (workers < 2) return InOrder(blocks);
    // Two windows: the one expanded here and the one being measured.
    struct Window {
      std::vector<std::vector<QxEntityRecord>> buffers;  // one per worker
      std::vector<BlockMeasure> measures;
    };
    Window windows[2];
    for (Window& w : windows) {
      w.buffers.resize(workers);
      w.measures.resize(static_cast<size_t>(kMeasureWindowBlocks));
    }
    std::vector<QxEntityRecord> own;  // this thread's, for a block measured again
    std::atomic<bool> failed{false};
    // The next window is measured on the workers while this thread expands the references
    // of the one before; the workers wait for their window before this returns, however
    // it returns.
    BlockWorkers workers_of_pass(workers);
    auto measure = [&](int64_t first, Window* w) {
      const int64_t window = std::min(kMeasureWindowBlocks, blocks - first);
      workers_of_pass.Start(window, [this, &failed, first, w](int64_t b, unsigned worker) {
        BlockMeasure& m = w->measures[static_cast<size_t>(b)];
        if (!failed && MeasureBlock(first + b, 0, &w->buffers[worker], &m) < 0) failed = true;
      });
    };
    QxExtents plain = EmptyExtents();  // the records that are not references
    int64_t spline_points = 0;         // points of a spline still to come
    measure(0, &windows[0]);
    for (int64_t first = 0, at = 0; first < blocks; first += kMeasureWindowBlocks, at ^= 1) {
      workers_of_pass.Wait();
      if (failed) return false;
      const int64_t next = first + kMeasureWindowBlocks;
      if (next < blocks) measure(next, &windows[at ^ 1]);
      const int64_t window = std::min(kMeasureWindowBlocks, blocks - first);
      for (int64_t b = 0; b < window; ++b) {
        BlockMeasure& m = windows[at].measures[static_cast<size_t>(b)];
        // A spline whose points run on into this block: measured again knowing them.
        if (spline_points > 0 && MeasureBlock(first + b, spline_points, &own, &m) < 0) {
          return false;
        }
        // In the file's order, so that of equal values the first one stays, as record by
        // record.
        Merge(plain, m.box);
        for (const QxEntityRecord& e : m.references) {
          if (!Record(e, 0)) return false;
        }
        spline_points = m.spline_points;
      }
    }
    workers_of_pass.Wait();
    // A value that the references and the other records both reach, as 0 and -0, would
    // depend on which came first: the file is measured again in its order.
    if (SignDecidesMerge(plain, box_)) {
      box_ = EmptyExtents();
      budget_ = kMaxMeasuredMembers;
      return InOrder(blocks);
    }
    Merge(box_, plain);
    return true;
  }

 private:
  // What one block of ENT records gives: the box of its records that are not references,
  // its references (to expand in order), and the spline points still to come after it.
  struct BlockMeasure {
    QxExtents box;
    std::vector<QxEntityRecord> references;
    int64_t spline_points = 0;
  };

  // Measures block `b` of ENT, read into `records`, whose first `spline_points` records are
  // the points of a spline before it: into `m` (references kept for later, which is what
  // the threads do), or with `m` null into the measurement itself, references expanded
  // where they stand. Gives the spline points still to come after the block, or -1 when a
  // record could not be read.
  int64_t MeasureBlock(int64_t b, int64_t spline_points, std::vector<QxEntityRecord>* records,
                       BlockMeasure* m) {
    const SectionExtent& ent = map_[QxSection::kEnt];
    const int64_t first = b * kRecordsPerRead;
    const int64_t n = std::min(kRecordsPerRead, ent.records - first);
    records->resize(static_cast<size_t>(n));
    if (!ReadBytesAt(fd_, records->data(), static_cast<size_t>(n * kEntitySize),
                     ent.offset + first * kEntitySize)) {
      return -1;
    }
    QxExtents& box = m != nullptr ? m->box : box_;
    if (m != nullptr) {
      m->box = EmptyExtents();
      m->references.clear();
    }
    for (const QxEntityRecord& e : *records) {
      if (spline_points > 0) {
        --spline_points;
        if (e.paper_space == 0) WidenExtentsByPoint(box, e.x1, e.y1);
        continue;
      }
      if (e.type == kEntSpline) spline_points = std::max<int64_t>(e.text_len, 1) - 1;
      if (e.paper_space != 0) continue;
      if (m == nullptr) {
        if (!Record(e, 0)) return -1;
      } else if (e.type == kEntBlock || e.type == kEntDimBlock) {
        m->references.push_back(e);
      } else {
        WidenExtentsByRecord(box, e);
      }
    }
    if (m != nullptr) m->spline_points = spline_points;
    return spline_points;
  }

  // The file measured record by record on this thread.
  bool InOrder(int64_t blocks) {
    std::vector<QxEntityRecord> records;
    int64_t spline_points = 0;
    for (int64_t b = 0; b < blocks; ++b) {
      spline_points = MeasureBlock(b, spline_points, &records, nullptr);
      if (spline_points < 0) return false;
    }
    return true;
  }

  // `box` widened by `later`, a box of what follows it, as point by point.
  static void Merge(QxExtents& box, const QxExtents& later) {
    box.min_x = std::min(box.min_x, later.min_x);
    box.min_y = std::min(box.min_y, later.min_y);
    box.max_x = std::max(box.max_x, later.max_x);
    box.max_y = std::max(box.max_y, later.max_y);
  }

  // True when a side of the two boxes is equal in value and not in sign (0 and -0).
  static bool SignDecidesMerge(const QxExtents& a, const QxExtents& b) {
    auto apart = [](double x, double y) { return x == y && std::signbit(x) != std::signbit(y); };
    return apart(a.min_x, b.min_x) || apart(a.min_y, b.min_y) || apart(a.max_x, b.max_x) ||
           apart(a.max_y, b.max_y);
  }

  // A record in drawing coordinates; references are expanded (the insert transform holds
  // the scales and angle around them).
  bool Record(const QxEntityRecord& e, int depth) {
    if (e.type != kEntBlock && e.type != kEntDimBlock) {
      WidenExtentsByRecord(box_, e);
      return true;
    }
    if (e.block < 1 || e.block > block_count_ || depth >= kMaxInsertNesting) return true;
    InsertTransformState& t = QxInsertTransform;
    if (depth == 0) {
      t.QxInsertScaleX = t.QxInsertScaleY = 1.0;
      t.QxInsertAngle = 0;
    }
    ComposeInsertTransform(t.QxInsertScaleX, t.QxInsertScaleY, t.QxInsertAngle, e.x2, e.y2,
                           e.angle);
    const double sx = t.QxInsertScaleX, sy = t.QxInsertScaleY, ang = t.QxInsertAngle;
    if (std::fabs(sx) < 0.00001 || std::fabs(sy) < 0.00001) return true;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ang)) return true;
    const QxBlockRecord* block = Block(e.block);
    if (block == nullptr) return false;
    const SectionExtent& bda = map_[QxSection::kBda];
    if (block->name[0] == '\0' || block->count <= 0 || block->first < 0 ||
        int64_t{block->first} + block->count > bda.records) {
      return true;
    }
    const double bx = e.x1, by = e.y1;
    const int64_t first = block->first, count = block->count;
    Members& members = members_[static_cast<size_t>(depth)];
    for (int64_t m = 0; m < count; ++m) {
      if (--budget_ < 0) return true;
      QxEntityRecord& member = QxRecordBuffers.entity;
      if (!members.Read(fd_, bda, first + m, &member)) return false;
      if (member.type == kEntSpline) {
        // Its points follow it, each mapped like its first one.
        const int64_t points =
            std::min<int64_t>(std::max<int64_t>(member.text_len, 1) - 1, count - m - 1);
        for (int64_t k = 0; k <= points; ++k) {
          if (k > 0 && !members.Read(fd_, bda, first + m + k, &member)) return false;
          if (member.paper_space != 0) continue;
          member.type = kEntPoint;
          TransformEntityByInsert(bx, by, sx, sy, ang);
          WidenExtentsByPoint(box_, member.x1, member.y1);
        }
        m += points;
        continue;
      }
      if (member.paper_space != 0) continue;
      if (IsDimensionType(member.type)) std::memcpy(&QxRecordBuffers.dim, &member, sizeof member);
      PlaceBlockMember(0, bx, by, sx, sy, ang);
      QxEntityRecord placed;
      std::memcpy(&placed,
                  IsDimensionType(member.type) ? static_cast<const void*>(&QxRecordBuffers.dim)
                                               : static_cast<const void*>(&member),
                  sizeof placed);
      if (!Record(placed, depth + 1)) return false;
      t.QxInsertScaleX = sx;
      t.QxInsertScaleY = sy;
      t.QxInsertAngle = ang;
    }
    return true;
  }

  // Block members read from BDA a window of records at a time; each nesting level keeps
  // its own window between references, so the references to blocks in one window (and the
  // members of one block) take a single read.
  class Members {
   public:
    // BDA record `index` (below its count) into `out`; false when it cannot be read.
    bool Read(int fd, const SectionExtent& bda, int64_t index, QxEntityRecord* out) {
      if (index < start_ || index >= start_ + static_cast<int64_t>(window_.size())) {
        start_ = index / kMembersPerRead * kMembersPerRead;
        const int64_t n = std::min(kMembersPerRead, bda.records - start_);
        window_.resize(static_cast<size_t>(n));
        if (!ReadBytesAt(fd, window_.data(), static_cast<size_t>(n * kEntitySize),
                         bda.offset + start_ * kEntitySize)) {
          window_.clear();
          return false;
        }
      }
      *out = window_[static_cast<size_t>(index - start_)];
      return true;
    }

   private:
    int64_t start_ = 0;
    std::vector<QxEntityRecord> window_;
  };

  // Block `number` (1-based, at least 1) of the BRO section, all of them read at the first
  // asked for; null when it cannot be read.
  const QxBlockRecord* Block(int32_t number) {
    const SectionExtent& bro = map_[QxSection::kBro];
    if (number > bro.records) return nullptr;
    if (blocks_.empty()) {
      blocks_.resize(static_cast<size_t>(bro.records));
      if (!ReadBytesAt(fd_, blocks_.data(), static_cast<size_t>(bro.records * kBlockSize),
                       bro.offset)) {
        blocks_.clear();
        return nullptr;
      }
    }
    return &blocks_[static_cast<size_t>(number - 1)];
  }

  int fd_;
  const SectionMap& map_;
  int32_t block_count_;
  QxExtents& box_;
  int64_t budget_ = kMaxMeasuredMembers;
  std::vector<QxBlockRecord> blocks_;  // the BRO section, once a reference needs it
  std::vector<Members> members_ = std::vector<Members>(kMaxInsertNesting);  // per level
};

}  // namespace

QxExtents EmptyExtents() {
  const double inf = std::numeric_limits<double>::infinity();
  return {inf, inf, -inf, -inf};
}

bool HasExtents(const QxExtents& box) {
  return box.min_x <= box.max_x && box.min_y <= box.max_y;
}

void WidenExtentsByPoint(QxExtents& box, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  box.min_x = std::min(box.min_x, x);
  box.min_y = std::min(box.min_y, y);
  box.max_x = std::max(box.max_x, x);
  box.max_y = std::max(box.max_y, y);
}

void WidenExtentsByRecord(QxExtents& box, const QxEntityRecord& e) {
  switch (e.type) {
    case kEntLine:
    case kEntLeader:
      WidenExtentsByPoint(box, e.x1, e.y1);
      WidenExtentsByPoint(box, e.x2, e.y2);
      break;
    case kEntCircle:
      WidenByCurve(box, e);
      break;
    case kEntPoint:
    case kEntSpline:
      WidenExtentsByPoint(box, e.x1, e.y1);
      break;
    case kEntText:
    case kEntLabelLayer:
    case kEntLabelFrame:
    case kEntLabelBlock:
      WidenByText(box, e);
      break;
    case kEntSolid:
    case kEntSolid2:
      WidenExtentsByPoint(box, e.x1, e.y1);
      WidenExtentsByPoint(box, e.x2, e.y2);
      WidenExtentsByPoint(box, e.x3, e.y3);
      WidenExtentsByPoint(box, e.x4, e.y4);
      break;
    case kEntDim:
    case kEntDim2: {
      QxDimRecord d;
      std::memcpy(&d, &e, sizeof d);
      WidenExtentsByPoint(box, d.dim_x1, d.dim_y1);
      WidenExtentsByPoint(box, d.dim_x2, d.dim_y2);
      WidenExtentsByPoint(box, d.ext_x1, d.ext_y1);
      WidenExtentsByPoint(box, d.ext_x2, d.ext_y2);
      WidenExtentsByPoint(box, d.text_x, d.text_y);
      break;
    }
    default:
      break;
  }
}

bool MeasureDrawnExtents(int fd, const SectionMap& map, int32_t block_count, QxExtents* box) {
  *box = EmptyExtents();
  // The expansion works in the record buffers and the insert transform, as the walk does;
  // what they held is put back.
  const QxEntityRecord entity = QxRecordBuffers.entity;
  const QxDimRecord dim = QxRecordBuffers.dim;
  const InsertTransformState transform = QxInsertTransform;
  const bool ok = Measurement(fd, map, block_count, box).Entities();
  QxRecordBuffers.entity = entity;
  QxRecordBuffers.dim = dim;
  QxInsertTransform = transform;
  return ok;
}
