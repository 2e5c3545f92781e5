// The PDF writer: the drawing of the central file as a one-page PDF 1.3 document, or as one
// page of a joined PDF (one page per drawing, with an outline entry each). No PDF library:
// the objects, the cross-reference table and the trailer are written as text, with CR LF
// line ends and every number in the C locale. The page content comes from the drawing walk
// in output mode 3, whose primitives (PdfWalkOutput) write content operators into work
// files; the content is packed by DeflateFile. JPEG pictures become image XObjects.
//
// Objects of a single document: 1 catalog, 2 outline root, 3 document information, 4 page
// tree, 5 font F0 (Helvetica), 6-8 font F1 (Japanese, horizontal) with its descendant and
// descriptor, 9-11 font F2 (vertical), 12 the page, 13 its content, 14 the procedure set,
// 15 onward one per JPEG picture. The Japanese fonts name a system font and the 90ms-RKSJ
// CMaps; the texts are their CP932 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/folders.h"  // kMaxPath
#include "platform/fs/fs.h"
#include "platform/gdi/gdi_types.h"

#pragma pack(push, 1)
// PdfImageRecord, 2072 bytes: one placed JPEG picture.
//
// | offset | size | field
// |      0 |    4 | size of the JPEG file in bytes (the image stream length)
// |      4 |    4 | displayed width in drawing units, truncated
// |      8 |    4 | displayed height in drawing units, truncated
// |     12 |    4 | pixel width
// |     16 |    4 | pixel height
// |     20 | 1024 | path of the JPEG file (CP932)
// |   1044 | 1024 | image resource name: file name and extension as upper-case hex digits
// |   2068 |    4 | file position of the image object in the PDF
struct PdfImageRecord {
  int32_t file_size;
  int32_t shown_width;
  int32_t shown_height;
  int32_t pixel_width;
  int32_t pixel_height;
  char path[1024];
  char resource[1024];
  int32_t position;
};
#pragma pack(pop)
static_assert(sizeof(PdfImageRecord) == 2072);
static_assert(offsetof(PdfImageRecord, path) == 20);
static_assert(offsetof(PdfImageRecord, resource) == 1044);
static_assert(offsetof(PdfImageRecord, position) == 2068);

// What the change memories of the page content last wrote (reset for every page).
inline constexpr int kPdfKindNone = 0;
struct PdfStyleMemory {
  int last_kind = kPdfKindNone;  // 1 line, 2 arc, 3 point dot, 5 text, 8 solid, 15 picture
  uint32_t last_stroke = 7;
  uint32_t last_fill = 7;
  uint32_t last_text = 7;
  int last_linetype = -1;  // none
};

// One page of a joined PDF as its page file holds it.
struct PdfJoinedPage {
  std::string source_path;     // CP932, the drawing the page shows (its outline title)
  int64_t position = 0;        // of the page object in the joined PDF
  int64_t content_offset = 0;  // of the content object from the page object
};

struct PdfWriterState {
  int32_t QxPdaMode = 0;        // handheld mode, PPDA when the PDF was started
  int32_t QxJoinedPdfMode = 0;  // 1 while a joined PDF is built
  double PdfPageSize[2] = {0, 0};  // page width and height, mm
  double PdfPageScale = 1;         // points per drawing unit
  int64_t PdfContentLength = 0;
  int64_t PdfLengthPosition = 0;
  int64_t PdfObjectOffsets[15] = {};
  int32_t source_kind = 0;  // of the drawing on the page
  PdfStyleMemory style;
  std::string PdfDashTable[10];  // dash operators by linetype code 1-9
  // The content of the page: the graphics (a stream packed into PdfZip.tmp as it is
  // written) and the texts' work file.
  plat::fs::File line_file, text_file;
  bool write_failed = false;           // a work file or the output could not be written
  int write_errno = 0;                 // the system's reason of the first failed write
  std::vector<PdfImageRecord> images;  // the JPEG pictures placed on the page, one per file
  std::string last_name;  // file name and extension of the previous PDF of the run
  // Joined PDF.
  int32_t QxJoinedPageCount = 0;      // jobs of the run
  int32_t QxJoinedPageIndex = 0;      // pages written so far
  int32_t QxJoinedObjectCounter = 12;  // number of the next page object
  char QxJoinedPdfFolder[kMaxPath] = {};
  char QxJoinedPdfName[kMaxPath] = {};
  std::vector<PdfJoinedPage> joined_pages;  // the pages written, in order
};
extern PdfWriterState QxPdfWriter;
void ResetPdfWriter();

