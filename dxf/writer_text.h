// The DXF writer's text output. Jw_cad texts carry what DXF lacks (vertical writing,
// caret codes for super- and subscripts, evenly spread texts, base point codes 1-9,
// character sizes that do not match the consumer's fonts); the template chooses how each
// is rendered: as TEXT, as MTEXT with formatting codes, or as line strokes of the stroke
// font. Every routine works on the text record in the entity buffer, with the layer and
// colour the dispatcher has selected.
#pragma once

#include <cstddef>
#include <string>

#include "store/entity_record.h"

// The text record in the entity buffer (types 5, 9-11 labels, 20 dimension text) as a
// TEXT, an MTEXT or strokes, by the template's text options.
void WriteDxfText();
// The same for a piece of a text or one character of a spread text (the record in the
// entity buffer, of type 12, placed where the piece goes), whose text is given.
void WriteDxfTextPiece(const std::string& text);

// One MTEXT of the record in the entity buffer with `text` (formatting codes included).
// `spacing` not 0 adds the tracking code of a spread text. `mode` does not change the
// output (1 from the TEXT decision, 0 otherwise).
void WriteDxfMText(int mode, const std::string& text, double spacing);

// The point of base point code `code` (2, 5, 8 the middle, 3, 6, 9 the end, 4-6 half the
// height up, 7-9 the height up) of the text box of `length` bytes that the record spans
// from its insertion point: height x QxTextSizeFactor x length / 2 x width factor along
// the angle, the height across it.
void ComputeTextAlignPoint(const QxEntityRecord& record, int code, size_t length, double* x,
                           double* y);

// The width factor basis of a text in the consumer's font (1.0 unless the size correction
// is on without a Gothic option; 3.0 with ExtFont2): 3 x 258 x bytes / the text's
// character weights.
double GothicWidthRatio(const std::string& text);

// Texts with caret codes (kinds 10-19): pieces, raised and lowered characters and
// overlines as texts of their own, or one MTEXT with sub- and superscript codes for R13
// and 2000.
void WriteDxfCodedText();
// Caret codes u and d become "{\H0.5x;\A2;c}" and "{\H0.5x;\A0;c}" around the character
// after them; o, b, B, c and 1-9 are removed; any other caret stays.
void ConvertCaretCodesToMText(std::string* text);

// Evenly spread texts (kinds 20-29): one text per character, or one MTEXT with tracking.
void WriteDxfSpreadText();

// The text as LINEs of the stroke font at the insertion point (x, y) with height `height`
// and width factor `width_factor`; the angle is the entity buffer's. Spread texts
// (kinds 20-29) lose their trailing fillers (the text changes). `colour` and `angle` are
// not used. The entity buffer is as it was afterwards.
void WriteStrokeText(int kind, int colour, double height, double angle, double x, double y,
                     std::string* text, double width_factor);
