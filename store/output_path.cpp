/*
 * Turns a source path, an extension and a naming mode into the path a writer saves to.
 * OutputFilePath picks the folder first, replaces it when a probe file cannot be created there,
 * then forms the name and tests it against the source and the files already present. The folders
 * come from ProgramSettings, and two kinds are completed in place there: an empty given folder,
 * and a DWG read folder that lacks its final slash.
 */
#include "store/output_path.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// The folder settings of each output kind.
struct OutputKind {
  const char* ext;
  int32_t ProgramSettingsState::*folder_mode;  // 0 same folder, 1 the given folder
  char (ProgramSettingsState::*given_folder)[kMaxPath];
};
// An extension outside this table still gets a path: FindKind returns null, the source folder is
// the first choice and the extension keeps the caller's case.
constexpr OutputKind kOutputKinds[] = {
    {"dxf", &ProgramSettingsState::s6FNM, &ProgramSettingsState::sNWDX},
    {"dwg", &ProgramSettingsState::s8FNM, &ProgramSettingsState::sNWDW},
    {"jwc", &ProgramSettingsState::s7FNM, &ProgramSettingsState::sNWJC},
    {"jww", &ProgramSettingsState::s7GNM, &ProgramSettingsState::sNWJW},
    {"sfc", &ProgramSettingsState::s9FNM, &ProgramSettingsState::sNWSF},
    {"pdf", &ProgramSettingsState::sPFNM, &ProgramSettingsState::sNWPD},
    {"emf", &ProgramSettingsState::sPFNE, &ProgramSettingsState::sNWEM},
};

const OutputKind* FindKind(const char* ext) {
  for (const OutputKind& k : kOutputKinds) {
    if (strcasecmp(k.ext, ext) == 0) return &k;
  }
  return nullptr;
}

void EndWithSlash(std::string* folder) {
  if (!folder->empty() && folder->back() != '/') folder->push_back('/');
}

void CopyPath(char* dst, const std::string& src) {
  std::memset(dst, 0, kMaxPath);
  std::memcpy(dst, src.data(), plat::text::SafeCutLength(src, kMaxPath - 1));
}

// Whether files may be created in `folder`: probed with a uniquely named temporary file
// that is removed again, so no file of the user's is touched.
bool FolderWritable(const std::string& folder) {
  plat::fs::ReplacementFile probe;
  if (!probe.Open(folder + "test.tmp", "wb")) return false;
  probe.Discard();
  return true;
}

// The last character of a CP932 text is the single byte `c`.
bool EndsWithByte(const std::string& s, char c) {
  if (s.empty() || s.back() != c) return false;
  // A trail byte can have the value of an ASCII character: 0x83 0x5C ends in 0x5C but is one
  // character, so the byte before the last decides.
  return s.size() < 2 || !plat::text::IsLeadByteAt(s, s.size() - 2);
}

// Modes 3 and 4: `base` followed by "$" and 1-9, A-Z, the first for which no file exists.
// False when all are taken.
bool SerialName(const std::string& folder, const std::string& base, const char* ext,
                std::string* name) {
  // The search starts at 1 on each call, so a gap left by a deleted file is filled first. For the
  // letters, 10 + 55 is 'A' and 35 + 55 is 'Z'.
  for (int i = 1; i <= kSerialNameCount; ++i) {
    char mark[3] = {'$', static_cast<char>(i <= 9 ? '0' + i : i + 55), '\0'};
    std::string candidate = base + mark;
    if (!FileExists((folder + candidate + "." + ext).c_str())) {
      *name = candidate;
      return true;
    }
  }
  return false;
}

