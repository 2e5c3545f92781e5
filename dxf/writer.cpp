#include "dxf/writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/stroke_font.h"
#include "core/write_failure.h"
#include "dxf/header_templates.h"
#include "dxf/writer_handle_seed.h"
#include "dxf/writer_output.h"
#include "dxf/writer_sections.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/insert_transform.h"
#include "store/output_shift.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

constexpr int kMaxTrimDecimals = 12;

// Dialect of a template DXF style; a damaged style byte writes the generic dialect.
int32_t DialectOf(uint8_t dxf_style) {
  switch (dxf_style) {
    case kDxfStyleR12:
      return kDxfR12;
    case kDxfStyleR13:
      return kDxfR13;
    case kDxfStyle2000:
      return kDxf2000;
    default:
      return kDxfGeneric;
  }
}

bool OpenCentralStream(DrawingFile* file, const std::string& path, const char* tag,
                       QxDrawingHeader* header) {
  const DrawingFile::Result r = file->Open(path, "rb", header);
  if (r == DrawingFile::kOk) return true;
  ReportDrawingFileOpenError(path.c_str(), tag, *file, r);
  return false;
}

// A failed write of `written`: the output itself, or, for a DWG output, the DXF that the
// converter was to read (a work file), told as the DWG's failure.
void ReportWriteFailure(const char* written, int err) {
  if (QxTemplateStore.DwgOutputMode != 0) {
    ShowWorkFileWriteFailure(QxOutputTarget.QxOutputPath, written, err, false);
  } else {
    ShowOutputWriteFailure(written, err);
  }
}

void FillLinetypeNames() {
  auto set = [](int i, const char* name) {
    std::strncpy(QxDxfWriter.DxfLinetypeNames[i], name, kDxfLinetypeNameSize - 1);
    QxDxfWriter.DxfLinetypeNames[i][kDxfLinetypeNameSize - 1] = '\0';
  };
  set(0, "BYLAYER");
  for (int i = 0; i < 9; ++i) set(i + 1, ProgramSettings.s6LN[i]);
  set(10, "ZIGZAG");
}

// The settings a write changes for its duration, put back on every way out.
class KeptSettings {
 public:
  KeptSettings() {
    std::memcpy(dim_, ProgramSettings.s6DIM, sizeof dim_);
    pen_colours_ = ProgramSettings.s75CF;
  }
  ~KeptSettings() {
    std::memcpy(ProgramSettings.s6DIM, dim_, sizeof dim_);
    ProgramSettings.s75CF = pen_colours_;
  }
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  char dim_[sizeof ProgramSettings.s6DIM];
  int32_t pen_colours_;
};

void WriteSections() {
  WriteDxfHeaderSection();
  WriteDxfTablesSection();
  WriteDxfBlocksSection();
  WriteDxfEntitiesSection();
  WriteDxfObjectsSection();
  WriteDxfEof();
}

}  // namespace

double TrimDxfDecimals(double value) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (QxRecordBuffers.header.source_kind != kSourceJwc && t.round_every_source != 1) {
    return value;
  }
  if (!std::isfinite(value)) return value;
  const int decimals = std::clamp(t.decimals_minus_2 + 2, 0, kMaxTrimDecimals);
  char buf[400];
  auto printed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (printed.ec != std::errc()) return value;
  double cut = value;
  std::from_chars(buf, printed.ptr, cut, std::chars_format::fixed);
  return cut;
}

