// The PDF document: the page from the drawing walk, the objects around it, the picture
// objects, the cross-reference table and the trailer. A single document is written under
// a temporary name and put in place only when complete; a joined PDF's pages go to page
// files that pdf_joined.cpp puts together.
#include "export/pdf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/write_failure.h"
#include "export/pdf_document.h"
#include "export/zlib_files.h"
#include "platform/sys/sys.h"
#include "store/drawing_reader.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "view/qx_view.h"
#include "view/walk_output.h"

PdfWriterState QxPdfWriter;

void ResetPdfWriter() {
  QxPdfWriter = PdfWriterState{};
}

namespace {

constexpr double kPointsPerMm = 2.8346;

PdfWriterState& W() {
  return QxPdfWriter;
}

// The walk's output of mode 3: the primitives of the page content.
class PdfContentOutput : public PdfWalkOutput {
 public:
  void PdfLine() override { ::PdfLine(); }
  void PdfArc() override { ::PdfArc(); }
  void PdfFilledCircle() override { ::PdfFilledCircle(); }
  void PdfText(int kind, plat::gdi::ColorRef /*colour*/, double h, double a, double x, double y,
               std::string_view text) override {
    ::PdfText(kind, h, a, x, y, text);
  }
  void PdfSolid(plat::gdi::ColorRef colour) override { ::PdfSolid(colour); }
  void PdfPlaceImage() override { ::PdfPlaceImage(); }
};

// A work file of the run (in its private folder when it works beside another run).
std::string WorkPath(const char* name) {
  char path[kMaxPath];
  RunFilePath(path, name);
  return path;
}

// The stream buffer of the text work file: the primitives write many short lines.
constexpr size_t kWorkFileBuffer = 256 * 1024;
constexpr const char* kTextWork = "PdfStr.tmp";
constexpr const char* kPackedWork = "PdfZip.tmp";

void RemoveWorkFiles() {
  W().line_file.Close();
  W().text_file.Close();
  for (const char* name : {kTextWork, kPackedWork}) plat::fs::Remove(WorkPath(name));
}

// Removes the work files on every way out of a page.
struct WorkFilesGuard {
  ~WorkFilesGuard() { RemoveWorkFiles(); }
};

// A work file of the page could not be written: told as the failure of the PDF.
void ReportWorkFileFailure(int err) {
  ShowWorkFileWriteFailure(QxOutputTarget.QxOutputPath, WorkPath(kPackedWork).c_str(), err, false);
}

// Starts the page's content: the graphics are packed into PdfZip.tmp as the walk writes
// them (they are never held or written out unpacked), the texts gather in their work file
// until all graphics are written.
bool OpenWorkFiles(DeflatingFile* packed) {
  if (!packed->Open(WorkPath(kPackedWork).c_str())) {
    ReportWorkFileFailure(errno);
    return false;
  }
  W().line_file = packed->OpenStream();
  if (!W().line_file) {
    ReportWorkFileFailure(errno);
    return false;
  }
  W().text_file = plat::fs::File::Open(WorkPath(kTextWork), "wb");
  if (!W().text_file) {
    ReportWorkFileFailure(errno);
    return false;
  }
  std::setvbuf(W().text_file.get(), nullptr, _IOFBF, kWorkFileBuffer);
  return true;
}

// Page size and scale from the header (false when the header has no usable paper or scale).
bool SetPageSize(const QxDrawingHeader& h) {
  const bool portrait = h.portrait == 1;
  double width = h.paper_width, height = h.paper_height;
  switch (ProgramSettings.sPPSI) {
    case 1:
      width = portrait ? 210 : 297;
      height = portrait ? 297 : 210;
      break;
    case 2:
      width = portrait ? 297 : 420;
      height = portrait ? 420 : 297;
      break;
    default:
      break;
  }
  if (!(h.paper_width > 0) || !(height > 0) || !(h.scale > 0) || !(width < 1e7) ||
      !(height < 1e7) || !(h.scale < 1e12)) {
    return false;
  }
  const double fit = ProgramSettings.sPPSI == 0 ? 1.0 : width / h.paper_width;
  W().PdfPageSize[0] = width;
  W().PdfPageSize[1] = height;
  W().PdfPageScale = 1 / h.scale * kPointsPerMm * fit;
  return std::isfinite(W().PdfPageScale) && W().PdfPageScale > 0;
}

// Appends the texts to the graphics (the texts follow all graphics in the stream) and
// ends the packed content, PdfZip.tmp.
bool PackContent(DeflatingFile* packed) {
  plat::fs::File in = plat::fs::File::Open(WorkPath(kTextWork), "rb");
  if (!in) {
    ReportWorkFileFailure(errno);
    return false;
  }
  char block[64 * 1024];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, in.get());
    if (std::ferror(in.get())) {
      ReportWorkFileFailure(errno);
      return false;
    }
    if (const int r = packed->Append(block, got); r != 0) {
      if (r == kDeflateTargetFailed) ReportWorkFileFailure(errno);
      return false;
    }
    if (got < sizeof block) break;
  }
  const int r = packed->Finish();
  if (r == kDeflateTargetFailed) ReportWorkFileFailure(errno);
  return r == 0;
}

