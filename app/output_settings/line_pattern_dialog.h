// Dialog 180 "出力時の線種パターン補正": the dash, dot and gap lengths (tenths of a
// millimetre) of the eight patterned line types of output, each with a live sample, and two
// scale options of DXF output: the fixed output scale 6DSA and the global line type scale
// 6LTS. OK stores the patterns and rewrites the DXF header template files (opened from the
// PDF write settings dialog, QxLinePatternDlg.QxPdfLinePatternMode set: writes the settings
// file instead). 6DSA and the reset values are stored at once and survive Cancel.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

struct LinePatternDialogState {
  // Set by the PDF write settings dialog around its run of dialog 180.
  int32_t QxPdfLinePatternMode = 0;
};
extern LinePatternDialogState QxLinePatternDlg;

inline constexpr int kPatternRows = 8;
// The three value edits of each row (0: the row has no dot), and its total.
struct PatternRowIds {
  int dash, dot, gap, total;
};
inline constexpr PatternRowIds kPatternRowIds[kPatternRows] = {
    {1187, 0, 1191, 1192},    {1194, 0, 1198, 1199},    {1201, 0, 1205, 1206},
    {1208, 1210, 1212, 1213}, {1215, 1217, 1219, 1220}, {1222, 1224, 1226, 1227},
    {1229, 1231, 1233, 1234}, {1236, 0, 1240, 1241}};
inline constexpr int kPatternSampleFirst = 1901;  // owner-drawn sample of row r: 1901 + r
inline constexpr int kPatternUnifyScale = 1020;   // "スケールを統一する"
inline constexpr int kPatternGlobalScale = 1021;  // "グローバル線種尺度を直接指定"
inline constexpr int kPatternScaleEdit = 1242;
inline constexpr int kPatternLtscaleEdit = 1243;
inline constexpr int kPatternScaleLabel = 1660;
inline constexpr int kPatternExplain = 1119;
inline constexpr int kPatternReset = 1188;
// A length of v tenths of a millimetre takes v / 2 pixels of the sample.
inline constexpr int kSampleLength = 330;

class CLinePatternDlg : public plat::ui::Dialog {
 public:
  explicit CLinePatternDlg(plat::ui::Dialog* parent = nullptr);

  // Total shown for row r (0-7) from the members.
  int Total(int row) const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;
  void OnScroll(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  int RowOf(int id) const;
  void RefreshTotals();
  void ShowScale(bool show);

  int values_[kPatternRows][3] = {};  // dash, dot, gap
  int unify_ = 0;
  int scale_ = 0;
  int global_ = 0;
  int ltscale_ = 0;
  bool ready_ = false;
};
