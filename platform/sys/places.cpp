// The user's folders in their Linux (XDG) places, as CP932 paths.
#include "platform/sys/sys.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fs/fs.h"

namespace plat::sys {
namespace {

// Longest line of user-dirs.dirs looked at; its lines are short.
constexpr size_t kMaxUserDirsLine = 4096;

// An absolute path from the environment; the XDG rules ignore relative ones.
std::string AbsoluteFromEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && v[0] == '/') ? std::string(v) : std::string();
}

// The password entry of the user running the program; false when there is none.
bool PasswordEntry(std::string* home, std::string* name) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buf(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd pw;
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
  if (home) *home = pw.pw_dir ? pw.pw_dir : "";
  if (name) *name = pw.pw_name ? pw.pw_name : "";
  return true;
}

std::string Home() {
  std::string home = AbsoluteFromEnv("HOME");
  if (home.empty()) PasswordEntry(&home, nullptr);
  return home;
}

std::string ConfigHome() {
  std::string v = AbsoluteFromEnv("XDG_CONFIG_HOME");
  return v.empty() ? Home() + "/.config" : v;
}

std::string DataHome() {
  std::string v = AbsoluteFromEnv("XDG_DATA_HOME");
  return v.empty() ? Home() + "/.local/share" : v;
}

// A Linux folder, or its sub-folder `sub`, as a CP932 path with one trailing '/'; empty
// without a CP932 form.
std::string AsFolder(std::string native, std::string_view sub = {}) {
  while (!native.empty() && native.back() == '/') native.pop_back();
  native.push_back('/');
  if (!sub.empty()) native.append(sub).push_back('/');
  std::string path;
  return fs::FromNative(native, &path) ? path : std::string();
}

// The entry `name` (XDG_DESKTOP_DIR, XDG_DOCUMENTS_DIR) of user-dirs.dirs: a quoted
// "$HOME/..." or absolute path; empty when the file or the line is missing or unusable.
std::string FromUserDirs(std::string_view name) {
  fs::File f(std::fopen((ConfigHome() + "/user-dirs.dirs").c_str(), "re"));
  char line[kMaxUserDirsLine];
  const std::string key = std::string(name) + "=\"";
  std::string found;
  while (f && std::fgets(line, sizeof line, f.get())) {
    std::string_view l(line);
    size_t start = l.find_first_not_of(" \t");
    if (start == std::string_view::npos || l.substr(start, key.size()) != key) continue;
    std::string value;
    size_t i = start + key.size();
    for (; i < l.size() && l[i] != '"'; ++i) {
      if (l[i] == '\\' && i + 1 < l.size()) ++i;  // shell quoting: \" \\ \$
      value.push_back(l[i]);
    }
    if (i >= l.size()) continue;  // no closing quote
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      found = Home() + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }  // the last usable line counts, as when the shell reads the file
  }
  return found;
}

}  // namespace

std::string ConfigFolder() {
  return AsFolder(ConfigHome(), "Ordavin");
}

std::string DataFolder() {
  return AsFolder(DataHome(), "Ordavin");
}

std::string ApplicationsFolder() {
  return AsFolder(DataHome(), "applications");
}

std::string HomeFolder() { return AsFolder(Home()); }

std::string AutostartFolder() { return AsFolder(ConfigHome(), "autostart"); }

std::string MergedMenusFolder() { return AsFolder(ConfigHome(), "menus/applications-merged"); }

std::string DesktopDirectoriesFolder() { return AsFolder(DataHome(), "desktop-directories"); }

std::string DesktopFolder() {
  std::string desktop = AbsoluteFromEnv("XDG_DESKTOP_DIR");
  if (desktop.empty()) desktop = FromUserDirs("XDG_DESKTOP_DIR");
  if (desktop.empty()) desktop = Home() + "/Desktop";
  return AsFolder(desktop);
}

std::string DocumentsFolder() {
  std::string documents = AbsoluteFromEnv("XDG_DOCUMENTS_DIR");
  if (documents.empty()) documents = FromUserDirs("XDG_DOCUMENTS_DIR");
  if (documents.empty()) documents = Home() + "/Documents";
  return AsFolder(documents);
}

std::string ExecutableFolder() {
  std::string exe(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < exe.size()) {
      exe.resize(static_cast<size_t>(n));
      break;
    }
    exe.resize(exe.size() * 2);
  }
  return AsFolder(exe.substr(0, exe.rfind('/')));
}

std::string UserName() {
  std::string name;
  if (!PasswordEntry(nullptr, &name) || name.empty()) {
    const char* user = std::getenv("USER");
    name = user ? user : "";
  }
  std::string cp932;
  return fs::FromNative(name, &cp932) ? cp932 : std::string();
}

}  // namespace plat::sys
