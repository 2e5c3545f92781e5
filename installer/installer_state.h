// The process-wide state of Warnel, the installer and uninstaller (one process, one run):
// what its information file says, the folders it works on and the flags of the wizard and
// of the removal. Texts and paths are CP932, paths with '/' and folders with a trailing '/'.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/install_record.h"

// One [section] of the information file: its keys and values in file order.
struct InfSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
};

struct InstallerState {
  // The running installer: its folder, its file name and its information file's path.
  std::string InstallerFolder;
  std::string InstallerName;
  std::string InfPath;
  std::vector<InfSection> Inf;

  // From [Warnel] and [Group].
  std::string Title;
  std::string Folder;
  bool Tsr = false;
  int FileEntryCount = 0;
  int GroupEntryCount = 0;

  std::string InstallFolder;
  std::string DefaultFolder;

  bool Administrator = false;  // the system-wide folder (/opt) can be written
  bool StartMenu = true;
  bool Desktop = true;
  bool Error = false;
  int Step = 0;
  // The destinations that could not be copied or deleted in this run (for the final report).
  std::vector<std::string> FailedFiles;
  // What this installation made so far (with what an earlier one into the same folder made).
  InstallRecord Record;

  // Removal flags.
  bool KeepSettings = true;
  bool DeleteAll = false;

  // Runs work after the window that asks for it has been shown (the Qt entry waits for the
  // window with a short timer); unset, the work runs at once, as in tests.
  std::function<void(std::function<void()>)> RunLater;
};

extern InstallerState QxInstaller;
void ResetInstallerState();
