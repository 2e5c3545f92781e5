// The copy phase of the set-up wizard, one step at a time: the installation folder, the
// installer and its information file, the file entries, then the shortcuts and the
// uninstall entry; at the end the "WorkDir" values when everything went.
//
// Every file is written under a temporary name and renamed over its destination only when
// complete, so an interrupted installation leaves no half-written file; the uninstall entry
// is written before the first copy and names what the installation will make, so that even
// an interrupted installation can be removed.
#pragma once

#include "installer/setup_info.h"

// Steps of the copy phase: 0 to n + 3 for n file entries.
int InstallStepCount();
// Runs step QxInstaller.Step and advances it.
void InstallStep();
// After the last step: the "WorkDir" values, unless something failed.
void FinishInstall();

// Copies (or, for an entry without a source, deletes) file entry n as resolved; 1 on
// success, 0 after an error box.
int CopyInstallFile(int n, InfEntryKind kind, const InfFileEntry& entry);
