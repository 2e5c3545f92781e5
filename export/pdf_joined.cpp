// The joined PDF: every drawing of a run as one page of a single document, with one
// outline entry per page titled with the drawing's file name. Each page goes into a page
// file of the work folder; FinishConcatenatedPdf writes the head, copies the page files in
// order and adds the outline entries, the table and the trailer. The objects are numbered
// from the pages actually written, so a drawing the run skipped leaves no reference behind.
#include <cerrno>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/write_failure.h"
#include "export/pdf_document.h"
#include "export/pdf_writer.h"
#include "platform/fs/fs.h"
#include "store/record_buffers.h"

namespace {

constexpr double kPointsPerMm = 2.8346;

PdfWriterState& W() {
  return QxPdfWriter;
}

std::string PageFilePath(int k) {
  char path[kMaxPath];
  RunFilePath(path, JoinedPageFileName(k).c_str());
  return path;
}

// The joined document's path: the folder and name given at the start, ".PDF" when the
// name's extension is shorter than two characters.
std::string JoinedTarget() {
  std::string folder = W().QxJoinedPdfFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string name = W().QxJoinedPdfName;
  if (plat::fs::SplitPath(name).ext.size() < 2) name += ".PDF";
  return folder + name;
}

void RemovePageFiles() {
  for (size_t k = 1; k <= W().joined_pages.size(); ++k) plat::fs::Remove(PageFilePath(static_cast<int>(k)));
}

// The page object of the page file and the head of its content object.
void PdfWritePageObject(FILE* out, int64_t* content_offset) {
  const int n = W().QxJoinedObjectCounter;
  PdfPutLine(out, "%d 0 obj", n);
  PdfPutLine(out, "<<");
  PdfPutLine(out, "/Type /Page");
  PdfPutLine(out, "/Parent 4 0 R");
  PdfPutLine(out, "/MediaBox [0 0 %0.2f %0.2f]", W().PdfPageSize[0] * kPointsPerMm,
             W().PdfPageSize[1] * kPointsPerMm);
  PdfPutLine(out, "/Contents %d 0 R", n + 1);
  for (const char* line : {"/Resources <<", "/Font <<", "/F0 5  0 R", "/F1 6  0 R",
                           "/F2 9  0 R", ">>", ">>", ">>", "endobj"}) {
    PdfPutLine(out, "%s", line);
  }
  *content_offset = Tell(out);
  PdfWriteContentHead(out, n + 1);
}

}  // namespace

std::string JoinedPageFileName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "len_%04d.tmp", k);
  return name;
}

void StartConcatenatedPdf(int jobs, const char* folder, const char* name) {
  RemovePageFiles();
  PdfWriterState& w = W();
  w.QxJoinedPdfMode = 1;
  w.QxJoinedPageCount = jobs;
  w.QxJoinedPageIndex = 0;
  w.QxJoinedObjectCounter = 12;
  w.joined_pages.clear();
  std::snprintf(w.QxJoinedPdfFolder, kMaxPath, "%s", folder);
  std::snprintf(w.QxJoinedPdfName, kMaxPath, "%s", name);
}

