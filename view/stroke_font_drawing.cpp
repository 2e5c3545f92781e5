// STUB, to be replaced: stroke-font texts draw nothing yet.
#include "view/qx_view.h"

void CQxView::DrawStrokeFontText(int32_t /*flag*/, int32_t /*kind*/, int32_t /*ordinate_flag*/,
                                 ColorRef /*colour*/, double /*height*/, double /*angle*/,
                                 double /*x*/, double /*y*/, std::string* /*text*/,
                                 double /*width_factor*/) {}
