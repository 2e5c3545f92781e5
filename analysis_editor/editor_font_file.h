// QOV_EDIT.JFN: the editor's character format, 60 bytes, in Taldrin's folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
// | offset | size | meaning |
// | 0  | 4  | structure size (60) |
// | 4  | 4  | mask of the fields that count |
// | 8  | 4  | effects: bold 1, italic 2, underline 4, strike-out 8, automatic colour 1<<30 |
// | 12 | 4  | height in twips |
// | 16 | 4  | offset |
// | 20 | 4  | text colour 0x00BBGGRR |
// | 24 | 1  | character set |
// | 25 | 1  | pitch and family |
// | 26 | 32 | face name, CP932, NUL-terminated |
// | 58 | 2  | padding |
struct EditorFontRecord {
  uint32_t size = 60;
  uint32_t mask = 0;
  uint32_t effects = 0;
  int32_t height = 200;
  int32_t offset = 0;
  uint32_t colour = 0;
  uint8_t charset = 128;
  uint8_t pitch_family = 0;
  char face[32] = "Terminal";
  uint8_t padding[2] = {};
};
#pragma pack(pop)
static_assert(sizeof(EditorFontRecord) == 60);
static_assert(offsetof(EditorFontRecord, height) == 12);
static_assert(offsetof(EditorFontRecord, colour) == 20);
static_assert(offsetof(EditorFontRecord, charset) == 24);
static_assert(offsetof(EditorFontRecord, face) == 26);

enum EditorFontBits : uint32_t {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
  kFontAutoColour = 1u << 30,
  // Mask bits of the fields.
  kMaskBold = 1,
  kMaskItalic = 2,
  kMaskUnderline = 4,
  kMaskStrikeOut = 8,
  kMaskSize = 0x80000000u,
  kMaskFace = 0x20000000u,
  kMaskColour = 0x40000000u,
  kMaskOffset = 0x10000000u,
  kMaskCharset = 0x08000000u,
};

// The format of a first start: "Terminal", 200 twips (mask: face, size, character set).
EditorFontRecord DefaultEditorFont();
// Reads QOV_EDIT.JFN; false (and *font untouched) when it is missing or not 60 bytes of
// this layout (its size field 60, a face that ends within its 32 bytes, a height of
// 1 to 32767 twips).
bool ReadEditorFont(EditorFontRecord* font);
// Writes it whole; false when it cannot.
bool WriteEditorFont(const EditorFontRecord& font);
