/*
 * Takes the placement offset out of the central file before an output and puts it back afterwards.
 * ShiftDrawingForOutput moves the records, then leaves the half sizes to ShiftHeaderForOutput,
 * which reads the header from the file again before it rewrites it.
 */
#include "store/output_shift.h"

#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/temp_files.h"
#include "store/transforms.h"

int ShiftDrawingForOutput(int flag) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  {
    DrawingFile file;
    if (file.Open(DrawingFilePath(), "rb", &h) != DrawingFile::kOk) return -1;
  }
  // With place_dx 100, flag 1 turns x 110 into 10, and flag 0 makes it 110 again.
  const double sign = flag == 1 ? -1.0 : 1.0;
  // A drawing that was never moved (every JWC and JWW drawing) is not rewritten record by
  // record for nothing.
  if (h.place_dx != 0.0 || h.place_dy != 0.0) {
    MoveCentralFile(0, sign * h.place_dx, sign * h.place_dy);
  }
  return ShiftHeaderForOutput(flag);
}

int ShiftHeaderForOutput(int flag) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  {
    DrawingFile file;
    if (file.Open(DrawingFilePath(), "rb", &h) != DrawingFile::kOk) return -1;
  }
  if (flag == 1) {
    h.half_width = h.paper_width * h.scale / 2.0;
    h.half_height = h.paper_height * h.scale / 2.0;
  } else {
    h.half_width = h.ext_max_x / 2.0;
    h.half_height = h.ext_max_y / 2.0;
  }
  HedRewrite();
  return 0;
}
