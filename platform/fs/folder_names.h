// The case-blind lookup of a name in a folder, for ToNative. A folder's names are kept
// after its first listing and brought up to date from the system's change notices
// (inotify), so that a program writing many files into one folder does not list the whole
// folder again for every file it names (a batch of a thousand drawings would list it a
// thousand times, each time longer). Where notices cannot be had, every lookup lists the
// folder.
#pragma once

#include <string>
#include <string_view>

namespace plat::fs {

// The one entry of `folder` (a Linux path ending in '/', or empty for the current folder)
// whose name equals `name` case-blind (EqualsCaseBlind); empty when there is none or more
// than one.
std::string UniqueCaseBlindMatch(const std::string& folder, std::string_view name);

// Forgets every kept folder (for tests that compare with and without it).
void ForgetFolderNames();

}  // namespace plat::fs
