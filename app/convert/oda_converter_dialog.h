// Dialog 241 "DWG変換するには": what DWG conversion needs, how the converter is set up
// now, and the buttons that set it automatically, by hand, or open the installation page.
// It changes only the setting variables (NEDW, NTFC, NTFF); the next write of the settings
// file keeps them.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class COdaConverterDlg : public plat::ui::Dialog {
 public:
  explicit COdaConverterDlg(plat::ui::Dialog* parent = nullptr);

  // Builds the guide and mode texts from the settings and moves them into the controls.
  void BuildGuideText();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;

 private:
  void OnAutoSet();
  void OnManualSet();
  void OnInstallHelp();

  std::string guide_;  // UTF-8, edit 1754
  std::string mode_;   // UTF-8, edit 1759
};
