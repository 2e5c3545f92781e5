/*
 * Lets the user pick drawings in an open dialog and passes each one on through a record file. Run
 * calls Prepare once to load the record and complete it, then builds a new panel from it for every
 * round. HandOver settles which path to pass, stores the record and only then starts the other
 * program. record_ is the shared state: panels take their options from it and SaveOptions puts
 * them back, so later rounds and hand-overs carry them.
 */
#include "launcher/launcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "core/oda_detection.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/ui.h"

namespace {

namespace ui = plat::ui;
namespace fs = plat::fs;
using plat::text::Cp932Literal;
using plat::text::DisplayText;

constexpr char kReadMeName[] = "ReadMeL.txt";
constexpr char kWebPage[] = "https://www.ordavin.example/Pennrow/Pennrow.html";
// Copies of a same-named drawing in the documents folder: plan.jww, plan(2).jww, ...
constexpr int kMaxCopyNames = 999;

// Control ids that tie the templates to DoDataExchange and OnCommand: 1000 to 1005 belong to the
// open panel, 1007 and 1009 to the about box.
constexpr int kNoticeEdit = 1000;
constexpr int kDwgAdvice = 1001;
constexpr int kAboutButton = 1002;
constexpr int kPdfCheck = 1004;
constexpr int kMonochromeCheck = 1005;
constexpr int kReadMeEdit = 1007;
constexpr int kWebButton = 1009;

// The DWG converter the suite works with, found where Kelvora finds it; nothing is asked
// and no setting is kept (the launcher writes no settings).
bool OdaConverterInstalled() {
  ProgramSettingsState& s = ProgramSettings;
  // The detection works on the process-wide settings, so both values are put back after it: an
  // sNTFF of 1 is 0 during the call and 1 again on return.
  const int32_t notices = std::exchange(s.sNTFF, 0);
  const int32_t route = s.sNEDW;
  DetectOdaFileConverterEverywhere();
  s.sNTFF = notices;
  s.sNEDW = route;
  const int32_t mode = QxOdaDetection.OdaConverterMode;
  return mode == kOdaOldOnly || mode == kOdaOldForRuntime || mode == kOdaNew;
}

// "/a/b/" becomes "/a/b"; a lone "/" stays, since cutting it would leave an empty path.
std::string WithoutSlash(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Show(const std::string& cp932) { return DisplayText(cp932); }

// Whether a file can be made in `folder`: a temporary file of a name of its own is made and
// removed, so no file of the user's is ever touched.
bool IsFolderWritable(const std::string& folder) {
  fs::ReplacementFile probe;
  // The name is appended as it is, so `folder` must end in '/'.
  if (!probe.Open(folder + ".pennrow-probe")) return false;
  probe.Discard();
  return true;
}

// Opens a free name for the copy of `name`+`ext` in `folder`: the name itself, else
// "name(2)", "name(3)" ... The empty file holds the name until the copy replaces it.
bool ReserveFreeName(const std::string& folder, const std::string& name, const std::string& ext,
                     std::string* path) {
  for (int n = 1; n <= kMaxCopyNames; ++n) {
    const std::string candidate =
        folder + name + (n == 1 ? std::string() : "(" + std::to_string(n) + ")") + ext;
    // Only a shortcut past taken names; O_EXCL below settles the matter if a file appears between
    // this test and the open.
    if (fs::Exists(candidate)) continue;
    std::string native;
    if (!fs::ToNative(candidate, &native)) return false;
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // The name was taken meanwhile, so the next number is tried. Other errors end the search
      // instead of being repeated for up to 999 names.
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    *path = candidate;
    return true;
  }
  errno = EEXIST;
  return false;
}

// Copies `source` whole to the reserved `target`; the reserved name goes again on failure.
bool CopyLauncherFile(const std::string& source, const std::string& target) {
  // A pipe or device chosen under a drawing's name would stop the copy.
  fs::File in = fs::IsFile(source) ? fs::File::Open(source, "rb") : fs::File();
  fs::ReplacementFile out;
  // The order matters: the target is opened only once the source is, and Commit is reached only
  // after the copy succeeded, so a partial copy never takes the target's name.
  bool ok = in && out.Open(target) && fs::CopyStreamBytes(in.get(), out.get(), -1) &&
            out.Commit() == 0;
  if (!ok) {
    out.Discard();
    // Deletes the target whatever it holds, so callers must pass a name they reserved themselves.
    fs::Remove(target);
  }
  return ok;
}

// Both check boxes occupy the same rectangle, so the hidden PDF one must be moved before it can be
// shown beside the other.
ui::DialogTemplate OpenPanelTemplate() {
  return {129, "", 314, 40, {"ＭＳ Ｐゴシック", 9}, {
      ui::Edit(kNoticeEdit, {4, 4, 306, 12}, ui::kReadOnly | ui::kCenter),
      ui::Button(kDwgAdvice, "DWG(AutoCAD)ファイルを開くには", {4, 22, 136, 14}),
      ui::Button(kAboutButton, "Pennrow(ペンロウ)について", {144, 22, 106, 14}),
      ui::CheckBox(kMonochromeCheck, "白黒で表示", {256, 24, 54, 10}),
      ui::CheckBox(kPdfCheck, "PDFファイルを保存する", {256, 24, 54, 10}, ui::kHidden),
  }};
}

// OK has the stock id and is left to Dialog::OnCommand; CAbout handles only the web button itself.
ui::DialogTemplate AboutTemplate() {
  return {130, "Pennrow", 260, 180, {"ＭＳ Ｐゴシック", 9}, {
      ui::Edit(kReadMeEdit, {6, 6, 248, 146}, ui::kReadOnly | ui::kMultiLine | ui::kVScroll),
      ui::Button(kWebButton, "インターネット上で表示", {6, 160, 100, 14}),
      ui::Button(ui::kIdOk, "OK", {204, 160, 50, 14}, ui::kDefaultButton),
  }};
}

}  // namespace

void LauncherMessage(const std::string& text_utf8) {
  // The limit counts UTF-8 bytes, not characters: Japanese text at three bytes each reaches it
  // after about 333.
  if (text_utf8.empty() || text_utf8.size() > 1000) {
    ui::MessageBox("Eroor in MessageBox", ui::Icon::kWarning, ui::Buttons::kOk, ui::kIdOk);
    return;
  }
  ui::MessageBox(text_utf8, ui::Icon::kInformation, ui::Buttons::kOk, ui::kIdOk);
}

// folder_writable stays null here, which makes HandOver probe with a temporary file.
LauncherPlaces InstalledLauncherPlaces() {
  LauncherPlaces p;
  p.start_folder = plat::sys::ExecutableFolder();
  p.documents_folder = plat::sys::DocumentsFolder();
  p.kelvora = p.start_folder + "kelvora";
  p.web_page = kWebPage;
  p.readme = p.start_folder + "share/" + kReadMeName;
  return p;
}

// The break is put before each line, which gives the empty first line and no break at the end:
// "one\r\ntwo\nthree" becomes "\r\none\r\ntwo\r\nthree". When the file cannot be opened, `text`
// keeps its old value.
bool ReadLauncherReadMe(const std::string& path, std::string* text) {
  fs::File f = fs::File::Open(path, "rb");
  if (!f) return false;
  text->clear();
  std::string line;
  bool pending = false;  // a line has begun
  int c;
  while ((c = std::fgetc(f.get())) != EOF) {
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        const int next = std::fgetc(f.get());
        // CR LF counts as one line end; after a lone CR the byte belongs to the next line and is
        // pushed back.
        if (next != '\n' && next != EOF) std::ungetc(next, f.get());
      }
      *text += "\r\n" + line;
      line.clear();
      pending = false;
      continue;
    }
    line.push_back(static_cast<char>(c));
    pending = true;
  }
  if (pending) *text += "\r\n" + line;  // a last line without a line end is kept
  return true;
}

