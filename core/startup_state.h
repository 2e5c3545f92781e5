// What the start-up of the main program records for the settings store: the five-token
// command-line mode, the folder the launcher hand-off was taken over in, and the width of
// the primary screen. The application shell fills these in at start.
#pragma once

#include <cstdint>

#include "core/folders.h"  // kMaxPath

struct StartupState {
  // Raised for a command line of exactly five tokens; ReadSettings and WriteSettings then
  // do nothing with the settings file.
  int32_t QxCmdBatchFlag = 0;
  // The current folder (trailing '/') when the launcher's hand-off record was taken over.
  char LaunchTimeFolder[kMaxPath] = {};
  // What a taken hand-off record asked for: the drawing to open (empty: none) and the
  // launcher's monochrome and save-as-PDF options.
  char LaunchDrawingPath[kMaxPath] = {};
  int32_t LaunchMonochrome = 0;
  int32_t LaunchPdf = 0;
  // 2 while a command-line single conversion runs, else 0: the loader then keeps the open
  // history's text file as it is, and the readers and the view ask nothing.
  int32_t QxRunContext = 0;
  // Width in pixels of the primary screen; 0 while no display is known.
  int32_t PrimaryScreenWidth = 0;
};
extern StartupState QxStartup;
void ResetStartupState();

// Screen width assumed when no display is known (command-line conversions, tests).
inline constexpr int kHeadlessScreenWidth = 1920;
// The primary screen's width, or kHeadlessScreenWidth without a display.
int ScreenWidthForSettings();
