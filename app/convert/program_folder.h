// Where the program folder of the main program is on Linux: the folder the installer
// recorded in its uninstall entry (registry stand-in), or, for a program that was not
// installed (run from the build tree or a copy of it), the staged data folder beside the
// executable that the build fills with the shipped data. Such a run keeps its settings and
// work files in the user's own data folder (FolderState::UserWorkFolder).
#pragma once

#include "core/folders.h"  // kStagedDataFolder

// When ProgramFolder is empty: from the uninstall entry, else the staged folder beside the
// executable (made when missing; the executable's folder exists). A program folder that
// holds a staged suite (the launcher's hand-off from the build's program folder) becomes
// that suite's data folder. Then the user's work folder of a run without installation
// (SetUserWorkFolder).
void LocateProgramFolder();
