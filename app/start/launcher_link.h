// Kelvora's side of the launcher hand-off: the record Pennrow.dat the launcher wrote in its
// own folder is taken when the document is created (QxShellHooks.ReadLauncherHandoff).
#pragma once

#include <string>

// Takes the hand-off record of `folder` (CP932, trailing '/'), the folder Kelvora started
// in, when that is `launcher_folder`, the folder the launcher lives in, and the record says
// it was written there. A record with status 26 has its drawing and options taken
// (QxStartup.LaunchDrawingPath, LaunchMonochrome, LaunchPdf) and is marked 27; 1 then,
// else 0. A sound record of the launcher's folder also moves the program and work folders
// there (QxStartup.LaunchTimeFolder); anything else changes nothing.
int TakeLauncherHandoff(const std::string& folder, const std::string& launcher_folder);

// The hook: the current folder against the folder of the running program, beside which
// the launcher is installed.
int ReadLauncherHandoff();

// Makes the desktop shortcut to the launcher: a desktop entry "ordavin-pennrow.desktop"
// that starts the launcher installed beside this program, in the user's desktop folder and
// in the applications folder, each written whole and replacing an earlier one. Failures
// are silent. `program_folder` (CP932, trailing '/') is where the launcher lives; empty:
// the folder of the running program.
void CreateLauncherShortcut(const std::string& program_folder = {});

// The text of that desktop entry.
std::string LauncherShortcutEntry(const std::string& program_folder);
