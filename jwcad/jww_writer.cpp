#include "jwcad/jww_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/write_failure.h"
#include "jwcad/jw_environment.h"
#include "jwcad/jw_text_strip.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_templates.h"
#include "jwcad/layer_map.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/drawing_reader.h"
#include "store/output_target.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"
#include "view/view_state.h"
#include "view/walk_output.h"

JwwWriterState QxJwwWriter;

void ResetJwwWriter() {
  JwwWriterState& w = QxJwwWriter;
  w.output = plat::fs::ReplacementFile();
  for (plat::fs::File& f : w.class_files) f.Close();
  w.choice = 3;
  w.version = 420;
  w.scale = 1;
  w.w2 = w.h2 = 0;
  w.running_index = -1;
  std::fill(std::begin(w.class_objects), std::end(w.class_objects), 0);
  std::fill(std::begin(w.class_tag), std::end(w.class_tag), 0);
  w.object_count = 0;
  w.count_position = 0;
  w.lines_in_output = false;
  w.lines_given_up = false;
  w.lines_start = 0;
  w.flushed_behind = 0;
  w.write_failed = false;
  w.write_errno = 0;
  w.work_file_failed = false;
  w.dimension_tail.clear();
  w.out_buffer.clear();
  for (jww::ArchiveSink& b : w.class_buffers) b.clear();
}

namespace {

constexpr const char* kWorkFileNames[kJwwWriteClassCount] = {
    "$J_LINE$.TMP", "$J_ARC$.TMP", "$J_POIN$.TMP", "$J_STR$.TMP", "$J_SOLI$.TMP", "$J_DIME$.TMP"};
constexpr const char* kClassNames[kJwwWriteClassCount] = {
    "CDataSen", "CDataEnko", "CDataTen", "CDataMoji", "CDataSolid", "CDataSunpou"};
// A class buffer is written to its work file once it holds this much.
constexpr size_t kFlushAt = 1 << 20;
// Head flags.
constexpr uint16_t kFlagDimensionLine = 0x2002;
constexpr uint16_t kFlagDimensionPoint = 0x0042;
constexpr uint16_t kFlagDimension = 0x2000;
constexpr uint16_t kFlagDimensionText = 0x4002;
constexpr uint16_t kFlagTextCode = 0x0020;
constexpr int16_t kOwnColourPen = 10;

JwwWriterState& W() {
  return QxJwwWriter;
}

// Undoes the writer's hold on the walk however the write ends.
struct WalkReset {
  ~WalkReset() {
    QxCulling.QxOutputMode = kOutputModeScreen;
    QxWalkOutputs.jww = nullptr;
  }
};

class JwwOutput : public JwwWalkOutput {
 public:
  void WriteJwwEntity(int kind, int mode) override { ::WriteJwwEntity(kind, mode); }
};

bool FromJw() {
  const int kind = QxRecordBuffers.header.source_kind;
  return kind == kSourceJwc || kind == kSourceJww;
}

double Round(double v) {
  return RoundToDecimals(ProgramSettings.s7WEK, v);
}
double PaperX(double x) {
  return x / W().scale - W().w2;
}
double PaperY(double y) {
  return y / W().scale - W().h2;
}

// The head every object begins with.
struct Head {
  int32_t curve = 0;
  uint8_t linetype = 1;
  int16_t pen = 1;
  int16_t pen_width = 0;
  int16_t layer = 0;
  int16_t group = 0;
  uint16_t flags = 0;
};

void PutHead(jww::ArchiveSink* s, const Head& h) {
  s->I32(h.curve);
  s->U8(h.linetype);
  s->I16(h.pen);
  if (W().version >= 351) s->I16(h.pen_width);
  s->I16(h.layer);
  s->I16(h.group);
  s->U16(h.flags);
}

// The Jw_cad colour code of the current record: the record's own Jw pen when it carries
// one; with the 255-colour choice the colour map's code of its AutoCAD colour; otherwise the
// Jw pen of that colour.
int16_t RecordPen(bool solid) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  if (e.jw_pen >= 1 && e.jw_pen <= 9) return static_cast<int16_t>(e.jw_pen);
  const int aci = JwRecordAci();
  if (W().choice == 4 && IsAciColour(aci)) return static_cast<int16_t>(AciToColourCode(aci));
  int pen = 1;
  uint32_t rgb = 0;
  AciToPenAndColour(aci, &pen, &rgb, {true, solid});
  pen = std::abs(pen);
  return static_cast<int16_t>(pen >= 1 && pen <= 9 ? pen : 1);
}