// Writes the image objects 15 onward and records their positions.
bool WriteImageObjects(FILE* out) {
  for (size_t i = 0; i < W().images.size(); ++i) {
    PdfImageRecord& r = W().images[i];
    int width = 0, height = 0, components = 0;
    // Read again as the page placed it; a file changed since then is not copied.
    std::vector<uint8_t> jpeg;
    if (!ReadJpegFile(r.path, &jpeg, &width, &height, &components) ||
        jpeg.size() != static_cast<size_t>(r.file_size)) {
      ShowErrorBox("%sを開けない", r.path);
      return false;
    }
    r.position = static_cast<int32_t>(Tell(out));
    PdfPutLine(out, "%d 0 obj", static_cast<int>(15 + i));
    PdfPutLine(out, "<<");
    PdfPutLine(out, "/Length %d", r.file_size);
    PdfPutLine(out, "/Filter [/DCTDecode ]");
    PdfPutLine(out, "/Type /XObject");
    PdfPutLine(out, "/Subtype /Image");
    // Grey and CMYK pictures keep their own colour space; DeviceRGB would misread them.
    PdfPutLine(out, "/ColorSpace /%s",
               components == 1 ? "DeviceGray" : components == 4 ? "DeviceCMYK" : "DeviceRGB");
    PdfPutLine(out, "/Width %d", r.pixel_width);
    PdfPutLine(out, "/Height %d", r.pixel_height);
    PdfPutLine(out, "/BitsPerComponent 8");
    PdfPutLine(out, "/Name /%s", r.resource);
    PdfPutLine(out, ">>");
    PdfPutLine(out, "stream");
    if (std::fwrite(jpeg.data(), 1, jpeg.size(), out) != jpeg.size()) {
      NotePdfWriteFailure();
      return false;
    }
    std::fputc('\n', out);
    PdfEndStream(out);
  }
  return true;
}

// The single document around the packed content: objects 1 to 13, the content, 14, the
// pictures, the table and the trailer.
int WriteSingleDocument() {
  const char* target = QxOutputTarget.QxOutputPath;
  plat::fs::ReplacementFile file;
  if (!file.Open(target, "wb")) {
    ShowOutputWriteFailure(target, errno);
    return -1;
  }
  FILE* out = file.get();
  PdfWriteHeaderObjects(out, TitleOfSource(QxRecordBuffers.header.source_path), false, 1);
  const std::string packed = WorkPath(kPackedWork);
  plat::fs::File in = plat::fs::File::Open(packed, "rb");
  int64_t length = 0;
  if (!in) {
    ShowErrorBox("%s を開けない", packed.c_str());
    return -1;
  }
  if (!CopyWholeFile(in.get(), out, &length)) {
    ShowOutputWriteFailure(target, errno);
    return -1;
  }
  W().PdfContentLength = length;
  PdfEndStream(out);
  const int64_t object14 = Tell(out);
  PdfPutLine(out, "14 0 obj");
  PdfPutLine(out, "[/PDF /TEXT]");
  PdfPutLine(out, "endobj");
  if (!WriteImageObjects(out)) {
    if (W().write_failed) ShowOutputWriteFailure(target, W().write_errno);
    return -1;
  }
  std::vector<int64_t> positions(W().PdfObjectOffsets + 1, W().PdfObjectOffsets + 14);
  positions.push_back(object14);
  for (const PdfImageRecord& r : W().images) positions.push_back(r.position);
  PdfWriteXrefAndTrailer(out, positions);
  RewriteLength(out, W().PdfLengthPosition, length);
  if (!W().write_failed && (std::ferror(out) || file.Commit() != 0)) NotePdfWriteFailure();
  if (W().write_failed) {
    ShowOutputWriteFailure(target, W().write_errno);
    return -1;
  }
  return 0;
}

