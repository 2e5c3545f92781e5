// Dialog 216 "ＪＷＷ・ＪＷＣ読込み時の線色": the AutoCAD colours that Jw_cad's standard pens
// 1-9, the grey row and the SXF standard colours 1-16 take when a JWW or JWC drawing is
// read: slots 1-9, 10 and 11-26 of ColorMapJwwToDxf. Every colour is picked with the
// palette (dialog 220) and goes into the map at once; OK stores the rows once more.
#pragma once

#include <array>

#include "platform/ui/dialog.h"

inline constexpr int kReadColourReset = 1426;
inline constexpr int kReadColourAllAtOnce = 1427;
inline constexpr int kReadColourSwatches = 1490;  // the painted swatches of the SXF colours
// Buttons and read-only edits of standard row r (1-8 the pens, 9 the auxiliary line,
// 10 grey) and of SXF colour k (1-16).
int ReadColourStandardButton(int row);
int ReadColourStandardEdit(int row);
int ReadColourExtendedButton(int k);
int ReadColourExtendedEdit(int k);

class CReadLineColorDlg : public plat::ui::Dialog {
 public:
  explicit CReadLineColorDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  void StoreAll(int colour);
  void Refresh();

  std::array<int, 10> standard_ = {};
  std::array<int, 16> extended_ = {};
};
