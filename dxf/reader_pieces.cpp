#include "dxf/reader_pieces.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/prefault.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "dxf/reader_tokenizer.h"
#include "store/record_buffers.h"
#include "store/parallel_blocks.h"
#include "store/section_files.h"
#include "store/store_state.h"

namespace {

constexpr int64_t kLeastRest = int64_t{16} << 20;
constexpr int64_t kLeastPiece = int64_t{2} << 20;
constexpr int kMostPieces = 8;  // and no more than the processors
// A piece's copy starts reading at the first item this many bytes before its piece.
constexpr int64_t kLeadIn = 4096;
// Bytes looked through for a cut after the place aimed at.
constexpr size_t kCutSearch = 256 * 1024;
// A piece's copy gives out text offsets and polyline numbers from here on, so that the
// ones it gave out stand apart in its records and are moved to the places this process
// gives them.
constexpr int32_t kPoolBase = 1 << 30;
constexpr int32_t kPolylineBase = 1 << 30;
// Layers whose use counts a piece can carry back; a drawing with more is read alone.
constexpr size_t kMostLayers = 2048;
constexpr size_t kLinetypeNameRoom = 256;
constexpr size_t kCopyBytes = 1 << 20;

int64_t least_rest = kLeastRest;
int64_t least_piece = kLeastPiece;
int most_pieces = 0;  // 0: kMostPieces, at most one per processor

// What the reader holds where an item starts that the next items may read: each piece
// must start with what the single pass holds there. `fixed` is what no item of a piece
// may change either.
struct Fixed {
  QxDrawingHeader header;  // its counters (text_count, solid_count, has_paper_space) zeroed
  ReadingExtentsState extents;  // the drawn box zeroed
  int64_t layer_count, linetype_count, block_count;
  int32_t style_count, vertical_style_count, layer_entry_count;
  int32_t utf8_names, in_blocks, inch_detected, hidden_linetype_seen, point_block_active;
  int32_t section_pending;
  double text_factor, model_offset_x, model_offset_y, block_base_x, block_base_y;
  double min_point_x, min_point_y, small_circle_radius, point_block_base_x, point_block_base_y;
};
struct Passed {
  QxLayerRecord layer;  // its use count zeroed (the counts are carried apart)
  QxBlockRecord block;
  QxEntityRecord entity;  // text offset and polyline number zeroed
  QxLinetypeRecord linetype;
  QxDimRecord dim;
  DxfInsertArray insert_array;
  double leader_text_x, leader_text_y;
  int32_t leader_text_countdown, entity_colour_code, linetype_cache_code;
  char linetype_cache[kLinetypeNameRoom];
};
struct State {
  Fixed fixed;
  Passed passed;
};

void Capture(State* out) {
  std::memset(static_cast<void*>(out), 0, sizeof *out);  // no stray padding bytes compared
  const DxfReaderState& s = QxDxfReader;
  const RecordBufferState& b = QxRecordBuffers;
  Fixed& f = out->fixed;
  f.header = b.header;
  f.header.text_count = f.header.solid_count = f.header.has_paper_space = 0;
  f.extents = QxReadingExtents;
  f.extents.QxDrawnExtents = {};
  f.layer_count = static_cast<int64_t>(s.layers.size());
  f.linetype_count = static_cast<int64_t>(s.linetypes_written.size());
  f.block_count = static_cast<int64_t>(s.block_numbers.size());
  f.style_count = s.style_count;
  f.vertical_style_count = s.vertical_style_count;
  f.layer_entry_count = s.layer_entry_count;
  f.utf8_names = s.utf8_names;
  f.in_blocks = s.in_blocks;
  f.inch_detected = s.inch_detected;
  f.hidden_linetype_seen = s.hidden_linetype_seen;
  f.point_block_active = s.point_block_active;
  f.section_pending = s.section_pending;
  f.text_factor = s.text_factor;
  f.model_offset_x = s.model_offset_x;
  f.model_offset_y = s.model_offset_y;
  f.block_base_x = s.block_base_x;
  f.block_base_y = s.block_base_y;
  f.min_point_x = s.min_point_x;
  f.min_point_y = s.min_point_y;
  f.small_circle_radius = s.small_circle_radius;
  f.point_block_base_x = s.point_block_base_x;
  f.point_block_base_y = s.point_block_base_y;
  Passed& p = out->passed;
  p.layer = b.layer;
  p.layer.use_count = 0;
  p.block = b.block;
  p.entity = b.entity;
  p.entity.text_offset = p.entity.align_v = 0;
  p.linetype = b.linetype;
  p.dim = b.dim;
  p.insert_array = s.insert_array;
  p.leader_text_x = s.leader_text_x;
  p.leader_text_y = s.leader_text_y;
  p.leader_text_countdown = s.leader_text_countdown;
  p.entity_colour_code = s.entity_colour_code;
  p.linetype_cache_code = s.linetype_cache_code;
  // A name too long to carry is marked by a byte no name holds at the end.
  const size_t n = std::min(s.linetype_cache.size(), kLinetypeNameRoom - 1);
  std::memcpy(p.linetype_cache, s.linetype_cache.data(), n);
  if (s.linetype_cache.size() >= kLinetypeNameRoom - 1) p.linetype_cache[kLinetypeNameRoom - 1] = 1;
}

// What a piece's copy leaves for this process: shared memory, one per piece.
// A copy tells that its piece was read whole, as the single pass reads it, by a byte on its
// `ready` pipe; only then does this process read the rest.
struct PieceResult {
  int32_t copied;  // its records and texts are in the section files
  State start;     // at the piece's first item, before it was read
  State end;       // after the piece's last item
  QxLayerRecord end_layer;  // the layer buffer at the end, use count included
  QxEntityRecord end_entity;  // the entity buffer at the end, as the copy holds it
  QxExtents drawn;  // the box of the piece's items over the box at the copies' start
  int64_t records_start, records_end;
  int32_t pool_start, pool_end;
  int32_t polyline_start, polyline_end;
  int64_t lines;  // lines of the piece
  int64_t end_at;  // where the piece ended: the next piece's start, or the section's end
  int32_t unusable_start, unusable_end;
  int32_t text_count, solid_count, has_paper_space;  // gained in the piece
  int32_t loads_start, loads_end, loaded;
  int32_t layer_count;
  int32_t use_start[kMostLayers];
  int32_t use_end[kMostLayers];
};

struct Piece {
  int64_t lead_in = 0;  // where its copy starts reading
  int64_t start = 0;    // its first item's name line
  int64_t end = 0;      // the next piece's first item's name line; -1: the section's end
  pid_t pid = -1;
  int records_fd = -1;
  int pool_fd = -1;
  // The copy tells that its piece is read (a byte on `ready`); this process answers with
  // the places of its records and texts in the section files, or closes `go` to drop it.
  int ready[2] = {-1, -1};
  int go[2] = {-1, -1};
};

// Where a piece taken goes: its first record's index in ENT, its texts' offset in STR,
// and the polyline number given out before its first.
struct PiecePlaces {
  int64_t records_at;
  int32_t pool_at;
  int32_t polyline_at;
};

struct Plan {
  std::vector<Piece> pieces;
  PieceResult* results = nullptr;
  size_t next = 0;
};
Plan* plan = nullptr;

// `path` (a section file's, CP932) as the system names it; empty when it has no such name.
std::string NativePath(const std::string& path) {
  std::string native;
  return plat::fs::ToNative(path, &native) ? native : std::string();
}

// The copy's own state while it reads its piece.
struct CopyState {
  const Piece* piece = nullptr;
  PieceResult* result = nullptr;
  QxExtents drawn_at_fork;
  bool started = false;
  int64_t ended_at = -1;  // the "ENDSEC" line that ended a piece open at its end
};
CopyState copy;

bool IsItemStartingAlone(const char* name, size_t n) {
  static constexpr const char* kNames[] = {"LINE",   "CIRCLE", "ARC",   "LWPOLYLINE", "POLYLINE",
                                           "TEXT",   "MTEXT",  "INSERT", "POINT",     "SOLID",
                                           "ELLIPSE", "SPLINE", "DIMENSION"};
  for (const char* k : kNames) {
    if (std::strlen(k) == n && std::memcmp(k, name, n) == 0) return true;
  }
  return false;
}

// A code line of group 0: blanks, zeros, blanks.
bool IsGroup0Line(const char* line, size_t n) {
  size_t i = 0;
  while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  const size_t digits = i;
  while (i < n && line[i] == '0') ++i;
  if (i == digits) return false;
  while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i == n;
}

// Bytes of the file's line end: 2 for CR LF, 1 for LF.
int64_t LineEndBytes() {
  return QxTextLines.LineEndMode == kLineEndCrLf ? 2 : 1;
}

// Where the line end of the line starting at `p` starts; null when no whole line end lies
// before `stop`, or a CR stands without its LF.
const char* EndOfLine(const char* p, const char* stop) {
  const bool crlf = LineEndBytes() == 2;
  const auto* e =
      static_cast<const char*>(std::memchr(p, crlf ? '\r' : '\n', static_cast<size_t>(stop - p)));
  if (e == nullptr || e + LineEndBytes() > stop || (crlf && e[1] != '\n')) return nullptr;
  return e;
}

// The offset of the first item name line at or after `from` that follows a group-0 code
// line and names an item that stands alone; -1 when none lies in the bytes looked through.
int64_t FindCut(int64_t from) {
  std::vector<char> window(kCutSearch);
  const ssize_t got = pread(fileno(QxDxfReader.input.get()), window.data(), window.size(), from);
  if (got <= 0) return -1;
  const char* const base = window.data();
  const char* const stop = base + got;
  // The line `from` falls in is passed over: its start is not known.
  const char* p = EndOfLine(base, stop);
  if (p == nullptr) return -1;
  p += LineEndBytes();
  const char* previous = nullptr;
  size_t previous_length = 0;
  while (p < stop) {
    const char* const e = EndOfLine(p, stop);
    if (e == nullptr) return -1;
    const size_t length = static_cast<size_t>(e - p);
    if (previous != nullptr && IsGroup0Line(previous, previous_length) &&
        IsItemStartingAlone(p, length)) {
      return from + (p - base);
    }
    previous = p;
    previous_length = length;
    p = e + LineEndBytes();
  }
  return -1;
}

// The offset of the name line of the item whose group-0 code line starts at `at`; -1 when
// no such code line stands there.
int64_t ItemNameAfter(int64_t at) {
  char line[64];
  const ssize_t got = pread(fileno(QxDxfReader.input.get()), line, sizeof line, at);
  if (got <= 0) return -1;
  const char* const e = EndOfLine(line, line + got);
  if (e == nullptr || !IsGroup0Line(line, static_cast<size_t>(e - line))) return -1;
  return at + (e - line) + LineEndBytes();
}

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

size_t ResultsBytes(size_t pieces) {
  return pieces * sizeof(PieceResult);
}

// Widens `box` by `more` as the reader widens it point by point (a tie keeps what it has).
void WidenBox(QxExtents& box, const QxExtents& more) {
  if (more.max_x > box.max_x) box.max_x = more.max_x;
  if (!(more.min_x >= box.min_x)) box.min_x = more.min_x;
  if (more.max_y > box.max_y) box.max_y = more.max_y;
  if (!(more.min_y >= box.min_y)) box.min_y = more.min_y;
}

// A record of a piece with its text offset and polyline number moved to this process's.
void MoveRecordNumbers(QxEntityRecord* e, const PieceResult& r, int32_t pool, int32_t polyline) {
  if (e->text_offset >= kPoolBase) e->text_offset = e->text_offset - r.pool_start + pool;
  if (e->align_v >= kPolylineBase) e->align_v = e->align_v - r.polyline_start + polyline;
}

// --- In a piece's copy.

// Ends a copy. Its own files are emptied first: freeing their blocks then takes the copies'
// time side by side, not this process's one file after the other when it closes them.
[[noreturn]] void EndCopy(const Piece& piece) {
  (void)!ftruncate(piece.records_fd, 0);
  (void)!ftruncate(piece.pool_fd, 0);
  _exit(0);
}

[[noreturn]] void ReadPieceAndExit(const Piece& piece, PieceResult* result) {
  DxfReaderState& s = QxDxfReader;
  // The parent's streams and their buffers stay untouched: their writer threads are not
  // in this process, and what they buffer is the parent's to write.
  for (plat::fs::File* f : {&s.lin_file, &s.lay_file, &s.bro_file, &s.ent_file, &s.str_file,
                            &s.bda_file}) {
    f->Release();
  }
  s.piece_child = 1;
  // The input buffer is the parent's until written: taken over in one call, not a page
  // fault at a time as the reads fill it.
  if (s.input_buffer) PrefaultBytes(s.input_buffer.get(), kDxfInputBuffer);
  copy.piece = &piece;
  copy.result = result;
  copy.drawn_at_fork = QxReadingExtents.QxDrawnExtents;
  // Block records are read by name; a write to one fails and gives the piece up.
  s.bro_file = plat::fs::File::Open(SectionFilePath(QxSection::kBro), "rb");
  static std::unique_ptr<char[]> records_buffer, pool_buffer;
  const int records = dup(piece.records_fd);
  const int pool = dup(piece.pool_fd);
  FILE* records_out = records >= 0 ? fdopen(records, "w+b") : nullptr;
  FILE* pool_out = pool >= 0 ? fdopen(pool, "w+b") : nullptr;
  if (records_out == nullptr || pool_out == nullptr || !s.bro_file) _exit(1);
  UseStreamBuffer(records_out, &records_buffer, kEntitySectionBuffer);
  UseStreamBuffer(pool_out, &pool_buffer, kBulkSectionBuffer);
  s.ent_file = plat::fs::File(records_out);
  s.str_file = plat::fs::File(pool_out);
  s.entity_out = records_out;
  s.ent_records = 0;
  s.string_pool_size = kPoolBase;
  s.polyline_number = kPolylineBase;
  s.input_limit = piece.end >= 0 ? piece.end : INT64_MAX;
  s.piece_watch = piece.start;
  StartDxfInput(piece.lead_in);
  s.at_code = 1;
  s.group_code = 0;
  s.line_number = 0;

  RunDxfPairLoop();

  PieceResult& r = *result;
  const int64_t at = s.input_buffer_offset + static_cast<int64_t>(s.input_at);
  // A piece ends after the code line "0" before the next piece, or at the value line
  // "ENDSEC" of the section's end, which is read again where the pieces end.
  const bool ended = piece.end >= 0 ? s.at_code == 1 && s.group_code == 0 && at == piece.end
                                    : copy.ended_at >= 0;
  if (piece.end < 0) --s.line_number;  // the "ENDSEC" line
  r.end_at = piece.end >= 0 ? piece.end : copy.ended_at;
  bool usable = copy.started && ended && !s.damaged && !s.write_failed && !s.stop &&
                !s.end_marker_seen && !s.piece_invalid && std::fflush(records_out) == 0 &&
                std::fflush(pool_out) == 0;
  if (usable) {
    Capture(&r.end);
    usable = std::memcmp(&r.end.fixed, &r.start.fixed, sizeof(Fixed)) == 0;
  }
  r.end_layer = QxRecordBuffers.layer;
  r.end_entity = QxRecordBuffers.entity;
  r.drawn = QxReadingExtents.QxDrawnExtents;
  r.records_end = s.ent_records;
  r.pool_end = s.string_pool_size;
  r.polyline_end = s.polyline_number;
  r.lines = s.line_number - r.lines;
  r.unusable_end = s.unusable_numbers;
  r.text_count = QxRecordBuffers.header.text_count - r.text_count;
  r.solid_count = QxRecordBuffers.header.solid_count - r.solid_count;
  r.has_paper_space = QxRecordBuffers.header.has_paper_space;
  r.loads_end = s.layer_loads;
  r.loaded = s.layer_loaded;
  for (int32_t k = 0; usable && k < r.layer_count; ++k) {
    r.use_end[k] = s.layers[static_cast<size_t>(k)].use_count;
  }
  // The piece's records may not refer to texts or polylines of the items read before it.
  constexpr size_t kBlockRecords = kCopyBytes / sizeof(QxEntityRecord);
  const auto block = std::make_unique_for_overwrite<QxEntityRecord[]>(kBlockRecords);
  PrefaultBytes(block.get(), kBlockRecords * sizeof(QxEntityRecord));
  for (int64_t i = r.records_start; usable && i < r.records_end;) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(kBlockRecords), r.records_end - i);
    const size_t bytes = static_cast<size_t>(n) * sizeof(QxEntityRecord);
    if (!ReadBytesAt(piece.records_fd, block.get(), bytes,
                     i * static_cast<int64_t>(sizeof(QxEntityRecord)))) {
      usable = false;
      break;
    }
    for (int64_t k = 0; k < n; ++k) {
      const QxEntityRecord& e = block[static_cast<size_t>(k)];
      if ((e.text_offset >= kPoolBase && e.text_offset < r.pool_start) ||
          (e.align_v >= kPolylineBase && e.align_v <= r.polyline_start)) {
        usable = false;
      }
    }
    i += n;
  }
  const char ready = 1;
  PiecePlaces places;
  if (!usable || write(piece.ready[1], &ready, 1) != 1 ||
      read(piece.go[0], &places, sizeof places) != static_cast<ssize_t>(sizeof places)) {
    EndCopy(piece);
  }
  // The piece's records and texts at their places in the parent's section files, the
  // numbers they gave out moved to the parent's.
  const int ent = open(NativePath(SectionFilePath(QxSection::kEnt)).c_str(), O_WRONLY | O_CLOEXEC);
  const int str = open(NativePath(SectionFilePath(QxSection::kStr)).c_str(), O_WRONLY | O_CLOEXEC);
  bool copied = ent >= 0 && str >= 0;
  const int64_t record_bytes = static_cast<int64_t>(sizeof(QxEntityRecord));
  for (int64_t i = r.records_start; copied && i < r.records_end;) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(kBlockRecords), r.records_end - i);
    const size_t bytes = static_cast<size_t>(n) * sizeof(QxEntityRecord);
    if (!ReadBytesAt(piece.records_fd, block.get(), bytes, i * record_bytes)) {
      copied = false;
      break;
    }
    for (int64_t k = 0; k < n; ++k) {
      MoveRecordNumbers(&block[static_cast<size_t>(k)], r, places.pool_at, places.polyline_at);
    }
    const int64_t at = kHeaderSize + (places.records_at + i - r.records_start) * record_bytes;
    copied = WriteBytesAt(ent, block.get(), bytes, at);
    i += n;
  }
  // The texts go through the same buffer.
  char* const text = reinterpret_cast<char*>(block.get());
  const int64_t text_room = static_cast<int64_t>(kBlockRecords * sizeof(QxEntityRecord));
  for (int64_t i = 0, n = int64_t{r.pool_end} - r.pool_start; copied && i < n;) {
    const size_t bytes = static_cast<size_t>(std::min<int64_t>(n - i, text_room));
    copied = ReadBytesAt(piece.pool_fd, text, bytes, r.pool_start - kPoolBase + i) &&
             WriteBytesAt(str, text, bytes, places.pool_at + i);
    i += static_cast<int64_t>(bytes);
  }
  r.copied = copied ? 1 : 0;
  EndCopy(piece);
}

