// Dialog 132 "生成するＤＸＦファイル名": the name of the DXF made from an analysis, its naming
// rule (FSM) and its line ends (TMM); and dialog 134, the right-click edit palette.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CDxfNameDlg : public plat::ui::Dialog {
 public:
  // `source_path`: the source DXF (CP932). `output_folder`: the folder the proposed names
  // go into (the analysis text's own folder), with a trailing '/'.
  CDxfNameDlg(int rule, const std::string& source_path, const std::string& output_folder);

  // The path the conversion writes (CP932): the name last proposed by a rule, or the one
  // the user typed.
  const std::string& output_path() const { return output_path_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;
  void OnDestroy() override;

 private:
  void Propose();

  std::string source_;  // UTF-8, as edit 1001 shows it
  std::string output_;  // UTF-8, as edit 1002 shows it
  std::string output_folder_;
  std::string output_path_;
  int rule_ = 0;
  int line_ends_ = 0;
};

class CEditPaletteDlg : public plat::ui::Dialog {
 public:
  CEditPaletteDlg();
  // The button chosen (−1: none) and the command the view then sends (0: none).
  int choice() const { return choice_; }
  static int CommandOf(int choice);

 protected:
  void OnCommand(int id) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;

 private:
  int choice_ = -1;
};
