#include "app/convert/dwg_converters.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/convert/oda_converter_dialog.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"

DwgConverterState QxDwgConverters;

void ResetDwgConverterState() { QxDwgConverters = DwgConverterState(); }

namespace {

namespace fs = plat::fs;
using plat::text::Cp932Literal;

// The DCONVERT waits ask after this many looks, and again after every further this many.
constexpr int kDwgToDxfFirstQuestion = 60;
constexpr int kDwgToDxfNextQuestion = 20;
constexpr int kDxfToDwgFirstQuestion = 80;
constexpr int kDxfToDwgNextQuestion = 40;
// The DCONVERT programs take no file name of this many characters or more.
constexpr size_t kDconvertNameLimit = 64;
// Bytes looked at to tell a text DXF by its beginning.
constexpr size_t kDxfSniffBytes = 4096;

// --- Messages

void ReportOdaFailure(const char* source);

constexpr const char* kOdaNotFound =
    "DWG変換に使うODAFileConverterが見つかりません。\n%s\n\n"
    "DWGファイルを扱うためにはODAFileConverterをインストールしてください。";
constexpr const char* kOdaNotSet =
    "DWG変換に使うODAFileConverterが見つかりません。\n\n"
    "DWGファイルを扱うためにはODAFileConverterをインストールしてください。";
constexpr const char* kEveryDwgNotFound =
    "DWG変換に使うEveryDWGが見つかりません。\n\n"
    "作業フォルダ(%s)かPATHの通ったフォルダに置いてください。";
constexpr const char* kTimedOut =
    "変換プログラムが%d秒たっても終了しないため、変換を中止しました。\n%s";
constexpr const char* kDconvertFailed = "DCONVERTを介した変換を失敗しました。\n%s";

bool InCommandLineRun() { return QxStartup.QxRunContext == 2; }

// The set-up dialog is shown where someone can use it.
void ShowConverterGuide() {
  if (InCommandLineRun()) return;
  COdaConverterDlg dialog;
  dialog.DoModal();
}

int LimitSeconds() {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(QxDwgConverters.TimeLimit).count());
}

// --- Files

std::string FileNameOf(const char* path) {
  const fs::PathParts p = fs::SplitPath(path);
  return p.name + p.ext;
}

// The path as it is on the disk (names are looked up case-blind).
std::string OnDisk(const std::string& path) {
  std::string native, found;
  if (fs::ToNative(path, &native) && fs::FromNative(native, &found)) return found;
  return path;
}

uint64_t SizeOf(const std::string& path) {
  fs::Entry e;
  return fs::Stat(path, &e) ? e.size : 0;
}

// A text DXF begins, after blanks and any 999 comments, with the group "0" "SECTION".
bool LooksLikeDxf(const std::string& path) {
  fs::File f = fs::File::Open(path, "rb");
  if (!f) return false;
  std::string head(kDxfSniffBytes, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f.get()));
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < head.size() && lines.size() < 64;) {
    size_t end = head.find('\n', start);
    if (end == std::string::npos) break;  // the last line may be cut: not looked at
    std::string_view line(head.data() + start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    lines.push_back(line);
    start = end + 1;
  }
  size_t i = 0;
  while (i + 1 < lines.size() && lines[i] == "999") i += 2;
  return i + 1 < lines.size() && lines[i] == "0" && lines[i + 1] == "SECTION";
}

// A DWG file begins with its version: "AC" and four digits ("AC1015") or an older form
// with a dot ("AC1.50").
bool LooksLikeDwg(const std::string& path) {
  fs::File f = fs::File::Open(path, "rb");
  char head[6] = {};
  if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head) return false;
  if (head[0] != 'A' || head[1] != 'C') return false;
  for (int i = 2; i < 6; ++i) {
    if ((head[i] < '0' || head[i] > '9') && head[i] != '.') return false;
  }
  return true;
}

// The two digits at offsets 4 and 5 of a DWG file; -1 when they are not digits, -2 when the
// file cannot be read.
int ReadDwgVersionCode(const char* path) {
  fs::File f = fs::File::Open(path, "rb");
  if (!f) return -2;
  char head[128] = {};
  const size_t n = std::fread(head, 1, sizeof head, f.get());
  if (n < 6 || head[4] < '0' || head[4] > '9' || head[5] < '0' || head[5] > '9') return -1;
  return (head[4] - '0') * 10 + (head[5] - '0');
}

