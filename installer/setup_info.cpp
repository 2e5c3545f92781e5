#include "installer/setup_info.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "core/folders.h"
#include "core/messages.h"
#include "installer/installer_state.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"

InstallerState QxInstaller;

void ResetInstallerState() { QxInstaller = InstallerState(); }

namespace {

namespace fs = plat::fs;
namespace sys = plat::sys;
namespace ui = plat::ui;
using plat::text::IsLeadByte;

// Longest message text a box takes.
constexpr size_t kMaxMessageLength = 1000;
constexpr size_t kMessageBuffer = 2048;
constexpr const char* kBadMessage = "Eroor in MessageBox";

// ASCII letters lowered, double-byte characters (whose trail bytes may be letters) kept.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(out[i])) {
      ++i;
    } else if (out[i] >= 'A' && out[i] <= 'Z') {
      out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
  }
  return out;
}

bool SameCaseBlind(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

std::string_view Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Position of the first single-byte `c` (double-byte characters skipped whole), or npos.
size_t FindSingleByte(std::string_view s, char c, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i) {
    if (IsLeadByte(s[i])) {
      ++i;
    } else if (s[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

// A relative path of an entry (either separator) as its levels joined by '/'. False when
// it is absolute, climbs out with "..", or names no file at all.
bool CleanRelative(std::string_view text, std::string* out) {
  out->clear();
  std::string path(text);
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(path[i])) {
      ++i;
    } else if (path[i] == '\\') {
      path[i] = '/';
    }
  }
  if (!path.empty() && path[0] == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view level(path.data() + start, end - start);
    if (level == "..") return false;
    if (!level.empty() && level != ".") {
      if (!out->empty()) out->push_back('/');
      out->append(level);
    }
    start = end + 1;
  }
  return !out->empty();
}

std::string EntryKey(int n) { return std::to_string(n); }

// The Linux form of a CP932 path after following every link of the part that exists; the
// path itself when nothing of it exists or it has no Linux form.
std::string ResolvedFolder(const std::string& folder) {
  std::string existing = folder;
  std::string rest;
  while (existing.size() > 1) {
    if (fs::IsFolder(existing)) break;
    existing.pop_back();  // the trailing '/'
    size_t slash = existing.rfind('/');
    if (slash == std::string::npos) return folder;
    rest = existing.substr(slash + 1) + "/" + rest;
    existing.resize(slash + 1);
  }
  std::string native;
  if (!fs::ToNative(existing, &native)) return folder;
  char resolved[PATH_MAX];
  if (!realpath(native.c_str(), resolved)) return folder;
  std::string back;
  if (!fs::FromNative(resolved, &back)) return folder;
  return AddTrailingSeparator(back + "/" + rest);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The folder of a place of the user's, without its last level ("~/.config/autostart/" ->
// "~/.config/").
std::string ParentFolder(const std::string& folder) {
  if (folder.size() < 2) return folder;
  size_t slash = folder.rfind('/', folder.size() - 2);
  return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
}

bool IsRefusedFolder(const std::string& folder) {
  const std::string lower = LowerAscii(folder);
  if (lower.size() <= 1 || lower[0] != '/') return true;
  // System trees: neither they nor anything below them.
  static const char* const kTrees[] = {"/bin/", "/boot/", "/dev/", "/etc/", "/lib/",
                                       "/lib32/", "/lib64/", "/libx32/", "/proc/", "/run/",
                                       "/sbin/", "/sys/", "/var/", "/usr/"};
  for (const char* tree : kTrees) {
    if (StartsWith(lower, tree) && !(StartsWith(lower, "/usr/local/") && lower.size() > 11)) {
      return true;
    }
  }
  // Shared parents: not themselves, but their sub-folders.
  static const char* const kParents[] = {"/home/", "/opt/", "/usr/local/", "/tmp/", "/srv/",
                                         "/mnt/", "/media/", "/root/", "/snap/"};
  for (const char* parent : kParents) {
    if (lower == parent) return true;
  }
  const std::string home = sys::HomeFolder();
  const std::string data_home = ParentFolder(sys::ApplicationsFolder());
  const std::string config_home = ParentFolder(sys::AutostartFolder());
  for (const std::string& place :
       {home, home + ".local/", data_home, config_home, sys::DesktopFolder(),
        sys::ApplicationsFolder(), sys::AutostartFolder()}) {
    if (!place.empty() && lower == LowerAscii(AddTrailingSeparator(place))) return true;
  }
  return false;
}

void ShowInstallerBox(ui::Icon icon, const char* format, va_list args) {
  std::string text;
  bool ok = FormatCp932(&text, kMessageBuffer, format, args);
  ui::MessageBoxRequest request;
  request.caption = plat::text::DisplayText(QxInstaller.Title);
  if (!ok || text.empty() || text.size() > kMaxMessageLength) {
    request.text = kBadMessage;
    request.icon = ui::Icon::kError;
  } else {
    request.text = plat::text::DisplayText(text);
    request.icon = icon;
  }
  if (request.icon == ui::Icon::kError) ui::PlaySound(ui::Sound::kHand);
  ui::CurrentBackend().ShowMessageBox(request);
}

// Whether `/opt/` takes a new file: probed with a unique name, so no file of anyone's is
// ever touched.
bool ProbeSystemWideFolder() {
  char probe[] = "/opt/.warnel-probe-XXXXXX";
  int fd = mkstemp(probe);
  if (fd < 0) return false;
  close(fd);
  unlink(probe);
  return true;
}

// The real name of the information file beside the installer: the installer's name with
// its extension (when it has one) replaced by ".INF", found case-blind.
std::string InfFileName() {
  fs::PathParts parts = fs::SplitPath(QxInstaller.InstallerName);
  std::string wanted = parts.name + ".INF";
  std::vector<fs::Entry> found = fs::List(QxInstaller.InstallerFolder, wanted);
  for (const fs::Entry& e : found) {
    if (!e.is_folder) return e.name;
  }
  return wanted;
}

}  // namespace

bool LoadInfFile(std::string_view path) {
  QxInstaller.Inf.clear();
  fs::File file = fs::File::Open(path, "rb");
  if (!file) return false;
  std::string bytes;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
    bytes.append(buf, n);
    if (bytes.size() > kMaxInfBytes) return false;
  }
  if (std::ferror(file.get())) return false;
  std::string_view text(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      QxInstaller.Inf.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
      continue;
    }
    size_t eq = FindSingleByte(line, '=');
    if (eq == std::string_view::npos || QxInstaller.Inf.empty()) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    QxInstaller.Inf.back().values.emplace_back(std::string(Trim(line.substr(0, eq))),
                                               std::string(value));
  }
  return true;
}

