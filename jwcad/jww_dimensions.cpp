/*
 * Handles a dimension in three passes, which need this order. While the drawing is read, each
 * dimension object becomes one record of the entity file, and s.dimension_count counts those
 * outside blocks. A count still at zero after reading makes the second pass look for dimensions
 * among the marked records and overwrite them in place. The last pass goes through
 * s.dimension_records, sets the text class and extension ends, and copies each dimension with its
 * parts into the DIM section. The passes share the reader state and one dimension buffer, so a
 * dimension has to be finished before the next is loaded.
 */
#include "jwcad/jww_dimensions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/geometry.h"
#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "jwcad/jw_pens.h"
#include "jwcad/jww_objects.h"
#include "jwcad/text_code.h"
#include "platform/text/cp932.h"
#include "store/drawing_file.h"
#include "store/record_buffers.h"

namespace {

constexpr size_t kDimTextBytes = 47;
constexpr int kMaxDimDecimals = 4;
// Two angles (whole degrees) whose difference modulo 90 lies within this of 0 or 90 make a
// line parallel or perpendicular to the dimension line: an extension line.
constexpr int kExtensionAngleSlack = 3;

JwwReaderState& S() {
  return QxJwwReader;
}
QxDimRecord& D() {
  return QxRecordBuffers.dim;
}

double AngleDegrees(double dx, double dy) {
  return std::atan2(dy, dx) / kDegreesToRadians;
}

// The text of a dimension: at most 47 bytes, never ending inside a double-byte character.
void PutDimText(QxDimRecord* d, const std::string& text) {
  std::memset(d->text, 0, sizeof d->text);
  // The cut can fall short of the limit: 46 single bytes followed by a double-byte character leave
  // 46, since byte 47 would be half of that character.
  const size_t n = plat::text::SafeCutLength(text, kDimTextBytes);
  std::memcpy(d->text, text.data(), n);
  d->text_len = static_cast<int16_t>(n);
}

// The header's dimension text defaults from the first dimension read.
void TakeFirstDimension(const QxDimRecord& d) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.dim_text_height = d.text_height;
  const std::string text(d.text, static_cast<size_t>(d.text_len));
  const size_t dot = text.find('.');
  int decimals = 0;
  // Counts the digits straight after the first point: "1,234.50" gives 2 decimals and sets the
  // comma flag, "1000" gives 0 and clears it. Longer fractions are capped at kMaxDimDecimals.
  if (dot != std::string::npos) {
    while (dot + 1 + static_cast<size_t>(decimals) < text.size() &&
           text[dot + 1 + static_cast<size_t>(decimals)] >= '0' &&
           text[dot + 1 + static_cast<size_t>(decimals)] <= '9') {
      ++decimals;
    }
  }
  h.dim_decimals = std::min(decimals, kMaxDimDecimals);
  h.dim_comma = text.find(',') != std::string::npos ? 1 : 0;
}

// The SXF tail of a version-420 dimension: the mode word, two lines and four points. Mode 1
// with a mode other than 0 writes the lines and the first two points.
int ReadSxfTail(int mode, int* records) {
  uint16_t sxf;
  if (!S().in.U16(&sxf)) return -1;
  const bool write = mode == kJwwConvert && sxf != 0;
  const int part_mode = write ? kJwwConvert : (mode == kJwwCountLayers ? kJwwCountLayers : kJwwSkip);
  for (int i = 0; i < 6; ++i) {
    // The last two points are never written, but they still have to be read past, or the next
    // object would be read from the wrong place. When layers are counted, all six parts take part.
    const int m = i < 4 ? part_mode : (mode == kJwwCountLayers ? kJwwCountLayers : kJwwSkip);
    const int n = i < 2 ? ReadJwwLine(m) : ReadJwwPoint(m);
    if (n < 0) return -1;
    if (write && i < 4) *records += n;
  }
  // A skipped dimension must report what converting would write: two lines and two points on top
  // of the dimension itself, so 5 in all.
  if (mode == kJwwSkip && sxf != 0) *records += 4;
  return 0;
}

}  // namespace

