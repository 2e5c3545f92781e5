#include "core/oda_detection.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

OdaDetectionState QxOdaDetection;

void ResetOdaDetectionState() { QxOdaDetection = OdaDetectionState(); }

namespace {

// The help pages of the product's web site that the notices offer.
constexpr const char* kConverterPage = "/_qov_How_to_install_OFC.html";
constexpr const char* kRuntimePage = "/_qov_How_to_install_DLL.html";

// A decimal number at `p` that stops at the first non-digit (0 without digits).
int LeadingNumber(std::string_view p) {
  int n = 0;
  for (char c : p) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 9999) break;  // no version part is that long; keeps the sum in range
  }
  return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string Joined(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + std::string(name);
}

// The program of a converter folder: its own program, or the .exe form.
std::string ProgramOf(const std::string& folder, const char* name) {
  std::string found = FindProgramIn(folder, name);
  return found.empty() ? Joined(folder, name) : found;
}

struct Found {
  bool old_converter = false;
  bool new_converter = false;
  std::string program;      // the chosen converter
  std::string old_program;  // the last old ODA converter seen
};

// Notice texts, joined from their pieces.
constexpr const char* kNoticeA =
    "新しいODAFileConverterを入手可能です。"
    "\r\n\r\n入手方法のURLを開きますか？"
    "\r\n\r\n(ODAFileConverterはDWGデータを扱うために必要です)"
    "\r\n\r\n                         ■重要■"
    "\r\n             ODAFileConverterインストール後に"
    "\r\n             Ordavinを再起動してください。";
constexpr const char* kNoticeB =
    "nvcruntime140_1.dllが無いので新しいODAFileConverterを利用できません。"
    "\r\n\r\nそのため旧バージョンのODAFileConverterを使用します。"
    "\r\n\r\nnvcruntime140_1.dll入手方法を開きますか？"
    "\r\n\r\n(ODAFileConverterはDWGデータを扱うために必要です)"
    "\r\n\r\n                         ■重要■"
    "\r\n           nvcruntime140_1.dllインストール後に"
    "\r\n             Ordavinを再起動してください。";
constexpr const char* kNoticeC =
    "nvcruntime140_1.dllが無いのでODAFileConverterを利用できません。"
    "\r\n\r\nnvcruntime140_1.dll入手方法を開きますか？"
    "\r\n\r\n                              ■重要■"
    "\r\n                nvcruntime140_1.dllインストール後に"
    "\r\n                  Ordavinを再起動してください。";
constexpr const char* kNoticeD =
    "利用可能なODAFileConverterとTeighaFileConverterを"
    "確認できませんでした。"
    "\r\n\r\n"
    "このパソコンが32bitOSのため残念ながら利用可能なODAFileConverterを"
    "入手することもできません。"
    "\r\n\r\n"
    "関連の情報を開きますか？";

// Shows a notice; NTFF is cleared for it, and raised again when the user opens the page
// (the notice then comes back at the next start, after the installation).
void ShowNotice(const char* text, const char* page) {
  ProgramSettings.sNTFF = 0;
  if (AskYesNo("%s", plat::text::Cp932Literal(text).c_str()) == plat::ui::kIdYes) {
    OpenWebPage(ProductPageAddress(page).c_str());
    ProgramSettings.sNTFF = 1;
  }
}

// Steps 5-7 of the detection: the mode from what was found, the program stored, and the
// set-up or notice by mode.
int Apply(const Found& f) {
  OdaDetectionState& d = QxOdaDetection;
  ProgramSettingsState& s = ProgramSettings;
  const bool runtime = d.VcRuntimePresent != 0;
  std::string program = f.program;
  if (!f.old_converter && !f.new_converter) {
    d.OdaConverterMode = kOdaNothing;
  } else if (!f.new_converter) {
    d.OdaConverterMode = kOdaOldOnly;
  } else if (runtime) {
    d.OdaConverterMode = kOdaNew;
  } else if (f.old_converter) {
    d.OdaConverterMode = kOdaOldForRuntime;
    program = f.old_program;
  } else {
    d.OdaConverterMode = kOdaNewNoRuntime;
  }
  std::snprintf(s.sNTFC, sizeof s.sNTFC, "%s", program.c_str());

  const bool is64 = IsWow64() != 0;
  if (s.sNTFF == 0) return 0;
  switch (d.OdaConverterMode) {
    case kOdaOldOnly:
      if (!is64) return 0;
      s.sNEDW = 3;
      ShowNotice(kNoticeA, kConverterPage);
      return 1;
    case kOdaOldForRuntime:
      if (!is64) return 0;
      s.sNEDW = 3;
      ShowNotice(kNoticeB, kRuntimePage);
      return 1;
    case kOdaNew:
      s.sNEDW = 3;
      return 1;
    case kOdaNewNoRuntime:
      ShowNotice(is64 ? kNoticeC : kNoticeD, is64 ? kRuntimePage : kConverterPage);
      return 1;
    default:
      return 0;
  }
}

