// The header of a JWW file (and the stand-in for it of a JWS symbol file): layer groups and
// layers with their states, names and scales, the paper, the text types. See jww_archive.h
// for the archive forms and the reader (jww_reader.h) for what follows the header.
#pragma once

// Header fields after the memo (offsets after the group names are counted from there):
// | int32 paper code | int32 write group | 16 x group block (148 bytes) | 21 x int32 settings
// | 3 x double print origin x, y, scale | int32 rotation, grid mode | 5 x double grid
// | 256 x string layer names (group x 16 + layer) | 16 x string group names
// | 940 (version 230) or 1140 bytes not interpreted
// | version 420 on: 257 x (int32 colour, int32 width), 257 x (string name, int32, int32,
//   double), 33 x 4 int32, 33 x (string name, int32, 10 x double)
// | 10 x text type (double width, height, spacing, int32 pen) | the rest, not interpreted.
// Group block: int32 state, int32 write layer, double scale, int32 protection, then per
// layer int32 state, int32 protection. States: 0 hidden, 1 display only, 2 editable, 3 write.
inline constexpr int kJwwGroupBlockSize = 148;
inline constexpr int kJwwSettingsWords = 21;
inline constexpr int kJwwDimensionSettingsWord = 14;
inline constexpr int kJwwTemplateStart230 = 940;
inline constexpr int kJwwTemplateStart = 1140;
inline constexpr int kJwwSxfColours = 257;
inline constexpr int kJwwSxfLinetypes = 33;
inline constexpr int kJwwTextTypes = 10;
// JWS files: read as version 351 throughout.
inline constexpr int kJwsVersion = 351;

// Reads the header of `path`. Mode 0 (set_jww): fills the reading state and the header
// buffer (paper, scale, layer groups and layers, memo, text types, the layer slot records),
// runs the base-scale dialog when QxJwFixedBaseScale asks for it, and notes where the
// object search starts. Mode 1: only puts the ten text types into the settings' Jw_cad
// text-type table. Returns 0, or -1 after its message when the file cannot be opened, its
// version is not one of 230, 300, 351, 355, 420, 600, 700 (or a JWS file lacks its
// signature), or the header is damaged.
int ReadJwwHeader(const char* path, int mode);

