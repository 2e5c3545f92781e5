#include "jwcad/jwc_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/write_failure.h"
#include "jwcad/jw_environment.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/layer_map.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/drawing_reader.h"
#include "store/output_shift.h"
#include "store/output_target.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"
#include "view/walk_output.h"

JwcWriterState QxJwcWriter;

void ResetJwcWriter() {
  QxJwcWriter = JwcWriterState{};
}

namespace {

constexpr const char* kWorkFileNames[kJwcWorkFileCount] = {
    "$J_HED$.TMP", "$J_LINE$.TMP", "$J_ARC$.TMP", "$J_STR$.TMP",
    "$J_STR2$.TMP", "$J_POIN$.TMP", "$J_LAY$.TMP"};
// The widest paper of JWC files: larger papers are written as this one at a larger scale.
constexpr double kJwcWidestPaper = 10000;

JwcWriterState& W() {
  return QxJwcWriter;
}

// The walk's output of mode 1: the primitives of this writer.
class JwcOutput : public JwcWalkOutput {
 public:
  int WriteJwcLine() override { return ::WriteJwcLine(); }
  int WriteJwcPoint() override { return ::WriteJwcPoint(); }
  int WriteJwcArc() override { return ::WriteJwcArc(); }
  int WriteJwcText(int kind, plat::gdi::ColorRef /*colour*/, double h, double a, double x,
                   double y, std::string_view text) override {
    return ::WriteJwcText(kind, h, a, x, y, text);
  }
};

// Takes the drawing's placement from the central file's header, for the reads of the
// write; false when the file cannot be opened.
bool BeginJwcPlacement() {
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(DrawingFilePath(), "rb", &h) != DrawingFile::kOk) return false;
  W().placement = BeginRecordPlacement(h, f);
  return true;
}

// Puts the header's half size back and ends the placement however the write ends.
struct OutputHeaderBack {
  ~OutputHeaderBack() {
    ShiftHeaderForOutput(0);
    W().placement = RecordPlacement();
  }
};

// Paper and scale of the file (FitPaperAndScale(1)) and the unit divisor. JWC files know no
// paper beyond 10 m: a larger paper is written as 10 m at a scale as many times larger,
// which keeps every record unit where it was.
void InitJwcWrite() {
  const int32_t dust_box = ProgramSettings.s74UT;
  QxJwcReference.header = {};
  ProgramSettings.s74UT = dust_box;
  W().lines = W().arcs = W().texts = W().points = 0;
  W().text_offset = 0;
  W().text_area_full = W().write_failed = false;
  W().write_errno = 0;
  QxDrawingHeader& h = QxRecordBuffers.header;
  int code = FitPaperAndScale(1);
  double scale = h.scale;
  std::string paper(h.paper_name, strnlen(h.paper_name, sizeof h.paper_name));
  double width = h.paper_width;
  if (code > kJwcLargestPaperCode || width > kJwcWidestPaper) {
    scale *= width / kJwcWidestPaper;
    width = kJwcWidestPaper;
    code = kJwcLargestPaperCode;
    paper = plat::text::Cp932Literal(JwcPaperOfCode(code).name_utf8);
  }
  W().scale = scale;
  W().paper_code = code;
  W().paper_name = paper;
  W().unit = scale * width / kJwcWrittenUnitsAcross;
}

void CloseWorkFiles() {
  for (plat::fs::File& f : W().files) f.Close();
}

// Closes the work files and removes them: a write leaves none behind.
void RemoveWorkFiles() {
  CloseWorkFiles();
  for (const char* name : kWorkFileNames) {
    char path[kMaxPath];
    RunFilePath(path, name);
    plat::fs::Remove(path);
  }
}

// The message of a work file that could not be written.
void ReportWorkFileFailure(int err) {
  char path[kMaxPath];
  RunFilePath(path, kWorkFileNames[0]);
  ShowWorkFileWriteFailure(QxOutputTarget.QxOutputPath, path, err, false);
}

