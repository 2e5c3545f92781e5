/*
 * Writes the fixed skeleton that a single drawing's PDF and a joined PDF share, while their
 * writers add the page content around it. PdfWriteHeaderObjects must come first, since it emits
 * the numbered objects in order and notes each offset in QxPdfWriter, from which the callers build
 * the list for the cross-reference table. Object numbers are agreed by convention, so references
 * to later objects are written before those exist. A stream's length is likewise unknown at first
 * and is patched in afterwards through PdfLengthPosition.
 */
#include "export/pdf_document.h"

#include <cstring>
#include <ctime>

#include "core/settings.h"
#include "core/text_utils.h"
#include "export/pdf_writer.h"
#include "platform/sys/sys.h"

namespace {

// PDF measures in 1/72 inch, so this is about 72 / 25.4. A 210 x 297 mm page gives a MediaBox of
// 595.27 x 841.88. The writer scales the drawing by the same factor, so both must change together.
constexpr double kPointsPerMm = 2.8346;
// The version banner the document information names as its producer.
constexpr const char* kProducer = "Ordavin Version 1.000";


void Begin(FILE* out, int object) {
  // The offset is taken before the "obj" line because the cross-reference table must point at the
  // object number itself.
  QxPdfWriter.PdfObjectOffsets[object] = Tell(out);
  PdfPutLine(out, "%d 0 obj", object);
  PdfPutLine(out, "<<");
}

void End(FILE* out) {
  PdfPutLine(out, ">>");
  PdfPutLine(out, "endobj");
}

void Lines(FILE* out, std::initializer_list<const char*> lines) {
  for (const char* line : lines) PdfPutLine(out, "%s", line);
}

}  // namespace

std::string PdfUtf16Hex(const std::string& text) {
  // The conversion works in place, so the buffer is sized for the hex result rather than the
  // input: 10 bytes of text get 96.
  std::vector<char> buffer(text.size() * 8 + 16, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  if (TextToUtf16Hex(buffer.data(), buffer.size()) == 0) return "FFFE";
  return buffer.data();
}

int64_t Tell(FILE* f) {
  return static_cast<int64_t>(ftello(f));
}

bool CopyWholeFile(FILE* from, FILE* to, int64_t* copied) {
  char block[64 * 1024];
  int64_t total = 0;
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, from);
    if (got > 0 && std::fwrite(block, 1, got, to) != got) return false;
    total += static_cast<int64_t>(got);
    // A short block means end of file or a read error; ferror below tells them apart. A file of
    // exactly 64 KB takes a second, empty read, and an empty file succeeds with a count of 0.
    if (got < sizeof block) break;
  }
  if (copied != nullptr) *copied = total;
  return !std::ferror(from);
}

