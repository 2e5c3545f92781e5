// The two text dialogs of the View menu: the text colour forced on every text (dialog
// 225, setting 6SCS) and the text size correction in per cent with the last ten values
// used (dialog 189, QxTextSizeFactor and the settings 6SI0-6SI9, 6SIN). Neither writes the
// settings file; the caller redraws when they close.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// Identifiers of dialog 225.
inline constexpr int kTextColourFirstRadio = 1491;  // "指定しない"; 1492-1498 colours 1-7

class CTextColorDlg : public plat::ui::Dialog {
 public:
  explicit CTextColorDlg(plat::ui::Dialog* parent = nullptr);
  int colour = 0;  // the radio index: 0 none, 1-7 the AutoCAD colour

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnPaint(int id, plat::gdi::Device& device) override;
};

// Identifiers of dialog 189.
inline constexpr int kTextSizeReset = 1119;  // "100%"
inline constexpr int kTextSizeUp = 1209;
inline constexpr int kTextSizeDown = 1210;
inline constexpr int kTextSizeEdit = 1208;
inline constexpr int kTextSizeList = 1116;

class CTextSizeDlg : public plat::ui::Dialog {
 public:
  explicit CTextSizeDlg(plat::ui::Dialog* parent = nullptr);
  int percent = 100;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;
  void OnOK() override;

 private:
  // The edit's number without the range check (0 when it is not a number).
  int EditPercent() const;
  void ShowPercent(int value);
};