std::string InfValue(std::string_view section, std::string_view key, size_t max) {
  for (const InfSection& s : QxInstaller.Inf) {
    if (!SameCaseBlind(s.name, section)) continue;
    for (const auto& [k, v] : s.values) {
      if (SameCaseBlind(k, key)) return v.substr(0, plat::text::SafeCutLength(v, max));
    }
    return {};  // the first section of the name counts
  }
  return {};
}

InfEntryKind ReadInfFileEntry(int n, InfFileEntry* entry) {
  *entry = InfFileEntry();
  if (n == -1) {
    entry->text = QxInstaller.InstallerName;
  } else if (n == 0) {
    entry->text = fs::SplitPath(QxInstaller.InfPath).name + fs::SplitPath(QxInstaller.InfPath).ext;
  } else {
    entry->text = InfValue("Warnel", EntryKey(n));
  }
  if (entry->text.empty()) return InfEntryKind::kFile;
  std::string_view text(entry->text);
  std::string source_text(text);
  std::string_view destination_text = text;
  size_t comma = FindSingleByte(text, ',');
  if (comma != std::string_view::npos) {
    source_text = std::string(Trim(text.substr(0, comma)));
    destination_text = Trim(text.substr(comma + 1));
    if (destination_text.size() >= 2 && destination_text[1] == '!' &&
        !IsLeadByte(destination_text[0])) {
      return InfEntryKind::kSystemPlace;
    }
  }
  if (!source_text.empty() && !CleanRelative(source_text, &entry->source)) {
    return InfEntryKind::kOutside;
  }
  if (!CleanRelative(destination_text, &entry->relative)) return InfEntryKind::kOutside;
  entry->destination = QxInstaller.InstallFolder + entry->relative;
  return InfEntryKind::kFile;
}

