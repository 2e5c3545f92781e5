// The writing half of the analysis: the AnalysisText of a DXF by the current
// EditorSettings, without the settings dialog that AnalyzeDxfFile shows first.
#pragma once

#include <string>
#include <string_view>

#include "analysis_editor/editor_settings.h"

// True when the file begins as a binary DXF does (its lines are not text).
bool IsBinaryDxf(const std::string& path);

// Writes the AnalysisText of `dxf_path` to `analysis_path` (replaced whole only when the
// analysis is complete); 0, or -1 after a message. `index` gives the item names.
int WriteAnalysisText(const std::string& dxf_path, const std::string& analysis_path,
                      const ItemIndex& index);

// The two ruler lines at the top of every AnalysisText (CP932).
std::string RulerLine1();
std::string RulerLine2();
