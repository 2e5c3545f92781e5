// The registry stand-in: values under keys, kept in one text file of the user's
// configuration folder.
#include "platform/sys/sys.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/fs/fs.h"
#include "platform/sys/registry_text.h"
#include "platform/text/cp932.h"

namespace plat::sys {
namespace {

// Every hive other than kLocalMachine is filed under the current user.
const char* HiveName(Hive hive) {
  return hive == Hive::kLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Sets errno itself, so callers can simply return false; `*utf8` is left alone on failure.
bool ToUtf8(std::string_view cp932, std::string* utf8) {
  text::Converted c = text::Cp932ToUtf8(cp932);
  if (!c.ok()) {
    errno = EILSEQ;
    return false;
  }
  *utf8 = std::move(c.text);
  return true;
}

// "HKEY_...\key" in UTF-8; false (EINVAL, EILSEQ) for a key that cannot be kept.
bool SectionPath(Hive hive, std::string_view key, std::string* path) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  // A key made of nothing but backslashes is empty by now and is refused too. The cast keeps CP932
  // bytes from 0x80 up from counting as control characters.
  if (key.empty() || std::any_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      })) {
    errno = EINVAL;
    return false;
  }
  // For the current user, "\Software\App\" ends as "HKEY_CURRENT_USER\Software\App".
  std::string utf8;
  if (!ToUtf8(key, &utf8)) return false;
  *path = std::string(HiveName(hive)) + "\\" + utf8;
  return true;
}

// Whether `section` is `path` itself or, with `with_subkeys`, one of its sub-keys.
bool IsKey(const std::string& section, const std::string& path, bool with_subkeys) {
  // The backslash test keeps neighbours apart: for a path ending in "\App", "\App\Sub" is a
  // sub-key but "\Apple" is not.
  if (section.size() == path.size()) return fs::EqualsCaseBlind(section, path);
  return with_subkeys && section.size() > path.size() && section[path.size()] == '\\' &&
         fs::EqualsCaseBlind(std::string_view(section).substr(0, path.size()), path);
}

// An empty result is passed on to Load, which turns it into an error.
std::string RegistryPath() {
  std::string folder = ConfigFolder();
  return folder.empty() ? std::string() : folder + "registry";
}

// A missing file loads as an empty document, so a first write can create it. Other open errors
// must fail here: treated as empty, they would let the next Save replace settings that merely
// could not be read.
bool Load(const std::string& file, RegistryDocument* doc) {
  if (file.empty()) {
    errno = EILSEQ;  // the configuration folder has no CP932 form
    return false;
  }
  fs::File f = fs::File::Open(file, "rb");
  if (!f) {
    if (errno != ENOENT) return false;
    *doc = RegistryDocument();
    return true;
  }
  std::string bytes;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    bytes.append(buf, n);
    // Checked after each block, so an oversized file is given up at most one buffer past the
    // limit.
    if (bytes.size() > kMaxRegistryBytes) {
      errno = EFBIG;
      return false;
    }
  }
  // fread returns 0 both at the end and on an error. Parsing a partly read file would let a later
  // Save drop the rest of it.
  if (std::ferror(f.get())) {
    errno = EIO;
    return false;
  }
  *doc = ParseRegistryText(bytes);
  return true;
}

// Creates the missing folders of a CP932 folder path ending in '/'.
bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    // EEXIST is accepted because another program may make the folder between the test and the
    // call.
    if (!fs::IsFolder(part) && !fs::MakeFolder(part) && errno != EEXIST) return false;
  }
  return true;
}

// Writes the whole document each time. An early return skips Commit, so the new text does not take
// the old file's place.
bool Save(const std::string& file, const RegistryDocument& doc) {
  if (!MakeFolders(fs::SplitPath(file).folder)) return false;
  const std::string bytes = FormatRegistryText(doc);
  fs::ReplacementFile out;
  if (!out.Open(file)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) return false;
  return out.Commit() == 0;
}

// Returns the first match as a pointer into the vector; adding or removing sections may invalidate
// it.
RegistrySection* FindSection(RegistryDocument* doc, const std::string& path) {
  for (RegistrySection& s : doc->sections) {
    if (IsKey(s.path, path, false)) return &s;
  }
  return nullptr;
}

// Lines with `kept` text are not values. Lookups pass over them, and changing or deleting a value
// leaves them in the document.
bool IsValue(const RegistryLine& line, const std::string& name) {
  return line.kept.empty() && fs::EqualsCaseBlind(line.name, name);
}

}  // namespace

