// Warnel's start: what the command line asks for.
#pragma once

#include <string>
#include <vector>

// `args` are the arguments after the program name (CP932). One leading '/' of the first is
// skipped; then "r" (any case) uninstalls, "x" followed by a path removes the installation
// of the installer at that path, anything else runs the set-up wizard. `exe_path` is the
// running installer (CP932). Returns 1, or 0 after a refusal.
int WarnelWinMain(const std::vector<std::string>& args, const std::string& exe_path);