int ReadJwwDimension(int mode) {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  JwwHead own, line, text;
  if (!ReadJwwHead(&own)) return -1;
  if (mode == kJwwCountLayers) CountJwwLayerUse(own);
  if (!ReadJwwHead(&line)) return -1;
  double v[4];
  if (!in.Read(v, sizeof v)) return -1;
  if (!ReadJwwHead(&text)) return -1;
  int records = 1;
  if (mode != kJwwConvert) {
    // Passes over the same text data that ReadJwwTextData reads when converting: a fixed part and
    // two strings. Both paths must end at the same position, because the SXF tail follows
    // directly.
    if (!in.Skip(68) || !in.SkipString() || !in.SkipString()) return -1;
    if (s.version >= 420 && ReadSxfTail(mode, &records) != 0) return -1;
    return records;
  }
  JwwTextData t;
  if (!ReadJwwTextData(&t)) return -1;
  QxEntityRecord& e = QxRecordBuffers.entity;
  // Both buffers are shared with other objects, so they are cleared to keep values of an earlier
  // one out of this record.
  e = QxEntityRecord{};
  QxDimRecord& d = D();
  d = QxDimRecord{};
  const int pen = MapJwwPenColour(line.colour);
  // A line width of 0 means none was given, and the lineweight then comes from the pen.
  d.lineweight = static_cast<int16_t>(line.width != 0 ? SnapToStandardLineweight(line.width)
                                                      : JwPenLineweight(pen));
  d.layer = static_cast<int16_t>(JwwLayerNumber(own.slot));
  // The line's points are converted with the line's own head and the text's point further down
  // with the text's, as each part carries its own.
  ConvertJwwPoint(line, &v[0], &v[1]);
  ConvertJwwPoint(line, &v[2], &v[3]);
  d.dim_x1 = v[0];
  d.dim_y1 = v[1];
  d.dim_x2 = v[2];
  d.dim_y2 = v[3];
  // The extension ends start on the dimension line itself. CollectDimensionParts moves them once
  // it finds extension lines.
  d.ext_x1 = v[0];
  d.ext_y1 = v[1];
  d.ext_x2 = v[2];
  d.ext_y2 = v[3];
  d.colour = ColourCodeToAci(line.colour);
  d.text_x = t.x1;
  d.text_y = t.y1;
  ConvertJwwPoint(text, &d.text_x, &d.text_y);
  d.text_height = t.height * JwwFactor(text);
  // Spacing is kept relative to the height: width 3, gap 1 and height 4 give 1. A height of 0
  // gives 0 instead of a division by zero.
  d.text_spacing = t.height != 0 ? (t.spacing + t.width) / t.height : 0;
  d.text_angle = t.angle;
  // Must run before PutDimText, so that the byte limit applies to the text as it is stored.
  JwTextCode(&t.text);
  PutDimText(&d, t.text);
  d.type = kEntDim;
  d.jw_pen = static_cast<int16_t>(pen);
  e.type = kEntDim;
  // Dimensions inside a block get no number and leave the header defaults alone.
  if (s.inside_block == 0) {
    if (s.dimension_count == 0) TakeFirstDimension(d);
    d.dim_number = static_cast<int16_t>(s.dimension_count + 1);
  }
  const int written = WriteJwwRecord();
  // Counted only once written, so a dimension that was not written leaves its number to the next.
  // RebuildJwwDimensions takes a count of 0 as its signal to search.
  if (s.inside_block == 0 && written != 0) ++s.dimension_count;
  records = written;
  if (s.version >= 420 && ReadSxfTail(mode, &records) != 0) return -1;
  return records;
}

