#include "app/commands/version_check.h"

#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/commands/about_dialog.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "view/view_state.h"

namespace {

constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";
constexpr const char* kSiteValue = "UpdateSite";
constexpr const char* kVersionFile = "$QovVersion$.qov";
constexpr const char* kNoticesFile = "$QovNotices$.qov";
// Most bytes of the first line taken from a fetched text.
constexpr size_t kMaxLine = 1024;

enum class Job { kAtStart, kNow, kNotices };

// One check: its transfers run on a thread of their own, which holds the check too (a check
// dropped before they end stays with its thread); `done` is raised when they have ended.
struct Check {
  Job job = Job::kAtStart;
  bool force = false;
  std::string version_path;
  std::string notices_path;
  bool fetch_notices = false;
  bool fetch_version = false;
  QuietDownload notices = QuietDownload::kFailed;
  QuietDownload version = QuietDownload::kFailed;
  std::atomic<bool> done{false};
};
std::shared_ptr<Check> running;

// The threads of the checks, joined when the process ends: a transfer still under way is
// stopped first, so that no thread is inside the transfer library while the process ends
// and the libraries' state is torn down. Never destroyed (it is used by the exit handler).
struct Workers {
  std::mutex mutex;
  std::vector<std::pair<std::shared_ptr<Check>, std::thread>> threads;
  std::atomic<bool> stop{false};
};
Workers& TheWorkers() {
  static Workers* workers = new Workers;
  return *workers;
}

void StopChecks() {
  Workers& w = TheWorkers();
  w.stop = true;
  std::lock_guard<std::mutex> lock(w.mutex);
  for (auto& [check, thread] : w.threads) thread.join();
  w.threads.clear();
}

// Runs a check's transfers on a thread of its own, after joining the threads of the checks
// that have ended.
template <typename F>
void StartWorker(const std::shared_ptr<Check>& check, F transfers) {
  // The transfer library starts here, and its exit handlers come before the one that stops
  // the transfers (handlers run in the reverse order).
  plat::sys::PrepareDownloads();
  static const bool stop_at_exit = std::atexit(StopChecks) == 0;
  (void)stop_at_exit;
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> lock(w.mutex);
  std::erase_if(w.threads, [](auto& entry) {
    if (!entry.first->done) return false;
    entry.second.join();
    return true;
  });
  w.threads.emplace_back(check, std::thread(std::move(transfers)));
}

// The program's data folder, made with the folders above it where they are missing.
std::string VersionPath() {
  const std::string folder = plat::sys::DataFolder();
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string level = folder.substr(0, slash);
    if (!plat::fs::IsFolder(level)) plat::fs::MakeFolder(level);
  }
  return folder + kVersionFile;
}

std::string NoticesPath() {
  char path[kMaxPath];
  WorkFolderPath(path, kNoticesFile);
  return path;
}

// The first line of a fetched text (CR, LF or the end ends it), or empty.
std::string FirstLine(const std::string& path) {
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  std::string line;
  if (!f) return line;
  for (int c = std::getc(f.get()); c != EOF && c != '\r' && c != '\n' && line.size() < kMaxLine;
       c = std::getc(f.get())) {
    line.push_back(static_cast<char>(c));
  }
  return line;
}

void Start(Job job, bool force) {
  if (running) return;  // one check at a time; the one under way answers
  auto check = std::make_shared<Check>();
  check->job = job;
  check->force = force;
  check->fetch_notices = job != Job::kNow;
  check->fetch_version = job != Job::kNotices;
  check->notices_path = NoticesPath();
  check->version_path = VersionPath();
  const std::string site = UpdateSiteAddress();
  const std::atomic<bool>* stop = &TheWorkers().stop;
  StartWorker(check, [c = check, site, stop] {
    if (c->fetch_notices) {
      c->notices = DownloadUrlToFileQuietly(site + "_qov_ImportantNotices.txt", c->notices_path, stop);
    }
    if (c->fetch_version) c->version = DownloadUrlToFileQuietly(site + "Version.txt", c->version_path, stop);
    c->done = true;
  });
  running = std::move(check);
}

// A transfer's outcome: 0 when it arrived. A failure is told on demand; the check at start
// says nothing, so that no box stands in the way of the drawing.
int Arrived(const Check& c, QuietDownload result) {
  if (c.job == Job::kAtStart) return result == QuietDownload::kDone ? 0 : -1;
  return ReportDownload(result);
}

