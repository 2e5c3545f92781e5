// make_stroke_font <glyphs.lff> <KST32B_Qov.dat>: the build's maker of the stroke font file.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/stroke_font/stroke_font_maker.h"

// Passes both paths on and prints warnings whatever the outcome. Left-out glyphs alone still give
// exit code 0; a failed run gives 1 and a wrong argument count 2.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_stroke_font <glyphs.lff> <KST32B_Qov.dat>\n");
    return 2;
  }
  std::vector<std::string> warnings;
  std::string error;
  const int result = MakeStrokeFontFile(argv[1], argv[2], &warnings, &error);
  for (const std::string& w : warnings) std::fprintf(stderr, "make_stroke_font: %s\n", w.c_str());
  if (result != 0) {
    std::fprintf(stderr, "make_stroke_font: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
