// Taldrin's analysis of a DXF (own form, item names) and the DXF written back from it, as
// its commands do them after their dialogs, for bench/taldrin_run.
//
// Usage: bench_taldrin DXF ANALYSIS_TEXT OUTPUT_DXF
#include <cstdio>
#include <string>

#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/analysis_writer.h"
#include "analysis_editor/dxf_from_analysis.h"
#include "analysis_editor/editor_settings.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DXF ANALYSIS_TEXT OUTPUT_DXF\n", argv[0]);
    return 2;
  }
  SetDefaultEditorSettings();
  EditorSettings.KTM = 0;
  ItemIndex index;
  if (!ReadItemIndex(&index)) return 1;
  // The line ends of the DXF, as AnalyzeDxfFile finds them before its dialog.
  if (ClassifyTextFile(argv[1]) <= 0) return 1;
  if (WriteAnalysisText(argv[1], argv[2], index) != 0) return 1;
  std::string text = argv[2];
  return CreateDxfFromAnalysis(1, &text, argv[3]) == 0 ? 0 : 1;
}