namespace {

// A record of the entity file, read back; false when it cannot be read.
bool ReadEntityRecord(int64_t index, void* record) {
  return ReadSectionRecord(S().ent.get(), index, record, kEntityRecordSize);
}

// What a candidate part needs for the matching, and where it lies in the entity file.
struct Part {
  int32_t index;
  int32_t type;
  double x1, y1, x2, y2;
};

// The candidate parts and, for the matching, their first points.
struct PartIndex {
  std::vector<Part> parts;
  std::unordered_multimap<uint64_t, size_t> by_first_point;
};

uint64_t PointKey(double x, double y) {
  // Exact matches only: the bit patterns (with -0.0 taken as 0.0).
  if (x == 0) x = 0;
  if (y == 0) y = 0;
  uint64_t a, b;
  std::memcpy(&a, &x, 8);
  std::memcpy(&b, &y, 8);
  // Different points can share a key, so whoever looks one up must compare the coordinates as
  // well.
  return a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
}

// The text of a text record from the string pool.
std::string PoolText(const QxEntityRecord& t) {
  std::string text;
  FILE* pool = QxDxfReader.str_file.get();
  if (pool == nullptr || t.text_len <= 0) return text;
  text.resize(static_cast<size_t>(t.text_len));
  // The pool is also written to, and a C stream needs a flush or a seek between writing and
  // reading.
  fflush(pool);
  if (fseeko(pool, t.text_offset, SEEK_SET) != 0 ||
      fread(text.data(), 1, text.size(), pool) != text.size()) {
    // A partly read text is given up as a whole, so the dimension gets an empty text rather than a
    // fragment.
    text.clear();
  }
  EndSectionAccess(pool);
  return text;
}

bool Marked(const QxEntityRecord& r, int16_t layer) {
  return r.jw_mark != 0 && r.layer == layer;
}

// The dimension of a marked line k and its text record, written in place of both.
void MakeDimensionFrom(int32_t k, const QxEntityRecord& line, int32_t text_index,
                       const QxEntityRecord& text) {
  JwwReaderState& s = S();
  QxDimRecord d = {};
  d.type = kEntDim;
  d.dim_x1 = d.ext_x1 = line.x1;
  d.dim_y1 = d.ext_y1 = line.y1;
  d.dim_x2 = d.ext_x2 = line.x2;
  d.dim_y2 = d.ext_y2 = line.y2;
  d.colour = line.colour;
  d.layer = line.layer;
  d.jw_pen = static_cast<int16_t>(line.jw_pen);
  // Generic entity fields carry other values here: align_h of a line is its lineweight, and in a
  // text width_factor is the spacing and y2 the height.
  d.lineweight = static_cast<int16_t>(line.align_h);
  d.text_x = text.x1;
  d.text_y = text.y1;
  d.text_spacing = text.width_factor;
  d.text_angle = text.angle;
  d.text_height = text.y2;
  PutDimText(&d, PoolText(text));
  d.dim_number = static_cast<int16_t>(++s.dimension_count);
  // Overwriting in place keeps all record numbers valid. For the same reason the text is only
  // marked as dropped and not removed, since removal would shift the numbers in marked_records.
  WriteSectionRecord(s.ent.get(), QxSection::kEnt, k, &d, kEntityRecordSize);
  QxEntityRecord dropped = text;
  dropped.type = kEntDropped;
  WriteSectionRecord(s.ent.get(), QxSection::kEnt, text_index, &dropped, kEntityRecordSize);
  s.dimension_records.push_back(k);
}

}  // namespace

void RebuildJwwDimensions() {
  JwwReaderState& s = S();
  if (s.dimension_count == 0) {
    static constexpr int32_t kLong[] = {kEntPoint, kEntPoint, kEntLine, kEntLine, kEntText};
    static constexpr int32_t kShort[] = {kEntPoint, kEntLine, kEntText};
    std::vector<int32_t> rebuilt_texts;
    for (int32_t k : s.marked_records) {
      // The shorter pattern needs three records after k: with 10 records, 6 is the last possible
      // start. Leaving the loop here, like the binary search below, relies on marked_records being
      // in ascending order.
      if (k + 3 >= s.entity_count) break;
      if (std::binary_search(rebuilt_texts.begin(), rebuilt_texts.end(), k)) continue;
      QxEntityRecord r[6];
      if (!ReadEntityRecord(k, &r[0]) || r[0].type != kEntLine) continue;
      const int available = static_cast<int>(std::min<int32_t>(5, s.entity_count - 1 - k));
      int known = 0;
      // Stops at the first record that is unreadable, unmarked or on another layer, so a pattern
      // interrupted by such a record does not match.
      while (known < available && ReadEntityRecord(k + 1 + known, &r[1 + known]) &&
             Marked(r[1 + known], r[0].layer)) {
        ++known;
      }
      auto matches = [&](const int32_t* types, int n) {
        if (known < n) return false;
        for (int i = 0; i < n; ++i) {
          if (r[1 + i].type != types[i]) return false;
        }
        return true;
      };
      // Serves both as the offset from k and as the index into r. The two patterns differ at their
      // second record, so at most one can match.
      int text_at = 0;
      if (matches(kLong, 5)) {
        text_at = 5;
      } else if (matches(kShort, 3)) {
        text_at = 3;
      }
      if (text_at == 0) continue;
      MakeDimensionFrom(k, r[0], k + text_at, r[text_at]);
      rebuilt_texts.push_back(k + text_at);
    }
    EndSectionAccess(s.ent.get());
  }
}