// The releases by DWG version code: the year the user knows, and the converters' name of
// the release. Codes between two rows belong to the release of the lower one.
struct DwgRelease {
  int code;
  const char* year;
  const char* oda;
};
constexpr DwgRelease kDwgReleases[] = {
    {12, "12", "ACAD12"},     {13, "13", "ACAD13"},     {14, "14", "ACAD14"},
    {15, "2000", "ACAD2000"}, {18, "2004", "ACAD2004"}, {21, "2007", "ACAD2007"},
    {24, "2010", "ACAD2010"}, {27, "2013", "ACAD2013"}, {32, "2018", "ACAD2018"},
};

const DwgRelease* ReleaseOf(int code) {
  for (const DwgRelease& r : kDwgReleases) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// The release text of a DWG to DXF conversion: the DWG's own release (a file newer than
// the known releases gets the newest of them), release 12 for other codes and unreadable
// files; release 13 while the open option asks for it.
const char* DxfReleaseFor(const char* dwg) {
  if (QxDwgConverters.QxReadViaR13 != 0) return "ACAD13";
  const int code = ReadDwgVersionCode(dwg);
  const char* release = "ACAD12";
  for (const DwgRelease& r : kDwgReleases) {
    if (code == r.code || (code > 24 && code > r.code)) release = r.oda;
  }
  return release;
}

// The release text of a DXF to DWG conversion from the option text.
const char* DwgReleaseFor(const char* option) {
  static constexpr struct {
    const char* option;
    const char* release;
  } kOptions[] = {{"-acad12", "ACAD12"},
                  {"-acad13", "ACAD13"},
                  {"-acad14", "ACAD14"},
                  {"-acad2000", "ACAD2000"},
                  {"-acad15", "ACAD2000"}};
  for (const auto& o : kOptions) {
    if (option && std::strcmp(option, o.option) == 0) return o.release;
  }
  return "ACAD2000";
}

// The converters' input or output folder of this run: its own (RunFilePath), so that runs
// at once never empty or read each other's.
std::string ConverterSubfolder(const char* name) {
  char folder[kMaxPath];
  RunFilePath(folder, name);
  return std::string(folder) + "/";
}

std::string WorkFolder() {
  std::string folder(QxFolders.WorkFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void CopyPath(char* dst, const std::string& src) { std::snprintf(dst, kMaxPath, "%s", src.c_str()); }

// The sanitised base name of a path.
std::string SanitisedName(const char* path) {
  char buffer[kMaxPath];
  std::snprintf(buffer, sizeof buffer, "%s", FileNameOf(path).c_str());
  SanitizeFileName(buffer);
  return fs::SplitPath(buffer).name;
}

// The DWG target of a save: the caller's ".dwg" in any letter case stays; any other
// extension becomes ".DWG" (on Linux the case of a name matters, and the save commands
// choose it by a setting).
std::string DwgTarget(const char* target) {
  fs::PathParts p = fs::SplitPath(target);
  if (!fs::EqualsCaseBlind(p.ext, ".dwg")) p.ext = ".DWG";
  return fs::JoinPath(p);
}

// --- Running a converter

enum class RunEnd { kOutput, kNoOutput, kTimedOut, kCancelled, kNotStarted };

// Waits for the program to end, at most the time limit (it is ended then).
RunEnd AwaitEnd(plat::sys::ChildProcess& child, const std::string& program) {
  if (child.Wait(QxDwgConverters.TimeLimit)) return RunEnd::kOutput;
  child.Kill();
  ShowErrorBox(kTimedOut, LimitSeconds(), program.c_str());
  return RunEnd::kTimedOut;
}

// The DCONVERT wait: looks for `output` once a poll interval until it has bytes and the
// program has ended or the size stayed the same over one look; asks `question` after
// `first` looks and again after every `next` (Yes: 6DCV := 0, the output is deleted and the
// wait ends). A program that ends without output, or that outlasts the time limit, ends the
// wait too.
RunEnd PollForOutput(plat::sys::ChildProcess& child, const std::string& program,
                     const std::string& output, int first, int next, const char* question) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + QxDwgConverters.TimeLimit;
  uint64_t last_size = 0;
  int looks = 0, ask_at = first;
  for (;;) {
    const bool ended = child.Wait(QxDwgConverters.PollInterval);
    const uint64_t size = SizeOf(output);
    if (size > 0 && (ended || size == last_size)) return RunEnd::kOutput;
    if (ended) return RunEnd::kNoOutput;
    last_size = size;
    if (Clock::now() >= deadline) {
      child.Kill();
      ShowErrorBox(kTimedOut, LimitSeconds(), program.c_str());
      return RunEnd::kTimedOut;
    }
    if (++looks == ask_at) {
      if (AskYesNo("%s", Cp932Literal(question).c_str()) == plat::ui::kIdYes) {
        child.Kill();
        ProgramSettings.s6DCV = 0;
        fs::Remove(output);
        return RunEnd::kCancelled;
      }
      ask_at += next;
    }
  }
}

// --- The folder converters

struct FolderJob {
  int direction = 0;          // 0 DWG to DXF, 1 DXF to DWG
  bool every_dwg = false;     // route 1
  const char* release = "";   // "ACAD13" ...
  const char* type = "";      // "dxf", "DXF", "dwg", "DWG"
  bool hidden = false;
};

std::string FindEveryDwg() {
  std::string program = FindProgramIn(WorkFolder(), "EveryDWG");
  return program.empty() ? FindProgramOnSearchPath("EveryDWG") : program;
}

// The ODA program set in NTFC, when it is an executable file.
std::string OdaProgram() {
  const char* ntfc = ProgramSettings.sNTFC;
  if (ntfc[0] != '/') return {};
  const fs::PathParts p = fs::SplitPath(ntfc);
  return FindProgramIn(p.drive + p.folder, p.name + p.ext);
}

void ReportProgramMissing(bool every_dwg) {
  if (every_dwg) {
    ShowErrorBox(kEveryDwgNotFound, QxFolders.WorkFolder);
  } else if (ProgramSettings.sNTFC[0] == '\0') {
    ShowErrorBox(kOdaNotSet);
  } else {
    ShowErrorBox(kOdaNotFound, ProgramSettings.sNTFC);
  }
  ShowConverterGuide();
}

void ReportFolderFailure(bool every_dwg, const char* source) {
  if (every_dwg) {
    ShowInfoBox("EveryDWGを介した変換を失敗しました。\n%s(DWGバージョン%d)\n"
                "--ODAFileConverterを認識できていません--",
                FileNameOf(source).c_str(), ReadDwgVersionYear(source));
  } else {
    ReportOdaFailure(source);
  }
}

void ReportOdaFailure(const char* source) {
  ShowInfoBox("ODAFileConverterもしくはTeighaFileConverterを介した変換を失敗しました。\n"
              "%s(DWGバージョン%d)\n\n正常動作しなかった可能性があります。関連する情報を開きます。",
              FileNameOf(source).c_str(), ReadDwgVersionYear(source));
  ShowConverterGuide();
}

// Converts `source` through the folder converter: copied into the input folder under its
// sanitised name, converted into the output folder, checked. Direction 0 puts the DXF's
// path into `converted`; direction 1 copies the DWG whole to `target`.
int RunFolderConverter(const FolderJob& job, const char* source, const char* target,
                       char* converted) {
  const std::string in = ConverterSubfolder(kConverterInputFolder);
  const std::string out = ConverterSubfolder(kConverterOutputFolder);
  for (const std::string& folder : {in, out}) {
    if (!fs::IsFolder(folder)) fs::MakeFolder(folder);
    DeleteAllFilesInFolder(folder.c_str());
  }
  const std::string name = SanitisedName(source);
  // Upper-case extensions, as the converters' default input filter names them.
  const std::string copy = in + name + (job.direction == 0 ? ".DWG" : ".DXF");
  const std::string expected = out + name + (job.direction == 0 ? ".DXF" : ".DWG");
  const std::string program = job.every_dwg ? FindEveryDwg() : OdaProgram();
  if (program.empty()) {
    ReportProgramMissing(job.every_dwg);
    return -1;
  }
  if (CopyFileBytes(0, source, copy.c_str()) != 0) return -1;

  // No input filter: the input folder holds the one file.
  const std::vector<std::string> argv = {program, in, out, job.release, job.type, "0", "0"};
  plat::sys::ProcessOptions options;
  options.hidden = job.hidden;
  options.working_folder = WorkFolder();
  plat::sys::ChildProcess child;
  RunEnd end = RunEnd::kNotStarted;
  if (child.Start(argv, options) == 0) end = AwaitEnd(child, program);
  fs::Remove(copy);

  bool ok = end == RunEnd::kOutput && fs::IsFile(expected) &&
            (job.direction == 0 ? LooksLikeDxf(expected) : LooksLikeDwg(expected));
  if (ok && job.direction == 1) ok = CopyFileBytes(1, expected.c_str(), target) == 0;
  if (!ok) {
    DeleteAllFilesInFolder(out.c_str());  // nothing half-made stays for a reader
    ReportFolderFailure(job.every_dwg, source);
  } else if (job.direction == 0) {
    CopyPath(converted, OnDisk(expected));
  }
  DeleteAllFilesInFolder(in.c_str());
  if (job.every_dwg && job.direction == 1) DeleteAllFilesInFolder(out.c_str());
  return ok ? 0 : -1;
}

// --- The DCONVERT family

// Steps 3-5 of FindDconvert: the program and its kind, later hits winning.
int SearchDconvert() {
  ProgramSettingsState& s = ProgramSettings;
  DwgConverterState& d = QxDwgConverters;
  char name[32];
  const int code = GetWindowsVersionName(name);
  // Code 10 is the current system, which the table numbers below the older ones.
  const bool current = code >= 2000 || code == 10;
  int kind = 0;
  std::string program;
  auto take = [&](const std::string& found, int k, bool allowed) {
    if (!found.empty() && allowed) {
      kind = k;
      program = found;
    }
  };
  if (s.sNDCF == 1) {
    std::string found = FindProgramIn(s.sNDCV, "DCONVERT");
    take(found, 2, found.size() < kDconvertNameLimit || current);
    found = FindProgramIn(s.sNDCV, "DconvertCon");
    take(found, 1, found.size() < kDconvertNameLimit || current);
  } else {
    const std::string work = WorkFolder();
    take(FindProgramIn(work, "DCONVERT"), 5, true);
    take(FindProgramIn(work + "Dconvert/OpenDWG/2.007/examples/DConvert/DConvertCon/Release",
                       "DconvertCon"),
         3, current);
    take(FindProgramIn(work + "OpenDWG/2.007/examples/DConvert/DConvertCon/Release",
                       "DconvertCon"),
         4, current);
    take(FindProgramIn(work, "DconvertCon"), 6, true);
  }
  d.DconvertKind = kind;
  CopyPath(d.DconvertProgram, program);
  return kind;
}

// The DCONVERT program, searched when none was found yet.
bool DconvertReady() {
  if (QxDwgConverters.DconvertKind == 0) SearchDconvert();
  if (QxDwgConverters.DconvertKind != 0) return true;
  ReportProgramMissing(false);
  return false;
}

// Renames a file of the work folder, replacing an old one of the new name.
void RenameInWork(const std::string& from, const std::string& to) {
  fs::Remove(WorkFolder() + to);
  fs::Rename(WorkFolder() + from, WorkFolder() + to);
}

}  // namespace

// --- Finding the converters

int FindOdaConverter(bool defer_question) {
  ProgramSettingsState& s = ProgramSettings;
  if (s.sNEDW == 4) {
    if (FileExists(s.sNTFC) == 1) return 1;
    ShowInfoBox("手動で設定したODAFileConverterが見つかりません。\n%s\n\n自動検索に切り替えします。",
                s.sNTFC);
    s.sNEDW = 3;
    s.sNTFF = 1;
  }
  if (DetectOdaFileConverterEverywhere() != 0) return 1;
  QxOdaDetection.OdaConverterMode = kOdaNothing;
  if (s.sNTFF == 0) return 0;
  QxDwgConverters.InstallQuestionDue = true;
  if (!defer_question) OfferOdaConverterInstall();
  return 0;
}

void OfferOdaConverterInstall() {
  if (!QxDwgConverters.InstallQuestionDue) return;
  QxDwgConverters.InstallQuestionDue = false;
  // Shown once: No leaves it cleared, so the next start is quiet; Yes raises it again for
  // the start after the installation.
  ProgramSettingsState& s = ProgramSettings;
  s.sNTFF = 0;
  if (AskYesNo("%s", Cp932Literal("DWGデータを扱うためにはODAFileConverterが必要です。"
                                  "\r\n\r\n入手方法のURLを開きますか？")
                         .c_str()) == plat::ui::kIdYes) {
    OpenWebPage(ProductPageAddress("_qov_How_to_install_OFC.html").c_str());
    s.sNTFF = 1;
  }
}

int SetOdaConverterManually() {
  // The last of the search places that can be entered is where the dialog starts.
  std::string start;
  for (const std::string& folder : QxOdaDetection.OdaSearchFolders) {
    if (fs::IsFolder(folder)) start = folder;
  }
  plat::ui::FileDialogRequest request;
  request.title = "ODAFileConverterもしくはTeighaFileConverterを指定してください";
  request.filter =
      "アプリファイル(*)|*|ODAFileConverter|ODAFileConverter;ODAFileConverter.exe|"
      "TeighaFileConverter|TeighaFileConverter;TeighaFileConverter.exe|全てのファイル(*.*)|*.*||";
  request.folder = start;
  plat::ui::FileDialogResult result;
  if (plat::ui::RunFileDialog(request, &result) != plat::ui::kIdOk || result.paths.empty()) {
    return -1;
  }
  const std::string& path = result.paths[0];
  const std::string file = FileNameOf(path.c_str());
  bool known = false;
  for (const char* name : {kOdaProgramName, kTeighaProgramName}) {
    known = known || fs::EqualsCaseBlind(file, name) ||
            fs::EqualsCaseBlind(file, std::string(name) + ".exe");
  }
  if (!known) return 0;
  CopyPath(ProgramSettings.sNTFC, path);
  ProgramSettings.sNEDW = 4;
  return 1;
}

// --- The folder route

int RunOdaConverter(int direction, const char* source, const char* option, const char* target,
                    char* converted) {
  FolderJob job;
  job.direction = direction;
  job.every_dwg = ProgramSettings.sNEDW == 1;
  job.release = direction == 0 ? DxfReleaseFor(source) : DwgReleaseFor(option);
  if (job.every_dwg) {
    job.type = direction == 0 ? "DXF" : "DWG";
  } else {
    job.type = direction == 0 ? "dxf" : "dwg";
  }
  job.hidden = QxStartup.QxCmdBatchFlag != 0;
  if (direction == 0) return RunFolderConverter(job, source, nullptr, converted);
  const std::string dwg = DwgTarget(target);
  return RunFolderConverter(job, source, dwg.c_str(), nullptr);
}

int ConvertDwgOnCommandLine(char* path) {
  // The command-line run has begun: nothing waits for a window that no one sees.
  const int32_t context = QxStartup.QxRunContext;
  QxStartup.QxRunContext = 2;
  FindOdaConverter();
  ProgramSettings.sNEDW = 2;
  FolderJob job;
  job.release = "ACAD13";
  job.type = "DXF";
  job.hidden = true;
  const std::string source(path);
  char converted[kMaxPath] = {};
  const int result = RunFolderConverter(job, source.c_str(), nullptr, converted);
  const std::string in = ConverterSubfolder(kConverterInputFolder);
  fs::RemoveFolder(in);
  // The DXF's path also after a failure: the caller then reports it missing.
  CopyPath(path, result == 0 ? std::string(converted)
                             : ConverterSubfolder(kConverterOutputFolder) +
                                   SanitisedName(source.c_str()) + ".DXF");
  QxStartup.QxRunContext = context;
  return result;
}

// --- Versions

int ReadDwgVersionYear(const char* path) {
  const int code = ReadDwgVersionCode(path);
  if (code == -2) {
    ShowErrorBox("Open Error %s", path);
    return -1;
  }
  if (code >= 1 && code <= 14) return code;
  switch (code) {
    case 15:
      return 2000;
    case 18:
      return 2004;
    case 21:
      return 2007;
    case 24:
      return 2010;
    default:
      return code > 24 ? 2011 : -1;
  }
}

const char* DwgReleaseName(int code, char* buffer) {
  if (const DwgRelease* r = ReleaseOf(code)) return r->year;
  std::snprintf(buffer, 8, "AC10%02d", code < 0 || code > 99 ? 0 : code);
  return buffer;
}

// --- The DCONVERT family

int FindDconvert() {
  if (ProgramSettings.sNEDW != 0) return 6;
  return SearchDconvert();
}

int dconvertcon_run(int wait, const char* source, const char* target) {
  ProgramSettingsState& s = ProgramSettings;
  DwgConverterState& d = QxDwgConverters;
  const std::string work = WorkFolder();
  std::string in_name = source, out_name = target;
  const uint64_t source_size = SizeOf(work + source);

  std::vector<std::string> argv;
  if (s.sNDEV != 0) {
    const std::string devconv = FindProgramIn(s.sNDCV, "DevConv");
    if (devconv.empty()) {
      ReportProgramMissing(false);
      return -1;
    }
    in_name = "$$D_Ti$$" + fs::SplitPath(source).ext;
    out_name = "$$D_To$$" + fs::SplitPath(target).ext;
    RenameInWork(source, in_name);
    argv = {devconv, "/InFile", in_name, "/OutFile", out_name, "/OutVer", "2007"};
  } else {
    if (!DconvertReady()) return -1;
    const std::string program = d.DconvertProgram;
    if (d.DconvertKind == 2 || d.DconvertKind == 5) {
      argv = {program, source, "DXF"};
    } else {
      argv = {program, source, target, "-acad13", "-dxf"};
    }
  }
  const size_t target_length = std::strlen(target);
  if (target_length >= kDconvertNameLimit) {
    ShowErrorBox("保存するファイル名が長すぎます。\n文字数=%d %s\n文字数が64文字未満なるようにしてください。",
                 static_cast<int>(target_length), target);
    if (s.sNDEV != 0) RenameInWork(in_name, source);
    return -1;
  }

  fs::Remove(work + out_name);
  plat::sys::ProcessOptions options;
  options.working_folder = work;
  plat::sys::ChildProcess child;
  RunEnd end = RunEnd::kNotStarted;
  if (child.Start(argv, options) == 0) {
    end = wait != 0 ? PollForOutput(child, argv[0], work + out_name, kDwgToDxfFirstQuestion,
                                    kDwgToDxfNextQuestion,
                                    "DCONVERTでDWG→DXF変換に失敗した可能性があります中止しますか？\n"
                                    "「はい」をクリックすると変換方法の設定が変更されますので、\n"
                                    "再チャレンジしてください。「いいえ」をクリックすると処理を継続します。")
                    : AwaitEnd(child, argv[0]);
  }
  if (s.sNDEV != 0) {
    RenameInWork(in_name, source);
    if (fs::IsFile(work + out_name)) RenameInWork(out_name, target);
  }

  const std::string output = work + target;
  bool ok = end == RunEnd::kOutput && SizeOf(output) > 0 && LooksLikeDxf(output);
  if (ok && SizeOf(output) * 20 < source_size && s.sNEDW == 0) {
    // Far smaller than the DWG: the converter said it could not read the drawing.
    ShowInfoBox(
        "　　　　　　　　【　お　詫　び　】\n\nDconvertConがDWG=>DXF変換を失敗しました。\n\n"
        "AutoCADをご利用できる場合はAutoCADで\n\nDXF保存されてから再度読み込みしてください。\n\n"
        "AutoCADをご利用できない方は申し訳ありませんが\n\nOrdavinがDconvertConの事前処理に依存\n\n"
        "しているため読み込みができません。");
    fs::Remove(output);
    return -1;
  }
  if (!ok) {
    fs::Remove(output);
    if (end != RunEnd::kCancelled) ShowInfoBox(kDconvertFailed, source);
    return -1;
  }
  return 0;
}

int CopyDwgToWorkFolder(const char* source, char* copy) {
  const fs::PathParts p = fs::SplitPath(source);
  std::string base = p.name;
  for (char& c : base) {
    if (c == ' ') c = '_';  // a blank is never the trail byte of a double-byte character
  }
  const std::string work = WorkFolder();
  if (p.drive + p.folder == work) base += '_';
  CopyPath(copy, work + base + p.ext);
  if (!fs::File::Open(source, "rb")) {
    ShowInfoBox("%s\nコピー失敗1", source);
    return 0;
  }
  if (CopyFileBytes(1, source, copy) != 0) {
    ShowInfoBox("%s\nコピー失敗2", copy);
    return 0;
  }
  return 1;
}

int zqd_RunDconvert(char* path) {
  ProgramSettingsState& s = ProgramSettings;
  const fs::PathParts p = fs::SplitPath(path);
  CopyPath(s.sNRDW, p.drive + p.folder);
  char copy[kMaxPath];
  if (CopyDwgToWorkFolder(path, copy) == 0) return -1;
  const fs::PathParts c = fs::SplitPath(copy);
  const std::string dxf_name = c.name + ".DXF";
  const int result = dconvertcon_run(s.s6DCV, (c.name + c.ext).c_str(), dxf_name.c_str());
  fs::Remove(copy);
  CopyPath(path, WorkFolder() + dxf_name);
  return result;
}

// --- DXF to DWG

int ConvertDxfToDwg(int wait, char* dxf_path, const char* dwg_path, const char* option) {
  ProgramSettingsState& s = ProgramSettings;
  DwgConverterState& d = QxDwgConverters;
  CopyPath(dxf_path, s.DwgStagingDxfPath);
  if (s.sNEDW != 0) return RunOdaConverter(1, dxf_path, option, dwg_path, nullptr);

  if (!DconvertReady()) return -1;
  // The converter writes beside the intermediate DXF; the DWG goes to its target only whole,
  // so a failed conversion leaves the user's file as it was.
  fs::PathParts staged = fs::SplitPath(dxf_path);
  staged.ext = ".DWG";
  const std::string output = fs::JoinPath(staged);
  std::vector<std::string> argv = {d.DconvertProgram, dxf_path};
  if (d.DconvertKind == 2 || d.DconvertKind == 5) {
    argv.push_back("DWG");
  } else {
    argv.push_back(output);
    if (option && option[0] != '\0') argv.push_back(option);
    argv.push_back("-dwg");
  }
  plat::sys::ProcessOptions options;
  options.working_folder = d.DconvertKind <= 2 ? std::string(s.sNDCV) : WorkFolder();
  fs::Remove(output);
  plat::sys::ChildProcess child;
  RunEnd end = RunEnd::kNotStarted;
  if (child.Start(argv, options) == 0) {
    end = wait != 0 ? PollForOutput(child, argv[0], output, kDxfToDwgFirstQuestion,
                                    kDxfToDwgNextQuestion,
                                    "DconvertがでDXF => DWG変換を失敗した可能性があります中止しますか？\n"
                                    " 「はい」をクリックすると変換方法の設定が変更されますので、\n"
                                    "再チャレンジしてください。「いいえ」をクリックすると処理を継続します。")
                    : AwaitEnd(child, argv[0]);
  }
  const std::string target = DwgTarget(dwg_path);
  const bool ok = end == RunEnd::kOutput && LooksLikeDwg(output) &&
                  CopyFileBytes(1, output.c_str(), target.c_str()) == 0;
  fs::Remove(output);
  if (!ok && end != RunEnd::kCancelled) ShowInfoBox(kDconvertFailed, target.c_str());
  return ok ? 0 : -1;
}

// --- The rest

int CheckDwgConverterReady() {
  return ProgramSettings.sNEDW != 0 || QxDwgConverters.DconvertKind != 0 ? 0 : -1;
}

int ConvertDwgForLoad(const char* path, char* dxf) {
  ProgramSettingsState& s = ProgramSettings;
  dxf[0] = '\0';
  if (s.sNEDW != 0 && s.s6DDC == 0) {
    s.s6DUN = 0;
    return RunOdaConverter(0, path, "", nullptr, dxf) == 0 ? kDwgConverted : kDwgNotConverted;
  }
  const int code = ReadDwgVersionCode(path);
  if (code == -2) {
    ShowErrorBox("Open Error %s", path);
    return kDwgRefused;
  }
  if (code >= 18 && s.sNDEV == 0 && s.s6DDC == 1) {
    char buffer[8];
    if (AskYesNo("EveryDWGがセットされていないため\n\n指定したバージョン(DWG %s)を読込みできません。"
                 "\n\n問題の解決方法を表示しますか？",
                 DwgReleaseName(code, buffer)) == plat::ui::kIdYes) {
      ShowConverterGuide();
    }
    return kDwgRefused;
  }
  char converted[kMaxPath];
  CopyPath(converted, path);
  if (zqd_RunDconvert(converted) != 0) return kDwgNotConverted;
  CopyPath(dxf, converted);
  return kDwgConverted;
}

void FinishDwgLoad() {
  // The EveryDWG route keeps nothing in its output folder; the DXF was read first.
  if (ProgramSettings.sNEDW == 1 && ProgramSettings.s6DDC == 0) {
    DeleteAllFilesInFolder(ConverterSubfolder(kConverterOutputFolder).c_str());
  }
}
