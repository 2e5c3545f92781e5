// The work and converter folders of the main program, as every mode sets them at start.
#pragma once

// WorkFolder := the profile value "WorkDir" (with a trailing '/'), else the program folder
// (the user's own folder for a run without installation); then the converter folder
// (EnsureProgramDataFolder).
void SetWorkAndConverterFolders();
