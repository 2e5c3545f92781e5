// Command 32935: a picture file shown over the drawing. The picture is read, shrunk to the
// view when it is larger, and the view waits for the user to drag its size and click its
// place; from then on every screen walk ends by drawing it there. Nothing is added to the
// drawing.
#pragma once

#include "view/qx_view.h"

void OnEditInsertPicture(CQxView& view);

// The picture's size on the screen for a view of `client_width` x `client_height` pixels:
// *width and *height (the picture's own pixels) shrink to fit; true when they were shrunk.
bool FitPictureToView(int client_width, int client_height, double* width, double* height);
