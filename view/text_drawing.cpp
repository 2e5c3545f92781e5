// STUB, to be replaced: the text drawers draw nothing yet.
#include "view/qx_view.h"

void CQxView::DrawText(int32_t /*step*/) {}
void CQxView::DrawTextKind1x(int32_t /*step*/) {}
void CQxView::DrawTextKind2x(int32_t /*step*/) {}
void CQxView::DrawRotatedText(int32_t /*kind*/, int32_t /*opaque*/, ColorRef /*colour*/,
                              double /*height*/, double /*angle*/, double /*x*/, double /*y*/,
                              std::string_view /*text*/, double /*width_factor*/) {}