int ClassifyDimensionText(const QxDimRecord& d) {
  // The line's direction as an angle of -90 to 90 degrees: a line is the same either way.
  double dx = d.dim_x2 - d.dim_x1;
  double dy = d.dim_y2 - d.dim_y1;
  // A line from (10,0) to (0,0) is turned to point right and gives 0 degrees; a vertical one gives
  // 90 whichever way it was drawn.
  if (dx < 0 || (dx == 0 && dy < 0)) {
    dx = -dx;
    dy = -dy;
  }
  const double line_angle = AngleDegrees(dx, dy);
  int placement = std::fabs(line_angle - d.text_angle) > 0.1 ? 1 : 0;
  const double a = d.text_angle * kDegreesToRadians;
  // Half the text's length, taking each byte as half the height wide. Four bytes of height 2 give
  // 2, so a level text starting at x = 3 has its centre at x = 5.
  const double reach = static_cast<double>(d.text_len) * d.text_height / 4;
  const double cx = d.text_x + std::cos(a) * reach;
  const double cy = d.text_y + std::sin(a) * reach;
  const bool in_x = cx >= std::min(d.dim_x1, d.dim_x2) && cx <= std::max(d.dim_x1, d.dim_x2);
  const bool in_y = cy >= std::min(d.dim_y1, d.dim_y2) && cy <= std::max(d.dim_y1, d.dim_y2);
  // Replaces class 1 as well. On a level line the y span is a single value, so in practice x
  // decides.
  if (!in_x && !in_y) placement = 2;
  return placement;
}

