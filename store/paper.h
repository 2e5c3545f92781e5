// Paper sizes and scales. Every drawing carries a paper (name and size in mm) and a scale
// denominator (1 paper mm = `scale` drawing units); once they are chosen its window is the
// paper rectangle in drawing units. The choosers work on the header buffer of
// QxRecordBuffers only; they do not write the file.
#pragma once

#include <cstdint>

// One row of the paper table. `code` is the reading-paper setting 6DDS, `jw_code` the
// paper number that FitPaperAndScale(1) returns for the Jw_cad writers.
struct QxPaperSize {
  int32_t code;
  int32_t jw_code;
  const char* name_utf8;  // "A0", ..., "10ｍ": converted to CP932 into `paper_name`
  double width;
  double height;
};
inline constexpr int kPaperCount = 12;
extern const QxPaperSize kPaperTable[kPaperCount];
// The standard scales, tried in this order.
inline constexpr int kStandardScaleCount = 46;
extern const double kStandardScales[kStandardScaleCount];

// The " ∞ " paper: as large as the drawing window.
inline constexpr const char* kInfinitePaperName = " ∞ ";

// Most rounds of the scale-lowering loop of FitPaperAndScale(1): the loop ends long
// before this for every window of positive size.
inline constexpr int kMaxScaleLoweringSteps = 100000;

// Sets paper name, width and height from a table row (out-of-range codes give "A2").
void SetPaperByCode(int32_t code);
// ext_min := (0, 0), ext_max := paper size x scale, and the culling paper window with it.
void SetPaperWindow();

// Paper from the current window and scale; sets QxFitPending and the paper window.
void SetPaperFromExtents();
// Paper 6DDS, scale 6DSC; sets the paper window.
void SetPaperFromSettings();
// Paper 6DDS, then the first standard scale at which the window fits.
void ApplyPaperCodeAndFitScale();
// Scale 6DSC, then the smallest paper whose width holds the window width.
void SetPaperFromWidth();
// flag 0: paper and scale by the reading settings, QxFitPending, the paper window; 0.
// flag 1: paper chosen and scale lowered for the Jw_cad writers; returns the Jw code.
int FitPaperAndScale(int flag);
