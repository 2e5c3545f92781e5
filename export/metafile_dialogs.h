// The two option dialogs of the metafile output: dialog 238 before an EMF save (and once
// per batch run for the EMF format), dialog 219 before a clipboard copy. Both edit the
// metafile settings (VMET size row, VMEZ scale correction, VMEX brightness, VMEC solids in
// colour, VSTE/VSTL stroke font) and the output path QxOutputPath, and set the picture
// width QxMetafileOutput.QxMetafileWidthMm from the size table when they store.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

struct MetafileDialogState {
  // 1 when dialog 238 is opened for a batch run; "一括変換開始" clears it, and the batch
  // goes on only when it was cleared.
  int32_t QxBatchDialogMode = 0;
};
extern MetafileDialogState QxMetafileDialogs;
void ResetMetafileDialogs();

// Runs the output folder dialog (scope 7, EMF) and the naming rule dialog; set by the
// part of the program that has them. Unset: the buttons only rebuild the output path.
struct MetafileDialogHooks {
  void (*RunOutputFolderDialog)(int scope) = nullptr;
  void (*RunNamingRuleDialog)() = nullptr;
};
extern MetafileDialogHooks QxMetafileDialogHooks;

// "%5d × %4d mm" of size row `row` for a view of width / height `aspect` (UTF-8).
std::string MetafileSizeRow(int row, double aspect);
// The explanation of the stroke font that both dialogs' "解説" shows (UTF-8, CR LF lines).
std::string StrokeFontExplanation();

// Dialog 238 "表示画面をクリップボードにコピー & EMF出力".
class CEmfWriteSetDlg : public plat::ui::Dialog {
 public:
  // `aspect`: the view's client width / height, for the size rows.
  explicit CEmfWriteSetDlg(double aspect, plat::ui::Dialog* parent = nullptr);

  // The lines the help panel shows now (title first; UTF-8), and the naming-mode line.
  const std::array<std::string, 5>& help_lines() const { return help_; }
  const std::string& naming_line() const { return naming_line_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  std::string OnToolTipText(int id) override;

 private:
  // Takes the controls into the settings; false when a number was refused.
  bool Store();
  void RebuildOutputPath();
  void ShowColourControls();
  void ShowNamingLine();
  void ShowNamingHelp();
  void ChooseFile();

  double aspect_;
  std::array<std::string, 5> help_;
  std::string naming_line_;
};

// Dialog 219 "表示画面をクリップボードにコピー".
class CClipCopyDlg : public plat::ui::Dialog {
 public:
  explicit CClipCopyDlg(double aspect, plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;
  void OnOK() override;

 private:
  void ShowFileControls();
  void ChooseFile();

  double aspect_;
};
