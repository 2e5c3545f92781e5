// Where the program folder of the main program is on Linux: the folder the installer
// recorded in its uninstall entry (registry stand-in), or, for a program that was not
// installed (run from the build tree), the staged folder beside the executable that the
// build fills with the shipped data.
#pragma once

// The staged folder's name beside the executable (the build makes it).
inline constexpr const char* kStagedDataFolder = "share/";

// When ProgramFolder is empty: from the uninstall entry, else the staged folder beside the
// executable (made when missing; the executable's folder exists).
void LocateProgramFolder();