Head RecordHead(int cls) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  Head h;
  if (ProgramSettings.s75LK != 0 && (cls == kJwwWriteLine || cls == kJwwWriteArc) &&
      e.align_v > 100) {
    h.curve = e.align_v;
  }
  h.linetype = cls == kJwwWriteText ? 1 : JwRecordLinetype();
  h.pen = RecordPen(cls == kJwwWriteSolid);
  const int slot = JwSlotOfLayer(e.layer);
  h.layer = static_cast<int16_t>(slot % 16);
  h.group = static_cast<int16_t>(slot / 16);
  if (QxDimDraw.QxDimPartDrawing != 0) {
    if (cls == kJwwWriteLine) h.flags = kFlagDimensionLine;
    if (cls == kJwwWritePoint) h.flags = kFlagDimensionPoint;
  }
  if (cls == kJwwWriteDimension) h.flags = kFlagDimension;
  if (cls == kJwwWriteText && e.text_kind % 10 != 0) h.flags = kFlagTextCode;
  return h;
}

void PutLine(jww::ArchiveSink* s) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  s->F64(Round(PaperX(e.x1)));
  s->F64(Round(PaperY(e.y1)));
  s->F64(Round(PaperX(e.x2)));
  s->F64(Round(PaperY(e.y2)));
}

// Start and span of an arc in degrees, the start in the first turn and the span in
// (0, 360]; a negative radius turns the arc by half a turn.
void ArcAngles(double start, double end, bool negative_radius, double* out_start,
               double* out_span) {
  double span = end - start;
  if (span <= 0) span += 360 * (std::floor(-span / 360) + 1);
  start -= 360 * std::floor(start / 360);
  if (span == 0) span = 360;
  if (negative_radius) start += 180;
  if (span > 360) span -= 360 * std::ceil((span - 360) / 360);
  *out_start = start;
  *out_span = span;
}

bool PutArc(jww::ArchiveSink* s) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  if (!std::isfinite(e.radius) || !std::isfinite(e.start_angle) ||
      !std::isfinite(e.end_angle) || !std::isfinite(e.x2) || !std::isfinite(e.angle)) {
    return false;  // a damaged record: no angle could be settled
  }
  double start = 0, span = 0;
  ArcAngles(e.start_angle, e.end_angle, e.radius < 0, &start, &span);
  const double ratio = e.x2;
  s->F64(Round(PaperX(e.x1)));
  s->F64(Round(PaperY(e.y1)));
  s->F64(Round(std::fabs(e.radius / W().scale)));
  s->F64(start * kDegreesToRadians);
  s->F64(span * kDegreesToRadians);
  s->F64(ratio == 1.0 ? 0.0 : e.angle * kDegreesToRadians);
  s->F64(ratio);
  s->I32(span == 360 ? 1 : 0);
  return true;
}

void PutPoint(jww::ArchiveSink* s) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  s->F64(Round(PaperX(e.x1)));
  s->F64(Round(PaperY(e.y1)));
  s->I32(0);
}

// The first `n` bytes of `text` at most, cut on a character boundary.
std::string CutText(const std::string& text) {
  if (text.size() < kJwwLongText) return text;
  return text.substr(0, plat::text::SafeCutLength(text, kJwwTextCut));
}

// The text as Jw_cad reads it back unchanged; a text that grows by that stays below the
// length of the texts that are cut (cut on a character boundary as far as it needs).
std::string WrittenLiteralText(std::string text) {
  std::string written = LiteralJwText(text);
  while (written != text && written.size() >= kJwwLongText && !text.empty()) {
    text.resize(plat::text::SafeCutLength(text, text.size() - 1));
    written = LiteralJwText(text);
  }
  return written;
}

bool SingleByteOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text as written: full width and half-width alphanumerics as the view's toggles and the
// output options ask, for texts shorter than 255 bytes.
std::string ConvertedText(std::string text) {
  if (text.size() >= 255) return text;
  char converted[kWidthTextSize];
  if (QxViewDisplay.QxShowTextFullWidth != 0 || QxJwOutputOptions.TextHalfToFull != 0) {
    ToFullWidth(text.c_str(), converted);
    text = converted;
  }
  if (QxViewDisplay.QxShowTextHalfWidth != 0 || QxJwOutputOptions.TextFullToHalfAlnum != 0) {
    ToHalfWidthAlnum(text.c_str(), converted);
    text = converted;
  }
  return text;
}

