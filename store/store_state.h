// Process-wide state of the store beyond the record buffers. Each struct is one piece of
// state with its own Reset function for tests.
#pragma once

#include <cstdint>

// Minimum and maximum corners of a window in drawing units.
struct QxExtents {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// What the readers leave for the paper decision of the assembly (the DXF reader fills it;
// it lives here because the assembly and the paper choosers read it).
struct ReadingExtentsState {
  // Extents of all entity points read; the reader starts them at min 1e18, max -1e16.
  QxExtents QxDrawnExtents = {1e18, 1e18, -1e16, -1e16};
  // The window from $EXTMIN/$EXTMAX/$LIMMIN/$LIMMAX (union of both).
  QxExtents QxHeaderExtentsCopy = {};
  // Extents variables accepted; negative when one lay beyond +-1e18; 2 after the paper
  // decision, 10 from the JWC reader. Below 2 the assembly takes QxDrawnExtents.
  int32_t QxExtentsVarCount = 0;
  int32_t QxDimScaleGiven = 0;   // the source gave its scale ($DIMSCALE)
  int32_t QxZoomAllRequest = 0;  // the walk runs zoom_all once on its next run
  int32_t QxMoveToOrigin = 0;    // the window was replaced by QxDrawnExtents
  // 1 when the paper decision took the header's extents for the drawing's (two of them
  // accepted, forming a box); else the drawing was measured into QxDrawnExtents.
  int32_t QxHeaderExtentsTaken = 0;
};
extern ReadingExtentsState QxReadingExtents;
void ResetReadingExtents();

// Drawing-mode flags of the view that the store's functions read or raise.
struct DrawingModeState {
  // Which file the walk reads: 0 the central file, 1 the layer-thumbnail copy.
  int32_t QxDisplayMode = 0;
  // 1 at program start and after every load until the walk has opened the new drawing.
  int32_t QxFreshDrawing = 1;
  // The view fits its window to the drawing on the next walk.
  int32_t QxFitPending = 0;
  // Multiplies text heights in the view, the block expansion and the DXF text output.
  double QxTextSizeFactor = 1.0;
  // How dimension figures are drawn: 0 as their block holds them, 1 end points, 2 arrows,
  // 3 filled arrows. The view's working copy of the setting VDDM, taken when it fits a new
  // drawing; the DXF writer reads it for dimension references.
  int32_t QxDimDisplayMode = 0;
};
extern DrawingModeState QxDrawingMode;
void ResetDrawingMode();

// Start-up and load state of the application shell that the output naming reads.
struct LoadSourceState {
  // 0 no drawing on the command line; 1 one was named; 2 named in double quotes while a
  // launch application is configured.
  int32_t QxStartFileState = 0;
  // The DWG-source flag: 1 when the current drawing was converted from a DWG file.
  int32_t QxLoadedFromDwg = 0;
};
extern LoadSourceState QxLoadSource;
void ResetLoadSource();

// What the application shell (a folder above this one) provides to the store. Unset hooks
// fall back as noted.
struct ShellHooksState {
  // The save-folder notice (dialog 213, "保存ができないメディアのため、保存先フォルダを変更
  // します。" with the folder and the check box NAPS). Unset: the text and the folder are
  // shown in an information box.
  void (*SaveFolderNotice)(const char* folder) = nullptr;
  // Takes over the launcher's hand-off record when the document is constructed (its
  // result is ignored). Unset: nothing is taken over.
  int (*ReadLauncherHandoff)() = nullptr;
};
extern ShellHooksState QxShellHooks;
void ResetShellHooks();