// The copy reached the first item of its piece (or passed it).
void BeginPieceInCopy() {
  DxfReaderState& s = QxDxfReader;
  PieceResult& r = *copy.result;
  s.piece_watch = -1;
  if (s.line_offset != copy.piece->start) {
    s.piece_invalid = 1;
    return;
  }
  copy.started = true;
  if (s.layers.size() > kMostLayers) {
    s.piece_invalid = 1;
    return;
  }
  // Only the items of the piece widen the box it reports.
  QxReadingExtents.QxDrawnExtents = copy.drawn_at_fork;
  Capture(&r.start);
  r.records_start = s.ent_records;
  r.pool_start = s.string_pool_size;
  r.polyline_start = s.polyline_number;
  r.lines = s.line_number - 1;  // the name line is the piece's first
  r.unusable_start = s.unusable_numbers;
  r.text_count = QxRecordBuffers.header.text_count;
  r.solid_count = QxRecordBuffers.header.solid_count;
  r.loads_start = s.layer_loads;
  r.layer_count = static_cast<int32_t>(s.layers.size());
  for (int32_t k = 0; k < r.layer_count; ++k) {
    r.use_start[k] = s.layers[static_cast<size_t>(k)].use_count;
  }
}

// --- In this process.

// Checks piece `j` against what this process holds where the piece starts and, when its
// copy read it as the single pass would from here, takes what the piece changed as if it
// had been read here and gives its records and texts their places; false (nothing
// changed) when not.
bool TakePiece(size_t j, PiecePlaces* places) {
  DxfReaderState& s = QxDxfReader;
  Piece& piece = plan->pieces[j];
  PieceResult& r = plan->results[j];
  char ready = 0;
  if (piece.pid <= 0 || read(piece.ready[0], &ready, 1) != 1) return false;
  State now;
  Capture(&now);
  if (std::memcmp(&now, &r.start, sizeof now) != 0) return false;
  if (r.layer_count != static_cast<int32_t>(s.layers.size())) return false;
  const int64_t pool_bytes = int64_t{r.pool_end} - r.pool_start;
  const int64_t polylines = int64_t{r.polyline_end} - r.polyline_start;
  if (s.string_pool_size + pool_bytes > INT32_MAX || s.polyline_number + polylines > INT32_MAX) {
    return false;
  }

  *places = {s.ent_records, s.string_pool_size, s.polyline_number};
  s.ent_records += static_cast<int32_t>(r.records_end - r.records_start);
  s.string_pool_size += static_cast<int32_t>(pool_bytes);
  s.polyline_number += static_cast<int32_t>(polylines);
  s.unusable_numbers += r.unusable_end - r.unusable_start;
  s.line_number += r.lines;
  for (int32_t k = 0; k < r.layer_count; ++k) {
    s.layers[static_cast<size_t>(k)].use_count += r.use_end[k] - r.use_start[k];
  }
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.text_count += r.text_count;
  h.solid_count += r.solid_count;
  h.has_paper_space |= r.has_paper_space;
  WidenBox(QxReadingExtents.QxDrawnExtents, r.drawn);

  // What the piece's last item left for the next.
  const Passed& p = r.end.passed;
  const int32_t use_count = QxRecordBuffers.layer.use_count;
  QxRecordBuffers.layer = r.end_layer;
  QxRecordBuffers.layer.use_count =
      r.loads_end != r.loads_start ? s.layers[static_cast<size_t>(r.loaded)].use_count : use_count;
  if (r.loads_end != r.loads_start) s.layer_loaded = r.loaded;
  s.layer_loads += r.loads_end - r.loads_start;
  QxRecordBuffers.block = p.block;
  QxRecordBuffers.entity = r.end_entity;
  MoveRecordNumbers(&QxRecordBuffers.entity, r, places->pool_at, places->polyline_at);
  QxRecordBuffers.linetype = p.linetype;
  QxRecordBuffers.dim = p.dim;
  s.insert_array = p.insert_array;
  s.leader_text_x = p.leader_text_x;
  s.leader_text_y = p.leader_text_y;
  s.leader_text_countdown = p.leader_text_countdown;
  s.entity_colour_code = p.entity_colour_code;
  s.linetype_cache_code = p.linetype_cache_code;
  s.linetype_cache.assign(p.linetype_cache, strnlen(p.linetype_cache, kLinetypeNameRoom));
  return true;
}

