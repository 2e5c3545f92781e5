#include "dxf/reader_state.h"

DxfReaderState QxDxfReader;

void ResetDxfReaderState() {
  QxDxfReader = DxfReaderState{};
}
