// Two dialogs of the application shell: the open history (dialog 130, command 32774) and
// the work folder (dialog 226, command 32937).
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// Dialog 130 "経歴リストから開く": the entries of the history text file MirkInd.QOV of the
// work folder, newest first; OK or a double click loads the chosen drawing.
class CHistoryOpenDlg : public plat::ui::Dialog {
 public:
  explicit CHistoryOpenDlg(plat::ui::Dialog* parent = nullptr);

  // 0 when the selected entry names an existing file (then in QxShell.QxSourcePath), else
  // -1 (after "ファイルを開けません(%s)" when an entry was selected).
  int GetSelectedPath();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDoubleClick(int id) override;

 private:
  void OpenSelected();
};

// Dialog 226 "作業フォルダの設定変更": switches the program to another work folder that holds
// an installation's settings file, writing the settings of the old folder first and
// reading those of the new one.
class CWorkDirDlg : public plat::ui::Dialog {
 public:
  explicit CWorkDirDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  std::string folder_;  // UTF-8, as the edit shows it
};
