// The header template files (DxfLinetypeTemplate) in the work folder: complete LTYPE and
// STYLE tables (and, for R13 and 2000, the VIEW, UCS and APPID tables), one group code or
// value per line, that the DXF writer copies into the TABLES section of every file. They
// follow the line-type names, text style names and pattern lengths of the settings; the
// writer makes a missing one, and the output settings dialogs remake them all after a
// change.
//
// | file              | dialects | variant |
// | "ZQ_HED.DAT"      | 0 and 12 | normal  |
// | "ZQ_HED_ST.DAT"   | 0 and 12 | stroke  |
// | "ZQ_HED13.DAT"    | 13       | normal  |
// | "ZQ_HED13_ST.DAT" | 13       | stroke  |
// | "ZQ_HED2K.DAT"    | 2000     | normal  |
// | "ZQ_HED2K_ST.DAT" | 2000     | stroke  |
//
// The stroke variant serves writes whose texts may become strokes; it lacks the vertical
// and Gothic text styles and names no big font.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kTemplateNormal = 0;
inline constexpr int kTemplateStroke = 1;

// Each file numbers its own handles from this one ("1f4").
inline constexpr long kTemplateFirstHandle = 500;

// The file name for a dialect (0, 12, 13 or 2000) and a variant.
const char* DxfLinetypeTemplateName(int32_t dialect, int variant);

// The variant the current write needs: stroke when the template's stroke mode is not 0
// or the setting VSTL is on.
int DxfTemplateVariantForWrite();

// The contents of one template file with "\n" line ends (the file has CR LF).
std::string BuildDxfLinetypeTemplate(int32_t dialect, int variant);

// Writes the three files of a variant ("ZQ_HED.DAT", "ZQ_HED13.DAT", "ZQ_HED2K.DAT" or their
// "_ST" forms) into the work folder, replacing existing ones. Returns 0, or -1 after
// "ヘッダーファイル(%s)書込みエラー" with the first file that cannot be written (the later
// ones are not written; an existing file is never left half-written).
int WriteDxfLinetypeTemplate(int variant);
