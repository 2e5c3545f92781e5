// The parts of a PDF document that the single and the joined writer share (private to the
// PDF writer).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The current position of a stream.
int64_t Tell(FILE* f);
// Copies the rest of `from` into `to` in blocks; the count copied into `copied`. False on
// a read or write error.
bool CopyWholeFile(FILE* from, FILE* to, int64_t* copied);

// A CP932 text as the hex digits of TextToUtf16Hex; a text it cannot take gives the empty
// text's form.
std::string PdfUtf16Hex(const std::string& text);
// The title of a drawing: the file name of its source path without folder and extension.
std::string TitleOfSource(const char* source_path);

// The header line and objects 1 to 11 (their positions into PdfObjectOffsets); a single
// document (joined false) also objects 12 and the head of 13 up to "stream", noting the
// position of its "/Length" line. `title` is CP932; `pages` the page count of a joined PDF.
void PdfWriteHeaderObjects(FILE* out, const std::string& title, bool joined, int pages);
// "endstream" and "endobj".
void PdfEndStream(FILE* out);
// The head of a content object up to "stream"; the position of its "/Length" line into
// PdfLengthPosition.
void PdfWriteContentHead(FILE* out, int object);
// Writes "/Length %10d" again at `position` and returns to the end of the stream.
void RewriteLength(FILE* out, int64_t position, int64_t length);
// The cross-reference table of objects 1 to positions.size() (positions[i] is object i+1)
// and the trailer.
void PdfWriteXrefAndTrailer(FILE* out, const std::vector<int64_t>& positions);

// Writes the packed content of the page into the next page file of the joined PDF.
int WriteJoinedPage();
