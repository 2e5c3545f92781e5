// Dialog 248 "尺度の選択": the base scale at which a JWW file is read. Each of Jw_cad's 16
// layer groups has a scale of its own; the dialog lists them (QxJwRead.JwwGroupScales and
// JwwGroupNames, filled by the JWW reader) and lets the user take one or type another.
// OK sets the header's scale to it and the smallest paper whose width holds the drawing at
// that scale (four times as wide when the drawing is split by layer group). Cancel changes
// nothing. The JWW reader opens it while it reads the header, when the open dialog asked
// for a fixed base scale.
#pragma once

#include "platform/ui/dialog.h"

class CBaseScaleDlg : public plat::ui::Dialog {
 public:
  explicit CBaseScaleDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  double base_scale_ = 0;
};

// The paper the dialog picks for a drawing `needed_width` millimetres wide: the row of the
// paper table whose width is the smallest not below it (100ｍ when none is). Sets the
// header's paper name, width and height.
void SetPaperForWidth(double needed_width);