bool ReadInfGroupEntry(int n, InfGroupEntry* entry) {
  *entry = InfGroupEntry();
  std::string text = InfValue("Group", EntryKey(n));
  size_t comma = FindSingleByte(text, ',');
  if (comma == std::string::npos) return true;
  std::string_view rest = std::string_view(text).substr(comma + 1);
  size_t second = FindSingleByte(rest, ',');
  std::string_view target = rest.substr(0, second);
  if (second != std::string_view::npos) entry->arguments = std::string(Trim(rest.substr(second + 1)));
  std::string relative;
  if (!CleanRelative(Trim(target), &relative)) return false;
  entry->name = std::string(Trim(std::string_view(text).substr(0, comma)));
  entry->target = QxInstaller.InstallFolder + relative;
  return true;
}

int CountInfEntries(std::string_view section) {
  const bool group = SameCaseBlind(section, "Group");
  int n = 0;
  for (;;) {
    std::string value = InfValue(section, EntryKey(n + 1));
    if (value.empty()) break;
    if (group && FindSingleByte(value, ',') == std::string::npos) break;
    ++n;
  }
  return n;
}

std::string FolderFromCommandValue(std::string_view value) {
  std::string_view cut = value;
  if (!cut.empty() && cut[0] == '"') {
    cut.remove_prefix(1);
    size_t close = cut.find('"');
    if (close != std::string_view::npos) cut = cut.substr(0, close);
  } else {
    size_t blank = FindSingleByte(cut, ' ');
    if (blank != std::string_view::npos) cut = cut.substr(0, blank);
  }
  size_t slash = cut.rfind('/');
  if (slash == std::string_view::npos) return std::string(cut);
  return std::string(cut.substr(0, slash + 1));
}

std::string AddTrailingSeparator(std::string_view folder) {
  if (folder.empty() || folder[0] != '/') {
    std::string out(folder);
    if (out.empty() || out.back() != '/') out.push_back('/');
    return out;
  }
  std::vector<std::string_view> levels;
  size_t start = 1;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string_view::npos) end = folder.size();
    std::string_view level = folder.substr(start, end - start);
    if (level == "..") {
      if (!levels.empty()) levels.pop_back();
    } else if (!level.empty() && level != ".") {
      levels.push_back(level);
    }
    start = end + 1;
  }
  std::string out = "/";
  for (std::string_view level : levels) out.append(level).push_back('/');
  return out;
}

bool IsSystemRootFolder(std::string_view folder) {
  const std::string clean = AddTrailingSeparator(folder);
  return IsRefusedFolder(clean) || IsRefusedFolder(ResolvedFolder(clean));
}

bool IsInsideStagedSuite(std::string_view folder) {
  const std::string clean = AddTrailingSeparator(folder);
  for (const std::string& f : {clean, ResolvedFolder(clean)}) {
    // The folder and every folder above it.
    for (size_t slash = f.find('/', 1); slash != std::string::npos;
         slash = f.find('/', slash + 1)) {
      if (IsStagedSuiteFolder(std::string_view(f).substr(0, slash + 1))) return true;
    }
  }
  return false;
}

bool IsInstallerOrStagedFolder(std::string_view folder) {
  if (IsInsideStagedSuite(folder)) return true;
  const std::string clean = AddTrailingSeparator(folder);
  const std::string own = AddTrailingSeparator(QxInstaller.InstallerFolder);
  for (const std::string& f : {clean, ResolvedFolder(clean)}) {
    for (const std::string& o : {own, ResolvedFolder(own)}) {
      if (o.size() > 1 && StartsWith(LowerAscii(f), LowerAscii(o))) return true;
    }
  }
  return false;
}

bool IsSystemWideFolder(std::string_view folder) {
  const std::string lower = LowerAscii(AddTrailingSeparator(folder));
  return (StartsWith(lower, "/opt/") && lower.size() > 5) ||
         (StartsWith(lower, "/usr/local/") && lower.size() > 11);
}