// Touches no file. Prepare must run before SaveOptions or HandOver, or they would store a record
// without the options saved earlier.
Launcher::Launcher(LauncherPlaces places) : places_(std::move(places)) {}

std::string Launcher::RecordPath() const { return places_.start_folder + kLaunchRecordName; }

// Starts from a blank record, so the drawing path is empty. record_ is filled even when the start
// folder is missing; only the write is skipped.
int Launcher::CreateRecordFile() {
  record_ = LaunchRecord();
  SetLaunchText(record_.signature, kLaunchSignature);
  SetLaunchText(record_.start_folder, WithoutSlash(places_.start_folder));
  record_.status = static_cast<int32_t>(LaunchStatus::OpenRequested);
  if (!fs::IsFolder(places_.start_folder)) {
    LauncherMessage(Show(places_.start_folder) +
                    "\n設定ファイルを作成するディレクトリが無い。(write)");
    return 0;
  }
  return StoreRecord();
}

// The lock is taken before the file is touched, and `lock` stays in scope past the write. A failed
// lock and a failed write give the same message.
int Launcher::StoreRecord() {
  fs::LockFile lock;
  if (!LockLaunchRecord(places_.start_folder, &lock) ||
      WriteLaunchRecordFile(RecordPath(), record_) != 0) {
    LauncherMessage(Show(RecordPath()) + "\nを開けない(w)");
    return 0;
  }
  return 1;
}