struct TextFields {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t type = 0;
  double width = 0, height = 0, spacing = 0, angle = 0;
  std::string text;
};

void PutText(jww::ArchiveSink* s, const TextFields& t) {
  s->F64(t.x1);
  s->F64(t.y1);
  s->F64(t.x2);
  s->F64(t.y2);
  s->I32(t.type);
  s->F64(t.width);
  s->F64(t.height);
  s->F64(t.spacing);
  s->F64(t.angle);
  s->String(ProgramSettings.sNWJF);
  s->String(t.text);
}

// A text of the walk: type 5 and 9 from the entity buffer and the walk's text, type 20 from
// the dimension buffer. Sets `pen` for texts whose text type gives it.
TextFields TextOfRecord(int type, int16_t* pen) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDimRecord& d = QxRecordBuffers.dim;
  const QxDrawingHeader& hd = QxRecordBuffers.header;
  const bool from_dim = type == kEntDim;
  TextFields t;
  const double x = from_dim ? d.text_x : e.x1;
  const double y = from_dim ? d.text_y : e.y1;
  const double record_height = from_dim ? d.text_height : e.y2;
  double factor = from_dim ? d.text_spacing : e.width_factor;
  if (factor == 0) factor = 1.0;
  t.angle = from_dim ? d.text_angle : e.angle;
  std::string text = from_dim ? std::string(d.text, strnlen(d.text, sizeof d.text))
                              : QxTextDraw.text_buffer;
  text = ConvertedText(CutText(text));
  t.text = text;
  t.x1 = Round(PaperX(x));
  t.y1 = Round(PaperY(y));
  const double length = static_cast<double>(text.size());
  const int stored_type = e.pen_width % 1000;
  const auto& table = ProgramSettings.JwTextTypeTable;
  bool by_type = false;
  if (!from_dim && FromJw() && stored_type >= 1 && stored_type <= 10) {
    t.type = stored_type;
    t.width = hd.jw_text_width[stored_type - 1];
    t.height = hd.jw_text_height[stored_type - 1];
    t.spacing = hd.jw_text_spacing[stored_type - 1];
    by_type = true;
  } else if (ProgramSettings.s7WWS != 0) {
    const int k = std::clamp(TextTypeByWidth(record_height, W().scale), 1, 10);
    t.type = k;
    t.width = table[kJwTextWidth][k] / 10.0;
    t.height = table[kJwTextHeight][k] / 10.0;
    t.spacing = table[kJwTextSpacing][k] / 10.0;
    *pen = table[kJwTextPen][k];
    by_type = true;
  } else {
    t.type = 0;
    t.height = record_height / W().scale * QxDrawingMode.QxTextSizeFactor;
    t.width = t.height * factor;
    t.spacing = 0;
  }
  const double a = t.angle * kDegreesToRadians;
  const double run = by_type ? length * t.width + std::max(0.0, length - 1) * t.spacing
                             : length * t.height / 2 * factor;
  t.x2 = t.x1 + std::cos(a) * run;
  t.y2 = t.y1 + std::sin(a) * run;
  const bool stored = !from_dim && FromJw() && stored_type >= 1 && stored_type <= 10;
  if (!stored && !from_dim && e.text_kind % 10 != 0 && SingleByteOnly(text)) {
    t.spacing = t.height;
  }
  // A text without Jw_cad's codes is written so that they are not read into it ("^u" of a
  // DXF text raised the letter after it); texts with codes or spread fillers keep them.
  const int special = QxTextDraw.record_kind / 10 % 10;
  if (from_dim || (special != 1 && special != 2)) t.text = WrittenLiteralText(text);
  return t;
}

