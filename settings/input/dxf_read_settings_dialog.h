// Dialog 179 "ＤＸＦとＤＷＧ読込み時の設定": the two settings of the DXF reader, the text
// size correction 6STB (per cent, 25-500) and 6RHD (line types named HIDDEN* read as
// auxiliary lines). OK stores them; the settings file takes them at the next WriteSettings.
// Main window command 32851 opens it.
#pragma once

#include "platform/ui/dialog.h"

class CDxfReadSetDlg : public plat::ui::Dialog {
 public:
  explicit CDxfReadSetDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  int text_percent_ = 128;
  int hidden_as_auxiliary_ = 0;
};