// Waits for the copies of the pieces [first, end), which write their records and texts at
// their places side by side; the section streams then go on behind them. False when one of
// them failed.
bool CopyPiecesTaken(size_t first, size_t end) {
  DxfReaderState& s = QxDxfReader;
  bool ok = true;
  for (size_t j = first; j < end; ++j) {
    Piece& piece = plan->pieces[j];
    CloseFd(&piece.go[1]);
    int status = 0;
    while (waitpid(piece.pid, &status, 0) < 0 && errno == EINTR) {
    }
    piece.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !plan->results[j].copied) ok = false;
  }
  const int64_t record_bytes = static_cast<int64_t>(sizeof(QxEntityRecord));
  return ok && fseeko(s.entity_out, s.ent_records * record_bytes, SEEK_SET) == 0 &&
         fseeko(s.str_file.get(), s.string_pool_size, SEEK_SET) == 0;
}

}  // namespace

void StartEntityPieces() {
  DropEntityPieces();
  DxfReaderState& s = QxDxfReader;
  const int mode = QxTextLines.LineEndMode;
  if (s.piece_child || s.in_blocks || s.damaged || s.write_failed || !s.input) return;
  if (mode != kLineEndLf && mode != kLineEndCrLf) return;
  // The first line of no length decides the paper in the middle of the read.
  if (ProgramSettings.s6DDO == 2 && s.small_circle_radius == 0) return;
  if (s.layers.size() > kMostLayers) return;
  const int64_t start = s.input_buffer_offset + static_cast<int64_t>(s.input_at);
  const int64_t rest = s.input_size - start;
  if (rest < least_rest) return;
  const int64_t most =
      most_pieces > 0 ? most_pieces
                      : std::min<int64_t>(kMostPieces, std::max(1u, std::thread::hardware_concurrency()));
  const int64_t count = std::min<int64_t>(most, rest / least_piece);
  if (count < 3) return;

  // Cuts: one piece per copy, the first from the section's first item, the last one up to
  // the end of the section. This process reads only the items before that one, if any
  // (piece 0): a piece's place in the section files is then known as soon as the pieces
  // before it are read, and its copy writes its records there while later pieces are still
  // being read, rather than all of them after this process has read a piece of its own.
  std::vector<int64_t> cuts;
  // Looked for from the name line's end: the line after it, the section's first, is seen.
  const int64_t first = FindCut(start - LineEndBytes());
  if (first < start) return;
  cuts.push_back(first);
  for (int64_t i = 1; i < count; ++i) {
    const int64_t cut = FindCut(start + rest * i / count);
    if (cut < 0 || cut <= cuts.back()) continue;
    cuts.push_back(cut);
  }
  if (cuts.size() < 3) return;

  auto made = std::make_unique<Plan>();
  made->pieces.resize(cuts.size() + 1);
  // pieces[0] stands for this process's piece, the items before the first cut; pieces[j]
  // runs from cuts[j-1] to cuts[j], the last one to the end of the section.
  made->pieces[0].start = start;
  made->pieces[0].end = cuts[0];
  // The copies' own files, without names, in the work folder.
  const std::string folder = [] {
    std::string path = NativePath(SectionFilePath(QxSection::kEnt));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  }();
  for (size_t j = 1; j < made->pieces.size(); ++j) {
    Piece& piece = made->pieces[j];
    piece.start = cuts[j - 1];
    piece.end = j < cuts.size() ? cuts[j] : -1;
    // The first piece's copy reads from the section's first item, whatever it is: the
    // copy was made with the state this process has there.
    const int64_t lead = j >= 2 ? FindCut(std::max(piece.start - kLeadIn, cuts[j - 2]))
                                : ItemNameAfter(start);
    piece.lead_in = lead >= 0 && lead < piece.start ? lead : piece.start;
    piece.records_fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    piece.pool_fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (piece.records_fd < 0 || piece.pool_fd < 0 || pipe2(piece.ready, O_CLOEXEC) != 0 ||
        pipe2(piece.go, O_CLOEXEC) != 0) {
      plan = made.release();
      DropEntityPieces();
      return;
    }
  }
  const size_t bytes = ResultsBytes(made->pieces.size());
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    plan = made.release();
    DropEntityPieces();
    return;
  }
  made->results = static_cast<PieceResult*>(shared);
  plan = made.release();
  // The copies read the block records by name: what the stream holds goes to the file.
  if (s.bro_file && std::fflush(s.bro_file.get()) != 0) {
    DropEntityPieces();
    return;
  }
  const pid_t parent = getpid();
  for (size_t j = 1; j < plan->pieces.size(); ++j) {
    const pid_t pid = fork();
    if (pid == 0) {
      // A copy ends with this process, and hears only its own piece's answer.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      for (size_t k = 1; k < plan->pieces.size(); ++k) {
        Piece& other = plan->pieces[k];
        CloseFd(&other.ready[0]);
        CloseFd(&other.go[1]);
        if (k != j) {
          CloseFd(&other.ready[1]);
          CloseFd(&other.go[0]);
        }
      }
      ReadPieceAndExit(plan->pieces[j], &plan->results[j]);
    }
    if (pid < 0) break;  // the pieces without a copy are read here
    plan->pieces[j].pid = pid;
  }
  // This process keeps its ends of the pipes: a copy that ends early closes its own.
  for (size_t j = 1; j < plan->pieces.size(); ++j) {
    CloseFd(&plan->pieces[j].ready[1]);
    CloseFd(&plan->pieces[j].go[0]);
  }
  plan->next = 1;
  s.pieces_made += static_cast<int32_t>(plan->pieces.size() - 1);
  s.piece_watch = plan->pieces[1].start;
}

