/*
 * Turns platform calls for processes, web pages, downloads and system names into small integer
 * results and, where the user should know, message boxes. Program lookup has two layers: the $PATH
 * search passes its absolute folders to the single-folder lookup until one yields an executable
 * file. A download is likewise split into a silent transfer and a report that shows the message,
 * and the one-call form chains them. Names that go into caller buffers are cut to leave room for
 * the closing zero byte.
 */
#include "core/outside_programs.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

// The transfer reads the certificate path from here on whichever thread it runs, without a lock,
// so it should be set before a download starts.
OutsideProgramState QxOutsidePrograms;

void ResetOutsideProgramState() { QxOutsidePrograms = OutsideProgramState(); }

namespace {

// The user agent named in every download request.
constexpr const char* kUserAgent = "My Session";

// The path is converted because access() needs the Linux form. The file test comes first since
// folders usually carry the execute bit too.
bool IsExecutableFile(const std::string& path) {
  std::string native;
  return plat::fs::IsFile(path) && plat::fs::ToNative(path, &native) &&
         access(native.c_str(), X_OK) == 0;
}

}  // namespace

// Leading slashes are removed because the site address ends with one: "/a.html" and "a.html" give
// the same address.
std::string ProductPageAddress(std::string_view page) {
  while (!page.empty() && page.front() == '/') page.remove_prefix(1);
  return std::string(kProductSiteAddress) + std::string(page);
}

// The exit code is written only when the program ended by itself; after the other two results the
// caller's variable keeps its old value.
int RunProcessAndWait(int hide, const std::vector<std::string>& argv,
                      std::chrono::milliseconds limit, int* exit_code) {
  plat::sys::ProcessOptions options;
  options.hidden = hide != 0;
  plat::sys::ChildProcess child;
  if (child.Start(argv, options) != 0) return kProcessNotStarted;
  if (!child.Wait(limit)) {
    child.Kill();
    return kProcessTimedOut;
  }
  if (exit_code) *exit_code = child.exit_code();
  return kProcessEnded;
}

std::string FindProgramIn(std::string_view folder, std::string_view name) {
  if (folder.empty() || name.empty()) return {};
  std::string base(folder);
  if (base.back() != '/') base += '/';
  // The plain name is tried first and wins when both exist. A plain file that is not executable
  // does not end the search; the .exe form is still tried.
  for (const std::string& candidate : {std::string(name), std::string(name) + ".exe"}) {
    const std::string path = base + candidate;
    if (!IsExecutableFile(path)) continue;
    // The name as it is on the disk, when the lookup was case-blind.
    std::string native, found;
    if (plat::fs::ToNative(path, &native) && plat::fs::FromNative(native, &found)) return found;
    return path;
  }
  return {};
}

