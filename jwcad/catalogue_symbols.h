// The symbol readers of the catalogue: each symbol file of JWK_LIST.TMP read in the first
// pass to measure its box (appended to JWK_BRO.TMP) and in the second to write its figures
// as one DXF block into the catalogue drawing.
#pragma once

#include <string>

// JWK symbol files, read record by record. `pass` 1 measures, 0 writes into `dxf`. 0, or
// -1 after an error box.
int ReadJwkSymbols(int pass, std::string* dxf);

// JWS symbol files, each read by the JWW reader into the central drawing file (which then
// holds the last symbol read) and its records translated. Same results.
int ReadJwsSymbols(int pass, std::string* dxf);

// The text types the JWK texts take (pen, width plus spacing, height in 0.1 mm, types
// 1-10), copied from the settings' Jw_cad text types.
void TakeJwTextTypes();

// The bytes of a symbol, list or box file: a regular file of at most 64 MB; false when it
// is anything else or cannot be read.
bool ReadCatalogueFile(const std::string& path, std::string* bytes);

// A real brought to two decimal places (formatted "%0.2f" and read back).
double TwoDecimalCoord(double v);