bool ReachPieceStart() {
  DxfReaderState& s = QxDxfReader;
  if (s.piece_child) {
    BeginPieceInCopy();
    return false;
  }
  if (plan == nullptr || s.line_offset != plan->pieces[plan->next].start) {
    DropEntityPieces();
    return false;
  }
  int64_t resume = -1;
  // The lines of a piece taken are counted from its name line, which was counted here.
  --s.line_number;
  const size_t first = plan->next;
  bool sent = true;
  PiecePlaces at;
  while (plan->next < plan->pieces.size() && TakePiece(plan->next, &at)) {
    // Its copy writes its records while the next piece is checked.
    if (plan->next == first) {
      // What the streams hold goes before the pieces' records and texts.
      sent = std::fflush(s.entity_out) == 0 && std::fflush(s.str_file.get()) == 0;
    }
    Piece& piece = plan->pieces[plan->next];
    if (write(piece.go[1], &at, sizeof at) != static_cast<ssize_t>(sizeof at)) sent = false;
    resume = plan->results[plan->next].end_at;
    ++plan->next;
    ++s.pieces_taken;
  }
  if (plan->next == first) {
    ++s.line_number;
    DropEntityPieces();
    return false;  // the first item of the piece is read here, as it stands
  }
  if (!CopyPiecesTaken(first, plan->next) || !sent) {
    // Records counted but not in the file: the read fails as on a failed write.
    if (errno == 0) errno = EIO;
    RememberSectionWriteFailure(QxSection::kEnt);
  }
  if (plan->next < plan->pieces.size()) resume = plan->pieces[plan->next].start;
  DropEntityPieces();
  // On after the last code line "0" of the pieces taken.
  StartDxfInput(resume);
  s.at_code = 1;
  s.group_code = 0;
  return true;
}