int Launcher::ReadRecordFile() {
  if (!fs::IsFolder(places_.start_folder)) {
    LauncherMessage(Show(places_.start_folder) +
                    "\n設定ファイルを作成するディレクトリが無い。(read)");
    return 0;
  }
  fs::LockFile lock;
  // Read into a local first, so a failed read leaves record_ as it was.
  LaunchRecord read;
  size_t size = 0;
  if (!LockLaunchRecord(places_.start_folder, &lock) ||
      ReadLaunchRecordFile(RecordPath(), &read, &size) != 0) {
    LauncherMessage(Show(RecordPath()) + "\nを開けない(r)");
    return 0;
  }
  record_ = read;
  // The record has already been taken over here: one with a wrong signature is reported but stays
  // in memory, and WriteRecord renews its signature and start folder before storing it.
  if (!HasLaunchSignature(record_)) {
    LauncherMessage("データ異常\n" + Show(RecordPath()) + "(r)");
    return 0;
  }
  return 1;
}

// Fields not set here go out as record_ holds them, so saving options also stores the drawing path
// of an earlier hand-over, told apart by the status.
int Launcher::WriteRecord(bool request) {
  record_.status = static_cast<int32_t>(request ? LaunchStatus::OpenRequested
                                                : LaunchStatus::SettingsSaved);
  // Written whole and sound: whatever was read, the record carries its own signature and
  // start folder.
  SetLaunchText(record_.signature, kLaunchSignature);
  SetLaunchText(record_.start_folder, WithoutSlash(places_.start_folder));
  return StoreRecord();
}

// Results are ignored on purpose of the flow: after a failed read the fields below are still
// filled in and the dialog can open. They reach the disk with the next WriteRecord.
void Launcher::Prepare() {
  if (!fs::IsFile(RecordPath())) CreateRecordFile();
  ReadRecordFile();
  record_.converter_present = OdaConverterInstalled() ? 1 : 0;
  SetLaunchText(record_.documents_folder, WithoutSlash(places_.documents_folder));
  // Must follow the assignment of the flag, which converter_present() reads.
  SetLaunchText(record_.notice,
                converter_present()
                    ? std::string()
                    : Cp932Literal("ODAFileConverterが無いのでDWGファイルを読込みできません"));
}

int Launcher::HandOver(const std::string& chosen) {
  const fs::PathParts parts = fs::SplitPath(chosen);
  const std::string folder = parts.drive + parts.folder;
  std::string target = chosen;
  if (!fs::IsFolder(folder)) {
    LauncherMessage(Show(WithoutSlash(folder)) + "\n指定ディレクトリが無い。(ch_write)");
    return -1;
  }
  const bool writable =
      places_.folder_writable ? places_.folder_writable(folder) : IsFolderWritable(folder);
  if (!writable) {
    const std::string documents = places_.documents_folder;
    if (!fs::IsFolder(documents)) fs::MakeFolder(documents);
    // Reserving comes first to protect the user's drawing: until it succeeds `target` still equals
    // `chosen`, and CopyLauncherFile deletes its target on failure. With plan.jww already in the
    // documents folder, the copy becomes plan(2).jww.
    if (!ReserveFreeName(documents, parts.name, parts.ext, &target) ||
        !CopyLauncherFile(chosen, target)) {
      // Without the copy there is nothing Kelvora could write beside: nothing is handed over.
      LauncherMessage("コピー失敗(in_fp)" + Show(chosen));
      return -1;
    }
  }
  if (!SetLaunchText(record_.drawing_path, target)) {
    LauncherMessage(Show(target) + "\nを開けない(w)");
    return -1;
  }
  // The program is started without arguments and learns the path from the record alone, so the
  // record must be on disk before the start.
  if (WriteRecord(true) != 1) return -1;
  plat::sys::ProcessOptions options;
  options.working_folder = places_.start_folder;
  if (plat::sys::Start({places_.kelvora}, options) != 0) return -1;
  return 0;
}