int OpenDxfWriterFiles(const char* output_path) {
  CloseDxfWriterStreams();
  const std::string central =
      DrawingFilePath(QxDrawingMode.QxDisplayMode == 1 ? kThumbnailFileName : kDrawingFileName);
  QxDrawingHeader scratch;
  DxfWriterState& w = QxDxfWriter;
  if (!OpenCentralStream(&w.LayerFile, central, "LAY_fp", &scratch) ||
      !OpenCentralStream(&w.EntityFile, central, "dat_fp", &scratch) ||
      !OpenCentralStream(&w.BlockFile, central, "bro2_fp", &scratch) ||
      !OpenCentralStream(&w.StringFile, central, "str2_fp", &scratch)) {
    CloseDxfWriterStreams();
    return -1;
  }
  if (DxfTemplateVariantForWrite() == kTemplateStroke) {
    // A damaged font file is refused like a missing one.
    if (OpenStrokeFont() != 0) {
      ShowInfoBox("%s\nをオープンできない", QxStrokeFont.path);
      return -1;
    }
  }
  // Read and write: a handle seed that needs more digits copies the file anew.
  if (!w.Output.Open(output_path, "w+b")) {
    ReportWriteFailure(output_path, errno);
    return -1;
  }
  w.OutputPath = output_path;
  StartDxfOutput(w.Output.get());
  // The header of the central file, once, into the shared header buffer.
  QxRecordBuffers.header = scratch;
  return 0;
}

int WriteDxfFile(int flag) {
  ProgramSettingsState& s = ProgramSettings;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  KeptSettings kept;
  if ((t.correct_text_size != 0 && t.mtext_ms_gothic != 0) || t.dtext_ms_gothic_by_height != 0 ||
      t.dtext_ms_gothic_by_width != 0) {
    std::memcpy(s.s6DIM, s.s6SGT, std::min(sizeof s.s6DIM, sizeof s.s6SGT));
    s.s6DIM[sizeof s.s6DIM - 1] = '\0';
  }
  // The DXF of a DWG output goes where the converter reads it; the caller's path stays.
  const std::string output_path = QxTemplateStore.DwgOutputMode != 0
                                      ? std::string(s.DwgStagingDxfPath)
                                      : std::string(QxOutputTarget.QxOutputPath);
  s.s75CF = t.save_colour_fix;

  ResetDxfWriterState();
  QxCulling.CullingEnabled = 1;
  QxDxfWriter.DxfOutputVersion = DialectOf(t.dxf_style);
  QxDxfWriter.LastLayerNumber = -9999;
  QxDxfWriter.DxfDimArrowHandle = t.point_mode == 2 ? kDxfCircleBlockHandle : kDxfDotBlockHandle;
  const int32_t version = QxDxfWriter.DxfOutputVersion;

  // The drawing's placement on the paper is taken back on the records as they are read
  // (rewriting the central file before and after would cost two passes over it).
  const bool shifted = ShiftHeaderForOutput(1) == 0;
  int result = OpenDxfWriterFiles(output_path.c_str());
  if (result == 0) {
    QxDrawingHeader& h = QxRecordBuffers.header;
    QxDxfWriter.Placement = BeginRecordPlacement(h, QxDxfWriter.EntityFile);
    const double kept_scale = h.scale;
    if (s.s6DSA != 0) h.scale = s.s6DSA;
    FillLinetypeNames();
    QxDxfWriter.DxfLineweightGroup.clear();
    WriteSections();
    if (FinishDxfHandleSeed() != 0 || !FlushDxfOutput() || QxDxfWriter.Output.Commit() != 0) {
      ReportWriteFailure(output_path.c_str(),
                         QxDxfWriter.OutputFailed ? QxDxfWriter.OutputErrno : errno);
      result = -1;
    }
    h.scale = kept_scale;
  }
  if (result == 0 && flag == 1) {
    const char* shown = QxOutputTarget.QxOutputPath;
    if (QxInsertTransform.QxMirroredTextSeen != 0 && version > 12 &&
        QxRecordBuffers.header.source_kind == kSourceJww) {
      ShowInfoBox(
          "変換前のJWWファイル内に文字列を含むブロック\n\n鏡像挿入があるためブロック分解して保存"
          "しました。\n\n(鏡文字になる状態を回避するため)\n\n\n保存名 %s",
          shown);
    } else {
      ShowInfoBox("%sの名前で保存しました", shown);
    }
  }
  QxInsertTransform.QxMirroredTextSeen = 0;
  ResetDxfWriterState();
  if (shifted) ShiftHeaderForOutput(0);
  return result;
}