// The fields of the walk's collected dimension: its line and its text.
void PutDimension(jww::ArchiveSink* s, const Head& own) {
  const QxDimRecord& d = QxRecordBuffers.dim;
  PutHead(s, own);
  Head part = own;
  part.curve = 0;
  part.pen_width = 1;
  part.flags = kFlagDimensionLine;
  PutHead(s, part);
  s->F64(Round(PaperX(d.dim_x1)));
  s->F64(Round(PaperY(d.dim_y1)));
  s->F64(Round(PaperX(d.dim_x2)));
  s->F64(Round(PaperY(d.dim_y2)));
  part.flags = kFlagDimensionText;
  PutHead(s, part);
  TextFields t;
  const double factor = d.text_spacing != 0 ? d.text_spacing : 1.0;
  const double h = d.text_height / W().scale * QxDrawingMode.QxTextSizeFactor;
  t.text = std::string(d.text, strnlen(d.text, sizeof d.text));
  const double length = static_cast<double>(t.text.size());
  t.angle = d.text_angle;
  const double a = t.angle * kDegreesToRadians;
  t.x1 = Round(PaperX(d.text_x)) - std::cos(a) * length * h / 4 * factor;
  t.y1 = Round(PaperY(d.text_y)) - std::sin(a) * length * h / 4 * factor;
  t.x2 = t.x1 + std::cos(a) * length * h / 2 * factor;
  t.y2 = t.y1 + std::sin(a) * length * h / 2 * factor;
  t.width = h * factor;
  t.height = h;
  PutText(s, t);
  if (W().version >= 420) s->Raw(W().dimension_tail.data(), W().dimension_tail.size());
}

void PutSolid(jww::ArchiveSink* s, int16_t pen) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const double xs[4] = {e.x1, e.x2, e.x3, e.x4};
  const double ys[4] = {e.y1, e.y2, e.y3, e.y4};
  for (int k = 0; k < 4; ++k) {
    s->F64(Round(PaperX(xs[k])));
    s->F64(Round(PaperY(ys[k])));
  }
  if (pen == kOwnColourPen) {
    uint32_t rgb = static_cast<uint32_t>(e.align_v) & 0xFFFFFF;
    if (rgb == 0) {
      const int16_t by_pen = RecordPen(true);
      rgb = static_cast<uint32_t>(ProgramSettings.s7DC[by_pen >= 0 && by_pen <= 9 ? by_pen : 1]);
    }
    s->U32(rgb);
  }
}

// One object of `cls` into `s`: its head and its body. False when the record cannot be
// written (nothing was added then).
bool PutObject(jww::ArchiveSink* s, int cls, int type) {
  Head h = RecordHead(cls);
  const QxEntityRecord& e = QxRecordBuffers.entity;
  switch (cls) {
    case kJwwWriteLine:
      PutHead(s, h);
      PutLine(s);
      return true;
    case kJwwWriteArc: {
      const size_t mark = s->size();
      PutHead(s, h);
      if (PutArc(s)) return true;
      s->Truncate(mark);
      return false;
    }
    case kJwwWritePoint:
      PutHead(s, h);
      PutPoint(s);
      return true;
    case kJwwWriteText: {
      TextFields t = TextOfRecord(type, &h.pen);
      PutHead(s, h);
      PutText(s, t);
      return true;
    }
    case kJwwWriteSolid: {
      const bool white = (static_cast<uint32_t>(e.align_v) & 0xFFFFFF) == 0xFFFFFF;
      h.pen = white ? 2 : kOwnColourPen;
      PutHead(s, h);
      PutSolid(s, h.pen);
      return true;
    }
    case kJwwWriteDimension:
      PutDimension(s, h);
      return true;
    default:
      return false;
  }
}

int ClassOfType(int type) {
  switch (type) {
    case kEntLine: return kJwwWriteLine;
    case kEntCircle: return kJwwWriteArc;
    case kEntPoint: return kJwwWritePoint;
    case kEntText:
    case kEntLabelLayer:
    case kEntDim: return kJwwWriteText;
    case kEntDimBlock: return kJwwWriteDimension;
    case kEntSolid: return kJwwWriteSolid;
    default: return -1;
  }
}

// Marks the write failed, keeping the reason and place of its first failure.
void NoteWriteFailure(bool work_file) {
  JwwWriterState& w = W();
  if (!w.write_failed) {
    w.write_errno = errno;
    w.work_file_failed = work_file;
  }
  w.write_failed = true;
}

// The one message of a failed write: the output, and the reason of the first failure.
void ReportWriteFailure() {
  const JwwWriterState& w = W();
  const char* output = QxOutputTarget.QxOutputPath;
  if (w.work_file_failed) {
    char work[kMaxPath];
    RunFilePath(work, kWorkFileNames[0]);
    ShowWorkFileWriteFailure(output, work, w.write_errno, false);
  } else {
    ShowOutputWriteFailure(output, w.write_errno);
  }
}

bool FlushSink(jww::ArchiveSink* sink, FILE* f) {
  if (sink->size() == 0) return true;
  const bool ok = f != nullptr && std::fwrite(sink->data(), 1, sink->size(), f) == sink->size();
  sink->clear();
  if (!ok) NoteWriteFailure(f != W().output.get());
  return ok;
}

