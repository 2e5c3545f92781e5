// The easy-save dialog (dialog 192): the loaded drawing written in one step for the program
// that will use it. Six targets, each tied by its position to DXF template 0-5 of the
// template store: DXF R12, DXF R13, DWG R13 (through the outside converter), JWW, JWC and
// PDF. The chosen target becomes the store's current DXF template.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

enum EasySaveTarget : int {
  kEasyDxfR12 = 0,
  kEasyDxfR13 = 1,
  kEasyDwg = 2,
  kEasyJww = 3,
  kEasyJwc = 4,
  kEasyPdf = 5,
};

class CEasySaveDlg : public plat::ui::Dialog {
 public:
  explicit CEasySaveDlg(plat::ui::Dialog* parent = nullptr);

  enum : int {
    kTargets = 1116,
    kSourceName = 1117,
    kFolder = 1220,
    kSameFolder = 1020,
    kFolderButton = 1121,
    kFileName = 1221,
    kRuleText = 1222,
    kRuleNext = 1120,
    kRuleDialog = 1237,
    kPathArea = 1798,
    kHelpPanel = 1799,
  };

  // The five help lines as last drawn (UTF-8; empty when KJNP is 0).
  const std::vector<std::string>& help() const { return help_; }
  // The output path as the dialog draws it (CP932): a path of more than 56 bytes as its
  // first 10 bytes, "･･･" and its last 43 bytes.
  static std::string ShownPath(const std::string& path);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  int Target() const;
  void UpdateNamingRule();
  void ShowOutputPath();
  void ShowNamingHelp();
  void DrawTemplateHelp();
  void DrawTargetHelp(int target);
  void SetHelp(const std::vector<std::string>& cp932_lines);
  void SyncSameFolderCheck();
  void OnFolderButton();
  void Save(int target);

  std::string source_;     // CP932
  std::string folder_;     // CP932
  std::string file_name_;  // CP932
  std::string rule_;       // UTF-8
  int same_folder_ = 0;
  bool dwg_usable_ = false;
  std::vector<std::string> help_;
};