std::string FindProgramOnSearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  for (;;) {
    const size_t colon = rest.find(':');
    // For the last entry `colon` is npos, and substr then takes all that is left. "/a:/b" gives
    // "/a" and then "/b", and the loop ends only after that entry has been tried.
    const std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry[0] == '/') {
      std::string folder;
      if (plat::fs::FromNative(entry, &folder)) {
        std::string found = FindProgramIn(folder, name);
        if (!found.empty()) return found;
      }
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

int IsInternetAlive() { return plat::sys::NetworkAlive() ? 1 : 0; }

int OpenWebPage(const char* address) {
  if (!IsInternetAlive()) {
    ShowInfoBox("インターネットに接続されていません");
    return -1;
  }
  if (plat::sys::OpenWithDesktop(address) != 0) {
    ShowErrorBox("%sを開けませんでした", address);
    return -1;
  }
  return 0;
}

// Makes no network check, unlike OpenWebPage, since the target is a local document or folder.
int OpenWithDesktopHandler(const std::string& target) {
  if (plat::sys::OpenWithDesktop(target) == 0) return 0;
  ShowErrorBox("%sを開けませんでした", target.c_str());
  return -1;
}

// Shows nothing, so it can run on a worker thread; the result goes to ReportDownload on the
// user-interface thread.
QuietDownload DownloadUrlToFileQuietly(const std::string& address, const std::string& path,
                                       const std::atomic<bool>* cancel) {
  plat::sys::DownloadRequest request;
  request.cancel = cancel;
  request.url = address;
  request.path = path;
  request.ca_file = QxOutsidePrograms.DownloadCaFile;
  request.user_agent = kUserAgent;
  switch (plat::sys::Download(request)) {
    case plat::sys::DownloadResult::kDone: return QuietDownload::kDone;
    case plat::sys::DownloadResult::kCannotCreate: return QuietDownload::kCannotCreate;
    case plat::sys::DownloadResult::kFailed: break;
  }
  return QuietDownload::kFailed;
}

int ReportDownload(QuietDownload result) {
  switch (result) {
    case QuietDownload::kDone: return 0;
    case QuietDownload::kCannotCreate: ShowInfoBox("ファイルを作成できませんでした"); return -1;
    case QuietDownload::kFailed: break;
  }
  ShowInfoBox("ダウンロードに失敗しました");
  return -1;
}

int DownloadUrlToFile(const char* address, const char* path) {
  return ReportDownload(DownloadUrlToFileQuietly(address, path));
}

int GetLoginUserName(char* buffer) {
  const std::string name = plat::sys::UserName();
  // The limit of 255 leaves the last of the 256 bytes for the closing zero. An unknown name still
  // gives a valid empty string, with the result 0.
  const size_t n = plat::text::SafeCutLength(name, 255);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return name.empty() ? 0 : 1;
}

int WindowsVersionCode(int platform_id, int major, int minor, std::string* name) {
  struct Row {
    int platform, major_low, major_high, minor_low, minor_high, code;
    const char* name;
  };
  // First matching row; minor -1..-1 stands for any minor version.
  static constexpr int kAny = -1;
  // The order matters where rows overlap: NT 3.51 must meet its own row (351) before the open 3.x
  // row, which catches the rest, such as 3.7 (300). The codes do not rise with the version, as
  // Windows 10 has 10 and Windows 8 has 2004, so they cannot be compared by size. Windows 8 and
  // 8.1 share a code and differ only in name.
  static constexpr Row kRows[] = {
      {0, 0, 99, kAny, kAny, 32, "Windows 3.1上のWin32s"},
      {1, 4, 4, 0, 0, 95, "Windows95"},
      {1, 4, 4, 1, 99, 98, "Windows98"},
      {1, 5, 99, kAny, kAny, 98, "Windows98"},
      {2, 0, 2, kAny, kAny, 349, "WindowsNT3.51以前"},
      {2, 3, 3, 0, 4, 349, "WindowsNT3.51以前"},
      {2, 3, 3, 5, 5, 350, "WindowsNT3.5"},
      {2, 3, 3, 51, 51, 351, "WindowsNT3.51"},
      {2, 3, 3, kAny, kAny, 300, "WindowsNT3.xx"},
      {2, 4, 4, 0, 0, 400, "WindowsNT4.0"},
      {2, 4, 4, 1, 99, 401, "WindowsNT4.xx"},
      {2, 5, 5, 0, 0, 2000, "Windows2000"},
      {2, 5, 5, 1, 1, 2001, "Windows xp"},
      {2, 6, 6, 0, 0, 2002, "Windows Vista"},
      {2, 6, 6, 1, 1, 2003, "Windows 7"},
      {2, 6, 6, 2, 2, 2004, "Windows 8"},
      {2, 6, 6, 3, 3, 2004, "Windows 8.1"},
      {2, 10, 10, kAny, kAny, 10, "Windows 10"},
  };
  *name = "不明";
  for (const Row& r : kRows) {
    if (r.platform != platform_id || major < r.major_low || major > r.major_high) continue;
    // A row for any minor version skips the range test; otherwise its -1 limits would turn down
    // every real minor version.
    if (r.minor_low != kAny && (minor < r.minor_low || minor > r.minor_high)) continue;
    *name = r.name;
    return r.code;
  }
  return 0;
}

int GetWindowsVersionName(char* buffer) {
  const plat::sys::SystemVersion v = plat::sys::CurrentSystemVersion();
  std::string name;
  const int code = WindowsVersionCode(v.platform_id, v.major, v.minor, &name);
  // The code comes from the table even when the system's own name replaces the table's. The
  // table's name is UTF-8 and has to be converted for the CP932 buffer.
  std::string text = v.name.empty() ? plat::text::Cp932Literal(name.c_str()) : v.name;
  const size_t n = plat::text::SafeCutLength(text, 31);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return code;
}
