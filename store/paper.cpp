#include "store/paper.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

const QxPaperSize kPaperTable[kPaperCount] = {
    {0, 0, "A0", 1189, 841},      {1, 1, "A1", 841, 594},         {2, 2, "A2", 594, 420},
    {3, 3, "A3", 420, 297},       {4, 4, "A4", 297, 210},         {5, 8, "2A", 1682, 1189},
    {6, 9, "3A", 2378, 1682},     {7, 10, "4A", 3364, 2378},      {8, 11, "5A", 4756, 3364},
    {9, 12, "10ｍ", 10000, 7071}, {10, 13, "50ｍ", 50000, 35355}, {11, 14, "100ｍ", 100000, 70710},
};

const double kStandardScales[kStandardScaleCount] = {
    0.01, 0.02, 0.04, 0.05, 0.1,  0.2,  0.25, 0.5,  1,    2,    4,    5,    8,    10,   20,  25,
    30,   40,   50,   60,   70,   80,   90,   100,  150,  200,  250,  300,  400,  500,  600, 700,
    800,  900,  1000, 1500, 2000, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

namespace {

constexpr int kA2 = 2;
// Table rows in the order the choosers try them: A4, A3, A2, A1, A0, 2A ... 5A.
constexpr int kSmallToLarge[] = {4, 3, 2, 1, 0, 5, 6, 7, 8};

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

void SetPaperName(const char* name_utf8) {
  std::string cp932 = plat::text::Cp932Literal(name_utf8);
  std::memset(H().paper_name, 0, sizeof H().paper_name);
  std::memcpy(H().paper_name, cp932.data(), std::min(cp932.size(), sizeof H().paper_name - 1));
}

void SetPaperRow(int row) {
  const QxPaperSize& p = kPaperTable[row];
  SetPaperName(p.name_utf8);
  H().paper_width = p.width;
  H().paper_height = p.height;
}

// The " ∞ " paper: the window's width and height.
void SetInfinitePaper() {
  SetPaperName(kInfinitePaperName);
  H().paper_width = H().ext_max_x - H().ext_min_x;
  H().paper_height = H().ext_max_y - H().ext_min_y;
}

bool ScaleOutOfRange(double scale, double upper) {
  return scale < 1e-6 || scale > upper || scale == 0 || !std::isfinite(scale);
}

// The drawn extents become the window and the drawing is moved to their corner. Drawn
// extents that nothing widened (a drawing of circles and texts only) still hold their start
// values: the window is then the origin and nothing is moved, since an offset is taken only
// from extents the drawing really has (the start values once moved a drawing by -1e18).
void TakeDrawnExtentsAsWindow() {
  const QxExtents& d = QxReadingExtents.QxDrawnExtents;
  if (!(d.min_x <= d.max_x && d.min_y <= d.max_y)) {
    H().ext_min_x = H().ext_min_y = H().ext_max_x = H().ext_max_y = 0;
    return;
  }
  H().ext_min_x = d.min_x;
  H().ext_min_y = d.min_y;
  H().ext_max_x = d.max_x;
  H().ext_max_y = d.max_y;
  QxReadingExtents.QxMoveToOrigin = 1;
}

bool FromDxfOrDwg() {
  return H().source_kind == kSourceDxf || H().source_kind == kSourceDwg;
}

// Step 3 (and 5) of FitPaperAndScale(1): the paper for a drawing of t x v mm. Returns the
// Jw code. With `allow_infinite` a drawing beyond every paper gets the " ∞ " paper.
int ChooseJwPaper(double t, double v, bool allow_infinite) {
  SetPaperRow(1);
  int jw = 1;
  for (int row : kSmallToLarge) {
    if (t <= kPaperTable[row].width && v <= kPaperTable[row].height) {
      SetPaperRow(row);
      return kPaperTable[row].jw_code;
    }
  }
  if (t <= 10000 && v <= 7100) {
    SetPaperRow(9);
    jw = kPaperTable[9].jw_code;
  } else if (t <= 50000 && v <= 35500) {
    SetPaperRow(10);
    jw = kPaperTable[10].jw_code;
  } else if (t <= 100000 && v <= 71000) {
    SetPaperRow(11);
    jw = kPaperTable[11].jw_code;
  } else if (allow_infinite && t > 100000 && v > 71000) {
    SetInfinitePaper();
  }
  return jw;
}

}  // namespace

void SetPaperByCode(int32_t code) {
  SetPaperRow(code >= 0 && code < kPaperCount ? code : kA2);
}

void SetPaperWindow() {
  H().ext_min_x = 0;
  H().ext_min_y = 0;
  H().ext_max_x = H().paper_width * H().scale;
  H().ext_max_y = H().paper_height * H().scale;
  QxCulling.X1 = 0;
  QxCulling.Y1 = 0;
  QxCulling.X2 = H().ext_max_x;
  QxCulling.Y2 = H().ext_max_y;
}

void SetPaperFromExtents() {
  SetPaperRow(kA2);
  if (ScaleOutOfRange(H().scale, 1e7)) H().scale = 1;
  const double width = H().ext_max_x - H().ext_min_x;
  const double height = H().ext_max_y - H().ext_min_y;
  double w = 0.95 * width / H().scale;
  double h = 0.95 * height / H().scale;
  if (w > 10000 || h > 7071) {
    double s = std::trunc(std::trunc(width / 594) / 50) * 50;
    if (!(s > 0)) {
      // A window narrower than 50 A2 widths would give the scale 0: take the whole number
      // of A2 papers that the wider side needs instead (at least 1).
      s = std::max(1.0, std::trunc(std::max(width / 594, height / 420)));
    }
    H().scale = s;
    w = 0.95 * width / H().scale;
    h = 0.95 * height / H().scale;
  }
  int taken = -1;
  for (int row : kSmallToLarge) {
    if (w <= kPaperTable[row].width && h <= kPaperTable[row].height) {
      taken = row;
      break;
    }
  }
  if (taken < 0) {
    for (int row = 9; row < kPaperCount; ++row) {
      if (w <= kPaperTable[row].width && h <= kPaperTable[row].height) {
        taken = row;
        break;
      }
    }
  }
  if (taken >= 0) {
    SetPaperRow(taken);
  } else {
    SetInfinitePaper();
  }
  if (taken == 4 && w < kPaperTable[4].width && h < kPaperTable[4].height) {
    ApplyPaperCodeAndFitScale();
  }
  QxDrawingMode.QxFitPending = 1;
  SetPaperWindow();
}

void SetPaperFromSettings() {
  SetPaperRow(kA2);
  H().scale = ProgramSettings.s6DSC;
  SetPaperByCode(ProgramSettings.s6DDS);
  SetPaperWindow();
}

void ApplyPaperCodeAndFitScale() {
  SetPaperRow(kA2);
  SetPaperByCode(ProgramSettings.s6DDS);
  if (ScaleOutOfRange(H().scale, 1e5)) H().scale = 1;
  const QxExtents& drawn = QxReadingExtents.QxDrawnExtents;
  bool wrong = (3 * H().ext_max_x < drawn.max_x && 3 * H().ext_max_y < drawn.max_y) ||
               (H().ext_max_x < H().ext_min_x && H().ext_max_y < H().ext_min_y);
  if (wrong && FromDxfOrDwg()) TakeDrawnExtentsAsWindow();
  const double width = std::fabs(H().ext_max_x - H().ext_min_x);
  const double height = std::fabs(H().ext_max_y - H().ext_min_y);
  for (double s : kStandardScales) {
    if (0.995 * width / s <= H().paper_width && 0.995 * height / s <= H().paper_height) {
      H().scale = s;
      break;
    }
  }
}

void SetPaperFromWidth() {
  H().scale = ProgramSettings.s6DSC;
  SetPaperRow(kA2);
  if (ScaleOutOfRange(H().scale, 1e5)) H().scale = 1;
  if (H().ext_max_x < H().ext_min_x && H().ext_max_y < H().ext_min_y && FromDxfOrDwg()) {
    TakeDrawnExtentsAsWindow();
  }
  const double w = (H().ext_max_x - H().ext_min_x) / H().scale;
  for (int row : kSmallToLarge) {
    if (kPaperTable[row].width >= w) {
      SetPaperRow(row);
      return;
    }
  }
  SetPaperRow(9);
}

int FitPaperAndScale(int flag) {
  if (flag == 0) {
    if (ProgramSettings.s6DMO == 0 || ProgramSettings.s6DDD != 0) {
      ApplyPaperCodeAndFitScale();
    } else {
      SetPaperFromWidth();
    }
    QxDrawingMode.QxFitPending = 1;
    SetPaperWindow();
    return 0;
  }
  double step = H().scale > 10 ? std::trunc(H().scale / 10) : 1;
  if (H().scale < 0.001 || !std::isfinite(H().scale)) H().scale = 1;
  const double width = H().ext_max_x - H().ext_min_x;
  const double height = H().ext_max_y - H().ext_min_y;
  double t = width / H().scale;
  double v = height / H().scale;
  ChooseJwPaper(t, v, true);
  // A window without size can never fill the paper: leave the scale as it is.
  if (t > 0 || v > 0) {
    for (int k = 1;
         k < kMaxScaleLoweringSteps && 1.2 * t < H().paper_width && 1.2 * v < H().paper_height;) {
      ++k;
      if (H().scale > 1 && H().scale - step > 0) {
        H().scale -= step;
      } else {
        // A scale that is a multiple of the step would reach 0 here: go on below 1.
        H().scale = 1.0 / k;
      }
      t = width / H().scale;
      v = height / H().scale;
    }
  }
  int jw = ChooseJwPaper(t, v, false);
  if (H().scale < 1) SetPaperWindow();
  return jw;
}
