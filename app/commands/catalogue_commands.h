// The view's commands that open a folder of Jw_cad symbols as one catalogue drawing (JWK:
// 32840, JWS: 32942).
#pragma once

#include "jwcad/symbol_catalogue.h"

class CQxView;

// Builds the catalogue of a folder the user chooses and opens it through the DXF reader,
// on an A3 sheet at scale 1 under the catalogue's title.
void OpenSymbolCatalogue(CQxView& view, SymbolKind kind);
