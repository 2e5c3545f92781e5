// What an installation made, kept with its uninstall entry in the registry stand-in, so
// that the uninstaller removes exactly that: the files it copied and the folders it
// created (relative to the installation folder; a folder ends with '/', the installation
// folder itself is "./"). The record counts only for the folder it names.
#pragma once

#include <set>
#include <string>
#include <string_view>

struct InstallRecord {
  std::set<std::string> files;
  std::set<std::string> folders;
};

// The record of the uninstall key of QxInstaller.Folder when it belongs to
// QxInstaller.InstallFolder; empty otherwise.
InstallRecord ReadInstallRecord();

// Writes the uninstall key of QxInstaller.Folder: "DisplayName", "UninstallString" and the
// record. Failures are ignored, as for every registry write of the installer.
void RegisterUninstall(const InstallRecord& record);

// Whether `relative` names a file or folder inside `folder` whose every level below it is
// a real folder (not a link that could lead elsewhere): only such paths are removed.
bool IsPlainPathInside(const std::string& folder, std::string_view relative);
