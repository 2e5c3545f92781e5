// The font list file $QX_FON$.TMP in the work folder: consecutive 32-byte records, each one
// CP932 face name, NUL-terminated and NUL-padded, without header or count. The font name
// dialog fills it once per run with the installed Japanese fonts; the JWW, EMF and PDF
// output dialogs replace it by the fixed list first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kFontListFileName = "$QX_FON$.TMP";
inline constexpr size_t kFontRecordSize = 32;
// Most records the installed-font enumeration appends in one run of the program.
inline constexpr int32_t kMaxEnumeratedFonts = 100;
inline constexpr int kFixedFontCount = 16;
// The fixed list, in its order (UTF-8).
extern const char* const kFixedFontNames[kFixedFontCount];

struct FontListState {
  // Records appended by the enumeration in this run; never reset while the program runs.
  int32_t FontListAppended = 0;
};
extern FontListState QxFontList;
void ResetFontListState();

// Replaces the font list file by the fixed list; "%s をオープンできない" when it cannot.
void WriteFontTable();
// The names the font name dialog offers (CP932), in file order: the file is first made from
// the installed Japanese fonts when it does not exist (their families from the dialog
// backend, without names beginning with "@" or too long for a record); the fixed list when
// the file cannot be read.
std::vector<std::string> LoadFontList();
