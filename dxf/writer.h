// The DXF writer: the central drawing file written out as a text DXF file in one of four
// dialects, chosen by the current DXF template's DXF style:
//
// | DXF style | DxfOutputVersion | $ACADVER |
// | 0 generic | 0                | AC1009   |  reduced R12: no VPORT, BLOCK_RECORD or
// | 1 R12     | 12               | AC1009   |  DIMSTYLE tables, no OBJECTS section
// | 2 R13/R14 | 13               | AC1012   |
// | 3 2000    | 2000             | AC1015   |
//
// The writer reads the central file itself (not through the drawing walk), takes every
// option from QxTemplateStore.CurrentDxfTemplate and the settings, and never asks the user
// anything. Sections in order: HEADER, CLASSES (2000 only), TABLES, BLOCKS, ENTITIES,
// OBJECTS (AutoCAD dialects), EOF.
#pragma once

// Writes the current central file as DXF to QxOutputTarget.QxOutputPath (while a DWG
// output is prepared, QxTemplateStore.DwgOutputMode, to DwgStagingDxfPath instead).
//
// Before the call the caller sets the output path and calls OpenDxfTemplateFile (the
// writer relies on the template being loaded and does not load it). `flag` 1 shows the
// completion message, 0 writes silently.
//
// The file is written under a temporary name and renamed over the output path only when
// complete: a failed write never damages an existing file. The drawing is shifted into
// its own coordinates for the write and shifted back on every way out; the settings and
// header values the write changes (6DIM, 75CF, the header scale) are always put back.
// Returns 0, or -1 after the message of the failure (a stream that cannot be opened, an
// output that cannot be written).
int WriteDxfFile(int flag);

// The value cut to the template's decimals (template byte 29 + 2, 0 to 12) when the cut
// applies: for JWC drawings, and for every drawing while the template's byte 47 is 1.
// Otherwise the value unchanged.
double TrimDxfDecimals(double value);

// Opens the streams of a write: the central file four times (layers, entities, blocks,
// strings), the stroke font when texts may become strokes, and the output (under a
// temporary name); reads the central header into the header buffer. Returns 0, or -1
// after the message of the first failure.
int OpenDxfWriterFiles(const char* output_path);
