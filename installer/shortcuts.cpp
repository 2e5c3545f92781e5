/*
 * Builds each shortcut as a path with its complete text, then writes or removes the files.
 * Shortcuts() is the one source of that list, so removal finds what installation made only while
 * the title, folders and group entries in QxInstaller are unchanged. Each text carries a marker
 * naming the installation folder, and ReadMarker takes it back from disk to decide whether a file
 * may be touched. The way the marker is written and the way it is read must therefore change
 * together.
 */
#include "installer/shortcuts.h"

#include <sys/stat.h>

#include <cstdio>

#include "installer/installer_state.h"
#include "installer/setup_info.h"
#include "platform/fs/fs.h"
#include "platform/sys/desktop_entry.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

namespace {

namespace fs = plat::fs;
namespace sys = plat::sys;

// Files already on disk are recognised by this text. With another key, earlier shortcuts would
// count as foreign and be neither replaced nor removed.
constexpr const char* kMarkerKey = "X-Warnel-Folder=";
// Longest shortcut file read back to look for the marker.
constexpr size_t kMaxShortcutBytes = 64 * 1024;

// A name for files: ASCII letters, digits, '-' and '_' of `text`; `fallback` when none.
std::string FileId(const std::string& text, const std::string& fallback) {
  std::string id;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The second byte of a CP932 character can look like an ASCII letter: katakana "ア" is 83 41,
    // and 41 is 'A'. Both bytes are skipped together.
    if (plat::text::IsLeadByte(c)) {
      ++i;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_') {
      id.push_back(static_cast<char>(c));
    }
  }
  return id.empty() ? fallback : id;
}

// Falls back from Title to Folder and then to a fixed name, so a title entirely in Japanese still
// gives a usable file name.
std::string SuiteId() { return FileId(QxInstaller.Title, FileId(QxInstaller.Folder, "warnel")); }

std::string Marker() {
  return std::string(kMarkerKey) + sys::DesktopEntryText(QxInstaller.InstallFolder);
}

struct Shortcut {
  std::string path;  // CP932
  std::string text;  // UTF-8 contents
};

std::string ApplicationEntry(const std::string& name, const std::string& target,
                             const std::string& arguments) {
  return "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" +
         sys::DesktopEntryText(name) + "\nExec=" + sys::DesktopExecValue(target, arguments) +
         "\nPath=" + sys::DesktopEntryText(QxInstaller.InstallFolder) +
         "\nTerminal=false\n" + Marker() + "\n";
}

// File entry 1 is the program that the desktop, startup and ungrouped menu shortcuts start.
std::string EntryOne() {
  InfFileEntry entry;
  ReadInfFileEntry(1, &entry);
  return entry.destination;
}

// The name of the uninstall item: the installer's file name and "の削除".
std::string UninstallName() {
  return QxInstaller.InstallerName + plat::text::Cp932Literal("の削除");
}

