// Jw_cad pens on their way into and out of the central file. A Jw_cad record carries a pen
// colour 1-9 (9 the auxiliary pen); the settings give each pen an AutoCAD colour (7LC0-7LC8,
// the cells 1-9 of ColorMapJwwToDxf) and a line width (7LW0-7LW9, whose low byte is also a
// line-weight index).
#pragma once

// The AutoCAD colour number of pen 1-9 by the settings (7LC(pen - 1)); 0 for pen 0 and for
// pens outside 1-9.
int JwPenColour(int pen);

// The line width setting of pen 1-10 (7LW(pen - 1)); 0 outside 1-10.
int JwPenWidthSetting(int pen);

// The DXF line weight of pen 1-10: LineweightByIndex of the low byte of 7LW(pen - 1).
int JwPenLineweight(int pen);

// The pen a JWC file may carry for a pen of the central file: 1-6 stay, 7 gives 3, 8 gives
// 5, 9 gives 2, anything else 1.
int MapJwcPen(int pen);