// The full buffer of class `cls` written out: the lines into the output, straight behind
// the introductions, from their first full buffer on (unless a class came after them);
// every other class into its work file.
void FlushClassBuffer(int cls) {
  JwwWriterState& w = W();
  jww::ArchiveSink& sink = w.class_buffers[cls];
  if (cls != kJwwWriteLine || w.lines_given_up) {
    FlushSink(&sink, w.class_files[cls].get());
    return;
  }
  FILE* out = w.output.get();
  if (!w.lines_in_output) {
    const off_t at = ftello(out);
    if (at < 0) {
      NoteWriteFailure(false);
      sink.clear();
      return;
    }
    w.lines_start = at;
    w.flushed_behind = at;
    w.lines_in_output = true;
  }
  if (!FlushSink(&sink, out)) return;
  const off_t written = ftello(out);
  // The disk writes beside the walk rather than in the commit's fsync after it.
  if (written >= 0 && written - w.flushed_behind >= plat::fs::ReplacementFile::kFlushBehindBytes) {
    w.output.FlushBehind();
    w.flushed_behind = written;
  }
}

// A class introduced after the lines went into the output: the lines written there move to
// the front of their work file (their buffer holds those that follow them), and the output
// ends with the introductions again, ready for the new one. The lines go to their work file
// for the rest of the write.
void TakeLinesBack() {
  JwwWriterState& w = W();
  w.lines_in_output = false;
  w.lines_given_up = true;
  if (w.write_failed) return;
  FILE* out = w.output.get();
  if (fseeko(out, w.lines_start, SEEK_SET) != 0) {
    NoteWriteFailure(false);
  } else if (!plat::fs::CopyStreamBytes(out, w.class_files[kJwwWriteLine].get(), -1)) {
    NoteWriteFailure(true);
  } else if (ftruncate(fileno(out), w.lines_start) != 0 ||
             fseeko(out, w.lines_start, SEEK_SET) != 0) {
    NoteWriteFailure(false);
  }
}

// Closes the class work files and removes them: a write leaves none behind.
void RemoveClassFiles() {
  for (int i = 0; i < kJwwWriteClassCount; ++i) {
    W().class_files[i].Close();
    char path[kMaxPath];
    RunFilePath(path, kWorkFileNames[i]);
    plat::fs::Remove(path);
  }
}

// Reads a shipped file of the program folder whole; false after "%s をオープンできない".
bool ReadProgramFile(const char* name, std::string* bytes) {
  char path[kMaxPath];
  ProgramFolderPath(path, name);
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  bytes->clear();
  bool ok = static_cast<bool>(f);
  if (ok) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes->append(buffer, n);
    ok = std::ferror(f.get()) == 0;
  }
  if (!ok) ShowErrorBox("%s をオープンできない", path);
  return ok;
}

template <typename T>
void PatchAt(std::string* bytes, size_t at, T value) {
  std::memcpy(bytes->data() + at, &value, sizeof value);
}

// The memo: the two memo parts of the central header joined by a blank; when both are
// empty and the option asks for it, the paper, scale and source file name. No blank goes
// after an empty second part, nor where the reader cut a long memo at its first part's
// end: either would make the memo grow by a blank on every JWW round trip.
std::string Memo(const QxDrawingHeader& h) {
  const std::string m1(h.jw_memo1, strnlen(h.jw_memo1, sizeof h.jw_memo1));
  const std::string m2(h.jw_memo2, strnlen(h.jw_memo2, sizeof h.jw_memo2));
  if (m2.empty() && !m1.empty()) return m1;
  if (!m1.empty() || !m2.empty()) {
    const std::string joined = m1 + m2;
    if (plat::text::SafeCutLength(joined, sizeof h.jw_memo1) == m1.size()) return joined;
    return m1 + " " + m2;
  }
  if (QxJwOutputOptions.FileCommentScalePaper == 0) return std::string();
  const plat::fs::PathParts source =
      plat::fs::SplitPath(std::string_view(h.source_path, strnlen(h.source_path, sizeof h.source_path)));
  const std::string paper(h.paper_name, strnlen(h.paper_name, sizeof h.paper_name));
  char text[512];
  if (W().scale < 1 && W().scale > 0) {
    std::snprintf(text, sizeof text, "%s S=%0.0f/1(%s%s)", paper.c_str(), 1 / W().scale,
                  std::string(source.name).c_str(), std::string(source.ext).c_str());
  } else {
    std::snprintf(text, sizeof text, "%s S=1/%0.0f(%s%s)", paper.c_str(), W().scale,
                  std::string(source.name).c_str(), std::string(source.ext).c_str());
  }
  return text;
}

