// The uninstaller: "/r" asks and removes the installation the running installer belongs
// to; "x <path>" removes the installation of the installer at <path> at once.
//
// It removes the registry keys the information file names, the files and folders the
// installation made (as its uninstall entry records them, and the file entries of its
// information file), the files the suite makes at run time in those folders (by their exact
// names), the uninstall entry and the shortcuts. Files of the user's are never deleted: a
// file the suite did not install or make stays where it is (one of the suite's kinds of
// file only when the user says so), and so does every folder the installation did not make. A
// program's file can be deleted on this system while it runs, so the installer removes
// itself with the rest; what cannot be removed is reported at once.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

// Deletes one file (or link); 1 when it is gone or was never there, else 0 after the
// error box.
int DeleteInstalledFile(const std::string& path);
// 0 for a file the suite makes at run time in its folders (by its exact name), -1
// otherwise. The files an installation copied are known from its record and file entries.
int IsKnownProductFile(const std::string& name);
// Whether a file of this name may be the suite's: such files are deleted only when the user
// says so in the confirmation dialog.
bool HasProductExtension(const std::string& name);

// Deletes what the installation in `folder` made below it and, when empty, the folders it
// made; asks about unknown files of the suite's kinds. 1, or 0 when something stays or the
// user cancelled.
int DeleteFolderTree(const std::string& folder);
// The whole removal; 1 when everything went, else 0.
int RemoveInstallation();

// "x": removes the installation of the installer at `installer_path` (CP932), showing the
// uninstall dialog. 1, or 0 when the folder is refused.
int RunUninstall(const std::string& installer_path);
// "/r": asks, then removes the installation of the running installer (`installer_path`).
int StartUninstall(const std::string& installer_path);

// Dialog 101: the removal's progress and result.
class CUninstallDlg : public plat::ui::Dialog {
 public:
  CUninstallDlg();
  int removal_result = 0;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override {}

 private:
  void Run();
};

// Dialog 111: whether to delete one file ("はい", "すべて削除", "いいえ", "キャンセル").
class CDeleteConfirmDlg : public plat::ui::Dialog {
 public:
  explicit CDeleteConfirmDlg(std::string question_cp932);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  std::string question_;
};

inline constexpr int kIdDeleteAll = 1015;
