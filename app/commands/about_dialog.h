// The about box (dialog 100): the product name painted as a raised title, the version,
// and the button that checks the web site for a newer version.
#pragma once

#include <string>

#include "app/convert/version_banner.h"
#include "platform/ui/dialog.h"

class CAboutDlg : public plat::ui::Dialog {
 public:
  explicit CAboutDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  std::string banner_ = kVersionBanner;
  std::string second_;
};