// Group and layer states of the header.
struct States {
  int write_group = 0;
  int32_t group[16] = {};
  int32_t layer[256] = {};
};

States HeaderStates() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const JwLayerMapState& m = QxJwLayerMap;
  States s;
  if (FromJw()) {
    s.write_group = -1;
    for (int g = 0; g < 16; ++g) {
      if (s.write_group < 0 && h.jw_group_state[g] == 3) s.write_group = g;
    }
    if (s.write_group < 0) s.write_group = 0;
    for (int g = 0; g < 16; ++g) s.group[g] = std::min<int32_t>(h.jw_group_state[g], 3);
    for (int k = 0; k < 256; ++k) s.layer[k] = std::min<int32_t>(h.jw_layer_state[k], 3);
  } else {
    for (int g = 0; g < 16; ++g) {
      s.group[g] = 2;
      int write = -1;
      for (int l = 0; l < 16; ++l) {
        const int k = g * 16 + l;
        s.layer[k] = m.JwSlotHidden[k] != 0 ? 0 : m.JwSlotLocked[k] != 0 ? 1 : 2;
        if (write < 0 && s.layer[k] == 2) write = l;
      }
      s.layer[g * 16 + (write < 0 ? 0 : write)] = 3;
    }
  }
  for (int g = 0; g < 16; ++g) {
    if (s.group[g] == 3) s.group[g] = 2;
  }
  s.group[s.write_group] = 3;
  if (QxDrawingMode.QxDisplayMode == 1) {
    std::fill(std::begin(s.group), std::end(s.group), 2);
    std::fill(std::begin(s.layer), std::end(s.layer), 2);
  }
  return s;
}

}  // namespace

const char* JwwClassWorkFileName(int cls) {
  return cls >= 0 && cls < kJwwWriteClassCount ? kWorkFileNames[cls] : "";
}

int WriteJww() {
  JwwWriterState& w = W();
  const char* output = QxOutputTarget.QxOutputPath;
  w.output = plat::fs::ReplacementFile();
  if (!w.output.Open(output, "w+b")) {
    ShowOutputWriteFailure(output, errno);
    return -1;
  }
  const std::string central = DrawingFilePath();
  {
    DrawingFile f;
    QxDrawingHeader h;
    if (f.Open(central, "rb", &h) != DrawingFile::kOk) {
      ShowErrorBox("%s をオープンできない(dat_fp jww)", central.c_str());
      w.output.Discard();
      return -1;
    }
  }
  for (int i = 0; i < kJwwWriteClassCount; ++i) {
    char path[kMaxPath];
    RunFilePath(path, kWorkFileNames[i]);
    w.class_files[i] = plat::fs::File::Open(path, "wb");
    if (!w.class_files[i]) {
      ShowWorkFileWriteFailure(output, path, errno, false);
      RemoveClassFiles();
      w.output.Discard();
      return -1;
    }
  }
  return 0;
}