// Writes the PDF named by QxOutputPath (a path without a file name takes the name of the
// previous PDF of the run), or the next page of a joined PDF while QxJoinedPdfMode is set.
// report 1 shows the saved message. 0, or -1 after one message (a failed write names the
// output and the reason, others end with "%sを作成できませんでした"): the file is
// written under a temporary name and put in place only when complete, so a failure leaves
// an existing file of that name as it was.
int SavePdf(int report);

// Starts a joined PDF of at most `jobs` drawings in folder + name (both CP932).
void StartConcatenatedPdf(int jobs, const char* folder, const char* name);
// Writes the joined document of the pages written since StartConcatenatedPdf and ends the
// joined mode; the name gets ".PDF" when its extension is shorter than two characters, and
// QxJoinedPdfName becomes the full path. 0, or -1 after "%s を作成できません" (also when no
// page was written); nothing is left half-written.
int FinishConcatenatedPdf();

// The page-file name of joined page k (1-based): "len_0012.tmp".
std::string JoinedPageFileName(int k);

// --- The page content (pdf_content.cpp).

// Formats in the C locale (whatever the user's locale).
std::string PdfFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, appended to `out`.
void PdfAppend(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes a formatted line with CR LF into `f`; a failed write marks QxPdfWriter.write_failed.
void PdfPutLine(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
// While a page is walked, the lines PdfPutLine writes into the page's work files
// (QxPdfWriter.line_file and text_file) are formatted behind the walk, on threads of their
// own, and reach the files in their order. PdfEndQueuedLines writes what is still queued,
// before the files are closed; a failed write marks QxPdfWriter.write_failed.
void PdfBeginQueuedLines();
void PdfEndQueuedLines();
// Marks a write failed (QxPdfWriter.write_failed), keeping the reason of the first failure.
void NotePdfWriteFailure();

// Page start: resets the memories, builds the dash table and writes the initial state.
void PdfStartPage();
// The dash operator of a linetype code (outside 1-9: continuous).
const std::string& PdfDashOperator(int code);
// The RGB components (0-255, by brightness VMEX) a colour number is written with.
void PdfElementColour(int colour, int out[3]);
double PdfLineWidth();
double PdfPointRadius();
bool PdfIsAuxiliaryLine(bool solid = false);
// The bytes of a text as upper-case hex digits, two per byte.
std::string PdfHexText(std::string_view text);

// The primitives of output mode 3 on the current record.
void PdfLine();
void PdfArc();
void PdfFilledCircle();
void PdfText(int kind, double height, double angle, double x, double y, std::string_view text);
void PdfSolid(plat::gdi::ColorRef colour);
void PdfPlaceImage();

// Pixel size and colour components of a JPEG from its frame header; false when the bytes
// are no JPEG that a PDF reader can show.
bool ReadJpegFrame(std::span<const uint8_t> jpeg, int* width, int* height, int* components);

// The bytes of the JPEG file a drawing names at `path`, read as the view reads pictures (a
// regular file only, opened without blocking, within the picture size limit), with its
// frame; false when it cannot be read or is no JPEG a PDF reader can show.
bool ReadJpegFile(const char* path, std::vector<uint8_t>* bytes, int* width, int* height,
                  int* components);
