/*
 * Lets the user edit the line type names that ProgramSettings.s6LN holds for DXF output. The
 * constructor copies them into names_, the data exchange moves them between names_ and the edits,
 * and StoreNames writes them back. Labels, defaults, edit ids and settings fields share one index,
 * so their order must stay the same.
 */
#include "app/output_settings/dxf_line_type_dialog.h"

#include <cctype>
#include <cstring>

#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "app/output_settings/template_rewrite.h"

namespace {

namespace ui = plat::ui;

constexpr const char* kLabels[kLineTypeNameCount] = {
    "実線", "点線", "破線", "長破線", "１点鎖線", "長１点鎖線", "２点鎖線", "長２点鎖線", "補助線"};
constexpr const char* kDefaults[kLineTypeNameCount] = {
    "CONTINUOUS", "DOT", "DASHED", "DASHED2", "CENTER", "CENTER2", "PHANTOM", "PHANTOM2", "HIDDEN"};

ui::DialogTemplate LineTypeTemplate() {
  std::vector<ui::Control> c;
  c.push_back(ui::GroupBox("線種名", {7, 5, 176, 178}));
  for (int i = 0; i < kLineTypeNameCount; ++i) {
    // Rows are 18 units apart: row 0 starts at y 18 and row 8 at 162, its edit ending at 175,
    // inside the group box that ends at 183.
    const int y = 18 + 18 * i;
    c.push_back(ui::Label(ui::kStaticId, kLabels[i], {14, y + 2, 50, 10}, ui::kRight));
    c.push_back(ui::Label(ui::kStaticId, "⇒", {66, y + 2, 12, 10}));
    c.push_back(ui::Edit(kLineTypeNameEdits[i], {80, y, 96, 13}, ui::kAutoHScroll));
  }
  c.push_back(ui::Button(kLineTypeNamesReset, "初期値に戻す", {190, 10, 64, 16}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {190, 146, 64, 16}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {190, 166, 64, 16}));
  return {206, "ＤＸＦ保存時の線種名", 262, 190, {}, std::move(c)};
}

// Half-width letters to upper case; the trail bytes of double-byte characters stay.
void UpperCp932(std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    // A CP932 trail byte can equal a small letter: 0x61 raised to 0x41 would make another
    // character, so the pair is skipped whole.
    if (plat::text::IsLeadByte(s[i]) && i + 1 < s.size()) {
      ++i;
    } else {
      s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    }
  }
}

}  // namespace

CDxfLineTypeDlg::CDxfLineTypeDlg(ui::Dialog* parent) : Dialog(LineTypeTemplate(), parent) {
  for (int i = 0; i < kLineTypeNameCount; ++i) {
    const char* name = ProgramSettings.s6LN[i];
    // strnlen stops at the field's end even when no NUL is found there.
    names_[i].assign(name, strnlen(name, sizeof ProgramSettings.s6LN[i]));
  }
}

bool CDxfLineTypeDlg::OnInitDialog() {
  for (int id : kLineTypeNameEdits) SetLimitText(id, kLineTypeNameMaxBytes);
  return Dialog::OnInitDialog();
}

void CDxfLineTypeDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kLineTypeNameCount; ++i) {
    ui::DdxCp932(dx, kLineTypeNameEdits[i], names_[i], kLineTypeNameMaxBytes);
    // Capitals are forced only on the way out of the edits; loading leaves names_ as stored.
    if (dx.saving()) UpperCp932(names_[i]);
  }
}

void CDxfLineTypeDlg::OnEditChange(int id) {
  // The edits take letters as capitals, as the user types them.
  std::string text = ItemText(id);
  std::string upper = text;
  for (char& ch : upper) {
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(std::toupper(ch));
  }
  // Writing only a changed text ends the matter after one round, should SetItemText itself report
  // a change.
  if (upper != text) SetItemText(id, upper);
}

void CDxfLineTypeDlg::OnCommand(int id) {
  if (id == kLineTypeNamesReset) {
    // Only the edits change here; the settings keep their names until StoreNames runs.
    for (int i = 0; i < kLineTypeNameCount; ++i) SetItemText(kLineTypeNameEdits[i], kDefaults[i]);
    return;
  }
  Dialog::OnCommand(id);
}

void CDxfLineTypeDlg::StoreNames() {
  for (int i = 0; i < kLineTypeNameCount; ++i) {
    // A line type without a name would make the LTYPE table of every DXF unreadable: an
    // emptied edit keeps the name it had.
    if (names_[i].empty()) continue;
    char* field = ProgramSettings.s6LN[i];
    // A longer name is cut to leave one byte for the NUL.
    const size_t n = names_[i].size() < sizeof ProgramSettings.s6LN[i] - 1
                         ? names_[i].size()
                         : sizeof ProgramSettings.s6LN[i] - 1;
    std::memcpy(field, names_[i].data(), n);
    field[n] = '\0';
  }
}

void CDxfLineTypeDlg::OnOK() {
  // A refusal returns before anything is read or stored, and the dialog stays open.
  if (!AskRewriteHeaderTemplates()) return;
  UpdateData(true);
  StoreNames();
  RewriteHeaderTemplates();
  EndDialog(ui::kIdOk);
}

void CDxfLineTypeDlg::OnDestroy() {
  // The names typed are kept after Cancel too.
  UpdateData(true);
  StoreNames();
}
