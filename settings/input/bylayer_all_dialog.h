// Dialog 223 "全レイヤを一括ByLayer設定": the three ByLayer choices of every layer at once
// (colour, line type, text colour exclusion), written into the layer records of the central
// file and of its thumbnail copy. Opened from the layer settings dialog. It always starts
// from colour and line type "全てByLayer" and no exclusion, not from the layers' values.
#pragma once

#include "platform/ui/dialog.h"

class CByLayerAllDlg : public plat::ui::Dialog {
 public:
  explicit CByLayerAllDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  int colour_choice_ = 2;
  int text_colour_excluded_ = 0;
  int linetype_choice_ = 2;
};

// Sets the three ByLayer fields of every layer record of $QX_DAT$.QOV and $QX_SUM$.TMP,
// each file's records read from that file. Nothing is written unless both files open. 0 or
// -1 after the error box.
int SetByLayerOfAllLayers(int colour_choice, int linetype_choice, int text_colour_excluded);