// Runs the walk in output mode 3 into the work files.
void WalkPage() {
  PdfContentOutput output;
  QxWalkOutputs.pdf = &output;
  QxCulling.QxOutputMode = kOutputModePdf;
  {
    CQxView view;
    view.RedrawAll(0);
  }
  QxCulling.QxOutputMode = kOutputModeScreen;
  QxWalkOutputs.pdf = nullptr;
}

// One page: the walk, the packed content and the document or the page file.
int PdfWritePage() {
  // A refit still due (a DXF drawing not yet drawn) would otherwise come in the walk,
  // after the page size and scale were taken from the header it changes.
  CQxView().RunZoomAllChecks();
  const std::string central = DrawingFilePath();
  {
    DrawingFile f;
    if (f.Open(central, "rb", &QxRecordBuffers.header) != DrawingFile::kOk) {
      ShowErrorBox("%s をオープンできない(dat_fp)f_open", central.c_str());
      return -1;
    }
  }
  const QxDrawingHeader h = QxRecordBuffers.header;
  W().PdfContentLength = 0;
  W().PdfLengthPosition = 0;
  std::fill(std::begin(W().PdfObjectOffsets), std::end(W().PdfObjectOffsets), 0);
  W().images.clear();
  W().write_failed = false;
  W().write_errno = 0;
  W().source_kind = h.source_kind;
  if (!SetPageSize(h)) return -1;

  DeflatingFile packed;
  WorkFilesGuard guard;
  if (!OpenWorkFiles(&packed)) return -1;
  {
    // Whatever way the walk leaves, the queued lines are written before the files close.
    struct QueuedLinesGuard {
      QueuedLinesGuard() { PdfBeginQueuedLines(); }
      ~QueuedLinesGuard() { PdfEndQueuedLines(); }
    } queued;
    PdfStartPage();
    WalkPage();
  }
  if (W().line_file.Close() != 0 || W().text_file.Close() != 0) NotePdfWriteFailure();
  if (W().write_failed) {
    ReportWorkFileFailure(W().write_errno);
    return -1;
  }
  if (!PackContent(&packed)) return -1;
  QxRecordBuffers.header = h;
  return W().QxJoinedPdfMode != 0 ? WriteJoinedPage() : WriteSingleDocument();
}

}  // namespace

std::string TitleOfSource(const char* source_path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(source_path);
  return parts.name;
}

int SavePdf(int report) {
  char* target = QxOutputTarget.QxOutputPath;
  if (W().QxJoinedPdfMode == 0) {
    plat::fs::PathParts parts = plat::fs::SplitPath(target);
    if (!parts.name.empty()) {
      W().last_name = parts.name + parts.ext;
    } else if (!W().last_name.empty()) {
      const std::string path = parts.drive + parts.folder + W().last_name;
      if (path.size() < kMaxPath) std::snprintf(target, kMaxPath, "%s", path.c_str());
    }
  }
  W().QxPdaMode = ProgramSettings.sPPDA;
  const int32_t messages_before = QxMessages.MessageLogCount;
  const int result = PdfWritePage();
  if (result == 0 && report == 1 && W().QxJoinedPdfMode == 0) {
    const int others = QxRecordBuffers.header.image_count2;
    if (others > 0) {
      ShowInfoBox(
          "%sの名前で保存しました\n%d個の画像データは変換できませんでした。\n"
          "保存できる画像形式はＪＰＧのみです。",
          target, others);
    } else {
      ShowInfoBox("%sの名前で保存しました", target);
    }
  }
  // One message per failure: a failure that was told already is not told again.
  if (result != 0 && QxMessages.MessageLogCount == messages_before) {
    ShowErrorBox("%sを作成できませんでした", target);
  }
  QxCulling.QxOutputMode = kOutputModeScreen;
  return result;
}
