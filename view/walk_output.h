// The outputs of the drawing walk other than the screen. In output modes 1-3 the drawers
// do not paint: each hands the record in the entity buffer (QxRecordBuffers.entity) to the
// primitive of the mode's writer. The JWC, JWW and PDF writers live in folders above the
// view; each implements its interface below and registers it for the time of its walk:
//
//   MyJwcOutput out;                  // opens the writer's work files
//   QxWalkOutputs.jwc = &out;
//   QxCulling.QxOutputMode = kOutputModeJwc;
//   { CQxView view; view.RedrawAll(0); }
//   QxCulling.QxOutputMode = kOutputModeScreen;
//   QxWalkOutputs.jwc = nullptr;      // then close and join the work files
//
// A walk in modes 1-3 whose output is not registered hands nothing over.
//
// What the primitives may read besides their arguments: the entity buffer (the drawers set
// its `type` to the kind they hand over: 1 line, 2 circle/arc/ellipse, 3 point, 8 solid);
// the layer buffer (QxRecordBuffers.layer, the record's layer); QxPenState.pen_colour (the
// colour the walk resolved; no pen is made in modes 1-3); QxJwPen.QxJwPenColour; for JWW
// dimensions the dimension buffer QxRecordBuffers.dim with QxDimDraw.QxJwwDimensionPending,
// and QxDimDraw.QxDimPartDrawing while the part records of a Jw_cad dimension are handed
// over; for PDF solids QxWalk.arrowhead_active and QxDimDraw.QxDimensionActive; for
// PdfPlaceImage QxPictureDraw.record_path.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/gdi_types.h"
#include "store/placement.h"

// Mode 1: the JWC writer.
class JwcWalkOutput {
 public:
  virtual ~JwcWalkOutput() = default;
  // The current record's line (x1, y1)-(x2, y2); returns the running line count.
  virtual int WriteJwcLine() = 0;
  // The current record's point (x1, y1).
  virtual int WriteJwcPoint() = 0;
  // The current circle, arc or ellipse; returns 0.
  virtual int WriteJwcArc() = 0;
  // A text of `kind` (text_kind) in `colour`, height h, angle a (degrees); the text lies
  // at (x + sin(a) h, y + cos(a) h), which for the point the text drawer passes is the
  // record's insertion point. Returns the next text offset.
  virtual int WriteJwcText(int kind, plat::gdi::ColorRef colour, double h, double a, double x,
                           double y, std::string_view text) = 0;
};

// Mode 2: the JWW writer.
class JwwWalkOutput {
 public:
  virtual ~JwwWalkOutput() = default;
  // The current record as the JWW record of `kind` (1 line, 2 circle or arc, 3 point,
  // 5 text, 7 the collected dimension, 8 solid; 999 counts as 0, 0 writes nothing);
  // mode 1 marks a part that is not counted.
  virtual void WriteJwwEntity(int kind, int mode) = 0;
};

// Mode 3: the PDF writer.
class PdfWalkOutput {
 public:
  virtual ~PdfWalkOutput() = default;
  virtual void PdfLine() = 0;          // the current line, dashed by its line type
  virtual void PdfArc() = 0;           // the current circle or arc
  virtual void PdfFilledCircle() = 0;  // the current point
  // A text object at (x + sin(a) h, y + cos(a) h) in drawing units.
  virtual void PdfText(int kind, plat::gdi::ColorRef colour, double h, double a, double x,
                       double y, std::string_view text) = 0;
  // The current record's first three corners as a filled triangle.
  virtual void PdfSolid(plat::gdi::ColorRef colour) = 0;
  // The picture QxPictureDraw.record_path into the box x1, y1, x3, y3 of the record.
  virtual void PdfPlaceImage() = 0;
};

struct WalkOutputState {
  JwcWalkOutput* jwc = nullptr;
  JwwWalkOutput* jww = nullptr;
  PdfWalkOutput* pdf = nullptr;
  // The placement an output takes back on the ENT and DIM records the walk reads from the
  // central file (registered like the output); none: the records as the file holds them.
  const RecordPlacement* placement = nullptr;
};
extern WalkOutputState QxWalkOutputs;
void ResetWalkOutputs();
