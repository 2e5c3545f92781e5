/*
 * Defines the global objects that the view's handlers, walk and drawers share, and puts them back
 * to their start values. Each reset assigns a freshly constructed struct, so the defaults written
 * in the header are the only ones to maintain.
 */
#include "view/view_state.h"

#include "view/walk_output.h"

ViewWindowState QxViewWindow;
ViewPenState QxPenState;
MetafileTargetState QxMetafile;
WalkState QxWalk;
DrawFilesState QxDrawFiles;
DimensionDrawState QxDimDraw;
ViewDisplayState QxViewDisplay;
ViewInputState QxViewInput;
TextDrawState QxTextDraw;
PictureDrawState QxPictureDraw;
WalkOutputState QxWalkOutputs;
InsertPlacement QxCurrentInsert;
ViewFrameState QxViewFrame;

void ResetViewWindow() { QxViewWindow = ViewWindowState{}; }
void ResetViewPenState() { QxPenState = ViewPenState{}; }
void ResetMetafileTarget() { QxMetafile = MetafileTargetState{}; }
void ResetWalkState() { QxWalk = WalkState{}; }
// Replacing the struct drops its file objects and record windows together, so no cached records
// outlive their files.
void ResetDrawFiles() { QxDrawFiles = DrawFilesState{}; }
void ResetDimensionDrawState() { QxDimDraw = DimensionDrawState{}; }
void ResetViewDisplay() { QxViewDisplay = ViewDisplayState{}; }
void ResetViewInput() { QxViewInput = ViewInputState{}; }
ViewInputHooks QxViewInputHooks;
ThumbnailState QxThumbnails;
void ResetThumbnailState() { QxThumbnails = ThumbnailState{}; }
void ResetTextDrawState() { QxTextDraw = TextDrawState{}; }
void ResetPictureDrawState() { QxPictureDraw = PictureDrawState{}; }
void ResetViewFrame() { QxViewFrame = ViewFrameState{}; }
void ResetWalkOutputs() { QxWalkOutputs = WalkOutputState{}; }

// QxViewInputHooks is left alone, so installed hooks survive a full reset. A new state struct has
// to be added here by hand.
void ResetAllViewState() {
  ResetViewWindow();
  ResetViewPenState();
  ResetMetafileTarget();
  ResetWalkState();
  ResetDrawFiles();
  ResetDimensionDrawState();
  ResetViewDisplay();
  ResetViewInput();
  ResetTextDrawState();
  ResetPictureDrawState();
  ResetWalkOutputs();
  ResetViewFrame();
  ResetThumbnailState();
  // Assigned directly, as this struct has no reset function.
  QxCurrentInsert = {};
}
