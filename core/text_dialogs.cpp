/*
 * Runs three modal dialogs that trade their data with the caller through QxTextDialogs: the caller
 * fills the fields, runs the dialog and, for the text input, reads the result from the same
 * buffer. The two report dialogs only show and copy text, and one of them also writes a CSV file
 * and opens it. The text input saves the old value when it opens, replaces it on OK and puts it
 * back on cancel. Stored texts are CP932 and are converted on their way to the controls.
 */
#include "core/text_dialogs.h"

#include <algorithm>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

TextDialogState QxTextDialogs;

void ResetTextDialogState() { QxTextDialogs = TextDialogState(); }

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;
using plat::text::DisplayText;

constexpr int kTextEdit = 1261;
constexpr int kCopyButton = 1758;
constexpr int kCsvButton = 3;
constexpr int kCsvNoteButton = 4;
constexpr int kPromptEdit = 1117;
constexpr int kInputEdit = 1118;
constexpr int kRulerEdit = 1119;

const ui::DialogFont kGothic10{"ＭＳ ゴシック", 10};

ui::DialogTemplate LongMessageTemplate() {
  return {203, "Ordavin", 340, 250, kGothic10, {
      ui::Edit(kTextEdit, {7, 7, 326, 212}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::Button(ui::kIdCancel, "クリップボードにコピー", {7, 227, 110, 16}),
      ui::Button(ui::kIdOk, "閉じる", {273, 227, 60, 16}, ui::kDefaultButton),
  }};
}

ui::DialogTemplate PropertyReportTemplate() {
  return {243, "Ordavin", 340, 250, kGothic10, {
      ui::Edit(kTextEdit, {7, 7, 326, 212}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::Button(kCopyButton, "クリップボードにコピー", {7, 227, 104, 16}),
      ui::Button(kCsvButton, "CSVファイルで開く", {116, 227, 90, 16}),
      ui::Button(kCsvNoteButton, "←解説", {209, 227, 40, 16}),
      ui::Button(ui::kIdOk, "閉じる", {273, 227, 60, 16}, ui::kDefaultButton),
  }};
}

// The ruler has the same left edge, width and fixed-width font as the input above it, so its
// digits line up with the typed characters; move or resize the two together.
ui::DialogTemplate TextInputTemplate() {
  return {168, "", 300, 78, kGothic10, {
      ui::Edit(kPromptEdit, {7, 6, 286, 12}, ui::kReadOnly | ui::kNoBorder),
      ui::Edit(kInputEdit, {7, 21, 286, 14}, ui::kAutoHScroll),
      ui::Edit(kRulerEdit, {7, 37, 286, 14}, ui::kDisabled | ui::kAutoHScroll),
      ui::Button(ui::kIdOk, "OK", {183, 58, 52, 15}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {241, 58, 52, 15}),
  }};
}

// The announced maximum as a byte count the 256-byte value can hold.
size_t MaxInputBytes(int32_t announced) {
  // One byte is kept for the terminating zero, which leaves 255. An announced 20 gives 20, and 300
  // gives 255.
  constexpr size_t kValueBytes = sizeof(QxTextDialogs.TextInputValue) - 1;
  if (announced <= 0) return kValueBytes;
  return std::min(static_cast<size_t>(announced), kValueBytes);
}

// Clears the whole field and copies at most size - 1 bytes, so the result is terminated and no old
// text remains behind it. size must be at least 1, since 0 - 1 would wrap to a huge count.
void CopyField(char* field, size_t size, const std::string& value) {
  std::memset(field, 0, size);
  std::memcpy(field, value.data(), std::min(value.size(), size - 1));
}

}  // namespace

// --- CLongMessageDlg

CLongMessageDlg::CLongMessageDlg(ui::Dialog* parent)
    : Dialog(LongMessageTemplate(), parent), text_(QxTextDialogs.LongMessageText) {}

bool CLongMessageDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetItemText(kTextEdit, DisplayText(text_));
  return true;
}

// The copy button carries the cancel command: it copies and the window stays.
void CLongMessageDlg::OnCancel() { CopyLineToClipboard(QxTextDialogs.LongMessageText); }

// --- CPropertyReportDlg

CPropertyReportDlg::CPropertyReportDlg(ui::Dialog* parent)
    : Dialog(PropertyReportTemplate(), parent) {}

