/*
 * Defines the reader's one state object, its full reset, and the count and placement of array
 * copies.
 */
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

int32_t DxfInsertArray::copies() const {
  const int64_t n = int64_t{columns} * rows;
  return static_cast<int32_t>(n < kMaxArrayCopies ? n : kMaxArrayCopies);
}

void DxfInsertArray::Offset(int32_t k, double* dx, double* dy) const {
  // With 3 columns, copy 5 is row 1, column 2. columns must not be 0.
  const int32_t row = k / columns, column = k % columns;
  *dx = column * column_dx + row * row_dx;
  *dy = column * column_dy + row * row_dy;
}
