// STUB, to be replaced: pictures draw nothing yet.
#include "view/qx_view.h"

void CQxView::DrawImageRecord(int32_t /*step*/) {}
int CQxView::DrawPicture(int32_t /*source*/) { return -1; }
