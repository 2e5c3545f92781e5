/*
 * Escapes values for desktop entries and writes the finished text to disk. An Exec value passes
 * through two layers: each argument is quoted for the command line, then the joined line is
 * escaped as an entry string. The order matters because a reader undoes them in reverse: the
 * argument a$b becomes "a\$b" and then "a\\$b" in the file.
 */
#include "platform/sys/desktop_entry.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace plat::sys {

namespace {

// Text that does not convert falls back to its display form, so callers get no error from here.
std::string Utf8(const std::string& cp932) {
  plat::text::Converted c = plat::text::Cp932ToUtf8(cp932);
  return c.ok() ? c.text : plat::text::DisplayText(cp932);
}

// One argument of an Exec line, quoted when it holds a reserved character.
std::string ExecArgument(const std::string& utf8) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string out;
  for (char c : utf8) {
    // A single % would start a field code such as %f in an Exec line.
    if (c == '%') {
      out += "%%";
    } else if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  // The test looks at the unescaped text. An empty argument becomes "", as it would otherwise
  // vanish from the line.
  if (utf8.find_first_of(kReserved) != std::string::npos || utf8.empty()) out = '"' + out + '"';
  return out;
}

// Makes every missing folder of the CP932 folder path `folder` (ending in '/').
bool MakeFolders(const std::string& folder) {
  // Starting at 1 skips the root slash: "/a/b/" makes "/a/" and then "/a/b/".
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at + 1);
    if (!plat::fs::IsFolder(part) && !plat::fs::MakeFolder(part)) return false;
  }
  return true;
}

}  // namespace

std::string DesktopEntryString(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and turn
    // into blanks.
    if (static_cast<unsigned char>(c) < 0x20) {
      out.push_back(' ');
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string DesktopEntryText(const std::string& cp932) { return DesktopEntryString(Utf8(cp932)); }

std::string DesktopExecValue(const std::string& program, const std::string& arguments) {
  std::string exec = ExecArgument(Utf8(program));
  std::string args = Utf8(arguments);
  size_t start = 0;
  while (start < args.size()) {
    size_t end = args.find(' ', start);
    if (end == std::string::npos) end = args.size();
    // Runs of blanks give no empty arguments. Quotes in `arguments` do not group words; they are
    // escaped like other characters.
    if (end > start) exec += " " + ExecArgument(args.substr(start, end - start));
    start = end + 1;
  }
  return DesktopEntryString(exec);
}

bool WriteDesktopEntry(const std::string& path, const std::string& text) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  if (!MakeFolders(parts.drive + parts.folder)) return false;
  plat::fs::ReplacementFile file;
  if (!file.Open(path)) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  if (file.Commit() != 0) return false;
  std::string native;
  if (parts.ext == ".desktop" && plat::fs::ToNative(path, &native)) chmod(native.c_str(), 0755);
  return true;
}

}  // namespace plat::sys