void PdfWriteHeaderObjects(FILE* out, const std::string& title, bool joined, int pages) {
  PdfWriterState& w = QxPdfWriter;
  const ProgramSettingsState& s = ProgramSettings;
  PdfPutLine(out, "%%PDF-1.3");

  Begin(out, 1);
  Lines(out, {"/Type /Catalog", "/Outlines 2 0 R", "/Pages 4 0 R"});
  End(out);

  Begin(out, 2);
  PdfPutLine(out, "/Type /Outlines");
  if (joined) {
    // Pages and contents take two numbers each from 12, and the outline entries follow. With 3
    // pages, the pages are 12, 14 and 16, and the entries run from 18 to 20.
    PdfPutLine(out, "/First %d 0 R", 2 * pages + 12);
    PdfPutLine(out, "/Last %d 0 R", 3 * pages + 11);
    PdfPutLine(out, "/Count %d", pages);
  } else {
    PdfPutLine(out, "/Count 0");
  }
  End(out);

  Begin(out, 3);
  PdfPutLine(out, "/Producer (%s)", kProducer);
  PdfPutLine(out, "/Creator ()");
  PdfPutLine(out, "/Title <%s>", PdfUtf16Hex(joined ? std::string() : title).c_str());
  if (s.sPDUM != 0) {
    // The length is capped at 256 so that a field filled to its end without a terminator is not
    // read past.
    PdfPutLine(out, "/Author <%s>", PdfUtf16Hex(std::string(s.sPDAU, strnlen(s.sPDAU, 256))).c_str());
    PdfPutLine(out, "/Subject <%s>", PdfUtf16Hex(std::string(s.sPDSU, strnlen(s.sPDSU, 256))).c_str());
  } else {
    PdfPutLine(out, "/Author ()");
    PdfPutLine(out, "/Subject ()");
  }
  const std::tm now = plat::sys::LocalTime(plat::sys::Now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "D:%Y%m%d%H%M%S", &now);
  PdfPutLine(out, "/CreationDate (%s)", stamp);
  PdfPutLine(out, "/ModDate (%s)", stamp);
  End(out);

  Begin(out, 4);
  PdfPutLine(out, "/Type /Pages");
  if (joined) {
    std::string kids = "/Kids [";
    for (int i = 0; i < pages; ++i) PdfAppend(&kids, "%d 0 R ", 12 + 2 * i);
    kids += "]";
    PdfPutLine(out, "%s", kids.c_str());
    PdfPutLine(out, "/Count %d", pages);
  } else {
    PdfPutLine(out, "/Kids [12 0 R ]");
    PdfPutLine(out, "/Count 1");
  }
  End(out);

  Begin(out, 5);
  Lines(out, {"/Type /Font", "/Subtype /Type1", "/BaseFont /Helvetica", "/Name /F0",
              "/FirstChar 31", "/LastChar 255"});
  End(out);

  // Each composite font is a chain of three objects: 6, 7, 8 for horizontal text and 9, 10, 11 for
  // vertical. Pages refer to 5, 6 and 9 by number.
  Begin(out, 6);
  Lines(out, {"/Type /Font", "/Subtype /Type0", "/BaseFont /MsFont", "/Name /F1",
              "/Encoding /90ms-RKSJ-H", "/DescendantFonts [7 0 R ]"});
  End(out);

  Begin(out, 7);
  Lines(out, {"/Type /Font", "/Name /F1", "/Subtype /CIDFontType2", "/BaseFont /MsFont",
              "/WinCharSet /128", "/CIDSystemInfo <<", "/Registry(Adobe)", "/Ordering(Japan1)",
              "/Supplement 2", ">>", "/DW 1000", "/W [231 631 500 ]", "/FontDescriptor 8 0 R"});
  End(out);

  auto descriptor = [&](int object, const char* name) {
    Begin(out, object);
    PdfPutLine(out, "/Type /FontDescriptor");
    PdfPutLine(out, "/FontName /%s", name);
    PdfPutLine(out, "/Flags %d", s.sPFON + 4);
    Lines(out, {"/FontBBox [ -143 -143 1015 872 ]", "/StemV 78", "/Ascent 872",
                "/CapHeight 872", "/Descent -143", "/ItalicAngle 0"});
    End(out);
  };
  descriptor(8, "MsFont");

  Begin(out, 9);
  Lines(out, {"/Type /Font", "/Subtype /Type0", "/BaseFont /@MsFont", "/Name /F2",
              "/Encoding /90ms-RKSJ-V", "/DescendantFonts [10 0 R ]"});
  End(out);

  Begin(out, 10);
  Lines(out, {"/Type /Font", "/Subtype /CIDFontType2", "/WinCharSet /128", "/BaseFont /@MsFont",
              "/CIDSystemInfo <<", "/Registry (Adobe)", "/Ordering (Japan1)", "/Supplement 2",
              ">>", "/DW 1000", "/W [231 631 500 ]", "/FontDescriptor 11 0 R"});
  End(out);

  descriptor(11, "@MsFont");

  // Joined pages bring their own page and content objects from their page files, so numbering from
  // 12 on is left to them.
  if (joined) return;
  Begin(out, 12);
  Lines(out, {"/Type /Page", "/Parent 4 0 R"});
  PdfPutLine(out, "/MediaBox [0 0 %0.2f %0.2f]", w.PdfPageSize[0] * kPointsPerMm,
             w.PdfPageSize[1] * kPointsPerMm);
  Lines(out, {"/Contents 13 0 R", "/Resources <<", "/ProcSet 14 0 R", "/Font <<", "/F0 5  0 R",
              "/F1 6  0 R", "/F2 9  0 R", ">>"});
  if (!w.images.empty()) {
    PdfPutLine(out, "/XObject <<");
    for (size_t i = 0; i < w.images.size(); ++i) {
      // Picture i must be object 15 + i, the number WriteImageObjects gives it in the same order;
      // 14 is the ProcSet array.
      PdfPutLine(out, "/%s %d 0 R", w.images[i].resource, static_cast<int>(15 + i));
    }
    PdfPutLine(out, ">>");
  }
  PdfPutLine(out, ">>");
  End(out);
  // Noted by hand, since PdfWriteContentHead opens the object without recording its offset.
  w.PdfObjectOffsets[13] = Tell(out);
  PdfWriteContentHead(out, 13);
}

void PdfWriteContentHead(FILE* out, int object) {
  PdfPutLine(out, "%d 0 obj", object);
  PdfPutLine(out, "<<");
  PdfPutLine(out, "/Filter [/FlateDecode]");
  QxPdfWriter.PdfLengthPosition = Tell(out);
  // The padding to ten characters reserves room, so the real length later overwrites this line
  // without moving any byte after it.
  PdfPutLine(out, "/Length %10d", 0);
  PdfPutLine(out, ">>");
  PdfPutLine(out, "stream");
}

void PdfEndStream(FILE* out) {
  PdfPutLine(out, "endstream");
  PdfPutLine(out, "endobj");
}

void RewriteLength(FILE* out, int64_t position, int64_t length) {
  const int64_t end = Tell(out);
  if (fseeko(out, position, SEEK_SET) != 0) {
    NotePdfWriteFailure();
    return;
  }
  PdfPutLine(out, "/Length %10lld", static_cast<long long>(length));
  if (fseeko(out, end, SEEK_SET) != 0) NotePdfWriteFailure();
}

void PdfWriteXrefAndTrailer(FILE* out, const std::vector<int64_t>& positions) {
  const int64_t xref = Tell(out);
  // One more than the objects listed, for the free entry 0: a single document with two pictures
  // has 16 positions and 17 entries.
  const int entries = static_cast<int>(positions.size()) + 1;
  PdfPutLine(out, "xref");
  PdfPutLine(out, "0 %d", entries);
  PdfPutLine(out, "0000000000 65535 f");
  std::string table;
  for (const int64_t p : positions) {
    // The format requires entries of exactly 20 bytes, which the padding and the two-byte line end
    // give.
    PdfAppend(&table, "%010lld 00000 n\r\n", static_cast<long long>(p));
  }
  if (std::fwrite(table.data(), 1, table.size(), out) != table.size()) {
    NotePdfWriteFailure();
  }
  PdfPutLine(out, "trailer");
  PdfPutLine(out, "<<");
  PdfPutLine(out, "/Size %d", entries);
  PdfPutLine(out, "/Root 1 0 R");
  PdfPutLine(out, "/Info 3 0 R");
  PdfPutLine(out, ">>");
  PdfPutLine(out, "startxref");
  PdfPutLine(out, "%lld", static_cast<long long>(xref));
  PdfPutLine(out, "%%%%EOF");
}
