// The shared text dialogs that other parts fill through the globals below before running
// them: the long read-only text with a copy button, the drawing property report with copy
// and CSV buttons, and the one-line text input. Texts here are CP932.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

struct TextDialogState {
  std::string LongMessageText;     // shown by CLongMessageDlg; lines end in CR LF
  std::string PropertyReportText;  // shown and copied by CPropertyReportDlg
  std::string PropertyReportCsv;   // the same report as comma-separated lines
  char TextInputPrompt[64] = {};
  char TextInputValue[256] = {};   // initial value in, result out
  char TextInputBackup[256] = {};
  int32_t TextInputMaxLength = 0;  // bytes; 0: none announced
};
extern TextDialogState QxTextDialogs;
void ResetTextDialogState();

// The name of the CSV file of the property report, in the work folder (UTF-8).
inline constexpr const char* kPropertyCsvName = "QOVプロパティ.CSV";

// Dialog 203: LongMessageText read-only; "閉じる" closes; "クリップボードにコピー" (the
// cancel command, so Esc and the close box too) copies the text and stays open.
class CLongMessageDlg : public plat::ui::Dialog {
 public:
  explicit CLongMessageDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  std::string text_;  // CP932, copied at construction
};

// Dialog 243: the property report with copy, CSV and explanation buttons.
class CPropertyReportDlg : public plat::ui::Dialog {
 public:
  explicit CPropertyReportDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void OpenAsCsv();
};

// Dialog 168: one line of text into TextInputValue, at most TextInputMaxLength bytes
// (255 when none is announced).
class CTextInputDlg : public plat::ui::Dialog {
 public:
  explicit CTextInputDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string value_;  // CP932
};

// The ruler under the input for `max_length` characters: "1234567890" repeated and "＜"
// (UTF-8); empty unless 0 < max_length < 80.
std::string TextInputRuler(int32_t max_length);