void ShowNotices(const Check& c) {
  if (Arrived(c, c.notices) != 0) return;
  const std::string line = FirstLine(c.notices_path);
  const int date = NoticeDateNumber(line);
  if (!c.force && ProgramSettings.sCNOH >= date) return;
  ProgramSettings.sCNOH = date;
  if (AskYesNo("%s", line.c_str()) == plat::ui::kIdYes) {
    OpenWebPage((UpdateSiteAddress() + "_qov_ImportantNotices.html").c_str());
  }
}

void SetSeenVersion(const std::string& version) {
  std::snprintf(ProgramSettings.sCNVE, sizeof ProgramSettings.sCNVE, "%s", version.c_str());
}

void CompareVersions(const Check& c) {
  if (Arrived(c, c.version) != 0) return;
  const std::string remote = VersionNumberOf(FirstLine(c.version_path));
  const std::string own = VersionNumberOf(kVersionBanner);
  const int order = strcasecmp(remote.c_str(), own.c_str());
  if (c.job == Job::kNow) {
    if (order == 0) {
      ShowInfoBox("ご利用中のOrdavinは最新バージョンです。(Version%s)", remote.c_str());
    } else if (order < 0) {
      ShowInfoBox("ご利用中のOrdavinはベータ版です。(Version%s)\n\n正規の最新バージョンはVersion%sです。", own.c_str(),
                  remote.c_str());
    } else {
      ShowInfoBox("ご利用中のOrdavinは旧バージョンです。(Version%s)\n\n最新バージョンはVersion%sです。", own.c_str(),
                  remote.c_str());
      if (AskYesNo("Ordavin新バージョンを入手案内を記述した\n\nOrdavinのホームページを開きますか？") == plat::ui::kIdYes) {
        OpenWebPage((UpdateSiteAddress() + "index.html").c_str());
      }
    }
    return;
  }
  if (ProgramSettings.sCNVE[0] == '\0') SetSeenVersion("0.00");
  const bool newer = order > 0;
  const bool unseen = strcasecmp(remote.c_str(), ProgramSettings.sCNVE) > 0;
  SetSeenVersion(remote);
  if (newer) QxViewDisplay.QxNewVersionFlag = 1;
  if (newer && unseen &&
      AskYesNo("Ordavinの新バージョン(Ver%s)を入手可能です。\n\nOrdavinのホームページを開きますか？", remote.c_str()) ==
          plat::ui::kIdYes) {
    OpenWebPage((UpdateSiteAddress() + "index.html").c_str());
  }
}

}  // namespace

std::string ConfiguredUpdateSite() {
  std::string site;
  if (!plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, kProfileKey, kSiteValue, &site)) return {};
  return site;
}

std::string UpdateSiteAddress() {
  std::string site = ConfiguredUpdateSite();
  if (site.empty()) site = std::string(kProductSiteAddress);
  if (site.back() != '/') site += '/';
  return site;
}

void CheckForNewVersionAtStart() {
  // Without a site of its own the start fetches nothing: the product's address is only a
  // placeholder that no server answers.
  if (ConfiguredUpdateSite().empty()) return;
  if (IsInternetAlive() == 0) return;
  Start(Job::kAtStart, false);
}

void CheckForNewVersionNow() {
  if (IsInternetAlive() == 0) {
    ShowInfoBox("インターネットに接続されていません");
    return;
  }
  Start(Job::kNow, false);
}

void ShowImportantNotices(int force) {
  if (IsInternetAlive() == 0) return;
  Start(Job::kNotices, force != 0);
}

bool PollVersionCheck() {
  if (!running) return true;
  if (!running->done) return false;
  // Taken off first: the questions below may run a modal loop that polls again.
  const std::shared_ptr<Check> c = std::move(running);
  if (c->fetch_notices) ShowNotices(*c);
  if (c->fetch_version) CompareVersions(*c);
  return !running;
}

void AbandonVersionCheck() { running.reset(); }

std::string VersionNumberOf(const std::string& banner) {
  const size_t at = banner.find("Version");
  if (at == std::string::npos) return {};
  const size_t first = banner.find_first_not_of(' ', at + 7);
  if (first == std::string::npos) return {};
  std::string number = banner.substr(first, 5);
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.pop_back();
  return number;
}

int NoticeDateNumber(const std::string& line) {
  if (line.size() < 12) return 0;
  int date = 0;
  for (const size_t at : {0, 1, 2, 3, 6, 7, 10, 11}) {
    const char c = line[at];
    if (c < '0' || c > '9') return 0;
    date = date * 10 + (c - '0');
  }
  return date;
}
