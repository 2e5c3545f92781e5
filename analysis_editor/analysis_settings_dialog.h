// Dialog 129 "ＤＸＦファイル解析方法の設定": how the AnalysisText is made (item names,
// short analysis, legend, chosen items, the two marks, the form, the ENTITIES stop). The
// settings change as the controls change and are written when the dialog closes, however.
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

class CAnalysisSetDlg : public plat::ui::Dialog {
 public:
  // The DXF path (CP932) shown in the dialog.
  explicit CAnalysisSetDlg(const std::string& dxf_path);

  // The owner-drawn help area at the lower right.
  static constexpr int kHelpArea = 1099;

  // The four help lines shown now (UTF-8).
  const std::array<std::string, 4>& help_lines() const { return help_; }
  // The help lines for a mouse at dialog client pixels (x, y) over the background.
  std::array<std::string, 4> HelpAt(int x, int y) const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnDoubleClick(int id) override;
  void OnEditChange(int id) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  void OnDestroy() override;

 private:
  void ShowSelectionControls(bool on);
  void TakeControls();

  std::string dxf_path_;  // UTF-8
  std::string code_mark_;
  std::string data_mark_;
  int names_ = 0;
  int shortened_ = 0;
  int legend_ = 0;
  int selection_ = 0;
  int form_ = 0;
  int entities_stop_ = 0;
  std::array<std::string, 4> help_;
};
