// Dialog 164 "縮尺の設定" (the drawing scale of the loaded drawing, with a list of standard
// scales) and dialog 236 "図面の拡大・縮小" (every coordinate of the drawing multiplied by a
// ratio). Both work on the header buffer and the central file.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// "S=1/%0.0f" for a scale of 1 or more, "S=%0.0f/1" with the reciprocal below 1; a value
// below 0.00001, above 100000 or not a number is taken as 1 (UTF-8).
std::string FormatScaleText(double scale);

class CScaleDlg : public plat::ui::Dialog {
 public:
  explicit CScaleDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnSelChange(int id) override;
  void OnEditChange(int id) override;

 private:
  std::string text_;  // the scale text (UTF-8)
  double value_;      // the number field
};

class CDrawingScaleDlg : public plat::ui::Dialog {
 public:
  explicit CDrawingScaleDlg(plat::ui::Dialog* parent = nullptr);

  double ratio() const { return ratio_; }

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnEditChange(int id) override;

 private:
  void NumbersChanged();

  int numerator_ = 1;
  int denominator_ = 1;
  double ratio_ = 1.0;
  bool exchanging_ratio_ = false;  // the ratio's range check applies (OK only)
};
