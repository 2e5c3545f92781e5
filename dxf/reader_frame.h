// The text DXF reader: reads one DXF file pair by pair into the section files of the
// central drawing file and has the store assemble "$QX_DAT$.QOV".
//
//   DxfReadOptions options;            // batch, run context, inch switch of the open dialog
//   if (ReadDxfFile(path, options) == 0) { ...QxDxfReader.DxfVersionText... }
//
// The stages, one file each: reader_tokenizer (pairs), reader_header (header variables),
// reader_tables (layers, linetypes, styles), reader_entities_* (entities), reader_blocks
// (BLOCKS), reader_records (the section files the records go to).
#pragma once

#include <cstdint>

#include "dxf/reader_state.h"

// Reads the text DXF `path` (CP932, '/') into the central drawing file. Returns 0 when the
// central file was assembled (QxDxfReader.QxDxfJustRead is then 1 and DxfVersionText names
// the version), -1 when the file was refused or a file could not be made, after the
// reader's message (empty and unreadable files are refused silently during a batch). A
// refused read leaves the central file and the header buffer as they were. LineEndMode is
// 1 again when it returns.
int ReadDxfFile(const char* path, const DxfReadOptions& options = {});

// -1 when the file cannot be opened (no message) or is a binary DXF (message); else 0.
int CheckBinaryDxf(const char* path);

// Detects the line ends of a file: sets LineEndMode and returns it (0 when the start of
// the file is not text), -1 (mode unchanged) when it cannot be opened. A 128-byte
// MacBinary header before the text is noted in QxDxfReader.data_start.
int DetectLineEndMode(const char* path);

// The pair loop of a read: every value line up to the end of the input (or the OBJECTS
// section) dispatched by its group code.
void RunDxfPairLoop();

// Creates the section files of a read ("w+b") and resets what belongs to them. 0, or -1
// after "%s をオープンできない*9" naming the file that failed.
int OpenDxfSectionFiles();

// Closes the input and every section file of the reader.
void CloseAllStreams();

// Widens the drawn extents by (x1, y1) and, unless one_point is 1, by (x2, y2); nothing
// while BLOCKS is read.
void WidenExtents(int one_point, double x1, double y1, double x2, double y2);
