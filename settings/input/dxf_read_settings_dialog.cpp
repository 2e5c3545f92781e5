/*
 * Lets the user set the text size percentage and the handling of HIDDEN line types for DXF and DWG
 * reading. The constructor copies two program settings into members, DoDataExchange moves them to
 * and from the controls, and OnOK writes them back. Until then ProgramSettings stays untouched, so
 * choices that are not confirmed are dropped.
 */
#include "settings/input/dxf_read_settings_dialog.h"

#include "core/settings.h"
#include "platform/ui/data_exchange.h"

namespace {

namespace ui = plat::ui;

constexpr int kPercentEdit = 1182;
constexpr int kHiddenCheck = 1020;
constexpr int kRecommended = 1119;
// Has to stay within the 25-500 that DoDataExchange accepts, or OK would refuse the recommended
// value.
constexpr int kRecommendedPercent = 128;

ui::DialogTemplate DxfReadSetTemplate() {
  return {179, "ＤＸＦとＤＷＧ読込み時の設定", 232, 118, {}, {
      ui::Label(ui::kStaticId,
                "AutoCADが作成したＤＸＦ・ＤＷＧファイルを読み込むと文字サイズが小さくなります。"
                "これを補正することをおすすめします。",
                {8, 8, 216, 26}),
      ui::Label(ui::kStaticId, "文字サイズの補正読込み", {8, 42, 90, 10}),
      ui::Edit(kPercentEdit, {100, 40, 40, 13}, ui::kRight),
      ui::Label(ui::kStaticId, "％", {144, 42, 12, 10}),
      ui::Button(kRecommended, "AutoCADの場合のおすすめ設定", {8, 60, 140, 15}),
      ui::CheckBox(kHiddenCheck, "線種名HIDDEN*を補助線で扱う", {8, 82, 150, 10}),
      ui::Button(ui::kIdOk, "OK", {170, 60, 54, 15}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {170, 80, 54, 15}),
  }};
}

}  // namespace

CDxfReadSetDlg::CDxfReadSetDlg(ui::Dialog* parent) : Dialog(DxfReadSetTemplate(), parent) {
  text_percent_ = ProgramSettings.s6STB;
  hidden_as_auxiliary_ = ProgramSettings.s6RHD;
}

void CDxfReadSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxInt(dx, kPercentEdit, text_percent_, 25, 500);
  ui::DdxCheck(dx, kHiddenCheck, hidden_as_auxiliary_);
}

void CDxfReadSetDlg::OnCommand(int id) {
  if (id == kRecommended) {
    // Only the edit changes; the member keeps its value until OK takes the controls.
    SetItemText(kPercentEdit, ui::FormatInt(kRecommendedPercent));
    return;
  }
  Dialog::OnCommand(id);
}

void CDxfReadSetDlg::OnOK() {
  // A percentage outside 25-500 fails the exchange; the dialog then stays open and neither setting
  // is written.
  if (!UpdateData(true)) return;
  ProgramSettings.s6STB = text_percent_;
  ProgramSettings.s6RHD = hidden_as_auxiliary_;
  EndDialog(ui::kIdOk);
}
