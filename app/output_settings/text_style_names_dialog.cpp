/*
 * Lets the user edit the DXF text style names as copies held in the dialog's members. Opening
 * fills the members from ProgramSettings, the data exchange moves them to and from the edits, and
 * the reset button replaces only the members. ProgramSettings changes in OnOK alone, after a Yes
 * and a successful read of the edits, and the header templates are rewritten last.
 */
#include "app/output_settings/text_style_names_dialog.h"

#include <cstring>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/ui/data_exchange.h"
#include "app/output_settings/template_rewrite.h"

namespace {

namespace ui = plat::ui;

ui::DialogTemplate TextStyleTemplate() {
  return {239, "文字スタイル名の変更", 250, 168, {"ＭＳ ゴシック", 10}, {
      ui::GroupBox("extfont.shx", {7, 5, 236, 66}),
      ui::Label(ui::kStaticId, "標準の文字スタイル名", {12, 18, 99, 10}),
      ui::Edit(kStyleStandardEdit, {114, 16, 122, 13}, ui::kReadOnly),
      ui::Label(ui::kStaticId, "縦書きの文字スタイル名", {12, 35, 99, 10}),
      ui::Edit(kStyleVerticalEdit, {114, 33, 122, 13}, ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "寸法値の文字スタイル名", {12, 52, 99, 10}),
      ui::Edit(kStyleDimensionEdit, {114, 50, 122, 13}, ui::kAutoHScroll),
      ui::GroupBox("MS Gothic", {7, 76, 236, 48}),
      ui::Label(ui::kStaticId, "標準の文字スタイル名", {12, 89, 99, 10}),
      ui::Edit(kStyleGothicEdit, {114, 87, 122, 13}, ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "縦書きの文字スタイル名", {12, 106, 99, 10}),
      ui::Edit(kStyleVerticalGothicEdit, {114, 104, 122, 13}, ui::kAutoHScroll),
      ui::Button(kStyleNamesReset, "Ordavinの初期設定にする", {7, 134, 108, 16}),
      ui::Button(ui::kIdOk, "OK", {134, 134, 52, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {191, 134, 52, 16})}};
}

// strnlen stops at the array's size, so a settings field filled to its last byte without a
// terminator is not read past its end.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

template <size_t N>
void Store(char (&field)[N], const std::string& value) {
  // A style without a name would leave a STYLE entry no reader takes: keep the old one.
  if (value.empty()) return;
  // One byte is kept for the terminator: a 32-byte field takes at most 31 bytes of the value.
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

}  // namespace

CTextStyleDlg::CTextStyleDlg(ui::Dialog* parent) : Dialog(TextStyleTemplate(), parent) {}

bool CTextStyleDlg::OnInitDialog() {
  const ProgramSettingsState& s = ProgramSettings;
  vertical_ = Field(s.s6STA, sizeof s.s6STA);
  gothic_ = Field(s.s6SGT, sizeof s.s6SGT);
  vertical_gothic_ = Field(s.s6STG, sizeof s.s6STG);
  dimension_ = Field(s.s6SDI, sizeof s.s6SDI);
  for (int id : {kStyleVerticalEdit, kStyleGothicEdit, kStyleVerticalGothicEdit, kStyleDimensionEdit}) {
    SetLimitText(id, kStyleNameMaxBytes);
  }
  // The base call puts the members into the edits, so they have to be filled before it.
  return Dialog::OnInitDialog();
}

void CTextStyleDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kStyleStandardEdit, standard_, kStyleNameMaxBytes);
  ui::DdxCp932(dx, kStyleVerticalEdit, vertical_, kStyleNameMaxBytes);
  ui::DdxCp932(dx, kStyleGothicEdit, gothic_, kStyleNameMaxBytes);
  ui::DdxCp932(dx, kStyleVerticalGothicEdit, vertical_gothic_, kStyleNameMaxBytes);
  ui::DdxCp932(dx, kStyleDimensionEdit, dimension_, kStyleNameMaxBytes);
}

void CTextStyleDlg::OnCommand(int id) {
  if (id == kStyleNamesReset) {
    if (AskYesNo("設定値を初期データに戻してよろしいですか?") != ui::kIdYes) return;
    standard_ = "STANDARD";
    vertical_ = "TATEGAKI";
    gothic_ = "_Gothic_";
    vertical_gothic_ = "_TateGothic_";
    dimension_ = "QOV_DIM";
    // Shows the defaults over whatever was typed; ProgramSettings keeps the old names until OK.
    UpdateData(false);
    return;
  }
  Dialog::OnCommand(id);
}

void CTextStyleDlg::OnOK() {
  if (AskYesNo("設定値を保存してよろしいですか?") != ui::kIdYes) return;
  if (!UpdateData(true)) return;
  ProgramSettingsState& s = ProgramSettings;
  Store(s.s6STA, vertical_);
  Store(s.s6SGT, gothic_);
  Store(s.s6STG, vertical_gothic_);
  Store(s.s6SDI, dimension_);
  // The rewrite is passed no names, so the new ones must already be in ProgramSettings here. Its
  // result does not stop the dialog from closing.
  RewriteHeaderTemplates();
  EndDialog(ui::kIdOk);
}
