#include "dxf/reader_state.h"

DxfReaderState QxDxfReader;

void ResetDxfReaderState() {
  // The streams close before the buffers they use are replaced.
  DxfReaderState& s = QxDxfReader;
  for (plat::fs::File* f :
       {&s.input, &s.lin_file, &s.lay_file, &s.bro_file, &s.ent_file, &s.str_file, &s.bda_file}) {
    *f = plat::fs::File();
  }
  QxDxfReader = DxfReaderState{};
}