bool CPropertyReportDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetItemText(kTextEdit, DisplayText(QxTextDialogs.PropertyReportText));
  return true;
}

void CPropertyReportDlg::OnCommand(int id) {
  switch (id) {
    case kCopyButton:
      CopyLineToClipboard(QxTextDialogs.PropertyReportText);
      break;
    case kCsvButton:
      OpenAsCsv();
      break;
    case kCsvNoteButton:
      ShowInfoBox(
          "Excel等でデータプロパティを開きます。\n\nカンマ区切りのテキストファイル%sを\n\n"
          "出力して、これに関連付けされたソフトウエアを起動します。",
          Cp932Literal(kPropertyCsvName).c_str());
      break;
    // OK and cancel have no case here and close the dialog through the base class.
    default:
      Dialog::OnCommand(id);
  }
}

// Writes the CSV beside the settings and hands it to the desktop's handler. The file is
// replaced whole, so a failed write leaves the previous one as it was.
void CPropertyReportDlg::OpenAsCsv() {
  char path[kMaxPath];
  WorkFolderPath(path, Cp932Literal(kPropertyCsvName).c_str());
  plat::fs::ReplacementFile out;
  bool written = out.Open(path, "wb");
  if (written) {
    const std::string& csv = QxTextDialogs.PropertyReportCsv;
    // The && chain reaches Commit only after both writes succeed. The added newline ends the last
    // line, and an empty report still gives a file with just that newline.
    written = std::fwrite(csv.data(), 1, csv.size(), out.get()) == csv.size() &&
              std::fputc('\n', out.get()) != EOF && out.Commit() == 0;
  }
  // Returning here keeps the handler from opening an older CSV left under this name.
  if (!written) {
    ShowInfoBox("%sを作成できません。他ソフトで使用されいませんか？", path);
    return;
  }
  OpenWithDesktopHandler(path);
}

// --- CTextInputDlg

std::string TextInputRuler(int32_t max_length) {
  if (max_length <= 0 || max_length >= 80) return {};
  std::string ruler;
  // p counts from 0 but the ruler from 1: p 0 gives '1', p 8 gives '9' and p 9 gives '0'.
  for (int32_t p = 0; p < max_length; ++p) ruler += static_cast<char>('0' + (p % 10 + 1) % 10);
  return ruler + "＜";
}

CTextInputDlg::CTextInputDlg(ui::Dialog* parent) : Dialog(TextInputTemplate(), parent) {}

bool CTextInputDlg::OnInitDialog() {
  TextDialogState& s = QxTextDialogs;
  std::memcpy(s.TextInputBackup, s.TextInputValue, sizeof s.TextInputBackup);
  // value_ must be set before the base call, which loads it into the input through DoDataExchange.
  // strnlen keeps the read inside the buffer even without a terminating zero.
  value_.assign(s.TextInputValue, strnlen(s.TextInputValue, sizeof s.TextInputValue));
  Dialog::OnInitDialog();
  std::string prompt(s.TextInputPrompt, strnlen(s.TextInputPrompt, sizeof s.TextInputPrompt));
  if (s.TextInputMaxLength != 0) {
    prompt += "(" + std::to_string(s.TextInputMaxLength) + Cp932Literal("文字まで)");
  }
  SetItemText(kPromptEdit, DisplayText(prompt));
  // The ruler is UTF-8 already, so unlike the prompt it is not converted.
  SetItemText(kRulerEdit, TextInputRuler(s.TextInputMaxLength));
  // Typing stops at the announced length; the byte count is checked on OK.
  SetLimitText(kInputEdit, MaxInputBytes(s.TextInputMaxLength));
  return true;
}

// The limit counts CP932 bytes, so a maximum of 20 allows only ten full-width characters.
void CTextInputDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kInputEdit, value_, MaxInputBytes(QxTextDialogs.TextInputMaxLength));
}

void CTextInputDlg::OnOK() {
  // When the exchange refuses the text, the dialog stays open and TextInputValue keeps its old
  // content.
  if (!UpdateData(true)) return;
  CopyField(QxTextDialogs.TextInputValue, sizeof QxTextDialogs.TextInputValue, value_);
  EndDialog(ui::kIdOk);
}

void CTextInputDlg::OnCancel() {
  std::memcpy(QxTextDialogs.TextInputValue, QxTextDialogs.TextInputBackup,
              sizeof QxTextDialogs.TextInputValue);
  EndDialog(ui::kIdCancel);
}