bool OpenWorkFiles() {
  for (int i = 0; i < kJwcWorkFileCount; ++i) {
    char path[kMaxPath];
    RunFilePath(path, kWorkFileNames[i]);
    W().files[i] = plat::fs::File::Open(path, "wb");
    if (!W().files[i]) {
      ReportWorkFileFailure(errno);
      RemoveWorkFiles();
      return false;
    }
  }
  const std::string central = DrawingFilePath();
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(central, "rb", &h) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(str_fp)", central.c_str());
    RemoveWorkFiles();
    return false;
  }
  return true;
}

// Text records read at a time by make_str: its memory stays the same whatever the drawing.
constexpr int64_t kTextHeightChunk = 4096;

// The text heights (0.1 mm on paper, rounded) of a drawing's text records, each once, in
// the order first met: `with_text` of the texts that hold characters, `all` of every text.
// Whatever a step makes of the heights, the values it gives meet each other in the order
// of these lists, as they would in the records themselves.
struct MetHeights {
  std::vector<int> with_text, all;
};

void NoteHeight(int raw, std::vector<int>* met, std::unordered_set<int>* seen) {
  if (seen->insert(raw).second) met->push_back(raw);
}

// The heights of the BDA and ENT records of the central file. A section that cannot be
// read counts as holding no records.
void ReadTextHeights(DrawingFile& f, MetHeights* out) {
  std::unordered_set<int> seen_with_text, seen_all;
  std::vector<QxEntityRecord> chunk;
  for (QxSection section : {QxSection::kBda, QxSection::kEnt}) {
    const MetHeights before = *out;
    const auto seen_before = std::make_pair(seen_with_text, seen_all);
    const int64_t n = f.records(section);
    for (int64_t at = 0; at < n; at += kTextHeightChunk) {
      const int64_t count = std::min(kTextHeightChunk, n - at);
      chunk.resize(static_cast<size_t>(count));
      if (f.ReadRecords(section, at, count, chunk.data()) != 0) {
        *out = before;
        std::tie(seen_with_text, seen_all) = seen_before;
        break;
      }
      for (QxEntityRecord& e : chunk) {
        if (e.type != kEntText) continue;
        if (section == QxSection::kEnt) PlaceEntRecords(W().placement, &e, 1);
        if (!(e.y2 > 0)) continue;
        const double raw = std::round(e.y2 * 10 / W().scale);
        if (!std::isfinite(raw) || std::fabs(raw) > 1e9) continue;
        const int v = static_cast<int>(raw);
        if (e.text_len > 0) NoteHeight(v, &out->with_text, &seen_with_text);
        NoteHeight(v, &out->all, &seen_all);
      }
    }
  }
}

// The text heights a pass of make_str meets: step 1 as they are, others rounded down to
// multiples of the step. Keeps at most ten in the order met (an eleventh and later value
// takes the tenth place) and returns how many different ones it met.
int CollectTextHeights(const MetHeights& heights, int step, std::vector<int>* kept) {
  kept->clear();
  std::vector<int> met;
  const double factor = QxDrawingMode.QxTextSizeFactor;
  for (int v : step == 1 ? heights.with_text : heights.all) {
    v = v / step * step;
    if (factor != 1) v = static_cast<int>(std::round(v * factor));
    if (v < 1) v = 1;
    if (std::find(met.begin(), met.end(), v) != met.end()) continue;
    met.push_back(v);
    if (kept->size() < 10) {
      kept->push_back(v);
    } else {
      kept->back() = v;
    }
  }
  return static_cast<int>(met.size());
}

// The copy of the text types that make_str changes, put back after the write.
struct TextTypeCopy {
  int16_t rows[4][kJwcTextTypeCount];
};
TextTypeCopy g_saved_types;

constexpr int kTextRows[4] = {kJwTextPen, kJwTextWidth, kJwTextHeight, kJwTextSpacing};

void SaveTextTypes() {
  for (int r = 0; r < 4; ++r) {
    std::memcpy(g_saved_types.rows[r], ProgramSettings.JwTextTypeTable[kTextRows[r]],
                sizeof g_saved_types.rows[r]);
  }
}

