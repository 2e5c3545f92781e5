// make_jwc_header PRISTINE CURRENT: writes the reference header made from the settings'
// defaults into both files (2029 bytes each).
#include <cstdio>

#include "jwcad/jwc_reference_header.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_jwc_header JW_D_HE2.DAT JW_D_HED.DAT\n");
    return 2;
  }
  const JwcReferenceHeader h = MakeDefaultJwcReferenceHeader();
  for (int i = 1; i < 3; ++i) {
    std::FILE* f = std::fopen(argv[i], "wb");
    const bool ok = f != nullptr && std::fwrite(&h, sizeof h, 1, f) == 1;
    if (f != nullptr && std::fclose(f) != 0) return 1;
    if (!ok) {
      std::fprintf(stderr, "make_jwc_header: cannot write %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