// Works one character at a time, so the '&' of an inserted entity is not escaped again. Quotes
// stay as they are: the result suits element text, not attribute values.
std::string XmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The marker inside the menu file's comment, where "--" may not appear.
std::string CommentText(const std::string& utf8) {
  // Hyphens in the key are replaced too, so a menu file holds "X&#45;Warnel&#45;Folder=". XML does
  // not expand references in comments, so that is also the text to search for.
  std::string out;
  for (char c : XmlText(utf8)) {
    if (c == '-') {
      out += "&#45;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<Shortcut> Shortcuts(int kind) {
  std::vector<Shortcut> list;
  const std::string id = SuiteId();
  const std::string warnel = QxInstaller.InstallFolder + QxInstaller.InstallerName;
  if (kind == kShortcutDesktop) {
    list.push_back({sys::DesktopFolder() + id + ".desktop",
                    ApplicationEntry(QxInstaller.Title, EntryOne(), "")});
  } else if (kind == kShortcutStartup) {
    list.push_back({sys::AutostartFolder() + id + ".desktop",
                    ApplicationEntry(QxInstaller.Title, EntryOne(), "")});
  } else if (QxInstaller.GroupEntryCount == 0) {
    list.push_back({sys::ApplicationsFolder() + id + ".desktop",
                    ApplicationEntry(QxInstaller.Title, EntryOne(), "")});
    list.push_back({sys::ApplicationsFolder() + id + "-uninstall.desktop",
                    ApplicationEntry(UninstallName(), warnel, "/r")});
  } else {
    // The sub-menu: entries in applications/<id>/ (their ids are "<id>-<name>.desktop").
    const std::string folder = sys::ApplicationsFolder() + id + "/";
    std::vector<std::string> ids;
    for (int n = 1; n <= QxInstaller.GroupEntryCount; ++n) {
      InfGroupEntry g;
      if (!ReadInfGroupEntry(n, &g) || g.name.empty()) continue;
      // The number is that of the entry, not of the item listed: a Japanese name in entry 3
      // becomes "item3" even if entry 2 was skipped.
      std::string name = FileId(g.name, "item" + std::to_string(n));
      list.push_back({folder + name + ".desktop", ApplicationEntry(g.name, g.target, g.arguments)});
      ids.push_back(id + "-" + name + ".desktop");
    }
    list.push_back({folder + "uninstall.desktop", ApplicationEntry(UninstallName(), warnel, "/r")});
    ids.push_back(id + "-uninstall.desktop");
    // Gives the sub-menu its readable title, since the menu file itself names it only by the ASCII
    // id.
    list.push_back({sys::DesktopDirectoriesFolder() + id + ".directory",
                    "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" +
                        sys::DesktopEntryText(QxInstaller.Title) + "\n" + Marker() + "\n"});
    // The outer menu takes the name of the desktop's own Applications menu, so that merging places
    // the sub-menu inside it.
    std::string menu =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<!-- " + CommentText(Marker()) + " -->\n"
        "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + XmlText(id) +
        "</Name>\n    <Directory>" + XmlText(id) + ".directory</Directory>\n    <Include>\n";
    for (const std::string& entry_id : ids) {
      menu += "      <Filename>" + XmlText(entry_id) + "</Filename>\n";
    }
    menu += "    </Include>\n  </Menu>\n</Menu>\n";
    list.push_back({sys::MergedMenusFolder() + id + ".menu", menu});
  }
  return list;
}

// The marker line a shortcut file holds ("" when none, or when it cannot be read).
std::string ReadMarker(const std::string& path) {
  if (!fs::IsFile(path)) return {};
  fs::File file = fs::File::Open(path, "rb");
  if (!file) return {};
  std::string bytes(kMaxShortcutBytes, '\0');
  // Only the bytes actually read are kept, so the searches below do not run into the zero padding.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  size_t at = bytes.find(kMarkerKey);
  if (at == std::string::npos) {
    at = bytes.find(CommentText(kMarkerKey));  // a menu file keeps it in a comment
    if (at == std::string::npos) return {};
    // The escaped marker contains no '-' or '>', so the first " -->" after it is the real end.
    // Without that end the file counts as unmarked.
    size_t end = bytes.find(" -->", at);
    return end == std::string::npos ? std::string() : bytes.substr(at, end - at);
  }
  size_t end = bytes.find('\n', at);
  return bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool IsMenuFile(const std::string& path) { return fs::SplitPath(path).ext == ".menu"; }

// Any marker permits replacement, even one naming another folder; only removal asks for this
// installation's own.
bool WriteShortcut(const Shortcut& s) {
  // Another program's or the user's file of the same name stays as it is.
  if (fs::Exists(s.path) && ReadMarker(s.path).empty()) return false;
  if (!CreateFolderPath(fs::SplitPath(s.path).folder, nullptr)) return false;
  return sys::WriteDesktopEntry(s.path, s.text);
}

}  // namespace

std::vector<std::string> ShortcutFiles(int kind) {
  std::vector<std::string> paths;
  for (const Shortcut& s : Shortcuts(kind)) paths.push_back(s.path);
  return paths;
}

void UpdateShortcuts(int kind, bool remove) {
  const std::vector<Shortcut> list = Shortcuts(kind);
  if (!remove) {
    for (const Shortcut& s : list) {
      // One failure does not stop the rest. A foreign file left in place counts as a failure too
      // and appears in the wizard's closing message.
      if (!WriteShortcut(s)) {
        QxInstaller.Error = true;
        QxInstaller.FailedFiles.push_back(s.path);
      }
    }
    return;
  }
  const std::string mine = Marker();
  for (const Shortcut& s : list) {
    const std::string found = ReadMarker(s.path);
    // The whole marker is compared, so a folder that merely begins with the same path does not
    // match. A missing file gives an empty marker, which never equals `mine`.
    if (found == mine || (IsMenuFile(s.path) && found == CommentText(mine))) fs::Remove(s.path);
  }
  if (kind == kShortcutPrograms && QxInstaller.GroupEntryCount > 0) {
    fs::RemoveFolder(sys::ApplicationsFolder() + SuiteId() + "/");  // only when empty
  }
}
