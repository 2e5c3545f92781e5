// Dialog 174 "ＪＷＣ・ＪＷＷファイル読み込み前のペン設定": the AutoCAD colour and lineweight
// that entities of each Jw_cad pen receive when a JWC or JWW file is read. Row r (1-10:
// pens 1-8, the auxiliary pen 9, grey) is slot r of ColorMapJwwToDxf and the lineweight
// index 7LW(r-1). A colour picked with "変更" is stored at once; OK stores the lineweights
// and writes the settings file. On the JWC route (QxJwRead.QxJwOpenIsJww 0) pens 7-10 take no
// colour. The dialog works on the settings as they stand in memory.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

inline constexpr int kJwPenRows = 10;

// Lineweight index steps of the ▲ and ▼ buttons on a width (index / 10): ▲ wraps above 2.4
// to 0.1, ▼ below 0.1 to 2.4 and skips from 1.0 to 0.9. The result is a whole tenth.
double StepJwPenWidth(double width, bool up);

class CJwPenSetDlg : public plat::ui::Dialog {
 public:
  explicit CJwPenSetDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  void OnDestroy() override;

 private:
  void Step(int row, bool up);
  void PickColour(int row);
  void ResetRows();
  void SetLineweight(int row, int index);

  int colour_[kJwPenRows] = {};
  double width_[kJwPenRows] = {};
  double lineweight_[kJwPenRows] = {};
  std::string note_[kJwPenRows];  // UTF-8
  std::string description_;       // UTF-8
  int saved_nine_colours_ = 0;
  bool jwc_ = false;
};
