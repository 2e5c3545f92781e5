// Dialog 165 "用紙サイズの設定": the paper of the loaded drawing, one of twelve names and
// the orientation. OK sets the paper in the header buffer, makes the paper window, moves
// the drawing so that it keeps its place relative to the paper centre, rewrites the header
// of the central file and asks the main window for a redraw. Cancel changes nothing.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CPaperSizeDlg : public plat::ui::Dialog {
 public:
  explicit CPaperSizeDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnDoubleClick(int id) override;

 private:
  void TakeListSelection();
  void ChangeOrientation();

  std::string paper_name_;  // the edit's text (UTF-8)
  int orientation_ = -1;    // 0 landscape, 1 portrait
};
