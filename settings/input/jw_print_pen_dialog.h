// Dialog 247 "JWW・JWC印刷時の線色・線幅の設定": the printer pens of the PDF output: the
// printer colour of Jw_cad pens 1-8 and of the grey pen (7WC1-7WC9), and the printer width
// (7WW1-7WW8) and point radius (7WP1-7WP8) of pens 1-8. Colours are chosen with the colour
// chooser and stored at once; OK stores the rest.
#pragma once

#include <array>

#include "platform/ui/dialog.h"

inline constexpr int kPrintPenGrey = 9;  // the grey pen's row
inline constexpr int kPrintPenPreview = 1409;  // the painted width bars
// Controls of row n (1-8 the pens, 9 grey; width and radius only for 1-8).
int PrintPenColourButton(int n);
int PrintPenRedEdit(int n);
int PrintPenGreenEdit(int n);
int PrintPenBlueEdit(int n);
int PrintPenWidthEdit(int n);
int PrintPenRadiusEdit(int n);

class CJwPrintPenDlg : public plat::ui::Dialog {
 public:
  explicit CJwPrintPenDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  struct Pen {
    int red = 0, green = 0, blue = 0;
    int width = 0;
    double radius = 0;
  };
  std::array<Pen, 10> pens_ = {};  // pens_[1..9]
};
