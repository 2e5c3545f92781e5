// Dialog 230: the face name NWJF of the screen texts and of JWW and EMF saving, typed or
// chosen from the font list file (font_choice.h). No check is made that the name is
// installed.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CFontNameDlg : public plat::ui::Dialog {
 public:
  // The combo box starts with the current NWJF.
  explicit CFontNameDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  // Stores the combo box's text into NWJF (at most 259 bytes) and closes.
  void OnOK() override;

 private:
  std::string face_;  // CP932
};