bool CreateFolderPath(std::string_view folder, std::vector<std::string>* created) {
  std::string partial;
  for (size_t i = 0; i < folder.size(); ++i) {
    partial.push_back(folder[i]);
    if (IsLeadByte(folder[i]) && i + 1 < folder.size()) {
      partial.push_back(folder[++i]);
      continue;
    }
    if (folder[i] != '/' || partial.size() <= 1 || fs::IsFolder(partial)) continue;
    if (fs::Exists(partial)) {
      errno = ENOTDIR;
      return false;
    }
    if (!fs::MakeFolder(partial)) return false;
    if (created) created->push_back(partial);
  }
  return true;
}

uint64_t DriveFreeBytes(std::string_view folder) {
  std::string existing(folder);
  while (existing.size() > 1 && !fs::IsFolder(existing)) {
    existing.pop_back();
    size_t slash = existing.rfind('/');
    existing.resize(slash == std::string::npos ? 0 : slash + 1);
  }
  return existing.empty() ? 0 : fs::FreeSpace(existing);
}

int LoadSetupInfo() {
  QxInstaller.InfPath = QxInstaller.InstallerFolder + InfFileName();
  LoadInfFile(QxInstaller.InfPath);
  QxInstaller.Title = InfValue("Warnel", "Title", kInfTitleMax);
  QxInstaller.Folder = InfValue("Warnel", "Folder", kInfTitleMax);
  // The uninstall key is deleted with all it holds: a Folder that is empty or names more
  // than one level would reach other products' keys.
  if (QxInstaller.Title.empty() || QxInstaller.Folder.empty() ||
      FindSingleByte(QxInstaller.Folder, '\\') != std::string::npos) {
    InstallerError("設定ファイルが壊れているか、または見つかりません。");
    return 0;
  }
  QxInstaller.Tsr = InfValue("Warnel", "TSR").substr(0, 1) == "1";
  QxInstaller.DefaultFolder = sys::DataFolder();
  QxInstaller.InstallFolder = QxInstaller.DefaultFolder;
  QxInstaller.Administrator = ProbeSystemWideFolder();

  std::string value;
  if (sys::RegistryRead(sys::Hive::kCurrentUser, kProfileKey, "WorkDir", &value) &&
      !value.empty() && value[0] == '/') {
    // A folder, not a command: taken whole (a blank in it is part of the name).
    QxInstaller.InstallFolder = AddTrailingSeparator(value);
  }
  if (sys::RegistryRead(sys::Hive::kLocalMachine, kUninstallRoot + QxInstaller.Folder,
                        "UninstallString", &value)) {
    std::string previous = FolderFromCommandValue(value);
    QxInstaller.InstallFolder = AddTrailingSeparator(previous);
    if (previous.empty() || previous[0] != '/' || IsSystemRootFolder(previous)) {
      QxInstaller.InstallFolder = QxInstaller.DefaultFolder;
    }
  }
  // A work folder recorded by a suite run without installation is no installation's.
  if (IsInstallerOrStagedFolder(QxInstaller.InstallFolder)) {
    QxInstaller.InstallFolder = QxInstaller.DefaultFolder;
  }
  QxInstaller.FileEntryCount = CountInfEntries("Warnel");
  QxInstaller.GroupEntryCount = CountInfEntries("Group");
  return 1;
}

void InstallerMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ShowInstallerBox(ui::Icon::kInformation, format, args);
  va_end(args);
}

void InstallerError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ShowInstallerBox(ui::Icon::kError, format, args);
  va_end(args);
}

int InstallerQuestion(bool ok_cancel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  bool ok = FormatCp932(&text, kMessageBuffer, format, args);
  va_end(args);
  ui::MessageBoxRequest request;
  request.caption = plat::text::DisplayText(QxInstaller.Title);
  request.text = ok ? plat::text::DisplayText(text) : kBadMessage;
  request.icon = ok_cancel ? ui::Icon::kInformation : ui::Icon::kQuestion;
  request.buttons = ok_cancel ? ui::Buttons::kOkCancel : ui::Buttons::kYesNo;
  request.default_button = ok_cancel ? ui::kIdOk : ui::kIdYes;
  return ui::CurrentBackend().ShowMessageBox(request);
}
