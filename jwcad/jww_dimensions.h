// Jw_cad dimensions in the central drawing file: a dimension record (QxDimRecord, type 20)
// in the entity file and, in the DIM section, a group of a copy of it followed by the line
// and point records that draw it. They come from CDataSunpou objects, and in drawings that
// hold none, from the marked sequences of lines, points and a text that older Jw_cad
// versions wrote instead.
#pragma once

#include "store/entity_record.h"

// CDataSunpou: a line and a text (each with its head, no tag) and, from version 420, an
// SXF mode word, two lines and four points. Returns the records written (mode 1) or that
// would be (mode 2: 1, or 5 with an SXF mode), -1 when it runs past the end of the file.
int ReadJwwDimension(int mode);

// Only when no dimension was read: a marked line followed on its layer by marked point,
// point, line, line, text (or point, line, text) becomes a dimension in its place, and the
// text is dropped. Then every marked line, point and text becomes a candidate part.
void RebuildJwwDimensions();

// Classifies every dimension of the entity file and writes its group (the dimension and
// the parts that touch its ends) into the DIM section. Returns 0, or -1 when a section
// file could not be written.
int LinkJwwDimensions();

// The text placement class of a dimension: 1 when the text's angle differs from the line's
// by more than 0.1 degree, 2 when the text's centre lies outside the line's span in both
// x and y, else 0.
int ClassifyDimensionText(const QxDimRecord& d);