bool RegistryRead(Hive hive, std::string_view key, std::string_view name, std::string* value) {
  std::string path, utf8_name;
  RegistryDocument doc;
  // The chain stops at the first failure, whose errno is what the caller sees.
  if (!SectionPath(hive, key, &path) || !ToUtf8(name, &utf8_name) || !Load(RegistryPath(), &doc)) {
    return false;
  }
  if (RegistrySection* section = FindSection(&doc, path)) {
    for (const RegistryLine& line : section->lines) {
      if (!IsValue(line, utf8_name)) continue;
      // Values are often paths: one that would come back as other characters is refused.
      text::Converted cp932 = text::Utf8ToCp932Exact(line.value);
      if (!cp932.ok()) {
        errno = EILSEQ;
        return false;
      }
      *value = std::move(cp932.text);
      return true;
    }
  }
  // Reached both when the key is missing and when it lacks the value.
  errno = ENOENT;
  return false;
}

bool RegistryWrite(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
  std::string path, utf8_name, utf8_value;
  const std::string file = RegistryPath();
  RegistryDocument doc;
  // The texts are converted before the file is loaded, so one that cannot be kept fails without
  // any file access.
  if (!SectionPath(hive, key, &path) || !ToUtf8(name, &utf8_name) || !ToUtf8(value, &utf8_value) ||
      !Load(file, &doc)) {
    return false;
  }
  RegistrySection* section = FindSection(&doc, path);
  // emplace_back may move the existing sections, so the pointer is taken from its result.
  if (!section) section = &doc.sections.emplace_back(RegistrySection{path, {}});
  auto& lines = section->lines;
  auto first = std::find_if(lines.begin(), lines.end(),
                            [&](const RegistryLine& l) { return IsValue(l, utf8_name); });
  if (first == lines.end()) {
    lines.push_back({utf8_name, utf8_value, {}});
  } else if (first->value == utf8_value &&
             std::none_of(first + 1, lines.end(),
                          [&](const RegistryLine& l) { return IsValue(l, utf8_name); })) {
    // The file holds the value already: a program that states its settings at every start
    // does not rewrite (and sync) the file each time.
    return true;
  } else {
    // The line keeps its place and the spelling of its name. With A=1, a=2, B=3, writing 5 to A
    // leaves A=5, B=3.
    first->value = utf8_value;
    // A hand-edited file may name a value twice; the first one is the one read.
    lines.erase(std::remove_if(first + 1, lines.end(),
                               [&](const RegistryLine& l) { return IsValue(l, utf8_name); }),
                lines.end());
  }
  return Save(file, doc);
}

bool RegistryDeleteValue(Hive hive, std::string_view key, std::string_view name) {
  std::string path, utf8_name;
  const std::string file = RegistryPath();
  RegistryDocument doc;
  if (!SectionPath(hive, key, &path) || !ToUtf8(name, &utf8_name) || !Load(file, &doc)) {
    return false;
  }
  size_t removed = 0;
  // Goes through all sections instead of using FindSection, as a file may list a key twice and no
  // copy of the value should remain. A section emptied this way stays in the document.
  for (RegistrySection& s : doc.sections) {
    if (IsKey(s.path, path, false)) {
      removed +=
          std::erase_if(s.lines, [&](const RegistryLine& l) { return IsValue(l, utf8_name); });
    }
  }
  // Nothing matched, so the file is not rewritten.
  if (removed == 0) {
    errno = ENOENT;
    return false;
  }
  return Save(file, doc);
}

bool RegistryDeleteKey(Hive hive, std::string_view key) {
  std::string path;
  const std::string file = RegistryPath();
  RegistryDocument doc;
  if (!SectionPath(hive, key, &path) || !Load(file, &doc)) return false;
  // Sub-keys go in the same pass and the same save: deleting "App" also takes "App\Sub".
  size_t removed = std::erase_if(
      doc.sections, [&](const RegistrySection& s) { return IsKey(s.path, path, true); });
  if (removed == 0) {
    errno = ENOENT;
    return false;
  }
  return Save(file, doc);
}

bool RegistryKeyExists(Hive hive, std::string_view key) {
  std::string path;
  RegistryDocument doc;
  if (!SectionPath(hive, key, &path) || !Load(RegistryPath(), &doc)) return false;
  // A key also exists when just a sub-key of it is listed: "App" is found through "App\Sub". On
  // false, ENOENT from here means absent, while a failed load leaves its own errno.
  if (std::any_of(doc.sections.begin(), doc.sections.end(),
                  [&](const RegistrySection& s) { return IsKey(s.path, path, true); })) {
    return true;
  }
  errno = ENOENT;
  return false;
}

}  // namespace plat::sys
