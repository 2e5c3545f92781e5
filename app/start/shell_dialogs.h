// Three small modal dialogs of the shell: the save-folder notice (213), the launcher's
// introduction (244) and the latest-version dialog (215).
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// Tells the user that the output folder cannot be written and that the output goes to
// the folder NAPF instead; its check box turns the notice off for good (NAPS).
class CSaveFolderNoticeDlg : public plat::ui::Dialog {
 public:
  CSaveFolderNoticeDlg();

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  std::string folder_;  // UTF-8, edit 1365
  int do_not_show_ = 0;  // check box 1020
};

// The save-folder notice as the store's hook (QxShellHooks.SaveFolderNotice); `folder`
// (CP932) is the folder the output goes to.
void ShowSaveFolderNotice(const char* folder);

// Presents the launcher Pennrow, its web page and a desktop shortcut; OK ("Pennrowを試す")
// asks the caller to switch over to the launcher.
class CLauncherInfoDlg : public plat::ui::Dialog {
 public:
  CLauncherInfoDlg();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;

 private:
  std::string text_;  // UTF-8, edit 1009
};

// Points the user to the product's web site and runs the on-demand version check.
class CLatestVersionDlg : public plat::ui::Dialog {
 public:
  CLatestVersionDlg();

 protected:
  void OnCommand(int id) override;
  void OnOK() override;
};

// The switch to the launcher (command 32967): the introduction; on OK the settings are
// written as at a normal end, the work files deleted, the user told, the launcher started
// beside this program, and true returned so that the caller ends the program. False when
// the user cancelled or the launcher could not be started (after an error box).
// `program_folder` (CP932, trailing '/'): where the launcher lives; empty: the folder of the
// running program.
bool SwitchToLauncher(const std::string& program_folder = {});
