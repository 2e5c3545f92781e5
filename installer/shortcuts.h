// The shortcuts of an installation as freedesktop entries: the program group is a
// sub-menu named after Title (a folder of desktop entries in the user's applications
// folder, a menu file that merges it into the applications menu and a directory entry that
// names it); the desktop shortcut lies in the desktop folder; a resident product starts
// from the autostart folder.
//
// Every file made here carries the line "X-Warnel-Folder=<installation folder>", and only
// files that carry it for this installation are ever replaced or removed: a user's own
// entry of the same name is left alone.
#pragma once

#include <string>
#include <vector>

enum ShortcutKind { kShortcutPrograms = 0, kShortcutDesktop = 1, kShortcutStartup = 2 };

// Makes or removes the shortcuts of `kind` for the installation in QxInstaller. Failures
// to make one set the error flag and are listed in QxInstaller.FailedFiles.
void UpdateShortcuts(int kind, bool remove);

// The files UpdateShortcuts makes for `kind` (for tests and the removal).
std::vector<std::string> ShortcutFiles(int kind);
