// The catalogue of a folder of Jw_cad symbol files (JWK, the symbol form of JWC; JWS, the
// symbol form of JWW): one DXF drawing, "$QovJwk$.DXF" of the run's work files, with every
// symbol scaled into a cell of a 10-column grid, its file name under it, inside a frame
// with the folder's title on an A3 sheet. The view opens it like any DXF drawing.
//
// The build runs in two passes over the list of symbol files: the first measures each
// symbol's box (JWK_BRO.TMP), the second writes one block per symbol; an insert per symbol
// then places the blocks in the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kCatalogueFileName = "$QovJwk$.DXF";
inline constexpr const char* kSymbolListFileName = "JWK_LIST.TMP";
inline constexpr const char* kSymbolBoxFileName = "JWK_BRO.TMP";

// JWK_LIST.TMP: int32 count, 256 zero bytes, the 260-byte path of ZU_NAME.DAT (or zeros),
// then one 260-byte path per symbol file.
inline constexpr size_t kSymbolPathSize = 260;
inline constexpr size_t kSymbolListHeadSize = 520;
// JWK_BRO.TMP: one record per symbol: centre x, y of its box, fit factor, and for JWS the
// symbol's factor k and origin x0, y0 (reals).
struct SymbolBoxRecord {
  double cx = 0, cy = 0, fit = 0, k = 1, x0 = 0, y0 = 0;
};
static_assert(sizeof(SymbolBoxRecord) == 48);

enum SymbolKind : int { kSymbolJwk = 0, kSymbolJws = 1 };

struct CatalogueState {
  // The catalogue's title: from ZU_NAME.DAT of the folder, else the folder's own name (CP932).
  std::string CatalogueTitle;
  int32_t SymbolCount = 0;
};
extern CatalogueState QxCatalogue;
void ResetCatalogueState();

// What other parts of the program provide to the catalogue; unset hooks are skipped.
struct CatalogueHooks {
  // The Jw_cad text-type dialog in its symbol-catalogue mode (a JWK build asks it between
  // its passes); returns the dialog's result. Unset: taken as confirmed.
  int (*RunTextTypeDialog)() = nullptr;
};
extern CatalogueHooks QxCatalogueHooks;

// The commands' builders: the folder chooser (start: NRJK), then the build. 0 when the
// catalogue was written, -1 when the user cancelled or the build failed (after its message).
int OpenJwkFolderAsThumbnails();
int OpenJwsFolderAsThumbnails();

// The build for a chosen folder (CP932): what the two above do after the chooser.
int BuildSymbolCatalogue(SymbolKind kind, const std::string& folder);

// The path of the catalogue drawing (CP932).
std::string CataloguePath();
// The path of one of the build's work files (kSymbolListFileName, kSymbolBoxFileName).
std::string CatalogueWorkFile(const char* name);
// The symbol paths of JWK_LIST.TMP; false when it cannot be read or is damaged.
bool ReadSymbolList(std::vector<std::string>* paths);

// Writes JWK_LIST.TMP for the symbol files of `folder` and sets the count and the title; 0,
// or -1 when the list cannot be written.
int ListSymbolFiles(SymbolKind kind, const std::string& folder);

// The parts of the catalogue drawing, appended to `dxf` ("\n" line ends).
void WriteCatalogueHeader(std::string* dxf);
int WriteCatalogueInserts(std::string* dxf, SymbolKind kind);
int WriteCatalogueFrame(std::string* dxf);

// The symbol's fit in its cell: centre and fit factor of a box (maxima below minima for an
// empty one).
SymbolBoxRecord FitSymbolBox(double max_x, double max_y, double min_x, double min_y);
