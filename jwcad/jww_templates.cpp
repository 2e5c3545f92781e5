#include "jwcad/jww_templates.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/colour_tables.h"
#include "jwcad/jww_archive.h"

namespace {

constexpr const char* kFileNames[kJwwVersionChoices] = {
    "jww_hed230.dat", "jww_hed300.dat", "jww_hed351.dat",
    "jww_hed420.dat", "jww_hed420ac.dat", "jww_hed420.dat"};
constexpr int kVersions[kJwwVersionChoices] = {230, 300, 351, 420, 420, 420};

// Bytes after the extended tables (or after the solid colour of older versions): the text
// types, the current text, the arrangement and the reference-point shifts.
constexpr int kTextPart = 380;

// The pens as Jw_cad starts with them: screen colour (0x00BBGGRR) and width; printer colour,
// width and point radius. Entry 0 is the background, 9 the auxiliary pen.
struct Pen {
  uint32_t screen;
  int32_t screen_width;
  uint32_t printer;
  int32_t printer_width;
  double radius;
};
constexpr Pen kPens[10] = {
    {0xFFFFFF, 1, 0xFFFFFF, 1, 1.0}, {0xC0C000, 1, 0xFFFF00, 1, 0.2},
    {0x000000, 1, 0x000000, 2, 0.3}, {0x00C000, 1, 0x00FF00, 3, 0.4},
    {0x00C0C0, 1, 0x00FFFF, 4, 0.5}, {0xC000C0, 1, 0xFF00FF, 5, 0.5},
    {0xFF0000, 2, 0xFF0000, 6, 0.5}, {0x808000, 3, 0x808000, 7, 0.5},
    {0x8000FF, 5, 0x0000FF, 8, 0.5}, {0xC0C0C0, 1, 0xC0C0C0, 1, 1.0},
};

// Line types 2-9 and 16-19: bit pattern, dots per unit, pitch, printer pitch; random lines
// 11-15: pattern, amplitude, pitch, printer amplitude, printer pitch.
constexpr uint32_t kLineTypes[8][4] = {
    {0x99999999, 4, 1, 10},  {0xC3C3C3C3, 8, 1, 10},  {0xE7E7E7E7, 8, 1, 10},
    {0xF99FF99F, 16, 1, 10}, {0xFFF99FFF, 32, 1, 10}, {0xF24FF24F, 16, 1, 10},
    {0xFFF24FFF, 32, 1, 10}, {0x22222222, 4, 1, 10}};
constexpr uint32_t kRandomLines[5][5] = {{0xCCB2B32A, 1, 3, 1, 5},
                                         {0xCCB2B32A, 1, 4, 1, 10},
                                         {0xCCB2B32A, 2, 5, 2, 15},
                                         {0xCCB2B32A, 2, 6, 2, 20},
                                         {0xCCB2B32A, 2, 7, 2, 25}};
constexpr uint32_t kDoubleLines[4][4] = {{0xFFF99FFF, 32, 2, 20},
                                         {0xFFF24FFF, 32, 2, 20},
                                         {0xFFFE7FFF, 32, 2, 20},
                                         {0xFFFE7FFF, 32, 4, 40}};

// Text types 1-10: width = height, spacing, pen.
constexpr double kTextTypes[10][3] = {{2, 0, 1}, {2.5, 0, 1}, {3, 0.5, 2}, {4, 0.5, 2},
                                      {5, 0.5, 3}, {6, 1, 3},   {7, 1, 4},   {8, 1, 4},
                                      {9, 1, 5},   {10, 1, 5}};

// The extended colours 0-16 of a version-420 file, by name and colour.
struct NamedColour {
  const char* name;
  uint32_t colour;
};
constexpr NamedColour kStandardColours[17] = {
    {"", 0x000000},          {"black", 0x000000},     {"red", 0x0000FF},
    {"green", 0x00FF00},     {"blue", 0xFF0000},      {"yellow", 0x00FFFF},
    {"magenta", 0xFF00FF},   {"cyan", 0xFFFF00},      {"white", 0xFFFFFF},
    {"deeppink", 0x8000C0},  {"brown", 0x408080},     {"orange", 0x0080FF},
    {"lightgreen", 0x80C080}, {"lightblue", 0xFF8000}, {"lavender", 0xFF4080},
    {"lightgray", 0xC0C0C0}, {"darkgray", 0x808080}};
constexpr const char* kAcNames[10] = {"",       "AcRed",     "AcYellow",      "AcGreen",
                                      "AcCyan", "AcBlue",    "AcMagenta",     "AcBlack_White",
                                      "AcGray", "AcLightGray"};

// The extended line types 0-16: name, pattern, dots per unit, printer pitch, segments (mm).
struct NamedLineType {
  const char* name;
  uint32_t pattern;
  uint32_t dots;
  uint32_t printer_pitch;
  std::vector<double> segments;
};
const std::vector<NamedLineType>& StandardLineTypes() {
  static const std::vector<NamedLineType> types = {
      {"", 0, 0, 0, {}},
      {"continuous", 0xFFFFFFFF, 32, 10, {}},
      {"dashed", 0xFE3FFE3F, 16, 15, {6, 1.5}},
      {"dashed spaced", 0xF00FF00F, 16, 24, {6, 6}},
      {"long dashed dotted", 0xFFFBBFFF, 32, 15, {12, 1.5, 0.25, 1.5}},
      {"long dashed double-dotted", 0xFFEEEFFF, 32, 17, {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"long dashed triplicate-dotted", 0xFFBBBBFF, 32, 19,
       {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dotted", 0x10101010, 8, 7, {0.25, 1.5}},
      {"chain", 0xFFFDBFFF, 32, 19, {12, 1.5, 3.5, 1.5}},
      {"chain double dash", 0xFFF6DFFF, 32, 24, {12, 1.5, 3.5, 1.5, 3.5, 1.5}},
      {"dashed dotted", 0xFFE083FF, 32, 9, {6, 1.5, 0.25, 1.5}},
      {"double-dashed dotted", 0xFC7FF11F, 32, 17, {6, 1.5, 6, 1.5, 0.25, 1.5}},
      {"dashed double-dotted", 0xFF8421FF, 32, 11, {6, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"double-dashed double-dotted", 0xF8FF888F, 32, 19,
       {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dashed triplicate-dotted", 0xFE10843F, 32, 13,
       {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"double-dashed triplicate-dotted", 0xF9FF249F, 32, 20,
       {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"undefined", 0xFFFFFFFF, 32, 10, {}},
  };
  return types;
}

void ZoomTriple(jww::ArchiveSink* t) {
  t->F64(1.0);
  t->F64(0.0);
  t->F64(0.0);
}

// The extended colour and line-type tables of version 420.
void ExtendedTables(jww::ArchiveSink* t, bool ac_colours) {
  constexpr int kColours = 257;
  auto colour_of = [ac_colours](int n) -> uint32_t {
    if (ac_colours) return n >= 1 && n <= 255 ? AciToRgb(n) : 0;
    if (n <= 16) return kStandardColours[n].colour;
    return n <= 32 ? 0xC0C0C0 : 0;
  };
  for (int n = 0; n < kColours; ++n) {
    t->U32(colour_of(n));
    t->I32(18);
  }
  for (int n = 0; n < kColours; ++n) {
    if (ac_colours) {
      char name[16] = "";
      if (n >= 1 && n <= 9) std::snprintf(name, sizeof name, "%s", kAcNames[n]);
      if (n >= 10 && n <= 255) std::snprintf(name, sizeof name, "Ac%d", n);
      t->String(name);
    } else {
      t->String(n <= 16 ? kStandardColours[n].name : "");
    }
    t->U32(colour_of(n));
    t->I32(18);
    t->F64(0.18);
  }
  constexpr int kTypes = 33;
  const std::vector<NamedLineType>& standard = StandardLineTypes();
  for (int n = 0; n < kTypes; ++n) {
    if (n < static_cast<int>(standard.size())) {
      const NamedLineType& l = standard[n];
      t->U32(l.pattern);
      t->U32(l.dots);
      t->U32(n == 0 ? 0 : 1);
      t->U32(l.printer_pitch);
    } else {
      t->U32(0);
      t->U32(n == 18 || n == 19 ? 16 : n == 23 ? 8 : 32);
      t->U32(1);
      t->U32(10);
    }
  }
  for (int n = 0; n < kTypes; ++n) {
    const bool known = n < static_cast<int>(standard.size());
    const std::vector<double> none;
    const std::vector<double>& segments = known ? standard[n].segments : none;
    t->String(known ? standard[n].name : "");
    t->I32(static_cast<int32_t>(segments.size()));
    for (size_t k = 0; k < 10; ++k) t->F64(k < segments.size() ? segments[k] : 0.0);
  }
}

}  // namespace

const char* JwwTemplateFileName(int choice) {
  return choice >= 0 && choice < kJwwVersionChoices ? kFileNames[choice] : kFileNames[5];
}

int JwwVersionOfChoice(int choice) {
  return choice >= 0 && choice < kJwwVersionChoices ? kVersions[choice] : 420;
}

JwwTemplateLayout JwwTemplateLayoutOf(int version, bool ac_colours) {
  JwwTemplateLayout l{};
  const bool old = version < 300;
  l.screen_pens = old ? 264 : 464;
  l.printer_pens = l.screen_pens + 80 + 16;  // pen 0 is the background: not patched
  l.points_in_mm = old ? -1 : 1000;
  l.size = static_cast<int>(MakeJwwHeaderTemplate(version, ac_colours).size());
  l.text_types = l.size - kTextPart;
  return l;
}

std::string MakeJwwHeaderTemplate(int version, bool ac_colours) {
  jww::ArchiveSink t;
  const bool v300 = version >= 300;
  // Shadow calculation: plane height, latitude, 9-15 o'clock flag, wall plane height.
  t.F64(0.0);
  t.F64(36.0);
  t.I32(0);
  t.F64(0.0);
  if (v300) {  // sky chart: plane height, diameter
    t.F64(0.0);
    t.F64(50.0);
  }
  t.I32(0);       // 2.5D unit
  ZoomTriple(&t);  // view at save
  ZoomTriple(&t);  // stored range
  for (int k = 0; k < (v300 ? 8 : 4); ++k) {  // zoom jumps
    ZoomTriple(&t);
    if (v300) t.I32(-1);
  }
  if (v300) {  // text drawing: six unused values, background margin, background mode
    for (int k = 0; k < 3; ++k) t.F64(0.0);
    t.I32(0);
    t.F64(0.0);
    t.F64(0.0);
    t.F64(0.0);
    t.I32(11);
  }
  for (int k = 1; k <= 10; ++k) t.F64(100.0 * k);  // parallel-line distances
  t.F64(0.0);
  for (const Pen& p : kPens) {
    t.U32(p.screen);
    t.I32(p.screen_width);
  }
  for (const Pen& p : kPens) {
    t.U32(p.printer);
    t.I32(p.printer_width);
    t.F64(p.radius);
  }
  for (const auto& l : kLineTypes) {
    for (uint32_t v : l) t.U32(v);
  }
  for (const auto& l : kRandomLines) {
    for (uint32_t v : l) t.U32(v);
  }
  for (const auto& l : kDoubleLines) {
    for (uint32_t v : l) t.U32(v);
  }
  // Point radii, drawing order and printing flags.
  for (int32_t v : {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 10}) t.I32(v);
  t.I32(0);  // drawing time
  t.I32(0);  // 2.5D eye flags
  for (int k = 0; k < 3; ++k) t.I32(-4500);
  t.F64(2000.0);
  t.F64(1000000.0);
  t.F64(1000000.0);
  t.F64(1000000.0);
  t.F64(35.264389682754654);
  for (int k = 0; k < 4; ++k) t.F64(0.0);  // last line, rectangle, circle sizes
  t.I32(0);         // solids in their own colour
  t.U32(0x808080);  // the default own colour
  if (version >= 420) ExtendedTables(&t, ac_colours);
  for (const auto& type : kTextTypes) {
    t.F64(type[0]);
    t.F64(type[0]);
    t.F64(type[1]);
    t.I32(static_cast<int32_t>(type[2]));
  }
  // Current text: width, height, spacing, pen, type; arrangement; reference-point shifts.
  t.F64(10.0);
  t.F64(10.0);
  t.F64(1.0);
  t.I32(5);
  t.I32(10);
  t.F64(5.0);
  t.F64(0.0);
  t.I32(0);
  for (int k = 0; k < 2; ++k) {
    t.F64(-1.0);
    t.F64(0.0);
    t.F64(1.0);
  }
  return t.Take();
}

std::string MakeJwwDimensionTail() {
  jww::ArchiveSink t;
  auto head = [&t] {
    t.I32(0);  // curve attribute
    t.U8(1);   // line type
    t.I16(1);  // pen
    t.I16(0);  // pen width
    t.I16(0);  // layer
    t.I16(0);  // group
    t.I16(0);  // flags
  };
  t.I16(0);  // SXF mode
  for (int k = 0; k < 2; ++k) {
    head();
    for (int c = 0; c < 4; ++c) t.F64(0.0);
  }
  for (int k = 0; k < 4; ++k) {
    head();
    t.F64(0.0);
    t.F64(0.0);
    t.I32(0);
  }
  return t.Take();
}
