// Dialog 181 "ブロック図形・寸法図形の色指定": one uniform colour for all block figures
// (6SCB) and one for all dimension figures (6SCD): 0 none, 1-7 the AutoCAD colour. OK
// stores both; Cancel changes nothing.
#pragma once

#include "platform/ui/dialog.h"

inline constexpr int kBlockColourNone = 1191;      // then 1192-1198 colours 1-7
inline constexpr int kDimensionColourNone = 1206;  // then 1199-1205 colours 1-7

class CBlockDimColorDlg : public plat::ui::Dialog {
 public:
  explicit CBlockDimColorDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  int block_ = 0;
  int dimension_ = 0;
};
