// The Jw_cad output options: seventeen process-wide bytes that the JWC and JWW writers, the
// Jw layer map and the drawing walk read, kept on disk in record 301 of the template store
// (OutputOptionRecord). The batch conversion keeps its output format and input kind in two
// of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/output/dxf_template_record.h"  // kDxfTemplateRecordSize

#pragma pack(push, 1)

// OutputOptionRecord, record 301 of QovWD.QOV (offset 539,392), 1792 bytes.
//
// | offset | size | field                 | values | meaning
// |      0 |   84 | reserved_0            | 0      |
// |     84 |    1 | JwwVersion            | 0-5    | JWW version choice (230, 300, 351, 420,
// |        |      |                       |        | 420 SXF colours, 420 with 8 colours)
// |     85 |    1 | JwwDimensionObjects   | 0/1    | JWW: dimensions as Jw_cad dimensions
// |     86 |    1 | JwfLayerAttributes    | 0/1    | write the companion .JWF
// |     87 |    1 | TextFullToHalfAlnum   | 0/1    | JWW texts: full-width alphanumerics to half
// |     88 |    1 | JwwFillsAsHatching    | 0/1    | JWW: fills as hatching
// |     89 |    1 | FileCommentScalePaper | 0/1    | file comment with paper, scale and source
// |     90 |    1 | TextHalfToFull        | 0/1    | texts to full width
// |     91 |    1 | JwcFillsLeftOut       | 0/1    | JWC: leave fills out (else hatch them)
// |     92 |    1 | JwcTextSizeMode       | 0-2    | JWC: 0 text types from the drawing
// |     93 |    1 | HiddenLayersLeftOut   | 0/1    | the walk leaves hidden layers out
// |     94 |    1 | JwcTextTypesUnscaled  | 0/1    | JWC: stored text types not scaled
// |     95 |    1 | QxBatchFormat         | 0-6    | batch output: JWC, DXF, JWW, EMF, PDF, DWG,
// |        |      |                       |        | joined PDF
// |     96 |    1 | QxBatchInputKind      | 0-4    | batch input: JWC, DXF, DWG, JWW, all
// |     97 |    1 | LayerNamesSerialOnly  | 0/1    | layer i to Jw slot i, named "00"-"FF"
// |     98 |    1 | LayerNamesUnique      | 0/1    | repeated mapped names made unique
// |     99 |    1 | LayerNamesHalfWidth   | 0/1    | ShortenLayerName uses half width first
// |    100 |    1 | LayerNamesSplitGroup  | 0/1    | split "<hex><group>-<hex><layer>" names
// |    101 | 1691 | reserved_101          | 0      |
struct OutputOptionRecord {
  uint8_t reserved_0[84];
  uint8_t JwwVersion;
  uint8_t JwwDimensionObjects;
  uint8_t JwfLayerAttributes;
  uint8_t TextFullToHalfAlnum;
  uint8_t JwwFillsAsHatching;
  uint8_t FileCommentScalePaper;
  uint8_t TextHalfToFull;
  uint8_t JwcFillsLeftOut;
  uint8_t JwcTextSizeMode;
  uint8_t HiddenLayersLeftOut;
  uint8_t JwcTextTypesUnscaled;
  uint8_t QxBatchFormat;
  uint8_t QxBatchInputKind;
  uint8_t LayerNamesSerialOnly;
  uint8_t LayerNamesUnique;
  uint8_t LayerNamesHalfWidth;
  uint8_t LayerNamesSplitGroup;
  uint8_t reserved_101[1691];
};

#pragma pack(pop)

inline constexpr size_t kOutputOptionRecordOffset = 539392;

static_assert(sizeof(OutputOptionRecord) == kDxfTemplateRecordSize);
static_assert(kOutputOptionRecordOffset == 301 * kDxfTemplateRecordSize);
static_assert(offsetof(OutputOptionRecord, JwwVersion) == 84);
static_assert(offsetof(OutputOptionRecord, JwwDimensionObjects) == 85);
static_assert(offsetof(OutputOptionRecord, JwfLayerAttributes) == 86);
static_assert(offsetof(OutputOptionRecord, TextFullToHalfAlnum) == 87);
static_assert(offsetof(OutputOptionRecord, JwwFillsAsHatching) == 88);
static_assert(offsetof(OutputOptionRecord, FileCommentScalePaper) == 89);
static_assert(offsetof(OutputOptionRecord, TextHalfToFull) == 90);
static_assert(offsetof(OutputOptionRecord, JwcFillsLeftOut) == 91);
static_assert(offsetof(OutputOptionRecord, JwcTextSizeMode) == 92);
static_assert(offsetof(OutputOptionRecord, HiddenLayersLeftOut) == 93);
static_assert(offsetof(OutputOptionRecord, JwcTextTypesUnscaled) == 94);
static_assert(offsetof(OutputOptionRecord, QxBatchFormat) == 95);
static_assert(offsetof(OutputOptionRecord, QxBatchInputKind) == 96);
static_assert(offsetof(OutputOptionRecord, LayerNamesSerialOnly) == 97);
static_assert(offsetof(OutputOptionRecord, LayerNamesUnique) == 98);
static_assert(offsetof(OutputOptionRecord, LayerNamesHalfWidth) == 99);
static_assert(offsetof(OutputOptionRecord, LayerNamesSplitGroup) == 100);
static_assert(offsetof(OutputOptionRecord, reserved_101) == 101);

// The live values, one byte each, with their start-up values. Readers use these, never
// the file; the values are not checked when loaded, so a reader that indexes a table by
// one of them bounds it first.
struct JwOutputOptionsState {
  uint8_t JwwVersion = 2;
  uint8_t JwwDimensionObjects = 0;
  uint8_t JwfLayerAttributes = 0;
  uint8_t TextFullToHalfAlnum = 0;
  uint8_t JwwFillsAsHatching = 0;
  uint8_t FileCommentScalePaper = 1;
  uint8_t TextHalfToFull = 0;
  uint8_t JwcFillsLeftOut = 0;
  uint8_t JwcTextSizeMode = 0;
  uint8_t HiddenLayersLeftOut = 0;
  uint8_t JwcTextTypesUnscaled = 0;
  uint8_t QxBatchFormat = 0;
  uint8_t QxBatchInputKind = 0;
  uint8_t LayerNamesSerialOnly = 0;
  uint8_t LayerNamesUnique = 1;
  uint8_t LayerNamesHalfWidth = 1;
  uint8_t LayerNamesSplitGroup = 1;
};
extern JwOutputOptionsState QxJwOutputOptions;
void ResetJwOutputOptions();

// Record 301 as written from the live values: the seventeen bytes, zero elsewhere.
OutputOptionRecord MakeOutputOptionRecord();

// Writes the live values into record 301, creating the store first (OpenDxfTemplateFile)
// when it cannot be opened. Nothing else of the store, and nothing in memory, changes.
void SaveGlobalOptionRecord();
// Sets the live values from record 301, creating the store first when it cannot be
// opened. When the store cannot be read the values stay as they were.
void LoadGlobalOptionRecord();
