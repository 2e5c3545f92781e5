// Fixed tables and conversions between the colour and width systems the program meets:
// AutoCAD colour index numbers (ACI 1-255), Jw_cad pens 1-9 and Jw colour codes (101-116
// the SXF standard colours, 117-355 the SXF user colours), RGB values and DXF lineweights.
//
// RGB values handed out are COLORREF values: red in the low byte, then green, then blue.
// These conversions only work on tables (and read the colour settings); the drawing store
// and the writers above core use them.
#pragma once

#include <cstdint>
#include <string>

// The current Jw_cad pen colour (1-9) of the Jw_cad writers, set by their normalisation
// and by AciToPenAndColour.
struct JwPenState {
  int32_t QxJwPenColour = 1;
};
extern JwPenState QxJwPen;
void ResetJwPenState();

constexpr uint32_t MakeColorRef(int red, int green, int blue) {
  return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
         static_cast<uint32_t>(blue & 0xFF) << 16;
}
inline constexpr uint32_t kColorRefWhite = MakeColorRef(255, 255, 255);

// Palette RGB of an ACI; 0 and values above 255 (and below 0) give white.
uint32_t AciToRgb(int aci);
// RGB of palette entry index + 1, also stored as bytes; index 0 (and any index outside
// 1-254) gives white.
uint32_t PaletteEntryRgb(int index, uint8_t* red, uint8_t* green, uint8_t* blue);
// The ACI of an RGB colour: exact colours, greys and pure reds by fixed rules, every other
// colour the nearest coloured palette entry 10-249.
int RgbToAci(uint8_t red, uint8_t green, uint8_t blue);
// ACI for DXF output of a Jw pen: 1 gives 4, 3 3, 4 2, 5 6, 6 5, 7 86, 8 1, 9 27, else 7.
int JwPenToAci(int pen);
// ACI of a Jw colour code by the built-in Jw_cad-to-ACI table (not the edited map).
// Codes that are not colours (0, 10-100, above 355) give 7.
int JwColourToAci(int code);

// Where AciToPenAndColour is asked from: a writer of Jw_cad, PDF or metafile output
// (QxOutputMode not 0) and whether the entity is a solid (types 8 and 17).
struct AciPenContext {
  bool writer_output = false;
  bool solid = false;
};
// The Jw pen (also left in QxJwPen.QxJwPenColour) and the screen RGB of an ACI.
void AciToPenAndColour(int aci, int* pen, uint32_t* rgb, AciPenContext context = {});

// "RGB(%3d,%3d,%3d)" of a Jw code (pens and SXF 101-116 from their table, from 117 the
// palette entry code - 100) and of an ACI.
std::string FormatPaletteRgb(int code);
std::string FormatAciRgb(int aci);
// English name of a pen or SXF standard colour; empty for other codes.
std::string ColourName(int code);
// "%3d,%3d,%3d" of a palette entry above 9, the name of ACI 1-9, empty otherwise.
std::string PaletteEntryText(int aci);
// RGB of a Jw code 1-9 or 101-116; white for other codes.
uint32_t PaletteEntryRgbValue(int code);

// Jw text type 1-10 for a character width at a drawing scale, by the read sizes 75M2-75MA.
int TextTypeByWidth(double width, double scale);
// DXF lineweight of a line-width index (low byte): 1 gives -3 (default), 3-25 the standard
// weights 5 to 211, everything else 0.
int LineweightByIndex(int index);
// The largest standard lineweight not above a width in 1/100 mm (0 and below give -3,
// above 210 gives 211).
int SnapToStandardLineweight(int width);
