// Outside programs, web pages and downloads: the program's wrappers over what platform/sys
// does, with the messages the user sees when something fails.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OutsideProgramState {
  // Certificates that downloads trust (PEM file, Linux path); empty: the system's store.
  std::string DownloadCaFile;
};
extern OutsideProgramState QxOutsidePrograms;
void ResetOutsideProgramState();

// The product's web site; callers name only the page.
inline constexpr std::string_view kProductSiteAddress = "https://www.halvet.example/";
// The address of a page of the product's web site ("_qov_ab_ofc.html" or "/...").
std::string ProductPageAddress(std::string_view page);

// Results of RunProcessAndWait.
enum : int {
  kProcessNotStarted = 0,  // the program could not be started (nothing shown)
  kProcessEnded = 1,       // it ran and ended by itself
  kProcessTimedOut = -1,   // it was still running after the time limit and was ended
};
// Starts argv[0] (an argument vector, never a command line through a shell) hidden or
// shown, and waits until it ends, at most `limit`: a program that runs longer is ended
// together with the programs it started. `exit_code`, when given, receives the program's
// exit code when it ended by itself. Callers judge success by what the program produced.
int RunProcessAndWait(int hide, const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                      int* exit_code = nullptr);

// The program `name` in the folder `folder` (CP932), or `name` + ".exe" there (names are
// looked up case-blind), when it is an executable file: its full path; empty otherwise.
std::string FindProgramIn(std::string_view folder, std::string_view name);
// The program `name` (or `name`.exe) in the absolute folders of $PATH, in order: its full
// path (CP932), or empty. Relative entries (among them an empty one, which would mean the
// current folder) are skipped, so no program is taken from wherever the user happens to be.
std::string FindProgramOnSearchPath(std::string_view name);

// 1 when the machine has a network connection, else 0.
int IsInternetAlive();
// Opens `address` in the user's browser: 0, or -1 after "インターネットに接続されていません"
// (no network; the browser is not asked) or "%sを開けませんでした".
int OpenWebPage(const char* address);
// Opens a document or folder (CP932 path) with the desktop's handler: 0, or -1 after
// "%sを開けませんでした" with the path when nothing could open it.
int OpenWithDesktopHandler(const std::string& target);
// Copies the HTTPS resource `address` into the file `path` (CP932): 0 when the whole
// resource arrived; -1 after "ファイルを作成できませんでした" (the file cannot be created)
// or "ダウンロードに失敗しました" (anything else: plain HTTP is refused, certificates are
// checked). The file appears only when complete; a file at `path` is deleted first.
int DownloadUrlToFile(const char* address, const char* path);
// The two halves of DownloadUrlToFile, for a download that runs away from the
// user-interface thread: the transfer alone (any thread, shows nothing), and its messages
// (that thread), which return DownloadUrlToFile's 0 or -1.
enum class QuietDownload { kDone, kCannotCreate, kFailed };
// `cancel` (when given), once raised, stops the transfer (it fails).
QuietDownload DownloadUrlToFileQuietly(const std::string& address, const std::string& path,
                                       const std::atomic<bool>* cancel = nullptr);
int ReportDownload(QuietDownload result);

// The login name of the user into `buffer` (256 bytes, at most 255 characters); 1 on
// success, 0 when it is not known.
int GetLoginUserName(char* buffer);
// The system's version code by the table of the drawings' home platform (0 when no row
// applies, with "不明") and its name (UTF-8) for that platform id and version.
int WindowsVersionCode(int platform_id, int major, int minor, std::string* name);
// The code of this system (see plat::sys::CurrentSystemVersion) and its name into `buffer`
// (32 bytes, CP932): the Linux system's own name where it has one.
int GetWindowsVersionName(char* buffer);