namespace {

// Collects the parts of the dimension in the dimension buffer into a new DIM group. False
// when the DIM section is full or cannot be written.
bool CollectDimensionParts(const PartIndex& index, int32_t* dim_records, int32_t group) {
  JwwReaderState& s = S();
  QxDimRecord& d = D();
  if (*dim_records >= kMaxDimRecords) return false;
  const int32_t head_at = *dim_records;
  d.group_start = static_cast<uint16_t>(head_at);
  (void)group;
  // Slot 0 is unused, so ends 1 and 2 index directly and 3 - end is the opposite end.
  const double ex[3] = {0, d.dim_x1, d.dim_x2};
  const double ey[3] = {0, d.dim_y1, d.dim_y2};
  // The parts that touch an end, in the order of the entity file.
  std::vector<size_t> found;
  for (int end = 1; end <= 2; ++end) {
    auto range = index.by_first_point.equal_range(PointKey(ex[end], ey[end]));
    for (auto it = range.first; it != range.second; ++it) {
      const Part& p = index.parts[it->second];
      if (p.x1 == ex[end] && p.y1 == ey[end]) found.push_back(it->second);
    }
  }
  // File order decides which extension line counts as the first and how the group is laid out. A
  // dimension of no length finds each part at both ends, hence the removal of duplicates.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  const long line_degrees = std::lround(AngleDegrees(d.dim_x2 - d.dim_x1, d.dim_y2 - d.dim_y1));
  double ext_x[3] = {0, d.dim_x1, d.dim_x2};
  double ext_y[3] = {0, d.dim_y1, d.dim_y2};
  int first_end = 0;
  int extension_lines = 0;
  std::vector<size_t> members;
  for (size_t i : found) {
    const Part& p = index.parts[i];
    // The 1 is the dimension's own record. A group that would overflow the section is cut short
    // rather than refused.
    if (members.size() + 1 + static_cast<size_t>(head_at) >= static_cast<size_t>(kMaxDimRecords)) {
      break;
    }
    if (p.type == kEntPoint) {
      members.push_back(i);
      QxRecordBuffers.header.dim_arrow_ends = 1;
      continue;
    }
    if (p.type != kEntLine) continue;
    members.push_back(i);
    const long degrees = std::lround(AngleDegrees(p.x2 - p.x1, p.y2 - p.y1));
    // Adding 90 before the second remainder keeps negative differences in 0 to 89. A part at -90
    // against a line at 0 gives 0 and is an extension line; one at 45 stays in the group but moves
    // no end.
    const long turn = ((degrees - line_degrees) % 90 + 90) % 90;
    if (turn >= kExtensionAngleSlack && turn <= 90 - kExtensionAngleSlack) continue;
    const int end = p.x1 == d.dim_x1 && p.y1 == d.dim_y1 ? 1 : 2;
    if (extension_lines == 0) {
      ext_x[end] = p.x2;
      ext_y[end] = p.y2;
      first_end = end;
      extension_lines = 1;
    } else if (extension_lines == 1 && (p.x2 != ext_x[first_end] || p.y2 != ext_y[first_end])) {
      const int other = 3 - first_end;
      ext_x[other] = p.x2;
      ext_y[other] = p.y2;
      extension_lines = 2;
    }
  }
  if (extension_lines == 2) {
    const double v1 = (ext_x[1] - ex[1]) + (ext_y[1] - ey[1]);
    const double v2 = (ext_x[2] - ex[2]) + (ext_y[2] - ey[2]);
    // The ends must be offset alike. With offsets (0,-300) and (0,-200) the sums differ by 100, so
    // end 1 takes the offset of end 2.
    if (std::fabs(v1 - v2) > 0.1) {
      ext_x[1] = ex[1] + (ext_x[2] - ex[2]);
      ext_y[1] = ey[1] + (ext_y[2] - ey[2]);
    }
  } else if (extension_lines == 1) {
    // With only one extension line, the opposite end is moved by the same vector.
    const int other = 3 - first_end;
    ext_x[other] = ex[other] + (ext_x[first_end] - ex[first_end]);
    ext_y[other] = ey[other] + (ext_y[first_end] - ey[first_end]);
  }
  d.ext_x1 = ext_x[1];
  d.ext_y1 = ext_y[1];
  d.ext_x2 = ext_x[2];
  d.ext_y2 = ext_y[2];
  // Has to be set before the append, because the head goes into the section ahead of its parts.
  d.group_count = static_cast<int16_t>(members.size() + 1);
  std::memset(d.reserved_192, 0, sizeof d.reserved_192);
  if (!AppendSectionRecord(s.dim.get(), QxSection::kDim, &d, kEntityRecordSize)) return false;
  for (size_t i : members) {
    QxEntityRecord part;
    if (!ReadEntityRecord(index.parts[i].index, &part)) return false;
    // In the DIM copy align_v holds the byte offset of the original in the entity file; the
    // original record is not changed.
    part.align_v = static_cast<int32_t>(static_cast<int64_t>(index.parts[i].index) *
                                        static_cast<int64_t>(kEntityRecordSize));
    if (!AppendSectionRecord(s.dim.get(), QxSection::kDim, &part, kEntityRecordSize)) {
      return false;
    }
  }
  *dim_records += static_cast<int32_t>(members.size()) + 1;
  return true;
}

}  // namespace

int LinkJwwDimensions() {
  JwwReaderState& s = S();
  PartIndex index;
  for (int32_t k : s.marked_records) {
    QxEntityRecord r;
    if (!ReadEntityRecord(k, &r)) continue;
    if (r.type != kEntLine && r.type != kEntPoint && r.type != kEntText) continue;
    index.parts.push_back({k, r.type, r.x1, r.y1, r.x2, r.y2});
    index.by_first_point.emplace(PointKey(r.x1, r.y1), index.parts.size() - 1);
  }
  // Groups are written in the order of the entity file.
  std::sort(s.dimension_records.begin(), s.dimension_records.end());
  int32_t dim_records = 0;
  int32_t groups = 0;
  for (int32_t k : s.dimension_records) {
    QxDimRecord& d = D();
    if (!ReadEntityRecord(k, &d) || !IsDimensionType(d.type)) continue;
    // The class is set before collecting so that the copy in the DIM section carries it too.
    d.flags = static_cast<uint8_t>(ClassifyDimensionText(d));
    d.group_count = 0;
    d.group_start = 0;
    if (CollectDimensionParts(index, &dim_records, groups)) ++groups;
    // Written back whether or not a group was made. When the DIM section is full, the dimension
    // keeps its class and a group_count of 0.
    WriteSectionRecord(s.ent.get(), QxSection::kEnt, k, &d, kEntityRecordSize);
  }
  EndSectionAccess(s.ent.get());
  QxRecordBuffers.header.dim_count = groups;
  return QxDxfReader.write_failed != 0 ? -1 : 0;
}