bool PieceEndsHere(const char* v) {
  DxfReaderState& s = QxDxfReader;
  if (!s.piece_child || copy.piece == nullptr || copy.piece->end >= 0 || !copy.started ||
      std::strcmp(v, "ENDSEC") != 0) {
    return false;
  }
  copy.ended_at = s.line_offset;
  return true;
}

bool PieceCanRead(const char* v) {
  switch (v[0]) {
    case 'E':
      return std::strcmp(v, "ENDSEC") != 0 && std::strcmp(v, "EOF") != 0;
    case 'L':
      return std::strcmp(v, "LAYER") != 0 && std::strcmp(v, "LTYPE") != 0;
    case 'S':
      return std::strcmp(v, "SECTION") != 0 && std::strcmp(v, "STYLE") != 0;
    default:
      return true;
  }
}

void DropEntityPieces() {
  QxDxfReader.piece_watch = -1;
  if (plan == nullptr || QxDxfReader.piece_child) return;
  for (Piece& piece : plan->pieces) {
    if (piece.pid > 0) {
      kill(piece.pid, SIGKILL);
      while (waitpid(piece.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    CloseFd(&piece.records_fd);
    CloseFd(&piece.pool_fd);
    for (int* fd : {&piece.ready[0], &piece.ready[1], &piece.go[0], &piece.go[1]}) CloseFd(fd);
  }
  if (plan->results != nullptr) munmap(plan->results, ResultsBytes(plan->pieces.size()));
  delete plan;
  plan = nullptr;
}

void SetEntityPieceSizesForTests(int64_t rest, int64_t piece, int pieces) {
  least_rest = rest > 0 ? rest : kLeastRest;
  least_piece = piece > 0 ? piece : kLeastPiece;
  most_pieces = pieces > 0 ? pieces : 0;
}