int WriteJwwHeader() {
  JwwWriterState& w = W();
  QxDrawingHeader& h = QxRecordBuffers.header;
  jww::ArchiveSink& s = w.out_buffer;
  const int paper_code = FitPaperAndScale(1);
  w.scale = h.scale > 0 ? h.scale : 1;
  w.w2 = h.paper_width / 2;
  w.h2 = h.paper_height / 2;

  s.Raw("JwwData.", 8);
  s.I32(w.version);
  s.String(Memo(h));
  s.I32(paper_code);

  QxJwLayerMap.JwLongLayerNames = 1;
  BuildJwLayerMap(0);
  const States st = HeaderStates();
  s.I32(st.write_group);
  const bool stored_scales = h.jw_group_scale[0] != 0;
  for (int g = 0; g < 16; ++g) {
    s.I32(st.group[g]);
    s.I32(0);  // write layer
    s.F64(stored_scales ? h.jw_group_scale[g] : w.scale);
    s.I32(0);  // protection
    for (int l = 0; l < 16; ++l) {
      s.I32(st.layer[g * 16 + l]);
      s.I32(0);
    }
  }
  for (int k = 0; k < 16; ++k) s.I32(0);
  s.I32(50150030);
  s.I32(10000000);
  s.I32(4100);
  s.I32(ProgramSettings.s7WWM != 0 ? 9673 : 9714);
  s.I32(ProgramSettings.s7WWM != 0 ? -101 : -100);
  s.F64(0.0);  // printer origin
  s.F64(0.0);
  s.F64(1.0);  // print scale
  s.I32(0);    // rotation
  s.I32(0);    // grid mode
  s.F64(15.0);
  s.F64(5.0);
  s.F64(5.0);
  s.F64(-w.w2);
  s.F64(-w.h2);
  for (const auto& name : QxJwLayerMap.JwLayerNameTable) s.String(std::string_view(name, strnlen(name, sizeof name)));
  for (const auto& name : QxJwLayerMap.JwGroupNameTable) s.String(std::string_view(name, strnlen(name, sizeof name)));

  if (!ReadProgramFile(kJwwDimensionTailFile, &w.dimension_tail)) return -1;
  std::string tmpl;
  if (!ReadProgramFile(JwwTemplateFileName(w.choice), &tmpl)) return -1;
  const JwwTemplateLayout l = JwwTemplateLayoutOf(w.version, w.choice == 4);
  char path[kMaxPath];
  if (w.dimension_tail.size() != kJwwDimensionTailSize) {
    ShowErrorBox("%s をオープンできない", ProgramFolderPath(path, kJwwDimensionTailFile));
    return -1;
  }
  // The template must be of this version: its text part lies 380 bytes before its end.
  if (tmpl.size() != static_cast<size_t>(l.size)) {
    ShowErrorBox("%s をオープンできない", ProgramFolderPath(path, JwwTemplateFileName(w.choice)));
    return -1;
  }
  if (l.points_in_mm >= 0 && ProgramSettings.s7WWP != 0) PatchAt<int32_t>(&tmpl, l.points_in_mm, 1);
  if (FromJw() || ProgramSettings.s7WWS != 0) {
    const auto& table = ProgramSettings.JwTextTypeTable;
    for (int t = 0; t < 10; ++t) {
      const size_t at = static_cast<size_t>(l.text_types) + 28 * t;
      if (ProgramSettings.s7WWS != 0) {
        PatchAt<double>(&tmpl, at, table[kJwTextWidth][t + 1] / 10.0);
        PatchAt<double>(&tmpl, at + 8, table[kJwTextHeight][t + 1] / 10.0);
        PatchAt<double>(&tmpl, at + 16, table[kJwTextSpacing][t + 1] / 10.0);
        PatchAt<int32_t>(&tmpl, at + 24, table[kJwTextPen][t + 1]);
      } else {
        PatchAt<double>(&tmpl, at, h.jw_text_width[t]);
        PatchAt<double>(&tmpl, at + 8, h.jw_text_height[t]);
        PatchAt<double>(&tmpl, at + 16, h.jw_text_spacing[t]);
        PatchAt<int32_t>(&tmpl, at + 24, h.jw_text_colour[t]);
      }
    }
  }
  for (int p = 0; p < 10; ++p) {
    PatchAt<int32_t>(&tmpl, l.screen_pens + 8 * p, ProgramSettings.s7DC[p]);
    PatchAt<int32_t>(&tmpl, l.screen_pens + 8 * p + 4, ProgramSettings.s7DW[p]);
  }
  for (int p = 1; p <= 9; ++p) {
    const size_t at = static_cast<size_t>(l.printer_pens) + 16 * (p - 1);
    PatchAt<int32_t>(&tmpl, at, ProgramSettings.s7WC[p]);
    PatchAt<int32_t>(&tmpl, at + 4, ProgramSettings.s7WW[p]);
    PatchAt<double>(&tmpl, at + 8, ProgramSettings.s7WP[p]);
  }
  s.Raw(tmpl.data(), tmpl.size());
  w.count_position = static_cast<int64_t>(s.size());
  for (int k = 0; k < 6; ++k) s.U8(0);
  FlushSink(&s, w.output.get());
  return w.write_failed ? -1 : 0;
}