void StartDetection() {
  QxOdaDetection.OdaConverterMode = kOdaNothing;
  QxOdaDetection.VcRuntimePresent = plat::sys::ConverterRuntimePresent() ? 1 : 0;
}

}  // namespace

int ParseVersionNumber(const char* path) {
  const std::string_view p(path);
  const size_t mark = p.find_last_of(" _");
  if (mark == std::string_view::npos) return 0;
  const std::string_view version = p.substr(mark + 1);
  const size_t dot1 = version.find('.');
  const size_t dot2 = dot1 == std::string_view::npos ? dot1 : version.find('.', dot1 + 1);
  const int a = LeadingNumber(version);
  const int b = dot1 == std::string_view::npos ? 0 : LeadingNumber(version.substr(dot1 + 1));
  const int c = dot2 == std::string_view::npos ? 0 : LeadingNumber(version.substr(dot2 + 1));
  return a * 10000 + b * 100 + c;
}

int DetectOdaFileConverter(const char* folder) {
  StartDetection();
  OdaDetectionState& d = QxOdaDetection;
  ProgramSettingsState& s = ProgramSettings;
  const bool is64 = IsWow64() != 0;
  if (!plat::fs::IsFolder(folder)) return 0;

  Found f;
  bool oda_seen = false, teigha_seen = false;
  std::string chosen;
  std::time_t teigha_time = 0;
  int greatest = -1;
  for (const plat::fs::Entry& e : plat::fs::List(folder, "*")) {
    if (!e.is_folder || e.name.empty() || e.name.back() == '.') continue;
    const std::string path = Joined(folder, e.name);
    if (!oda_seen && !is64 && StartsWith(e.name, kTeighaProgramName)) {
      if (!teigha_seen || e.write_time > teigha_time) {
        chosen = path;
        teigha_time = e.write_time;
      }
      teigha_seen = true;
      f.old_converter = true;
      f.new_converter = false;
      d.OdaConverterMode = kOdaOldOnly;
      s.sNTFF = 0;
    }
    if (StartsWith(e.name, kOdaProgramName)) {
      // The name alone: a blank or underscore of the folders above must not count.
      d.OdaConverterVersion = ParseVersionNumber(e.name.c_str());
      if (d.OdaConverterVersion < kNewOdaConverterVersion) {
        f.old_converter = true;
        f.old_program = ProgramOf(path, kOdaProgramName);
      } else {
        f.new_converter = true;
      }
      // Ties keep the folder listed first.
      if (d.OdaConverterVersion > greatest) {
        greatest = d.OdaConverterVersion;
        chosen = path;
      }
      oda_seen = true;
    }
  }
  if (!oda_seen && !teigha_seen) return 0;
  f.program = oda_seen ? ProgramOf(chosen, kOdaProgramName) : ProgramOf(chosen, kTeighaProgramName);
  return Apply(f);
}

int DetectOdaFileConverterOnPath() {
  StartDetection();
  const std::string program = FindProgramOnSearchPath(kOdaProgramName);
  if (program.empty()) return 0;
  // The folder that really holds the program tells its version, as the version folders do.
  std::string native, real;
  int version = kNewOdaConverterVersion;
  if (plat::fs::ToNative(program, &native)) {
    if (char* resolved = realpath(native.c_str(), nullptr)) {
      plat::fs::FromNative(resolved, &real);
      std::free(resolved);
    }
  }
  const plat::fs::PathParts parts = plat::fs::SplitPath(real);
  std::string folder = parts.folder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string folder_name = plat::fs::SplitPath(folder).name + plat::fs::SplitPath(folder).ext;
  if (StartsWith(folder_name, kOdaProgramName)) version = ParseVersionNumber(folder_name.c_str());
  QxOdaDetection.OdaConverterVersion = version;

  Found f;
  f.program = program;
  f.old_program = program;
  (version < kNewOdaConverterVersion ? f.old_converter : f.new_converter) = true;
  return Apply(f);
}

int DetectOdaFileConverterEverywhere() {
  // A later place that holds nothing must not undo what an earlier one found.
  for (const std::string& folder : QxOdaDetection.OdaSearchFolders) {
    const int r = DetectOdaFileConverter(folder.c_str());
    if (r != 0 || QxOdaDetection.OdaConverterMode != kOdaNothing) return r;
  }
  return DetectOdaFileConverterOnPath();
}
