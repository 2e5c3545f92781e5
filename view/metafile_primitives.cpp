// STUB, to be replaced by the EMF output: while the metafile target is on the drawers call
// these, and nothing is drawn yet.
#include "view/qx_view.h"

void CQxView::MetaDrawLine() {}
void CQxView::MetaDrawArc() {}
void CQxView::MetaDrawPoint() {}
void CQxView::MetaDrawText(int32_t /*kind*/, int32_t /*opaque*/, ColorRef /*colour*/,
                           double /*height*/, double /*angle*/, double /*x*/, double /*y*/,
                           std::string_view /*text*/, double /*width_factor*/) {}
void CQxView::MetaDrawPolygon(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/,
                              int32_t /*x3*/, int32_t /*y3*/, ColorRef /*colour*/) {}