// The values stay in record_ even if the write fails, so the next successful write carries them.
void Launcher::SaveOptions(int monochrome, int save_pdf) {
  record_.monochrome = monochrome;
  record_.save_pdf = save_pdf;
  WriteRecord(false);
}

// Depends on the flag Prepare sets: DWG is offered only when a converter was found.
ui::FileDialogRequest Launcher::OpenRequest() const {
  ui::FileDialogRequest request;
  request.title = "Pennrow(Jw_cadとAutoCADのデータを開きます)";
  request.filter = converter_present()
                       ? "読み込み可能ファイル(JWW･JWC･DXF･DWG)|*.JWW;*.JWC;*.DXF;*.DWG||"
                       : "読み込み可能ファイル(JWW･JWC･DXF)|*.JWW;*.JWC;*.DXF||";
  return request;
}

int Launcher::Run() {
  Prepare();
  // Built once, so a converter installed while the launcher runs is noticed only after a restart.
  ui::FileDialogRequest request = OpenRequest();
  for (;;) {
    // A new panel each round starts from record_, and so shows the options last saved.
    CDwgopen panel(this);
    request.panel = &panel;
    ui::FileDialogResult result;
    if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return 0;
    // After a failed hand-over the dialog returns without the wait.
    if (HandOver(result.paths.front()) == 0) {
      // Kelvora gets a moment to take the record before the dialog comes back.
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

// Copies the options and notice once and keeps a plain pointer, so the launcher must be prepared
// beforehand and outlive the panel.
CDwgopen::CDwgopen(Launcher* launcher)
    : Dialog(OpenPanelTemplate()),
      launcher_(launcher),
      monochrome_(launcher->record().monochrome),
      save_pdf_(launcher->record().save_pdf),
      notice_(DisplayText(launcher->record().notice)) {}

// The hidden PDF box takes part too, so its stored value survives when only the monochrome box is
// clicked.
void CDwgopen::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kNoticeEdit, notice_);
  ui::DdxCheck(dx, kMonochromeCheck, monochrome_);
  ui::DdxCheck(dx, kPdfCheck, save_pdf_);
}

void CDwgopen::OnCommand(int id) {
  switch (id) {
    case kDwgAdvice:
      LauncherMessage(
          "Pennrow(Ordavin)にはDWGファイルを直接読込みする機能がありません。\n\n"
          "DWGファイルはKelvoraがODAFileConverterで変換して読込みます。\n\n"
          "別途「ODAFileConverter」をインストールしてください。\n\n"
          "「ODAFileConverter」入手方法は右隣りボタン「Pennrowについて」を参照ください。");
      return;
    case kAboutButton: {
      CAbout about(launcher_->places(), this);
      about.DoModal();
      return;
    }
    case kMonochromeCheck:
    case kPdfCheck:
      // Fetches the boxes into the members first; without it SaveOptions would store the old
      // state. Either click saves both options at once, even if the dialog is then cancelled.
      UpdateData(true);
      launcher_->SaveOptions(monochrome_, save_pdf_);
      return;
    default:
      Dialog::OnCommand(id);
  }
}

// places_ is a reference, so the caller's LauncherPlaces must outlive the box.
CAbout::CAbout(const LauncherPlaces& places, ui::Dialog* parent)
    : Dialog(AboutTemplate(), parent), places_(places) {}

void CAbout::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, kReadMeEdit, text_); }

bool CAbout::OnInitDialog() {
  // Set before the base call so that the text is in place when it is shown in the edit box.
  if (!ReadLauncherReadMe(places_.readme, &text_)) text_ = "ReadMeL.txtが見つかりません";
  return Dialog::OnInitDialog();
}

void CAbout::OnCommand(int id) {
  if (id == kWebButton) {
    if (plat::sys::OpenWithDesktop(places_.web_page) != 0) {
      ui::MessageBox(places_.web_page + "を開けませんでした", ui::Icon::kInformation,
                     ui::Buttons::kOk, ui::kIdOk);
    }
    // Returns without the base handler, so the about box handles this button alone and a failed
    // open only adds a message.
    return;
  }
  Dialog::OnCommand(id);
}
