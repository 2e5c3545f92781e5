// The single conversion of the command line: load one drawing and write it in one output
// kind, without a window.
#pragma once

// Output kinds of ConvertSingleFile; any other value loads the source and writes nothing.
enum SingleOutputKind : int {
  kSingleOutputJwc = 0,
  kSingleOutputDxf = 1,
  kSingleOutputJww = 2,
  kSingleOutputPdf = 4,
};

// Loads `source` with LoadDrawing and writes the drawing of `kind` to `output` (both CP932
// paths of at most 259 bytes); sets QxOutputPath and QxLastOpenedPath. The setting 6DCV is
// 1 for the call and has its old value afterwards. Returns 0 when the source was loaded and
// the output written (or nothing was to be written), 1 when the load or the write failed:
// nothing is then written, and an existing output file is left as it was. The loader and
// the writers report their own failures.
int ConvertSingleFile(int kind, const char* source, const char* output);

// Writes the loaded drawing of `kind` to `output` (named for the messages; the writers take
// QxOutputPath), with the preparation each writer needs (the DXF template, the global
// option record). 0, or -1 after the writer's message; other kinds write nothing (0).
int WriteByKind(int kind, const char* output);
