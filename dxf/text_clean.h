// DXF text cleaning: turns a DXF text with AutoCAD's inline codes (MTEXT formatting, %%
// special characters, \U+ and \M+ escapes) into the plain CP932 text the system shows and
// writes. Stacked fractions become the line code \q on which the MTEXT reader splits.
#pragma once

// Rewrites `text` (NUL-terminated CP932; its buffer must have room for one more byte) in
// place. The result is never longer than the text plus one blank. Returns 1 or 2 when an
// alignment code \A1 or \A2 was met (the last one counts), else 0.
int CleanDxfText(char* text);

// The layout codes of an MTEXT that its lines do not show, before CleanDxfText: paragraph
// settings (\p up to its ';') wherever they stand are removed, and a column break \N
// becomes a line break \P, so that the next column's text starts a line of its own.
void RemoveMTextLayoutCodes(char* text);
