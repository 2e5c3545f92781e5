// Command 32964: the property report of the drawing in the central file (file, version,
// scale, paper, extents, the figures of each kind as the drawing walk tallied them, the
// layers with their figure counts), as a display text and as CSV text, shown by dialog 243.
#pragma once

#include <string>

#include "view/qx_view.h"

// Both texts of the report (CP932; the display text's lines end in CR LF, the CSV's in LF).
void BuildPropertyReport(std::string* text, std::string* csv);

// Tallies the drawing when the walk has not yet done so, builds the report into the report
// dialog's texts and shows the dialog.
void OnPropertyReport(CQxView& view);
