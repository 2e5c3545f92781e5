/*
 * Builds the about box from a fixed template: two text labels and a default OK button, with no
 * handlers added.
 */
#include "analysis_editor/about_dialog.h"

namespace ui = plat::ui;

CTaldrinAboutDlg::CTaldrinAboutDlg()
    : Dialog({100, "Taldrinのﾊﾞｰｼﾞｮﾝ情報", 200, 56, {"ＭＳ Ｐゴシック", 9}, {
          ui::Label(ui::kStaticId, "DXF Editer Taldrin Version 1.4h", {40, 12, 150, 10}),
          ui::Label(ui::kStaticId, "ＤＸＦ解析エディター", {40, 26, 150, 10}),
          ui::Button(ui::kIdOk, "OK", {146, 38, 46, 14}, ui::kDefaultButton),
      }}) {}
