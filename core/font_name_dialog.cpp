/*
 * Lets the user pick or type a font name and stores it in the program settings on OK. The dialog
 * works on its own copy, taken from the settings at construction and exchanged with the combo box,
 * so cancelling changes nothing.
 */
#include "core/font_name_dialog.h"

#include <cstring>

#include "core/font_choice.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

namespace {

namespace ui = plat::ui;

constexpr int kFaceCombo = 1533;

ui::DialogTemplate FontNameTemplate() {
  return {230, "フォント名をセットする", 306, 132, {"ＭＳ Ｐゴシック", 9}, {
      ui::Combo(kFaceCombo, {7, 7, 120, 118}, ui::kSimpleCombo | ui::kVScroll),
      ui::Label(ui::kStaticId,
                "　　　　　　　　　【　ご　注　意　】\n"
                "JWC･DXF･DWG･PDF保存の場合には反映\n"
                "されません。\n"
                "この画面でフォント指定して、保存時に\n"
                "反映できるのはJWWとEMF保存だけです。\n"
                "指定フォント名は相手のパソコンに同一\n"
                "フォントが入っていることが必要です。",
                {134, 7, 166, 84}),
      ui::Button(ui::kIdOk, "OK", {150, 106, 68, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {228, 106, 68, 16}),
  }};
}

}  // namespace

// The bounded length keeps the read inside the field even if it holds no NUL.
CFontNameDlg::CFontNameDlg(ui::Dialog* parent)
    : Dialog(FontNameTemplate(), parent),
      face_(ProgramSettings.sNWJF, strnlen(ProgramSettings.sNWJF, sizeof ProgramSettings.sNWJF)) {}

void CFontNameDlg::DoDataExchange(ui::DataExchange& dx) {
  // The limit leaves one byte for the terminating NUL, and OnOK relies on it when copying.
  ui::DdxCp932(dx, kFaceCombo, face_, sizeof ProgramSettings.sNWJF - 1);
}

bool CFontNameDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (const std::string& name : LoadFontList()) {
    AddString(kFaceCombo, plat::text::DisplayText(name));
  }
  return true;
}

void CFontNameDlg::OnOK() {
  // A failed exchange keeps the dialog open and the setting unchanged.
  if (!UpdateData(true)) return;
  // Clearing the whole field terminates the new name and removes the tail of a longer old one.
  std::memset(ProgramSettings.sNWJF, 0, sizeof ProgramSettings.sNWJF);
  std::memcpy(ProgramSettings.sNWJF, face_.data(), face_.size());
  EndDialog(ui::kIdOk);
}
