// Freedesktop desktop entries (the Linux form of shortcuts): the quoting their values
// need, and writing an entry whole.
#pragma once

#include <string>

namespace plat::sys {

// A string value of a desktop entry from UTF-8: control characters become blanks,
// backslashes are doubled.
std::string DesktopEntryString(const std::string& utf8);
// The same for a CP932 text (a path, a name): converted to UTF-8 first.
std::string DesktopEntryText(const std::string& cp932);

// The Exec value of a desktop entry that starts `program` (CP932 path) with `arguments`
// (blank-separated, CP932), quoted and escaped as desktop entries need; UTF-8.
std::string DesktopExecValue(const std::string& program, const std::string& arguments);

// Writes `text` (UTF-8) as the desktop entry `path` (CP932) whole through a replacement
// file, making its folder; a launcher entry (".desktop") is made executable, as desktops
// trust only those. False when it could not be written (nothing half-written is left).
bool WriteDesktopEntry(const std::string& path, const std::string& text);

}  // namespace plat::sys
