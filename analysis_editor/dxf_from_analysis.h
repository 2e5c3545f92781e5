// The way back: an own-form AnalysisText, edited or not, turned into a DXF again.
#pragma once

#include <string>
#include <string_view>

// Mode 0 (check): checks the text at *analysis_path and, when it may be converted, puts
// the source DXF path (line 7 of the text) into *analysis_path and returns 0. Mode 1
// (convert): checks again without asking and writes the DXF to `output_path`, replaced
// whole and only when every line could be split; 0, or -1 after a message.
int CreateDxfFromAnalysis(int mode, std::string* analysis_path, std::string_view output_path);

// Writes the group-code and value lines of one analysis line (by the management record
// last read) to EditorEngine.output; 0, or -1 after a group-code error (with its message).
int CheckGroupCodeLine(std::string_view line);

// The output DXF path for `source_path` by naming rule 0, 1 or 2 (FSM).
std::string MakeOutputDxfName(int rule, std::string_view source_path);