int WriteJoinedPage() {
  PdfWriterState& w = W();
  const int k = w.QxJoinedPageIndex + 1;
  const std::string path = PageFilePath(k);
  plat::fs::Remove(path);
  plat::fs::File out = plat::fs::File::Open(path, "wb");
  if (!out) {
    ShowWorkFileWriteFailure(JoinedTarget().c_str(), path.c_str(), errno, false);
    return -1;
  }
  int64_t content_offset = 0;
  PdfWritePageObject(out.get(), &content_offset);
  char packed[kMaxPath];
  RunFilePath(packed, "PdfZip.tmp");
  plat::fs::File in = plat::fs::File::Open(packed, "rb");
  int64_t length = 0;
  bool ok = in && CopyWholeFile(in.get(), out.get(), &length);
  if (!ok) NotePdfWriteFailure();
  if (ok) {
    PdfEndStream(out.get());
    RewriteLength(out.get(), w.PdfLengthPosition, length);
  }
  if (!w.write_failed && out.Close() != 0) NotePdfWriteFailure();
  if (w.write_failed) {
    out.Close();
    plat::fs::Remove(path);
    ShowWorkFileWriteFailure(JoinedTarget().c_str(), path.c_str(), w.write_errno, false);
    return -1;
  }
  PdfJoinedPage page;
  const char* source = QxRecordBuffers.header.source_path;
  page.source_path.assign(source, strnlen(source, sizeof QxRecordBuffers.header.source_path));
  page.content_offset = content_offset;
  w.joined_pages.push_back(page);
  w.QxJoinedPageIndex = k;
  w.QxJoinedObjectCounter += 2;
  return 0;
}

int FinishConcatenatedPdf() {
  PdfWriterState& w = W();
  const std::string target = JoinedTarget();
  w.QxJoinedPdfMode = 0;
  if (target.size() >= kMaxPath) {
    ShowOutputWriteFailure(target.c_str(), ENAMETOOLONG);
    RemovePageFiles();
    return -1;
  }
  std::snprintf(w.QxJoinedPdfName, kMaxPath, "%s", target.c_str());
  const int pages = static_cast<int>(w.joined_pages.size());
  if (pages == 0) {
    ShowErrorBox("%s を作成できません", target.c_str());
    return -1;
  }
  plat::fs::ReplacementFile file;
  if (!file.Open(target, "wb")) {
    ShowOutputWriteFailure(target.c_str(), errno);
    RemovePageFiles();
    return -1;
  }
  FILE* out = file.get();
  w.write_failed = false;
  w.write_errno = 0;
  PdfWriteHeaderObjects(out, std::string(), true, pages);
  bool ok = true;
  for (int k = 1; k <= pages && ok; ++k) {
    PdfJoinedPage& page = w.joined_pages[static_cast<size_t>(k - 1)];
    page.position = Tell(out);
    plat::fs::File in = plat::fs::File::Open(PageFilePath(k), "rb");
    ok = in && CopyWholeFile(in.get(), out, nullptr);
    if (!ok) NotePdfWriteFailure();
  }
  std::vector<int64_t> positions(w.PdfObjectOffsets + 1, w.PdfObjectOffsets + 12);
  for (const PdfJoinedPage& page : w.joined_pages) {
    positions.push_back(page.position);
    positions.push_back(page.position + page.content_offset);
  }
  for (int i = 0; i < pages && ok; ++i) {
    const int n = 12 + 2 * pages + i;
    positions.push_back(Tell(out));
    std::string title = TitleOfSource(w.joined_pages[static_cast<size_t>(i)].source_path.c_str());
    const std::string hex = PdfUtf16Hex(title);
    PdfPutLine(out, "%d 0 obj", n);
    PdfPutLine(out, "<<");
    PdfPutLine(out, "/Parent 2 0 R");
    PdfPutLine(out, "/Dest [ %d 0 R /XYZ null 842 null ]", 12 + 2 * i);
    PdfPutLine(out, "/Title <%s>", hex.c_str());
    if (i > 0) PdfPutLine(out, "/Prev %d 0 R", n - 1);
    if (i < pages - 1) PdfPutLine(out, "/Next %d 0 R", n + 1);
    PdfPutLine(out, "/Count 0");
    PdfPutLine(out, ">>");
    PdfPutLine(out, "endobj");
  }
  if (ok) PdfWriteXrefAndTrailer(out, positions);
  RemovePageFiles();
  w.joined_pages.clear();
  if (!w.write_failed && (std::ferror(out) || file.Commit() != 0)) NotePdfWriteFailure();
  if (w.write_failed) {
    ShowOutputWriteFailure(target.c_str(), w.write_errno);
    return -1;
  }
  return 0;
}