void RestoreTextTypes() {
  for (int r = 0; r < 4; ++r) {
    std::memcpy(ProgramSettings.JwTextTypeTable[kTextRows[r]], g_saved_types.rows[r],
                sizeof g_saved_types.rows[r]);
  }
}

}  // namespace

void NoteJwcWorkFileFailure() {
  if (!W().write_failed) W().write_errno = errno;
  W().write_failed = true;
}

const char* JwcWorkFileName(int file) {
  return kWorkFileNames[file];
}

void make_str() {
  SaveTextTypes();
  const std::string central = DrawingFilePath();
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(central, "rb", &h) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(in make_str)", central.c_str());
    return;
  }
  MetHeights heights;
  ReadTextHeights(f, &heights);
  std::vector<int> kept;
  int met = CollectTextHeights(heights, 1, &kept);
  for (int step : {2, 3, 4, 5, 10, 20}) {
    if (met <= 10) break;
    met = CollectTextHeights(heights, step, &kept);
  }
  auto& t = ProgramSettings.JwTextTypeTable;
  for (size_t i = 0; i < kept.size(); ++i) {
    const auto v = static_cast<int16_t>(std::min(kept[i], 32767));
    t[kJwTextWidth][i + 1] = t[kJwTextHeight][i + 1] = v;
    t[kJwTextSpacing][i + 1] = 0;
  }
  SortJwcTextSizes();
}

int WriteJwc(int flag) {
  // A refit still due (a DXF drawing not yet drawn) moves the drawing; it comes first, so
  // that the placement taken back below is the whole of it.
  CQxView().RunZoomAllChecks();
  // The placement is taken back on the records as they are read (rewriting the central
  // file before the write and again after it would cost two passes over it).
  if (!BeginJwcPlacement() || ShiftHeaderForOutput(1) != 0) {
    W().placement = RecordPlacement();
    ShowErrorBox("%s をオープンできない(str_fp)", DrawingFilePath().c_str());
    ShowErrorBox("open error");
    return -1;
  }
  OutputHeaderBack header_back;
  InitJwcWrite();
  if (!OpenWorkFiles()) return -1;

  LoadJwcReferenceHeader();
  QxJwLayerMap.JwLongLayerNames = 0;  // JWC names are 8 bytes
  BuildJwLayerMap(0);
  const bool own_text_types = QxJwOutputOptions.JwcTextSizeMode == 0;
  if (own_text_types) make_str();

  JwcOutput output;
  QxWalkOutputs.jwc = &output;
  // A walk of the thumbnail sheet reads its own copy, which the placement never moved.
  if (QxDrawingMode.QxDisplayMode != 1) QxWalkOutputs.placement = &W().placement;
  QxCulling.QxOutputMode = kOutputModeJwc;
  {
    CQxView view;
    view.RedrawAll(0);
  }
  QxCulling.QxOutputMode = kOutputModeScreen;
  QxWalkOutputs.jwc = nullptr;
  QxWalkOutputs.placement = nullptr;

  int result = 0;
  if (W().text_area_full) {
    CloseWorkFiles();
    ShowErrorBox(
        "文字の合計が65535バイトを超えるため、JWCファイルに保存できません\n(%s)",
        QxOutputTarget.QxOutputPath);
    result = -1;
  } else if (!WriteJwcHeader() || !WriteJwcLayerNames() || W().write_failed) {
    if (!W().write_failed) NoteJwcWorkFileFailure();
    ReportWorkFileFailure(W().write_errno);
    result = -1;
  } else {
    result = JoinJwcFiles();
  }
  RemoveWorkFiles();
  if (own_text_types) RestoreTextTypes();
  if (result == 0 && flag != 0) {
    ShowInfoBox("%sの名前で保存しました", QxOutputTarget.QxOutputPath);
  }
  // The companion JWF with the layer colours and line types, when its option is on.
  if (result == 0) lay_jwf(flag);
  return result;
}
