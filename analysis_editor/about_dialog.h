// Dialog 100 "Taldrinのﾊﾞｰｼﾞｮﾝ情報": the about box.
#pragma once

#include "platform/ui/dialog.h"

class CTaldrinAboutDlg : public plat::ui::Dialog {
 public:
  CTaldrinAboutDlg();
};