bool SamePath(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// OutputFilePath passes the settings field itself, so the folder filled in here stays for later
// calls, even when the next drawing comes from elsewhere.
void DefaultToSourceFolder(char* folder) {
  if (folder[0] != '\0') return;
  QxDrawingHeader& h = QxRecordBuffers.header;
  std::string source(h.source_path, strnlen(h.source_path, sizeof h.source_path));
  plat::fs::PathParts parts = plat::fs::SplitPath(source);
  CopyPath(folder, parts.drive + parts.folder);
}

int OutputFilePath(int mode, const char* ext, char* source, char* out) {
  ProgramSettingsState& s = ProgramSettings;
  out[0] = '\0';
  const OutputKind* kind = FindKind(ext);
  if (kind) DefaultToSourceFolder(s.*kind->given_folder);

  std::string source_path(source, strnlen(source, kMaxPath));
  plat::fs::PathParts parts = plat::fs::SplitPath(source_path);
  std::string source_folder = parts.drive + parts.folder;
  if (QxLoadSource.QxLoadedFromDwg) {
    std::string dwg_folder(s.sNRDW);
    if (dwg_folder.empty() || dwg_folder.back() != '/') {
      dwg_folder.push_back('/');
      CopyPath(s.sNRDW, dwg_folder);
    }
    source_folder = dwg_folder;
  }
  // A bare file name is placed in the work folder, which also overrides the DWG folder chosen
  // above. The path is split again so that the later comparisons with the source see its full
  // path.
  if (parts.drive.empty() && parts.folder.empty()) {
    char in_work[kMaxPath];
    WorkFolderPath(in_work, (parts.name + parts.ext).c_str());
    CopyPath(source, in_work);
    source_path.assign(source, strnlen(source, kMaxPath));
    parts = plat::fs::SplitPath(source_path);
    source_folder = parts.drive + parts.folder;
  }

  std::string target = source_folder;
  // Any folder mode other than 0 and 1 leaves the source folder as the target.
  if (kind && s.*kind->folder_mode == 0) {
    // The current reading folder; before any drawing was read it is empty, and then the
    // source's own folder is meant.
    if (s.sNRCR[0] != '\0') target = s.sNRCR;
  } else if (kind && s.*kind->folder_mode == 1) {
    target = s.*kind->given_folder;
  }
  EndWithSlash(&target);

  const bool writable = FolderWritable(target);
  // NAPF replaces the target in two cases, but only the unwritable folder leads to a notice; the
  // launch settings switch silently.
  if ((s.sNAPM != 0 && s.sNAPG != 0 && QxLoadSource.QxStartFileState > 0) || !writable) {
    target = s.sNAPF;
    EndWithSlash(&target);
    if (!writable && s.sNAPS == 0) {
      if (QxShellHooks.SaveFolderNotice) {
        QxShellHooks.SaveFolderNotice(s.sNAPF);
      } else {
        ShowInfoBox("保存ができないメディアのため、保存先フォルダを変更します。\n%s", s.sNAPF);
      }
    }
  }

  // Same folder and same kind would give the source's own name, so the prefix rule takes over:
  // plan.dxf saved as dxf becomes _plan.dxf with the prefix "_". parts.ext includes the dot, hence
  // the + 1.
  if (mode == 0 && SamePath(target, source_folder) && parts.ext.size() > 1 &&
      strcasecmp(parts.ext.c_str() + 1, ext) == 0) {
    mode = 1;
  }

  std::string name = parts.name;
  bool serial = false;
  if (mode == 1) {
    // Only the first byte of the prefix is compared, so a name that already begins with it is not
    // prefixed twice.
    if (s.s1FNB[0] == '\0' || name.empty() || name[0] != s.s1FNB[0]) name = s.s1FNB + name;
  } else if (mode == 2) {
    if (s.s1FNT[0] == '\0' || !EndsWithByte(name, s.s1FNT[0])) name += s.s1FNT;
  } else if (mode == 3) {
    serial = true;
  } else if (mode == 4) {
    // "plan" is padded to "plan$$" and then numbered "plan$$$1"; "longname" is cut to "longna". A
    // lead byte left at index 5 has lost its trail byte and becomes "_".
    if (name.size() < 6) name.append(6 - name.size(), '$');
    name.resize(6);
    if (plat::text::IsLeadByteAt(name, 5)) name[5] = '_';
    serial = true;
  }
  // A name that would overwrite the source gets the serial number instead.
  if (!serial && SamePath(target + name + "." + ext, source_path)) serial = true;
  if (serial) {
    std::string numbered;
    if (!SerialName(target, name, ext, &numbered)) {
      ShowErrorBox("%s の連番ファイル名(%s$1～%s$Z)はすべて使用済みです", target.c_str(),
                   name.c_str(), name.c_str());
      return -1;
    }
    name = numbered;
  }

  std::string path = target + name + "." + ext;
  // The terminating NUL needs a place too, so the longest path accepted is kMaxPath - 1 bytes.
  if (path.size() >= kMaxPath) {
    ShowErrorBox("%s は長すぎて保存ファイル名にできない", path.c_str());
    return -1;
  }
  // Each extension in the table has three letters, so the last three bytes are exactly the
  // extension.
  if (kind && path.size() >= 3) {
    for (size_t i = path.size() - 3; i < path.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(path[i]);
      path[i] = static_cast<char>(s.s6SKA != 0 ? std::toupper(c) : std::tolower(c));
    }
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return FileExists(out) ? 1 : 0;
}

void EmptyNotifyHook(void*) {}