void WriteJwwEntity(int type, int /*flag*/) {
  JwwWriterState& w = W();
  const int cls = ClassOfType(type);
  if (cls < 0) return;
  if (cls == kJwwWriteSolid && QxRecordBuffers.header.source_kind == kSourceJww) return;
  // A class's first object goes to the output with the class's introduction, every later
  // one to the class's file, which follows after all introductions with the class's tag.
  // The introduction and its object take two archive indexes. The object is put straight
  // behind its tag; one that cannot be written takes its tag back with it.
  const bool to_output = w.class_objects[cls] == 0;
  jww::ArchiveSink& sink = to_output ? w.out_buffer : w.class_buffers[cls];
  const size_t mark = sink.size();
  if (to_output) {
    sink.NewClass(kJwwWriterSchema, kClassNames[cls]);
  } else {
    sink.U8(w.class_tag[cls]);
    sink.U8(0x80);
  }
  if (!PutObject(&sink, cls, type)) {
    sink.Truncate(mark);
    return;
  }
  if (to_output) {
    w.running_index += 2;
    w.class_tag[cls] = static_cast<uint8_t>(w.running_index & 0xFF);
  }
  ++w.class_objects[cls];
  ++w.object_count;
  if (to_output) {
    if (w.lines_in_output) TakeLinesBack();
    FlushSink(&sink, w.output.get());
  } else if (sink.size() >= kFlushAt) {
    FlushClassBuffer(cls);
  }
}

int SaveAsJww(int report) {
  // A refit still due (a DXF drawing not yet drawn) chooses paper and scale anew; it comes
  // before the header is written, or the header kept the old paper under the moved drawing.
  CQxView().RunZoomAllChecks();
  JwwWriterState& w = W();
  ResetJwwWriter();
  w.choice = std::clamp<int>(QxJwOutputOptions.JwwVersion, 0, kJwwVersionChoices - 1);
  w.version = JwwVersionOfChoice(w.choice);
  if (WriteJww() != 0) return -1;
  auto fail = [&w] {
    RemoveClassFiles();
    w.output.Discard();
    return -1;
  };
  if (WriteJwwHeader() != 0) {
    if (w.write_failed) ReportWriteFailure();
    return fail();
  }
  w.running_index = -1;
  std::fill(std::begin(w.class_objects), std::end(w.class_objects), 0);
  std::fill(std::begin(w.class_tag), std::end(w.class_tag), 0);
  w.object_count = 0;
  {
    JwwOutput output;
    WalkReset reset;
    QxWalkOutputs.jww = &output;
    QxCulling.QxOutputMode = kOutputModeJww;
    CQxView view;
    view.RedrawAll(0);
  }
  // The class files joined behind the introductions, then the empty block list.
  // Lines written into the output end there with the rest of their buffer.
  for (int c = 0; c < kJwwWriteClassCount; ++c) {
    const bool in_output = c == kJwwWriteLine && w.lines_in_output;
    FlushSink(&w.class_buffers[c], in_output ? w.output.get() : w.class_files[c].get());
    if (w.class_files[c].Close() != 0) NoteWriteFailure(true);
  }
  const char* output = QxOutputTarget.QxOutputPath;
  for (int c = w.lines_in_output ? kJwwWriteArc : 0; c < kJwwWriteClassCount && !w.write_failed;
       ++c) {
    char path[kMaxPath];
    RunFilePath(path, kWorkFileNames[c]);
    plat::fs::File in = plat::fs::File::Open(path, "rb");
    if (!in) {
      NoteWriteFailure(true);
    } else if (!plat::fs::CopyStreamBytes(in.get(), w.output.get(), -1)) {
      NoteWriteFailure(false);
    }
  }
  const uint16_t no_blocks = 0;
  const uint16_t long_count = jww::kListDwordCount;
  const uint32_t count = static_cast<uint32_t>(std::min<int64_t>(w.object_count, UINT32_MAX));
  FILE* out = w.output.get();
  if (w.write_failed || std::fwrite(&no_blocks, 2, 1, out) != 1 ||
      std::fseek(out, static_cast<long>(w.count_position), SEEK_SET) != 0 ||
      std::fwrite(&long_count, 2, 1, out) != 1 || std::fwrite(&count, 4, 1, out) != 1 ||
      std::fflush(out) != 0) {
    if (!w.write_failed) NoteWriteFailure(false);
    ReportWriteFailure();
    return fail();
  }
  if (w.output.Commit() != 0) {
    NoteWriteFailure(false);
    ReportWriteFailure();
    return fail();
  }
  RemoveClassFiles();
  if (report != 0) ShowInfoBox("%sの名前で保存しました", output);
  lay_jwf(report);
  QxDrawingMode.QxDisplayMode = 0;
  return 0;
}
