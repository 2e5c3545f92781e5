/*
 * Converts between ACI numbers, Jw colour codes, RGB values and lineweights by looking them up in
 * constant tables, with a fixed fallback for input outside a table. Jw codes are searched by value
 * in one table that serves names, texts and RGB alike, and palette reads go through a
 * range-checked accessor except in the nearest-colour search, which keeps to valid numbers itself.
 * Most functions depend on their arguments alone. The pen choice also reads the settings and
 * leaves its result in a global that writers share, and the text type reads its size limits from
 * the settings.
 */
#include "core/colour_tables.h"

#include <cstdio>

#include "core/aci_palette.h"
#include "core/settings.h"

JwPenState QxJwPen;

void ResetJwPenState() {
  QxJwPen = JwPenState();
}

namespace {

struct NamedRgb {
  int code;
  uint8_t red, green, blue;
  const char* name;
};

// Jw_cad pens 1-9 and the SXF standard colours 101-116.
constexpr NamedRgb kJwColours[] = {
    {1, 0, 255, 255, "Cyan"},
    {2, 255, 255, 255, "Black/White"},
    {3, 0, 255, 0, "Green"},
    {4, 255, 255, 0, "Yellow"},
    {5, 255, 0, 255, "Magenta"},
    {6, 0, 0, 255, "Blue"},
    {7, 0, 128, 128, "DarkGeern"},
    {8, 224, 0, 128, "LightRed"},
    {9, 224, 128, 192, "AuxLine"},
    {101, 0, 0, 0, "Black"},
    {102, 255, 0, 0, "Red"},
    {103, 0, 255, 0, "Green"},
    {104, 0, 0, 255, "Blue"},
    {105, 255, 255, 0, "Yellow"},
    {106, 255, 0, 255, "Magenta"},
    {107, 0, 255, 255, "Cyan"},
    {108, 255, 255, 255, "White"},
    {109, 192, 0, 128, "DeepPink"},
    {110, 192, 128, 64, "Brown"},
    {111, 224, 128, 0, "Orange"},
    {112, 128, 192, 128, "LightGreen"},
    {113, 0, 128, 192, "LightBlue"},
    {114, 128, 64, 192, "Lavender"},
    {115, 192, 192, 192, "LightGray"},
    {116, 128, 128, 128, "DarkGray "},
};

// Rows are matched by code, not by position. Codes 10-100 and those from 117 give nullptr, and
// each caller picks its own substitute: an empty name, white or a palette colour.
const NamedRgb* FindJwColour(int code) {
  for (const NamedRgb& c : kJwColours) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// The built-in Jw_cad-to-ACI table: pens 1-9, the separator of entry 10, SXF 101-116.
constexpr int kJwPenAci[10] = {0, 4, 7, 3, 2, 6, 5, 137, 230, 231};
// Read at code - 101, so the order must follow the codes: 109 takes entry 8, which is 222.
constexpr int kSxfStandardAci[16] = {7, 1, 3, 5, 2, 6, 4, 255, 222, 23, 30, 91, 152, 205, 9, 8};

struct ExactRgb {
  uint8_t red, green, blue;
  int aci;
};
// Searched before the rules in RgbToAci and overrides them: grey 192 gives 9 here where the grey
// steps would give 252, and white gives 7 instead of 255.
constexpr ExactRgb kExactColours[] = {
    {0, 0, 0, 250},      {0, 0, 64, 178},      {0, 0, 128, 176},     {0, 0, 160, 174},
    {0, 0, 255, 5},      {0, 64, 0, 98},       {0, 64, 64, 138},     {0, 64, 128, 156},
    {0, 128, 0, 96},     {0, 128, 64, 116},    {0, 128, 128, 136},   {0, 128, 192, 152},
    {0, 128, 255, 150},  {0, 255, 0, 3},       {0, 255, 64, 100},    {0, 255, 128, 110},
    {0, 255, 255, 4},    {64, 0, 0, 18},       {64, 0, 64, 208},     {64, 0, 128, 194},
    {64, 128, 128, 137}, {128, 0, 0, 16},      {128, 0, 64, 236},    {128, 0, 128, 216},
    {128, 0, 255, 190},  {128, 64, 0, 26},     {128, 64, 64, 17},    {128, 128, 0, 56},
    {128, 128, 64, 57},  {128, 128, 128, 252}, {128, 128, 192, 183}, {128, 128, 255, 151},
    {128, 255, 0, 70},   {128, 255, 128, 91},  {128, 255, 255, 131}, {192, 192, 192, 9},
    {255, 0, 0, 1},      {255, 0, 128, 230},   {255, 0, 255, 6},     {255, 128, 0, 30},
    {255, 128, 64, 30},  {255, 128, 128, 11},  {255, 128, 192, 231}, {255, 128, 255, 201},
    {255, 255, 0, 2},    {255, 255, 128, 51},  {255, 255, 255, 7},
};

// Standard DXF lineweights of LineweightByIndex indexes 3-25.
constexpr int kIndexedLineweights[23] = {5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50, 53,
                                         60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

std::string FormatRgbText(uint32_t rgb) {
  char text[32];
  std::snprintf(text, sizeof text, "RGB(%3d,%3d,%3d)", static_cast<int>(rgb & 0xFF),
                static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
  return text;
}

}  // namespace

uint32_t AciToRgb(int aci) {
  if (aci < 1 || aci > kAciPaletteSize) return kColorRefWhite;
  const uint8_t* c = kAciPalette[aci - 1];
  return MakeColorRef(c[0], c[1], c[2]);
}

uint32_t PaletteEntryRgb(int index, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // Index 1 stands for ACI 2 and index 254 for ACI 255. Index 0 is white, not the red of ACI 1.
  const uint32_t rgb = index >= 1 && index < kAciPaletteSize ? AciToRgb(index + 1) : kColorRefWhite;
  *red = static_cast<uint8_t>(rgb & 0xFF);
  *green = static_cast<uint8_t>(rgb >> 8 & 0xFF);
  *blue = static_cast<uint8_t>(rgb >> 16 & 0xFF);
  return rgb;
}

int RgbToAci(uint8_t red, uint8_t green, uint8_t blue) {
  for (const ExactRgb& e : kExactColours) {
    if (e.red == red && e.green == green && e.blue == blue) return e.aci;
  }
  // Greys must be settled before the search below, which leaves out the grey entries 250-255. The
  // limits are tested from bright to dark, so 220 fails 240 and stops at 211 with 9.
  if (red == green && green == blue) {
    if (red > 252) return 255;
    if (red >= 240) return 254;
    if (red >= 211) return 9;
    if (red >= 163) return 252;
    if (red >= 94) return 8;
    return 250;
  }
  // Black never arrives here, and the reds 64, 128 and 255 were matched exactly, so the final 10
  // covers 251-254.
  if (green == 0 && blue == 0) {
    if (red <= 109) return 18;
    if (red <= 184) return 16;
    if (red <= 229) return 14;
    if (red <= 250) return 12;
    return 10;
  }
  // Every other colour: the nearest coloured palette entry (the first of equals).
  int best = 10;
  long best_distance = -1;
  // Starting at 10 keeps ACI 1-9 out of the result: (255, 0, 1) is at distance 1 from entry 10 and
  // gives 10, although ACI 1 is the same red.
  for (int aci = 10; aci <= 249; ++aci) {
    const uint8_t* c = kAciPalette[aci - 1];
    const long dr = c[0] - red, dg = c[1] - green, db = c[2] - blue;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest ACI among equals, and the negative start value lets
    // the first entry in.
    if (best_distance < 0 || distance < best_distance) {
      best = aci;
      best_distance = distance;
    }
  }
  return best;
}

// Agrees with JwColourToAci for pens 1-6 but not for 7-9 (86, 1 and 27 against 137, 230 and 231),
// so the two cannot replace each other.
int JwPenToAci(int pen) {
  switch (pen) {
    case 1:
      return 4;
    case 3:
      return 3;
    case 4:
      return 2;
    case 5:
      return 6;
    case 6:
      return 5;
    case 7:
      return 86;
    case 8:
      return 1;
    case 9:
      return 27;
    default:
      return 7;
  }
}

int JwColourToAci(int code) {
  if (code >= 1 && code <= 9) return kJwPenAci[code];
  if (code >= 101 && code <= 116) return kSxfStandardAci[code - 101];
  // User codes carry their ACI: 117 gives 17 and 355 gives 255, so ACI 10-16 never result from
  // this range.
  if (code >= 117 && code <= 355) return code - 100;
  return 7;
}

void AciToPenAndColour(int aci, int* pen, uint32_t* rgb, AciPenContext context) {
  const ProgramSettingsState& s = ProgramSettings;
  const bool black_background = s.sKSCO == 0;
  int p = 1;
  uint32_t c = kColorRefWhite;
  // Save-time pens apply to ACI 0-9 of entities that are not solids. A writer asking for ACI 45
  // still gets the built-in pen 4 with 75CF set.
  if (context.writer_output && s.s75CF != 0 && !context.solid && aci >= 0 && aci <= 9) {
    // The user's save-time pen for the Jw pen that the colour stands for.
    switch (aci) {
      case 1:
        // s75C is indexed by pen - 1: ACI 1 stands for pen 8 and so reads entry 7.
        p = s.s75C[7];
        c = MakeColorRef(255, 0, 0);
        break;
      case 2:
        p = s.s75C[3];
        c = MakeColorRef(255, 255, 0);
        break;
      case 3:
        p = s.s75C[2];
        c = MakeColorRef(0, 255, 0);
        break;
      case 4:
        p = s.s75C[0];
        c = MakeColorRef(0, 255, 255);
        break;
      case 5:
        p = s.s75C[5];
        c = MakeColorRef(0, 0, 255);
        break;
      case 6:
        p = s.s75C[4];
        c = MakeColorRef(255, 0, 255);
        break;
      case 7:
        p = s.s75C[1];
        c = black_background ? kColorRefWhite : MakeColorRef(0, 0, 0);
        break;
      case 8:
        p = s.s75C[6];
        c = black_background ? MakeColorRef(144, 144, 144) : MakeColorRef(220, 220, 220);
        break;
      case 9:
        p = s.s75C[1];
        c = MakeColorRef(200, 200, 200);
        break;
      default:
        p = s.s75C[7];
        c = kColorRefWhite;
        break;
    }
  } else {
    switch (aci) {
      case 1:
        p = 8;
        c = MakeColorRef(255, 0, 0);
        break;
      case 2:
        p = 4;
        c = MakeColorRef(255, 255, 0);
        break;
      case 3:
        p = 3;
        c = MakeColorRef(0, 255, 0);
        break;
      case 4:
        p = 1;
        c = MakeColorRef(0, 255, 255);
        break;
      case 5:
        p = 6;
        c = MakeColorRef(0, 0, 255);
        break;
      case 6:
        p = 5;
        c = MakeColorRef(255, 0, 255);
        break;
      case 7:
        p = 2;
        // A solid stays white on a light background too, where other entities of ACI 7 turn black
        // to remain visible.
        c = black_background || context.solid ? kColorRefWhite : MakeColorRef(0, 0, 0);
        break;
      case 8:
        p = 7;
        c = black_background ? MakeColorRef(144, 144, 144) : MakeColorRef(200, 200, 200);
        break;
      case 9:
      case 254:
        p = 2;
        c = MakeColorRef(200, 200, 200);
        break;
      case 250:
        p = 2;
        c = MakeColorRef(64, 64, 64);
        break;
      case 251:
        p = 2;
        c = MakeColorRef(80, 80, 80);
        break;
      case 252:
        p = 2;
        c = MakeColorRef(120, 120, 120);
        break;
      case 253:
        p = 2;
        c = MakeColorRef(160, 160, 160);
        break;
      case 255:
        p = 2;
        c = MakeColorRef(240, 240, 240);
        break;
      default:
        // Numbers that are no ACI, such as 0 or 300, also land here and get white with pen 8. The
        // others take a pen by bands of 40 numbers: 45 gives pen 4 and 130 gives pen 1, while
        // 10-39 and 240-249 share pen 8.
        c = AciToRgb(aci);
        if (aci >= 40 && aci <= 79)
          p = 4;
        else if (aci >= 80 && aci <= 119)
          p = 3;
        else if (aci >= 120 && aci <= 159)
          p = 1;
        else if (aci >= 160 && aci <= 199)
          p = 6;
        else if (aci >= 200 && aci <= 239)
          p = 5;
        else
          p = 8;
        break;
    }
    // Replaces the pen just chosen but keeps the RGB, so a solid of ACI 45 gets pen 45. Callers
    // must expect values beyond 9 here, and the shared pen state below takes them too.
    if (context.writer_output && context.solid) p = aci;
  }
  QxJwPen.QxJwPenColour = p;
  *pen = p;
  *rgb = c;
}

std::string FormatPaletteRgb(int code) {
  if (const NamedRgb* c = FindJwColour(code)) {
    return FormatRgbText(MakeColorRef(c->red, c->green, c->blue));
  }
  // 117 shows palette entry 17. Codes 10-100 end at 0 or below and therefore print as white.
  return FormatRgbText(AciToRgb(code - 100));
}

std::string FormatAciRgb(int aci) {
  return FormatRgbText(AciToRgb(aci));
}

std::string ColourName(int code) {
  const NamedRgb* c = FindJwColour(code);
  return c != nullptr ? c->name : "";
}

std::string PaletteEntryText(int aci) {
  static const char* const kNames[9] = {"Red",     "Yellow",      "Green",    "Cyan",     "Blue",
                                        "Magenta", "Black/White", "DarkGray", "LightGray"};
  if (aci >= 1 && aci <= 9) return kNames[aci - 1];
  if (aci < 1) return "";
  // Numbers above 255 are not empty but print as white, 255,255,255.
  const uint32_t rgb = AciToRgb(aci);
  char text[16];
  std::snprintf(text, sizeof text, "%3d,%3d,%3d", static_cast<int>(rgb & 0xFF),
                static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
  return text;
}

uint32_t PaletteEntryRgbValue(int code) {
  const NamedRgb* c = FindJwColour(code);
  return c != nullptr ? MakeColorRef(c->red, c->green, c->blue) : kColorRefWhite;
}

int TextTypeByWidth(double width, double scale) {
  const double x = width / scale;
  const int16_t* read_size = ProgramSettings.JwTextTypeTable[kJwTextReadSize];
  // Text type t (1-9) when x fits the read size of type t + 1.
  for (int type = 1; type <= 9; ++type) {
    // Sizes are in 0.1 mm and the limit is inclusive, so 2.0 against 20 is still type 1. A scale
    // of 0 with a positive width makes x infinite, which fits nothing and gives 10.
    if (x <= read_size[type] / 10.0) return type;
  }
  return 10;
}

int LineweightByIndex(int index) {
  // Higher bits are dropped: 0x103 counts as 3, and -1 becomes 255, which gives 0.
  const int i = index & 0xFF;
  if (i == 1) return -3;
  if (i >= 3 && i <= 25) return kIndexedLineweights[i - 3];
  return 0;
}

int SnapToStandardLineweight(int width) {
  static constexpr int kStandard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40, 50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200};
  if (width <= 0) return -3;
  if (width > 210) return 211;
  int result = 0;
  // Runs to the end on purpose of the ascending order: the last weight that fits is the largest.
  // Width 107 gives 106, 1-4 give 0 and 201-210 give 200.
  for (int w : kStandard) {
    if (w <= width) result = w;
  }
  return result;
}
